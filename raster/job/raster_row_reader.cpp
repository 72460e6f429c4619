// Converting the band image's rows for the band renderer. Every pixel is touched once: each kind
// goes through a lookup table or a few word operations, never through a per-pixel call.
#include "raster_row_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

// On x86-64 the conversions are also built for the wider vector units, picked at run time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VORTA_VECTOR_UNITS 1
#include <immintrin.h>
#else
#define VORTA_VECTOR_UNITS 0
#endif

namespace {

using Packed_Pixel = Raster_Row_Reader::Packed_Pixel;
using Index_Planes = Raster_Row_Reader::Index_Planes;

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
[[gnu::always_inline]] inline void convert_rgb_block(const uint8_t* __restrict source,
                                                     uint8_t* __restrict destination)
{
    for (std::size_t k = 0; k < kRgbBlock; ++k) {
        Packed_Pixel value;
        std::memcpy(&value, source + 4 * k, 4);
        value = exchange_black_white(value);
        std::memcpy(destination + 4 * k, &value, 4);
    }
}

// 32-bit pixels in colour: red, green, blue of the first three bytes, pure black and pure white
// exchanged. Byte 3 (alpha) is never sent. Inlined whole into one function per vector unit, so
// that each is vectorised with its unit's instructions.
[[gnu::always_inline]] inline void convert_rgb_colour_body(const uint8_t* source, std::size_t count,
                                                           uint8_t* destination)
{
    std::size_t i = 0;
    for (; i + kRgbBlock <= count; i += kRgbBlock)
        convert_rgb_block(source + 4 * i, destination + 4 * i);
    for (; i < count; ++i) {
        Packed_Pixel value;
        std::memcpy(&value, source + 4 * i, 4);
        value = exchange_black_white(value);
        std::memcpy(destination + 4 * i, &value, 4);
    }
}

void convert_rgb_colour(const uint8_t* source, std::size_t count, uint8_t* destination)
{
    convert_rgb_colour_body(source, count, destination);
}

#if VORTA_VECTOR_UNITS
// NOTE: the conversion reads and writes memory at little more than one instruction per vector;
// twice the width halves the instructions of a row that is read from main memory once.
[[gnu::target("avx2")]] void convert_rgb_colour_avx2(const uint8_t* source, std::size_t count,
                                                     uint8_t* destination)
{
    convert_rgb_colour_body(source, count, destination);
}
#endif

// 32-bit pixels in greys: as in colour, and every colour that is not a grey to its grey.
void convert_rgb_greys(const uint8_t* source, std::size_t count, uint8_t* destination)
{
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

// Eight pixels from the eight indexes of one 64-bit load, written out whole (no loop, so that
// every byte is taken with a constant shift whatever the compiler's unrolling): index k is byte k
// of `indexes`, looked up in the table and stored as pixel k.
template <std::size_t... K>
[[gnu::always_inline]] inline void
convert_eight_indexes(uint64_t indexes, const Packed_Pixel* table, uint8_t* destination,
                      std::index_sequence<K...>)
{
    (std::memcpy(destination + 4 * K, &table[static_cast<uint8_t>(indexes >> (8 * K))], 4), ...);
}

// Through the table of the 256 converted pixels (1 KiB, which stays in the first-level cache):
// eight indexes a 64-bit load, and every pixel one table load and one 32-bit store. A pixel costs a
// byte extraction, a load and a store, which run side by side on ports of their own. Building
// 64-bit pairs before the store adds two operations a pair and measured slower, and so did 256-bit
// gathers and a lookup built from 256-bit byte shuffles (sixteen per colour plane for 32 pixels).
void convert_indexed(const uint8_t* source, std::size_t count,
                     const std::array<Packed_Pixel, 256>& table, uint8_t* destination)
{
    static_assert(std::endian::native == std::endian::little,
                  "the eight indexes of a 64-bit load are taken from its low byte up");
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t indexes;
        std::memcpy(&indexes, source + i, 8);
        convert_eight_indexes(indexes, table.data(), destination + 4 * i,
                              std::make_index_sequence<8>{});
    }
    for (; i < count; ++i)
        std::memcpy(destination + 4 * i, &table[source[i]], 4);
}

#if VORTA_VECTOR_UNITS
#define VORTA_AVX512_VBMI gnu::target("avx512f,avx512bw,avx512vbmi")

// The unpacks work within each 128-bit lane: output vector j (pixels 16j to 16j + 15) takes its
// lane L (pixels 16j + 4L to 16j + 4L + 3) from bytes 16L + 4j to 16L + 4j + 3 of the looked-up
// planes. The indexes are put in that order first: byte 16L + 4j + q takes index 16j + 4L + q.
constexpr std::array<uint8_t, 64> make_unpack_order()
{
    std::array<uint8_t, 64> order{};
    for (unsigned lane = 0; lane < 4; ++lane)
        for (unsigned j = 0; j < 4; ++j)
            for (unsigned q = 0; q < 4; ++q)
                order[16 * lane + 4 * j + q] = static_cast<uint8_t>(16 * j + 4 * lane + q);
    return order;
}
alignas(64) constexpr std::array<uint8_t, 64> kUnpackOrder = make_unpack_order();

// The byte of one plane for each of 64 indexes: `plane` holds the plane's 256 bytes in four
// registers, `upper` has bit 7 of every index.
[[VORTA_AVX512_VBMI, gnu::always_inline]] inline __m512i
look_up_plane(const __m512i* plane, __m512i indexes, __mmask64 upper)
{
    return _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(plane[0], indexes, plane[1]),
                                  _mm512_permutex2var_epi8(plane[2], indexes, plane[3]));
}

