/*
 * Decodes a chunked raster stream and reports on it. Each chunk is a four-byte tag, a
 * little-endian 32-bit payload length and the payload; a VJOB chunk opens a copy, and the VPAG,
 * VBND, VEOP and VEOJ chunks after it fill that copy through one Parser, which also records format
 * and ordering errors. parse works on bytes in memory and keeps each band's decoded pixels, while
 * parse_file reads a FILE chunk by chunk, keeps only where each band lies and its CRC, and leaves
 * read_band_pixels to fetch and recheck a band later. faults turns the parsed structure into fault
 * texts sorted by byte offset, render paints a copy's bands into an image for write_png, and
 * summary writes a plain report. Every text list stops growing at kMaxListed and counts the rest.
 */
#include "rbm_stream.h"

#include "png_writer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <zlib.h>

namespace rbm_stream {

namespace {

// A chunk header is the four tag bytes followed by the four bytes of the payload length.
constexpr size_t kChunkHeader = 8;
// Smallest VJOB payload accepted: the fixed fields parse_job reads before its texts, 2 + 2 + 19 *
// 4 + 1 + 3 + 4 + 6 * 2 = 100 bytes.
constexpr size_t kJobFixed = 0x64;
// Widest band accepted; anything wider is damage, not a plotter row.
constexpr int32_t kMaxWidth = 1 << 20;
// Most rows one band may carry.
constexpr int32_t kMaxRows = 1 << 16;
// Lowest top row accepted: a plot of many metres at 720 dpi stays far below it, and the bookkeeping
// of missing rows stays small for any stream.
constexpr int32_t kMaxTop = 1 << 24;
// Largest chunk parse_file reads: far above a band of two rows at the widest width.
constexpr uint32_t kMaxFileChunk = 1u << 28;

// The format attribute lets the compiler check each call's arguments against its format string.
std::string printf_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printf_text(const char* format, ...)
{
    // Output is cut to 1023 characters, which is enough for the single-line messages built here.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A negative result is an encoding error, which gives an empty text.
    if (n < 0)
        return {};
    // vsnprintf returns the length it would have written, so the copy is capped at what the buffer
    // holds.
    return std::string(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

// Keeps a text in a list that holds at most kMaxListed, else counts it; the text is made only when
// it is kept.
template <typename Make>
void keep_listed(std::vector<std::string>& list, size_t& dropped, Make make)
{
    // The text is built only on this branch, so once the list is full a caller pays only for the
    // count.
    if (list.size() < kMaxListed)
        list.push_back(make());
    else
        ++dropped;
}

// Texts from the stream are shown with control characters replaced, so that a damaged or hostile
// stream cannot drive the terminal.
std::string printable(const std::string& text)
{
    // The cast makes bytes from 0x80 up compare as large values, so they pass through unchanged
    // and only C0 controls and DEL become '?'.
    std::string out;
    for (char c : text)
        out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
    return out;
}

// Bounds-checked little-endian reader over one chunk payload.
class Reader
{
public:
    // The reader does not own the bytes, so the payload must outlive it.
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // ok_ sticks: after the first short read every later read returns zero or an empty text, so a
    // caller can read many fields and check once.
    bool ok() const { return ok_; }
    size_t left() const { return size_ - at_; }

    uint8_t u8() { return static_cast<uint8_t>(take(1)); }
    uint16_t u16() { return static_cast<uint16_t>(take(2)); }
    uint32_t u32() { return static_cast<uint32_t>(take(4)); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // A text is a u16 length followed by that many bytes; a length running past the payload fails
    // the reader and yields an empty string.
    std::string text()
    {
        const uint16_t n = u16();
        if (!ok_ || n > left()) {
            ok_ = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }
    // Points at the unread bytes without checking them; callers first make sure left() covers what
    // they touch.
    const uint8_t* here() const { return data_ + at_; }
    // An overlong skip leaves the position where it was and fails the reader.
    void skip(size_t n)
    {
        if (n > left())
            ok_ = false;
        else
            at_ += n;
    }

private:
    // Assembles n bytes least significant first: the bytes 01 02 read as u16 give 0x0201.
    uint64_t take(size_t n)
    {
        if (!ok_ || n > left()) {
            ok_ = false;
            return 0;
        }
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(data_[at_ + i]) << (8 * i);
        at_ += n;
        return v;
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

// Takes the CRC-32 of the whole vector, as stored in a band header.
uint32_t crc_of(const std::vector<uint8_t>& bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt: feed large buffers in pieces.
    size_t at = 0;
    // Each call takes at most 2^30 bytes, which fits in uInt.
    while (at < bytes.size()) {
        const size_t n = std::min<size_t>(bytes.size() - at, 1u << 30);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
        at += n;
    }
    return static_cast<uint32_t>(crc);
}

// Fills a job start field by field in stream order; because the reader fails for good, one r.ok()
// at the end covers every field.
bool parse_job(Reader& r, JobStart& job)
{
    job.version = r.u16();
    job.encoding = r.u16();
    for (int32_t* field :
         {&job.job_mode, &job.colour_code, &job.raster_res_x, &job.raster_res_y, &job.print_res_x,
          &job.print_res_y, &job.paper_width, &job.paper_length, &job.printable_width,
          &job.printable_length, &job.roll_margin, &job.media_code, &job.colour_correction,
          &job.print_flags, &job.paper_feed_flags, &job.paper_source_code, &job.paper_size_code,
          &job.second_colour_code, &job.borderless_extension})
        *field = r.i32();
    job.borderless = r.u8() != 0;
    // Three bytes follow the borderless flag and are skipped unread.
    r.skip(3);
    job.ink_density = r.i32();
    // Six u16 print-mode values follow, then five length-prefixed texts.
    for (uint16_t* field : {&job.feed_offset, &job.paper_thickness, &job.suction, &job.drying_time,
                            &job.platen_gap, &job.roll_tension})
        *field = r.u16();
    for (std::string* text :
         {&job.user_name, &job.document_name, &job.computer_name, &job.signature, &job.os_text})
        *text = r.text();
    return r.ok();
}

// Decodes the run-length rows of a band; false when the packets do not cover the rows exactly.
bool decode_rle(Reader& r, int32_t rows, int32_t width, std::vector<uint8_t>& rgb)
{
    // The longest run one packet gives is 129 pixels, in 4 bytes: a band whose data is shorter
    // than its rows need at that rate is refused before its image is allocated, so that a header
    // of a few bytes cannot ask for gigabytes.
    constexpr size_t kLongestRun = 129;
    constexpr size_t kRunPacketBytes = 4;
    // Rows do not share packets, so each row needs at least ceil(width / 129) run packets. For
    // width 300 that is 3 packets, or 12 bytes, and 10 rows need at least 120 bytes.
    const size_t packets_per_row = (static_cast<size_t>(width) + kLongestRun - 1) / kLongestRun;
    // Dividing instead of multiplying keeps the test free of overflow.
    if (r.left() / kRunPacketBytes / packets_per_row < static_cast<size_t>(rows))
        return false;
    const size_t row_bytes = static_cast<size_t>(width) * 3;
    // The image is sized once and then filled in order through out.
    rgb.resize(static_cast<size_t>(rows) * row_bytes);
    uint8_t* out = rgb.data();
    for (int32_t row = 0; row < rows; ++row) {
        int32_t x = 0;
        while (x < width) {
            const uint8_t control = r.u8();
            // Running out of bytes in the middle of a row fails the whole band.
            if (!r.ok())
                return false;
            if (control <= 127) {
                const int32_t count = control + 1;
                const size_t bytes = static_cast<size_t>(count) * 3;
                // A literal packet that runs past the row or past the payload is refused before
                // anything is copied.
                if (x + count > width || r.left() < bytes)
                    return false;
                std::memcpy(out, r.here(), bytes);
                r.skip(bytes);
                out += bytes;
                x += count;
            } else {
                const int32_t count = control - 126;
                if (x + count > width || r.left() < 3)
                    return false;
                // The pixel is copied before the skip moves the reader past it.
                const uint8_t pixel[3] = {r.here()[0], r.here()[1], r.here()[2]};
                for (int32_t i = 0; i < count; ++i, out += 3)
                    std::memcpy(out, pixel, 3);
                r.skip(3);
                x += count;
            }
        }
    }
    // Bytes left over after the last row are refused as well, so the packets must use up the
    // payload exactly.
    return r.left() == 0;
}

// The 20-byte band header holds top, rows, width, a one-byte encoding, three pad bytes and the
// CRC; the rest of the payload is the band's pixel data.
bool parse_band(Reader& r, Band& band, std::string& error)
{
    band.top = r.i32();
    band.rows = r.i32();
    band.width = r.i32();
    band.encoding = r.u8();
    r.skip(3);
    band.crc = r.u32();
    if (!r.ok()) {
        error = "band header shorter than 20 bytes";
        return false;
    }
    // The limits keep the allocation bounded and keep top + rows within int32 arithmetic across
    // the file.
    if (band.rows < 1 || band.rows > kMaxRows || band.width < 1 || band.width > kMaxWidth ||
        band.top < 0 || band.top > kMaxTop) {
        error = printf_text("band of %d rows of width %d at top %d is out of range", band.rows,
                            band.width, band.top);
        return false;
    }
    // At most 65536 rows of 2^20 pixels of three bytes each.
    const size_t raw_size = static_cast<size_t>(band.rows) * static_cast<size_t>(band.width) * 3;
    switch (band.encoding) {
    case 0:
        // Raw data must match the band's size exactly, neither short nor long.
        if (r.left() != raw_size) {
            error = printf_text("raw band holds %zu bytes, expected %zu", r.left(), raw_size);
            return false;
        }
        band.rgb.assign(r.here(), r.here() + raw_size);
        break;
    case 1:
        if (!decode_rle(r, band.rows, band.width, band.rgb)) {
            error = "run-length rows do not cover the band exactly";
            return false;
        }
        break;
    // A checksum band carries only its header: has_pixels stays false and its CRC is stored
    // without being checked.
    case 2:
        if (r.left() != 0) {
            error = printf_text("checksum band carries %zu bytes of data", r.left());
            return false;
        }
        return true;
    default:
        error = printf_text("unknown band encoding %u", band.encoding);
        return false;
    }
    band.has_pixels = true;
    // The CRC covers the decoded RGB bytes, not the packed payload, so raw and run-length bands
    // are checked the same way.
    if (crc_of(band.rgb) != band.crc) {
        error = printf_text("band at top %d: pixels do not match their CRC-32 0x%08X", band.top,
                            band.crc);
        return false;
    }
    return true;
}

} // namespace

// The furthest band bottom reached; an empty copy gives 0.
int32_t Copy::height() const
{
    // int64 keeps top + rows from overflowing before the result is clamped to INT32_MAX.
    int64_t bottom = 0;
    for (const Band& band : bands)
        bottom = std::max<int64_t>(bottom, static_cast<int64_t>(band.top) + band.rows);
    return static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX));
}

int32_t Copy::width() const
{
    int32_t width = 0;
    for (const Band& band : bands)
        width = std::max(width, band.width);
    return width;
}

// A page exists only when the job gives a positive printable size. Each axis takes the larger of
// paper and printable size plus kPageSlack, so paper width 1000 with printable width 980 gives
// 1000 + kPageSlack columns.
std::optional<Page_Bound> Copy::stated_page() const
{
    if (!job || job->printable_width <= 0 || job->printable_length <= 0)
        return std::nullopt;
    return Page_Bound{
        std::max<int64_t>(job->paper_width, job->printable_width) + kPageSlack,
        std::max<int64_t>(job->paper_length, job->printable_length) + kPageSlack,
    };
}

// The widest band, cut to the stated page when there is one.
int32_t Copy::image_width() const
{
    const std::optional<Page_Bound> page = stated_page();
    return page ? static_cast<int32_t>(std::min<int64_t>(width(), page->columns)) : width();
}

// Without a stated page the bound is the number of rows the bands carry. For bands (top 0, 10
// rows) and (top 500, 10 rows) the bound is 20; the second band starts past it, so the height is
// 10.
int32_t Copy::image_height() const
{
    int64_t bound = 0;
    if (const std::optional<Page_Bound> page = stated_page()) {
        bound = page->rows;
    } else {
        for (const Band& band : bands)
            bound += band.rows;
    }
    // The lowest bottom of the bands that start inside the bound, cut at the bound.
    int64_t bottom = 0;
    for (const Band& band : bands)
        if (band.top < bound)
            bottom = std::max(bottom, std::min<int64_t>(bound, int64_t{band.top} + band.rows));
    return static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX));
}

// Counts the rows in [0, image_height) that no band covers; bands may overlap or repeat.
uint32_t Copy::missing_rows(int32_t image_height) const
{
    if (image_height <= 0)
        return 0;
    // The rows the bands cover, as ranges merged in order of their first row: the cost follows the
    // bands, whatever rows they name.
    std::vector<std::pair<int64_t, int64_t>> covered;
    covered.reserve(bands.size());
    for (const Band& band : bands) {
        // Each band is clipped to the image first, and bands wholly outside it are dropped.
        const int64_t first = std::max<int64_t>(band.top, 0);
        const int64_t end =
            std::min<int64_t>(static_cast<int64_t>(band.top) + band.rows, image_height);
        if (first < end)
            covered.emplace_back(first, end);
    }
    std::sort(covered.begin(), covered.end());
    int64_t seen = 0;
    int64_t reached = 0;
    // For height 100 and the ranges [0,40), [30,60) and [80,100), this counts 40 + 20 + 20 = 80
    // covered rows, so 20 are missing.
    for (const auto& [first, end] : covered) {
        const int64_t from = std::max(first, reached);
        if (end > from)
            seen += end - from;
        reached = std::max(reached, end);
    }
    return static_cast<uint32_t>(image_height - seen);
}

// A CRC-32 over 16 little-endian bytes per band (top, rows, width and pixel CRC) in the order the
// bands were sent, so the same bands in another order give another value.
uint32_t Copy::checksum() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(bands.size() * 16);
    for (const Band& band : bands)
        for (uint32_t v : {static_cast<uint32_t>(band.top), static_cast<uint32_t>(band.rows),
                           static_cast<uint32_t>(band.width), band.crc})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return crc_of(bytes);
}

// No copies counts as not identical; the first copy passes because it is compared with itself.
bool Stream::copies_identical() const
{
    if (copies.empty())
        return false;
    return std::all_of(copies.begin(), copies.end(),
                       [](const Copy& copy) { return copy.same_bytes_as_first; });
}

// Both stream dimensions take the largest of the copies' dimensions.
int32_t Stream::image_width() const
{
    int32_t width = 0;
    for (const Copy& copy : copies)
        width = std::max(width, copy.image_width());
    return width;
}

int32_t Stream::image_height() const
{
    int32_t height = 0;
    for (const Copy& copy : copies)
        height = std::max(height, copy.image_height());
    return height;
}

namespace {

// Records a format error of `stream` (keep_listed).
template <typename Make> void add_error(Stream& stream, Make make)
{
    keep_listed(stream.errors, stream.errors_dropped, make);
}

// Takes the chunks of a stream one at a time, in order, and builds the copies.
class Parser
{
public:
    // keep_pixels false makes every band decode into one shared buffer and keeps only its position
    // and CRC.
    Parser(Stream& stream, bool keep_pixels) : stream_(stream), keep_pixels_(keep_pixels) {}

