// Converting the band image's rows for the band renderer. Every pixel is touched once: each kind
// goes through a lookup table or a few word operations, never through a per-pixel call.
#include "raster_row_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

using Packed_Pixel = Raster_Row_Reader::Packed_Pixel;
using Index_Pair_Table = Raster_Row_Reader::Index_Pair_Table;

constexpr Packed_Pixel kBlack = 0x000000;
constexpr Packed_Pixel kWhite = 0xFFFFFF;
constexpr Packed_Pixel kRgbMask = 0xFFFFFF;

constexpr Packed_Pixel pack(uint32_t red, uint32_t green, uint32_t blue)
{
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}

// One bitonal byte as its eight converted pixels, most significant bit first: a set bit is black.
using Bitonal_Table = std::array<std::array<Packed_Pixel, 8>, 256>;
constexpr Bitonal_Table make_bitonal_table()
{
    Bitonal_Table table{};
    for (unsigned byte = 0; byte < 256; ++byte)
        for (unsigned k = 0; k < 8; ++k)
            table[byte][k] = (byte & (0x80u >> k)) != 0 ? kBlack : kWhite;
    return table;
}
constexpr Bitonal_Table kBitonalPixels = make_bitonal_table();

void store(uint8_t* destination, const Packed_Pixel* pixels, std::size_t count)
{
    std::memcpy(destination, pixels, count * sizeof(Packed_Pixel));
}

// A 32-bit pixel without its alpha byte, pure black and pure white exchanged. Written without a
// branch, so that a block of pixels converts with vector instructions: the exchange of the two is
// an exclusive or with white, applied where the value is one of them.
inline Packed_Pixel exchange_black_white(Packed_Pixel value)
{
    value &= kRgbMask;
    const Packed_Pixel extreme =
        static_cast<Packed_Pixel>(value == kBlack) | static_cast<Packed_Pixel>(value == kWhite);
    return value ^ (kRgbMask & (0u - extreme));
}

// A block of a fixed number of pixels, from a source that the destination does not overlap: the
// compiler converts it with vector instructions, needing neither an overlap test nor a tail.
constexpr std::size_t kRgbBlock = 64;
inline void convert_rgb_block(const uint8_t* __restrict source, uint8_t* __restrict destination)
{
    for (std::size_t k = 0; k < kRgbBlock; ++k) {
        Packed_Pixel value;
        std::memcpy(&value, source + 4 * k, 4);
        value = exchange_black_white(value);
        std::memcpy(destination + 4 * k, &value, 4);
    }
}

// 32-bit pixels: red, green, blue of the first three bytes; pure black and pure white exchanged;
// other colours to greys when asked. Byte 3 (alpha) is never sent.
void convert_rgb(const uint8_t* source, std::size_t count, bool greys, uint8_t* destination)
{
    if (!greys) {
        std::size_t i = 0;
        for (; i + kRgbBlock <= count; i += kRgbBlock)
            convert_rgb_block(source + 4 * i, destination + 4 * i);
        for (; i < count; ++i) {
            Packed_Pixel value;
            std::memcpy(&value, source + 4 * i, 4);
            value = exchange_black_white(value);
            std::memcpy(destination + 4 * i, &value, 4);
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        Packed_Pixel value;
        std::memcpy(&value, source + 4 * i, 4);
        value &= kRgbMask;
        if (value == kWhite) {
            value = kBlack;
        } else if (value == kBlack) {
            value = kWhite;
        } else {
            const uint32_t red = value & 0xFFu;
            const uint32_t green = (value >> 8) & 0xFFu;
            const uint32_t blue = value >> 16;
            if (red != green || green != blue) {
                // At most (30 + 59 + 11) x 255 / 100 = 255.
                const uint32_t grey = std::min(255u, (30 * red + 59 * green + 11 * blue) / 100);
                value = pack(grey, grey, grey);
            }
        }
        std::memcpy(destination + 4 * i, &value, 4);
    }
}

// Two indexes at a time through the table of every pair: one load of two indexes, one lookup and
// one store per two pixels (the first pixel is the low half of the pair: the byte order is
// little-endian).
void convert_indexed_pairs(const uint8_t* source, std::size_t count, const Index_Pair_Table& pairs,
                           uint8_t* destination)
{
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        uint16_t indexes;
        std::memcpy(&indexes, source + i, 2);
        std::memcpy(destination + 4 * i, &pairs[indexes], 8);
    }
    if (i < count) {
        // The last odd pixel: the pair of its index and index 0, of which the first half is sent.
        std::memcpy(destination + 4 * i, &pairs[source[i]], 4);
    }
}

