// The row conversion for the band renderer:
//  1. swap_black_white exchanges only pure black and pure white;
//  2. every pixel kind converts as one pixel at a time would (seeded images of odd sizes): 32 bits
//     with black and white exchanged and, in greys, colours to their grey; 8 bits through the RGB
//     table; 1 bit set black and clear white; with every vector unit the processor has;
//  3. rows come from the top, one per call, never more pixels than a row holds, and a reader
//     refuses an image of another pixel kind than its depth.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster_row_reader.h"

namespace {

using Packed = uint32_t;

Packed packed(uint8_t red, uint8_t green, uint8_t blue)
{
    return red | (green << 8) | (blue << 16);
}

struct Test_Image
{
    Test_Image(Img::PixelType type, int64_t width, int64_t height)
        : model(3, static_cast<int32_t>(type),
                type == Img::PixelType::Bit1     ? 1
                : type == Img::PixelType::Index8 ? 8
                                                 : 32),
          image(Img::Size{width, height}, &model, Img::ImagePixel(type), 5),
          context(image.createContext(Img::AccessMode::Write, 4))
    {
    }
    Img::DataModel model;
    Img::Image image;
    std::unique_ptr<Img::ImageContext> context;
};

// Converts every row through the reader: width pixels each.
std::vector<Packed> read_all(Raster_Row_Reader& reader, int32_t depth, bool greys, int64_t width,
                             int64_t height)
{
    std::vector<Packed> pixels(static_cast<std::size_t>(width * height));
    for (int64_t row = 0; row < height; ++row) {
        EXPECT_TRUE(reader.read_row(depth, greys, static_cast<int32_t>(row),
                                    static_cast<int32_t>(width),
                                    reinterpret_cast<uint8_t*>(pixels.data() + row * width)));
    }
    return pixels;
}

// The vector units up to the widest this processor has.
std::vector<Raster_Vector_Unit> units_here()
{
    std::vector<Raster_Vector_Unit> units;
    for (Raster_Vector_Unit unit :
         {Raster_Vector_Unit::plain, Raster_Vector_Unit::avx2, Raster_Vector_Unit::avx512})
        if (unit <= raster_widest_vector_unit())
            units.push_back(unit);
    return units;
}

TEST(SwapBlackWhiteTest, OnlyPureBlackAndWhite)
{
    const struct
    {
        uint8_t in[3];
        uint8_t out[3];
    } cases[] = {
        {{0, 0, 0}, {255, 255, 255}},       {{255, 255, 255}, {0, 0, 0}},
        {{255, 255, 254}, {255, 255, 254}}, {{0, 0, 1}, {0, 0, 1}},
        {{255, 0, 0}, {255, 0, 0}},         {{128, 128, 128}, {128, 128, 128}},
    };
    for (const auto& c : cases) {
        uint8_t r = c.in[0], g = c.in[1], b = c.in[2];
        swap_black_white(r, g, b);
        EXPECT_EQ(r, c.out[0]);
        EXPECT_EQ(g, c.out[1]);
        EXPECT_EQ(b, c.out[2]);
    }
}

TEST(RasterBitDepthTest, OfEachColourSystem)
{
    EXPECT_EQ(raster_bit_depth(HT_COLOR_SYSTEM_INDEXED_8), 8);
    EXPECT_EQ(raster_bit_depth(HT_COLOR_SYSTEM_RGB_32), 24);
    EXPECT_EQ(raster_bit_depth(HT_COLOR_SYSTEM_BITONAL), 1);
    EXPECT_EQ(raster_bit_depth(3), 0);
}

TEST(RasterRowReaderTest, RgbRows)
{
    // Stored values (red in the low byte) and what is sent, in colour and in greys.
    const struct
    {
        uint32_t stored;
        Packed colour;
        Packed greys;
    } cases[] = {
        {0x00000000, packed(255, 255, 255), packed(255, 255, 255)}, // white paper
        {0xFFFFFFFF, packed(0, 0, 0), packed(0, 0, 0)},             // black
        {0x00FFFFFF, packed(0, 0, 0), packed(0, 0, 0)},             // alpha is not looked at
        {0xFF0000FF, packed(255, 0, 0), packed(76, 76, 76)},
        {0x0000FF00, packed(0, 255, 0), packed(150, 150, 150)},
        {0x00FF0000, packed(0, 0, 255), packed(28, 28, 28)},
        {0x000A0A0A, packed(10, 10, 10), packed(10, 10, 10)}, // a grey stays
        {0x00FFFFFE, packed(254, 255, 255), packed(254, 254, 254)},
    };
    Test_Image source(Img::PixelType::Rgba32, std::size(cases), 2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        source.context->put32(static_cast<int64_t>(i), 0, cases[i].stored);
        source.context->put32(static_cast<int64_t>(i), 1, cases[i].stored);
    }
    std::unique_ptr<Raster_Row_Reader> reader =
        Raster_Row_Reader::open(&source.image, 24, raster_rgb_table());
    ASSERT_TRUE(reader);
    const int32_t width = static_cast<int32_t>(std::size(cases));
    std::vector<Packed> colour(std::size(cases)), greys(std::size(cases));
    ASSERT_TRUE(reader->read_row(24, false, 0, width, reinterpret_cast<uint8_t*>(colour.data())));
    ASSERT_TRUE(reader->read_row(24, true, 1, width, reinterpret_cast<uint8_t*>(greys.data())));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << std::hex << cases[i].stored);
        EXPECT_EQ(colour[i], cases[i].colour);
        EXPECT_EQ(greys[i], cases[i].greys);
    }
}

