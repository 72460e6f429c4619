// The image actions: the three row actions and the two shared-image dispatchers, driven through the
// renderer as the host drives them.
//
// Invariants checked below:
// 1. Each colour system installs its own row action; a later colour system installs only its own,
//    and the dispatchers are installed by the constructor.
// 2. A row image whose corner 1 lies in the band image covers the rectangle of its two corners, in
//    either order, source row 0 at the top; whatever of it lies outside the band image is cut off,
//    and nothing else of the band image changes. A corner 1 outside drops the whole image.
// 3. Indexed rows take the picture's index substitutions (the first match, never chained) or the
//    black index; RGB pixels are reordered, black and white exchanged, and substituted; bitonal
//    rows go in unchanged, or to the host when their format is not the renderer's.
// 4. The RGB action writes row bytes / 4 pixels per row when row bytes are positive, else w.
// 5. The dispatchers send the device's own image kind to the device-drawn path with the image's
//    bottom row as the point, every other kind to the host's standard drawing; they do not ask
//    about cancelling, while the row actions release the band image of a cancelled plot.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "raster_driver_test_access.h"
#include "raster_test_support.h"
#include "rasterdraw.h"

using namespace raster_test;

namespace {

// A white back colour and the given custom items.
Plot_Setup small_plot(int32_t color_system, int32_t width, int32_t height,
                      std::vector<Custom_Item> items = {})
{
    Plot_Setup setup;
    setup.color_system = color_system;
    setup.area = area_for_dots(width, height, 360);
    items.push_back(long_item(u"RASTER_RGB_Back_Color", 0xFFFFFF));
    setup.custom_items = std::move(items);
    return setup;
}

class RasterImageTest : public Raster_Drawing_Test
{
protected:
};

// ---- Installation ----

TEST_F(RasterImageTest, EachColourSystemInstallsItsRowAction)
{
    Device_Ptr device = configured_device(small_plot(HT_COLOR_SYSTEM_BITONAL, 3, 3), m_errors);
    const HT_Action_Records& records = device->actions();
    expect_action_record(records.dci_image, device.get(), &raster_plotter_draw_dci_image);
    expect_action_record(records.dc_image, device.get(), &raster_plotter_draw_dc_image);
    expect_action_record(records.dci_bitonal_image, device.get(),
                         &raster_plotter_draw_dci_bitonal_image);
    EXPECT_TRUE(records.index8_image.action == nullptr);
    EXPECT_TRUE(records.rgb32_image.action == nullptr);

    // Later definitions add the actions of their colour systems and leave the others.
    for (const int32_t color_system : {HT_COLOR_SYSTEM_INDEXED_8, HT_COLOR_SYSTEM_RGB_32}) {
        HT_Smart_Pointer<HT_Plotter_Definition> definition =
            case_definition(small_plot(color_system, 3, 3), m_errors);
        device->set_plotter_definition(definition.get());
    }
    expect_action_record(records.index8_image, device.get(), &raster_plotter_draw_index8_image);
    expect_action_record(records.rgb32_image, device.get(), &raster_plotter_draw_rgb32_image);
    expect_action_record(records.dci_bitonal_image, device.get(),
                         &raster_plotter_draw_dci_bitonal_image);
}

// ---- Rectangles ----

// Band image 24 x 11 pixels: band width 23, band height 10.
constexpr int32_t kPrintableWidth = 13;
constexpr int32_t kPrintableHeight = 9;

struct Rectangle_Case
{
    const char* name;
    HT_DCI_Point corner1;
    HT_DCI_Point corner2;
    bool drawn;
};

const Rectangle_Case kRectangleCases[] = {
    {"Inside", {3, 7, 0}, {9, 4, 0}, true},
    {"CornersReversed", {9, 4, 0}, {3, 7, 0}, true},
    {"SinglePixel", {4, 4, 0}, {4, 4, 0}, true},
    {"Corner1AtOrigin", {0, 0, 0}, {2, 1, 0}, true},
    {"Corner1AtFarCorner", {23, 10, 0}, {20, 8, 0}, true},
    {"Corner2BeyondRight", {20, 5, 0}, {40, 3, 0}, true},
    {"Corner2BeyondLeft", {2, 5, 0}, {-7, 6, 0}, true},
    {"Corner2BelowBottom", {5, 2, 0}, {8, -6, 0}, true},
    {"Corner2AboveTop", {5, 8, 0}, {7, 19, 0}, true},
    {"Corner2FarRightAndBelow", {20, 3, 0}, {INT32_MAX, INT32_MIN + 5, 0}, true},
    {"Corner1LeftOutside", {-1, 5, 0}, {5, 5, 0}, false},
    {"Corner1RightOutside", {24, 5, 0}, {20, 5, 0}, false},
    {"Corner1BelowOutside", {3, -1, 0}, {3, 2, 0}, false},
    {"Corner1AboveOutside", {3, 11, 0}, {3, 9, 0}, false},
};

// The source pixel of row i, column j: never the zero pixel, different from its neighbours.
uint8_t source_index(int64_t i, int64_t j)
{
    return static_cast<uint8_t>(1 + (i * 31 + j * 7) % 250);
}
HT_RGBA source_color(int64_t i, int64_t j)
{
    return HT_RGBA{static_cast<uint8_t>(10 + j), static_cast<uint8_t>(100 + i),
                   static_cast<uint8_t>(7 * i + j), static_cast<uint8_t>(200 + i)};
}
bool source_bit(int64_t i, int64_t j)
{
    return (i + 2 * j) % 3 == 0;
}

TEST_F(RasterImageTest, RowImagesCoverTheirRectangleCutToTheBandImage)
{
    for (const int32_t color_system :
         {HT_COLOR_SYSTEM_INDEXED_8, HT_COLOR_SYSTEM_RGB_32, HT_COLOR_SYSTEM_BITONAL}) {
        for (const Rectangle_Case& c : kRectangleCases) {
            SCOPED_TRACE(testing::Message() << c.name << " in colour system " << color_system);
            Device_Ptr device = plot(small_plot(color_system, kPrintableWidth, kPrintableHeight));
            ASSERT_EQ(device->device_configuration().band_width, 23);
            ASSERT_EQ(device->device_configuration().band_height, 10);
            const int64_t height = device->device_configuration().band_height;
            const int64_t x1 = c.corner1.x, x2 = c.corner2.x;
            const int64_t r1 = height - c.corner1.y, r2 = height - c.corner2.y;
            const int64_t left = std::min(x1, x2);
            const int64_t top = std::min(r1, r2);
            // The host's rows: at most 256 pixels and 64 rows are ever read here.
            const int64_t width = std::min<int64_t>(std::llabs(x1 - x2) + 1, 256);
            const int64_t rows = std::min<int64_t>(std::llabs(r1 - r2) + 1, 64);

            std::vector<uint8_t> source;
            int32_t row_bytes = 0;
            HT_Rendition rendition;
            if (color_system == HT_COLOR_SYSTEM_INDEXED_8) {
                row_bytes = static_cast<int32_t>(width);
                for (int64_t i = 0; i < rows; ++i)
                    for (int64_t j = 0; j < width; ++j)
                        source.push_back(source_index(i, j));
                device->draw_index8_image(rendition, c.corner1, c.corner2, row_bytes,
                                          source.data());
            } else if (color_system == HT_COLOR_SYSTEM_RGB_32) {
                row_bytes = static_cast<int32_t>(4 * width);
                for (int64_t i = 0; i < rows; ++i)
                    for (int64_t j = 0; j < width; ++j) {
                        const HT_RGBA color = source_color(i, j);
                        source.insert(source.end(), {color.b, color.g, color.r, color.a});
                    }
                device->draw_rgb32_image(rendition, c.corner1, c.corner2, row_bytes, source.data());
            } else {
                row_bytes = static_cast<int32_t>((width + 7) / 8);
                source.assign(static_cast<size_t>(rows * row_bytes), 0);
                for (int64_t i = 0; i < rows; ++i)
                    for (int64_t j = 0; j < width; ++j)
                        if (source_bit(i, j))
                            source[static_cast<size_t>(i * row_bytes + j / 8)] |=
                                static_cast<uint8_t>(0x80u >> (j % 8));
                device->draw_dci_bitonal_image(rendition, c.corner1, c.corner2, row_bytes,
                                               source.data(),
                                               device->current_options().bitonal_format());
            }

            int64_t drawn = 0;
            for (int64_t row = 0; row <= height; ++row) {
                for (int64_t column = 0; column <= device->device_configuration().band_width;
                     ++column) {
                    const int64_t i = row - top, j = column - left;
                    uint32_t expected = 0;
                    if (c.drawn && i >= 0 && i < rows && j >= 0 && j < width) {
                        ++drawn;
                        if (color_system == HT_COLOR_SYSTEM_INDEXED_8) {
                            expected = source_index(i, j);
                        } else if (color_system == HT_COLOR_SYSTEM_RGB_32) {
                            const HT_RGBA color = source_color(i, j);
                            expected = rgba(color.r, color.g, color.b, color.a);
                        } else {
                            expected = source_bit(i, j);
                        }
                    }
                    ASSERT_EQ(pixel(*device, column, row), expected)
                        << "column " << column << ", row " << row;
                }
            }
            EXPECT_EQ(drawn > 0, c.drawn);
        }
    }
}

TEST_F(RasterImageTest, IndexedExampleLandsWhereTheCornersSay)
{
    // Corner 1 at (10, 100), corner 2 at (13, 98): 3 rows of 4 pixels.
    Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_INDEXED_8, 20, 101));
    const int64_t height = device->device_configuration().band_height;
    const uint8_t rows[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    device->draw_index8_image(HT_Rendition(), HT_DCI_Point{10, 100, 0}, HT_DCI_Point{13, 98, 0}, 4,
                              rows);
    EXPECT_EQ(pixel(*device, 10, height - 100), 1u);
    EXPECT_EQ(pixel(*device, 13, height - 100), 4u);
    EXPECT_EQ(pixel(*device, 10, height - 98), 9u);
    EXPECT_EQ(pixel(*device, 13, height - 98), 12u);
    EXPECT_EQ(marked_pixels(*device), 12);
}

