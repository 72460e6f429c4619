// The write path and the copy spool, one piece at a time:
//  1. the write callback sends data to the current device's output stream and, while it is open,
//     to the copy spool, counting them toward the current segment; it always answers 1;
//  2. a short write is reported once and latches: later writes of the picture are dropped;
//  3. an exception the callback keeps is raised (or dropped, its host error deleted) afterwards;
//  4. the copy spool is created fresh, never through a link, and fails rather than lose bytes;
//  5. the copy-spool path lies in the folder of the plot-to-file name;
//  6. none of it makes a window: writing and spooling are file and byte bookkeeping, and the status
//     dialog is the picture end's (raster_status_dialog_test.cpp).
#include <gtest/gtest.h>

#include <stdexcept>

#include "output_test_support.h"
#include "win_test.h"

using namespace output_test;

namespace {

class RasterSpoolTest : public Output_Test
{
protected:
    void TearDown() override
    {
        raster_copy_spool().reset();
        Output_Test::TearDown();
    }
};

TEST_F(RasterSpoolTest, CallbackWritesToTheCurrentDeviceAndTheSpool)
{
    Device_Ptr device = output_device(Plot_Setup());
    ASSERT_TRUE(device);
    start_picture(*device, 2);
    ASSERT_TRUE(device->plotter_io()->open_stream());
    const std::vector<HWND> windows = vorta_win::top_level_windows();
    Raster_Copy_Spool& spool = raster_copy_spool();
    ASSERT_TRUE(spool.start(vorta_test::wide(spool_file().string()), 4));

    EXPECT_EQ(raster_plotter_write_band_data(7, "abc", 3), 1);
    spool.advance_band_index();
    EXPECT_EQ(raster_plotter_write_band_data(7, "de", 2), 1);
    EXPECT_EQ(raster_plotter_write_band_data(7, "fghi", 4), 1);
    // Without a current device only the spool receives data.
    device->set_current_device(nullptr);
    EXPECT_EQ(raster_plotter_write_band_data(7, "j", 1), 1);

    EXPECT_EQ(spool.band_index(), 1u);
    EXPECT_EQ(std::vector<uint32_t>(spool.counts().begin(), spool.counts().end()),
              (std::vector<uint32_t>{3, 7}));
    EXPECT_EQ(spool.largest_count(), 7u);
    EXPECT_EQ(spool.segment_offset(), 3u);
    EXPECT_EQ(spool.total_bytes(), 10u);
    EXPECT_FALSE(spool.failed());
    spool.close();
    EXPECT_FALSE(spool.is_open());
    EXPECT_FALSE(spool.has_count_table());
    device->plotter_io()->close_stream();

    const std::vector<uint8_t> sent = read_file(port_file());
    EXPECT_EQ(std::string(sent.begin(), sent.end()), "abcdefghi");
    const std::vector<uint8_t> spooled = read_file(spool_file());
    EXPECT_EQ(std::string(spooled.begin(), spooled.end()), "abcdefghij");
    // Writing and spooling opened no window.
    EXPECT_EQ(vorta_win::top_level_windows(), windows);
}

TEST_F(RasterSpoolTest, ShortWriteIsReportedOnceAndLatches)
{
    Device_Ptr device = output_device(Plot_Setup());
    ASSERT_TRUE(device);
    start_picture(*device);
    ASSERT_TRUE(device->plotter_io()->open_stream());
    device->plotter_io()->limit_writes(4);
    HT_Plotter_IO* host = shoebox_output_object();
    const std::vector<HWND> windows = vorta_win::top_level_windows();

    EXPECT_EQ(device->write_plot_data("abc", 3), 0);
    EXPECT_FALSE(device->picture_state().write_failed);
    EXPECT_EQ(device->write_plot_data("def", 3), 1);
    EXPECT_TRUE(device->picture_state().write_failed);
    EXPECT_EQ(host->short_write_reports(), 1);
    // Latched: nothing more is written, and nothing more is reported.
    device->plotter_io()->limit_writes(-1);
    EXPECT_EQ(device->write_plot_data("ghi", 3), 0);
    EXPECT_EQ(raster_plotter_write_band_data(0, "jkl", 3), 1);
    EXPECT_EQ(host->short_write_reports(), 1);
    EXPECT_EQ(device->plotter_io()->bytes_written(), 4);
    device->plotter_io()->close_stream();
    // A short write is reported to the output object, never in a window of the driver's own.
    EXPECT_EQ(vorta_win::top_level_windows(), windows);

    // The next picture starts without the latch.
    start_picture(*device);
    EXPECT_FALSE(device->picture_state().write_failed);
}

TEST_F(RasterSpoolTest, KeptExceptionIsRaisedOrDropped)
{
    raster_pending_write_error() = std::make_exception_ptr<HT_Exception*>(
        new HT_Error(nullptr, 104, u"write", u"stream", kRasterRevision));
    try {
        raise_pending_write_error();
        ADD_FAILURE() << "nothing raised";
    } catch (HT_Exception* raised) {
        std::unique_ptr<HT_Exception> error(raised);
        EXPECT_EQ(vorta_test::utf8(error->detail().text()), "stream");
    }
    EXPECT_FALSE(raster_pending_write_error());
    // Nothing waits: nothing is raised.
    raise_pending_write_error();

    // Dropped: the host error is deleted (the leak check of the sanitizer build sees to that).
    raster_pending_write_error() = std::make_exception_ptr<HT_Exception*>(
        new HT_Error(nullptr, 104, u"write", u"stream", kRasterRevision));
    discard_pending_write_error();
    EXPECT_FALSE(raster_pending_write_error());
    raster_pending_write_error() = std::make_exception_ptr(std::runtime_error("other"));
    discard_pending_write_error();
    EXPECT_FALSE(raster_pending_write_error());
}

TEST_F(RasterSpoolTest, SpoolIsCreatedFreshAndNeverThroughALink)
{
    Raster_Copy_Spool& spool = raster_copy_spool();
    const std::u16string path = vorta_test::wide(spool_file().string());

    // An earlier file of the name is emptied.
    write_file(spool_file(), "an earlier job");
    ASSERT_TRUE(spool.start(path, 3));
    EXPECT_EQ(std::filesystem::file_size(spool_file()), 0u);
    EXPECT_EQ(spool.counts().size(), 1u);
    spool.append("xy", 2);
    spool.close();
    EXPECT_EQ(std::filesystem::file_size(spool_file()), 2u);
    std::filesystem::remove(spool_file());

    // A link is not followed: its target keeps its bytes.
    vorta_test::Temp_Folder elsewhere;
    const fs::path target = elsewhere.path() / "target";
    write_file(target, "keep");
    std::filesystem::create_symlink(target, spool_file());
    EXPECT_FALSE(spool.start(path, 3));
    EXPECT_TRUE(spool.failed());
    EXPECT_FALSE(spool.is_open());
    spool.append("lost", 4);
    EXPECT_EQ(read_file(target), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));