    // Dispatches on the tag. Bad content goes to stream_.errors, and a chunk that arrives in the
    // wrong place for its copy goes to that copy's order_errors, so one chunk can raise both.
    void chunk(const std::string& tag, const uint8_t* payload, uint32_t length, size_t chunk_at)
    {
        Reader r(payload, length);
        if (tag == "VJOB") {
            // A copy is opened even when the job start is damaged, so the chunks that follow still
            // have a copy to go to; its job then stays empty.
            stream_.copies.emplace_back();
            // copy_ is repointed right after each emplace_back, the only place copies grows, so a
            // reallocation cannot leave it dangling.
            copy_ = &stream_.copies.back();
            copy_->offset = chunk_at;
            JobStart job;
            // A short payload is refused before any field is read.
            if (length < kJobFixed || !parse_job(r, job))
                note_error(
                    [&] { return printf_text("offset %zu: job start is damaged", chunk_at); });
            else
                copy_->job = std::move(job);
            return;
        }
        // Chunks before the first VJOB belong to no copy and are only reported.
        if (copy_ == nullptr) {
            note_error([&] {
                return printf_text("offset %zu: chunk \"%s\" before any job start", chunk_at,
                                   printable(tag).c_str());
            });
            return;
        }
        if (tag == "VPAG") {
            PageStart page;
            page.colour_value = r.i32();
            page.gamma_value = r.i32();
            // A second page start is refused and the first one kept.
            if (!r.ok() || copy_->page)
                note_error([&] {
                    return printf_text("offset %zu: page start is damaged or repeated", chunk_at);
                });
            else
                copy_->page = page;
            // The order check runs whether or not the page start was accepted.
            if (!copy_->bands.empty() || copy_->page_end || copy_->job_end)
                out_of_place(chunk_at, "page start after bands or an end");
        } else if (tag == "VBND") {
            Band band;
            std::string error;
            band.offset = chunk_at;
            // The pixel data starts after the 8-byte chunk header and the 20-byte band header;
            // read_band_pixels later reads from this position.
            band.data_offset = chunk_at + kChunkHeader + 20;
            band.data_size = length >= 20 ? length - 20 : 0;
            // Without keeping the pixels, every band is decoded into the same buffer.
            if (!keep_pixels_)
                band.rgb.swap(scratch_);
            const bool parsed = parse_band(r, band, error);
            if (!keep_pixels_)
                band.rgb.swap(scratch_);
            if (parsed) {
                copy_->bands.push_back(std::move(band));
            } else {
                note_error([&] { return printf_text("offset %zu: %s", chunk_at, error.c_str()); });
            }
            // The placement check runs even for a band that failed to parse.
            if (!copy_->page || copy_->page_end || copy_->job_end)
                out_of_place(chunk_at, "band outside the page");
        } else if (tag == "VEOP") {
            // A page end carries the band and row counts that faults checks against the bands
            // received.
            PageEnd end;
            end.bands = r.u32();
            end.rows = r.u32();
            if (!r.ok() || copy_->page_end)
                note_error([&] {
                    return printf_text("offset %zu: page end is damaged or repeated", chunk_at);
                });
            else
                copy_->page_end = end;
            if (!copy_->page || copy_->job_end)
                out_of_place(chunk_at, "page end without a page start or after the job end");
        } else if (tag == "VEOJ") {
            JobEnd end;
            end.violations = r.u32();
            end.bands = r.u32();
            end.rows = r.u32();
            // A u16 count of violation texts follows; reading stops at the first text that fails.
            const uint16_t texts = r.u16();
            for (uint16_t i = 0; i < texts && r.ok(); ++i)
                end.texts.push_back(r.text());
            if (!r.ok() || copy_->job_end)
                note_error([&] {
                    return printf_text("offset %zu: job end is damaged or repeated", chunk_at);
                });
            else
                copy_->job_end = std::move(end);
        } else {
            note_error([&] {
                return printf_text("offset %zu: unknown chunk \"%s\"", chunk_at,
                                   printable(tag).c_str());
            });
        }
    }

