// Images that the device draws itself, requested from the host's image source in strips.
//
// Invariants checked below:
// 1. The strips of an image hold at most 512 KiB of pixel data at the form's row size, go from the
//    top of the image down, are numbered from 1 and cover every row once; a row too wide for one
//    strip (or so wide that a 32-bit product would wrap) asks for nothing.
// 2. The request record carries exactly the listed values; every other byte is 0.
// 3. Drawing stops at a cancel (asked before each strip, band image kept), at a missing or
//    unusable strip (busy flag left 1 when none came back; a strip that came back is released),
//    and after the last strip; every strip that came back is released once.
// 4. Each form writes what it should: whole RGB rows or the visible runs; indexes with 254
//    skipped only for transparent or clipped images; packed bits unchanged; two-bit codes 1, 2
//    and 3 only. Strips are cut to the band image at every edge.
// 5. A real image served by the host lands pixel for pixel where the shared image is placed, in
//    every colour system, and a clip region is honoured through the clip outline.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <vector>

#include "raster_driver_test_access.h"
#include "raster_test_support.h"
#include "rasterdraw.h"

using namespace raster_test;

namespace {

Plot_Setup small_plot(int32_t color_system, int32_t width, int32_t height, int32_t back_color)
{
    Plot_Setup setup;
    setup.color_system = color_system;
    setup.area = area_for_dots(width, height, 360);
    setup.custom_items = std::vector<Custom_Item>{long_item(u"RASTER_RGB_Back_Color", back_color)};
    return setup;
}

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0x000000;

// A source that serves strips as a script says and records every request. Each served row is
// filled by `fill` (the source row, its bytes); the stride is the form's own unless set.
class Scripted_Source
{
public:
    Scripted_Source(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        source.area = HT_Image_Rect{x0, y0, x1, y1};
        source.request = &Scripted_Source::serve;
        source.release = &Scripted_Source::give_back;
        source.user_data = this;
        source.matrix[0] = source.matrix[4] = source.matrix[8] = 1.0;
    }

    HT_Image_Source source{};
    std::vector<HT_Image_Strip_Request> requests;
    std::vector<uint8_t> busy_at_request;
    std::vector<int32_t> outline; // the clip outline of the last request, as pairs
    int releases = 0;
    int null_on = 0;   // request number that gets no strip
    int status_on = 0; // request number whose strip has a non-zero status word
    int64_t stride = -1;
    std::function<void(int32_t source_row, uint8_t* bytes, int64_t w)> fill;

private:
    static HT_Image_Strip* serve(HT_Image_Strip_Request* request, void* self, void** context)
    {
        auto& me = *static_cast<Scripted_Source*>(self);
        EXPECT_EQ(context, &me.source.context);
        me.requests.push_back(*request);
        me.busy_at_request.push_back(me.source.busy);
        me.outline.clear();
        if (request->clip_points && request->clip_point_counts) {
            int64_t points = 0;
            for (int32_t k = 0; k < request->clip_contours; ++k)
                points += request->clip_point_counts[k];
            me.outline.assign(request->clip_points, request->clip_points + 2 * points);
        }
        const int number = static_cast<int>(me.requests.size());
        if (number == me.null_on)
            return nullptr;
        const int64_t w = int64_t{request->area.x1} - request->area.x0 + 1;
        const int64_t n = int64_t{request->area.y1} - request->area.y0 + 1;
        int64_t stride = me.stride;
        if (stride < 0) {
            switch (request->bits_per_pixel) {
            case 32:
                stride = 4 * w;
                break;
            case 1:
                stride = (w + 31) / 32 * 4;
                break;
            default:
                stride = (w + 3) / 4 * 4;
            }
        }
        EXPECT_LE(stride * n, 524288 + 4 * w) << "a strip larger than 512 KiB";
        // Room for the rows as filled, also when the stride is shorter than a row.
        me.pixels.assign(static_cast<size_t>(stride * n + 4 * w), 0);
        if (me.fill)
            for (int64_t i = 0; i < n; ++i)
                me.fill(static_cast<int32_t>(request->area.y1 - i), me.pixels.data() + i * stride,
                        w);
        me.strip = HT_Image_Strip{};
        me.strip.pixels = me.pixels.data();
        me.strip.stride = static_cast<uint32_t>(stride);
        if (number == me.status_on)
            me.strip.status[1] = 3;
        me.outstanding = true;
        return &me.strip;
    }

    static void give_back(HT_Image_Strip* strip, void* self, void* context, int32_t reserved)
    {
        auto& me = *static_cast<Scripted_Source*>(self);
        EXPECT_EQ(strip, &me.strip);
        EXPECT_TRUE(me.outstanding);
        EXPECT_EQ(me.source.busy, 0);
        EXPECT_EQ(context, me.source.context);
        EXPECT_EQ(reserved, 0);
        me.outstanding = false;
        ++me.releases;
    }

