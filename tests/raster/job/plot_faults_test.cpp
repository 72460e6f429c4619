// Faults on the whole road of a plot through the loaded driver module: the band renderer failing
// with each of its result codes at each entry point, the output stream or the copy spool meeting a
// full disk (a file size limit on the process), a copy spool that cannot be made, and cancels
// before, during and after the band loop and during the replay of the copies; and a band image
// that cannot be allocated, and a copy spool that cannot be read back.
//
// Invariants checked for every fault of the table:
//  1. The plot ends as the fault says: host error 104 with the result code's text for a renderer
//     failure, a report of the lost output to the host for a full disk or a missing spool, a normal
//     end for a cancel.
//  2. Nothing follows a failure that should not: after a renderer failure no page end, no job end
//     and no further copy; a cancelled copy still ends its page and its job; the file never
//     outgrows the size limit.
//  3. The next plot in the same process, with no fault, is complete and correct: every copy has all
//     its rows, the copies are byte for byte the first (no stale spool data replayed), and the
//     renderer saw no violation in any job.
// Leaks are left to LeakSanitizer, under which the sanitizer pass runs this suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>

#include "driver_module.h"
#include "file_size_limit.h"
#include "host_fixture.h"
#include "plot_session.h"
#include "rbm_stream.h"

using namespace vorta_test;

namespace {

// The page: a small printable area at 360 dpi, 3 to 12 mm across and 3 to 9.5 mm down (126 x 91
// dots: rows 0 to 91 of the band image, 92 rows).
constexpr float kLeft = 3.0f, kRight = 12.0f, kTop = 3.0f, kBottom = 9.5f;
constexpr int32_t kRows = 92;

enum class Expect
{
    complete,         // every copy whole
    renderer_failure, // host error 104, the first copy cut at the failure, no other copy
    cancelled,        // one or more copies; each ends its page and job
    nothing_sent,     // no byte reaches the file
    output_lost,      // the host is told that output was lost
};

struct Fault
{
    const char* name;
    std::string renderer; // renderer settings (fail=...)
    int copies;
    long cancel_after = -1;     // cancel queries answered before the cancel (-1: none)
    bool cancel_before = false; // cancelled before the picture's end
    long size_limit = 0;        // file size limit in bytes during the picture's end (0: none)
    bool no_spool_folder = false;
    Expect expect = Expect::complete;
    int max_copies = 0; // copies the file may hold at most
};

// The renderer's result codes: the four the driver knows a text for, and one it does not.
const int kCodes[] = {-15, -10, -5, -4, -2, 7};

std::vector<Fault> fault_table()
{
    std::vector<Fault> faults;
    for (int code : kCodes) {
        const std::string c = std::to_string(code);
        faults.push_back({.name = "InitJob",
                          .renderer = "fail=InitJob@1:" + c,
                          .copies = 2,
                          .expect = Expect::renderer_failure,
                          .max_copies = 1});
        faults.push_back({.name = "InitPage",
                          .renderer = "fail=InitPage@1:" + c,
                          .copies = 2,
                          .expect = Expect::renderer_failure,
                          .max_copies = 1});
        faults.push_back({.name = "FirstBand",
                          .renderer = "fail=BandOut@1:" + c,
                          .copies = 2,
                          .expect = Expect::renderer_failure,
                          .max_copies = 1});
        faults.push_back({.name = "MiddleBand",
                          .renderer = "fail=BandOut@20:" + c,
                          .copies = 3,
                          .expect = Expect::renderer_failure,
                          .max_copies = 1});
        faults.push_back({.name = "LastBand",
                          .renderer = "fail=BandOut@46:" + c,
                          .copies = 2,
                          .expect = Expect::renderer_failure,
                          .max_copies = 1});
    }
    // Cancels: before the picture's end, at the first row, half way, at the replay's first
    // segment and half way through the second copy's replay (the band loop asks once per row,
    // the replay once per segment).
    faults.push_back({.name = "CancelBefore",
                      .renderer = "",
                      .copies = 3,
                      .cancel_before = true,
                      .expect = Expect::nothing_sent});
    // (The picture's end asks once before it opens the stream: query 1 is the first row's.)
    faults.push_back({.name = "CancelAtFirstRow",
                      .renderer = "",
                      .copies = 3,
                      .cancel_after = 1,
                      .expect = Expect::cancelled,
                      .max_copies = 1});
    faults.push_back({.name = "CancelHalfWay",
                      .renderer = "",
                      .copies = 3,
                      .cancel_after = kRows / 2,
                      .expect = Expect::cancelled,
                      .max_copies = 1});
    faults.push_back({.name = "CancelAtReplay",
                      .renderer = "",
                      .copies = 3,
                      .cancel_after = kRows,
                      .expect = Expect::cancelled,
                      .max_copies = 2});
    faults.push_back({.name = "CancelInReplay",
                      .renderer = "",
                      .copies = 3,
                      .cancel_after = kRows + kRows / 4,
                      .expect = Expect::cancelled,
                      .max_copies = 2});
    // A full disk: in the job start, among the bands, and in the copies.
    for (long limit : {100L, 4000L, 20000L, 40000L})
        faults.push_back({.name = "FullDisk",
                          .renderer = "",
                          .copies = 3,
                          .size_limit = limit,
                          .expect = Expect::output_lost,
                          .max_copies = 3});
    faults.push_back({.name = "NoSpoolFolder",
                      .renderer = "",
                      .copies = 3,
                      .no_spool_folder = true,
                      .expect = Expect::output_lost,
                      .max_copies = 1});
    return faults;
}

class PlotFaultsTest : public testing::TestWithParam<Fault>
{
protected:
    void TearDown() override
    {
        unsetenv("VORTA_RBM_CONFIG");
        std::ifstream in(report_path());
        std::string line;
        while (std::getline(in, line)) {
            EXPECT_EQ(line.find("VORTA-RBM stray"), std::string::npos) << line;
            if (line.rfind("VORTA-RBM job=", 0) == 0) {
                EXPECT_NE(line.find(" violations=0 "), std::string::npos) << line;
            }
        }
    }

