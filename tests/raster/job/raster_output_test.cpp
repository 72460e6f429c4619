// The picture output, through the stand-in band renderer staged in the print-module folder:
//  1. rows go out two at a time and a last odd row alone, each band below the one before; on
//     borderless roll paper the last row is not sent, and the device keeps its band-image height;
//  2. the decoded stream is the band image, pixel for pixel, in every colour system;
//  3. copies 2 to n are the first copy byte for byte, replayed from the copy-spool file, which
//     holds the job's bytes; a named output file or a cancel leaves one copy;
//  4. a cancel before the picture's end sends nothing; one during the rows drops a waiting row and
//     still ends the job; one during the replay ends the copy with the job's last segment;
//  5. a renderer failure raises 104 with its text, ends the job without TerminatePage and
//     DestroyJob, replays nothing and closes everything the picture's end opened;
//  6. output that cannot reach the printer whole (a short stream, a copy spool that cannot be
//     made) is reported once, and the job still ends normally.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "mfcdll1.h"
#include "output_test_support.h"
#include "raster_band_renderer.h"
#include "raster_status_dialog.h"

using namespace output_test;

namespace {

class RasterOutputTest : public Output_Test
{
protected:
    // A device of the case whose picture has started, ready for end_picture.
    Device_Ptr started(const Plot_Setup& setup, int copies = 1, bool borderless = false)
    {
        Device_Ptr device = output_device(setup);
        if (device)
            start_picture(*device, copies,
                          source_of_kind(*device, borderless ? PAPER_SOURCE_BORDERLESS_ROLL
                                                             : PAPER_SOURCE_ROLL));
        return device;
    }

    static Plot_Setup setup_of(int32_t width, int32_t band_height,
                               int32_t color_system = HT_COLOR_SYSTEM_RGB_32)
    {
        Plot_Setup setup;
        setup.color_system = color_system;
        // The band-image height is the printable height + 1.
        setup.area = area_for_dots(width, band_height - 1, 360);
        return setup;
    }

    // The copy's bytes in the stream.
    static std::vector<uint8_t> copy_bytes(const std::vector<uint8_t>& stream,
                                           const rbm_stream::Copy& copy)
    {
        return std::vector<uint8_t>(stream.begin() + static_cast<std::ptrdiff_t>(copy.offset),
                                    stream.begin() +
                                        static_cast<std::ptrdiff_t>(copy.offset + copy.size));
    }