// ---- Colour substitutions ----

// Custom items that leave the change-colour flag on: set 1 complete (red to green), draw-to-black
// as given.
std::vector<Custom_Item> substitution_items(bool to_black)
{
    return {boolean_item(u"RASTER_ChangeColor", true), boolean_item(u"RASTER_Draw2Black", to_black),
            boolean_item(u"RASTER_ConvertColor1", true),
            long_item(u"RASTER_RGB_Compare1_IndexColor", 0x0000FF),
            long_item(u"RASTER_RGB_Swap1_IndexColor", 0x00FF00)};
}

TEST_F(RasterImageTest, IndexedRowsTakeThePicturesSubstitutions)
{
    const uint8_t row[6] = {5, 9, 3, 0, 254, 255};
    const struct
    {
        const char* name;
        std::vector<Custom_Item> items;
        std::vector<uint8_t> expected;
    } cases[] = {
        // 5 -> 9 and 9 -> 2, but never 5 -> 2.
        {"Substitutions", substitution_items(false), {9, 2, 3, 0, 254, 255}},
        {"DrawToBlack", substitution_items(true), {217, 217, 217, 0, 217, 217}},
        {"ChangeColourOff", {}, {5, 9, 3, 0, 254, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_INDEXED_8, 7, 3, c.items));
        Raster_Driver_Test_Access::set_index_substitutions(*device, {5, 9, -1}, {9, 2, 7}, 217);
        device->draw_index8_image(HT_Rendition(), HT_DCI_Point{1, 2, 0}, HT_DCI_Point{6, 2, 0}, 6,
                                  row);
        for (int64_t j = 0; j < 6; ++j)
            EXPECT_EQ(pixel(*device, 1 + j, device->device_configuration().band_height - 2),
                      c.expected[j])
                << "pixel " << j;
    }
}

