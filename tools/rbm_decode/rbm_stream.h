// Reading the printer stream of the stand-in band renderer (format:
// platform/bandrenderer/STREAM.md) back into jobs, bands and images, so that a stream can be
// compared with what was sent pixel by pixel. The reader treats the stream as outside input: every
// length is checked before use, and a damaged stream gives errors, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rbm_stream {

// The most format errors, misplaced chunks of one copy and faults that are kept as texts: far more
// than a reader needs to explain a stream. Beyond them they are only counted, so that a stream of
// garbage (a chunk that is no chunk every 8 bytes) costs a count, not a text, per damage.
constexpr size_t kMaxListed = 1000;

// How far a copy's image may reach beyond the page its job states, in dots: the device sends its
// printable area as the host's configuration gives it, which differs from the sizes the job states
// by a dot or two of rounding and the row and column the device adds. One inch at the finest
// raster resolution.
constexpr int32_t kPageSlack = 720;

// The rows and columns a copy's image may take.
struct Page_Bound
{
    int64_t columns = 0;
    int64_t rows = 0;
};

struct JobStart
{
    uint16_t version = 0;
    uint16_t encoding = 0; // 0 raw, 1 rle, 2 checksum, 3 drop
    int32_t job_mode = 0;
    int32_t colour_code = 0;
    int32_t raster_res_x = 0;
    int32_t raster_res_y = 0;
    int32_t print_res_x = 0;
    int32_t print_res_y = 0;
    int32_t paper_width = 0;
    int32_t paper_length = 0;
    int32_t printable_width = 0;
    int32_t printable_length = 0;
    int32_t roll_margin = 0;
    int32_t media_code = 0;
    int32_t colour_correction = 0;
    int32_t print_flags = 0;
    int32_t paper_feed_flags = 0;
    int32_t paper_source_code = 0;
    int32_t paper_size_code = 0;
    int32_t second_colour_code = 0;
    int32_t borderless_extension = 0;
    bool borderless = false;
    int32_t ink_density = 0;
    uint16_t feed_offset = 0;
    uint16_t paper_thickness = 0;
    uint16_t suction = 0;
    uint16_t drying_time = 0;
    uint16_t platen_gap = 0;
    uint16_t roll_tension = 0;
    std::string user_name;
    std::string document_name;
    std::string computer_name;
    std::string signature;
    std::string os_text;
};

struct PageStart
{
    int32_t colour_value = 0;
    int32_t gamma_value = 0;
};

struct Band
{
    int32_t top = 0;
    int32_t rows = 0;
    int32_t width = 0;
    uint8_t encoding = 0;
    uint32_t crc = 0;         // as the stream states it
    bool has_pixels = false;  // false in checksum mode
    std::vector<uint8_t> rgb; // rows x width x 3 bytes when has_pixels (and the pixels were kept)
    size_t offset = 0;        // of the band's chunk in the stream
    size_t data_offset = 0;   // of its pixel data (after the 20-byte header)
    size_t data_size = 0;
};

struct PageEnd
{
    uint32_t bands = 0;
    uint32_t rows = 0;
};

struct JobEnd
{
    uint32_t violations = 0;
    uint32_t bands = 0;
    uint32_t rows = 0;
    std::vector<std::string> texts;
};

// One repetition of job start ... job end.
struct Copy
{
    size_t offset = 0; // byte range of the copy in the stream
    size_t size = 0;
    std::optional<JobStart> job;
    std::optional<PageStart> page;
    std::vector<Band> bands;
    std::optional<PageEnd> page_end;
    std::optional<JobEnd> job_end;
    bool same_bytes_as_first = false;
    uint32_t bytes_crc = 0; // CRC-32 of the copy's bytes (parse_file only)
    // Chunks out of their place in the copy (a band outside the page, a page end before the page
    // start ...), each with its byte offset: at most kMaxListed, the rest counted.
    std::vector<std::string> order_errors;
    size_t order_errors_dropped = 0;

