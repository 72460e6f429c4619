// The dot, triangle and clear actions, driven through the renderer as the host drives them.
//
// Invariants checked below:
// 1. A dot writes its pixel value of the colour system (index, RGBA with black and white exchanged,
//    or the bit of the back colour's polarity) and nothing else.
// 2. Each dot path places its pixel or block at the dot's position, and keeps it inside the band
//    image at every edge and corner, also for dots beyond the edges (blocks) or for band images
//    smaller than a block.
// 3. A triangle strip fills every triangle of the strip; the fill's weight follows the resolution
//    and the line-weight scale; clipped and patterned strips go to the host's standard drawing.
// 4. Clearing gives the zero pixel everywhere; a cancelled plot releases the band image and draws
//    nothing; without a band image, or with one smaller than the sizes established later, nothing
//    is written outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "raster_test_support.h"
#include "rasterdraw.h"

using namespace raster_test;

namespace {

// A plot of `width` x `height` printable dots: band image width + 10 by height + 1.
Plot_Setup small_plot(int32_t color_system, float resolution, int32_t width, int32_t height)
{
    Plot_Setup setup;
    setup.color_system = color_system;
    setup.x_resolution = setup.y_resolution = resolution;
    setup.area = area_for_dots(width, height, resolution);
    return setup;
}

class RasterDrawTest : public Raster_Drawing_Test
{
protected:
    // The pixels that are not the zero pixel, as (column, row).
    static std::set<std::pair<int64_t, int64_t>> marked(const RASTER_Driver& device)
    {
        std::set<std::pair<int64_t, int64_t>> pixels;
        for (int64_t row = 0; row <= device.device_configuration().band_height; ++row)
            for (int64_t column = 0; column <= device.device_configuration().band_width; ++column)
                if (pixel(device, column, row) != 0)
                    pixels.insert({column, row});
        return pixels;
    }
};

// ---- Pixel values ----

struct Value_Case
{
    const char* name;
    int32_t color_system;
    int32_t back_color;
    std::optional<uint32_t> color; // the dot's colour argument; none: the rendition's
    HT_RGBA rendition_color;
    int32_t rendition_index;
    uint32_t before; // the pixel before the dot
    uint32_t expected;
};

constexpr HT_RGBA kBlack{0, 0, 0, 255};
constexpr HT_RGBA kWhite{255, 255, 255, 255};
constexpr HT_RGBA kRed{0, 0, 255, 255}; // memory order blue, green, red, alpha

const Value_Case kValueCases[] = {
    {"IndexedArgumentLowByte", HT_COLOR_SYSTEM_INDEXED_8, 0xFFFFFF, 0x1234u, kBlack, 9, 0, 0x34},
    {"IndexedRenditionIndex", HT_COLOR_SYSTEM_INDEXED_8, 0xFFFFFF, std::nullopt, kBlack, 0x105, 0,
     0x05},
    {"RgbBlackStoredAsWhite", HT_COLOR_SYSTEM_RGB_32, 0xFFFFFF, 0xFF000000u, kRed, 0, 0,
     rgba(255, 255, 255, 255)},
    {"RgbWhiteStoredAsBlack", HT_COLOR_SYSTEM_RGB_32, 0xFFFFFF, 0x7FFFFFFFu, kRed, 0, 1,
     rgba(0, 0, 0, 127)},
    {"RgbMemoryBytesToRedGreenBlueAlpha", HT_COLOR_SYSTEM_RGB_32, 0xFFFFFF, 0x281E140Au, kBlack, 0,
     0, rgba(30, 20, 10, 40)},
    {"RgbRenditionColour", HT_COLOR_SYSTEM_RGB_32, 0xFFFFFF, std::nullopt, kRed, 0, 0,
     rgba(255, 0, 0, 255)},
    {"RgbRenditionBlack", HT_COLOR_SYSTEM_RGB_32, 0xFFFFFF, std::nullopt, kBlack, 0, 0,
     rgba(255, 255, 255, 255)},
    {"BitonalWhiteBackBlackSets", HT_COLOR_SYSTEM_BITONAL, 0xFFFFFF, 0x00000000u, kRed, 0, 0, 1},
    {"BitonalWhiteBackRedClears", HT_COLOR_SYSTEM_BITONAL, 0xFFFFFF, 0xFFFF0000u, kBlack, 0, 1, 0},
    {"BitonalWhiteBackRenditionBlack", HT_COLOR_SYSTEM_BITONAL, 0xFFFFFF, std::nullopt, kBlack, 0,
     0, 1},
    {"BitonalBlackBackBlackClears", HT_COLOR_SYSTEM_BITONAL, 0x000000, 0xFF000000u, kRed, 0, 1, 0},
    {"BitonalBlackBackWhiteSets", HT_COLOR_SYSTEM_BITONAL, 0x000000, std::nullopt, kWhite, 0, 0, 1},
    {"BitonalBlackBackAnyColourSets", HT_COLOR_SYSTEM_BITONAL, 0x000000, 0x00010000u, kBlack, 0, 0,
     1},
};

TEST_F(RasterDrawTest, PixelValuePerColourSystemAndColour)
{
    for (const float resolution : {360.0f, 500.0f, 720.0f}) {
        for (const Value_Case& c : kValueCases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << resolution);
            Plot_Setup setup = small_plot(c.color_system, resolution, 5, 6);
            setup.custom_items =
                std::vector<Custom_Item>{long_item(u"RASTER_RGB_Back_Color", c.back_color)};
            Device_Ptr device = plot(setup);
            // Every pixel the dot writes starts at `before`.
            const HT_DCI_Point at{4, 3, 0};
            const int64_t row = device->device_configuration().band_height - 3;
            for (int64_t r = 0; r <= device->device_configuration().band_height; ++r)
                for (int64_t column = 0; column <= device->device_configuration().band_width;
                     ++column)
                    switch (c.color_system) {
                    case HT_COLOR_SYSTEM_INDEXED_8:
                        device->band_image().context()->put8(column, r,
                                                             static_cast<uint8_t>(c.before));
                        break;
                    case HT_COLOR_SYSTEM_RGB_32:
                        device->band_image().context()->put32(column, r, c.before);
                        break;
                    default:
                        device->band_image().context()->put1(column, r, c.before != 0);
                    }
            HT_Rendition rendition;
            rendition.set_color(c.rendition_color);
            rendition.set_color_index(c.rendition_index);
            const uint32_t color = c.color.value_or(0);
            device->draw_dci_dot(rendition, at, c.color ? &color : nullptr);
            EXPECT_EQ(pixel(*device, 4, row), c.expected);
        }
    }
}

