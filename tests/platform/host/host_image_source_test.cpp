// The host's image source object of a shared image: it serves the requested rows and columns, from
// the top, in the requested pixel kind, with transparent pixels and the clip outline as a host
// delivers them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "hrender.h"

namespace {

constexpr HT_RGBA kBlack{0, 0, 0, 255};
constexpr HT_RGBA kWhite{255, 255, 255, 255};
constexpr HT_RGBA kRed{0, 0, 255, 200};
constexpr HT_RGBA kClear{0, 0, 0, 0};

// An image 4 wide and 3 high, rows from the top:
//   black  white  red    clear
//   white  red    clear  black
//   red    clear  black  white
std::unique_ptr<HT_Shared_Image> test_image()
{
    auto image = std::make_unique<HT_Shared_Image>(5, 4, 3);
    const HT_RGBA colors[4] = {kBlack, kWhite, kRed, kClear};
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 4; ++column)
            image->set_pixel(column, row, colors[(column + row) % 4]);
    return image;
}

// A request for source columns x0 to x1 and rows y0 to y1 in the given kind.
HT_Image_Strip_Request request_for(int32_t kind, uint16_t bits, HT_Image_Rect area)
{
    HT_Image_Strip_Request request{};
    request.area = request.area_again = area;
    request.pixel_kind = kind;
    request.bits_per_pixel = bits;
    request.transparent[0] = 42;
    request.transparent[1] = 78;
    request.transparent[2] = 87;
    request.matrix[0] = request.matrix[4] = request.matrix[8] = 1.0;
    return request;
}

// Serves the request and hands the strip back when it goes.
struct Served
{
    Served(const HT_Shared_Image& image, HT_Image_Strip_Request& request)
        : source(*image.image_source())
    {
        strip = source.request(&request, source.user_data, &source.context);
    }
    ~Served()
    {
        if (strip)
            source.release(strip, source.user_data, source.context, 0);
    }
    const uint8_t* row(int i) const { return strip->pixels + i * strip->stride; }

    HT_Image_Source& source;
    HT_Image_Strip* strip;
};

TEST(HostImageSourceTest, FreshImageDescribesItself)
{
    HT_Shared_Image image(9, 7, 5);
    const HT_Image_Source& source = *image.image_source();
    EXPECT_EQ(image.kind(), 9);
    EXPECT_EQ(image.height(), 5);
    EXPECT_EQ(source.area.x0, 0);
    EXPECT_EQ(source.area.y0, 0);
    EXPECT_EQ(source.area.x1, 6);
    EXPECT_EQ(source.area.y1, 4);
    EXPECT_NE(source.request, nullptr);
    EXPECT_NE(source.release, nullptr);
    EXPECT_EQ(source.user_data, &image);
    EXPECT_EQ(source.busy, 0);
    EXPECT_EQ(source.transparent, 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(source.matrix[i], i % 4 == 0 ? 1.0 : 0.0);

    // Placed with its top left pixel at (10, 20): source row 4 (the top) lies at y 20.
    image.place_at(HT_DCI_Point{10, 20, 0});
    EXPECT_EQ(source.matrix[2], 10.0);
    EXPECT_EQ(source.matrix[5], 16.0);
}

TEST(HostImageSourceTest, RgbRowsFromTheTopOfTheRequest)
{
    // Source rows count upward: rows 0 and 1 are image rows 2 and 1; column 4 lies outside.
    HT_Image_Strip_Request request = request_for(HT_IMAGE_KIND_RGB, 32, HT_Image_Rect{1, 0, 4, 1});
    const auto image = test_image();
    Served served(*image, request);
    ASSERT_NE(served.strip, nullptr);
    EXPECT_EQ(served.strip->stride, 16u);
    EXPECT_EQ(served.strip->status[0], 0);
    EXPECT_EQ(served.strip->status[1], 0);
    const std::vector<uint8_t> row0(served.row(0), served.row(0) + 16);
    const std::vector<uint8_t> row1(served.row(1), served.row(1) + 16);
    // Image row 1 from column 1: red, clear, black, outside.
    EXPECT_EQ(row0,
              (std::vector<uint8_t>{255, 0, 0, 200, 42, 78, 87, 0, 0, 0, 0, 255, 42, 78, 87, 0}));
    // Image row 2 from column 1: clear, black, white, outside.
    EXPECT_EQ(row1, (std::vector<uint8_t>{42, 78, 87, 0, 0, 0, 0, 255, 255, 255, 255, 255, 42, 78,
                                          87, 0}));
}

TEST(HostImageSourceTest, IndexesOfTheNearestPaletteColour)
{
    // Palette: entry 254 is exactly red and must never be chosen; entry 3 is nearly red.
    std::vector<uint8_t> palette(768, 128);
    const uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255}, red[3] = {255, 0, 0},
                  near_red[3] = {250, 5, 5};
    std::memcpy(&palette[3 * 1], black, 3);
    std::memcpy(&palette[3 * 2], white, 3);
    std::memcpy(&palette[3 * 3], near_red, 3);
    std::memcpy(&palette[3 * 254], red, 3);
    HT_Image_Strip_Request request =
        request_for(HT_IMAGE_KIND_INDEXED, 8, HT_Image_Rect{0, 2, 3, 2});
    ht_set_code16(request.transparent, 254);
    request.palette = palette.data();
    const auto image = test_image();
    Served served(*image, request);
    ASSERT_NE(served.strip, nullptr);
    EXPECT_EQ(served.strip->stride, 4u);
    const std::vector<uint8_t> row(served.row(0), served.row(0) + 4);
    EXPECT_EQ(row, (std::vector<uint8_t>{1, 2, 3, 254}));
}