    // Closes the copies' byte ranges at the stream's size.
    void finish(size_t size)
    {
        stream_.size = size;
        for (size_t i = 0; i < stream_.copies.size(); ++i) {
            Copy& c = stream_.copies[i];
            const size_t end = i + 1 < stream_.copies.size() ? stream_.copies[i + 1].offset : size;
            c.size = end - c.offset;
        }
    }

private:
    // Format errors belong to the whole stream, while out_of_place fills the current copy's own
    // list.
    template <typename Make> void note_error(Make make)
    {
        keep_listed(stream_.errors, stream_.errors_dropped, make);
    }

    void out_of_place(size_t chunk_at, const char* what)
    {
        keep_listed(copy_->order_errors, copy_->order_errors_dropped,
                    [&] { return printf_text("offset %zu: %s", chunk_at, what); });
    }

    Stream& stream_;
    bool keep_pixels_;
    // The copy being filled; null until the first VJOB.
    Copy* copy_ = nullptr;
    // Shared decode buffer used when pixels are not kept.
    std::vector<uint8_t> scratch_;
};

} // namespace

// Parses a stream held in memory, keeping every band's pixels. Parsing stops at the first chunk
// whose header or length does not fit the bytes left.
Stream parse(std::span<const uint8_t> data)
{
    Stream stream;
    Parser parser(stream, true);
    size_t at = 0;
    while (at < data.size()) {
        if (data.size() - at < kChunkHeader) {
            add_error(stream, [&] {
                return printf_text("offset %zu: %zu bytes left, too few for a chunk", at,
                                   data.size() - at);
            });
            break;
        }
        const std::string tag(reinterpret_cast<const char*>(data.data() + at), 4);
        Reader header(data.data() + at + 4, 4);
        const uint32_t length = header.u32();
        // The remaining-bytes form of the test cannot overflow, unlike at + length.
        if (length > data.size() - at - kChunkHeader) {
            add_error(stream, [&] {
                return printf_text("offset %zu: chunk claims %u bytes, %zu remain", at, length,
                                   data.size() - at - kChunkHeader);
            });
            break;
        }
        parser.chunk(tag, data.data() + at + kChunkHeader, length, at);
        // The next chunk follows right after this payload; there is no padding between chunks.
        at += kChunkHeader + length;
    }
    parser.finish(data.size());

    if (!stream.copies.empty()) {
        const Copy& first = stream.copies.front();
        for (Copy& c : stream.copies) {
            // Copies are compared byte for byte with the first copy over their whole ranges as set
            // by finish.
            c.same_bytes_as_first =
                c.size == first.size &&
                std::memcmp(data.data() + c.offset, data.data() + first.offset, c.size) == 0;
            c.bytes_crc = static_cast<uint32_t>(crc32(
                0L, data.data() + c.offset, static_cast<uInt>(std::min<size_t>(c.size, 1u << 30))));
        }
    }
    return stream;
}

// Parses a stream from a seekable file without holding it in memory. It returns false only on I/O
// failure; format errors go to stream.errors and still return true. Each copy's byte CRC is built
// as the chunks are read.
bool parse_file(std::FILE* file, Stream& stream, std::string& error)
{
    // Resetting first means a failure never leaves a stale stream behind.
    stream = Stream();
    if (std::fseek(file, 0, SEEK_END) != 0) {
        error = "cannot seek in the stream";
        return false;
    }
    const long end = std::ftell(file);
    if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        error = "cannot tell the stream's size";
        return false;
    }
    const size_t size = static_cast<size_t>(end);
    Parser parser(stream, false);
    std::vector<uint8_t> payload;
    // The CRC-32 of the copy being read, over every byte from its job start on.
    uLong crc = crc32(0L, Z_NULL, 0);
    size_t copies_seen = 0;
    // A copy's running CRC is stored when the next job start or the end of the file is reached.
    // Bytes before the first VJOB are hashed and then thrown away, because no copy is open yet.
    auto close_copy_crc = [&] {
        if (copies_seen > 0)
            stream.copies[copies_seen - 1].bytes_crc = static_cast<uint32_t>(crc);
        crc = crc32(0L, Z_NULL, 0);
    };
    size_t at = 0;
    while (at < size) {
        if (size - at < kChunkHeader) {
            add_error(stream, [&] {
                return printf_text("offset %zu: %zu bytes left, too few for a chunk", at,
                                   size - at);
            });
            // Trailing bytes too few for a header still go into the last copy's CRC, matching
            // finish, which counts them in that copy's size.
            std::vector<uint8_t> rest(size - at);
            if (std::fread(rest.data(), 1, rest.size(), file) == rest.size())
                crc = crc32(crc, rest.data(), static_cast<uInt>(rest.size()));
            break;
        }
        uint8_t header[kChunkHeader];
        if (std::fread(header, 1, kChunkHeader, file) != kChunkHeader) {
            error = printf_text("cannot read the stream at offset %zu", at);
            return false;
        }
        const std::string tag(reinterpret_cast<const char*>(header), 4);
        Reader length_reader(header + 4, 4);
        const uint32_t length = length_reader.u32();
        if (length > size - at - kChunkHeader) {
            add_error(stream, [&] {
                return printf_text("offset %zu: chunk claims %u bytes, %zu remain", at, length,
                                   size - at - kChunkHeader);
            });
            break;
        }
        // Applied after the remaining-size test, so a file large enough to hold a huge chunk still
        // cannot make the payload buffer grow past kMaxFileChunk.
        if (length > kMaxFileChunk) {
            add_error(stream, [&] {
                return printf_text(
                    "offset %zu: chunk of %u bytes is larger than any the renderer writes", at,
                    length);
            });
            break;
        }
        payload.resize(length);
        if (length > 0 && std::fread(payload.data(), 1, length, file) != length) {
            error = printf_text("cannot read the stream at offset %zu", at);
            return false;
        }
        // The previous copy is closed before this chunk's bytes are hashed, so the VJOB header
        // starts the new copy's CRC. The index matches because the parser appends the copy only
        // afterwards.
        if (tag == "VJOB") {
            close_copy_crc();
            ++copies_seen;
        }
        crc = crc32(crc, header, kChunkHeader);
        if (length > 0)
            crc = crc32(crc, payload.data(), length);
        parser.chunk(tag, payload.data(), length, at);
        at += kChunkHeader + length;
    }
    close_copy_crc();
    parser.finish(size);
    if (!stream.copies.empty()) {
        const Copy& first = stream.copies.front();
        // No bytes are kept here, so copies are compared by size and byte CRC rather than by
        // memcmp.
        for (Copy& c : stream.copies)
            c.same_bytes_as_first = c.size == first.size && c.bytes_crc == first.bytes_crc;
    }
    return true;
}

// Reads one band's pixels again from where parse_file found them and checks them against the size
// and CRC taken then, so a file that changed since it was parsed is caught.
bool read_band_pixels(std::FILE* file, const Band& band, std::vector<uint8_t>& rgb,
                      std::string& error)
{
    if (!band.has_pixels) {
        error = "the band carries no pixels";
        return false;
    }
    // Raw pixels are read straight into `rgb`; packed ones into a buffer kept for the next band.
    thread_local std::vector<uint8_t> packed;
    std::vector<uint8_t>& data = band.encoding == 0 ? rgb : packed;
    data.resize(band.data_size);
    // fseek takes a long, so larger offsets are refused before the cast.
    if (band.data_offset > static_cast<size_t>(LONG_MAX) ||
        std::fseek(file, static_cast<long>(band.data_offset), SEEK_SET) != 0 ||
        (!data.empty() && std::fread(data.data(), 1, data.size(), file) != data.size())) {
        error = printf_text("cannot read the band at offset %zu", band.offset);
        return false;
    }
    // Run-length data is decoded from the packed buffer into rgb; raw data is already there.
    if (band.encoding != 0) {
        Reader r(data.data(), data.size());
        if (!decode_rle(r, band.rows, band.width, rgb)) {
            error = printf_text("the band at offset %zu no longer decodes", band.offset);
            return false;
        }
    }
    if (rgb.size() != static_cast<size_t>(band.rows) * static_cast<size_t>(band.width) * 3 ||
        crc_of(rgb) != band.crc) {
        error = printf_text("the band at offset %zu changed since it was checked", band.offset);
        return false;
    }
    return true;
}

namespace {

// The faults found, ordered by byte offset and then by the order they were found in: at most
// kMaxListed texts, those first in that order, the rest only counted. A fault's text is made only
// when it is kept (a bounded max-heap on the order).
class Fault_List
{
public:
    // m_kept is a max-heap on (offset, order found), so its front is the last fault kept. When the
    // list is full, a new fault goes in only if it sorts before that front, which is then popped.
    // m_found rises on every call, so keys are unique and ties at one offset keep the order found.
    void add(size_t offset, const std::function<std::string()>& text)
    {
        ++m_found;
        const Key key{offset, m_found};
        if (m_kept.size() == kMaxListed && !(key < m_kept.front().first))
            return;
        m_kept.emplace_back(key, text());
        std::push_heap(m_kept.begin(), m_kept.end(), by_key);
        if (m_kept.size() > kMaxListed) {
            std::pop_heap(m_kept.begin(), m_kept.end(), by_key);
            m_kept.pop_back();
        }
    }
    // Faults that are known to lie after every kept one (errors a list already dropped).
    void count(size_t more) { m_found += more; }