TEST_F(RasterImageTest, RgbPixelsAreReorderedExchangedAndSubstituted)
{
    // Memory bytes blue, green, red, alpha.
    const struct
    {
        const char* name;
        std::vector<Custom_Item> items;
        uint8_t source[4];
        uint32_t expected;
    } cases[] = {
        {"Reordered", {}, {10, 20, 30, 40}, rgba(30, 20, 10, 40)},
        {"BlackWithAlpha128", {}, {0, 0, 0, 128}, rgba(255, 255, 255, 128)},
        {"White", {}, {255, 255, 255, 7}, rgba(0, 0, 0, 7)},
        {"DrawToBlack", substitution_items(true), {10, 20, 30, 40}, rgba(255, 255, 255, 40)},
        {"RedBecomesGreen", substitution_items(false), {0, 0, 255, 9}, rgba(0, 255, 0, 9)},
        {"OtherColoursStay", substitution_items(false), {0, 0, 254, 9}, rgba(254, 0, 0, 9)},
        // Compare colour 0 (stored black) matches black pixels; a swap value of 0xFFFFFF is stored
        // as 0, 0, 0 and written as black, 255, 255, 255.
        {"BlackSwappedToStoredBlack",
         {boolean_item(u"RASTER_ChangeColor", true), boolean_item(u"RASTER_ConvertColor2", true),
          long_item(u"RASTER_RGB_Compare2_IndexColor", 0x000000),
          long_item(u"RASTER_RGB_Swap2_IndexColor", 0xFFFFFF)},
         {0, 0, 0, 3},
         rgba(255, 255, 255, 3)},
        {"FirstSetWins",
         {boolean_item(u"RASTER_ChangeColor", true), boolean_item(u"RASTER_ConvertColor1", true),
          long_item(u"RASTER_RGB_Compare1_IndexColor", 0x0000FF),
          long_item(u"RASTER_RGB_Swap1_IndexColor", 0x00FF00),
          boolean_item(u"RASTER_ConvertColor2", true),
          long_item(u"RASTER_RGB_Compare2_IndexColor", 0x0000FF),
          long_item(u"RASTER_RGB_Swap2_IndexColor", 0xFF0000)},
         {0, 0, 255, 255},
         rgba(0, 255, 0, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_RGB_32, 5, 3, c.items));
        device->draw_rgb32_image(HT_Rendition(), HT_DCI_Point{2, 1, 0}, HT_DCI_Point{2, 1, 0}, 4,
                                 c.source);
        EXPECT_EQ(pixel(*device, 2, device->device_configuration().band_height - 1), c.expected);
        EXPECT_EQ(marked_pixels(*device), 1);
    }
}