// One index at a time, when the table of pairs could not be made.
void convert_indexed(const uint8_t* source, std::size_t count,
                     const std::array<Packed_Pixel, 256>& table, uint8_t* destination)
{
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(destination + 4 * i, &table[source[i]], 4);
}

void convert_bitonal(const uint8_t* source, std::size_t count, uint8_t* destination)
{
    const std::size_t whole_bytes = count / 8;
    for (std::size_t byte = 0; byte < whole_bytes; ++byte)
        store(destination + 32 * byte, kBitonalPixels[source[byte]].data(), 8);
    if (const std::size_t rest = count % 8)
        store(destination + 32 * whole_bytes, kBitonalPixels[source[whole_bytes]].data(), rest);
}

Img::PixelType pixel_type_of(int32_t bit_depth)
{
    switch (bit_depth) {
    case RASTER_BIT_DEPTH_BITONAL:
        return Img::PixelType::Bit1;
    case RASTER_BIT_DEPTH_INDEXED:
        return Img::PixelType::Index8;
    case RASTER_BIT_DEPTH_RGB:
        return Img::PixelType::Rgba32;
    default:
        return Img::PixelType::None;
    }
}

} // namespace

int32_t raster_bit_depth(int32_t color_system)
{
    switch (color_system) {
    case HT_COLOR_SYSTEM_INDEXED_8:
        return RASTER_BIT_DEPTH_INDEXED;
    case HT_COLOR_SYSTEM_RGB_32:
        return RASTER_BIT_DEPTH_RGB;
    case HT_COLOR_SYSTEM_BITONAL:
        return RASTER_BIT_DEPTH_BITONAL;
    default:
        return 0;
    }
}

std::unique_ptr<Raster_Row_Reader> Raster_Row_Reader::open(Img::Image* image, int32_t bit_depth,
                                                           const Raster_RGB_Table& rgb_table)
{
    // NOTE: the conversion reads as many bytes per pixel as its depth says; an image of another
    // kind (a picture whose colour system changed after its start) is not read at all.
    const Img::PixelType type = pixel_type_of(bit_depth);
    if (!image || !image->isValid() || type == Img::PixelType::None || image->pixelType() != type)
        return nullptr;
    // The provider only borrows the image, which the band image keeps until the reader is gone.
    std::unique_ptr<Img::RowProvider> rows =
        image->createRowProvider(image->size(), Img::Point{0, 0});
    if (!rows)
        return nullptr;
    std::unique_ptr<Raster_Row_Reader> reader(new Raster_Row_Reader);
    reader->m_rows = std::move(rows);
    reader->m_bit_depth = bit_depth;
    if (bit_depth == RASTER_BIT_DEPTH_INDEXED) {
        std::array<Packed_Pixel, 256>& pixels = reader->m_index_pixels;
        for (std::size_t k = 0; k < rgb_table.size(); ++k) {
            const Raster_RGB& entry = rgb_table[k];
            pixels[k] = pack(static_cast<uint32_t>(entry.red), static_cast<uint32_t>(entry.green),
                             static_cast<uint32_t>(entry.blue));
        }
        // Entry i holds the pixel of index i & 255 first and that of index i >> 8 second: the
        // two indexes in the order a little-endian load of two bytes reads them. Without room for
        // it the pixels convert one at a time.
        reader->m_index_pairs.reset(new (std::nothrow) Index_Pair_Table);
        if (reader->m_index_pairs)
            for (std::size_t pair = 0; pair < reader->m_index_pairs->size(); ++pair)
                (*reader->m_index_pairs)[pair] = pixels[pair & 0xFFu] | uint64_t{pixels[pair >> 8]}
                                                                            << 32;
    }
    return reader;
}

bool Raster_Row_Reader::read_row(int32_t bit_depth, bool greys, int32_t, int32_t pixel_count,
                                 uint8_t* destination)
{
    if (!m_rows || m_rows->rowsLeft() <= 0 || bit_depth != m_bit_depth || !destination)
        return false;
    const uint8_t* source = m_rows->nextRow();
    if (!source)
        return false;
    // Never more than the row holds.
    const std::size_t count =
        static_cast<std::size_t>(std::clamp<int64_t>(pixel_count, 0, m_rows->rowLength()));
    switch (m_bit_depth) {
    case RASTER_BIT_DEPTH_RGB:
        convert_rgb(source, count, greys, destination);
        break;
    case RASTER_BIT_DEPTH_INDEXED:
        if (m_index_pairs)
            convert_indexed_pairs(source, count, *m_index_pairs, destination);
        else
            convert_indexed(source, count, m_index_pixels, destination);
        break;
    case RASTER_BIT_DEPTH_BITONAL:
        convert_bitonal(source, count, destination);
        break;
    default:
        return false;
    }
    return true;
}