// ---- Dot placement ----

struct Placement_Case
{
    const char* name;
    float resolution;
    int32_t x; // in band-image terms: values past kW / kH are relative to the band width / height
    int32_t y;
    int32_t first_column; // the block (or pixel) expected, same terms; -1 columns: nothing drawn
    int32_t first_row;
    int32_t size; // pixels per side
};

// Band-relative coordinates: kW + n is band width + n, kH + n is band height + n.
constexpr int32_t kW = 1000000;
constexpr int32_t kH = 2000000;
constexpr int32_t kNothing = -1;

const Placement_Case kPlacementCases[] = {
    // Up to 400 dpi: the pixel at column x, row height - y; outside dots are dropped.
    {"PixelOrigin", 360, 0, 0, 0, kH, 1},
    {"PixelTopRight", 360, kW, kH, kW, 0, 1},
    {"PixelTopLeft", 360, 0, kH, 0, 0, 1},
    {"PixelBottomRight", 360, kW, 0, kW, kH, 1},
    {"PixelInside", 360, 5, 3, 5, kH - 3, 1},
    {"PixelBelow", 360, 0, -1, kNothing, 0, 0},
    {"PixelLeft", 360, -1, 0, kNothing, 0, 0},
    {"PixelRight", 360, kW + 1, 0, kNothing, 0, 0},
    {"PixelAbove", 360, 0, kH + 1, kNothing, 0, 0},
    {"PixelAt400", 400, 2, 2, 2, kH - 2, 1},
    // 401 to 600 dpi: the dot's pixel, the one right of it and the two above them.
    {"TwoInside", 500, 5, 3, 5, kH - 4, 2},
    {"TwoOrigin", 401, 0, 0, 0, kH - 1, 2},
    {"TwoTopRight", 600, kW, kH, kW - 1, 0, 2},
    {"TwoBottomRight", 500, kW, 0, kW - 1, kH - 1, 2},
    {"TwoTopLeft", 500, 0, kH, 0, 0, 2},
    {"TwoFarLeftMovesIn", 500, -7, 3, 0, kH - 4, 2},
    {"TwoFarRightMovesIn", 500, kW + 40, 3, kW - 1, kH - 4, 2},
    {"TwoFarBelowMovesIn", 500, 3, -50, 3, kH - 1, 2},
    {"TwoFarAboveMovesIn", 500, 3, kH + 50, 3, 0, 2},
    // Above 600 dpi: one left to two right of the dot, two above to one below it.
    {"FourInside", 720, 5, 5, 4, kH - 7, 4},
    {"FourOrigin", 720, 0, 0, 0, kH - 3, 4},
    {"FourOneRightOfLeftEdge", 601, 1, 3, 0, kH - 5, 4},
    {"FourRightEdge", 720, kW, 4, kW - 3, kH - 6, 4},
    {"FourTopRight", 720, kW, kH, kW - 3, 0, 4},
    {"FourTopLeft", 720, 0, kH, 0, 0, 4},
    {"FourFarLeftMovesIn", 720, -10, 4, 0, kH - 6, 4},
    {"FourFarRightMovesIn", 720, kW + 50, 4, kW - 3, kH - 6, 4},
    {"FourFarBelowMovesIn", 720, 4, -30, 3, kH - 3, 4},
    {"FourFarAboveMovesIn", 720, 4, kH + 30, 3, 0, 4},
};