TEST_F(RasterImageTest, RgbRowsFollowTheRowBytes)
{
    // A rectangle 3 pixels wide and 2 rows high; the source holds 8 pixels numbered by red.
    std::vector<uint8_t> source;
    for (uint8_t k = 1; k <= 8; ++k)
        source.insert(source.end(), {0, 0, k, 255});
    const struct
    {
        int32_t row_bytes;
        std::vector<uint8_t> row0; // red of the pixels written in each row
        std::vector<uint8_t> row1;
    } cases[] = {
        {0, {1, 2, 3}, {4, 5, 6}},        // w pixels, rows 4w apart
        {-8, {1, 2, 3}, {4, 5, 6}},       // the same
        {16, {1, 2, 3, 4}, {5, 6, 7, 8}}, // 4w + 4: w + 1 pixels
        {15, {1, 2, 3}, {4, 5, 6}},       // 3 pixels, rows 12 bytes apart
        {4, {1}, {2}},                    // fewer pixels than the rectangle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row_bytes);
        Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_RGB_32, 7, 3));
        const int64_t height = device->device_configuration().band_height;
        device->draw_rgb32_image(HT_Rendition(), HT_DCI_Point{1, 3, 0}, HT_DCI_Point{3, 2, 0},
                                 c.row_bytes, source.data());
        for (size_t j = 0; j < c.row0.size(); ++j) {
            EXPECT_EQ(pixel(*device, 1 + j, height - 3), rgba(c.row0[j], 0, 0));
            EXPECT_EQ(pixel(*device, 1 + j, height - 2), rgba(c.row1[j], 0, 0));
        }
        EXPECT_EQ(marked_pixels(*device), static_cast<int64_t>(2 * c.row0.size()));
    }
}