    size_t found() const { return m_found; }
    // sort_heap leaves the faults in ascending key order and the texts are moved out, so this is
    // called once, after the last add.
    std::vector<std::string> texts()
    {
        std::sort_heap(m_kept.begin(), m_kept.end(), by_key);
        std::vector<std::string> out;
        out.reserve(m_kept.size());
        for (auto& [key, text] : m_kept)
            out.push_back(std::move(text));
        return out;
    }

private:
    using Key = std::pair<size_t, size_t>; // offset, order found
    // Only the key is compared, so the texts never decide the order.
    static bool by_key(const std::pair<Key, std::string>& a, const std::pair<Key, std::string>& b)
    {
        return a.first < b.first;
    }

    std::vector<std::pair<Key, std::string>> m_kept;
    size_t m_found = 0;
};

// The page a job states, as the texts name it.
std::string page_text(const Page_Bound& page)
{
    // The slack is taken back off, so the text shows the size the job states.
    return printf_text("the page the job states (%lld x %lld dots with %d dots to spare)",
                       static_cast<long long>(page.columns - kPageSlack),
                       static_cast<long long>(page.rows - kPageSlack), kPageSlack);
}

// The offset an error text starts with ("offset 123: ..."), else `otherwise`.
size_t offset_of(const std::string& text, size_t otherwise)
{
    size_t offset = otherwise;
    // Error texts made by the parser begin "offset N:"; a text in any other form is placed at
    // otherwise.
    if (std::sscanf(text.c_str(), "offset %zu", &offset) != 1)
        offset = otherwise;
    return offset;
}

// The band faults of one copy: the bands of a page follow each other from row 0 down, each
// starting where the one before ended; a top above that repeats rows, a top below it leaves rows
// out. Every band's width is the page's, and no band lies beyond the page the job states.
void band_faults(const Copy& copy, const std::string& name, Fault_List& list)
{
    // Where each top is sent last, and where each band of a top and a row count is sent first:
    // what the checks below ask of every band is then a lookup, not a search of the copy.
    std::unordered_map<int64_t, size_t> last_at_top;
    std::map<std::pair<int32_t, int32_t>, size_t> first_of_shape;
    for (const Band& band : copy.bands) {
        // Keeps the largest offset at each top, meaning the last band sent there.
        size_t& last = last_at_top[band.top];
        last = std::max(last, band.offset);
        // emplace does not overwrite, so the first band of each (top, rows) shape is kept.
        first_of_shape.emplace(std::make_pair(band.top, band.rows), band.offset);
    }
    const std::optional<Page_Bound> page = copy.stated_page();
    int64_t expected = 0;
    int32_t width = 0;
    for (const Band& band : copy.bands) {
        // The first band's width becomes the page width that every later band is held to.
        if (width == 0)
            width = band.width;
        else if (band.width != width)
            list.add(band.offset, [&] {
                return printf_text("offset %zu: ", band.offset) + name +
                       printf_text("band at top %d is %d pixels wide, the page %d", band.top,
                                   band.width, width);
            });
        const int64_t bottom = static_cast<int64_t>(band.top) + band.rows;
        if (page && (bottom > page->rows || band.width > page->columns))
            list.add(band.offset, [&] {
                return printf_text("offset %zu: ", band.offset) + name +
                       printf_text("band at top %d (%d rows of %d pixels) lies beyond ", band.top,
                                   band.rows, band.width) +
                       page_text(*page);
            });
        // A band that jumps ahead is out of order rather than a gap when a band at the expected
        // top is still to come. With tops 0, 20, 10 of 10 rows each, the band at 20 is out of
        // order because 10 arrives later. The band at 10 then finds expected 30 and is first of
        // its shape, so it is out of order, not duplicated.
        const auto later = last_at_top.find(expected);
        const bool expected_comes_later =
            band.top > expected && later != last_at_top.end() && later->second > band.offset;
        if (expected_comes_later) {
            list.add(band.offset, [&] {
                return printf_text("offset %zu: ", band.offset) + name +
                       printf_text("out-of-order band at top %d (row %lld expected, sent later)",
                                   band.top, static_cast<long long>(expected));
            });
        } else if (band.top > expected) {
            list.add(band.offset, [&] {
                return printf_text("offset %zu: ", band.offset) + name +
                       printf_text("missing band: rows %lld to %d were not sent (the next band "
                                   "starts at row %d)",
                                   static_cast<long long>(expected), band.top - 1, band.top);
            });
        } else if (band.top < expected) {
            // A band is duplicated only when an earlier band had both its top and its row count.
            const bool repeated =
                first_of_shape.at(std::make_pair(band.top, band.rows)) < band.offset;
            list.add(band.offset, [&] {
                return printf_text("offset %zu: ", band.offset) + name +
                       printf_text("%s band at top %d (row %lld expected)",
                                   repeated ? "duplicated" : "out-of-order", band.top,
                                   static_cast<long long>(expected));
            });
        }
        // A band that goes backward never pulls expected back up.
        expected = std::max(expected, bottom);
    }
}

} // namespace

// Gathers every fault of the stream, sorted by byte offset and capped by Fault_List; found, when
// not null, receives the total including those not listed.
std::vector<std::string> faults(const Stream& stream, size_t* found)
{
    Fault_List list;
    // at adds the "offset N: " prefix, so its texts read like the parser's errors.
    auto at = [&](size_t offset, const std::function<std::string()>& text) {
        list.add(offset, [&] { return printf_text("offset %zu: ", offset) + text(); });
    };
    // Format errors carry their offset at the front already; those the stream only counted lie
    // after every one it kept.
    for (const std::string& error : stream.errors)
        list.add(offset_of(error, stream.size), [&] { return error; });
    list.count(stream.errors_dropped);
    // The empty-stream text appears only when nothing else explains the absence of copies.
    if (stream.copies.empty() && stream.errors.empty() && stream.errors_dropped == 0)
        list.add(0, [] { return std::string("the stream is empty: no job start"); });
    for (size_t i = 0; i < stream.copies.size(); ++i) {
        const Copy& copy = stream.copies[i];
        const std::string name = printf_text("copy %zu: ", i + 1);
        // Faults about missing or mismatched ends are placed at the byte where the copy ends.
        const size_t end = copy.offset + copy.size;
        if (!copy.job) {
            at(copy.offset, [&] { return name + "no readable job start"; });
        } else if (copy.job->version != kFormatVersion) {
            at(copy.offset, [&] {
                return name + printf_text("unknown stream format version %u (this decoder reads "
                                          "version %u)",
                                          copy.job->version, kFormatVersion);
            });
        }
        for (const std::string& error : copy.order_errors) {
            // The copy name is put after the "offset N: " prefix so the offset stays first.
            list.add(offset_of(error, copy.offset), [&] {
                return error.substr(0, error.find(':') + 2) + name +
                       error.substr(error.find(':') + 2);
            });
        }
        list.count(copy.order_errors_dropped);
        if (!copy.page)
            at(copy.offset, [&] { return name + "no page start"; });
        band_faults(copy, name, list);
        // uint64 keeps the total from wrapping before it is compared with the 32-bit counts.
        uint64_t rows = 0;
        for (const Band& band : copy.bands)
            rows += static_cast<uint64_t>(band.rows);
        if (!copy.page_end) {
            at(end, [&] { return name + "no page end"; });
        } else if (copy.page_end->bands != copy.bands.size() || copy.page_end->rows != rows) {
            at(end, [&] {
                return name + printf_text("the page end counts %u bands and %u rows, the copy "
                                          "holds %zu bands and %llu rows: bands were lost",
                                          copy.page_end->bands, copy.page_end->rows,
                                          copy.bands.size(), static_cast<unsigned long long>(rows));
            });
        }
        if (!copy.job_end) {
            at(end, [&] { return name + "no job end"; });
        } else {
            const JobEnd& job_end = *copy.job_end;
            if (job_end.bands != copy.bands.size() || job_end.rows != rows)
                at(end, [&] {
                    return name + printf_text("the job end counts %u bands and %u rows, the copy "
                                              "holds %zu bands and %llu rows",
                                              job_end.bands, job_end.rows, copy.bands.size(),
                                              static_cast<unsigned long long>(rows));
                });
            if (job_end.violations > 0)
                at(end, [&] {
                    return name + printf_text("the renderer recorded %u violation%s%s%s",
                                              job_end.violations,
                                              job_end.violations == 1 ? "" : "s",
                                              job_end.texts.empty() ? "" : ", the first: ",
                                              job_end.texts.empty()
                                                  ? ""
                                                  : printable(job_end.texts.front()).c_str());
                });
        }
        // The first copy is the reference and is never compared with itself.
        if (i > 0 && !copy.same_bytes_as_first)
            at(end,
               [&] { return name + "differs from copy 1 (copies are replayed byte for byte)"; });
    }
    if (found != nullptr)
        *found = list.found();
    return list.texts();
}

// Refuses a size that is empty or over kMaxImagePixels, and any copy with a band whose pixels were
// not sent. It fills the image with kMissingRgb, then copies the bands in send order, so a later
// band overwrites earlier rows it shares.
std::optional<Image> render(const Copy& copy, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxImagePixels)
        return std::nullopt;
    for (const Band& band : copy.bands)
        if (!band.has_pixels)
            return std::nullopt;
    Image image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (size_t i = 0; i < image.rgb.size(); i += 3)
        std::memcpy(&image.rgb[i], kMissingRgb, 3);
    for (const Band& band : copy.bands) {
        // Band rows are cut to the image width, and rows above or below the image are skipped.
        const int32_t columns = std::min(band.width, width);
        for (int32_t row = 0; row < band.rows; ++row) {
            const int64_t y = static_cast<int64_t>(band.top) + row;
            if (y < 0 || y >= height)
                continue;
            std::memcpy(&image.rgb[(static_cast<size_t>(y) * static_cast<size_t>(width)) * 3],
                        &band.rgb[static_cast<size_t>(row) * static_cast<size_t>(band.width) * 3],
                        static_cast<size_t>(columns) * 3);
        }
    }
    return image;
}

