// The band image: creation in the three pixel kinds (zero pixel everywhere, odd sizes), release,
// row writes and their limits, clearing, and the sizes it refuses.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "raster_buffer.h"

namespace {

struct Size_Case
{
    int32_t width;
    int32_t height;
};
// Every width but one leaves the last byte of a 1-bit row partly used (7, 3, 11, 9 and 17 are not
// multiples of 8), and widths 9 and 17 spill a single pixel into a new byte, so these sizes test
// the bit handling at row ends.
const Size_Case kOddSizes[] = {{1, 1}, {1, 2}, {7, 1}, {3, 3}, {11, 13}, {9, 2}, {17, 5}};
// The kinds are the values 0, 1 and 3, as the bits-per-pixel test spells them out; kind 2 lies
// between them and is among the refused cases.
const int32_t kKinds[] = {Raster_Buffer::KIND_BITONAL, Raster_Buffer::KIND_INDEX8,
                          Raster_Buffer::KIND_RGBA32};

// Whether every byte that holds a pixel of the image is zero.
bool all_zero(const Img::Image& image)
{
    for (int64_t r = 0; r < image.height(); ++r) {
        const uint8_t* row = image.row(r);
        for (size_t i = 0; i < image.rowBytes(); ++i) {
            // The last byte of a 1-bit row may hold bits past the last pixel: only the pixels
            // count.
            if (image.pixelType() == Img::PixelType::Bit1 && i + 1 == image.rowBytes()) {
                // The pixels held by the last byte: for width 11 the last byte has index 1, so
                // used is 3 and 0xFF00 >> 3 truncates to 0xE0, the three high bits; a full byte
                // gives 0xFF00 >> 8 = 0xFF.
                const unsigned used =
                    static_cast<unsigned>(image.width() - 8 * static_cast<int64_t>(i));
                if ((row[i] & static_cast<uint8_t>(0xFF00u >> used)) != 0)
                    return false;
            } else if (row[i] != 0) {
                return false;
            }
        }
    }
    return true;
}

TEST(RasterBufferTest, NewImageHoldsTheZeroPixelInEveryKindAndSize)
{
    for (int32_t kind : kKinds) {
        for (const Size_Case& size : kOddSizes) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << kind << " " << size.width << "x" << size.height);
            Raster_Buffer buffer;
            // The last argument of create is read back from the image's dataType below.
            ASSERT_TRUE(buffer.create(size.width, size.height, kind, 3));
            ASSERT_NE(buffer.image(), nullptr);
            EXPECT_TRUE(buffer.image()->isValid());
            EXPECT_NE(buffer.context(), nullptr);
            EXPECT_EQ(buffer.data_model(), nullptr) << "the model goes once the image is made";
            EXPECT_EQ(buffer.width(), size.width);
            EXPECT_EQ(buffer.height(), size.height);
            EXPECT_EQ(buffer.image()->width(), size.width);
            EXPECT_EQ(buffer.image()->height(), size.height);
            EXPECT_EQ(buffer.image()->dataType(), 3);
            EXPECT_TRUE(all_zero(*buffer.image()));
        }
    }
}