    // Everything the picture's end opened is closed again.
    static void expect_closed(const RASTER_Driver& device)
    {
        EXPECT_FALSE(device.plotter_io()->is_open());
        EXPECT_EQ(device.cancel_query_output(), nullptr);
        EXPECT_EQ(device.band_image().image(), nullptr);
        EXPECT_FALSE(raster_copy_spool().is_open());
        EXPECT_FALSE(raster_copy_spool().has_count_table());
        EXPECT_EQ(GetModuleHandleW(band_renderer_path(raster_print_module_folder()).str()),
                  nullptr);
        const HWND dialog = raster_status_dialog().dialog;
        if (dialog && IsWindow(dialog)) {
            const std::optional<vorta_win::DialogState> state = vorta_win::dialog_state(dialog);
            ASSERT_TRUE(state);
            EXPECT_TRUE(state->ended);
            EXPECT_EQ(state->result, 0);
            EXPECT_FALSE(IsWindowVisible(dialog));
        }
    }
};

TEST_F(RasterOutputTest, RowsGoOutInPairs)
{
    const struct
    {
        int32_t height; // band-image height
        bool borderless;
        std::vector<Band_Span> bands;
    } cases[] = {
        {1, false, {{0, 1}}},
        {1, true, {}},
        {2, false, {{0, 2}}},
        {2, true, {{0, 1}}},
        {5, false, {{0, 2}, {2, 2}, {4, 1}}},
        {5, true, {{0, 2}, {2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "height " << c.height << (c.borderless ? " borderless" : ""));
        Device_Ptr device = started(setup_of(7, c.height), 1, c.borderless);
        ASSERT_TRUE(device);
        ASSERT_EQ(device->device_configuration().band_height, c.height);
        ASSERT_EQ(device->picture_state().paper_source_kind == PAPER_SOURCE_BORDERLESS_ROLL,
                  c.borderless);
        // Two pictures: the second has the size of the first.
        for (int picture = 0; picture < 2; ++picture) {
            SCOPED_TRACE(testing::Message() << "picture " << picture);
            if (picture > 0)
                start_picture(*device, 1, own_media(*device).get_media_source_name().text());
            device->end_picture();
            EXPECT_EQ(device->device_configuration().band_height, c.height);
            const rbm_stream::Stream stream = decoded_port_file();
            EXPECT_TRUE(stream.errors.empty()) << rbm_stream::summary(stream);
            ASSERT_EQ(stream.copies.size(), 1u);
            const rbm_stream::Copy& copy = stream.copies[0];
            ASSERT_TRUE(copy.job && copy.page_end && copy.job_end);
            EXPECT_EQ(copy.job->borderless, c.borderless);
            EXPECT_EQ(band_spans(copy), c.bands);
            for (const rbm_stream::Band& band : copy.bands)
                EXPECT_EQ(band.width, device->device_configuration().output_row_width);
            EXPECT_EQ(copy.job_end->violations, 0u) << rbm_stream::summary(stream);
            expect_closed(*device);
        }
    }
}

TEST_F(RasterOutputTest, StreamIsTheBandImage)
{
    const struct
    {
        const char* name;
        int32_t color_system;
        bool greys;
    } cases[] = {
        {"RGB", HT_COLOR_SYSTEM_RGB_32, false},
        {"RGB in greys", HT_COLOR_SYSTEM_RGB_32, true},
        {"indexed", HT_COLOR_SYSTEM_INDEXED_8, false},
        {"indexed in greys", HT_COLOR_SYSTEM_INDEXED_8, true},
        {"bitonal", HT_COLOR_SYSTEM_BITONAL, false},
    };
    // Odd sizes: widths that are no multiple of 8, and a last band of one row.
    const int32_t sizes[][2] = {{1, 1}, {6, 3}, {13, 7}};
    uint32_t seed = 11;
    for (const auto& c : cases) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(testing::Message()
                         << c.name << ", " << size[0] << " x " << size[1] << " dots");
            Device_Ptr device = output_device(setup_of(size[0], size[1], c.color_system));
            ASSERT_TRUE(device);
            set_greys_value(*device, c.greys ? -1 : 0);
            start_picture(*device, 1);
            ASSERT_EQ(raster_greys_flags().rgb_picture,
                      c.greys && c.color_system == HT_COLOR_SYSTEM_RGB_32);
            fill_band_image(*device, seed++);
            const rbm_stream::Image expected =
                expected_image(*device, device->device_configuration().band_height);

            device->end_picture();
            const rbm_stream::Stream stream = decoded_port_file();
            EXPECT_TRUE(stream.errors.empty()) << rbm_stream::summary(stream);
            ASSERT_EQ(stream.copies.size(), 1u);
            const rbm_stream::Copy& copy = stream.copies[0];
            ASSERT_TRUE(copy.job && copy.job_end);
            EXPECT_EQ(copy.job_end->violations, 0u) << rbm_stream::summary(stream);
            EXPECT_EQ(copy.missing_rows(expected.height), 0u);
            const std::optional<rbm_stream::Image> sent =
                rbm_stream::render(copy, expected.width, expected.height);
            ASSERT_TRUE(sent);
            EXPECT_EQ(sent->rgb, expected.rgb);
            // Greys and bitonal pictures send the colour code 0.
            if (c.greys || c.color_system == HT_COLOR_SYSTEM_BITONAL) {
                EXPECT_EQ(copy.job->colour_code, 0);
            }
        }
    }
}

TEST_F(RasterOutputTest, CopiesAreReplayedFromTheSpool)
{
    // Callback calls of a few bytes, so that chunks and segments cross each other.
    configure_renderer("chunk=5");
    for (int copies : {1, 3}) {
        SCOPED_TRACE(testing::Message() << copies << " copies");
        std::filesystem::remove(spool_file());
        // What an earlier job left is replaced, never appended to or replayed.
        if (copies > 1)
            write_file(spool_file(), std::string(100000, 'x'));
        Device_Ptr device = started(setup_of(9, 5), copies);
        ASSERT_TRUE(device);
        fill_band_image(*device, 3);
        device->end_picture();

        const std::vector<uint8_t> bytes = read_file(port_file());
        const rbm_stream::Stream stream = rbm_stream::parse(bytes);
        EXPECT_TRUE(stream.errors.empty()) << rbm_stream::summary(stream);
        ASSERT_EQ(stream.copies.size(), static_cast<std::size_t>(copies));
        EXPECT_TRUE(stream.copies_identical());
        for (const rbm_stream::Copy& copy : stream.copies) {
            ASSERT_TRUE(copy.job_end);
            EXPECT_EQ(band_spans(copy), (std::vector<Band_Span>{{0, 2}, {2, 2}, {4, 1}}));
        }
        // The renderer ran once.
        EXPECT_EQ(report_lines(report_file()).size(), 1u);
        if (copies == 1) {
            EXPECT_FALSE(std::filesystem::exists(spool_file()));
        } else {
            // The spool holds the job's bytes, and stays on disk.
            EXPECT_EQ(read_file(spool_file()), copy_bytes(bytes, stream.copies[0]));
        }
        EXPECT_EQ(device->picture_state().copy_count, copies);
        EXPECT_EQ(shoebox_output_object()->short_write_reports(), 0);
        expect_closed(*device);
        std::filesystem::remove(report_file());
    }
}

TEST_F(RasterOutputTest, NamedOutputFileMakesOneCopy)
{
    const fs::path named = folder() / "plot.prn";
    Device_Ptr device = output_device(setup_of(5, 3), vorta_test::wide(named.string()));
    ASSERT_TRUE(device);
    start_picture(*device, 3);
    device->end_picture();

    EXPECT_EQ(device->picture_state().copy_count, 1);
    EXPECT_FALSE(std::filesystem::exists(spool_file()));
    EXPECT_FALSE(std::filesystem::exists(port_file()));
    const rbm_stream::Stream stream = rbm_stream::parse(read_file(named));
    ASSERT_EQ(stream.copies.size(), 1u);
    EXPECT_TRUE(stream.copies[0].job_end);
    EXPECT_EQ(raster_status_dialog().template_id, IDD_SPOOL_STATUS_TO_FILE);
    expect_closed(*device);
}

TEST_F(RasterOutputTest, WithoutCurrentDeviceOnlyTheSpoolReceivesData)
{
    Device_Ptr device = output_device(setup_of(5, 3));
    ASSERT_TRUE(device);
    // No drawing action ran in this picture.
    start_picture(*device, 2, u"P0", false);
    ASSERT_EQ(RASTER_Driver::current_device(), nullptr);
    device->end_picture();

    EXPECT_TRUE(std::filesystem::exists(port_file()));
    EXPECT_EQ(std::filesystem::file_size(port_file()), 0u);
    const rbm_stream::Stream spooled = rbm_stream::parse(read_file(spool_file()));
    EXPECT_TRUE(spooled.errors.empty()) << rbm_stream::summary(spooled);
    ASSERT_EQ(spooled.copies.size(), 1u);
    EXPECT_TRUE(spooled.copies[0].job_end);
    EXPECT_EQ(raster_status_dialog().template_id, IDD_SPOOL_STATUS_SPOOL_ONLY);
    EXPECT_EQ(shoebox_output_object()->short_write_reports(), 0);
    expect_closed(*device);
}

TEST_F(RasterOutputTest, CancelBeforeTheEndSendsNothing)
{
    Device_Ptr device = started(setup_of(5, 3), 2);
    ASSERT_TRUE(device);
    raster_status_dialog().template_id = 0;
    shoebox_output_object()->request_cancel(true);
    device->end_picture();

    EXPECT_FALSE(std::filesystem::exists(port_file()));
    EXPECT_FALSE(std::filesystem::exists(spool_file()));
    EXPECT_TRUE(report_lines(report_file()).empty());
    EXPECT_EQ(raster_status_dialog().template_id, 0);
    expect_closed(*device);
}

TEST_F(RasterOutputTest, CancelDuringTheRowsEndsTheJob)
{
    // Cancel queries: one before anything is sent, then one per row.
    const struct
    {
        long queries_answered;
        std::vector<Band_Span> bands;
    } cases[] = {
        {2, {}},       // at row 1: row 0 waits and is dropped
        {3, {{0, 2}}}, // at row 2
        {4, {{0, 2}}}, // at row 3: row 2 waits and is dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cancelled after " << c.queries_answered << " queries");
        std::filesystem::remove(report_file());
        Device_Ptr device = started(setup_of(5, 5), 3);
        ASSERT_TRUE(device);
        shoebox_output_object()->cancel_after_queries(c.queries_answered);
        device->end_picture();

        EXPECT_EQ(device->picture_state().copy_count, 1);
        const rbm_stream::Stream stream = decoded_port_file();
        ASSERT_EQ(stream.copies.size(), 1u) << rbm_stream::summary(stream);
        const rbm_stream::Copy& copy = stream.copies[0];
        EXPECT_EQ(band_spans(copy), c.bands);
        // The job still ends.
        EXPECT_TRUE(copy.page_end && copy.job_end);
        const std::vector<std::string> report = report_lines(report_file());
        ASSERT_EQ(report.size(), 1u);
        EXPECT_TRUE(contains(report[0], " end=destroyed ")) << report[0];
        EXPECT_EQ(copy.job_end->violations, 0u) << report[0];
        expect_closed(*device);
        shoebox_output_object()->cancel_after_queries(-1);
        shoebox_output_object()->request_cancel(false);
    }
}

TEST_F(RasterOutputTest, CancelDuringTheReplayEndsTheCopy)
{
    Device_Ptr device = started(setup_of(5, 5), 3);
    ASSERT_TRUE(device);
    // One query before the job, five rows, then the first segment of copy 2.
    shoebox_output_object()->cancel_after_queries(7);
    device->end_picture();

    const std::vector<uint8_t> bytes = read_file(port_file());
    const rbm_stream::Stream stream = rbm_stream::parse(bytes);
    EXPECT_TRUE(stream.errors.empty()) << rbm_stream::summary(stream);
    ASSERT_EQ(stream.copies.size(), 2u);
    const rbm_stream::Copy& first = stream.copies[0];
    const rbm_stream::Copy& partial = stream.copies[1];
    EXPECT_EQ(first.bands.size(), 3u);
    // Segment 0 (job and page start) and the last segment (page and job end), no band.
    EXPECT_TRUE(partial.job && partial.page && partial.page_end && partial.job_end);
    EXPECT_TRUE(partial.bands.empty());
    expect_closed(*device);
}

TEST_F(RasterOutputTest, RendererFailureRaisesItsText)
{
    const struct
    {
        std::string fail;
        const char16_t* text;
        std::size_t bands; // sent before the failure
    } cases[] = {
        {"InitJob@1:-4", kLanguage.memory_write_failure, 0},
        {"InitPage@1:-15", kLanguage.spooler_error, 0},
        {"BandOut@1:-2", kLanguage.call_procedure_violation, 0},
        {"BandOut@2:-10", kLanguage.unidentified_error, 1},
        {"BandOut@3:7", kLanguage.other_error, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fail);
        std::filesystem::remove(report_file());
        configure_renderer("fail=" + c.fail);
        Device_Ptr device = started(setup_of(5, 5), 3);
        ASSERT_TRUE(device);
        vorta_test::expect_host_error([&] { device->end_picture(); }, 104,
                                      u"RASTER_Driver::end_picture", c.text, kRasterRevision);

        const std::vector<std::string> report = report_lines(report_file());
        ASSERT_EQ(report.size(), 1u);
        EXPECT_TRUE(contains(report[0], " end=failed:")) << report[0];
        EXPECT_TRUE(contains(report[0], ",TerminatePage:0,DestroyJob:0,")) << report[0];
        // No copies: the stream holds the first job up to the failure.
        const rbm_stream::Stream stream = decoded_port_file();
        ASSERT_LE(stream.copies.size(), 1u);
        if (!stream.copies.empty()) {
            EXPECT_EQ(stream.copies[0].bands.size(), c.bands);
            EXPECT_FALSE(stream.copies[0].page_end);
            EXPECT_FALSE(stream.copies[0].job_end);
        }
        expect_closed(*device);
    }
}

TEST_F(RasterOutputTest, RendererThatCannotServeRaises)
{
    vorta_test::Temp_Folder empty;
    const struct
    {
        std::u16string folder;
        std::u16string detail;
    } cases[] = {
        {vorta_test::wide(VORTA_TEST_MISSING_ENTRY_FOLDER), u"X_RBM7C4.DLL: TerminatePage"},
        {vorta_test::wide(empty.path().string() + "/"), u"X_RBM7C4.DLL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vorta_test::utf8(c.folder));
        Device_Ptr device = started(setup_of(5, 3), 2);
        ASSERT_TRUE(device);
        // Gone after the picture's start had found it.
        raster_set_print_module_folder(c.folder);
        vorta_test::expect_host_error([&] { device->end_picture(); }, 104,
                                      u"RASTER_Driver::end_picture", c.detail, kRasterRevision);
        EXPECT_TRUE(report_lines(report_file()).empty());
        EXPECT_EQ(std::filesystem::file_size(port_file()), 0u);
        expect_closed(*device);
        EXPECT_EQ(GetModuleHandleW(band_renderer_path(c.folder).str()), nullptr);
    }
}

TEST_F(RasterOutputTest, ShortStreamIsReportedOnce)
{
    for (int copies : {1, 3}) {
        SCOPED_TRACE(testing::Message() << copies << " copies");
        Device_Ptr device = started(setup_of(9, 5), copies);
        ASSERT_TRUE(device);
        device->plotter_io()->limit_writes(100);
        device->end_picture();

        EXPECT_EQ(shoebox_output_object()->short_write_reports(), 1);
        EXPECT_TRUE(device->picture_state().write_failed);
        EXPECT_EQ(std::filesystem::file_size(port_file()), 100u);
        // The job itself ended normally.
        const std::vector<std::string> report = report_lines(report_file());
        ASSERT_FALSE(report.empty());
        EXPECT_TRUE(contains(report.back(), " end=destroyed ")) << report.back();
        expect_closed(*device);
        std::filesystem::remove(report_file());
    }
}

TEST_F(RasterOutputTest, StreamErrorIsRaisedAfterTheRendererReturns)
{
    Device_Ptr device = started(setup_of(9, 5), 3);
    ASSERT_TRUE(device);
    device->plotter_io()->raise_at_write(true);
    // The host error leaves end_picture, not the renderer's entry point: the renderer reports
    // the call it was in as returned, and nothing of the job stays open.
    vorta_test::expect_host_error([&] { device->end_picture(); }, 0, u"HT_Plotter_IO::write",
                                  u"port lost", u"");
    EXPECT_TRUE(device->picture_state().write_failed);
    EXPECT_FALSE(raster_pending_write_error());
    const std::vector<std::string> report = report_lines(report_file());
    ASSERT_FALSE(report.empty());
    // InitJob's own output raised already: the job goes no further and is abandoned.
    EXPECT_TRUE(contains(report.back(), " end=abandoned ")) << report.back();
    EXPECT_TRUE(contains(report.back(), "InitJob:1,InitPage:0,")) << report.back();
    EXPECT_EQ(std::filesystem::file_size(port_file()), 0u);
    expect_closed(*device);
}

// A band image whose pixels are not of the colour system's kind cannot be read: the picture's end
// raises instead of sending an empty job, and sends nothing.
TEST_F(RasterOutputTest, BandImageOfAnotherPixelKindRaises)
{
    const struct
    {
        int32_t color_system;
        int32_t other_kind; // a band-image kind of another colour system: 0 bitonal, 3 RGB
    } cases[] = {{HT_COLOR_SYSTEM_RGB_32, 0}, {HT_COLOR_SYSTEM_BITONAL, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color_system);
        std::filesystem::remove(report_file());
        Device_Ptr device = started(setup_of(9, 5, c.color_system), 2);
        ASSERT_TRUE(device);
        Raster_Buffer& image = device->band_image();
        ASSERT_TRUE(image.create(image.width(), image.height(), c.other_kind, 3));
        vorta_test::expect_host_error([&] { device->end_picture(); }, 104,
                                      u"RASTER_Driver::end_picture", u"band image",
                                      kRasterRevision);
        EXPECT_TRUE(report_lines(report_file()).empty());
        EXPECT_EQ(std::filesystem::file_size(port_file()), 0u);
        expect_closed(*device);
    }
}

// The stream's close is where its last bytes leave: a host error of the close reaches the caller
// of the picture's end, after the whole job (and every copy) was sent.
TEST_F(RasterOutputTest, StreamCloseErrorReachesTheCaller)
{
    Device_Ptr device = started(setup_of(9, 5), 2);
    ASSERT_TRUE(device);
    device->plotter_io()->raise_at_close(true);
    vorta_test::expect_host_error([&] { device->end_picture(); }, 0, u"HT_Plotter_IO::close_stream",
                                  u"port lost", u"");
    device->plotter_io()->raise_at_close(false);
    const std::vector<std::string> report = report_lines(report_file());
    ASSERT_EQ(report.size(), 1u);
    EXPECT_TRUE(contains(report[0], " end=destroyed ")) << report[0];
    const rbm_stream::Stream stream = decoded_port_file();
    EXPECT_EQ(stream.copies.size(), 2u);
    expect_closed(*device);

    // The next picture of the device plots as usual.
    start_picture(*device, 1, source_of_kind(*device, PAPER_SOURCE_ROLL));
    device->end_picture();
    EXPECT_EQ(decoded_port_file().copies.size(), 1u);
    expect_closed(*device);
}

TEST_F(RasterOutputTest, SpoolThatCannotBeMadePrintsOneCopy)
{
    vorta_test::Temp_Folder elsewhere;
    const fs::path old_job = elsewhere.path() / "old.cpy";
    const fs::path read_only = folder() / "read-only";
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        std::u16string plot_to_file;
    };
    std::vector<Case> cases = {
        {"a link named vorta.cpy",
         [&] {
             write_file(old_job, "an old job");
             std::filesystem::create_symlink(old_job, spool_file());
         },
         folder_name()},
        {"a folder named vorta.cpy", [&] { std::filesystem::create_directory(spool_file()); },
         folder_name()},
        {"a missing folder", [] {}, vorta_test::wide((folder() / "missing").string() + "/")},
    };
    // Permissions do not hold for the superuser.
    if (geteuid() != 0)
        cases.push_back({"a folder without write permission",
                         [&] {
                             std::filesystem::create_directory(read_only);
                             chmod(read_only.c_str(), 0555);
                         },
                         vorta_test::wide(read_only.string() + "/")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(spool_file());
        c.prepare();
        Device_Ptr device = output_device(setup_of(5, 3), c.plot_to_file);
        ASSERT_TRUE(device);
        start_picture(*device, 3);
        device->end_picture();

        const rbm_stream::Stream stream = decoded_port_file();
        ASSERT_EQ(stream.copies.size(), 1u) << rbm_stream::summary(stream);
        EXPECT_TRUE(stream.copies[0].job_end);
        EXPECT_EQ(shoebox_output_object()->short_write_reports(), 1);
        expect_closed(*device);
        std::error_code ignored;
        std::filesystem::remove(spool_file(), ignored);
    }
    EXPECT_EQ(read_file(old_job),
              (std::vector<uint8_t>{'a', 'n', ' ', 'o', 'l', 'd', ' ', 'j', 'o', 'b'}));
    chmod(read_only.c_str(), 0755);
}

TEST_F(RasterOutputTest, ProgressCountsRowsBeyond65535)
{
    // A bitonal plot of 70000 rows, two copies; the renderer only checksums its bands.
    configure_renderer("mode=checksum");
    Device_Ptr device = started(setup_of(2, 70000, HT_COLOR_SYSTEM_BITONAL), 2);
    ASSERT_TRUE(device);
    device->end_picture();

    const rbm_stream::Stream stream = decoded_port_file();
    ASSERT_EQ(stream.copies.size(), 2u);
    EXPECT_EQ(stream.copies[0].bands.size(), 35000u);
    const Raster_Status_Dialog& status = raster_status_dialog();
    EXPECT_EQ(status.rows_range, 70000);
    const std::optional<vorta_win::ProgressState> rows = vorta_win::progress_state(status.rows_bar);
    ASSERT_TRUE(rows);
    // The replay counts the segments: one before the rows, one per row.
    EXPECT_EQ(rows->low, 0);
    EXPECT_EQ(rows->high, 70001);
    expect_closed(*device);
}

TEST_F(RasterOutputTest, StatusDialogShowsTheJob)
{
    HT_String caption;
    for (int copies : {1, 2}) {
        SCOPED_TRACE(testing::Message() << copies << " copies");
        Device_Ptr device = started(setup_of(5, 9), copies);
        ASSERT_TRUE(device);
        device->end_picture();

        const Raster_Status_Dialog& status = raster_status_dialog();
        EXPECT_EQ(status.template_id, IDD_SPOOL_STATUS);
        ASSERT_TRUE(IsWindow(status.dialog));
        const std::optional<vorta_win::WindowInfo> dialog = vorta_win::window_info(status.dialog);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->instance, CMfcdll1App::get_resource_module());
        // Only this job's dialog is left.
        int dialogs = 0;
        for (HWND window : vorta_win::top_level_windows())
            dialogs += vorta_win::window_info(window)->class_name == u"#32770" ? 1 : 0;
        EXPECT_EQ(dialogs, 1);

        const auto label = [&](int id) {
            return vorta_win::window_info(GetDlgItem(status.dialog, id))->text;
        };
        const auto bar_at = [&](HWND bar, LONG top, int high) {
            const std::optional<vorta_win::WindowInfo> info = vorta_win::window_info(bar);
            ASSERT_TRUE(info);
            EXPECT_EQ(info->class_name, u"msctls_progress32");
            EXPECT_EQ(info->rect.left, 15);
            EXPECT_EQ(info->rect.top, top);
            EXPECT_EQ(info->rect.right - info->rect.left, 300);
            EXPECT_EQ(info->rect.bottom - info->rect.top, 20);
            EXPECT_NE(info->style & WS_BORDER, 0u);
            const std::optional<vorta_win::ProgressState> state = vorta_win::progress_state(bar);
            ASSERT_TRUE(state);
            EXPECT_EQ(state->low, 0);
            EXPECT_EQ(state->high, high);
            EXPECT_EQ(state->step, 1);
        };
        if (copies == 1) {
            caption = dialog->text;
            EXPECT_EQ(label(IDC_STATUS_COPIES_LABEL), kLanguage.status_current_page);
            EXPECT_EQ(label(IDC_STATUS_PAGE_LABEL), u"");
            EXPECT_EQ(status.copies_bar, nullptr);
            bar_at(status.rows_bar, 25, 9);
        } else {
            WCHAR title[256] = {};
            ASSERT_GT(swprintf_s(title, 256, kLanguage.status_title_copies, 2), 0);
            EXPECT_EQ(dialog->text, title);
            if (vorta_test::deliverable_language() == "en") {
                EXPECT_EQ(vorta_test::utf8(dialog->text), "Print Spool Status (2 Copies)");
            }
            EXPECT_NE(label(IDC_STATUS_COPIES_LABEL), kLanguage.status_current_page);
            EXPECT_EQ(label(IDC_STATUS_PAGE_LABEL), kLanguage.status_current_page);
            bar_at(status.copies_bar, 25, 100);
            // The replay counts the copy's segments: one before the rows, one per row and one
            // for the last odd row.
            bar_at(status.rows_bar, 75, 11);
        }
        expect_closed(*device);
    }
    // The single copy keeps the template's caption, which the title with copies begins with.
    EXPECT_FALSE(caption.empty());
    EXPECT_TRUE(std::u16string(kLanguage.status_title_copies).starts_with(caption.text()))
        << vorta_test::utf8(caption.text());
}

} // namespace
