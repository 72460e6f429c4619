// The stand-in band renderer, loaded as the driver loads it, checked against these invariants:
//  1. A correct job gives no violation, one report line, and a stream that decodes to the exact
//     pixels that were sent, with the job's parameters.
//  2. Each wrong field of a record is counted as its own violation, named in the report, and the
//     job goes on (only handles and the call order change a result).
//  3. The stream does not depend on the number of bytes per callback call.
//  4. A scripted failure returns its code at exactly its call, consumes nothing and ends the job.
//  5. The module lacking TerminatePage exports every other entry point.
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

#include "rbm_stream.h"
#include "rbm_test_support.h"

using namespace rbm_test;

namespace {

// 13 x 7: an odd width, and a last band of one row.
Picture standard_picture()
{
    // Bands are two rows high, so seven rows split as 0-1, 2-3, 4-5 and 6. That is why the tests
    // below expect four BandOut calls and a band count of 4.
    return Picture::make(13, 7, 42);
}

rbm_stream::Stream decode(const std::vector<uint8_t>& bytes)
{
    return rbm_stream::parse(bytes);
}

bool contains(const std::string& text, const std::string& part)
{
    // Report lines carry many fields, so the tests look for a fragment of the expected text
    // instead of comparing whole lines.
    return text.find(part) != std::string::npos;
}

class BandRendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh Module is loaded for every test. If loading fails, the assertion prints
        // dlerror() so the loader's reason shows in the failure message.
        module_ = std::make_unique<Module>(RBM_MODULE_PATH);
        ASSERT_TRUE(module_->loaded()) << dlerror();
        // Every test reaches the sink through sink(), so its counters and captured bytes are
        // cleared before the job starts. TearDown clears them again so nothing carries into the
        // next test.
        sink() = Sink{};
    }
    void TearDown() override { sink() = Sink{}; }

    Module& module() { return *module_; }
    // Closes the module; with no other user it unloads.
    void unload() { module_.reset(); }

private:
    // The module is held through a pointer so that unload() can drop it in the middle of a test,
    // before the fixture itself ends.
    std::unique_ptr<Module> module_;
};

TEST_F(BandRendererTest, CorrectJobHasNoViolations)
{
    const Picture picture = standard_picture();
    // run_job drives the whole job and gathers the entry-point results, the captured stream and
    // the report lines. With no options the records and bands are all correct.
    const RunResult run = run_job(module(), picture);

    EXPECT_EQ(run.init_job, 0);
    EXPECT_EQ(run.init_page, 0);
    // There is one result per BandOut call: four bands, each returning 0.
    EXPECT_EQ(run.band_out, std::vector<int32_t>(4, 0));
    EXPECT_EQ(run.terminate_page, 0);
    EXPECT_EQ(run.destroy_job, 0);
    ASSERT_EQ(run.report.size(), 1u);
    const std::string& line = run.report[0];
    EXPECT_EQ(report_number(line, "violations"), 0) << line;
    EXPECT_EQ(report_number(line, "config_errors"), 0) << line;
    EXPECT_EQ(report_number(line, "bands"), 4);
    EXPECT_EQ(report_number(line, "rows"), 7);
    // The report's byte count must equal the number of bytes the write callback actually received.
    EXPECT_EQ(report_number(line, "bytes"), static_cast<long long>(run.stream.size()));
    EXPECT_TRUE(contains(line, " end=destroyed ")) << line;
    // Every entry point appears in the call counts, including the two that a correct job never
    // calls.
    EXPECT_TRUE(contains(line, " calls=InitJob:1,InitPage:1,BandOut:4,TerminatePage:1,"
                               "DestroyJob:1,ResetJob:0,TerminatePageEx:0 "))
        << line;
    // The callback's first value is the job handle.
    EXPECT_EQ(sink().last_context, reinterpret_cast<uintptr_t>(run.handle));

    const rbm_stream::Stream stream = decode(run.stream);
    // On failure the summary of the parsed stream is printed, to show where decoding went wrong.
    EXPECT_TRUE(stream.errors.empty()) << rbm_stream::summary(stream);
    ASSERT_EQ(stream.copies.size(), 1u);
    const rbm_stream::Copy& copy = stream.copies[0];
    // Both end chunks must be present before their fields are read through the optionals below.
    ASSERT_TRUE(copy.page_end && copy.job_end);
    EXPECT_EQ(copy.page_end->bands, 4u);
    EXPECT_EQ(copy.page_end->rows, 7u);
    EXPECT_EQ(copy.job_end->violations, 0u);
    EXPECT_EQ(copy.job_end->bands, 4u);
    EXPECT_EQ(copy.bands.size(), 4u);
    // missing_rows(7) counts the rows of a 7-row image that no band chunk covers, so zero means
    // every row arrived.
    EXPECT_EQ(copy.missing_rows(7), 0u);
    const auto image = rbm_stream::render(copy, stream.image_width(), stream.image_height());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 13);
    EXPECT_EQ(image->height, 7);
    // The bands are sent with four bytes per pixel, while the rendered image and picture.rgb()
    // hold three. This comparison therefore covers the colour bytes only.
    EXPECT_EQ(image->rgb, picture.rgb());
}

TEST_F(BandRendererTest, JobParametersReachTheStream)
{
    // Every job parameter in the JobStart chunk must match the constant or text that JobRecords
    // put into the records, so a field taken from the wrong offset shows up here.
    const RunResult run = run_job(module(), standard_picture());
    const rbm_stream::Stream stream = decode(run.stream);
    ASSERT_EQ(stream.copies.size(), 1u);
    ASSERT_TRUE(stream.copies[0].job && stream.copies[0].page);
    const rbm_stream::JobStart& job = *stream.copies[0].job;
    using R = JobRecords;
    EXPECT_EQ(job.version, RBM_STREAM_VERSION);
    EXPECT_EQ(job.encoding, RBM_ENCODING_RAW);
    EXPECT_EQ(job.job_mode, R::kJobMode);
    EXPECT_EQ(job.colour_code, R::kColourCode);
    EXPECT_EQ(job.raster_res_x, R::kRasterRes);
    EXPECT_EQ(job.raster_res_y, R::kRasterRes);
    EXPECT_EQ(job.print_res_x, R::kPrintRes);
    EXPECT_EQ(job.print_res_y, R::kPrintRes);
    EXPECT_EQ(job.paper_width, R::kPaperWidth);
    EXPECT_EQ(job.paper_length, R::kPaperLength);
    EXPECT_EQ(job.printable_width, R::kPrintableWidth);
    EXPECT_EQ(job.printable_length, R::kPrintableLength);
    EXPECT_EQ(job.roll_margin, R::kRollMargin);
    EXPECT_EQ(job.media_code, R::kMediaCode);
    EXPECT_EQ(job.colour_correction, R::kColourCorrection);
    EXPECT_EQ(job.print_flags, R::kPrintFlags);
    EXPECT_EQ(static_cast<uint32_t>(job.paper_feed_flags), R::kFeedFlags);
    EXPECT_EQ(job.paper_source_code, R::kPaperSourceCode);
    EXPECT_EQ(job.paper_size_code, R::kPaperSizeCode);
    EXPECT_EQ(job.second_colour_code, R::kSecondColourCode);
    // The default records describe roll paper, so the borderless flag is off;
    // BorderlessRecordIsAccepted covers the other case.
    EXPECT_FALSE(job.borderless);
    EXPECT_EQ(job.ink_density, R::kInkDensity);
    EXPECT_EQ(job.feed_offset, R::kFeedOffset);
    EXPECT_EQ(job.paper_thickness, R::kThickness);
    EXPECT_EQ(job.suction, R::kSuction);
    EXPECT_EQ(job.drying_time, R::kDrying);
    EXPECT_EQ(job.platen_gap, R::kPlatenGap);
    EXPECT_EQ(job.roll_tension, R::kRollTension);
    EXPECT_EQ(job.user_name, "Plot Operator");
    EXPECT_EQ(job.document_name, "Floor 2.dwg");
    EXPECT_EQ(job.computer_name, "WS-17");
    EXPECT_EQ(job.signature, "VORTA HDI 1.00");
    EXPECT_EQ(job.os_text, "WinNT.6.2");
    // Colour and gamma values come from the page block and arrive in the page start chunk, not in
    // the job chunk.
    EXPECT_EQ(stream.copies[0].page->colour_value, R::kColourValue);
    EXPECT_EQ(stream.copies[0].page->gamma_value, R::kGammaValue);
}

