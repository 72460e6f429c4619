// The plotter output object: where its stream goes, short writes and cancel queries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "plotcfg.h"
#include "win_test.h"

namespace {

namespace fs = std::filesystem;

class PlotterOutputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("vorta-io-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
        m_definition.set_plotter_configuration(new HT_Std_Plotter_Configuration);
        HT_Plotter_IO_Configuration io;
        io.set_port(vorta_win::from_utf8((m_folder / "port.prn").string()));
        m_definition.get_plotter_configuration()->set_io_configuration(&io);
        HT_Shoebox shoebox;
        m_definition.set_shoebox(&shoebox);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string read(const std::string& name)
    {
        std::ifstream in(m_folder / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path m_folder;
    HT_Std_Plotter_Definition m_definition{nullptr};
};

TEST_F(PlotterOutputTest, WritesToThePortUnlessPlottingToANamedFile)
{
    HT_Plotter_IO io(nullptr);
    io.set_plotter_definition(&m_definition);
    ASSERT_TRUE(io.open_stream());
    EXPECT_EQ(io.write("abc", 3), 3);
    io.close_stream();
    EXPECT_EQ(read("port.prn"), "abc");

    // A plot-to-file name that is only a folder does not name a file: the port is used.
    auto item = m_definition.get_shoebox()->get_output_item();
    item->set_plot_to_file_name(vorta_win::from_utf8(m_folder.string() + "/").c_str());
    ASSERT_TRUE(io.open_stream());
    io.write("de", 2);
    io.close_stream();
    EXPECT_EQ(read("port.prn"), "de");

    item->set_plot_to_file_name(vorta_win::from_utf8((m_folder / "plot.prn").string()).c_str());
    ASSERT_TRUE(io.open_stream());
    io.write("xyz", 3);
    io.close_stream();
    EXPECT_EQ(read("plot.prn"), "xyz");
}

TEST_F(PlotterOutputTest, ShortWritesAndFailedOpens)
{
    HT_Plotter_IO io(nullptr);
    io.set_plotter_definition(&m_definition);
    io.limit_writes(4);
    ASSERT_TRUE(io.open_stream());
    EXPECT_EQ(io.write("abc", 3), 3);
    EXPECT_EQ(io.write("def", 3), 1);
    EXPECT_EQ(io.write("g", 1), 0);
    io.close_stream();
    io.fail_open(true);
    EXPECT_FALSE(io.open_stream());

    HT_Plotter_IO unconfigured(nullptr);
    EXPECT_FALSE(unconfigured.open_stream());
}

TEST_F(PlotterOutputTest, CancelAfterAGivenNumberOfQueries)
{
    HT_Plotter_IO io(nullptr);
    io.cancel_after_queries(2);
    EXPECT_EQ(io.status(HT_Plotter_IO::STATUS_CANCELLED), 0);
    EXPECT_EQ(io.status(HT_Plotter_IO::STATUS_CANCELLED), 0);
    EXPECT_NE(io.status(HT_Plotter_IO::STATUS_CANCELLED), 0);
    EXPECT_EQ(io.cancel_queries(), 3);
    io.status(HT_Plotter_IO::STATUS_SHORT_WRITE);
    EXPECT_EQ(io.short_write_reports(), 1);
}

TEST_F(PlotterOutputTest, CancelQueriesCountAndFollowTheRequestWithOrWithoutAHook)
{
    HT_Plotter_IO io(nullptr);
    // No countdown, no hook: each query is counted and answers the user's request as it stands.
    EXPECT_EQ(io.status(HT_Plotter_IO::STATUS_CANCELLED), 0);
    io.request_cancel(true);
    EXPECT_NE(io.status(HT_Plotter_IO::STATUS_CANCELLED), 0);
    io.request_cancel(false);
    EXPECT_EQ(io.status(HT_Plotter_IO::STATUS_CANCELLED), 0);
    EXPECT_EQ(io.cancel_queries(), 3);

    // A hook sees the number of each query before it is answered, and can cancel at it.
    std::vector<long> seen;
    io.on_cancel_query([&](long query) {
        seen.push_back(query);
        if (query == 5)
            io.request_cancel(true);
    });
    EXPECT_EQ(io.status(HT_Plotter_IO::STATUS_CANCELLED), 0);
    EXPECT_NE(io.status(HT_Plotter_IO::STATUS_CANCELLED), 0);
    EXPECT_EQ(seen, (std::vector<long>{4, 5}));

    // Hook removed: back to the count and the flag; the other requests count nothing.
    io.on_cancel_query({});
    io.request_cancel(false);
    EXPECT_EQ(io.status(HT_Plotter_IO::STATUS_CANCELLED), 0);
    EXPECT_EQ(io.status(1), 0);
    EXPECT_EQ(io.cancel_queries(), 6);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(io.short_write_reports(), 0);
}

TEST_F(PlotterOutputTest, CancelRequestedFromAnotherThreadIsAnswered)
{
    // A user's cancel comes from the interface's thread while the plot asks on its own.
    HT_Plotter_IO io(nullptr);
    std::thread user([&] { io.request_cancel(true); });
    user.join();
    EXPECT_NE(io.status(HT_Plotter_IO::STATUS_CANCELLED), 0);
    EXPECT_EQ(io.cancel_queries(), 1);
}

} // namespace
