// The band renderer's interface:
//  1. the module is loaded by its full path in an absolute print-module folder only, and freed
//     when its owner goes or loads again;
//  2. a module counts only with all seven entry points;
//  3. every result code has its text in the deliverable's language, raised as host error 104;
//  4. the records the device fills make a job that the stand-in renderer accepts without a single
//     violation.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "picture_test_support.h"
#include "raster_band_renderer.h"

using namespace picture_test;

namespace {

namespace fs = std::filesystem;

// The stage's print-module folder, as the intake composes it.
std::u16string staged_folder()
{
    // The folder ends in a backslash, which the path table accepts as a separator. For example,
    // "/opt/host/drv\\" yields "/opt/host/drv\\X_RBM7C4.DLL".
    return vorta_test::wide((vorta_test::stage_folder() / "drv").string() + "\\");
}

// Asks the system whether a module of that exact path is mapped in this process. The tests use it
// to see whether the owner freed the module, not only whether it loaded it.
bool loaded(const HT_String& path)
{
    return GetModuleHandleW(path.str()) != nullptr;
}

// The accepted folders are absolute and end in a separator: a root slash, a drive letter with a
// separator, or a UNC share. The renderer's file name is appended to them unchanged. Empty,
// relative, drive-relative ("C:drv\\"), unterminated and non-letter-drive folders each give the
// empty path.
TEST(BandRendererPathTest, OnlyAbsoluteFolders)
{
    const struct
    {
        std::u16string folder;
        std::u16string path;
    } cases[] = {
        {u"/opt/host/drv\\", u"/opt/host/drv\\X_RBM7C4.DLL"},
        {u"/opt/host/drv/", u"/opt/host/drv/X_RBM7C4.DLL"},
        {u"C:\\Host\\drv\\", u"C:\\Host\\drv\\X_RBM7C4.DLL"},
        {u"c:/Host/", u"c:/Host/X_RBM7C4.DLL"},
        {u"\\\\server\\share\\drv\\", u"\\\\server\\share\\drv\\X_RBM7C4.DLL"},
        {u"", u""},
        {u"drv\\", u""},
        {u"./drv/", u""},
        {u"../drv/", u""},
        {u"C:drv\\", u""},
        {u"/opt/host/drv", u""},
        {u"1:\\drv\\", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vorta_test::utf8(c.folder));
        // An empty expected path means the folder is refused.
        EXPECT_EQ(band_renderer_path(c.folder).text(), c.path);
    }
}

class BandRendererModuleTest : public Picture_Test
{
};

TEST_F(BandRendererModuleTest, LoadsAndFreesTheStagedRenderer)
{
    const HT_String path = band_renderer_path(staged_folder());
    ASSERT_TRUE(fs::exists(vorta_win::native_path(path.str())));
    // The module must be absent before the test; otherwise the later loaded(path) checks could not
    // tell a freed module from one still held elsewhere.
    ASSERT_FALSE(loaded(path));
    {
        Band_Renderer_Module renderer;
        ASSERT_TRUE(renderer.load(staged_folder()));
        EXPECT_TRUE(renderer.is_loaded());
        EXPECT_EQ(renderer.handle(), GetModuleHandleW(path.str()));
        // Loading alone resolves nothing: the entry points stay null until look_up_entry_points
        // runs.
        EXPECT_EQ(renderer.entry_points().init_job, nullptr);
        ASSERT_TRUE(renderer.look_up_entry_points());
        const Band_Renderer_Entry_Points& entry = renderer.entry_points();
        EXPECT_NE(entry.init_job, nullptr);
        EXPECT_NE(entry.init_page, nullptr);
        EXPECT_NE(entry.band_out, nullptr);
        EXPECT_NE(entry.terminate_page, nullptr);
        EXPECT_NE(entry.destroy_job, nullptr);
        EXPECT_NE(entry.reset_job, nullptr);
        EXPECT_NE(entry.terminate_page_ex, nullptr);
        // The entry point is compared through a plain function pointer, so it can be matched with
        // GetProcAddress's result for the exported "InitJob".
        EXPECT_EQ(reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(entry.init_job)),
                  GetProcAddress(renderer.handle(), "InitJob"));
    }
    // Leaving the scope destroys the owner, and that alone must have freed the module.
    EXPECT_FALSE(loaded(path));

    // Unloading twice, or loading again, frees what was held.
    Band_Renderer_Module renderer;
    ASSERT_TRUE(renderer.load(staged_folder()));
    // A second unload on an empty owner must do nothing harmful.
    renderer.unload();
    renderer.unload();
    EXPECT_FALSE(loaded(path));
    // With nothing loaded, the look-up fails instead of resolving against a freed handle.
    EXPECT_FALSE(renderer.look_up_entry_points());
}