int32_t resolve(int32_t value, int32_t width, int32_t height)
{
    if (value >= kH - 1000)
        return height + (value - kH);
    if (value >= kW - 1000)
        return width + (value - kW);
    return value;
}

TEST_F(RasterDrawTest, DotPlacementPerPathAndEdge)
{
    // Odd sizes: band images 13 x 8 and 17 x 12 (image one larger each way).
    for (const auto& size : {std::pair{3, 7}, std::pair{7, 11}}) {
        for (const Placement_Case& c : kPlacementCases) {
            SCOPED_TRACE(testing::Message()
                         << c.name << " printable " << size.first << "x" << size.second);
            Device_Ptr device =
                plot(small_plot(HT_COLOR_SYSTEM_INDEXED_8, c.resolution, size.first, size.second));
            const int32_t width = device->device_configuration().band_width;
            const int32_t height = device->device_configuration().band_height;
            ASSERT_EQ(width, size.first + 10);
            ASSERT_EQ(height, size.second + 1);
            HT_Rendition rendition;
            rendition.set_color_index(9);
            device->draw_dci_dot(rendition, HT_DCI_Point{resolve(c.x, width, height),
                                                         resolve(c.y, width, height), 0});

            std::set<std::pair<int64_t, int64_t>> expected;
            if (c.first_column != kNothing) {
                const int32_t column = resolve(c.first_column, width, height);
                const int32_t row = resolve(c.first_row, width, height);
                for (int32_t i = 0; i < c.size; ++i)
                    for (int32_t j = 0; j < c.size; ++j)
                        expected.insert({column + i, row + j});
            }
            EXPECT_EQ(marked(*device), expected);
            EXPECT_EQ(marked_pixels(*device), static_cast<int64_t>(expected.size()));
        }
    }
}

// The block a dot of the 2 x 2 or 4 x 4 path covers, worked out from the placement rules: 4 x 4
// from one column left of the dot and two rows above it (row = band height - y), 2 x 2 from the
// dot's own pixel and the row above; the block is moved inside the band image at its edges, then
// what still lies outside columns 0 to band width and rows 0 to band height is left out.
std::set<std::pair<int64_t, int64_t>> rule_block(int64_t x, int64_t y, int64_t width,
                                                 int64_t height, int size)
{
    int64_t c0 = 0, r0 = 0;
    if (size == 4) {
        c0 = std::max<int64_t>(0, std::min(x - 1, width - 3));
        r0 = std::max<int64_t>(0, std::clamp<int64_t>(height - y - 2, 0, height - 3));
    } else {
        c0 = std::clamp<int64_t>(x, 0, std::max<int64_t>(width - 1, 0));
        r0 = std::clamp<int64_t>(height - y - 1, 0, std::max<int64_t>(height - 1, 0));
    }
    std::set<std::pair<int64_t, int64_t>> block;
    for (int64_t column = c0; column < c0 + size; ++column)
        for (int64_t row = r0; row < r0 + size; ++row)
            if (column <= width && row <= height)
                block.insert({column, row});
    return block;
}