    std::string report_path() const { return (m_folder.path() / "renderer.log").string(); }
    std::filesystem::path output_path() const { return m_folder.path() / "plot.prn"; }

    void set_renderer_config(const std::string& items)
    {
        const std::string value = "report=" + report_path() + (items.empty() ? "" : ";" + items);
        setenv("VORTA_RBM_CONFIG", value.c_str(), 1);
    }

    std::unique_ptr<Plot_Session> session(int copies, bool no_spool_folder, float right = kRight,
                                          float bottom = kBottom)
    {
        Plot_Options options;
        options.color = "rgb";
        options.dpi = 360;
        options.copies = copies;
        options.output = wide(output_path().string());
        options.spool_folder = wide(no_spool_folder ? (m_folder.path() / "missing" / "").string()
                                                    : m_folder.path().string() + "/");
        auto s = std::make_unique<Plot_Session>(m_module, options);
        EXPECT_TRUE(s->ok()) << s->error();
        HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
            s->definition().get_plotter_configuration();
        HT_Media_Configuration media(*configuration->get_media_configuration());
        media.set_printable_area(HT_Media_Area{kLeft, right, kTop, bottom});
        configuration->set_media_configuration(&media);
        return s;
    }

    // A diagonal of dots, so that every band carries something.
    static void draw(Plot_Session& s)
    {
        HT_Rendition black;
        black.set_color(HT_RGBA{0, 0, 0, 255});
        black.set_color_index(217);
        for (int32_t y = 1; y <= kRows; ++y)
            s.device().draw_dci_dot(black, HT_DCI_Point{y % 120, y, 0});
    }

