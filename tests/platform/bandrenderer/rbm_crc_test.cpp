// The band checksum of the stand-in renderer: the CRC-32 in a band's header is that of the band's
// pixels as raw RGB (rows x width x 3 bytes), whatever the encoding.
//
// 1. The check value of CRC-32 (IEEE): the nine digits "123456789" give 0xCBF43926, also when
//    they arrive as several rows.
// 2. Every band of a grid of odd sizes, rows padded or not, in every encoding that writes a band,
//    carries the value zlib's crc32 gives for the same bytes (an implementation of its own),
//    computed here over all rows at once.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "band_renderer_stream.h"
#include "rbm_bytes.h"
#include "rbm_stream_writer.h"

namespace {

// The CRC field of the one band chunk in `stream`.
uint32_t band_crc(const std::vector<uint8_t>& stream)
{
    return rbm::load_u32(stream.data() + RBM_CHUNK_HEADER_SIZE + 0x10);
}

// A band of `rows` rows of `width` 4-byte pixels, rows `stride` bytes apart, and its CRC field.
uint32_t crc_of_band(const std::vector<uint8_t>& pixels, int32_t width, int32_t rows,
                     std::size_t stride, uint8_t encoding)
{
    std::vector<uint8_t> stream;
    rbm::append_band(stream, 0, rows, width, encoding, pixels.data(), stride);
    return band_crc(stream);
}

const uint8_t kEncodings[] = {RBM_ENCODING_RAW, RBM_ENCODING_RLE, RBM_ENCODING_CHECKSUM};

TEST(RbmCrcTest, CheckValueOfNineDigits)
{
    // "123456789" as three pixels in one row, then as one pixel in each of three rows; the fourth
    // byte of each pixel is not sent and so not checked.
    const std::vector<uint8_t> pixels = {'1', '2',  '3', 0xAA, '4', '5',
                                         '6', 0xBB, '7', '8',  '9', 0xCC};
    for (const uint8_t encoding : kEncodings) {
        SCOPED_TRACE(static_cast<int>(encoding));
        EXPECT_EQ(crc_of_band(pixels, 3, 1, 12, encoding), 0xCBF43926u);
        EXPECT_EQ(crc_of_band(pixels, 1, 3, 4, encoding), 0xCBF43926u);
    }
}

struct Band_Size
{
    int32_t width;
    int32_t rows;
    std::size_t padding; // bytes after each row
};

class RbmBandCrcTest : public testing::TestWithParam<Band_Size>
{
};

TEST_P(RbmBandCrcTest, AgreesWithZlibInEveryEncoding)
{
    const Band_Size size = GetParam();
    const std::size_t stride = 4 * static_cast<std::size_t>(size.width) + size.padding;
    std::mt19937 random(static_cast<uint32_t>(size.width * 131 + size.rows));
    std::vector<uint8_t> pixels(stride * static_cast<std::size_t>(size.rows));
    for (uint8_t& b : pixels)
        b = static_cast<uint8_t>(random());
    // Runs of equal pixels too, so that the run-length encoding writes repeats.
    for (std::size_t i = 4; i + 4 <= pixels.size(); i += 12)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(i) - 4, 4,
                    pixels.begin() + static_cast<std::ptrdiff_t>(i));

    std::vector<uint8_t> rgb;
    for (int32_t r = 0; r < size.rows; ++r)
        for (int32_t x = 0; x < size.width; ++x)
            for (int c = 0; c < 3; ++c)
                rgb.push_back(pixels[static_cast<std::size_t>(r) * stride + 4 * x + c]);
    const uint32_t expected =
        static_cast<uint32_t>(crc32(0, rgb.data(), static_cast<uInt>(rgb.size())));

    for (const uint8_t encoding : kEncodings) {
        SCOPED_TRACE(static_cast<int>(encoding));
        EXPECT_EQ(crc_of_band(pixels, size.width, size.rows, stride, encoding), expected);
    }
}

// Odd sizes, a last band of one row, and rows long enough for the library's widest steps.
const Band_Size kSizes[] = {{1, 1, 0},   {1, 2, 0},    {7, 1, 0},     {3, 3, 4},
                            {11, 13, 0}, {11, 13, 20}, {1001, 5, 12}, {20011, 2, 0}};

INSTANTIATE_TEST_SUITE_P(Sizes, RbmBandCrcTest, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<Band_Size>& info) {
                             const Band_Size& s = info.param;
                             return std::to_string(s.width) + "x" + std::to_string(s.rows) +
                                    "Padding" + std::to_string(s.padding);
                         });

} // namespace