void make_borderless(JobRecords& r)
{
    // Turns the default roll-paper job into a borderless one by rewriting the job-block fields
    // that the record cases name. These are the record pointer (0x70), paper source code (0x54),
    // feed flags (0x4C), paper width and length (0x1C, 0x20), roll margin (0x38) and borderless
    // extension (0x78). The cases below show that the record must agree with the source code, and
    // that margin and extension follow the source.
    put_address(r.job.data() + 0x70, r.borderless.data());
    put_i32(r.job.data() + 0x54, 531);
    put_u32(r.job.data() + 0x4C, 0x80000431u);
    // The paper width becomes kPrintableWidth - 84, and the length equals the printable length
    // exactly.
    put_i32(r.job.data() + 0x1C, JobRecords::kPrintableWidth - 84);
    put_i32(r.job.data() + 0x20, JobRecords::kPrintableLength);
    put_i32(r.job.data() + 0x38, 0);
    put_i32(r.job.data() + 0x78, 42);
}

TEST_F(BandRendererTest, BorderlessRecordIsAccepted)
{
    RunOptions options;
    // Borderless roll paper (source code 531) of the same user-defined size: the paper 84 dots
    // narrower than its printable width, no roll margin, a borderless extension of 42 at 360 dpi.
    options.tamper_job = [](JobRecords& r) { make_borderless(r); };
    // The tamper hook edits the records that JobRecords built, and the job then runs on the edited
    // records.
    const RunResult run = run_job(module(), standard_picture(), options);
    ASSERT_EQ(run.report.size(), 1u);
    EXPECT_EQ(report_number(run.report[0], "violations"), 0) << run.report[0];
    const rbm_stream::Stream stream = decode(run.stream);
    ASSERT_EQ(stream.copies.size(), 1u);
    ASSERT_TRUE(stream.copies[0].job);
    EXPECT_TRUE(stream.copies[0].job->borderless);
    // The extension written at 0x78 reappears unchanged in the job chunk.
    EXPECT_EQ(stream.copies[0].job->borderless_extension, 42);
}

// ---- Wrong record fields ----

struct RecordCase
{
    // This becomes the gtest parameter name, so it must be a valid and unique identifier.
    const char* name;
    // Applied to a correct set of records; each case breaks one thing and leaves the rest valid.
    std::function<void(JobRecords&)> tamper;
    // The expected violation count for the whole job; 0 marks a case that must be accepted.
    int violations;
    const char* text; // part of the first violation text
};

void set_folder(JobRecords& r, const std::string& folder)
{
    // Moves the renderer, both companion modules and the third path into one folder while keeping
    // each expected file name. link() follows because string members were replaced, as in every
    // case below that assigns a string member.
    r.folder = folder;
    r.renderer_path = folder + "X_RBM7C4.DLL";
    r.rbc_path = folder + "X_RBC2D8.DLL";
    r.ruq_path = folder + "X_RUQ6F1.DLL";
    r.third_path = folder;
    r.link();
}