TEST(RasterRowReaderTest, IndexedRowsGoThroughTheRgbTable)
{
    Raster_RGB_Table table{};
    for (int k = 0; k < 256; ++k)
        table[static_cast<std::size_t>(k)] = Raster_RGB{k, 255 - k, (k * 7) & 0xFF};
    Test_Image source(Img::PixelType::Index8, 256, 1);
    for (int k = 0; k < 256; ++k)
        source.context->put8(k, 0, static_cast<uint8_t>(255 - k));
    std::unique_ptr<Raster_Row_Reader> reader = Raster_Row_Reader::open(&source.image, 8, table);
    ASSERT_TRUE(reader);
    // The reader took the table as it stood: a later change does not reach this job.
    table[0] = Raster_RGB{1, 2, 3};
    const std::vector<Packed> pixels = read_all(*reader, 8, false, 256, 1);
    for (int k = 0; k < 256; ++k) {
        const int index = 255 - k;
        EXPECT_EQ(pixels[static_cast<std::size_t>(k)],
                  packed(static_cast<uint8_t>(index), static_cast<uint8_t>(255 - index),
                         static_cast<uint8_t>((index * 7) & 0xFF)))
            << "index " << index;
    }
}

TEST(RasterRowReaderTest, BitonalRowsSetBitIsBlack)
{
    Test_Image source(Img::PixelType::Bit1, 8, 1);
    source.context->put1(0, 0, true); // the byte 0x80
    std::unique_ptr<Raster_Row_Reader> reader =
        Raster_Row_Reader::open(&source.image, 1, raster_rgb_table());
    ASSERT_TRUE(reader);
    const std::vector<Packed> pixels = read_all(*reader, 1, false, 8, 1);
    EXPECT_EQ(pixels[0], packed(0, 0, 0));
    for (std::size_t k = 1; k < 8; ++k)
        EXPECT_EQ(pixels[k], packed(255, 255, 255)) << k;
}

// Every kind against a pixel-at-a-time reference, over seeded images of odd sizes.
TEST(RasterRowReaderTest, MatchesOnePixelAtATime)
{
    // Widths of 16 and 64 and more reach the conversions that go in blocks of pixels, with a rest.
    const int64_t sizes[][2] = {{1, 1},  {1, 2},  {7, 1},  {3, 3},   {11, 13}, {16, 2},
                                {17, 5}, {33, 3}, {64, 2}, {129, 3}, {203, 2}};
    Raster_RGB_Table table{};
    for (int k = 0; k < 256; ++k)
        table[static_cast<std::size_t>(k)] = Raster_RGB{(k * 13) & 0xFF, (k * 29) & 0xFF, k};
    std::mt19937 random(20240607);
    for (Img::PixelType type :
         {Img::PixelType::Rgba32, Img::PixelType::Index8, Img::PixelType::Bit1}) {
        const int32_t depth = type == Img::PixelType::Rgba32   ? 24
                              : type == Img::PixelType::Index8 ? 8
                                                               : 1;
        for (bool greys : {false, true}) {
            for (const auto& size : sizes) {
                SCOPED_TRACE(testing::Message() << "depth " << depth << (greys ? " greys " : " ")
                                                << size[0] << " x " << size[1]);
                Test_Image source(type, size[0], size[1]);
                std::vector<Packed> expected;
                for (int64_t row = 0; row < size[1]; ++row) {
                    for (int64_t column = 0; column < size[0]; ++column) {
                        const uint32_t value = random();
                        if (type == Img::PixelType::Rgba32) {
                            const uint32_t stored = value % 5 == 0   ? 0
                                                    : value % 5 == 1 ? 0xFFFFFFFFu
                                                                     : value;
                            source.context->put32(column, row, stored);
                            uint8_t r = static_cast<uint8_t>(stored);
                            uint8_t g = static_cast<uint8_t>(stored >> 8);
                            uint8_t b = static_cast<uint8_t>(stored >> 16);
                            swap_black_white(r, g, b);
                            if (greys && !(r == g && g == b))
                                r = g = b = static_cast<uint8_t>((30 * r + 59 * g + 11 * b) / 100);
                            expected.push_back(packed(r, g, b));
                        } else if (type == Img::PixelType::Index8) {
                            const uint8_t index = static_cast<uint8_t>(value);
                            source.context->put8(column, row, index);
                            const Raster_RGB& entry = table[index];
                            expected.push_back(packed(static_cast<uint8_t>(entry.red),
                                                      static_cast<uint8_t>(entry.green),
                                                      static_cast<uint8_t>(entry.blue)));
                        } else {
                            const bool bit = (value & 1u) != 0;
                            source.context->put1(column, row, bit);
                            expected.push_back(bit ? packed(0, 0, 0) : packed(255, 255, 255));
                        }
                    }
                }
                // Every vector unit this processor has gives the same pixels.
                for (Raster_Vector_Unit unit : units_here()) {
                    SCOPED_TRACE(testing::Message() << "unit " << static_cast<int>(unit));
                    std::unique_ptr<Raster_Row_Reader> reader =
                        Raster_Row_Reader::open(&source.image, depth, table, unit);
                    ASSERT_TRUE(reader);
                    EXPECT_EQ(reader->vector_unit(), unit);
                    EXPECT_EQ(read_all(*reader, depth, greys, size[0], size[1]), expected);
                }
            }
        }
    }
}

