// End to end: a host plots through the loaded driver module; the stand-in band renderer turns the
// rows into its printer stream, which reaches the file behind the plotter's port; the stream
// decodes back into exactly the picture that was drawn.
//
// Invariants checked for each colour system:
//  1. Every copy decodes to the drawn picture pixel for pixel (white paper where nothing was
//     drawn).
//  2. Copies 2 to n are the bytes of copy 1 again, and the renderer saw no violation.
//  3. A cancel ends the job early but still ends it (page and job end in the stream), with one
//     copy.
//  4. A failure of the renderer raises host error 104 and sends no further copy.
//  5. The renderer finds no violation of its record rules in any job of any test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "driver_module.h"
#include "host_fixture.h"
#include "plot_session.h"
#include "rbm_stream.h"

using namespace vorta_test;

namespace {

// The page: a printable area from 3 to 12 mm across and 3 to 9.5 mm down, at 360 dpi: 170 - 43 - 1
// = 126 dots wide and 135 - 43 - 1 = 91 high. The device sends 127 columns (0 to 126) and 92 rows:
// a device point (x, y) lies in column x and row 92 - y, so y runs from 1 (the last row) to 92.
constexpr float kLeft = 3.0f, kRight = 12.0f, kTop = 3.0f, kBottom = 9.5f;

// A printable-area value in dots, rounded as the device rounds it.
int32_t dots(float millimetres)
{
    return static_cast<int32_t>(millimetres / 25.4f * 360.0f + 0.5f);
}
int32_t printed_columns()
{
    return dots(kRight) - dots(kLeft);
}
int32_t printed_rows()
{
    return dots(kBottom) - dots(kTop);
}

struct Rgb
{
    uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The picture as the paper shows it, row 0 at the top.
class Expected_Picture
{
public:
    Expected_Picture()
        : m_width(printed_columns()), m_height(printed_rows()),
          m_pixels(size_t(m_width) * m_height, {255, 255, 255})
    {
    }
    void set(int32_t column, int32_t row, Rgb color)
    {
        m_pixels.at(size_t(row) * m_width + column) = color;
    }
    Rgb at(int32_t column, int32_t row) const
    {
        return m_pixels.at(size_t(row) * m_width + column);
    }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }

private:
    int32_t m_width;
    int32_t m_height;
    std::vector<Rgb> m_pixels;
};

class PlotEndToEndTest : public testing::Test
{
protected:
    // Every job of the renderer writes a report line: a test fails on any violation it names, and
    // on any call that reached no open job.
    void SetUp() override { set_renderer_config(""); }
    void TearDown() override
    {
        unsetenv("VORTA_RBM_CONFIG");
        std::ifstream in(report_path());
        std::string line;
        int jobs = 0;
        while (std::getline(in, line)) {
            EXPECT_EQ(line.find("VORTA-RBM stray"), std::string::npos) << line;
            if (line.rfind("VORTA-RBM job=", 0) == 0) {
                ++jobs;
                EXPECT_NE(line.find(" violations=0 "), std::string::npos) << line;
                EXPECT_NE(line.find(" config_errors=0"), std::string::npos) << line;
            }
        }
        EXPECT_GT(jobs, 0) << "the renderer reported no job";
    }

    std::string report_path() const { return (m_folder.path() / "renderer.log").string(); }
    // The renderer's settings: the report file and `items`.
    void set_renderer_config(const std::string& items)
    {
        const std::string value = "report=" + report_path() + (items.empty() ? "" : ";" + items);
        setenv("VORTA_RBM_CONFIG", value.c_str(), 1);
    }

    // A session plotting to a file of this test's folder, on the small page, in a colour system.
    std::unique_ptr<Plot_Session> session(const std::string& color, int copies)
    {
        Plot_Options options;
        options.color = color;
        options.dpi = 360;
        options.copies = copies;
        options.output = wide((m_folder.path() / "plot.prn").string());
        options.spool_folder = wide(m_folder.path().string() + "/");
        auto s = std::make_unique<Plot_Session>(m_module, options);
        EXPECT_TRUE(s->ok()) << s->error();
        // The user's own page size: the host keeps the chosen size's name with the area it was
        // given.
        HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
            s->definition().get_plotter_configuration();
        HT_Media_Configuration media(*configuration->get_media_configuration());
        media.set_printable_area(HT_Media_Area{kLeft, kRight, kTop, kBottom});
        configuration->set_media_configuration(&media);
        return s;
    }