TEST(RasterBufferTest, KindsGiveTheirBitsPerPixel)
{
    const struct
    {
        int32_t kind;
        Img::PixelType type;
        int32_t bits;
    } cases[] = {{0, Img::PixelType::Bit1, 1},
                 {1, Img::PixelType::Index8, 8},
                 {3, Img::PixelType::Rgba32, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Raster_Buffer buffer;
        ASSERT_TRUE(buffer.create(5, 3, c.kind, 3));
        EXPECT_EQ(buffer.image()->pixelType(), c.type);
        EXPECT_EQ(buffer.image()->bitsPerPixel(), c.bits);
    }
}

TEST(RasterBufferTest, ReleaseIsSafeTwiceAndKeepsTheSize)
{
    // A buffer that was never created must take release twice and keep its zero size.
    Raster_Buffer never;
    never.release();
    never.release();
    EXPECT_EQ(never.image(), nullptr);
    EXPECT_EQ(never.width(), 0);

    Raster_Buffer buffer;
    ASSERT_TRUE(buffer.create(11, 13, Raster_Buffer::KIND_RGBA32, 3));
    buffer.release();
    EXPECT_EQ(buffer.image(), nullptr);
    EXPECT_EQ(buffer.context(), nullptr);
    // Release drops the image and context but keeps the width and height the buffer was created
    // with.
    EXPECT_EQ(buffer.width(), 11);
    EXPECT_EQ(buffer.height(), 13);
    buffer.release();
    EXPECT_EQ(buffer.image(), nullptr);
    // Writes to a released band image go nowhere.
    const uint32_t values[2] = {1, 2};
    // These calls have no expectations: the test passes only if writing to and clearing a released
    // buffer does not fault.
    buffer.put32_row(0, 0, 2, values);
    buffer.clear();
}

TEST(RasterBufferTest, RowWritesLandAtTheirColumnsAndStopAtTheEdges)
{
    Raster_Buffer rgb;
    ASSERT_TRUE(rgb.create(7, 3, Raster_Buffer::KIND_RGBA32, 3));
    // Each value's low byte lands first in memory, as the checks on row 1 read it: 0x04030201
    // gives bytes 01 02 03 04.
    const uint32_t values[4] = {0x04030201u, 0x08070605u, 0x0C0B0A09u, 0x100F0E0Du};
    rgb.put32_row(5, 1, 4, values);  // columns 5 and 6 inside, 7 and 8 outside
    // The first value is cut off at column -1, so the second value, 0x08070605, starts column 0,
    // and row 2's first byte reads 0x05.
    rgb.put32_row(-1, 2, 2, values); // column -1 outside, column 0 inside
    rgb.put32_row(0, 3, 4, values);  // row 3 outside
    rgb.put32_row(0, 0, 0, values);  // count 0: nothing
    const uint8_t* row1 = rgb.image()->row(1);
    EXPECT_EQ(row1[5 * 4], 0x01);
    EXPECT_EQ(row1[5 * 4 + 3], 0x04);
    EXPECT_EQ(row1[6 * 4], 0x05);
    // Column 4 lies just before the written span and must still hold zero.
    EXPECT_EQ(row1[4 * 4], 0x00);
    const uint8_t* row2 = rgb.image()->row(2);
    EXPECT_EQ(row2[0], 0x05);
    const uint8_t* row0 = rgb.image()->row(0);
    // Row 0 was touched only by the count-0 write, so all 28 bytes of its 7 pixels stay zero.
    for (int i = 0; i < 7 * 4; ++i)
        EXPECT_EQ(row0[i], 0) << i;

    Raster_Buffer indexed;
    ASSERT_TRUE(indexed.create(9, 2, Raster_Buffer::KIND_INDEX8, 3));
    const uint8_t indexes[3] = {7, 8, 9};
    // Width 9 holds columns 7 and 8; the third index falls outside and is dropped.
    indexed.put8_row(7, 1, 3, indexes);
    indexed.put8_row(0, 0, 0, indexes);
    EXPECT_EQ(indexed.image()->row(1)[7], 7);
    EXPECT_EQ(indexed.image()->row(1)[8], 8);
    EXPECT_EQ(indexed.image()->row(0)[0], 0);

    // A row of the other kind is not written (it would be read past its end).
    indexed.put32_row(0, 0, 3, values);
    rgb.put8_row(0, 0, 3, indexes);
    EXPECT_EQ(indexed.image()->row(0)[0], 0);
    EXPECT_EQ(rgb.image()->row(0)[0], 0);
}

TEST(RasterBufferTest, ClearAndCreateAgainGiveZeroPixels)
{
    Raster_Buffer buffer;
    ASSERT_TRUE(buffer.create(11, 13, Raster_Buffer::KIND_BITONAL, 3));
    // The last pixel and the first pixel of the image, so clear must reach both ends of the
    // buffer.
    buffer.context()->put1(10, 12, true);
    buffer.context()->put1(0, 0, true);
    EXPECT_FALSE(all_zero(*buffer.image()));
    buffer.clear();
    EXPECT_TRUE(all_zero(*buffer.image()));

    buffer.context()->put1(3, 3, true);
    // The pixel set above must not survive: creating again with another kind and size gives an
    // all-zero image.
    ASSERT_TRUE(buffer.create(3, 2, Raster_Buffer::KIND_INDEX8, 3));
    EXPECT_EQ(buffer.width(), 3);
    EXPECT_TRUE(all_zero(*buffer.image()));
}

TEST(RasterBufferTest, RefusedSizesAndKindsLeaveNothingToWrite)
{
    const struct
    {
        int32_t width;
        int32_t height;
        int32_t kind;
    } cases[] = {
        {0, 5, Raster_Buffer::KIND_RGBA32},
        {5, 0, Raster_Buffer::KIND_RGBA32},
        {-3, 5, Raster_Buffer::KIND_INDEX8},
        {5, -1, Raster_Buffer::KIND_BITONAL},
        {5, 5, 2},
        {5, 5, -1},
        // Far more than any mapping can hold: 2^31 x 2^31 pixels of 4 bytes.
        {INT32_MAX, INT32_MAX, Raster_Buffer::KIND_RGBA32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " kind " << c.kind);
        Raster_Buffer buffer;
        EXPECT_FALSE(buffer.create(c.width, c.height, c.kind, 3));
        EXPECT_EQ(buffer.context(), nullptr);
        // A refused create still leaves an image object, only an invalid one, and the writes,
        // clear and release that follow must do nothing to it.
        ASSERT_NE(buffer.image(), nullptr);
        EXPECT_FALSE(buffer.image()->isValid());
        const uint32_t value = 1;
        buffer.put32_row(0, 0, 1, &value);
        buffer.clear();
        buffer.release();
    }
}

} // namespace