TEST_F(RasterImageTest, BitonalRowsOfAnotherFormatGoToTheHost)
{
    // Two rows of 6 pixels, all set; the renderer's format sets black (white back colour).
    const uint8_t rows[2] = {0xFC, 0xFC};
    for (const bool same_format : {true, false}) {
        for (const HT_DCI_Point corner1 : {HT_DCI_Point{1, 2, 0}, HT_DCI_Point{-1, 2, 0}}) {
            SCOPED_TRACE(testing::Message()
                         << "same format " << same_format << ", corner 1 x " << corner1.x);
            Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_BITONAL, 7, 3));
            ASSERT_EQ(device->current_options().bitonal_format().code,
                      HT_Bitonal_Format::SET_BIT_BLACK);
            HT_Bitonal_Format format;
            format.code =
                same_format ? HT_Bitonal_Format::SET_BIT_BLACK : HT_Bitonal_Format::SET_BIT_WHITE;
            const HT_DCI_Point corner2{corner1.x + 5, 1, 0};
            device->draw_dci_bitonal_image(HT_Rendition(), corner1, corner2, 1, rows, format);
            // Copied unchanged: 12 bits set. The host draws set bits white (its dots clear the
            // bits) and needs no corner inside: with a band image full of set bits, it clears the
            // visible part.
            if (same_format) {
                EXPECT_EQ(marked_pixels(*device), corner1.x < 0 ? 0 : 12);
            } else {
                EXPECT_EQ(marked_pixels(*device), 0);
                for (int64_t row = 0; row <= device->device_configuration().band_height; ++row)
                    for (int64_t column = 0; column <= device->device_configuration().band_width;
                         ++column)
                        device->band_image().context()->put1(column, row, true);
                const int64_t all = (device->device_configuration().band_width + 1) *
                                    (device->device_configuration().band_height + 1);
                device->draw_dci_bitonal_image(HT_Rendition(), corner1, corner2, 1, rows, format);
                EXPECT_EQ(marked_pixels(*device), all - (corner1.x < 0 ? 10 : 12));
            }
        }
    }
}

// ---- Cancelling ----