// 64 indexes at a time, with the table in registers as three planes of 256 bytes (red, green and
// blue of every index): no lookup goes to memory, whatever the indexes. A two-register byte
// permute looks up 64 bytes of one plane by bits 0-6 of the indexes, bit 7 picks the lower or the
// upper half of the plane, and byte unpacks interleave red, green, blue and 0 into the pixels.
[[VORTA_AVX512_VBMI]] void convert_indexed_avx512(const uint8_t* source, std::size_t count,
                                                  const Index_Planes& planes,
                                                  const std::array<Packed_Pixel, 256>& table,
                                                  uint8_t* destination)
{
    __m512i red[4], green[4], blue[4];
    for (std::size_t k = 0; k < 4; ++k) {
        red[k] = _mm512_loadu_si512(planes[0].data() + 64 * k);
        green[k] = _mm512_loadu_si512(planes[1].data() + 64 * k);
        blue[k] = _mm512_loadu_si512(planes[2].data() + 64 * k);
    }
    const __m512i order = _mm512_load_si512(kUnpackOrder.data());
    const __m512i zero = _mm512_setzero_si512();

    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        // NOTE: the zero-masked permute, with every byte kept: the plain one starts from an
        // undefined register, which some compilers take for an uninitialised read.
        const __m512i indexes =
            _mm512_maskz_permutexvar_epi8(~__mmask64{0}, order, _mm512_loadu_si512(source + i));
        const __mmask64 upper = _mm512_movepi8_mask(indexes); // bit 7 of every index
        const __m512i r = look_up_plane(red, indexes, upper);
        const __m512i g = look_up_plane(green, indexes, upper);
        const __m512i b = look_up_plane(blue, indexes, upper);
        const __m512i rg_low = _mm512_unpacklo_epi8(r, g);
        const __m512i rg_high = _mm512_unpackhi_epi8(r, g);
        const __m512i b0_low = _mm512_unpacklo_epi8(b, zero);
        const __m512i b0_high = _mm512_unpackhi_epi8(b, zero);
        uint8_t* out = destination + 4 * i;
        _mm512_storeu_si512(out, _mm512_unpacklo_epi16(rg_low, b0_low));
        _mm512_storeu_si512(out + 64, _mm512_unpackhi_epi16(rg_low, b0_low));
        _mm512_storeu_si512(out + 128, _mm512_unpacklo_epi16(rg_high, b0_high));
        _mm512_storeu_si512(out + 192, _mm512_unpackhi_epi16(rg_high, b0_high));
    }
    convert_indexed(source + i, count - i, table, destination + 4 * i);
}
#undef VORTA_AVX512_VBMI
#endif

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

Raster_Vector_Unit raster_widest_vector_unit()
{
#if VORTA_VECTOR_UNITS
    // Asks the processor (and whether the system saves the wide registers) once.
    static const Raster_Vector_Unit widest = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
            __builtin_cpu_supports("avx512vbmi"))
            return Raster_Vector_Unit::avx512;
        if (__builtin_cpu_supports("avx2"))
            return Raster_Vector_Unit::avx2;
        return Raster_Vector_Unit::plain;
    }();
    return widest;
#else
    return Raster_Vector_Unit::plain;
#endif
}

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
                                                           const Raster_RGB_Table& rgb_table,
                                                           Raster_Vector_Unit unit)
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
    reader->m_unit = std::min(unit, raster_widest_vector_unit());
    if (bit_depth == RASTER_BIT_DEPTH_INDEXED) {
        std::array<Packed_Pixel, 256>& pixels = reader->m_index_pixels;
        for (std::size_t k = 0; k < rgb_table.size(); ++k) {
            const Raster_RGB& entry = rgb_table[k];
            pixels[k] = pack(static_cast<uint32_t>(entry.red), static_cast<uint32_t>(entry.green),
                             static_cast<uint32_t>(entry.blue));
        }
        // The 512-bit conversion looks the indexes up in registers, in planes of bytes.
        if (reader->m_unit == Raster_Vector_Unit::avx512) {
            for (std::size_t k = 0; k < rgb_table.size(); ++k) {
                reader->m_index_planes[0][k] = static_cast<uint8_t>(pixels[k]);
                reader->m_index_planes[1][k] = static_cast<uint8_t>(pixels[k] >> 8);
                reader->m_index_planes[2][k] = static_cast<uint8_t>(pixels[k] >> 16);
            }
        }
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
        if (greys) {
            convert_rgb_greys(source, count, destination);
            break;
        }
#if VORTA_VECTOR_UNITS
        if (m_unit != Raster_Vector_Unit::plain) {
            convert_rgb_colour_avx2(source, count, destination);
            break;
        }
#endif
        convert_rgb_colour(source, count, destination);
        break;
    case RASTER_BIT_DEPTH_INDEXED:
#if VORTA_VECTOR_UNITS
        if (m_unit == Raster_Vector_Unit::avx512) {
            convert_indexed_avx512(source, count, m_index_planes, m_index_pixels, destination);
            break;
        }
#endif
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