// The pixels of the band image that hold a value, each checked to hold `value`: what a dot wrote
// into a cleared image.
std::set<std::pair<int64_t, int64_t>> written_pixels(const RASTER_Driver& device,
                                                     const Img::Image& image, uint32_t value)
{
    std::set<std::pair<int64_t, int64_t>> written;
    for (int64_t row = 0; row < image.height(); ++row)
        for (int64_t column = 0; column < image.width(); ++column)
            if (const uint32_t v = pixel(device, column, row)) {
                written.insert({column, row});
                EXPECT_EQ(v, value) << column << ", " << row;
            }
    return written;
}

TEST_F(RasterDrawTest, EveryBlockPositionInEveryColourSystemAndImageSize)
{
    // Each colour system with its dot value: red on RGB stored red, green, blue, alpha; index 9;
    // black on a white back colour sets the bit.
    const struct
    {
        int32_t color_system;
        uint32_t value;
    } systems[] = {{HT_COLOR_SYSTEM_RGB_32, rgba(255, 0, 0, 255)},
                   {HT_COLOR_SYSTEM_INDEXED_8, 9},
                   {HT_COLOR_SYSTEM_BITONAL, 1}};
    // The band image made for the plot itself, for a larger one (the image reaches past the band
    // sizes: blocks still keep to them) and for a smaller one (the image ends first).
    const struct
    {
        const char* name;
        int32_t image_width, image_height; // printable dots of the plot the image was made for
    } images[] = {{"own", 9, 6}, {"larger", 20, 15}, {"smaller", 5, 3}};
    for (const auto& system : systems) {
        for (const float resolution : {500.0f, 720.0f}) {
            for (const auto& made : images) {
                SCOPED_TRACE(testing::Message() << "colour system " << system.color_system << " at "
                                                << resolution << ", image " << made.name);
                Device_Ptr device = plot(small_plot(system.color_system, resolution,
                                                    made.image_width, made.image_height));
                HT_Smart_Pointer<HT_Plotter_Definition> own =
                    case_definition(small_plot(system.color_system, resolution, 9, 6), m_errors);
                device->set_plotter_definition(own.get());
                device->establish_configuration();
                const int64_t width = device->device_configuration().band_width;
                const int64_t height = device->device_configuration().band_height;
                ASSERT_EQ(width, 19);
                ASSERT_EQ(height, 7);
                const Img::Image* image = device->band_image().image();
                ASSERT_NE(image, nullptr);
                const int size = resolution > 600 ? 4 : 2;

                HT_Rendition rendition;
                rendition.set_color(kBlack);
                rendition.set_color_index(9);
                const uint32_t red = 0xFFFF0000u; // memory order blue, green, red, alpha
                for (int32_t y = -3; y <= height + 3; ++y) {
                    for (int32_t x = -3; x <= width + 3; ++x) {
                        SCOPED_TRACE(testing::Message() << "dot " << x << ", " << y);
                        device->clear_drawing_buffer();
                        const HT_DCI_Point at{x, y, 0};
                        device->draw_dci_dot(
                            rendition, at,
                            system.color_system == HT_COLOR_SYSTEM_RGB_32 ? &red : nullptr);
                        std::set<std::pair<int64_t, int64_t>> expected;
                        for (const auto& p : rule_block(x, y, width, height, size))
                            if (p.first < image->width() && p.second < image->height())
                                expected.insert(p);
                        ASSERT_EQ(written_pixels(*device, *image, system.value), expected);
                    }
                }
            }
        }
    }
}

