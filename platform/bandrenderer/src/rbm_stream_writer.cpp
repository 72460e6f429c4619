#include "rbm_stream_writer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "band_renderer_stream.h"
#include "rbm_bytes.h"

// On x86-64 the checksum also uses carry-less multiplication, picked at run time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RBM_CARRYLESS_CRC 1
#include <immintrin.h>
#else
#define RBM_CARRYLESS_CRC 0
#endif

namespace rbm {

namespace {

// CRC-32 with the IEEE polynomial, as zlib computes it, eight bytes at a time: table k holds the
// CRC of a byte followed by k zero bytes, so eight bytes are eight independent lookups.
using Crc_Tables = std::array<std::array<uint32_t, 256>, 8>;
constexpr Crc_Tables make_crc_tables()
{
    Crc_Tables tables{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (uint32_t n = 0; n < 256; ++n)
            tables[k][n] = tables[0][tables[k - 1][n] & 0xFF] ^ (tables[k - 1][n] >> 8);
    return tables;
}

constexpr Crc_Tables kCrcTables = make_crc_tables();

// The running CRC (kept inverted between calls) over `count` more bytes, through the tables.
uint32_t crc_update_tables(uint32_t crc, const uint8_t* bytes, std::size_t count)
{
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const uint8_t* p = bytes + i;
        const uint32_t low =
            crc ^ (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                   static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
        crc = kCrcTables[7][low & 0xFF] ^ kCrcTables[6][(low >> 8) & 0xFF] ^
              kCrcTables[5][(low >> 16) & 0xFF] ^ kCrcTables[4][low >> 24] ^ kCrcTables[3][p[4]] ^
              kCrcTables[2][p[5]] ^ kCrcTables[1][p[6]] ^ kCrcTables[0][p[7]];
    }
    for (; i < count; ++i)
        crc = kCrcTables[0][(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

#if RBM_CARRYLESS_CRC
#define RBM_CARRYLESS gnu::target("pclmul,sse4.1")

// 128 bits of the message folded forward over the distance whose constants `k` holds (x^(d+32)
// mod P and x^(d-32) mod P, bit-reflected): a carry-less product of each half.
[[RBM_CARRYLESS, gnu::always_inline]] inline __m128i crc_fold(__m128i bits, __m128i k)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(bits, k, 0x00), _mm_clmulepi64_si128(bits, k, 0x11));
}

[[RBM_CARRYLESS, gnu::always_inline]] inline __m128i crc_load(const uint8_t* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// The same CRC with carry-less multiplication: four 128-bit lanes folded forward 64 bytes at a
// time, then into one lane, then reduced to 32 bits (a fold to 64 bits and a Barrett reduction).
// The bytes after the last whole 16 go through the tables. Five times the tables' speed here.
[[RBM_CARRYLESS]] uint32_t crc_update_carryless(uint32_t crc, const uint8_t* bytes,
                                                std::size_t count)
{
    if (count < 64)
        return crc_update_tables(crc, bytes, count);
    // The fold distances: 512 bits (four lanes), 128 bits (one lane), then 64 and 32 bits; the
    // polynomial and its Barrett constant, all bit-reflected.
    const __m128i k512 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i k128 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i k64 = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);

    __m128i lane0 = _mm_xor_si128(crc_load(bytes), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i lane1 = crc_load(bytes + 16);
    __m128i lane2 = crc_load(bytes + 32);
    __m128i lane3 = crc_load(bytes + 48);
    bytes += 64;
    count -= 64;
    for (; count >= 64; bytes += 64, count -= 64) {
        lane0 = _mm_xor_si128(crc_fold(lane0, k512), crc_load(bytes));
        lane1 = _mm_xor_si128(crc_fold(lane1, k512), crc_load(bytes + 16));
        lane2 = _mm_xor_si128(crc_fold(lane2, k512), crc_load(bytes + 32));
        lane3 = _mm_xor_si128(crc_fold(lane3, k512), crc_load(bytes + 48));
    }
    __m128i bits = _mm_xor_si128(crc_fold(lane0, k128), lane1);
    bits = _mm_xor_si128(crc_fold(bits, k128), lane2);
    bits = _mm_xor_si128(crc_fold(bits, k128), lane3);
    for (; count >= 16; bytes += 16, count -= 16)
        bits = _mm_xor_si128(crc_fold(bits, k128), crc_load(bytes));

    // 128 bits to 64, then to 32 plus the 32 zero bits the CRC appends.
    bits = _mm_xor_si128(_mm_srli_si128(bits, 8), _mm_clmulepi64_si128(k128, bits, 0x01));
    const __m128i high = _mm_srli_si128(bits, 4);
    bits = _mm_xor_si128(_mm_clmulepi64_si128(k64, _mm_and_si128(bits, low32), 0x00), high);
    // Barrett: the quotient by the polynomial, then the remainder.
    __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(bits, low32), barrett, 0x10);
    quotient = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), barrett, 0x00);
    crc = static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(bits, quotient), 1));
    return crc_update_tables(crc, bytes, count);
}
#undef RBM_CARRYLESS
#endif

} // namespace