// Each entry breaks one field of otherwise correct records. It gives the violation count for the
// whole job and a fragment of the first violation's text. An empty text matches any report, so
// cases with 0 and "" simply must pass.
const RecordCase kRecordCases[] = {
    {"JobVersion", [](JobRecords& r) { put_u16(r.job.data() + 0x00, 7); }, 1,
     "job block 0x00: 7, expected 8"},
    {"JobEndMark", [](JobRecords& r) { put_u16(r.job.data() + 0x5C, 0xFFFE); }, 1,
     "job block 0x5C: 65534, expected 65535"},
    {"JobZero44", [](JobRecords& r) { put_i32(r.job.data() + 0x44, 1); }, 1, "job block 0x44"},
    {"JobZero60", [](JobRecords& r) { put_u64(r.job.data() + 0x60, 1ull << 40); }, 1,
     "job block 0x60"},
    {"JobZeroB0", [](JobRecords& r) { put_u32(r.job.data() + 0xB0, 5); }, 1, "job block 0xB0"},
    {"SecondPrintableWidth", [](JobRecords& r) { put_i32(r.job.data() + 0x2C, 1416); }, 1,
     "job block 0x2C"},
    {"ModeVersion", [](JobRecords& r) { put_u16(r.print_mode.data() + 0x00, 2); }, 1,
     "print-mode block 0x00: 2, expected 3"},
    {"ModeConstant", [](JobRecords& r) { put_u32(r.print_mode.data() + 0x04, 1758); }, 1,
     "print-mode block 0x04: 1758, expected 1759"},
    {"ModeSuction", [](JobRecords& r) { put_u16(r.print_mode.data() + 0x12, 85); }, 1,
     "print-mode block 0x12"},
    {"ModeZero1E", [](JobRecords& r) { put_u16(r.print_mode.data() + 0x1E, 1); }, 1,
     "print-mode block 0x1E"},
    {"NullPrintModeBlock", [](JobRecords& r) { put_address(r.job.data() + 0x88, nullptr); }, 1,
     "null print-mode block"},
    {"HeaderVersion", [](JobRecords& r) { put_u16(r.header.data() + 0x00, 4); }, 1,
     "job header 0x00: 4, expected 5"},
    {"HeaderZero88", [](JobRecords& r) { put_u32(r.header.data() + 0x88, 1); }, 1,
     "job header 0x88"},
    {"SignatureText",
     [](JobRecords& r) {
         // The new text has the same 14 characters as the expected signature, so only the text
         // check fires and the length check does not.
         r.signature = "VORTA HDI 1.01";
         r.link();
     },
     1, "expected \"VORTA HDI 1.00\""},
    {"SignatureLength", [](JobRecords& r) { put_u32(r.header.data() + 0x58, 13); }, 1,
     "signature: strlen 14 but length field 13"},
    {"UserNameLength", [](JobRecords& r) { put_u32(r.header.data() + 0x20, 14); }, 1,
     "user name: strlen 13 but length field 14"},
    {"UserNameOverLimit",
     [](JobRecords& r) {
         // "Plot Operator" is 13 characters. At 49, one past the limit of 48, the user name counts
         // twice, and the first text names the limit.
         r.user = std::string(49, 'u');
         r.link();
     },
     2, "user name 0x20: length 49 above its limit of 48"},
    {"UserNameUnterminatedAtLimit",
     [](JobRecords& r) {
         r.user = std::string(49, 'u');
         r.link();
         // The length field is cut to the limit while the text stays 49 characters long. This
         // yields the single "longer than its limit" violation and no separate strlen mismatch.
         put_u32(r.header.data() + 0x20, 48);
     },
     1, "user name: longer than its limit of 48"},
    {"DocumentNameAtLimit",
     [](JobRecords& r) {
         // 92 + 4 = 96 characters, which the checks accept with no violation.
         r.document = std::string(92, 'd') + ".dwg";
         r.link();
     },
     0, ""},
    {"ComputerNameOverLimit",
     [](JobRecords& r) {
         // 33 characters for the computer name count twice, like the over-long user name.
         r.computer = std::string(33, 'c');
         r.link();
     },
     2, "computer name 0x40: length 33"},
    {"SystemTextLength", [](JobRecords& r) { put_u32(r.header.data() + 0x68, 41); }, 2,
     "operating-system text 0x68: length 41 above its limit of 40"},
    {"NullUserName", [](JobRecords& r) { put_address(r.header.data() + 0x18, nullptr); }, 1,
     "user name 0x18: null text"},
    {"ModuleConstant", [](JobRecords& r) { put_u32(r.module.data() + 0x18, 0); }, 1,
     "module block 0x18: 0, expected 1"},
    {"ModuleZero28", [](JobRecords& r) { put_u64(r.module.data() + 0x28, 3); }, 1,
     "module block 0x28"},
    {"ModulePathFolder",
     [](JobRecords& r) {
         // Only the folder differs from the renderer's, and the file name is the expected one, so
         // there is one folder violation.
         r.ruq_path = "C:\\Program Files\\VORTA Host\\X_RUQ6F1.DLL";
         r.link();
     },
     1, "module block 0x08: \"C:\\Program Files\\VORTA Host\\X_RUQ6F1.DLL\" is not in the"},
    {"ModulePathName",
     [](JobRecords& r) {
         // The folder is right and the file name is one letter off.
         r.rbc_path = r.folder + "X_RBC2D9.DLL";
         r.link();
     },
     1, "does not name X_RBC2D8.DLL"},
    {"RendererName",
     [](JobRecords& r) {
         r.renderer_path = r.folder + "X_RBM7C5.DLL";
         r.link();
     },
     1, "does not name X_RBM7C4.DLL"},
    {"RendererFolder",
     [](JobRecords& r) {
         // Moving only the renderer gives three violations. The first text judges another path
         // against the folder taken from this one.
         r.renderer_path = "C:\\Elsewhere\\X_RBM7C4.DLL";
         r.link();
     },
     3, "is not in the renderer's folder \"C:\\Elsewhere\\\""},
    {"MixedSeparators", [](JobRecords& r) { set_folder(r, "/opt/vorta/stage/15/drv\\"); }, 0, ""},
    {"ThirdPathFourColourModule",
     [](JobRecords& r) {
         // The third path may name X_GTK9H3.DLL in the folder instead of the folder itself.
         r.third_path = r.folder + "X_GTK9H3.DLL";
         r.link();
     },
     0, ""},
    {"ThirdPathOtherModule",
     [](JobRecords& r) {
         // Any other file name in the folder is a violation.
         r.third_path = r.folder + "X_OTHER.DLL";
         r.link();
     },
     1, "is neither the folder nor X_GTK9H3.DLL"},
    {"ThirdPathSecondPointer", [](JobRecords& r) { put_address(r.third.data() + 0x08, &r); }, 1,
     "third-path record 0x08"},
    {"BorderlessRecordBytes",
     [](JobRecords& r) {
         make_borderless(r);
         // After make_borderless has made the rest of the job valid, one byte of the attached
         // record is changed. The report prints the record's leading bytes.
         r.borderless[2] = 3;
     },
     1, "borderless record: 01 00 03 00"},
    // Value rules, one wrong field each; the expected texts name the field.
    {"JobMode", [](JobRecords& r) { put_i32(r.job.data() + 0x04, 6); }, 1,
     "job block 0x04 job mode: 6, expected 7"},
    {"ColourCodeOtherThanSecond", [](JobRecords& r) { put_i32(r.job.data() + 0x08, 1); }, 1,
     "job block 0x08 colour code: 1"},
    {"ColourCodeZeroForGreys", [](JobRecords& r) { put_i32(r.job.data() + 0x08, 0); }, 0, ""},
    // Photo-black colour code with a matte-black paper: the code is known, the print mode not.
    {"SecondColourCodeOfAnotherTable",
     [](JobRecords& r) {
         // The colour code is set to match the second colour code, so only the lookup of a print
         // mode for this media fails.
         put_i32(r.job.data() + 0x08, 1);
         put_i32(r.job.data() + 0x68, 1);
     },
     1, "no print mode has media code 318 with colour code 1"},
    {"SecondColourCodeUnknown",
     [](JobRecords& r) {
         // Both codes become 5 so that they agree; the single violation is reported at the second
         // colour code.
         put_i32(r.job.data() + 0x08, 5);
         put_i32(r.job.data() + 0x68, 5);
     },
     1, "job block 0x68 second colour code: 5"},
    {"RasterResolutionsDiffer", [](JobRecords& r) { put_i32(r.job.data() + 0x10, 720); }, 1,
     "job block 0x10 raster resolution y: 720 differs from x 360"},
    {"RasterResolutionUnknown",
     [](JobRecords& r) {
         // Both resolutions become 300 so they still agree; only the unknown value is counted, at
         // x.
         put_i32(r.job.data() + 0x0C, 300);
         put_i32(r.job.data() + 0x10, 300);
     },
     1, "job block 0x0C raster resolution x: 300"},
    // Paper type 4 prints 720 x 720 at 360 dpi; 720 x 1440 is its row at 720 dpi.
    {"PrintResolutionOfTheOtherRow", [](JobRecords& r) { put_i32(r.job.data() + 0x18, 1440); }, 1,
     "no print mode has media code 318"},
    {"PrintResolutionXUnknown", [](JobRecords& r) { put_i32(r.job.data() + 0x14, 700); }, 1,
     "job block 0x14 print resolution x: 700"},
    {"PrintResolutionYUnknown", [](JobRecords& r) { put_i32(r.job.data() + 0x18, 360); }, 1,
     "job block 0x18 print resolution y: 360"},
    {"MediaCodeUnknown", [](JobRecords& r) { put_i32(r.job.data() + 0x3C, 319); }, 1,
     "job block 0x3C media code: 319 is no paper type's code"},
    // 332 is a paper type, but one that prints 720 x 1440 at 360 dpi.
    {"MediaCodeOfAnotherPaper", [](JobRecords& r) { put_i32(r.job.data() + 0x3C, 332); }, 1,
     "no print mode has media code 332"},
    {"ColourCorrectionModeUnknown", [](JobRecords& r) { put_i32(r.job.data() + 0x40, 3); }, 1,
     "job block 0x40 colour-correction mode: 3"},
    {"PrintFlagsUnknown", [](JobRecords& r) { put_i32(r.job.data() + 0x48, 9); }, 1,
     "job block 0x48 print flags: 9"},
    {"PrintFlagsWithoutBidirectional", [](JobRecords& r) { put_i32(r.job.data() + 0x48, 1); }, 0,
     ""},
    {"PaperSourceCodeUnknown", [](JobRecords& r) { put_i32(r.job.data() + 0x54, 529); }, 1,
     "job block 0x54 paper source code: 529"},
    {"FeedFlagsOfAnotherSource", [](JobRecords& r) { put_u32(r.job.data() + 0x4C, 0x80000821u); },
     1, "job block 0x4C paper feed flags: 0x80000821"},
    {"PaperSizeCodeUnknown", [](JobRecords& r) { put_i32(r.job.data() + 0x58, 10); }, 1,
     "job block 0x58 paper size code: 10"},
    {"BorderlessRecordOnRollPaper",
     [](JobRecords& r) { put_address(r.job.data() + 0x70, r.borderless.data()); }, 1,
     "job block 0x70 borderless record: attached, but the paper source is roll paper"},
    {"BorderlessSourceWithoutRecord",
     [](JobRecords& r) {
         // The rest of the borderless setup stays, so only the missing record is counted.
         make_borderless(r);
         put_address(r.job.data() + 0x70, nullptr);
     },
     1, "job block 0x70 borderless record: null, but the paper source is borderless"},
    {"RollMargin", [](JobRecords& r) { put_i32(r.job.data() + 0x38, 84); }, 1,
     "job block 0x38 roll margin: 84, expected 42"},
    {"BorderlessExtensionOnRollPaper", [](JobRecords& r) { put_i32(r.job.data() + 0x78, 42); }, 1,
     "job block 0x78 borderless extension: 42, expected 0"},
    {"PaperWidth", [](JobRecords& r) { put_i32(r.job.data() + 0x1C, 1500); }, 1,
     "job block 0x1C paper width: 1500"},
    {"PaperLength", [](JobRecords& r) { put_i32(r.job.data() + 0x20, 2834); }, 1,
     "job block 0x20 paper length: 2834"},
    {"PlatenGap", [](JobRecords& r) { put_u16(r.print_mode.data() + 0x1A, 5); }, 1,
     "print-mode block 0x1A platen gap: 5"},
    {"RollTension", [](JobRecords& r) { put_u16(r.print_mode.data() + 0x20, 4); }, 1,
     "print-mode block 0x20 roll tension: 4"},
    {"InkDensityFactor", [](JobRecords& r) { put_i32(r.print_mode.data() + 0x08, 0); }, 1,
     "print-mode block 0x08 ink density factor: 0"},
    {"Gamma", [](JobRecords& r) { put_i32(r.page.data() + 0x28, 2); }, 1,
     "page block 0x28 gamma: 2"},
    {"ColourValueNotOfTheList", [](JobRecords& r) { put_i32(r.page.data() + 0x04, 14); }, 1,
     "page block 0x04 colour value: 14, expected 0 or 12"},
    // Paper type 1 (332) brings its own correction: its fixed value 14 is the colour value.
    {"ColourValueFixedByThePaper",
     [](JobRecords& r) {
         // Media code, print resolution y and colour-correction mode change together, so paper 332
         // is a valid choice in itself. That leaves the page's colour value 12 as the only error.
         put_i32(r.job.data() + 0x3C, 332);
         put_i32(r.job.data() + 0x18, 1440);
         put_i32(r.job.data() + 0x40, 1);
     },
     1, "page block 0x04 colour value: 12, expected 14 for media code 332"},
    // Monochrome, matte black, paper type 4: the fixed value 13.
    {"MonochromeColourValue",
     [](JobRecords& r) {
         // Both codes set to 0 make the job itself valid. The single violation is the page's
         // unchanged colour value.
         put_i32(r.job.data() + 0x08, 0);
         put_i32(r.job.data() + 0x68, 0);
     },
     1, "page block 0x04 colour value: 12, expected 13 for media code 318"},
    {"PageVersion", [](JobRecords& r) { put_u16(r.page.data() + 0x00, 2); }, 1,
     "page block 0x00: 2, expected 3"},
    {"PageConstant", [](JobRecords& r) { put_i32(r.page.data() + 0x0C, 2); }, 1,
     "page block 0x0C: 2, expected 3"},
    {"PageZero08", [](JobRecords& r) { put_i32(r.page.data() + 0x08, 1); }, 1, "page block 0x08"},
    {"PageZeroRange", [](JobRecords& r) { r.page[0x1F] = 1; }, 1,
     "page block 0x10-0x27: byte 0x1F is 1"},
    {"PageZeroTail", [](JobRecords& r) { r.page[0x5F] = 9; }, 1,
     "page block 0x2C-0x5F: byte 0x5F is 9"},
    {"NullWriteCallback", [](JobRecords& r) { put_address(r.module.data() + 0x20, nullptr); }, 1,
     "module block 0x20: null write callback"},
};