TEST_F(RasterDrawTest, EveryPixelDotPositionWithBandImagesMadeFromOutside)
{
    // The one-pixel path: a dot inside the band (x from 0 to band width, y from 0 to band height)
    // writes column x and row band height - y, and only where the band image has that pixel; a dot
    // outside the band writes nothing. The band image is replaced by hand after the plot's own, so
    // the dots follow an image that the device did not make itself: one of the plot's own size,
    // a larger one, a smaller one, one of another pixel kind (which takes no dot) and none.
    const struct
    {
        int32_t color_system;
        int32_t kind; // the band image's own pixel kind
        uint32_t value;
    } systems[] = {{HT_COLOR_SYSTEM_RGB_32, Raster_Buffer::KIND_RGBA32, rgba(255, 0, 0, 255)},
                   {HT_COLOR_SYSTEM_INDEXED_8, Raster_Buffer::KIND_INDEX8, 9},
                   {HT_COLOR_SYSTEM_BITONAL, Raster_Buffer::KIND_BITONAL, 1}};
    const struct
    {
        const char* name;
        int32_t width, height; // of the image, in pixels; 0: no image
        bool other_kind;
    } images[] = {{"own", 20, 8, false},
                  {"larger", 31, 17, false},
                  {"smaller", 6, 4, false},
                  {"other kind", 20, 8, true},
                  {"none", 0, 0, false}};
    for (const auto& system : systems) {
        for (const auto& made : images) {
            SCOPED_TRACE(testing::Message()
                         << "colour system " << system.color_system << ", image " << made.name);
            Device_Ptr device = plot(small_plot(system.color_system, 360.0f, 9, 6));
            const int64_t width = device->device_configuration().band_width;
            const int64_t height = device->device_configuration().band_height;
            ASSERT_EQ(width, 19);
            ASSERT_EQ(height, 7);
            device->band_image().release();
            if (made.width > 0) {
                const int32_t kind = made.other_kind ? (system.kind == Raster_Buffer::KIND_RGBA32
                                                            ? Raster_Buffer::KIND_INDEX8
                                                            : Raster_Buffer::KIND_RGBA32)
                                                     : system.kind;
                ASSERT_TRUE(device->band_image().create(made.width, made.height, kind, 3));
            }
            const Img::Image* image = device->band_image().image();

            HT_Rendition rendition;
            rendition.set_color(kBlack);
            rendition.set_color_index(9);
            const uint32_t red = 0xFFFF0000u; // memory order blue, green, red, alpha
            for (int32_t y = -3; y <= height + 3; ++y) {
                for (int32_t x = -3; x <= width + 3; ++x) {
                    SCOPED_TRACE(testing::Message() << "dot " << x << ", " << y);
                    device->clear_drawing_buffer();
                    device->draw_dci_dot(rendition, HT_DCI_Point{x, y, 0},
                                         system.color_system == HT_COLOR_SYSTEM_RGB_32 ? &red
                                                                                       : nullptr);
                    if (!image)
                        continue;
                    std::set<std::pair<int64_t, int64_t>> expected;
                    if (!made.other_kind && x >= 0 && x <= width && y >= 0 && y <= height &&
                        x < image->width() && height - y < image->height())
                        expected.insert({x, height - y});
                    ASSERT_EQ(written_pixels(*device, *image, system.value), expected);
                }
            }
        }
    }
}

TEST_F(RasterDrawTest, ConsecutiveDotsOfChangingColoursEachGetTheirOwnPixel)
{
    // One dot after the other on the same row, in the rendition's colour changed between them and
    // back, on every 32-bit path: red, green, blue and alpha in the pixel's bytes 0 to 3, pure
    // black and pure white exchanged (the colours are written in memory order blue, green, red).
    const struct
    {
        HT_RGBA color;
        uint32_t expected;
    } runs[] = {{kRed, rgba(255, 0, 0, 255)},
                {kBlack, rgba(255, 255, 255, 255)},
                {kRed, rgba(255, 0, 0, 255)},
                {kWhite, rgba(0, 0, 0, 255)},
                {HT_RGBA{10, 20, 30, 40}, rgba(30, 20, 10, 40)},
                {kBlack, rgba(255, 255, 255, 255)}};
    for (const float resolution : {360.0f, 500.0f, 720.0f}) {
        SCOPED_TRACE(resolution);
        Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_RGB_32, resolution, 40, 9));
        const int64_t height = device->device_configuration().band_height;
        HT_Rendition rendition;
        // Dots 5 columns apart, so that no block reaches the next one.
        for (int32_t i = 0; i < static_cast<int32_t>(std::size(runs)); ++i) {
            rendition.set_color(runs[i].color);
            device->draw_dci_dot(rendition, HT_DCI_Point{2 + 5 * i, 4, 0});
        }
        for (int32_t i = 0; i < static_cast<int32_t>(std::size(runs)); ++i)
            EXPECT_EQ(pixel(*device, 2 + 5 * i, height - 4), runs[i].expected) << "dot " << i;
    }
}

TEST_F(RasterDrawTest, BlocksStayInsideBandImagesSmallerThanABlock)
{
    // Printable height 0: a band image of 2 rows (band height 1).
    for (const float resolution : {500.0f, 720.0f}) {
        SCOPED_TRACE(resolution);
        Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_RGB_32, resolution, 0, 0));
        ASSERT_EQ(device->device_configuration().band_height, 1);
        HT_Rendition rendition;
        for (const HT_DCI_Point& at :
             {HT_DCI_Point{0, 0, 0}, HT_DCI_Point{10, 1, 0}, HT_DCI_Point{-3, 9, 0}})
            device->draw_dci_dot(rendition, at);
        for (const auto& [column, row] : marked(*device)) {
            EXPECT_LE(column, device->device_configuration().band_width);
            EXPECT_LE(row, device->device_configuration().band_height);
        }
        EXPECT_GT(marked_pixels(*device), 0);
    }
}