TEST_F(BandRendererModuleTest, ModuleWithoutAnEntryPointIsIncomplete)
{
    const std::u16string folder = vorta_test::wide(VORTA_TEST_MISSING_ENTRY_FOLDER);
    const HT_String path = band_renderer_path(folder);
    ASSERT_TRUE(fs::exists(vorta_win::native_path(path.str()))) << vorta_test::utf8(folder);
    {
        Band_Renderer_Module renderer;
        ASSERT_TRUE(renderer.load(folder));
        // This module lacks an entry point. The look-up fails, yet the module stays loaded, and
        // the checked pointers stay null rather than partly filled.
        EXPECT_FALSE(renderer.look_up_entry_points());
        EXPECT_EQ(renderer.entry_points().init_job, nullptr);
        EXPECT_EQ(renderer.entry_points().destroy_job, nullptr);
        EXPECT_TRUE(loaded(path));

        // Loading another one frees this one.
        ASSERT_TRUE(renderer.load(staged_folder()));
        EXPECT_FALSE(loaded(path));
        EXPECT_TRUE(renderer.look_up_entry_points());
        // The last load takes the incomplete module back, so the end of the scope must free that
        // one; the two checks below confirm neither module remains.
        ASSERT_TRUE(renderer.load(folder));
    }
    EXPECT_FALSE(loaded(path));
    EXPECT_FALSE(loaded(band_renderer_path(staged_folder())));
}

TEST_F(BandRendererModuleTest, NothingIsLoadedFromElsewhere)
{
    vorta_test::Temp_Folder empty;
    const std::string relative =
        fs::relative(vorta_test::stage_folder() / "drv", fs::current_path()).string() + "/";
    // Refused folders: empty, an absolute folder without the module, a relative path to the real
    // staged folder, and a bare relative name. The relative case shows that an existing module is
    // still refused by path form alone.
    for (const std::u16string& folder :
         {std::u16string(), vorta_test::wide(empty.path().string() + "/"),
          vorta_test::wide(relative), std::u16string(u"drv\\")}) {
        SCOPED_TRACE(vorta_test::utf8(folder));
        Band_Renderer_Module renderer;
        EXPECT_FALSE(renderer.load(folder));
        EXPECT_FALSE(renderer.is_loaded());
        EXPECT_FALSE(renderer.look_up_entry_points());
    }
    // A refused load must stay silent: no system error box is raised.
    EXPECT_TRUE(vorta_win::message_boxes().empty());
}

TEST_F(BandRendererModuleTest, ResultCodeTexts)
{
    // Codes -15, -10, -5, -4 and -2 each have their own text. Every other code, including -1, -3,
    // positive values and INT32_MIN, falls to the "other" text.
    const struct
    {
        int32_t code;
        const char16_t* text;
        const char* english;
    } cases[] = {
        {-15, kLanguage.spooler_error, "Spooler Error"},
        {-10, kLanguage.unidentified_error,
         "An error has occurred. The cause cannot be identified."},
        {-5, kLanguage.incorrect_handle, "Incorrect handle used."},
        {-4, kLanguage.memory_write_failure, "Failed to write to memory."},
        {-2, kLanguage.call_procedure_violation, "API Call Procedure Violation"},
        {-1, kLanguage.other_error, "Other Error"},
        {-3, kLanguage.other_error, "Other Error"},
        {1, kLanguage.other_error, "Other Error"},
        {-16, kLanguage.other_error, "Other Error"},
        {INT32_MIN, kLanguage.other_error, "Other Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Starting from "previous" shows that the lookup replaces the text rather than appending
        // to it or leaving it as it was.
        HT_String text(u"previous");
        get_spooler_error_text(c.code, text);
        EXPECT_EQ(text.text(), c.text);
        // The English wording is checked only when the deliverable is built in English; the other
        // checks hold for any language.
        if (vorta_test::deliverable_language() == "en") {
            EXPECT_EQ(vorta_test::utf8(text.text()), c.english);
        }
        // Each code must surface as host error 104 from RASTER_Driver::end_picture, carrying the
        // same text the lookup gave.
        vorta_test::expect_host_error([&] { raise_band_renderer_error(c.code); }, 104,
                                      u"RASTER_Driver::end_picture", c.text, kRasterRevision,
                                      false);
    }
    // The texts of one language differ from each other.
    const char16_t* texts[] = {kLanguage.spooler_error,
                               kLanguage.unidentified_error,
                               kLanguage.incorrect_handle,
                               kLanguage.memory_write_failure,
                               kLanguage.call_procedure_violation,
                               kLanguage.other_error};
    // Six texts make 15 pairs, each of which must differ, so no two result codes read alike.
    for (std::size_t a = 0; a < 6; ++a)
        for (std::size_t b = a + 1; b < 6; ++b)
            EXPECT_NE(std::u16string(texts[a]), std::u16string(texts[b]));
}

// ---- A job through the stand-in renderer ----

std::vector<uint8_t>& stream()
{
    // A function-local static gives collect, a plain function with no context argument, a single
    // buffer to append to. It is cleared before each job.
    static std::vector<uint8_t> bytes;
    return bytes;
}

// This is the write callback handed to the renderer. The first argument is ignored, each block of
// bytes is appended in call order, and 1 is returned for every write.
int32_t collect(uint64_t, const void* data, uint32_t length)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    stream().insert(stream().end(), bytes, bytes + length);
    return 1;
}

// Reads four bytes little-endian; for example, 05 00 00 00 gives 5. at() throws if the offset runs
// past the end.
uint32_t u32_at(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
    return value;
}