// Writes the image as a PNG one row at a time; the size test guards the row copies in the
// callback.
bool write_png(const std::string& path, const Image& image, std::string* error)
{
    const size_t row_bytes = static_cast<size_t>(image.width) * 3;
    std::string reason;
    const bool written =
        image.width > 0 && image.height > 0 &&
        image.rgb.size() >= row_bytes * static_cast<size_t>(image.height) &&
        write_png_rows(
            path, static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height),
            [&](uint32_t y, uint8_t* pixels) {
                std::memcpy(pixels, &image.rgb[y * row_bytes], row_bytes);
                return true;
            },
            reason);
    if (!written && error != nullptr)
        *error = reason.empty() ? "the image has no pixels to write" : reason;
    return written;
}

// Gives why the copy yields no image, or an empty text when it does. An empty size is explained
// first, then bands sent without pixels.
std::string no_image_reason(const Copy& copy, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) {
        if (copy.bands.empty())
            return copy.job && copy.job->encoding == 3
                       ? "the stream was written in drop mode, which sends no bands"
                       : "no band was sent";
        if (const std::optional<Page_Bound> page = copy.stated_page())
            return "every band lies beyond " + page_text(*page);
        // Without a page, image_height's bound is the rows the bands carry, so every band must
        // start past that count.
        int64_t carried = 0;
        for (const Band& band : copy.bands)
            carried += band.rows;
        return printf_text("every band starts below the %lld rows the bands carry, and the job "
                           "states no page",
                           static_cast<long long>(carried));
    }
    for (const Band& band : copy.bands)
        if (!band.has_pixels)
            return "the stream was written in checksum mode, which sends the bands' checksums, "
                   "not their pixels";
    return {};
}