TEST_F(RasterDrawTest, ClippedDotsAreTestedPerPixel)
{
    // A clip region of the left half (x <= 6) of a band image 17 wide.
    HT_Smart_Pointer<HT_Contour_Set_Data> clip(new HT_Contour_Set_Data);
    const HT_Point square[4] = {{0, -100, 0}, {6, -100, 0}, {6, 100, 0}, {0, 100, 0}};
    clip->add_contour(square, 4);
    HT_Rendition rendition;
    rendition.set_clip_region(clip);
    rendition.set_color_index(3);

    const struct
    {
        float resolution;
        HT_DCI_Point at;
        size_t expected;
    } cases[] = {
        {360, {6, 2, 0}, 1}, {360, {7, 2, 0}, 0}, {500, {5, 2, 0}, 4},
        {500, {6, 2, 0}, 2}, {720, {6, 4, 0}, 8}, {720, {4, 4, 0}, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resolution << " x " << c.at.x);
        Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_INDEXED_8, c.resolution, 7, 9));
        device->draw_dci_dot(rendition, c.at);
        const auto pixels = marked(*device);
        EXPECT_EQ(pixels.size(), c.expected);
        for (const auto& [column, row] : pixels)
            EXPECT_LE(column, 6);
    }
    // The device held its reference to the clip region only while it drew.
    EXPECT_EQ(SPMP()->reference_count(clip.get()), 2);
}

// ---- Triangles ----

// Records the dots the fills hand to the dot action instead of drawing them.
std::vector<HT_DCI_Point>& recorded_dots()
{
    static std::vector<HT_DCI_Point> dots;
    return dots;
}

void record_dot(HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point* point, const uint32_t*)
{
    recorded_dots().push_back(*point);
}

// The rows (y) that the recorded dots cover in column x.
std::set<int32_t> rows_at(int32_t x)
{
    std::set<int32_t> rows;
    for (const HT_DCI_Point& p : recorded_dots())
        if (p.x == x)
            rows.insert(p.y);
    return rows;
}

TEST_F(RasterDrawTest, StripFillsEachTriangleOfTheStrip)
{
    Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_RGB_32, 360, 9, 11));
    HT_Rendition rendition;
    rendition.set_color(kRed);
    // Triangles (0, 1, 2) lower left, (1, 2, 3) upper right of the square, (2, 3, 4) above it.
    const HT_DCI_Point strip[5] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}, {0, 8, 0}};
    device->draw_dci_polytriangle(rendition, 2, strip);
    EXPECT_EQ(marked_pixels(*device), 0) << "two points fill nothing";
    device->draw_dci_polytriangle(rendition, 5, strip);
    const int64_t height = device->device_configuration().band_height;
    EXPECT_EQ(pixel(*device, 1, height - 1), rgba(255, 0, 0)) << "first triangle";
    EXPECT_EQ(pixel(*device, 3, height - 3), rgba(255, 0, 0)) << "second triangle";
    EXPECT_EQ(pixel(*device, 1, height - 6), rgba(255, 0, 0)) << "third triangle";
    EXPECT_EQ(pixel(*device, 3, height - 7), 0u) << "outside the strip";
    EXPECT_EQ(pixel(*device, 5, height - 2), 0u) << "outside the strip";
    // The strip covers the square and the triangle above it: 25 + (4 + 3 + 2 + 1) pixels.
    EXPECT_EQ(marked_pixels(*device), 35);
}