struct Chunk
{
    std::string tag;
    std::vector<uint8_t> payload;
};

// Each chunk is a four-byte tag, a four-byte little-endian length, then that many payload bytes. A
// truncated chunk ends the scan: for example, 20 bytes whose length field says 16 would need 24,
// so it is dropped.
std::vector<Chunk> chunks(const std::vector<uint8_t>& bytes)
{
    std::vector<Chunk> result;
    std::size_t position = 0;
    while (position + 8 <= bytes.size()) {
        const uint32_t length = u32_at(bytes, position + 4);
        if (position + 8 + length > bytes.size())
            break;
        result.push_back({std::string(bytes.begin() + static_cast<std::ptrdiff_t>(position),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(position + 4)),
                          std::vector<uint8_t>(
                              bytes.begin() + static_cast<std::ptrdiff_t>(position + 8),
                              bytes.begin() + static_cast<std::ptrdiff_t>(position + 8 + length))});
        position += 8 + length;
    }
    return result;
}

// The violation texts at the end of a job.
std::string violations(const Chunk& end)
{
    std::string texts;
    // The text count is the 16-bit little-endian value at 0x0C. Each text from 0x0E on carries its
    // own 16-bit length prefix, and the texts are joined with "; ".
    const std::size_t count = end.payload.at(0x0C) | (end.payload.at(0x0D) << 8);
    std::size_t position = 0x0E;
    for (std::size_t i = 0; i < count && position + 2 <= end.payload.size(); ++i) {
        const std::size_t length = end.payload[position] | (end.payload[position + 1] << 8);
        texts +=
            std::string(end.payload.begin() + static_cast<std::ptrdiff_t>(position + 2),
                        end.payload.begin() + static_cast<std::ptrdiff_t>(position + 2 + length)) +
            "; ";
        position += 2 + length;
    }
    return texts;
}

TEST_F(BandRendererModuleTest, DeviceRecordsMakeAJobTheRendererAccepts)
{
    const struct
    {
        const char16_t* source;
        int32_t four_color;
    } cases[] = {{u"P0", 0}, {u"P2", 1}};
    // P0 runs with four-colour mode off, and P2 runs with it on.
    for (const auto& c : cases) {
        SCOPED_TRACE(vorta_test::utf8(c.source));
        Plot_Setup setup;
        setup.area = area_for_dots(5, 3, 360);
        setup.custom_items = std::vector<Custom_Item>{long_item(u"Color4Mode", c.four_color)};
        Device_Ptr device = configured_device(setup, m_errors);
        ASSERT_TRUE(device);
        select_media(*device, c.source, media_name(u"A4", forms().roll_portrait));
        HT_Document_Info info(u"Floor 2.dwg");
        device->begin_picture(&info);

        Job_Records records;
        device->fill_job_block(records.job_block);
        device->fill_print_mode_block(records.print_mode_block);
        device->fill_job_header(records.job_header);
        write_borderless_record(records.borderless);
        // The borderless record is linked only when the selected source is the borderless roll;
        // otherwise its link is null.
        link_job_block(records.job_block, &records.print_mode_block, &records.job_header,
                       device->picture_state().paper_source_kind == PAPER_SOURCE_BORDERLESS_ROLL
                           ? &records.borderless
                           : nullptr);
        // Passing collect makes every byte the renderer writes land in stream().
        device->fill_module_block(records.module_block, &collect);
        device->fill_page_block(records.page_block);

        Band_Renderer_Module renderer;
        ASSERT_TRUE(renderer.load(raster_print_module_folder()));
        ASSERT_TRUE(renderer.look_up_entry_points());
        const Band_Renderer_Entry_Points& entry = renderer.entry_points();
        stream().clear();
        void* job = nullptr;
        // The calls follow the renderer's order: init_job fills the job handle, then init_page,
        // band_out, terminate_page and destroy_job. A zero return means success.
        ASSERT_EQ(entry.init_job(&job, records.job_block.data(), records.module_block.data()), 0);
        ASSERT_EQ(entry.init_page(job, records.page_block.data()), 0);
        const int32_t width = device->device_configuration().output_row_width;
        std::vector<uint8_t> rows(static_cast<std::size_t>(width) * 8, 0);
        Band_Records band;
        write_band_records(band, width, 0, 2, rows.data());
        EXPECT_EQ(entry.band_out(job, band.descriptor.data(), band.buffer.data(), nullptr,
                                 band.rectangle.data(), band.extra.data()),
                  0);
        entry.terminate_page(job);
        entry.destroy_job(job);

        const std::vector<Chunk> written = chunks(stream());
        // One band is expected to give five chunks, opening with the job chunk and closing with
        // the end-of-job chunk.
        ASSERT_EQ(written.size(), 5u);
        EXPECT_EQ(written[0].tag, "VJOB");
        EXPECT_EQ(written[4].tag, "VEOJ");
        // The end chunk's first 32-bit word must be zero. On failure, the message lists the texts
        // decoded by violations().
        EXPECT_EQ(u32_at(written[4].payload, 0), 0u) << violations(written[4]);
    }
}

} // namespace
