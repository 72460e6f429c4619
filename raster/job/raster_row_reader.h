// Rows of the band image as the band renderer takes them: each pixel 4 bytes, red, green, blue and
// 0, converted from the image's own pixel kind:
// - 32 bits (bit depth 24): the first three bytes, with pure black and pure white exchanged back
//   (the band image stores them exchanged) and, for a picture printed in greys, every colour that
//   is not already a grey replaced by its grey (30 red + 59 green + 11 blue) / 100;
// - 8 bits: the palette index through the RGB table of the picture;
// - 1 bit: a set bit is black, a clear bit white.
//
// The reader borrows the image's rows one at a time, from the top, straight from the image's
// storage: no row of the image is copied, and a row the picture never drew on is read from the
// image's shared zero row.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "himaging.h"
#include "raster.h"

// When all three are 255 they become 0; when all three are 0 they become 255; else they stay.
inline void swap_black_white(uint8_t& red, uint8_t& green, uint8_t& blue)
{
    if (red == 255 && green == 255 && blue == 255) {
        red = green = blue = 0;
    } else if (red == 0 && green == 0 && blue == 0) {
        red = green = blue = 255;
    }
}

// Bit depths of the band image's pixel kinds, as the conversion names them.
enum Raster_Bit_Depth : int32_t
{
    RASTER_BIT_DEPTH_BITONAL = 1,
    RASTER_BIT_DEPTH_INDEXED = 8,
    RASTER_BIT_DEPTH_RGB = 24,
};

// The bit depth of a colour system's pixels: indexed 8, RGB 24, bitonal 1; 0 for any other.
int32_t raster_bit_depth(int32_t color_system);

// The vector units the conversions are built for. A reader converts with the widest one the
// processor has, unless it is opened for a narrower one (the conversions of every unit give the
// same pixels).
enum class Raster_Vector_Unit
{
    plain,  // what every processor of the platform has
    avx2,   // 256-bit integer vectors
    avx512, // 512-bit integer vectors, with byte permutes
};

// The widest unit this processor has that the conversions are built for.
Raster_Vector_Unit raster_widest_vector_unit();

class Raster_Row_Reader
{
public:
    // The converted pixel: 4 bytes red, green, blue, 0, as one little-endian value.
    using Packed_Pixel = uint32_t;
    // The red, green and blue bytes of the 256 converted pixels of the palette indexes.
    using Index_Planes = std::array<std::array<uint8_t, 256>, 3>;

    // A reader of every row of `image`, from row 0 and column 0, for pixels of `bit_depth`. Null
    // when there is no image, it cannot be read (invalid), its pixel kind is not of `bit_depth`,
    // or the row provider cannot be made. An indexed reader takes the RGB table as it stands now.
    // `unit` caps the vector unit the conversions use (never wider than the processor has).
    static std::unique_ptr<Raster_Row_Reader>
    open(Img::Image* image, int32_t bit_depth, const Raster_RGB_Table& rgb_table,
         Raster_Vector_Unit unit = raster_widest_vector_unit());

    Raster_Row_Reader(const Raster_Row_Reader&) = delete;
    Raster_Row_Reader& operator=(const Raster_Row_Reader&) = delete;

    // Converts the next row of the image into `destination` (4 bytes per pixel): `pixel_count`
    // pixels, at most a whole row. `greys` converts RGB colours to greys. False, with nothing
    // written, when no row is left or `bit_depth` is not the depth the reader was opened for. The
    // row number is not used: rows come in order.
    bool read_row(int32_t bit_depth, bool greys, int32_t row_number, int32_t pixel_count,
                  uint8_t* destination);

    int64_t rows_left() const { return m_rows ? m_rows->rowsLeft() : 0; }
    int64_t row_length() const { return m_rows ? m_rows->rowLength() : 0; }
    // The vector unit the conversions use.
    Raster_Vector_Unit vector_unit() const { return m_unit; }

private:
    Raster_Row_Reader() = default;

    std::unique_ptr<Img::RowProvider> m_rows;
    int32_t m_bit_depth = 0;
    Raster_Vector_Unit m_unit = Raster_Vector_Unit::plain;
    // Indexed pictures: the RGB table packed as converted pixels, one per palette index; with
    // 512-bit vectors, the same as three planes of bytes, which the conversion holds in registers.
    std::array<Packed_Pixel, 256> m_index_pixels{};
    Index_Planes m_index_planes{};
};