TEST_F(RasterDrawTest, TriangleWeightFollowsResolutionAndScale)
{
    const struct
    {
        float resolution;
        float scale;
        size_t weight;
    } cases[] = {
        {720, 0.0f, 72}, {720, -1.0f, 72}, {720, 0.5f, 36}, {360, 0.02f, 1},
        {360, 0.0f, 36}, {500, 1.0f, 50},  {100, 0.01f, 1},
    };
    // A triangle without area, along x: it becomes a line `weight` rows thick.
    const HT_DCI_Point flat[3] = {{2, 50, 0}, {8, 50, 0}, {5, 50, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resolution << " dpi, scale " << c.scale);
        Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_RGB_32, c.resolution, 20, 120));
        device->actions().dci_dot =
            ht_action_record(static_cast<HT_Renderer_Data*>(device.get()), record_dot);
        recorded_dots().clear();
        HT_Rendition rendition;
        rendition.set_line_weight_scale(c.scale);
        device->draw_dci_polytriangle(rendition, 3, flat);
        EXPECT_EQ(rows_at(5).size(), c.weight);
        EXPECT_EQ(rows_at(5).count(50), 1u);
    }
}

TEST_F(RasterDrawTest, ClippedOrPatternedStripsGoToTheStandardDrawing)
{
    // The standard drawing fills with weight 1: a flat triangle stays one row thick at 720 dpi.
    const HT_DCI_Point flat[3] = {{2, 50, 0}, {8, 50, 0}, {5, 50, 0}};
    HT_Smart_Pointer<HT_Contour_Set_Data> everything(new HT_Contour_Set_Data);
    const HT_Point square[4] = {
        {-1000, -1000, 0}, {1000, -1000, 0}, {1000, 1000, 0}, {-1000, 1000, 0}};
    everything->add_contour(square, 4);

    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_RGB_32, 720, 20, 120));
        device->actions().dci_dot =
            ht_action_record(static_cast<HT_Renderer_Data*>(device.get()), record_dot);
        recorded_dots().clear();
        HT_Rendition rendition;
        if (variant == 1)
            rendition.set_clip_region(everything);
        if (variant == 2)
            rendition.set_face_mode(HT_Rendition::face_mode_pattern);
        device->draw_dci_polytriangle(rendition, 3, flat);
        EXPECT_EQ(rows_at(5).size(), variant == 0 ? 72u : 1u);
    }
}

// ---- Clear, cancel, missing and stale band images ----

TEST_F(RasterDrawTest, ClearGivesTheZeroPixelInEveryColourSystem)
{
    for (int32_t color_system :
         {HT_COLOR_SYSTEM_INDEXED_8, HT_COLOR_SYSTEM_RGB_32, HT_COLOR_SYSTEM_BITONAL}) {
        SCOPED_TRACE(color_system);
        Device_Ptr device = plot(small_plot(color_system, 360, 5, 4));
        HT_Rendition rendition;
        rendition.set_color_index(4);
        const HT_DCI_Point triangle[3] = {{0, 0, 0}, {14, 0, 0}, {0, 5, 0}};
        device->draw_dci_polytriangle(rendition, 3, triangle);
        EXPECT_GT(marked_pixels(*device), 0);
        device->clear_drawing_buffer();
        EXPECT_EQ(marked_pixels(*device), 0);
        EXPECT_NE(device->band_image().context(), nullptr);
        // Drawing goes on after a clear.
        device->draw_dci_dot(rendition, HT_DCI_Point{1, 1, 0});
        EXPECT_EQ(marked_pixels(*device), 1);
    }
}

TEST_F(RasterDrawTest, CancelledPlotReleasesTheBandImageAndDrawsNothing)
{
    Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_RGB_32, 360, 5, 4));
    HT_Plotter_IO* output = shoebox_output(*m_host);
    device->take_cancel_query_output();
    HT_Rendition rendition;
    const HT_DCI_Point triangle[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};

    // Two dots are drawn; the third query finds the plot cancelled.
    output->cancel_after_queries(2);
    device->draw_dci_dot(rendition, HT_DCI_Point{1, 1, 0});
    device->draw_dci_dot(rendition, HT_DCI_Point{2, 1, 0});
    EXPECT_EQ(marked_pixels(*device), 2);
    device->draw_dci_dot(rendition, HT_DCI_Point{3, 1, 0});
    EXPECT_EQ(device->band_image().image(), nullptr);
    EXPECT_EQ(RASTER_Driver::current_device(), device.get());

    // Every later action finds the released band image again without harm.
    device->draw_dci_dot(rendition, HT_DCI_Point{3, 1, 0});
    device->draw_dci_polytriangle(rendition, 3, triangle);
    device->clear_drawing_buffer();
    EXPECT_EQ(device->band_image().image(), nullptr);
    output->cancel_after_queries(-1);
    output->request_cancel(false);
}