    std::vector<uint8_t> pixels;
    HT_Image_Strip strip{};
    bool outstanding = false;
};

class RasterIsmTest : public Raster_Drawing_Test
{
protected:
    Device_Ptr plot(int32_t color_system, int32_t width, int32_t height,
                    int32_t back_color = kWhite)
    {
        return Raster_Drawing_Test::plot(small_plot(color_system, width, height, back_color));
    }

    // Draws the source with its bottom left corner at the device point.
    static void draw(RASTER_Driver& device, Scripted_Source& source, HT_DCI_Point bottom_left,
                     const HT_Rendition& rendition = HT_Rendition())
    {
        raster_plotter_draw_dci_ism_image(&device, &rendition, &bottom_left, &source.source);
    }
};

// ---- Strip plan ----

struct Plan_Case
{
    const char* name;
    int32_t color_system;
    int32_t back_color;
    bool transparent;
    int32_t x0, x1;     // source columns
    int32_t rows;       // H
    int32_t strip_rows; // rows per strip; 0: no request at all
    uint16_t bits;
};

const Plan_Case kPlanCases[] = {
    {"Rgb1000x1000", HT_COLOR_SYSTEM_RGB_32, kWhite, false, 0, 999, 1000, 131, 32},
    {"RgbOnePixel", HT_COLOR_SYSTEM_RGB_32, kWhite, false, 5, 5, 1, 1, 32},
    {"RgbWidestRow", HT_COLOR_SYSTEM_RGB_32, kWhite, true, 0, 131071, 3, 1, 32},
    {"RgbTooWide", HT_COLOR_SYSTEM_RGB_32, kWhite, false, 0, 131072, 3, 0, 32},
    {"RgbWrapsIn32Bits", HT_COLOR_SYSTEM_RGB_32, kWhite, false, 0, (1 << 30) - 1, 3, 0, 32},
    {"RgbWholeIntegerRange", HT_COLOR_SYSTEM_RGB_32, kWhite, false, INT32_MIN, INT32_MAX, 3, 0, 32},
    {"Indexed1000", HT_COLOR_SYSTEM_INDEXED_8, kWhite, false, 0, 999, 1000, 524, 8},
    {"IndexedOddWidth", HT_COLOR_SYSTEM_INDEXED_8, kWhite, false, 0, 1000, 1000, 522, 8},
    {"IndexedWidestRow", HT_COLOR_SYSTEM_INDEXED_8, kWhite, false, 0, 524287, 2, 1, 8},
    {"IndexedTooWide", HT_COLOR_SYSTEM_INDEXED_8, kWhite, false, 0, 524288, 2, 0, 8},
    {"IndexedWholeIntegerRange", HT_COLOR_SYSTEM_INDEXED_8, kWhite, false, INT32_MIN, INT32_MAX, 2,
     0, 8},
    {"OneBit1000x5000", HT_COLOR_SYSTEM_BITONAL, kWhite, false, 0, 999, 5000, 4096, 1},
    {"OneBitOddWidth", HT_COLOR_SYSTEM_BITONAL, kWhite, false, 0, 32, 3, 3, 1},
    {"OneBitTooWide", HT_COLOR_SYSTEM_BITONAL, kWhite, false, 0, 4194304, 2, 0, 1},
    {"OneBitWrapsIn32Bits", HT_COLOR_SYSTEM_BITONAL, kWhite, false, INT32_MIN, INT32_MAX, 2, 0, 1},
    {"TwoBitTransparent", HT_COLOR_SYSTEM_BITONAL, kWhite, true, 0, 6, 3, 3, 2},
    {"TwoBitBlackBack", HT_COLOR_SYSTEM_BITONAL, kBlack, false, 0, 1002, 1100, 522, 2},
    {"TwoBitTooWide", HT_COLOR_SYSTEM_BITONAL, kBlack, false, 0, 524288, 2, 0, 2},
};

TEST_F(RasterIsmTest, StripPlanPerColourSystemAndSize)
{
    constexpr int32_t kY0 = 7;
    for (const Plan_Case& c : kPlanCases) {
        SCOPED_TRACE(c.name);
        Device_Ptr device = plot(c.color_system, 5, 4, c.back_color);
        Scripted_Source script(c.x0, kY0, c.x1, kY0 + c.rows - 1);
        script.source.transparent = c.transparent ? 1 : 0;
        draw(*device, script, HT_DCI_Point{0, 0, 0});

        if (c.strip_rows == 0) {
            EXPECT_TRUE(script.requests.empty());
            continue;
        }
        const int32_t strips = (c.rows + c.strip_rows - 1) / c.strip_rows;
        ASSERT_EQ(script.requests.size(), static_cast<size_t>(strips));
        EXPECT_EQ(script.releases, strips);
        int32_t next_top = kY0 + c.rows - 1; // the strips go down the image
        for (int32_t k = 0; k < strips; ++k) {
            SCOPED_TRACE(k);
            const HT_Image_Strip_Request& r = script.requests[static_cast<size_t>(k)];
            EXPECT_EQ(r.strip_count, strips);
            EXPECT_EQ(r.strip_number, k + 1);
            EXPECT_EQ(r.bits_per_pixel, c.bits);
            EXPECT_EQ(r.area.x0, c.x0);
            EXPECT_EQ(r.area.x1, c.x1);
            EXPECT_EQ(r.area.y1, next_top);
            const int32_t n = k + 1 < strips ? c.strip_rows : c.rows - k * c.strip_rows;
            EXPECT_EQ(r.area.y0, next_top - n + 1);
            EXPECT_EQ(std::memcmp(&r.area, &r.area_again, sizeof r.area), 0);
            EXPECT_EQ(script.busy_at_request[static_cast<size_t>(k)], 1);
            next_top -= n;
        }
        EXPECT_EQ(next_top, kY0 - 1);
        EXPECT_EQ(script.source.busy, 0);
    }
}

TEST_F(RasterIsmTest, TheThousandSquareRgbExample)
{
    Device_Ptr device = plot(HT_COLOR_SYSTEM_RGB_32, 5, 4);
    Scripted_Source script(0, 20, 999, 1019);
    draw(*device, script, HT_DCI_Point{0, 0, 0});
    ASSERT_EQ(script.requests.size(), 8u);
    EXPECT_EQ(script.requests[0].area.y0, 20 + 869);
    EXPECT_EQ(script.requests[0].area.y1, 20 + 999);
    EXPECT_EQ(script.requests[7].area.y0, 20);
    EXPECT_EQ(script.requests[7].area.y1, 20 + 82);
    EXPECT_EQ(script.requests[7].strip_number, 8);
}

// ---- The request record ----

// The byte ranges of a request that the device leaves 0 when it has nothing to say in them.
void expect_zero_bytes(const HT_Image_Strip_Request& request, size_t from, size_t to)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&request);
    for (size_t i = from; i < to; ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
}