    // Draws a picture with every pixel known: a block of row-image pixels and a few dots.
    Expected_Picture draw(Plot_Session& s, const std::string& color)
    {
        Expected_Picture expected;
        HT_Plotter_Device_Data& device = s.device();
        const int32_t height = printed_rows(); // the band image's height: row = height - y
        const int32_t left = 7, top_row = 5, w = 13, h = 9;
        // Corner 1 is the block's top left, corner 2 its bottom right, y counting upward.
        const HT_DCI_Point corner1{left, height - top_row, 0};
        const HT_DCI_Point corner2{left + w - 1, height - (top_row + h - 1), 0};
        HT_Rendition rendition;
        if (color == "rgb") {
            std::vector<uint8_t> rows;
            for (int32_t y = 0; y < h; ++y) {
                for (int32_t x = 0; x < w; ++x) {
                    // Memory order blue, green, red, alpha; pure black and white included.
                    Rgb c{uint8_t(20 * x), uint8_t(25 * y), uint8_t(x == 0 ? 0 : 200)};
                    if (y == 0)
                        c = x % 2 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
                    rows.insert(rows.end(), {c.b, c.g, c.r, 255});
                    expected.set(left + x, top_row + y, c);
                }
            }
            device.draw_rgb32_image(rendition, corner1, corner2, 4 * w, rows.data());
        } else if (color == "indexed") {
            // Grey entries 217 + k of the palette hold 7 k; entry 0 is the back colour (white).
            std::vector<uint8_t> rows;
            for (int32_t y = 0; y < h; ++y) {
                for (int32_t x = 0; x < w; ++x) {
                    const int k = (x + y) % 39;
                    rows.push_back(uint8_t(217 + k));
                    const uint8_t v = uint8_t(std::min(7 * k, 255));
                    expected.set(left + x, top_row + y, {v, v, v});
                }
            }
            device.draw_index8_image(rendition, corner1, corner2, w, rows.data());
        } else {
            const int32_t row_bytes = (w + 7) / 8;
            std::vector<uint8_t> rows(size_t(row_bytes) * h, 0);
            for (int32_t y = 0; y < h; ++y) {
                for (int32_t x = 0; x < w; ++x) {
                    const bool set = (x * 3 + y) % 4 == 0;
                    if (set)
                        rows[size_t(y) * row_bytes + x / 8] |= uint8_t(0x80u >> (x % 8));
                    expected.set(left + x, top_row + y, set ? Rgb{0, 0, 0} : Rgb{255, 255, 255});
                }
            }
            device.draw_dci_bitonal_image(rendition, corner1, corner2, row_bytes, rows.data(),
                                          device.current_options().bitonal_format());
        }
        // Dots in the corners of what is printed, black.
        HT_Rendition black;
        black.set_color(HT_RGBA{0, 0, 0, 255});
        black.set_color_index(217);
        const int32_t right = printed_columns() - 1;
        for (auto [x, y] : {std::pair{0, 1}, {right, 1}, {0, height}, {right, height}}) {
            device.draw_dci_dot(black, HT_DCI_Point{x, y, 0});
            expected.set(x, height - y, {0, 0, 0});
        }
        return expected;
    }