TEST_F(RasterDrawTest, CancelledOver400DotsAndTrianglesDrawNothing)
{
    // Every colour system: RGB and indexed blocks inside the band image take the short path,
    // bitonal ones the checked path; both ask first.
    for (const int32_t color_system :
         {HT_COLOR_SYSTEM_BITONAL, HT_COLOR_SYSTEM_RGB_32, HT_COLOR_SYSTEM_INDEXED_8})
        for (const float resolution : {500.0f, 720.0f}) {
            SCOPED_TRACE(testing::Message()
                         << "colour system " << color_system << ", " << resolution);
            Device_Ptr device = plot(small_plot(color_system, resolution, 20, 12));
            HT_Plotter_IO* output = shoebox_output(*m_host);
            device->take_cancel_query_output();
            HT_Rendition rendition;
            rendition.set_color(HT_RGBA{0, 0, 0, 255}); // black: a set bit in bitonal
            rendition.set_color_index(7);               // a marked pixel in indexed
            // A block dot inside the band image, then the plot cancelled: the next one releases the
            // band image and draws nothing.
            const HT_DCI_Point inside{8, 6, 0};
            const Raster_Dot_Window& window = device->dot_state().block;
            const bool held = static_cast<uint64_t>(inside.x - window.x_first) < window.x_count &&
                              static_cast<uint64_t>(inside.y - window.y_first) < window.y_count;
            EXPECT_EQ(held, color_system != HT_COLOR_SYSTEM_BITONAL);
            device->draw_dci_dot(rendition, inside);
            ASSERT_NE(device->band_image().image(), nullptr);
            EXPECT_GT(marked_pixels(*device), 0);
            output->request_cancel(true);
            device->draw_dci_dot(rendition, inside);
            EXPECT_EQ(device->band_image().image(), nullptr);
            device->draw_dci_dot(rendition, HT_DCI_Point{1, 1, 0});
            EXPECT_EQ(device->band_image().image(), nullptr);
            const HT_DCI_Point triangle[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
            device->draw_dci_polytriangle(rendition, 3, triangle);
            EXPECT_EQ(device->band_image().image(), nullptr);
            output->request_cancel(false);
        }
}

TEST_F(RasterDrawTest, DrawingWithoutOrWithAStaleBandImageStaysInside)
{
    for (const float resolution : {360.0f, 500.0f, 720.0f}) {
        SCOPED_TRACE(resolution);
        Device_Ptr device =
            configured_device(small_plot(HT_COLOR_SYSTEM_RGB_32, resolution, 3, 2), m_errors);
        HT_Rendition rendition;
        const HT_DCI_Point triangle[3] = {{0, 0, 0}, {12, 0, 0}, {0, 3, 0}};
        // Before any band image exists.
        device->draw_dci_dot(rendition, HT_DCI_Point{1, 1, 0});
        device->draw_dci_polytriangle(rendition, 3, triangle);
        device->clear_drawing_buffer();
        EXPECT_EQ(device->band_image().image(), nullptr);

        // A band image of the small plot, then a larger plot established: the old image is
        // written only inside.
        ASSERT_TRUE(create_band_image(*device));
        HT_Smart_Pointer<HT_Plotter_Definition> larger =
            case_definition(small_plot(HT_COLOR_SYSTEM_RGB_32, resolution, 40, 30), m_errors);
        device->set_plotter_definition(larger.get());
        device->establish_configuration();
        ASSERT_GT(device->device_configuration().band_height, device->band_image().height());
        const int32_t width = device->device_configuration().band_width;
        const int32_t height = device->device_configuration().band_height;
        for (const HT_DCI_Point& at : {HT_DCI_Point{0, 0, 0}, HT_DCI_Point{width, height, 0},
                                       HT_DCI_Point{width, 0, 0}, HT_DCI_Point{0, height, 0}})
            device->draw_dci_dot(rendition, at);
        const HT_DCI_Point big[3] = {{0, 0, 0}, {width, 0, 0}, {0, height, 0}};
        device->draw_dci_polytriangle(rendition, 3, big);
        const Img::Image* image = device->band_image().image();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), 14);
        EXPECT_EQ(image->height(), 4);
        EXPECT_GT(marked_pixels(*device), 0);

        // After a release.
        device->band_image().release();
        device->draw_dci_dot(rendition, HT_DCI_Point{1, 1, 0});
        device->draw_dci_polytriangle(rendition, 3, big);
        device->clear_drawing_buffer();
        EXPECT_EQ(device->band_image().image(), nullptr);
    }
}

} // namespace