uint32_t crc_update(uint32_t crc, const uint8_t* bytes, std::size_t count)
{
#if RBM_CARRYLESS_CRC
    static const bool carryless = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }();
    if (carryless)
        return crc_update_carryless(crc, bytes, count);
#endif
    return crc_update_tables(crc, bytes, count);
}

uint32_t crc_update_plain(uint32_t crc, const uint8_t* bytes, std::size_t count)
{
    return crc_update_tables(crc, bytes, count);
}

namespace {

// The first three bytes of each of `width` 4-byte pixels, packed: two pixels a 64-bit load and
// store (six bytes kept, the next store starting over the last two), the last pixel alone.
void pack_rgb(const uint8_t* row, int32_t width, uint8_t* packed)
{
    const std::size_t count = static_cast<std::size_t>(std::max(width, 0));
    std::size_t x = 0;
    for (; x + 3 <= count; x += 2) {
        uint64_t pair;
        std::memcpy(&pair, row + 4 * x, 8);
        pair = (pair & 0xFFFFFFu) | ((pair >> 8) & 0xFFFFFF000000u);
        std::memcpy(packed + 3 * x, &pair, 8);
    }
    for (; x < count; ++x)
        std::memcpy(packed + 3 * x, row + 4 * x, 3);
}

// Starts a chunk; returns the position of its length field, which end_chunk fills in.
size_t begin_chunk(ByteWriter& w, const char* tag)
{
    w.bytes(reinterpret_cast<const uint8_t*>(tag), 4);
    const size_t length_at = w.size();
    w.u32(0);
    return length_at;
}

void end_chunk(ByteWriter& w, size_t length_at)
{
    w.patch_u32(length_at, static_cast<uint32_t>(w.size() - length_at - 4));
}

bool same_pixel(const uint8_t* a, const uint8_t* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// The most bytes a row of `width` pixels takes as packets: a literal packet of one pixel, four
// bytes, is the dearest per pixel.
std::size_t rle_row_bound(int32_t width)
{
    return 4 * static_cast<std::size_t>(width);
}

// One row of packed pixels (3 bytes each) as packets, written from `out` on; returns the end. A
// control byte c <= 127 is followed by c + 1 literal pixels; c >= 128 by one pixel that stands
// for c - 126 equal pixels. Runs of two or more equal pixels become repeats.
uint8_t* write_rle_row(const uint8_t* row, int32_t width, uint8_t* out)
{
    constexpr int32_t kMaxRepeat = 129;
    constexpr int32_t kMaxLiteral = 128;
    auto pixel = [row](int32_t x) { return row + 3 * static_cast<std::size_t>(x); };
    int32_t x = 0;
    while (x < width) {
        int32_t run = 1;
        while (x + run < width && run < kMaxRepeat && same_pixel(pixel(x), pixel(x + run)))
            ++run;
        if (run >= 2) {
            *out++ = static_cast<uint8_t>(run + 126);
            std::memcpy(out, pixel(x), 3);
            out += 3;
            x += run;
            continue;
        }
        // Literal pixels up to the start of the next run of two.
        int32_t count = 1;
        while (x + count < width && count < kMaxLiteral &&
               !(x + count + 1 < width && same_pixel(pixel(x + count), pixel(x + count + 1))))
            ++count;
        *out++ = static_cast<uint8_t>(count - 1);
        std::memcpy(out, pixel(x), 3 * static_cast<std::size_t>(count));
        out += 3 * static_cast<std::size_t>(count);
        x += count;
    }
    return out;
}

} // namespace

void append_job_start(std::vector<uint8_t>& out, const JobParams& p, uint8_t encoding)
{
    ByteWriter w(out);
    const size_t length_at = begin_chunk(w, RBM_TAG_JOB_START);
    w.u16(RBM_STREAM_VERSION);
    w.u16(encoding);
    for (int32_t v :
         {p.job_mode, p.colour_code, p.raster_res_x, p.raster_res_y, p.print_res_x, p.print_res_y,
          p.paper_width, p.paper_length, p.printable_width, p.printable_length, p.roll_margin,
          p.media_code, p.colour_correction, p.print_flags, p.paper_feed_flags, p.paper_source_code,
          p.paper_size_code, p.second_colour_code, p.borderless_extension})
        w.i32(v);
    w.u8(p.borderless ? 1 : 0);
    w.u8(0);
    w.u16(0);
    w.i32(p.ink_density);
    for (uint16_t v :
         {p.feed_offset, p.paper_thickness, p.suction, p.drying_time, p.platen_gap, p.roll_tension})
        w.u16(v);
    // NOTE: the fixed part must stay RBM_JOB_FIXED_SIZE bytes; readers find the texts after it.
    static_assert(RBM_JOB_FIXED_SIZE == 2 + 2 + 19 * 4 + 4 + 4 + 6 * 2);
    for (const std::string* text :
         {&p.user_name, &p.document_name, &p.computer_name, &p.signature, &p.os_text})
        w.text(*text);
    end_chunk(w, length_at);
}

void append_page_start(std::vector<uint8_t>& out, const PageParams& params)
{
    ByteWriter w(out);
    const size_t length_at = begin_chunk(w, RBM_TAG_PAGE_START);
    w.i32(params.colour_value);
    w.i32(params.gamma_value);
    end_chunk(w, length_at);
}

void append_band(std::vector<uint8_t>& out, int32_t top, int32_t rows, int32_t width,
                 uint8_t encoding, const uint8_t* pixels, size_t stride)
{
    ByteWriter w(out);
    const size_t length_at = begin_chunk(w, RBM_TAG_BAND);
    w.i32(top);
    w.i32(rows);
    w.i32(width);
    w.u8(encoding);
    w.u8(0);
    w.u16(0);
    const size_t crc_at = w.size();
    w.u32(0);

    // NOTE: the band is written once, straight into room made for all of it at its largest, and
    // the rest is given back at the end; byte by byte appends would cost several times the
    // encoding itself. The checksum covers the pixels as raw RGB, whatever the encoding: the
    // first three bytes of every four, packed (into the stream itself when that is what it holds).
    const size_t row_pixels = static_cast<size_t>(std::max(width, 0));
    const size_t row_count = static_cast<size_t>(std::max(rows, 0));
    size_t bound = 0;
    if (encoding == RBM_ENCODING_RAW)
        bound = 3 * row_pixels * row_count;
    else if (encoding == RBM_ENCODING_RLE)
        bound = rle_row_bound(width) * row_count;
    const size_t payload_at = out.size();
    out.resize(payload_at + bound);
    uint8_t* next = out.data() + payload_at;
    std::vector<uint8_t> packed_row(encoding == RBM_ENCODING_RAW ? 0 : 3 * row_pixels);
    uint32_t crc = ~0u;
    for (size_t r = 0; r < row_count; ++r) {
        const uint8_t* row = pixels + r * stride;
        uint8_t* packed = encoding == RBM_ENCODING_RAW ? next : packed_row.data();
        pack_rgb(row, width, packed);
        crc = crc_update(crc, packed, 3 * row_pixels);
        if (encoding == RBM_ENCODING_RAW)
            next += 3 * row_pixels;
        else if (encoding == RBM_ENCODING_RLE)
            next = write_rle_row(packed, width, next);
    }
    out.resize(static_cast<size_t>(next - out.data()));
    w.patch_u32(crc_at, ~crc);
    end_chunk(w, length_at);
}

void append_page_end(std::vector<uint8_t>& out, uint32_t bands, uint32_t rows)
{
    ByteWriter w(out);
    const size_t length_at = begin_chunk(w, RBM_TAG_PAGE_END);
    w.u32(bands);
    w.u32(rows);
    end_chunk(w, length_at);
}

void append_job_end(std::vector<uint8_t>& out, uint32_t violations, uint32_t bands, uint32_t rows,
                    const std::vector<std::string>& texts)
{
    ByteWriter w(out);
    const size_t length_at = begin_chunk(w, RBM_TAG_JOB_END);
    w.u32(violations);
    w.u32(bands);
    w.u32(rows);
    w.u16(static_cast<uint16_t>(texts.size()));
    for (const std::string& text : texts)
        w.text(text);
    end_chunk(w, length_at);
}

} // namespace rbm
