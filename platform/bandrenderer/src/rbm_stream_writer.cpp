#include "rbm_stream_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>

#include "band_renderer_stream.h"
#include "rbm_bytes.h"

namespace rbm {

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
    // zlib's convention: 0 before the first byte, each row continuing the value of the rows before.
    uint32_t crc = 0;
    for (size_t r = 0; r < row_count; ++r) {
        const uint8_t* row = pixels + r * stride;
        uint8_t* packed = encoding == RBM_ENCODING_RAW ? next : packed_row.data();
        pack_rgb(row, width, packed);
        crc = libdeflate_crc32(crc, packed, 3 * row_pixels);
        if (encoding == RBM_ENCODING_RAW)
            next += 3 * row_pixels;
        else if (encoding == RBM_ENCODING_RLE)
            next = write_rle_row(packed, width, next);
    }
    out.resize(static_cast<size_t>(next - out.data()));
    w.patch_u32(crc_at, crc);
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