TEST_F(RasterImageTest, CancelledRowActionsReleaseTheBandImage)
{
    const uint8_t rows[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (const int32_t color_system :
         {HT_COLOR_SYSTEM_INDEXED_8, HT_COLOR_SYSTEM_RGB_32, HT_COLOR_SYSTEM_BITONAL}) {
        SCOPED_TRACE(color_system);
        Device_Ptr device = plot(small_plot(color_system, 5, 4));
        HT_Plotter_IO* output = shoebox_output(*m_host);
        device->take_cancel_query_output();
        output->request_cancel(true);
        const HT_DCI_Point corner{1, 1, 0};
        if (color_system == HT_COLOR_SYSTEM_INDEXED_8)
            device->draw_index8_image(HT_Rendition(), corner, corner, 1, rows);
        else if (color_system == HT_COLOR_SYSTEM_RGB_32)
            device->draw_rgb32_image(HT_Rendition(), corner, corner, 4, rows);
        else
            device->draw_dci_bitonal_image(HT_Rendition(), corner, corner, 1, rows,
                                           device->current_options().bitonal_format());
        EXPECT_EQ(device->band_image().image(), nullptr);
        EXPECT_EQ(RASTER_Driver::current_device(), device.get());
        output->request_cancel(false);
    }
}

// ---- Dispatchers ----

// Counts the requests of an image source by standing between it and the device.
struct Request_Counter
{
    explicit Request_Counter(HT_Image_Source& source)
        : source(source), request(source.request), user_data(source.user_data)
    {
        source.request = &Request_Counter::count;
        source.user_data = this;
        source.release = &Request_Counter::give_back;
    }

    static HT_Image_Strip* count(HT_Image_Strip_Request* request, void* self, void** context)
    {
        auto* counter = static_cast<Request_Counter*>(self);
        ++counter->requests;
        return counter->request(request, counter->user_data, context);
    }
    static void give_back(HT_Image_Strip* strip, void* self, void* context, int32_t reserved)
    {
        auto* counter = static_cast<Request_Counter*>(self);
        counter->release(strip, counter->user_data, context, reserved);
    }

    HT_Image_Source& source;
    HT_Image_Strip_Request_Callback request;
    HT_Image_Strip_Release_Callback release = source.release;
    void* user_data;
    int requests = 0;
};

TEST_F(RasterImageTest, DispatchersRouteByImageKind)
{
    // An image 3 wide and 50 high, red at the top row, blue at the bottom row, green between.
    const int32_t other_kind = kBuild.device_image_kind == 8 ? 9 : 8;
    for (const int32_t kind : {kBuild.device_image_kind, other_kind, 0}) {
        for (const bool floating : {false, true}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << (floating ? " float" : " int"));
            Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_RGB_32, 110, 510));
            HT_Shared_Image image(kind, 3, 50);
            for (int32_t row = 0; row < 50; ++row)
                for (int32_t column = 0; column < 3; ++column)
                    image.set_pixel(column, row,
                                    row == 0    ? HT_RGBA{0, 0, 255, 255}
                                    : row == 49 ? HT_RGBA{255, 0, 0, 255}
                                                : HT_RGBA{0, 255, 0, 255});
            Request_Counter counter(*image.image_source());
            const int32_t pages = device->page_counter();
            if (floating)
                device->draw_dc_image(HT_Rendition(), HT_Point{100.9f, 500.7f, 0.0f}, image);
            else
                device->draw_dci_image(HT_Rendition(), HT_DCI_Point{100, 500, 0}, image);

            const bool own_kind = kind == kBuild.device_image_kind;
            EXPECT_EQ(counter.requests, own_kind ? 1 : 0);
            EXPECT_EQ(device->page_counter(), own_kind ? pages + 1 : pages);
            // Either way the top row lands at y 500 and the bottom row at y 451.
            const int64_t height = device->device_configuration().band_height;
            EXPECT_EQ(pixel(*device, 100, height - 500), rgba(255, 0, 0));
            EXPECT_EQ(pixel(*device, 102, height - 451), rgba(0, 0, 255));
            EXPECT_EQ(pixel(*device, 101, height - 470), rgba(0, 255, 0));
            EXPECT_EQ(marked_pixels(*device), 150);
            EXPECT_EQ(RASTER_Driver::current_device(), device.get());
        }
    }
}

TEST_F(RasterImageTest, DispatchersDoNotAskAboutCancelling)
{
    Device_Ptr device = plot(small_plot(HT_COLOR_SYSTEM_INDEXED_8, 9, 9));
    HT_Plotter_IO* output = shoebox_output(*m_host);
    device->take_cancel_query_output();
    HT_Shared_Image image(kBuild.device_image_kind == 8 ? 9 : 8, 2, 2);
    image.set_pixel(0, 0, HT_RGBA{0, 0, 0, 255});
    const long queries = output->cancel_queries();
    device->draw_dci_image(HT_Rendition(), HT_DCI_Point{1, 3, 0}, image);
    // The standard drawing's dot asked; the dispatcher itself did not.
    EXPECT_EQ(output->cancel_queries(), queries + 1);
    EXPECT_EQ(marked_pixels(*device), 1);
}

} // namespace