const char* encoding_name(uint16_t encoding)
{
    switch (encoding) {
    case 0:
        return "raw";
    case 1:
        return "rle";
    case 2:
        return "checksum";
    case 3:
        return "drop";
    }
    return "unknown";
}

// Sizes and missing rows are taken against the image built from all the copies, not each copy's
// own.
std::string summary(const Stream& stream)
{
    std::string out;
    const int32_t width = stream.image_width();
    const int32_t height = stream.image_height();
    out += printf_text("stream: %zu bytes, %zu copies, copies byte-identical: %s\n", stream.size,
                       stream.copies.size(), stream.copies_identical() ? "yes" : "no");
    if (height > 0)
        out += printf_text("image: %d x %d\n", width, height);
    for (size_t i = 0; i < stream.copies.size(); ++i) {
        const Copy& copy = stream.copies[i];
        uint32_t rows = 0;
        for (const Band& band : copy.bands)
            rows += static_cast<uint32_t>(band.rows);
        // Missing rows are counted within the image: without one there is nothing to count them
        // against, and the reason is given instead.
        const std::string missing =
            height > 0 ? printf_text("missing rows %u, ", copy.missing_rows(height)) : "";
        out += printf_text("copy %zu: bytes %zu to %zu%s, %zu bands, %u rows, %schecksum 0x%08X\n",
                           i + 1, copy.offset, copy.offset + copy.size,
                           i == 0 || copy.same_bytes_as_first ? "" : " (differs from copy 1)",
                           copy.bands.size(), rows, missing.c_str(), copy.checksum());
        if (height <= 0)
            out += "  no image: " + no_image_reason(copy, width, height) + "\n";
        if (!copy.job)
            out += "  no job start\n";
        if (!copy.page)
            out += "  no page start\n";
        if (!copy.page_end)
            out += "  no page end\n";
        if (copy.job_end) {
            out += printf_text("  job end: violations %u, bands %u, rows %u\n",
                               copy.job_end->violations, copy.job_end->bands, copy.job_end->rows);
            for (const std::string& text : copy.job_end->texts)
                out += "    violation: " + printable(text) + "\n";
        } else {
            out += "  no job end\n";
        }
        // A copy identical to the first has the same job and page, so they are printed only once.
        if (i > 0 && copy.same_bytes_as_first)
            continue; // the parameters are those of copy 1
        if (const auto& j = copy.job) {
            out += printf_text("  job: format %u, encoding %s, job mode %d, colour code %d, "
                               "second colour code %d\n",
                               j->version, encoding_name(j->encoding), j->job_mode, j->colour_code,
                               j->second_colour_code);
            out += printf_text("  resolution: raster %d x %d, print %d x %d\n", j->raster_res_x,
                               j->raster_res_y, j->print_res_x, j->print_res_y);
            out += printf_text("  paper: %d x %d, printable %d x %d, roll margin %d, borderless %s "
                               "(extension %d)\n",
                               j->paper_width, j->paper_length, j->printable_width,
                               j->printable_length, j->roll_margin, j->borderless ? "yes" : "no",
                               j->borderless_extension);
            out += printf_text("  media code %d, colour correction %d, print flags 0x%X, paper "
                               "feed flags 0x%X, paper source code %d, paper size code %d\n",
                               j->media_code, j->colour_correction, j->print_flags,
                               static_cast<unsigned>(j->paper_feed_flags), j->paper_source_code,
                               j->paper_size_code);
            out += printf_text("  print mode: ink density %d, feed offset %u, paper thickness %u, "
                               "suction %u, drying time %u, platen gap %u, roll tension %u\n",
                               j->ink_density, j->feed_offset, j->paper_thickness, j->suction,
                               j->drying_time, j->platen_gap, j->roll_tension);
            out += "  user \"" + printable(j->user_name) + "\", document \"" +
                   printable(j->document_name) + "\", computer \"" + printable(j->computer_name) +
                   "\", signature \"" + printable(j->signature) + "\", system \"" +
                   printable(j->os_text) + "\"\n";
        }
        if (copy.page)
            out += printf_text("  page: colour value %d, gamma value %d\n", copy.page->colour_value,
                               copy.page->gamma_value);
    }
    // The errors kept are listed in the order the parser found them, not sorted as in faults.
    for (const std::string& error : stream.errors)
        out += "error: " + error + "\n";
    if (stream.errors_dropped > 0)
        out += printf_text("error: %zu more, not listed\n", stream.errors_dropped);
    return out;
}

} // namespace rbm_stream