// Reuses the module fixture with one RecordCase per test instance.
class RecordViolationTest : public BandRendererTest, public testing::WithParamInterface<RecordCase>
{
};

TEST_P(RecordViolationTest, EachWrongFieldIsCounted)
{
    const RecordCase& c = GetParam();
    RunOptions options;
    // Only the records are tampered with, so InitJob, InitPage and every BandOut must still
    // succeed. A wrong field changes the report, not the results.
    options.tamper_job = c.tamper;
    const RunResult run = run_job(module(), standard_picture(), options);
    EXPECT_EQ(run.init_job, 0);
    EXPECT_EQ(run.init_page, 0);
    EXPECT_EQ(run.band_out, std::vector<int32_t>(4, 0));
    ASSERT_EQ(run.report.size(), 1u);
    const std::string& line = run.report[0];
    EXPECT_EQ(report_number(line, "violations"), c.violations) << line;
    // With an empty expected text this check always holds.
    EXPECT_TRUE(contains(line, c.text)) << line;

    // The job end chunk states the same count, unless there was no callback to carry it.
    const rbm_stream::Stream stream = decode(run.stream);
    // Without a write callback the stream stays empty and the report shows 0 bytes, so there is no
    // job end chunk to inspect.
    if (std::string(c.name) == "NullWriteCallback") {
        EXPECT_TRUE(run.stream.empty());
        EXPECT_EQ(report_number(line, "bytes"), 0);
    } else {
        ASSERT_EQ(stream.copies.size(), 1u);
        ASSERT_TRUE(stream.copies[0].job_end);
        // Otherwise the count in the job end chunk must equal the report's count.
        EXPECT_EQ(stream.copies[0].job_end->violations, static_cast<uint32_t>(c.violations));
    }
}

INSTANTIATE_TEST_SUITE_P(Records, RecordViolationTest, testing::ValuesIn(kRecordCases),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                             // The case name becomes the last part of the test name, as in
                             // Records/RecordViolationTest.EachWrongFieldIsCounted/JobVersion, so
                             // a failure points at its case.
                             return std::string(info.param.name);
                         });

// ---- Wrong bands ----

struct BandCase
{
    const char* name;
    // Called for each band index from 0 to 3 before that BandOut; each case acts on one or two
    // indices and leaves the others correct. The report numbers calls from 1, so index i appears
    // as BandOut #i+1.
    std::function<void(int, BandRecords&, const Picture&)> tamper;
    // The expected violation count for the whole job, and below it a fragment of the first
    // violation's text.
    int violations;
    const char* text;
    uint32_t missing_rows; // rows of the decoded image that no band carried
};

// Points the band's buffer at its own copy of its rows.
uint8_t* own_rows(BandRecords& r, const Picture& picture, int index)
{
    // Band i starts at row 2i and the last band may hold a single row. For example, index 2 starts
    // at row 4, takes min(2, 7 - 4) = 2 rows and begins 4 * 13 * 4 = 208 bytes into the four-byte
    // pixels.
    const int32_t top = 2 * index;
    const int32_t rows = std::min(2, picture.height - top);
    const auto begin = picture.rgbx.begin() + static_cast<std::ptrdiff_t>(top) * picture.width * 4;
    r.rows.assign(begin, begin + static_cast<std::ptrdiff_t>(rows) * picture.width * 4);
    // The rows pointer at descriptor offset 0x08 now points into r.rows, which a case can alter
    // without touching the shared picture. The returned pointer is the first byte of the band's
    // top row.
    put_address(r.buffer.data() + 0x08, r.rows.data());
    return r.rows.data();
}

// Each case edits the records of one or two bands. The expected missing-row count shows which
// wrong bands still reach the decoded image.
const BandCase kBandCases[] = {
    {"ReservedArgument",
     [](int i, BandRecords& r, const Picture&) {
         // This is the fourth BandOut argument, which must be null.
         if (i == 1)
             r.reserved = &r;
     },
     1, "BandOut #2: fourth argument is not null", 0},
    {"Stride",
     [](int i, BandRecords& r, const Picture& p) {
         // 13 * 4 + 4 = 56 against the expected 52. The band's two rows then go missing from the
         // image, so a band with a wrong stride is counted and not drawn.
         if (i == 2)
             put_i32(r.buffer.data(), p.width * 4 + 4);
     },
     1, "BandOut #3 buffer descriptor 0x00: stride 56, expected 52", 2},
    {"NullRows",
     [](int i, BandRecords& r, const Picture&) {
         // With no rows the first band draws nothing, which leaves rows 0 and 1 missing.
         if (i == 0)
             put_address(r.buffer.data() + 0x08, nullptr);
     },
     1, "BandOut #1 buffer descriptor 0x08: null rows", 2},
    {"SwappedBands",
     [](int i, BandRecords& r, const Picture& p) {
         // Indices 1 and 2 swap their whole records, so the second call carries rows 4-5 and the
         // third carries rows 2-3. This gives three violations but no missing rows, since every
         // row still arrives.
         if (i == 1 || i == 2)
             r = band_records(p, 3 - i);
     },
     3, "BandOut #2 band rectangle top: 4, expected 2", 0},
    {"OneRowBandInTheMiddle",
     [](int i, BandRecords& r, const Picture&) {
         // Band #2 claims one row (descriptor 0x0C) ending at 3 (rectangle 0x0C), and the first
         // violation is not at it. Band #3, starting at 4, then no longer follows, and row 3 is
         // never sent.
         if (i == 1) {
             put_i32(r.band.data() + 0x0C, 1);
             put_i32(r.rect.data() + 0x0C, 3);
         }
     },
     2, "BandOut #3 band rectangle top: 4, expected 3", 1},
    {"ThreeRows",
     [](int i, BandRecords& r, const Picture&) {
         // Three rows is more than a band may claim, and the text shows that 2 or 1 rows are
         // allowed.
         if (i == 1) {
             put_i32(r.band.data() + 0x0C, 3);
             put_i32(r.rect.data() + 0x0C, 5);
         }
     },
     2, "BandOut #2 band descriptor 0x0C: 3 rows, expected 2 or 1", 2},
    {"LeftEdge",
     [](int i, BandRecords& r, const Picture&) {
         if (i == 0)
             put_i32(r.rect.data() + 0x00, 1);
     },
     1, "BandOut #1 band rectangle left: 1, expected 0", 0},
    {"RightEdge",
     [](int i, BandRecords& r, const Picture&) {
         // The right edge must equal the full width 13, not the last column index 12.
         if (i == 0)
             put_i32(r.rect.data() + 0x08, 12);
     },
     1, "BandOut #1 band rectangle right: 12, expected the width 13", 0},
    {"Bottom",
     [](int i, BandRecords& r, const Picture&) {
         // The last band starts at row 6 with one row, so its bottom must be 7.
         if (i == 3)
             put_i32(r.rect.data() + 0x0C, 8);
     },
     1, "BandOut #4 band rectangle bottom: 8, expected top + rows = 7", 0},
    {"WidthChanges",
     [](int i, BandRecords& r, const Picture& p) {
         // Descriptor width, stride (12 * 4 = 48) and rectangle right all agree on 12. The only
         // violation is therefore the change from the first band's width.
         if (i == 2) {
             put_i32(r.band.data() + 0x08, p.width - 1);
             put_i32(r.buffer.data(), (p.width - 1) * 4);
             put_i32(r.rect.data() + 0x08, p.width - 1);
         }
     },
     1, "BandOut #3: width 12 differs from the first band's 13", 0},
    {"FourthPixelByte",
     [](int i, BandRecords& r, const Picture& p) {
         // own_rows returns the start of row 4. 4 * (13 + 5) + 3 = 75 is the fourth byte of pixel
         // 5 in the next row, row 5, and it is set to 128.
         if (i == 2)
             own_rows(r, p, i)[4 * (p.width + 5) + 3] = 0x80;
     },
     1, "BandOut #3: pixel (5, row 5) has fourth byte 128", 0},
    {"DescriptorZero",
     [](int i, BandRecords& r, const Picture&) {
         // Byte 3 lies in the descriptor's first field, at 0x00, which must be zero.
         if (i == 1)
             r.band[3] = 1;
     },
     1, "BandOut #2 band descriptor 0x00: not 0", 0},
    {"ExtraRecord",
     [](int i, BandRecords& r, const Picture&) {
         // Byte 8 of the last band's extra record, which must be all zero.
         if (i == 3)
             r.extra[8] = 1;
     },
     1, "BandOut #4 band extra record: not all zero", 0},
};