    std::vector<uint8_t> output_bytes() const
    {
        std::ifstream in(output_path(), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    }

    // The next plot of the process, without a fault: two whole copies, byte for byte the same, no
    // loss reported and no violation in either job.
    void expect_next_plot_whole()
    {
        set_renderer_config("");
        std::filesystem::remove(output_path());
        auto s = session(2, false);
        ASSERT_TRUE(s->ok());
        s->create_device();
        s->begin_picture();
        draw(*s);
        s->end_picture();
        EXPECT_EQ(s->cancel_control().short_write_reports(), 0);
        s->delete_device();
        const rbm_stream::Stream stream = rbm_stream::parse(output_bytes());
        EXPECT_TRUE(stream.errors.empty());
        ASSERT_EQ(stream.copies.size(), 2u);
        EXPECT_TRUE(stream.copies_identical());
        for (const rbm_stream::Copy& copy : stream.copies) {
            ASSERT_TRUE(copy.page_end && copy.job_end);
            EXPECT_EQ(copy.job_end->violations, 0u);
            EXPECT_EQ(copy.missing_rows(kRows), 0u);
        }
    }

    Temp_Folder m_folder;
    Driver_Module m_module{wide(staged_module().string())};
};

TEST_P(PlotFaultsTest, EndsAsTheFaultSaysAndTheNextPlotIsCorrect)
{
    const Fault& f = GetParam();
    set_renderer_config(f.renderer);
    {
        auto s = session(f.copies, f.no_spool_folder);
        ASSERT_TRUE(s->ok());
        s->create_device();
        s->begin_picture();
        draw(*s);
        if (f.cancel_before)
            s->cancel_control().request_cancel(true);
        else if (f.cancel_after >= 0)
            s->cancel_control().cancel_after_queries(f.cancel_after);
        std::optional<File_Size_Limit> limit;
        if (f.size_limit > 0) {
            limit.emplace(static_cast<rlim_t>(f.size_limit));
            if (!limit->active())
                GTEST_SKIP() << "the file size limit cannot be set here";
        }
        std::unique_ptr<HT_Exception> error;
        try {
            s->end_picture();
        } catch (HT_Exception* raised) {
            error.reset(raised);
        }
        limit.reset();
        const int lost_reports = s->cancel_control().short_write_reports();
        s->delete_device();

        const std::vector<uint8_t> bytes = output_bytes();
        const rbm_stream::Stream stream = rbm_stream::parse(bytes);
        EXPECT_LE(stream.copies.size(), static_cast<size_t>(f.max_copies));
        switch (f.expect) {
        case Expect::renderer_failure:
            ASSERT_TRUE(error);
            EXPECT_EQ(error->message_number(), 104);
            EXPECT_EQ(utf8(error->location().text()), "RASTER_Driver::end_picture");
            EXPECT_FALSE(error->detail().empty());
            // The failed copy ends at its failure: no page or job end follows.
            for (const rbm_stream::Copy& copy : stream.copies) {
                EXPECT_FALSE(copy.page_end);
                EXPECT_FALSE(copy.job_end);
            }
            break;
        case Expect::cancelled:
            EXPECT_FALSE(error);
            ASSERT_FALSE(stream.copies.empty());
            for (const rbm_stream::Copy& copy : stream.copies) {
                EXPECT_TRUE(copy.page_end && copy.job_end);
            }
            EXPECT_GT(stream.copies.back().missing_rows(kRows), 0u);
            break;
        case Expect::nothing_sent:
            EXPECT_FALSE(error);
            EXPECT_TRUE(bytes.empty());
            break;
        case Expect::output_lost:
            EXPECT_FALSE(error);
            EXPECT_GE(lost_reports, 1);
            if (f.size_limit > 0) {
                EXPECT_LE(bytes.size(), static_cast<size_t>(f.size_limit));
            }
            break;
        case Expect::complete:
            EXPECT_FALSE(error);
            break;
        }
        if (f.expect != Expect::output_lost) {
            EXPECT_EQ(lost_reports, 0);
        }
    }

    expect_next_plot_whole();
}

TEST_F(PlotFaultsTest, BandImageThatCannotBeAllocatedEndsThePictureStart)
{
    // A printable area of 100 m by 100 m: at 360 dpi a band image of about 1.4 million dots a side,
    // far more than the machine's memory. The host's imaging library refuses it as a failed
    // allocation, the picture start raises a severe host error, nothing is sent, and the next plot
    // of the process is whole.
    set_renderer_config("");
    {
        auto s = session(2, false, 100000.0f, 100000.0f);
        ASSERT_TRUE(s->ok());
        s->create_device();
        bool raised = false;
        try {
            s->begin_picture();
        } catch (HT_Exception* error) {
            raised = true;
            std::unique_ptr<HT_Exception> owned(error);
            EXPECT_TRUE(owned->is_severe());
            EXPECT_EQ(utf8(owned->location().text()), "RASTER_Driver::begin_picture");
        }
        EXPECT_TRUE(raised);
        s->delete_device();
        EXPECT_TRUE(output_bytes().empty());
    }
    expect_next_plot_whole();
}

TEST_F(PlotFaultsTest, SpoolThatCannotBeReadBackLosesItsCopiesLoudly)
{
    // The copy spool is cut short once the job is in it, when the replay asks its first cancel
    // query: the copies cannot be read back, so none is sent short or mixed, the host is told that
    // output was lost, the first copy stays whole, and the next plot is whole again.
    set_renderer_config("");
    // The cancel queries of one copy's job: the replay's queries come after as many in a job of
    // three copies.
    long job_queries = 0;
    {
        auto s = session(1, false);
        ASSERT_TRUE(s->ok());
        s->create_device();
        s->begin_picture();
        draw(*s);
        const long drawn = s->cancel_control().cancel_queries();
        s->end_picture();
        job_queries = s->cancel_control().cancel_queries() - drawn;
        s->delete_device();
    }
    std::filesystem::remove(output_path());
    {
        auto s = session(3, false);
        ASSERT_TRUE(s->ok());
        const std::filesystem::path spool = m_folder.path() / "vorta.cpy";
        s->create_device();
        s->begin_picture();
        draw(*s);
        const long drawn = s->cancel_control().cancel_queries();
        bool cut = false;
        s->cancel_control().on_cancel_query([&](long query) {
            if (!cut && query == drawn + job_queries + 1) {
                std::filesystem::resize_file(spool, 16);
                cut = true;
            }
        });
        s->end_picture();
        EXPECT_TRUE(cut);
        const int lost_reports = s->cancel_control().short_write_reports();
        s->cancel_control().on_cancel_query(nullptr);
        s->delete_device();
        EXPECT_GE(lost_reports, 1);
        const rbm_stream::Stream stream = rbm_stream::parse(output_bytes());
        ASSERT_EQ(stream.copies.size(), 1u);
        ASSERT_TRUE(stream.copies[0].page_end && stream.copies[0].job_end);
        EXPECT_EQ(stream.copies[0].missing_rows(kRows), 0u);
    }
    expect_next_plot_whole();
}

// A case's name, in the suites' one convention (words run together, no underscores): the fault,
// with the result code ("InitJobCodeMinus10") or the size limit ("FullDiskLimit4000") it uses.
std::string case_name(const Fault& f)
{
    std::string name = f.name;
    const size_t colon = f.renderer.rfind(':');
    if (colon != std::string::npos) {
        const std::string code = f.renderer.substr(colon + 1);
        name += code.starts_with('-') ? "CodeMinus" + code.substr(1) : "Code" + code;
    } else if (f.size_limit > 0) {
        name += "Limit" + std::to_string(f.size_limit);
    }
    return name;
}

void PrintTo(const Fault& f, std::ostream* out)
{
    *out << case_name(f);
}

INSTANTIATE_TEST_SUITE_P(Faults, PlotFaultsTest, testing::ValuesIn(fault_table()),
                         [](const testing::TestParamInfo<Fault>& info) {
                             return case_name(info.param);
                         });

} // namespace