TEST(HostImageSourceTest, BitonalCodesByLightness)
{
    // Image row 0: black, white, red (dark), clear.
    HT_Image_Strip_Request one_bit =
        request_for(HT_IMAGE_KIND_BITONAL, 1, HT_Image_Rect{0, 2, 3, 2});
    ht_set_code16(one_bit.background, 0);
    ht_set_code16(one_bit.transparent, 0);
    ht_set_code16(one_bit.foreground, 1);
    {
        const auto image = test_image();
        Served served(*image, one_bit);
        ASSERT_NE(served.strip, nullptr);
        EXPECT_EQ(served.strip->stride, 4u);
        EXPECT_EQ(served.row(0)[0], 0xA0); // 1010
    }
    HT_Image_Strip_Request two_bit =
        request_for(HT_IMAGE_KIND_INDEXED, 2, HT_Image_Rect{0, 2, 3, 2});
    ht_set_code16(two_bit.background, 1);
    ht_set_code16(two_bit.transparent, 0);
    ht_set_code16(two_bit.foreground, 2);
    const auto image = test_image();
    Served served(*image, two_bit);
    ASSERT_NE(served.strip, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(served.row(0), served.row(0) + 4),
              (std::vector<uint8_t>{2, 1, 2, 0}));
}

TEST(HostImageSourceTest, PixelsOutsideTheClipOutlineAreTransparent)
{
    // The image placed with its top left pixel at (100, 50); the outline keeps x 101 to 102.
    const auto owned = test_image();
    HT_Shared_Image& image = *owned;
    image.place_at(HT_DCI_Point{100, 50, 0});
    const int32_t outline[8] = {101, 0, 102, 0, 102, 100, 101, 100};
    const int32_t counts[1] = {4};
    HT_Image_Strip_Request request = request_for(HT_IMAGE_KIND_RGB, 32, HT_Image_Rect{0, 1, 3, 1});
    std::memcpy(request.matrix, image.image_source()->matrix, sizeof request.matrix);
    request.clip_points = outline;
    request.clip_contours = 1;
    request.clip_point_counts = counts;
    Served served(image, request);
    ASSERT_NE(served.strip, nullptr);
    // Image row 1: white, red, clear, black; only columns 1 and 2 lie inside.
    const uint8_t* row = served.row(0);
    EXPECT_EQ(row[3], 0);
    EXPECT_EQ(row[4], 255);
    EXPECT_EQ(row[7], 200);
    EXPECT_EQ(row[11], 0);
    EXPECT_EQ(row[15], 0);
}

TEST(HostImageSourceTest, RefusesRequestsItCannotServe)
{
    std::vector<uint8_t> palette(768, 0);
    const struct
    {
        const char* name;
        int32_t kind;
        uint16_t bits;
        HT_Image_Rect area;
        const uint8_t* palette;
    } cases[] = {
        {"NoColumns", HT_IMAGE_KIND_RGB, 32, {3, 0, 2, 1}, nullptr},
        {"NoRows", HT_IMAGE_KIND_RGB, 32, {0, 1, 2, 0}, nullptr},
        {"UnknownKind", HT_IMAGE_KIND_RGB, 8, {0, 0, 1, 1}, nullptr},
        {"IndexesWithoutPalette", HT_IMAGE_KIND_INDEXED, 8, {0, 0, 1, 1}, nullptr},
        {"AbsurdSize", HT_IMAGE_KIND_INDEXED, 8, {INT32_MIN, 0, INT32_MAX, 0}, palette.data()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HT_Image_Strip_Request request = request_for(c.kind, c.bits, c.area);
        request.palette = c.palette;
        const auto image = test_image();
        Served served(*image, request);
        EXPECT_EQ(served.strip, nullptr);
    }
}

} // namespace