class BandViolationTest : public BandRendererTest, public testing::WithParamInterface<BandCase>
{
};

TEST_P(BandViolationTest, EachWrongBandIsCounted)
{
    const BandCase& c = GetParam();
    const Picture picture = standard_picture();
    RunOptions options;
    // The lambda captures picture by reference, and picture stays alive until run_job returns.
    options.tamper_band = [&](int i, BandRecords& r) { c.tamper(i, r, picture); };
    const RunResult run = run_job(module(), picture, options);
    // Wrong bands are counted but still accepted, so every BandOut returns 0.
    EXPECT_EQ(run.band_out, std::vector<int32_t>(4, 0));
    ASSERT_EQ(run.report.size(), 1u);
    const std::string& line = run.report[0];
    EXPECT_EQ(report_number(line, "violations"), c.violations) << line;
    EXPECT_TRUE(contains(line, c.text)) << line;

    const rbm_stream::Stream stream = decode(run.stream);
    // Even with wrong bands, the stream itself parses without errors.
    EXPECT_TRUE(stream.errors.empty()) << rbm_stream::summary(stream);
    ASSERT_EQ(stream.copies.size(), 1u);
    EXPECT_EQ(stream.copies[0].missing_rows(picture.height), c.missing_rows);
}

INSTANTIATE_TEST_SUITE_P(Bands, BandViolationTest, testing::ValuesIn(kBandCases),
                         [](const testing::TestParamInfo<BandCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Handles and call order ----

// A job driven by hand, with its report file.
class ManualJobTest : public BandRendererTest
{
protected:
    void SetUp() override
    {
        BandRendererTest::SetUp();
        // The report file path goes into the settings text. The file gets one line per ended job
        // and one per stray call, and the tests read those lines back.
        report_ = report_path();
        // The settings take effect at start() rather than at load. HandleOfAFailedJobIsDead shows
        // this: it replaces them after SetUp, and its failure script still applies.
        variable_ = std::make_unique<ConfigVariable>("report=" + report_);
        // The records are built with the capture callback, so the stream lands in sink().
        records_ = std::make_unique<JobRecords>(&capture);
    }
    void TearDown() override
    {
        // The file is removed so that the next test begins with no report lines.
        std::remove(report_.c_str());
        BandRendererTest::TearDown();
    }

    int32_t start()
    {
        // handle_ is cleared first so that it holds only what this InitJob writes. A second
        // start() overwrites the previous handle, so a test that needs the old one must save it
        // beforehand.
        handle_ = nullptr;
        return module().init_job(&handle_, records_->job.data(), records_->module.data());
    }
    int32_t band(int index, void* handle)
    {
        // Builds fresh, correct records for this band of picture_. The handle is a parameter so
        // tests can pass wrong ones, and the fourth argument is always null.
        const BandRecords r = band_records(picture_, index);
        return module().band_out(handle, r.band.data(), r.buffer.data(), nullptr, r.rect.data(),
                                 r.extra.data());
    }
    // The rest of a correct job from InitPage on.
    void finish_job()
    {
        // Four bands cover the 13 x 7 picture, and each step must return 0.
        EXPECT_EQ(module().init_page(handle_, records_->page.data()), 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(band(i, handle_), 0);
        EXPECT_EQ(module().terminate_page(handle_), 0);
        EXPECT_EQ(module().destroy_job(handle_), 0);
    }
    // The file is read on each call, so the result reflects the lines written up to that moment.
    std::vector<std::string> report() const { return read_lines(report_); }

    Picture picture_ = standard_picture();
    std::string report_;
    std::unique_ptr<ConfigVariable> variable_;
    std::unique_ptr<JobRecords> records_;
    void* handle_ = nullptr;
};

TEST_F(ManualJobTest, BandOutBeforeInitPageIsRefused)
{
    ASSERT_EQ(start(), 0);
    // Calls are numbered per entry point, refused ones included. This BandOut is #1, the four good
    // ones are #2 to #5, and the one after TerminatePage is #6.
    EXPECT_EQ(band(0, handle_), RBM_RESULT_CALL_PROCEDURE_VIOLATION);
    EXPECT_EQ(module().terminate_page(handle_), RBM_RESULT_CALL_PROCEDURE_VIOLATION);
    EXPECT_EQ(module().init_page(handle_, records_->page.data()), 0);
    // A second InitPage while the page is open is refused, but the open page stays usable for the
    // bands that follow.
    EXPECT_EQ(module().init_page(handle_, records_->page.data()),
              RBM_RESULT_CALL_PROCEDURE_VIOLATION);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(band(i, handle_), 0);
    EXPECT_EQ(module().terminate_page(handle_), 0);
    EXPECT_EQ(band(0, handle_), RBM_RESULT_CALL_PROCEDURE_VIOLATION);
    EXPECT_EQ(module().destroy_job(handle_), 0);

    const auto lines = report();
    ASSERT_EQ(lines.size(), 1u);
    // Four refused calls give four violations, yet the job finishes and writes one line.
    EXPECT_EQ(report_number(lines[0], "violations"), 4) << lines[0];
    EXPECT_TRUE(contains(lines[0], "BandOut #1 before InitPage")) << lines[0];
    EXPECT_TRUE(contains(lines[0], "TerminatePage before InitPage")) << lines[0];
    EXPECT_TRUE(contains(lines[0], "InitPage #2 inside the page")) << lines[0];
    EXPECT_TRUE(contains(lines[0], "BandOut #6 after TerminatePage")) << lines[0];
}

TEST_F(ManualJobTest, WrongHandlesAreRefused)
{
    ASSERT_EQ(start(), 0);
    ASSERT_NE(handle_, nullptr);
    EXPECT_EQ(module().init_page(handle_, records_->page.data()), 0);
    // One past the real handle, which InitJob never returned.
    void* other = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(handle_) + 1);
    EXPECT_EQ(band(0, other), RBM_RESULT_INCORRECT_HANDLE);
    EXPECT_EQ(band(0, nullptr), RBM_RESULT_INCORRECT_HANDLE);
    // &handle_ is the address of the variable holding the handle, not the handle itself.
    EXPECT_EQ(module().terminate_page(&handle_), RBM_RESULT_INCORRECT_HANDLE);
    // The job itself goes on untouched.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(band(i, handle_), 0);
    EXPECT_EQ(module().terminate_page(handle_), 0);
    EXPECT_EQ(module().destroy_job(handle_), 0);

    const auto lines = report();
    ASSERT_EQ(lines.size(), 1u);
    // The three wrong-handle calls count as three violations on the open job.
    EXPECT_EQ(report_number(lines[0], "violations"), 3) << lines[0];
    EXPECT_TRUE(contains(lines[0], "BandOut: null handle")) << lines[0];
    EXPECT_TRUE(contains(lines[0], "is not one that InitJob returned")) << lines[0];
    // The call counts show only the four BandOut calls made with the job's own handle. The two
    // made with wrong handles are not counted for it.
    EXPECT_TRUE(contains(lines[0], "BandOut:4,")) << lines[0];
}

TEST_F(ManualJobTest, HandleOfAnEndedJobIsStray)
{
    ASSERT_EQ(start(), 0);
    finish_job();
    // After DestroyJob the handle belongs to no open job, so both calls are stray. Each writes its
    // own report line with result -5, after the job's line.
    EXPECT_EQ(module().terminate_page(handle_), RBM_RESULT_INCORRECT_HANDLE);
    EXPECT_EQ(module().destroy_job(handle_), RBM_RESULT_INCORRECT_HANDLE);
    const auto lines = report();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(report_number(lines[0], "violations"), 0) << lines[0];
    EXPECT_TRUE(contains(lines[1], "VORTA-RBM stray call=TerminatePage result=-5 | "
                                   "TerminatePage: handle of job "))
        << lines[1];
    EXPECT_TRUE(contains(lines[1], "which has ended")) << lines[1];
    EXPECT_TRUE(contains(lines[2], "stray call=DestroyJob result=-5")) << lines[2];
}

TEST_F(ManualJobTest, DestroyJobWithoutTerminatePage)
{
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(module().init_page(handle_, records_->page.data()), 0);
    EXPECT_EQ(band(0, handle_), 0);
    // DestroyJob returns a call-order code, yet it still ends the job. The stream gets a job end
    // chunk but no page end.
    EXPECT_EQ(module().destroy_job(handle_), RBM_RESULT_CALL_PROCEDURE_VIOLATION);
    const auto lines = report();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(report_number(lines[0], "violations"), 1) << lines[0];
    EXPECT_TRUE(contains(lines[0], "DestroyJob inside the page")) << lines[0];
    // There is no run_job here, so the bytes are taken straight from the sink.
    const rbm_stream::Stream stream = decode(sink().bytes);
    ASSERT_EQ(stream.copies.size(), 1u);
    EXPECT_FALSE(stream.copies[0].page_end);
    ASSERT_TRUE(stream.copies[0].job_end);
    EXPECT_EQ(stream.copies[0].job_end->violations, 1u);
    ASSERT_EQ(stream.copies[0].job_end->texts.size(), 1u);
    // The job end chunk repeats the violation texts, here just the one.
    EXPECT_EQ(stream.copies[0].job_end->texts[0], "DestroyJob inside the page");
}

TEST_F(ManualJobTest, UnusedEntryPointsCountViolations)
{
    ASSERT_EQ(start(), 0);
    // ResetJob and TerminatePageEx are never part of a correct job. Each call returns a call-order
    // code and counts once, while the job itself still completes.
    EXPECT_EQ(module().reset_job(handle_), RBM_RESULT_CALL_PROCEDURE_VIOLATION);
    EXPECT_EQ(module().terminate_page_ex(handle_, 3), RBM_RESULT_CALL_PROCEDURE_VIOLATION);
    finish_job();
    const auto lines = report();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(report_number(lines[0], "violations"), 2) << lines[0];
    EXPECT_TRUE(contains(lines[0], "ResetJob:1,TerminatePageEx:1")) << lines[0];
    EXPECT_TRUE(contains(lines[0], "ResetJob called")) << lines[0];
}

TEST_F(ManualJobTest, OpenJobIsAbandonedByTheNextInitJob)
{
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(module().init_page(handle_, records_->page.data()), 0);
    // Saved because the next start() overwrites handle_.
    void* first = handle_;
    ASSERT_EQ(start(), 0);
    // A new InitJob while a job is open ends the old job as abandoned and returns a different
    // handle.
    EXPECT_NE(handle_, first);
    EXPECT_EQ(band(0, first), RBM_RESULT_INCORRECT_HANDLE);
    finish_job();
    const auto lines = report();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(contains(lines[0], " end=abandoned ")) << lines[0];
    EXPECT_EQ(report_number(lines[0], "violations"), 0) << lines[0];
    // Both violations go to the second job's line: the first job still being open, and the BandOut
    // made with the first job's handle. The first job's line stays at zero.
    EXPECT_EQ(report_number(lines[1], "violations"), 2) << lines[1];
    EXPECT_TRUE(contains(lines[1], "is still open (no DestroyJob)")) << lines[1];
    EXPECT_TRUE(contains(lines[1], "which has ended")) << lines[1];
}

TEST_F(ManualJobTest, OpenJobIsReportedWhenTheModuleUnloads)
{
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(module().init_page(handle_, records_->page.data()), 0);
    EXPECT_EQ(band(0, handle_), 0);
    // Nothing is written while the job is open.
    EXPECT_TRUE(report().empty());
    // Dropping the fixture's Module unloads the library, which writes the line for the job left
    // open.
    unload();
    const auto lines = report();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(contains(lines[0], " end=abandoned ")) << lines[0];
    EXPECT_TRUE(contains(lines[0], "BandOut:1,")) << lines[0];
}

TEST_F(ManualJobTest, CallsFromInsideTheCallbackAreRefused)
{
    int32_t inner = 0;
    ASSERT_EQ(start(), 0);
    // during_call runs inside the write callback, so the nested BandOut happens while InitPage is
    // still sending its output.
    sink().during_call = [&] { inner = band(0, handle_); };
    EXPECT_EQ(module().init_page(handle_, records_->page.data()), 0);
    // The nested call is refused, while InitPage itself succeeds.
    EXPECT_EQ(inner, RBM_RESULT_CALL_PROCEDURE_VIOLATION);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(band(i, handle_), 0);
    EXPECT_EQ(module().terminate_page(handle_), 0);
    EXPECT_EQ(module().destroy_job(handle_), 0);
    const auto lines = report();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(report_number(lines[0], "violations"), 1) << lines[0];
    EXPECT_TRUE(contains(lines[0], "BandOut called from inside the write callback")) << lines[0];
}

TEST_F(BandRendererTest, CallbackResultOtherThanOneIsCounted)
{
    // The sink returns 0 from the write callback instead of 1. The job still completes and reports
    // one violation for it.
    sink().result = 0;
    const RunResult run = run_job(module(), standard_picture());
    ASSERT_EQ(run.report.size(), 1u);
    EXPECT_EQ(report_number(run.report[0], "violations"), 1) << run.report[0];
    EXPECT_TRUE(contains(run.report[0], "write callback returned 0, not 1")) << run.report[0];
}

// ---- Chunk sizes ----

TEST_F(BandRendererTest, ChunkSizeDoesNotChangeTheStream)
{
    // 1001 pixels: a band of raw RGB is 6006 bytes, more than one callback call of 4096.
    const Picture picture = Picture::make(1001, 5, 7);
    std::vector<uint8_t> first;
    // Chunk 1 forces one callback call per byte, 7 gives an uneven split, and 4096 is the default.
    // All three must give identical bytes.
    for (const uint32_t chunk : {1u, 7u, 4096u}) {
        SCOPED_TRACE(chunk);
        RunOptions options;
        options.config = "chunk=" + std::to_string(chunk);
        const RunResult run = run_job(module(), picture, options);
        ASSERT_EQ(run.report.size(), 1u);
        EXPECT_EQ(report_number(run.report[0], "violations"), 0) << run.report[0];
        // The report echoes the chunk size in force.
        EXPECT_EQ(report_number(run.report[0], "chunk"), chunk);
        // The sink's largest single call equals the chunk, so the limit is reached and never
        // exceeded.
        EXPECT_EQ(sink().largest_call, chunk);
        if (chunk == 1) {
            // With one byte per call, the call count equals the stream length.
            EXPECT_EQ(sink().calls, run.stream.size());
        }
        // The first run's stream is the reference for the later ones.
        if (first.empty())
            first = run.stream;
        else
            EXPECT_EQ(run.stream, first);
    }
    const rbm_stream::Stream stream = decode(first);
    ASSERT_EQ(stream.copies.size(), 1u);
    // Five rows give three bands, and the decoded picture must still match.
    const auto image = rbm_stream::render(stream.copies[0], 1001, 5);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgb, picture.rgb());
}

// ---- Scripted failures ----

struct FailureCase
{
    const char* name;
    const char* config;
    int32_t init_job;
    int32_t init_page;
    // Holds the results of the BandOut calls actually made. run_job stops after the first failure,
    // so the vector ends with the failing code.
    std::vector<int32_t> band_out;
    // A fragment of the report's end field.
    const char* end;
};

// Items read "fail=Entry@call:code", with calls counted from 1 per entry point. In FirstOfSeveral
// the earlier call fails whatever the order in the text. A failure scheduled past the last call,
// as in BeyondTheLastBand, never fires, and the job ends normally.
const FailureCase kFailureCases[] = {
    {"InitJob", "fail=InitJob@1:-4", -4, 0, {}, " end=failed:InitJob#1:-4 "},
    {"InitPage", "fail=InitPage@1:-15", 0, -15, {}, " end=failed:InitPage#1:-15 "},
    {"ThirdBand", "fail=BandOut@3:-4", 0, 0, {0, 0, -4}, " end=failed:BandOut#3:-4 "},
    {"FirstOfSeveral",
     "fail=BandOut@4:-2;fail=BandOut@2:-10",
     0,
     0,
     {0, -10},
     " end=failed:BandOut#2:-10 "},
    {"LastBand", "fail=BandOut@4:-5", 0, 0, {0, 0, 0, -5}, " end=failed:BandOut#4:-5 "},
    {"BeyondTheLastBand", "fail=BandOut@5:-5", 0, 0, {0, 0, 0, 0}, " end=destroyed "},
};

class ScriptedFailureTest : public BandRendererTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(ScriptedFailureTest, FailsAtItsCall)
{
    const FailureCase& c = GetParam();
    RunOptions options;
    options.config = c.config;
    const RunResult run = run_job(module(), standard_picture(), options);
    EXPECT_EQ(run.init_job, c.init_job);
    // A failed InitJob leaves the handle null.
    if (c.init_job != 0) {
        EXPECT_EQ(run.handle, nullptr);
    }
    EXPECT_EQ(run.init_page, c.init_page);
    EXPECT_EQ(run.band_out, c.band_out);
    ASSERT_EQ(run.report.size(), 1u);
    const std::string& line = run.report[0];
    EXPECT_TRUE(contains(line, c.end)) << line;
    // A scripted failure is not a violation.
    EXPECT_EQ(report_number(line, "violations"), 0) << line;

    // Nothing of the failing call reaches the stream: the bands before it, and no page or job end.
    const rbm_stream::Stream stream = decode(run.stream);
    size_t good_bands = 0;
    // Only bands that returned 0 must appear, both in the stream and in the report's band count.
    for (const int32_t code : c.band_out)
        good_bands += code == 0 ? 1 : 0;
    if (c.init_job != 0) {
        // A failed InitJob writes nothing at all.
        EXPECT_TRUE(run.stream.empty());
    } else {
        ASSERT_EQ(stream.copies.size(), 1u);
        // The page start chunk exists only when InitPage succeeded, and the job end only when the
        // job was destroyed normally.
        EXPECT_EQ(stream.copies[0].page.has_value(), c.init_page == 0);
        EXPECT_EQ(stream.copies[0].bands.size(), good_bands);
        const bool completed = std::string(c.end) == " end=destroyed ";
        EXPECT_EQ(stream.copies[0].job_end.has_value(), completed);
        EXPECT_EQ(report_number(line, "bands"), static_cast<long long>(good_bands));
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, ScriptedFailureTest, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ManualJobTest, HandleOfAFailedJobIsDead)
{
    variable_.reset(); // before the new value: the old one unsets the variable when it goes
    // The failure is scheduled for the second BandOut, before start() reads the settings.
    variable_ = std::make_unique<ConfigVariable>("report=" + report_ + ";fail=BandOut@2:-4");
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(module().init_page(handle_, records_->page.data()), 0);
    EXPECT_EQ(band(0, handle_), 0);
    // The scripted -4 comes back as the call's result, and the job ends there.
    EXPECT_EQ(band(1, handle_), RBM_RESULT_MEMORY_WRITE_FAILURE);
    // From then on the handle is dead. Retrying the band and destroying the job are stray calls,
    // each with its own report line.
    EXPECT_EQ(band(1, handle_), RBM_RESULT_INCORRECT_HANDLE);
    EXPECT_EQ(module().destroy_job(handle_), RBM_RESULT_INCORRECT_HANDLE);
    const auto lines = report();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(contains(lines[0], " end=failed:BandOut#2:-4 ")) << lines[0];
    EXPECT_TRUE(contains(lines[1], "stray call=BandOut result=-5")) << lines[1];
    EXPECT_TRUE(contains(lines[2], "stray call=DestroyJob result=-5")) << lines[2];
}

// ---- Settings ----

TEST_F(BandRendererTest, WrongSettingsAreCountedAndIgnored)
{
    RunOptions options;
    // Ten items, each wrong in its own way, and each counted as one configuration error. None
    // takes effect, so the defaults raw and 4096 remain and no band fails.
    options.config = "mode=fast;chunk=0;chunk=2000000;fail=BandOut@0:-4;fail=TerminatePage@1:-4;"
                     "fail=BandOut@2:0;fail=InitJob@2:-4;fail=BandOut;colour=red;no item here";
    const RunResult run = run_job(module(), standard_picture(), options);
    EXPECT_EQ(run.band_out, std::vector<int32_t>(4, 0));
    ASSERT_EQ(run.report.size(), 1u);
    const std::string& line = run.report[0];
    EXPECT_EQ(report_number(line, "config_errors"), 10) << line;
    // Configuration errors are counted apart from violations.
    EXPECT_EQ(report_number(line, "violations"), 0) << line;
    EXPECT_TRUE(contains(line, " mode=raw chunk=4096 ")) << line;
    EXPECT_TRUE(contains(line, "config: unknown mode \"fast\"")) << line;
    EXPECT_TRUE(contains(line, "config: unknown key \"colour\"")) << line;
    EXPECT_TRUE(contains(line, "config: not a key=value item: \"no item here\"")) << line;
}

TEST_F(BandRendererTest, OversizedSettingsAreIgnoredWhole)
{
    RunOptions options;
    // Text this long is dropped entirely, so mode=rle never applies, along with everything else in
    // it.
    options.config = "mode=rle;" + std::string(5000, ' ');
    const RunResult run = run_job(module(), standard_picture(), options);
    EXPECT_TRUE(run.report.empty()); // the report path was part of the ignored text
    const rbm_stream::Stream stream = decode(run.stream);
    ASSERT_EQ(stream.copies.size(), 1u);
    ASSERT_TRUE(stream.copies[0].job);
    EXPECT_EQ(stream.copies[0].job->encoding, RBM_ENCODING_RAW);
}

TEST_F(BandRendererTest, SettingsComeFromAScriptFile)
{
    RunOptions options;
    options.config = "mode=rle;chunk=7;fail=BandOut@3:-15";
    // The same settings are read from a file instead of from the text directly, and all three
    // items must apply.
    options.config_in_file = true;
    const RunResult run = run_job(module(), standard_picture(), options);
    // The scripted failure at the third band ends the job there.
    EXPECT_EQ(run.band_out, (std::vector<int32_t>{0, 0, -15}));
    ASSERT_EQ(run.report.size(), 1u);
    EXPECT_TRUE(contains(run.report[0], " mode=rle chunk=7 ")) << run.report[0];
    EXPECT_EQ(report_number(run.report[0], "config_errors"), 0) << run.report[0];
    // A chunk of 7 caps every write at seven bytes.
    EXPECT_EQ(sink().largest_call, 7u);
}

TEST_F(BandRendererTest, MissingScriptFileGivesTheDefaults)
{
    // The variable names a file that does not exist, so the module falls back to its defaults.
    // With no report path there is no report to check.
    const ConfigVariable variable(testing::TempDir() + "rbm-no-such-settings");
    JobRecords records(&capture);
    void* handle = nullptr;
    ASSERT_EQ(module().init_job(&handle, records.job.data(), records.module.data()), 0);
    // DestroyJob straight after InitJob returns a call-order code but still writes the job end.
    // That makes two callback calls in all.
    EXPECT_EQ(module().destroy_job(handle), RBM_RESULT_CALL_PROCEDURE_VIOLATION);
    const rbm_stream::Stream stream = decode(sink().bytes);
    ASSERT_EQ(stream.copies.size(), 1u);
    ASSERT_TRUE(stream.copies[0].job);
    EXPECT_EQ(stream.copies[0].job->encoding, RBM_ENCODING_RAW);
    // Default chunk size: each entry point's output (far below 4096 bytes) in one call.
    EXPECT_EQ(sink().calls, 2u);
}

// ---- Band encodings ----

struct PictureCase
{
    int32_t width;
    int32_t height;
    // Blocky pictures have runs that run-length encoding can shorten; the others are named Noise.
    bool blocky;
};

// The sizes cover single pixels, a single column and a single row, odd widths and widths above
// 256, with a mix of noise and blocky content.
const PictureCase kPictureCases[] = {
    {1, 1, false},  {1, 2, false},   {7, 1, false},  {3, 3, true},
    {13, 7, false}, {301, 3, false}, {257, 5, true}, {11, 13, true},
};

class EncodingTest : public BandRendererTest, public testing::WithParamInterface<PictureCase>
{
};

TEST_P(EncodingTest, RawAndRunLengthGiveTheSamePicture)
{
    const PictureCase& c = GetParam();
    const Picture picture = Picture::make(c.width, c.height, 3, c.blocky);
    // Only raw and rle produce images, so sizes holds two entries; the checksum run leaves the
    // loop before sizes[2] would be written.
    size_t sizes[2] = {0, 0};
    uint32_t checksums[3] = {0, 0, 0};
    const char* modes[3] = {"mode=raw", "mode=rle", "mode=checksum"};
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(modes[m]);
        RunOptions options;
        options.config = modes[m];
        const RunResult run = run_job(module(), picture, options);
        ASSERT_EQ(run.report.size(), 1u);
        EXPECT_EQ(report_number(run.report[0], "violations"), 0) << run.report[0];
        const rbm_stream::Stream stream = decode(run.stream);
        EXPECT_TRUE(stream.errors.empty()) << rbm_stream::summary(stream);
        ASSERT_EQ(stream.copies.size(), 1u);
        const rbm_stream::Copy& copy = stream.copies[0];
        // There is one band per two rows, rounding up: 13 rows give 7 bands, and 1 row gives 1.
        EXPECT_EQ(copy.bands.size(), static_cast<size_t>((c.height + 1) / 2));
        // Each copy's checksum must match across all three modes.
        checksums[m] = copy.checksum();
        const auto image = rbm_stream::render(copy, c.width, c.height);
        if (m == 2) {
            EXPECT_FALSE(image); // checksums only
            continue;
        }
        sizes[m] = run.stream.size();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->rgb, picture.rgb());
    }
    EXPECT_EQ(checksums[1], checksums[0]);
    EXPECT_EQ(checksums[2], checksums[0]);
    if (c.blocky) {
        // On blocky content, run-length encoding must be strictly shorter than raw.
        EXPECT_LT(sizes[1], sizes[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, EncodingTest, testing::ValuesIn(kPictureCases),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                             // This builds names such as 13x7Noise or 3x3Blocky.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) +
                                    (info.param.blocky ? "Blocky" : "Noise");
                         });

TEST_F(BandRendererTest, DropModeWritesNoBands)
{
    RunOptions options;
    options.config = "mode=drop";
    const RunResult run = run_job(module(), standard_picture(), options);
    EXPECT_EQ(run.band_out, std::vector<int32_t>(4, 0));
    ASSERT_EQ(run.report.size(), 1u);
    EXPECT_EQ(report_number(run.report[0], "bands"), 4);
    const rbm_stream::Stream stream = decode(run.stream);
    EXPECT_TRUE(stream.errors.empty());
    ASSERT_EQ(stream.copies.size(), 1u);
    // Drop mode sends no band chunks, yet the report and the job end chunk still count all four
    // bands and seven rows.
    EXPECT_TRUE(stream.copies[0].bands.empty());
    ASSERT_TRUE(stream.copies[0].job && stream.copies[0].job_end);
    EXPECT_EQ(stream.copies[0].job->encoding, RBM_ENCODING_DROP);
    EXPECT_EQ(stream.copies[0].job_end->bands, 4u);
    EXPECT_EQ(stream.copies[0].job_end->rows, 7u);
}

// ---- Copies ----

TEST_F(BandRendererTest, ReplayedCopiesAreRecognised)
{
    const Picture picture = standard_picture();
    const RunResult run = run_job(module(), picture);

    // Copy 2 is the driver's byte-for-byte replay.
    std::vector<uint8_t> two = run.stream;
    // The stream appended to itself parses as two copies.
    two.insert(two.end(), run.stream.begin(), run.stream.end());
    const rbm_stream::Stream replay = decode(two);
    EXPECT_TRUE(replay.errors.empty());
    ASSERT_EQ(replay.copies.size(), 2u);
    EXPECT_TRUE(replay.copies_identical());
    EXPECT_TRUE(contains(rbm_stream::summary(replay), "copies byte-identical: yes"));
    for (const rbm_stream::Copy& copy : replay.copies) {
        const auto image = rbm_stream::render(copy, replay.image_width(), replay.image_height());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->rgb, picture.rgb());
    }

    // One changed byte in the second copy (a letter of the user name) is told apart.
    std::vector<uint8_t> changed = two;
    // The offset lands inside the second copy, which starts at run.stream.size(). XOR 0x20 flips
    // the case of an ASCII letter, so the stream still parses but the copies differ.
    changed[run.stream.size() + 8 + 0x64 + 2] ^= 0x20;
    const rbm_stream::Stream different = decode(changed);
    EXPECT_TRUE(different.errors.empty());
    ASSERT_EQ(different.copies.size(), 2u);
    EXPECT_FALSE(different.copies_identical());
    EXPECT_TRUE(contains(rbm_stream::summary(different), "(differs from copy 1)"));
}

TEST_F(BandRendererTest, CancelledReplayShowsMissingRows)
{
    const Picture picture = standard_picture();
    const RunResult run = run_job(module(), picture);
    // Copy 1 whole, then the replay of a cancelled copy 2: its first segment (job and page start)
    // and its last one (page and job end), without the bands.
    const std::vector<size_t> chunks = chunk_boundaries(run.stream);
    ASSERT_EQ(chunks.size(), 9u); // starts of VJOB VPAG 4 x VBND VEOP VEOJ, and the end
    std::vector<uint8_t> partial = run.stream;
    // chunks[2] is the start of the first band chunk, so this takes the job start and page start.
    partial.insert(partial.end(), run.stream.begin(),
                   run.stream.begin() + static_cast<long>(chunks[2]));
    // chunks[6] is the start of the page end chunk, so this takes the page end and job end.
    partial.insert(partial.end(), run.stream.begin() + static_cast<long>(chunks[6]),
                   run.stream.end());

    const rbm_stream::Stream stream = decode(partial);
    EXPECT_TRUE(stream.errors.empty()) << rbm_stream::summary(stream);
    ASSERT_EQ(stream.copies.size(), 2u);
    EXPECT_FALSE(stream.copies_identical());
    // Copy 2 has no bands, so all seven rows are missing.
    EXPECT_EQ(stream.copies[1].missing_rows(stream.image_height()), 7u);
    const auto image = rbm_stream::render(stream.copies[1], 13, 7);
    ASSERT_TRUE(image);
    // Missing rows render as kMissingRgb, checked three bytes per pixel.
    for (size_t i = 0; i < image->rgb.size(); i += 3)
        ASSERT_EQ(std::memcmp(&image->rgb[i], rbm_stream::kMissingRgb, 3), 0) << i;
}

// ---- The module without TerminatePage ----

TEST(BandRendererVariantTest, MissingEntryModuleLacksTerminatePage)
{
    const Module full(RBM_MODULE_PATH);
    ASSERT_TRUE(full.loaded());
    // Both libraries are loaded at once, each through its own Module.
    const Module missing(RBM_MISSING_ENTRY_MODULE_PATH);
    ASSERT_TRUE(missing.loaded()) << dlerror();
    // Both modules must export the six entry points other than TerminatePage.
    for (const char* name : {kInitJobName, kInitPageName, kBandOutName, kDestroyJobName,
                             kResetJobName, kTerminatePageExName}) {
        SCOPED_TRACE(name);
        EXPECT_NE(full.symbol(name), nullptr);
        EXPECT_NE(missing.symbol(name), nullptr);
    }
    EXPECT_NE(full.symbol(kTerminatePageName), nullptr);
    EXPECT_EQ(missing.symbol(kTerminatePageName), nullptr);
    // Module leaves its terminate_page pointer null when the symbol is absent.
    EXPECT_EQ(missing.terminate_page, nullptr);
    // Nothing but the entry points is exported.
    EXPECT_EQ(full.symbol("_ZN3rbm8init_jobEPPvPKvS3_"), nullptr);
}

} // namespace
