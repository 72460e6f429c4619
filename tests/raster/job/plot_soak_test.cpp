// The soak: many plots in one process through the loaded driver module, of varied media sizes and
// paper sources, resolutions, colour choices and copies, some cancelled and some ended by a
// renderer failure; VORTA_SOAK_PLOTS gives their number (default 200).
//
// Invariants:
//  1. Every plot ends as it should: a whole stream with its copies and no renderer violation, one
//     copy ending its page and job for a cancelled plot, host error 104 for a renderer failure.
//  2. After the last plot the process holds the open files it held after the first plot, and
//     resident memory is back near its level then (freed memory returned to the system first).
// The renderer runs in its checksum mode: it checks every band and pixel, and writes a CRC per band
// instead of the pixels, so that the files stay small.
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <unistd.h>

#include "driver_module.h"
#include "host_fixture.h"
#include "plot_session.h"
#include "rbm_stream.h"

using namespace vorta_test;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

long resident_bytes()
{
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

int open_files()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count - 1; // the listing's own descriptor
}

struct Media
{
    std::u16string size;
    std::u16string source;
    bool small; // plotted at 720 dpi too
};

bool starts_with(const HT_String& name, const char16_t* prefix)
{
    return std::u16string_view(name.str()).starts_with(prefix);
}

int plot_count()
{
    const char* value = std::getenv("VORTA_SOAK_PLOTS");
    const int count = value ? std::atoi(value) : 0;
    return count > 0 ? count : 200;
}

class PlotSoakTest : public testing::Test
{
protected:
    void TearDown() override { unsetenv("VORTA_RBM_CONFIG"); }

    std::filesystem::path output_path() const { return m_folder.path() / "soak.prn"; }
    std::string report_path() const { return (m_folder.path() / "renderer.log").string(); }

    // The media of the model file small enough for a quick plot: the A4 and A3 sizes (names begin
    // with the paper size in every language), each on every source that offers it.
    std::vector<Media> small_media()
    {
        Plot_Options options;
        Plot_Session probe(m_module, options);
        EXPECT_TRUE(probe.ok()) << probe.error();
        std::vector<Media> media;
        if (!probe.ok())
            return media;
        HT_Smart_Pointer<HT_Media_Capabilities> capabilities =
            probe.definition().get_plotter_capabilities()->get_media_capabilities();
        for (int i = 0; i < capabilities->media_size_count(); ++i) {
            HT_Smart_Pointer<HT_Media_Size> size = capabilities->media_size(i);
            const bool a4 = starts_with(size->name, u"A4");
            if (!a4 && !starts_with(size->name, u"A3"))
                continue;
            for (const HT_String& source : size->sources)
                media.push_back({size->name.str(), source.str(), a4});
        }
        return media;
    }

    Temp_Folder m_folder;
    Driver_Module m_module{wide(staged_module().string())};
};

TEST_F(PlotSoakTest, ManyPlotsLeaveNothingBehind)
{
    const std::vector<Media> media = small_media();
    ASSERT_GE(media.size(), 4u);
    const char* const colours[] = {"rgb", "indexed", "greys", "mono"};
    const int plots = plot_count();
    long first_resident = 0, peak_resident = 0;
    int first_files = 0;
    int cancelled = 0, failed = 0, copies_sent = 0;
    for (int i = 0; i < plots; ++i) {
        const Media& m = media[static_cast<size_t>(i) % media.size()];
        const bool cancel = i % 9 == 4;
        const bool fail = i % 13 == 6;
        Plot_Options options;
        options.media = m.size;
        options.source = m.source;
        options.color = colours[(i / 2) % 4];
        options.dpi = m.small && i % 3 == 1 ? 720 : 360;
        options.copies = 1 + i % 3;
        options.output = wide(output_path().string());
        options.spool_folder = wide(m_folder.path().string() + "/");
        SCOPED_TRACE(testing::Message()
                     << "plot " << i << ": " << utf8(m.size) << " on " << utf8(m.source) << ", "
                     << options.color << ", " << options.dpi << " dpi, " << options.copies
                     << " copies" << (cancel ? ", cancelled" : "") << (fail ? ", failing" : ""));
        const std::string config =
            "mode=checksum;report=" + report_path() + (fail ? ";fail=BandOut@5:-10" : "");
        setenv("VORTA_RBM_CONFIG", config.c_str(), 1);
        std::filesystem::remove(output_path());
        std::filesystem::remove(report_path());

        Plot_Session s(m_module, options);
        ASSERT_TRUE(s.ok()) << s.error();
        s.create_device();
        s.begin_picture();
        HT_Rendition black;
        black.set_color(HT_RGBA{0, 0, 0, 255});
        black.set_color_index(217);
        for (int32_t y = 1; y < s.chart_height(); y += 97)
            s.device().draw_dci_dot(black, HT_DCI_Point{y % s.chart_width(), y, 0});
        if (cancel)
            s.cancel_control().cancel_after_queries(40);
        bool raised = false;
        try {
            s.end_picture();
        } catch (HT_Exception* error) {
            raised = true;
            EXPECT_EQ(error->message_number(), 104);
            delete error;
        }
        s.delete_device();

        std::vector<uint8_t> bytes;
        {
            std::ifstream in(output_path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const rbm_stream::Stream stream = rbm_stream::parse(bytes);
        EXPECT_EQ(raised, fail);
        if (fail) {
            ++failed;
            EXPECT_LE(stream.copies.size(), 1u);
        } else {
            EXPECT_TRUE(stream.errors.empty()) << rbm_stream::summary(stream);
            EXPECT_EQ(stream.copies.size(), cancel ? 1u : static_cast<size_t>(options.copies));
            EXPECT_TRUE(stream.copies_identical());
            for (const rbm_stream::Copy& copy : stream.copies) {
                ASSERT_TRUE(copy.page_end && copy.job_end);
                EXPECT_EQ(copy.job_end->violations, 0u) << rbm_stream::summary(stream);
                if (!cancel) {
                    EXPECT_EQ(copy.missing_rows(copy.page_end->rows), 0u);
                }
            }
            cancelled += cancel;
            copies_sent += static_cast<int>(stream.copies.size());
        }

        malloc_trim(0);
        const long resident = resident_bytes();
        peak_resident = std::max(peak_resident, resident);
        if (std::getenv("VORTA_SOAK_DEBUG")) {
            std::printf("plot %d files %d:", i, open_files());
            for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
                std::error_code ec;
                std::printf(" %s", std::filesystem::read_symlink(e.path(), ec).c_str());
            }
            std::printf("\n");
        }
        if (i == 0) {
            first_resident = resident;
            first_files = open_files();
        }
    }
    const long last_resident = resident_bytes();
    const int last_files = open_files();
    std::printf("soak: %d plots (%d cancelled, %d failing, %d copies sent); resident memory after "
                "the first plot %.1f MiB, at most %.1f MiB, after the last %.1f MiB; open files %d "
                "then %d\n",
                plots, cancelled, failed, copies_sent, first_resident / 1048576.0,
                peak_resident / 1048576.0, last_resident / 1048576.0, first_files, last_files);
    EXPECT_EQ(last_files, first_files);
    // Allocator caches and the module's own data may keep a little; a leak of a plot's band image,
    // row buffer or spool would show as many megabytes over the plots. Under AddressSanitizer freed
    // memory stays in its quarantine: there LeakSanitizer checks what was not freed instead.
    if (!kAddressSanitizer) {
        EXPECT_LE(last_resident, first_resident + 8 * 1048576L);
    }
}

} // namespace