    // No path, or no room for a segment.
    EXPECT_FALSE(spool.start(u"", 3));
    EXPECT_TRUE(spool.failed());
    EXPECT_FALSE(spool.start(vorta_test::wide((folder() / "other.cpy").string()), 0));
    EXPECT_TRUE(spool.failed());

    // A new start forgets the failure.
    std::filesystem::remove(spool_file());
    ASSERT_TRUE(spool.start(path, 3));
    EXPECT_FALSE(spool.failed());
}

TEST_F(RasterSpoolTest, SpoolFailsRatherThanLoseSegments)
{
    Raster_Copy_Spool& spool = raster_copy_spool();
    ASSERT_TRUE(spool.start(vorta_test::wide(spool_file().string()), 2));
    spool.append("a", 1);
    spool.advance_band_index();
    spool.append("bc", 2);
    EXPECT_FALSE(spool.failed());
    // A third segment has no entry left in the count table: the spool fails and closes.
    spool.advance_band_index();
    EXPECT_TRUE(spool.failed());
    EXPECT_FALSE(spool.is_open());
    spool.append("d", 1);
    EXPECT_EQ(std::filesystem::file_size(spool_file()), 3u);
    spool.reset();
    EXPECT_FALSE(spool.failed());
    EXPECT_EQ(spool.band_index(), 0u);
    EXPECT_EQ(spool.segment_offset(), 0u);
}

TEST(CopySpoolPathTest, InTheFolderOfThePlotToFileName)
{
    const struct
    {
        const char16_t* name;
        const char16_t* path;
        bool names_a_file;
    } cases[] = {
        {nullptr, u"vorta.cpy", false},
        {u"", u"vorta.cpy", false},
        {u"C:\\Plots\\", u"C:\\Plots\\vorta.cpy", false},
        {u"C:\\Plots\\sheet 1.plt", u"C:\\Plots\\vorta.cpy", true},
        {u"/tmp/plots/", u"/tmp/plots/vorta.cpy", false},
        {u"/tmp/plots/out", u"/tmp/plots/vorta.cpy", true},
        {u"sheet.plt", u"vorta.cpy", true},
        {u"D:", u"D:vorta.cpy", false},
        // An extension alone is no file name.
        {u"/tmp/plots/.plt", u"/tmp/plots/vorta.cpy", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vorta_test::utf8(c.name ? c.name : u"(none)"));
        EXPECT_EQ(Raster_Copy_Spool::path_for(c.name), c.path);
        EXPECT_EQ(Raster_Copy_Spool::names_a_file(c.name), c.names_a_file);
    }
}

} // namespace
