#include "rbm_stream_writer.h"

#include <array>

#include "band_renderer.h"
#include "rbm_bytes.h"

namespace rbm {

namespace {

constexpr std::array<uint32_t, 256> make_crc_table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = make_crc_table();

// One byte of a running CRC-32 with the IEEE polynomial, as zlib computes it (the value is kept
// inverted between bytes).
inline uint32_t crc_step(uint32_t crc, uint8_t byte)
{
    return kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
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

void put_pixel(ByteWriter& w, const uint8_t* pixel)
{
    w.bytes(pixel, 3);
}

bool same_pixel(const uint8_t* a, const uint8_t* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// One row as packets: a control byte c <= 127 is followed by c + 1 literal pixels; c >= 128 by one
// pixel that stands for c - 126 equal pixels. Runs of two or more equal pixels become repeats.
void append_rle_row(ByteWriter& w, const uint8_t* row, int32_t width)
{
    constexpr int32_t kMaxRepeat = 129;
    constexpr int32_t kMaxLiteral = 128;
    int32_t x = 0;
    while (x < width) {
        int32_t run = 1;
        while (x + run < width && run < kMaxRepeat && same_pixel(row + 4 * x, row + 4 * (x + run)))
            ++run;
        if (run >= 2) {
            w.u8(static_cast<uint8_t>(run + 126));
            put_pixel(w, row + 4 * x);
            x += run;
            continue;
        }
        // Literal pixels up to the start of the next run of two.
        int32_t count = 1;
        while (x + count < width && count < kMaxLiteral &&
               !(x + count + 1 < width &&
                 same_pixel(row + 4 * (x + count), row + 4 * (x + count + 1))))
            ++count;
        w.u8(static_cast<uint8_t>(count - 1));
        for (int32_t i = 0; i < count; ++i)
            put_pixel(w, row + 4 * (x + i));
        x += count;
    }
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

    // The checksum covers the pixels as raw RGB, whatever the encoding: three bytes of every four.
    uint32_t crc = ~0u;
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* row = pixels + static_cast<size_t>(r) * stride;
        for (size_t i = 0; i < 4 * static_cast<size_t>(width); i += 4)
            for (size_t k = 0; k < 3; ++k)
                crc = crc_step(crc, row[i + k]);
    }
    w.u32(~crc);

    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* row = pixels + static_cast<size_t>(r) * stride;
        if (encoding == RBM_ENCODING_RAW) {
            for (int32_t x = 0; x < width; ++x)
                put_pixel(w, row + 4 * static_cast<size_t>(x));
        } else if (encoding == RBM_ENCODING_RLE) {
            append_rle_row(w, row, width);
        }
    }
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