    // Bottom of the lowest band (0 without bands).
    int32_t height() const;
    // Widest band (0 without bands).
    int32_t width() const;
    // The page the job start states: its paper or printable size, whichever is larger (on
    // borderless roll paper the printable area is the larger), and kPageSlack dots more each way.
    // None when the job states no printable size (a field that is not above 0).
    std::optional<Page_Bound> stated_page() const;
    // The part of the copy its image shows: the bands' extent (width(), height()), but never beyond
    // the stated page; without one, never taller than the rows the bands carry. A band that starts
    // beyond that bound is left out (it is a fault), so an image costs what the job's page or the
    // bands hold, never what a misplaced band's row number says.
    int32_t image_width() const;
    int32_t image_height() const;
    // Rows in [0, image_height) that no band of this copy carries.
    uint32_t missing_rows(int32_t image_height) const;
    // CRC-32 over (top, rows, width, band CRC) of every band in stream order, each as 4 bytes
    // little-endian: the same value whether the bands carried pixels or only their checksums.
    uint32_t checksum() const;
};

struct Stream
{
    size_t size = 0;
    std::vector<Copy> copies;
    // Format errors, each with its byte offset, in stream order: at most kMaxListed, the rest
    // counted.
    std::vector<std::string> errors;
    size_t errors_dropped = 0;

    // True when there are copies and every copy is byte for byte the first.
    bool copies_identical() const;
    // Size of the image that holds every copy: the largest image width and height of the copies
    // (Copy::image_width, Copy::image_height).
    int32_t image_width() const;
    int32_t image_height() const;
};

Stream parse(std::span<const uint8_t> data);

// Reads a stream from a file chunk by chunk, holding one chunk at a time: the bands are checked
// (CRC-32 of their pixels) but their pixels are not kept; read_band_pixels reads them back.
// Copies count as the same bytes as the first when size and CRC-32 of their bytes agree. False,
// with `error` set, when the file cannot be read.
bool parse_file(std::FILE* file, Stream& stream, std::string& error);

// The pixels of one band of a stream that parse_file read, as raw RGB rows (rows x width x 3).
bool read_band_pixels(std::FILE* file, const Band& band, std::vector<uint8_t>& rgb,
                      std::string& error);

// What is wrong with a stream as the printer would receive it, first fault first (by byte
// offset): format errors (truncated chunks, checksum mismatches ...), an empty stream, a copy
// without job start, page start, page end or job end, an unknown format version, bands missing,
// duplicated or out of order, bands beyond the page the job states, end counts that disagree with
// the bands sent, copies that differ from the first, and violations the renderer recorded. Empty
// when the stream is whole. At most kMaxListed faults, those at the lowest offsets; `found`, when
// given, receives how many there are in all. The cost follows the stream's chunks and bands.
std::vector<std::string> faults(const Stream& stream, size_t* found = nullptr);
constexpr uint16_t kFormatVersion = 1;

// RGB image, 3 bytes per pixel, rows from the top.
struct Image
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
};

// The colour of rows (and row ends) that no band carried.
constexpr uint8_t kMissingRgb[3] = {255, 0, 255};

// Paints the copy's bands into a width x height image; everything no band carried is magenta.
// Returns no image when the copy has bands without pixels (checksum mode) or the size is empty or
// beyond kMaxImagePixels.
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 28;
std::optional<Image> render(const Copy& copy, int32_t width, int32_t height);

// Writes the image as an 8-bit RGB PNG (through the tools' PNG writer, png_writer.h); on failure
// returns false with a reason in *error.
bool write_png(const std::string& path, const Image& image, std::string* error);

// Why a copy gets no image, else "": every copy is painted at the stream's image size, `width` x
// `height` (Stream::image_width, Stream::image_height), which is empty when no copy has a band
// within its bound (Copy::image_height), and bands without pixels (checksum mode) paint nothing.
std::string no_image_reason(const Copy& copy, int32_t width, int32_t height);

const char* encoding_name(uint16_t encoding);
// The human-readable summary the decoder prints.
std::string summary(const Stream& stream);

} // namespace rbm_stream