TEST(RasterRowReaderTest, RowsFromTheTopUntilNoneIsLeft)
{
    Test_Image source(Img::PixelType::Index8, 5, 3);
    Raster_RGB_Table table{};
    for (int k = 0; k < 256; ++k)
        table[static_cast<std::size_t>(k)] = Raster_RGB{k, k, k};
    for (int64_t row = 0; row < 3; ++row)
        for (int64_t column = 0; column < 5; ++column)
            source.context->put8(column, row, static_cast<uint8_t>(10 * row + column));
    std::unique_ptr<Raster_Row_Reader> reader = Raster_Row_Reader::open(&source.image, 8, table);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->rows_left(), 3);
    EXPECT_EQ(reader->row_length(), 5);

    // A destination with a guard after room for 5 pixels: asking for more pixels than the row
    // holds converts the row and no more.
    const Packed kGuard = 0xDEADBEEF;
    for (int32_t row = 0; row < 3; ++row) {
        std::vector<Packed> pixels(6, kGuard);
        // The row number is not used: rows come in order.
        ASSERT_TRUE(reader->read_row(8, false, 99, 100, reinterpret_cast<uint8_t*>(pixels.data())));
        for (int32_t column = 0; column < 5; ++column) {
            const uint8_t v = static_cast<uint8_t>(10 * row + column);
            EXPECT_EQ(pixels[static_cast<std::size_t>(column)], packed(v, v, v));
        }
        EXPECT_EQ(pixels[5], kGuard);
    }
    std::vector<Packed> pixels(5, kGuard);
    EXPECT_FALSE(reader->read_row(8, false, 3, 5, reinterpret_cast<uint8_t*>(pixels.data())));
    EXPECT_EQ(pixels[0], kGuard);
}

TEST(RasterRowReaderTest, RefusesWhatItCannotRead)
{
    Test_Image rgb(Img::PixelType::Rgba32, 4, 2);
    Test_Image indexed(Img::PixelType::Index8, 4, 2);
    const Img::DataModel model(3, 3, 32);
    Img::Image invalid(Img::Size{0, 2}, &model, Img::ImagePixel(Img::PixelType::Rgba32), 5);
    EXPECT_FALSE(Raster_Row_Reader::open(nullptr, 24, raster_rgb_table()));
    EXPECT_FALSE(Raster_Row_Reader::open(&invalid, 24, raster_rgb_table()));
    // An 8-bit image read at 4 bytes a pixel would be read past its rows.
    EXPECT_FALSE(Raster_Row_Reader::open(&indexed.image, 24, raster_rgb_table()));
    EXPECT_FALSE(Raster_Row_Reader::open(&rgb.image, 8, raster_rgb_table()));
    EXPECT_FALSE(Raster_Row_Reader::open(&rgb.image, 0, raster_rgb_table()));

    std::unique_ptr<Raster_Row_Reader> reader =
        Raster_Row_Reader::open(&indexed.image, 8, raster_rgb_table());
    ASSERT_TRUE(reader);
    std::vector<Packed> pixels(4);
    EXPECT_FALSE(reader->read_row(24, false, 0, 4, reinterpret_cast<uint8_t*>(pixels.data())));
    EXPECT_EQ(reader->rows_left(), 2);
}

} // namespace