    rbm_stream::Stream read_stream()
    {
        std::ifstream in(m_folder.path() / "plot.prn", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        return rbm_stream::parse(bytes);
    }

    static void expect_picture(const rbm_stream::Copy& copy, const Expected_Picture& expected)
    {
        auto image = rbm_stream::render(copy, expected.width(), expected.height());
        ASSERT_TRUE(image);
        int mismatches = 0;
        for (int32_t row = 0; row < expected.height(); ++row) {
            for (int32_t column = 0; column < expected.width(); ++column) {
                const uint8_t* p = &image->rgb[(size_t(row) * image->width + column) * 3];
                const Rgb got{p[0], p[1], p[2]};
                if (got != expected.at(column, row) && mismatches++ < 5)
                    ADD_FAILURE() << "pixel " << column << "," << row << " is " << int(got.r) << ","
                                  << int(got.g) << "," << int(got.b);
            }
        }
        EXPECT_EQ(mismatches, 0);
    }

    Temp_Folder m_folder;
    Driver_Module m_module{wide(staged_module().string())};
};

class PlotEndToEndColourTest : public PlotEndToEndTest,
                               public testing::WithParamInterface<const char*>
{
};

TEST_P(PlotEndToEndColourTest, CopiesDecodeToTheDrawnPicture)
{
    const std::string color = GetParam();
    for (int copies : {1, 3}) {
        SCOPED_TRACE(copies);
        auto s = session(color, copies);
        ASSERT_TRUE(s->ok());
        s->create_device();
        s->begin_picture();
        Expected_Picture expected = draw(*s, color);
        s->end_picture();
        s->delete_device();

        rbm_stream::Stream stream = read_stream();
        EXPECT_TRUE(stream.errors.empty());
        ASSERT_EQ(stream.copies.size(), static_cast<size_t>(copies));
        EXPECT_TRUE(stream.copies_identical());
        for (const rbm_stream::Copy& copy : stream.copies) {
            ASSERT_TRUE(copy.job_end);
            EXPECT_EQ(copy.job_end->violations, 0u);
            EXPECT_EQ(copy.missing_rows(expected.height()), 0u);
            expect_picture(copy, expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ColourSystems, PlotEndToEndColourTest,
                         testing::Values("rgb", "indexed", "mono"));

TEST_F(PlotEndToEndTest, CancelEndsTheJobWithOneCopy)
{
    auto s = session("rgb", 3);
    ASSERT_TRUE(s->ok());
    s->create_device();
    s->begin_picture();
    draw(*s, "rgb");
    // The drawing has asked; the band loop asks once per row: cancel half way down the page.
    s->cancel_control().cancel_after_queries(printed_rows() / 2);
    s->end_picture();
    s->delete_device();

    rbm_stream::Stream stream = read_stream();
    ASSERT_EQ(stream.copies.size(), 1u);
    const rbm_stream::Copy& copy = stream.copies[0];
    EXPECT_TRUE(copy.page_end && copy.job_end);
    EXPECT_GT(copy.missing_rows(printed_rows()), 0u);
}

TEST_F(PlotEndToEndTest, RendererFailuresRaiseAndSendNoCopies)
{
    for (const char* failure : {"InitJob@1:-4", "InitPage@1:-15", "BandOut@3:-5"}) {
        SCOPED_TRACE(failure);
        set_renderer_config(std::string("fail=") + failure);
        auto s = session("rgb", 2);
        ASSERT_TRUE(s->ok());
        s->create_device();
        s->begin_picture();
        draw(*s, "rgb");
        try {
            s->end_picture();
            ADD_FAILURE() << "no error";
        } catch (HT_Exception* raised) {
            std::unique_ptr<HT_Exception> error(raised);
            EXPECT_EQ(error->message_number(), 104);
            EXPECT_EQ(utf8(error->location().text()), "RASTER_Driver::end_picture");
            EXPECT_FALSE(error->detail().empty());
            if (deliverable_language() == "en") {
                const char* expected = failure[0] == 'I' && failure[4] == 'J'
                                           ? "Failed to write to memory."
                                       : failure[4] == 'P' ? "Spooler Error"
                                                           : "Incorrect handle used.";
                EXPECT_EQ(utf8(error->detail().text()), expected);
            }
        }
        s->delete_device();
        // No copy beyond the first was sent, and the first one never reached its end.
        rbm_stream::Stream stream = read_stream();
        EXPECT_LE(stream.copies.size(), 1u);
        if (!stream.copies.empty()) {
            EXPECT_FALSE(stream.copies[0].job_end);
        }
    }
}

} // namespace