TEST_F(RasterIsmTest, RequestRecordPerForm)
{
    const struct
    {
        const char* name;
        int32_t color_system;
        int32_t back_color;
        uint8_t transparent;
        int32_t kind;
        uint16_t bits;
        uint8_t background[3];
        uint8_t transparent_colour[3];
        uint8_t foreground[3];
        std::vector<uint8_t> palette; // the first entries; empty: none
        int32_t pages;                // page counter steps
    } cases[] = {
        {.name = "Rgb",
         .color_system = HT_COLOR_SYSTEM_RGB_32,
         .back_color = 0x123456,
         .transparent = 0,
         .kind = 3,
         .bits = 32,
         .background = {0x56, 0x34, 0x12},
         .transparent_colour = {42, 78, 87},
         .foreground = {0x11, 0x22, 0x33},
         .palette = {},
         .pages = 1},
        {.name = "Indexed",
         .color_system = HT_COLOR_SYSTEM_INDEXED_8,
         .back_color = 0x123456,
         .transparent = 0,
         .kind = 1,
         .bits = 8,
         .background = {0, 0, 0x12},
         .transparent_colour = {254, 0, 87},
         .foreground = {0xC9, 0, 0x33},
         .palette = {0x56, 0x34, 0x12, 0, 0, 0},
         .pages = 2},
        {.name = "OneBit",
         .color_system = HT_COLOR_SYSTEM_BITONAL,
         .back_color = 0x123456,
         .transparent = 0,
         .kind = 0,
         .bits = 1,
         .background = {0, 0, 0x12},
         .transparent_colour = {0, 0, 87},
         .foreground = {1, 0, 0x33},
         .palette = {255, 255, 255, 0, 0, 0},
         .pages = 1},
        {.name = "TwoBitTransparent",
         .color_system = HT_COLOR_SYSTEM_BITONAL,
         .back_color = 0x123456,
         .transparent = 1,
         .kind = 1,
         .bits = 2,
         .background = {2, 0, 0x12},
         .transparent_colour = {0, 0, 87},
         .foreground = {1, 0, 0x33},
         .palette = {255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255},
         .pages = 2},
        {.name = "TwoBitBlackBack",
         .color_system = HT_COLOR_SYSTEM_BITONAL,
         .back_color = kBlack,
         .transparent = 0,
         .kind = 1,
         .bits = 2,
         .background = {1, 0, 0},
         .transparent_colour = {0, 0, 87},
         .foreground = {2, 0, 0x33},
         .palette = {255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255},
         .pages = 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Device_Ptr device = plot(c.color_system, 5, 4, c.back_color);
        if (c.color_system == HT_COLOR_SYSTEM_INDEXED_8)
            Raster_Driver_Test_Access::set_page_counter(*device, -1);
        const int32_t pages = device->page_counter();
        Scripted_Source script(2, 3, 4, 5);
        script.source.request_tag = 0x0102030405060708u;
        script.source.request_flags = 0x7654ABCD;
        for (int i = 0; i < 9; ++i)
            script.source.matrix[i] = 0.5 * i;
        script.source.red = 0x711;
        script.source.green = 0x22;
        script.source.blue = -0xCD;
        script.source.transparent = c.transparent;
        HT_Rendition rendition;
        rendition.set_color_index(0x3C9);
        draw(*device, script, HT_DCI_Point{0, 0, 0}, rendition);
        ASSERT_EQ(script.requests.size(), 1u);
        const HT_Image_Strip_Request& r = script.requests[0];

        EXPECT_EQ(r.area.x0, 2);
        EXPECT_EQ(r.area.y0, 3);
        EXPECT_EQ(r.area.x1, 4);
        EXPECT_EQ(r.area.y1, 5);
        EXPECT_EQ(r.source_tag, 0x0102030405060708u);
        EXPECT_EQ(r.pixel_kind, c.kind);
        EXPECT_EQ(r.source_flags, 0xABCD);
        EXPECT_EQ(r.bits_per_pixel, c.bits);
        EXPECT_EQ(std::memcmp(r.background, c.background, 3), 0);
        EXPECT_EQ(std::memcmp(r.transparent, c.transparent_colour, 3), 0);
        EXPECT_EQ(std::memcmp(r.foreground, c.foreground, 3), 0);
        // An indexed image advances the page counter twice: -1, then 0 skipped to 1, then 2.
        int32_t expected_page = pages;
        for (int k = 0; k < c.pages; ++k)
            expected_page = expected_page + 1 == 0 ? 1 : expected_page + 1;
        EXPECT_EQ(device->page_counter(), expected_page);
        EXPECT_EQ(r.page, expected_page);
        if (c.color_system == HT_COLOR_SYSTEM_INDEXED_8) {
            EXPECT_EQ(r.page, 2);
        }
        if (c.palette.empty()) {
            EXPECT_EQ(r.palette, nullptr);
        } else {
            ASSERT_NE(r.palette, nullptr);
        }
        for (size_t i = 0; i < c.palette.size(); ++i)
            EXPECT_EQ(r.palette[i], c.palette[i]) << "palette byte " << i;
        EXPECT_EQ(r.scale, 1.0);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(r.matrix[i], 0.5 * i);
        EXPECT_EQ(r.clip_points, nullptr);
        EXPECT_EQ(r.clip_contours, 0);
        EXPECT_EQ(r.clip_point_counts, nullptr);
        EXPECT_EQ(r.strip_count, 1);
        EXPECT_EQ(r.strip_number, 1);
        // Everything not listed is 0, the fourth byte of each colour included.
        expect_zero_bytes(r, 44, 48);
        expect_zero_bytes(r, 55, 56);
        expect_zero_bytes(r, 59, 60);
        expect_zero_bytes(r, 63, 64);
        expect_zero_bytes(r, 80, 88);
        expect_zero_bytes(r, 168, 192);
        expect_zero_bytes(r, 204, 208);
        expect_zero_bytes(r, 216, 228);
    }
}

TEST_F(RasterIsmTest, ClipOutlineRoundsPointsToWholePixels)
{
    Device_Ptr device = plot(HT_COLOR_SYSTEM_RGB_32, 5, 4);
    HT_Smart_Pointer<HT_Contour_Set_Data> clip(new HT_Contour_Set_Data);
    const HT_Point first[3] = {{2.5f, -2.5f, 9}, {3.4f, -0.5f, 9}, {-0.6f, 0.49f, 9}};
    const HT_Point second[4] = {{-1.5f, 7.0f, 0}, {1e20f, -1e20f, 0}, {0, 0, 0}, {1, 1, 0}};
    clip->add_contour(first, 3);
    clip->add_contour(second, 4);
    HT_Rendition rendition;
    rendition.set_clip_region(clip);
    Scripted_Source script(0, 0, 1, 1);
    draw(*device, script, HT_DCI_Point{0, 0, 0}, rendition);
    ASSERT_EQ(script.requests.size(), 1u);
    const HT_Image_Strip_Request& r = script.requests[0];
    EXPECT_EQ(r.clip_contours, 2);
    EXPECT_EQ(r.clip_point_counts, clip->point_counts());
    ASSERT_NE(r.clip_points, nullptr);
    // v + 0.5 truncated at and above 0, v - 0.49999899 truncated below; the range's ends beyond.
    EXPECT_EQ(script.outline,
              (std::vector<int32_t>{3, -2, 3, 0, -1, 0, -1, 7, INT32_MAX, INT32_MIN, 0, 0, 1, 1}));
    // The outline lives only while the drawing does: it was read in the request callback.
    EXPECT_EQ(SPMP()->reference_count(clip.get()), 2);
}

// ---- Stop conditions ----

// An RGB image 40000 pixels wide (3 rows per strip) and 10 rows high: strips of 3, 3, 3 and 1 rows.
// Each row is filled with red = its source row + 1, so the band image shows which rows arrived.
class Stop_Case
{
public:
    explicit Stop_Case(RASTER_Driver& device) : device(device), script(0, 0, 39999, 9)
    {
        script.fill = [](int32_t source_row, uint8_t* bytes, int64_t w) {
            for (int64_t j = 0; j < w; ++j) {
                bytes[4 * j] = static_cast<uint8_t>(source_row + 1);
                bytes[4 * j + 3] = 255;
            }
        };
    }

    // Source rows that reached the band image (the image's bottom row at y 0).
    std::vector<int32_t> drawn_rows() const
    {
        std::vector<int32_t> rows;
        for (int32_t source_row = 0; source_row < 10; ++source_row)
            if (pixel(device, 1, device.device_configuration().band_height - source_row) ==
                rgba(static_cast<uint32_t>(source_row + 1), 0, 0))
                rows.push_back(source_row);
        return rows;
    }

    RASTER_Driver& device;
    Scripted_Source script;
};

TEST_F(RasterIsmTest, CancelBeforeStripFourKeepsTheBandImage)
{
    Device_Ptr device = plot(HT_COLOR_SYSTEM_RGB_32, 3, 12);
    HT_Plotter_IO* output = shoebox_output(*m_host);
    device->take_cancel_query_output();
    output->cancel_after_queries(3);
    Stop_Case c(*device);
    draw(*device, c.script, HT_DCI_Point{0, 0, 0});
    EXPECT_EQ(c.script.requests.size(), 3u);
    EXPECT_EQ(c.script.releases, 3);
    EXPECT_EQ(c.script.source.busy, 0);
    EXPECT_NE(device->band_image().image(), nullptr);
    EXPECT_EQ(c.drawn_rows(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    output->cancel_after_queries(-1);
    output->request_cancel(false);
}

TEST_F(RasterIsmTest, NoStripOnTheThirdRequestLeavesTheSourceBusy)
{
    Device_Ptr device = plot(HT_COLOR_SYSTEM_RGB_32, 3, 12);
    Stop_Case c(*device);
    c.script.null_on = 3;
    draw(*device, c.script, HT_DCI_Point{0, 0, 0});
    EXPECT_EQ(c.script.requests.size(), 3u);
    EXPECT_EQ(c.script.releases, 2);
    EXPECT_EQ(c.script.source.busy, 1);
    EXPECT_EQ(c.drawn_rows(), (std::vector<int32_t>{4, 5, 6, 7, 8, 9}));
}

TEST_F(RasterIsmTest, UnusableStripsEndTheDrawingAndAreReleased)
{
    for (const int variant : {0, 1}) {
        SCOPED_TRACE(variant == 0 ? "status word" : "stride shorter than a row");
        Device_Ptr device = plot(HT_COLOR_SYSTEM_RGB_32, 3, 12);
        Stop_Case c(*device);
        if (variant == 0)
            c.script.status_on = 2;
        else
            c.script.stride = 4 * 39999;
        draw(*device, c.script, HT_DCI_Point{0, 0, 0});
        EXPECT_EQ(c.script.requests.size(), variant == 0 ? 2u : 1u);
        EXPECT_EQ(c.script.releases, variant == 0 ? 2 : 1);
        EXPECT_EQ(c.script.source.busy, 0);
        EXPECT_EQ(c.drawn_rows(),
                  variant == 0 ? (std::vector<int32_t>{7, 8, 9}) : std::vector<int32_t>{});
    }
}

TEST_F(RasterIsmTest, CompleteImageEndsAfterTheLastStrip)
{
    Device_Ptr device = plot(HT_COLOR_SYSTEM_RGB_32, 3, 12);
    Stop_Case c(*device);
    draw(*device, c.script, HT_DCI_Point{0, 0, 0});
    EXPECT_EQ(c.script.requests.size(), 4u);
    EXPECT_EQ(c.script.releases, 4);
    EXPECT_EQ(c.script.source.busy, 0);
    EXPECT_EQ(c.drawn_rows(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(RasterIsmTest, SourceWithoutRequestCallbackDrawsNothing)
{
    Device_Ptr device = plot(HT_COLOR_SYSTEM_RGB_32, 3, 12);
    Stop_Case c(*device);
    c.script.source.request = nullptr;
    const int32_t pages = device->page_counter();
    draw(*device, c.script, HT_DCI_Point{0, 0, 0});
    EXPECT_EQ(c.script.source.busy, 1);
    EXPECT_EQ(c.script.releases, 0);
    EXPECT_EQ(device->page_counter(), pages + 1);
    EXPECT_EQ(marked_pixels(*device), 0);
}

// ---- What each form writes ----

// One row of pixels served as given; drawn at (1, 0) of a band image prefilled with `before`.
struct Form_Case
{
    const char* name;
    int32_t color_system;
    int32_t back_color;
    uint8_t transparent;
    bool clipped;
    std::vector<uint8_t> bytes;     // the served row
    int32_t w;                      // its pixels
    uint32_t before;                // every band pixel before the drawing
    std::vector<uint32_t> expected; // band pixels 1 to w afterwards
};

const uint32_t kMarker = rgba(1, 2, 3, 4);

const Form_Case kFormCases[] = {
    {"RgbSkippingForm",
     HT_COLOR_SYSTEM_RGB_32,
     kWhite,
     1,
     false,
     {9, 9, 9, 0, 42, 78, 87, 255, 42, 78, 88, 255, 0, 0, 0, 255, 255, 255, 255, 9},
     5,
     kMarker,
     {kMarker, kMarker, rgba(42, 78, 88, 255), rgba(255, 255, 255, 255), rgba(0, 0, 0, 9)}},
    {"RgbSkippingWhenClipped",
     HT_COLOR_SYSTEM_RGB_32,
     kWhite,
     0,
     true,
     {9, 9, 9, 0, 42, 78, 87, 255, 7, 8, 9, 10},
     3,
     kMarker,
     {kMarker, kMarker, rgba(7, 8, 9, 10)}},
    {"RgbWholeRows",
     HT_COLOR_SYSTEM_RGB_32,
     kWhite,
     0,
     false,
     {9, 9, 9, 0, 42, 78, 87, 255, 0, 0, 0, 1},
     3,
     kMarker,
     {rgba(9, 9, 9, 0), rgba(42, 78, 87, 255), rgba(255, 255, 255, 1)}},
    {"Indexed254Written",
     HT_COLOR_SYSTEM_INDEXED_8,
     kWhite,
     0,
     false,
     {1, 254, 3},
     3,
     77,
     {1, 254, 3}},
    {"Indexed254SkippedWhenTransparent",
     HT_COLOR_SYSTEM_INDEXED_8,
     kWhite,
     1,
     false,
     {1, 254, 3, 254},
     4,
     77,
     {1, 77, 3, 77}},
    {"Indexed254SkippedWhenClipped",
     HT_COLOR_SYSTEM_INDEXED_8,
     kWhite,
     0,
     true,
     {254, 0, 255},
     3,
     77,
     {77, 0, 255}},
    {"OneBitRowUnchanged",
     HT_COLOR_SYSTEM_BITONAL,
     kWhite,
     0,
     false,
     {0xA5, 0x80},
     9,
     0,
     {1, 0, 1, 0, 0, 1, 0, 1, 1}},
    {"TwoBitOnWhite",
     HT_COLOR_SYSTEM_BITONAL,
     kWhite,
     1,
     false,
     {0, 1, 2, 3, 4, 255, 1, 5},
     8,
     0,
     {0, 1, 0, 0, 0, 0, 1, 0}},
    {"TwoBitKeepsSetBits",
     HT_COLOR_SYSTEM_BITONAL,
     kBlack,
     0,
     false,
     {0, 1, 2, 3, 4, 255, 1, 5},
     8,
     1,
     {1, 1, 0, 0, 1, 1, 1, 1}},
};

TEST_F(RasterIsmTest, EachFormWritesWhatItShould)
{
    for (const Form_Case& c : kFormCases) {
        SCOPED_TRACE(c.name);
        Device_Ptr device = plot(c.color_system, 11, 2, c.back_color);
        Img::ImageContext& context = *device->band_image().context();
        for (int64_t row = 0; row <= device->device_configuration().band_height; ++row)
            for (int64_t column = 0; column <= device->device_configuration().band_width;
                 ++column) {
                if (c.color_system == HT_COLOR_SYSTEM_RGB_32)
                    context.put32(column, row, c.before);
                else if (c.color_system == HT_COLOR_SYSTEM_INDEXED_8)
                    context.put8(column, row, static_cast<uint8_t>(c.before));
                else
                    context.put1(column, row, c.before != 0);
            }
        Scripted_Source script(0, 0, c.w - 1, 0);
        script.source.transparent = c.transparent;
        script.fill = [&](int32_t, uint8_t* bytes, int64_t) {
            std::copy(c.bytes.begin(), c.bytes.end(), bytes);
        };
        HT_Rendition rendition;
        if (c.clipped) {
            // A clip region over everything: only the form changes.
            HT_Smart_Pointer<HT_Contour_Set_Data> clip(new HT_Contour_Set_Data);
            const HT_Point square[4] = {
                {-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
            clip->add_contour(square, 4);
            rendition.set_clip_region(clip);
        }
        draw(*device, script, HT_DCI_Point{1, 0, 0}, rendition);
        ASSERT_EQ(script.requests.size(), 1u);
        const int64_t row = device->device_configuration().band_height;
        EXPECT_EQ(pixel(*device, 0, row), c.before);
        for (int32_t j = 0; j < c.w; ++j)
            EXPECT_EQ(pixel(*device, 1 + j, row), c.expected[static_cast<size_t>(j)])
                << "pixel " << j;
        EXPECT_EQ(pixel(*device, 1 + c.w, row), c.before);
        EXPECT_EQ(pixel(*device, 1, row - 1), c.before);
    }
}

// ---- Real images ----

// The colour of image pixel (column, row): black, white, red, transparent and greys in turn.
HT_RGBA image_color(int32_t column, int32_t row)
{
    switch ((column + 2 * row) % 5) {
    case 0:
        return HT_RGBA{0, 0, 0, 255};
    case 1:
        return HT_RGBA{255, 255, 255, 255};
    case 2:
        return HT_RGBA{0, 0, 255, 255};
    case 3:
        return HT_RGBA{0, 0, 0, 0};
    default:
        return HT_RGBA{40, 40, 40, 255};
    }
}

// What the band image holds for an image pixel: RGB with black and white exchanged; the nearest
// palette index (never 254; entry 0 is the back colour, grey 128 here); the bit of a dark pixel on
// a white back colour.
uint32_t expected_pixel(int32_t color_system, const HT_RGBA& color, bool transparent_image)
{
    if (color.a == 0) {
        // A transparent pixel: skipped by the transparent forms, written as served otherwise.
        if (transparent_image)
            return 0;
        return color_system == HT_COLOR_SYSTEM_RGB_32      ? rgba(42, 78, 87, 0)
               : color_system == HT_COLOR_SYSTEM_INDEXED_8 ? 254
                                                           : 0;
    }
    const bool black = color.r == 0 && color.g == 0 && color.b == 0;
    const bool white = color.r == 255 && color.g == 255 && color.b == 255;
    switch (color_system) {
    case HT_COLOR_SYSTEM_RGB_32:
        return black   ? rgba(255, 255, 255)
               : white ? rgba(0, 0, 0)
                       : rgba(color.r, color.g, color.b);
    case HT_COLOR_SYSTEM_INDEXED_8:
        // Cube entries 1 + 36 r + 6 g + b at levels 0, 51, ... 255; 40 is nearest to the grey
        // entry 217 + 6 (42).
        return black ? 1 : white ? 216 : color.r == 255 ? 1 + 36 * 5 : 223;
    default:
        // Only white is light enough to clear the bit; red is dark.
        return white ? 0 : 1;
    }
}

TEST_F(RasterIsmTest, RealImagesLandWhereThePlacementSays)
{
    // An image of 6 x 5 pixels (odd rows, not a byte of bits) placed so that it is cut at each
    // edge of a band image 16 x 9 in turn.
    const HT_DCI_Point places[] = {{4, 6, 0}, {-2, 6, 0}, {12, 6, 0}, {4, 10, 0}, {4, 2, 0}};
    for (const int32_t color_system :
         {HT_COLOR_SYSTEM_RGB_32, HT_COLOR_SYSTEM_INDEXED_8, HT_COLOR_SYSTEM_BITONAL}) {
        for (const bool transparent : {false, true}) {
            for (const HT_DCI_Point& top_left : places) {
                SCOPED_TRACE(testing::Message()
                             << "colour system " << color_system << ", transparent " << transparent
                             << ", at " << top_left.x << ", " << top_left.y);
                Device_Ptr device =
                    plot(color_system, 5, 7,
                         color_system == HT_COLOR_SYSTEM_INDEXED_8 ? 0x808080 : kWhite);
                ASSERT_EQ(device->device_configuration().band_width, 15);
                ASSERT_EQ(device->device_configuration().band_height, 8);
                HT_Shared_Image image(kBuild.device_image_kind, 6, 5);
                for (int32_t row = 0; row < 5; ++row)
                    for (int32_t column = 0; column < 6; ++column)
                        image.set_pixel(column, row, image_color(column, row));
                image.image_source()->transparent = transparent ? 1 : 0;
                device->draw_dci_image(HT_Rendition(), top_left, image);

                for (int64_t row = 0; row <= device->device_configuration().band_height; ++row) {
                    for (int64_t column = 0; column <= device->device_configuration().band_width;
                         ++column) {
                        const int64_t i =
                            row - (device->device_configuration().band_height - top_left.y);
                        const int64_t j = column - top_left.x;
                        uint32_t expected = 0;
                        if (i >= 0 && i < 5 && j >= 0 && j < 6)
                            expected = expected_pixel(
                                color_system,
                                image_color(static_cast<int32_t>(j), static_cast<int32_t>(i)),
                                transparent);
                        ASSERT_EQ(pixel(*device, column, row), expected)
                            << "column " << column << ", row " << row;
                    }
                }
            }
        }
    }
}

TEST_F(RasterIsmTest, ClippedImagesKeepToTheClipRegion)
{
    // The left three columns of the band image (x 0 to 2.4) are inside.
    HT_Smart_Pointer<HT_Contour_Set_Data> clip(new HT_Contour_Set_Data);
    const HT_Point strip[4] = {{-0.4f, -50, 0}, {2.4f, -50, 0}, {2.4f, 50, 0}, {-0.4f, 50, 0}};
    clip->add_contour(strip, 4);
    HT_Rendition rendition;
    rendition.set_clip_region(clip);
    for (const int32_t color_system :
         {HT_COLOR_SYSTEM_RGB_32, HT_COLOR_SYSTEM_INDEXED_8, HT_COLOR_SYSTEM_BITONAL}) {
        SCOPED_TRACE(color_system);
        Device_Ptr device = plot(color_system, 5, 7);
        HT_Shared_Image image(kBuild.device_image_kind, 7, 3);
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 0; column < 7; ++column)
                image.set_pixel(column, row, HT_RGBA{0, 0, 0, 255});
        device->draw_dci_image(rendition, HT_DCI_Point{0, 5, 0}, image);
        EXPECT_EQ(marked_pixels(*device), 9);
        for (int64_t row = device->device_configuration().band_height - 5;
             row < device->device_configuration().band_height - 2; ++row)
            for (int64_t column = 0; column < 3; ++column)
                EXPECT_NE(pixel(*device, column, row), 0u);
    }
    EXPECT_EQ(SPMP()->reference_count(clip.get()), 2);
}

// ---- Failures and missing band images ----

TEST_F(RasterIsmTest, InvalidColourSystemRaisesBeforeAnyRequest)
{
    Device_Ptr device = plot(HT_COLOR_SYSTEM_RGB_32, 5, 4);
    Plot_Setup invalid = small_plot(HT_COLOR_SYSTEM_RGB_32, 5, 4, kWhite);
    invalid.color_system = 3;
    HT_Smart_Pointer<HT_Plotter_Definition> definition = case_definition(invalid, m_errors);
    try {
        device->set_plotter_definition(definition.get());
    } catch (HT_Exception* error) {
        delete error;
    }
    ASSERT_EQ(device->device_configuration().color_system, 3);
    Scripted_Source script(0, 0, 1, 1);
    vorta_test::expect_host_error(
        [&] {
            draw(*device, script, HT_DCI_Point{0, 0, 0});
        },
        102, u"raster_plotter_draw_dci_ism_image",
        load_resource_text(TEXT_INVALID_COLOR_SYSTEM).text(),
        u"$Workfile: rasterdraw $ $Revision: 33 $", true);
    EXPECT_TRUE(script.requests.empty());
    EXPECT_EQ(marked_pixels(*device), 0);
}

TEST_F(RasterIsmTest, ReleasedOrForeignBandImagesAreNotWritten)
{
    for (const int variant : {0, 1}) {
        SCOPED_TRACE(variant == 0 ? "released" : "band image of another kind");
        Device_Ptr device = plot(HT_COLOR_SYSTEM_RGB_32, 5, 4);
        if (variant == 0)
            device->band_image().release();
        else
            ASSERT_TRUE(device->band_image().create(16, 6, Raster_Buffer::KIND_BITONAL, 3));
        Stop_Case c(*device);
        draw(*device, c.script, HT_DCI_Point{0, 0, 0});
        EXPECT_EQ(c.script.requests.size(), 4u);
        EXPECT_EQ(c.script.releases, 4);
        EXPECT_EQ(marked_pixels(*device), 0);
    }
}

} // namespace
