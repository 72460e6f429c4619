// The strict checks of the printer-stream decoder: streams built here by hand from the documented
// format (platform/bandrenderer/STREAM.md: chunk = tag, u32 length, payload; bands as raw RGB with
// the CRC-32 that zlib's crc32 gives), each whole or damaged in one way, and the first fault the
// decoder names for each. The file reader (chunk by chunk, pixels not kept) must find the same
// faults as the reader of a stream in memory. What a stream costs follows what it holds: the lists
// of errors and faults stop at rbm_stream::kMaxListed texts (the rest counted), and a copy's image
// stays within the page its job states, or the rows its bands carry when it states none.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "byte_image.h"
#include "rbm_stream.h"

namespace {

using byte_image::Bytes;

using byte_image::append_u16;
using byte_image::append_u32;

Bytes chunk(const char* tag, const Bytes& payload)
{
    Bytes out(tag, tag + 4);
    append_u32(out, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Job start: the 0x64-byte fixed part (format version at 0, encoding 0 = raw at 2, the rest zero)
// and five empty texts.
Bytes job(uint16_t version = 1)
{
    Bytes payload(0x64, 0);
    byte_image::put_u16(payload.data(), version);
    for (int i = 0; i < 5; ++i)
        append_u16(payload, 0);
    return chunk("VJOB", payload);
}

// A job start that states its page: paper and printable width and length in dots (job start
// offsets 0x1C, 0x20, 0x24 and 0x28).
Bytes job_on_page(int32_t paper_width, int32_t paper_length, int32_t printable_width,
                  int32_t printable_length)
{
    Bytes payload(0x64, 0);
    byte_image::put_u16(payload.data(), 1);
    byte_image::put_i32(payload.data() + 0x1C, paper_width);
    byte_image::put_i32(payload.data() + 0x20, paper_length);
    byte_image::put_i32(payload.data() + 0x24, printable_width);
    byte_image::put_i32(payload.data() + 0x28, printable_length);
    for (int i = 0; i < 5; ++i)
        append_u16(payload, 0);
    return chunk("VJOB", payload);
}

Bytes page()
{
    return chunk("VPAG", Bytes(8, 0));
}

constexpr int32_t kWidth = 3;

// A raw band of `rows` rows at `top`; every pixel's bytes follow from top, row and column, so that
// bands differ. `shade` changes the pixels (with a CRC that matches them).
Bytes band(int32_t top, int32_t rows, int32_t width = kWidth, uint8_t shade = 0)
{
    Bytes pixels;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                pixels.push_back(static_cast<uint8_t>((top + r) * 16 + x * 4 + c + shade));
    Bytes payload;
    append_u32(payload, static_cast<uint32_t>(top));
    append_u32(payload, static_cast<uint32_t>(rows));
    append_u32(payload, static_cast<uint32_t>(width));
    payload.insert(payload.end(), {0, 0, 0, 0});
    append_u32(payload,
               static_cast<uint32_t>(crc32(0L, pixels.data(), static_cast<uInt>(pixels.size()))));
    payload.insert(payload.end(), pixels.begin(), pixels.end());
    return chunk("VBND", payload);
}

Bytes page_end(uint32_t bands, uint32_t rows)
{
    Bytes payload;
    append_u32(payload, bands);
    append_u32(payload, rows);
    return chunk("VEOP", payload);
}

Bytes job_end(uint32_t violations, uint32_t bands, uint32_t rows,
              const std::vector<std::string>& texts = {})
{
    Bytes payload;
    append_u32(payload, violations);
    append_u32(payload, bands);
    append_u32(payload, rows);
    append_u16(payload, static_cast<uint16_t>(texts.size()));
    for (const std::string& text : texts) {
        append_u16(payload, static_cast<uint16_t>(text.size()));
        payload.insert(payload.end(), text.begin(), text.end());
    }
    return chunk("VEOJ", payload);
}

Bytes join(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// One whole copy of a page of 5 rows: bands of 2, 2 and 1 rows, as the driver sends them.
Bytes whole_copy()
{
    return join(
        {job(), page(), band(0, 2), band(2, 2), band(4, 1), page_end(3, 5), job_end(0, 3, 5)});
}

struct Case
{
    const char* name;
    Bytes stream;
    const char* first_fault; // empty: the stream is whole
};

std::vector<Case> cases()
{
    Bytes flipped = whole_copy();
    // The first pixel byte of the first band: after VJOB (8 + 0x6E), VPAG (16), the band's chunk
    // header (8) and its 20-byte header.
    flipped[8 + 0x6E + 16 + 8 + 20] ^= 0x01;
    Bytes truncated = whole_copy();
    truncated.resize(truncated.size() - 30); // into the job end's payload
    return {
        {"WholeCopy", whole_copy(), ""},
        {"WholeCopies", join({whole_copy(), whole_copy(), whole_copy()}), ""},
        {"EmptyStream", {}, "the stream is empty"},
        {"MissingBand",
         join({job(), page(), band(0, 2), band(4, 1), page_end(3, 5), job_end(0, 3, 5)}),
         "copy 1: missing band: rows 2 to 3 were not sent"},
        {"DuplicatedBand",
         join({job(), page(), band(0, 2), band(2, 2), band(2, 2), band(4, 1), page_end(4, 7),
               job_end(0, 4, 7)}),
         "copy 1: duplicated band at top 2"},
        {"OutOfOrderBand",
         join(
             {job(), page(), band(0, 2), band(4, 1), band(2, 2), page_end(3, 5), job_end(0, 3, 5)}),
         "copy 1: out-of-order band at top 4"},
        {"NoPageEnd", join({job(), page(), band(0, 2), band(2, 2), band(4, 1), job_end(0, 3, 5)}),
         "copy 1: no page end"},
        {"NoJobEnd", join({job(), page(), band(0, 2), band(2, 2), band(4, 1), page_end(3, 5)}),
         "copy 1: no job end"},
        {"NoPageStart",
         join({job(), band(0, 2), band(2, 2), band(4, 1), page_end(3, 5), job_end(0, 3, 5)}),
         "copy 1: no page start"},
        {"BandAfterPageEnd",
         join(
             {job(), page(), band(0, 2), band(2, 2), page_end(2, 4), band(4, 1), job_end(0, 3, 5)}),
         "copy 1: band outside the page"},
        {"UnknownVersion",
         join({job(2), page(), band(0, 2), band(2, 2), band(4, 1), page_end(3, 5),
               job_end(0, 3, 5)}),
         "unknown stream format version 2"},
        {"TruncatedSegment", truncated, "chunk claims"},
        {"ChecksumMismatch", flipped, "pixels do not match their CRC-32"},
        {"BandOfAnotherWidth",
         join({job(), page(), band(0, 2), band(2, 2, kWidth + 1), band(4, 1), page_end(3, 5),
               job_end(0, 3, 5)}),
         "copy 1: band at top 2 is 4 pixels wide, the page 3"},
        {"ViolationsRecorded",
         join({job(), page(), band(0, 2), band(2, 2), band(4, 1), page_end(3, 5),
               job_end(2, 3, 5, {"job block 0x00 is 7", "gamma"})}),
         "copy 1: the renderer recorded 2 violations, the first: job block 0x00 is 7"},
        {"PageEndCountsMoreBands",
         join({job(), page(), band(0, 2), band(2, 2), page_end(3, 5), job_end(0, 3, 5)}),
         "copy 1: the page end counts 3 bands and 5 rows, the copy holds 2 bands and 4 rows"},
        // A replay cancelled after one band: it ends with the last segment of the first copy.
        {"CancelledReplay",
         join({whole_copy(), job(), page(), band(0, 2), page_end(3, 5), job_end(0, 3, 5)}),
         "copy 2: the page end counts 3 bands and 5 rows, the copy holds 1 bands and 2 rows"},
        {"ReplayDiffers",
         join({whole_copy(), job(), page(), band(0, 2), band(2, 2, kWidth, 1), band(4, 1),
               page_end(3, 5), job_end(0, 3, 5)}),
         "copy 2: differs from copy 1"},
        {"DamagedJobStart",
         join({chunk("VJOB", Bytes(10, 0)), page(), band(0, 2), page_end(1, 2), job_end(0, 1, 2)}),
         "job start is damaged"},
    };
}

std::string temp_path(const std::string& name)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return (std::filesystem::temp_directory_path() /
            (std::string("rbm_decode_test_") + std::to_string(::getpid()) + "_" + test->name() +
             "_" + name))
        .string();
}

struct File_Closer
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The stream's first fault holds `first_fault`; an empty `first_fault`: the stream is whole.
void expect_first_fault(const rbm_stream::Stream& stream, const char* first_fault)
{
    const std::vector<std::string> faults = rbm_stream::faults(stream);
    if (first_fault[0] == 0) {
        EXPECT_TRUE(faults.empty()) << faults.front();
        return;
    }
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find(first_fault), std::string::npos) << faults.front();
}

TEST(StrictDecoderTest, NamesTheFirstFaultOfEveryDamage)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        expect_first_fault(rbm_stream::parse(c.stream), c.first_fault);
    }
}

TEST(StrictDecoderTest, FileReaderFindsTheSameFaults)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::string path = temp_path(c.name);
        {
            std::unique_ptr<std::FILE, File_Closer> out(std::fopen(path.c_str(), "wb"));
            ASSERT_TRUE(out);
            if (!c.stream.empty()) {
                ASSERT_EQ(std::fwrite(c.stream.data(), 1, c.stream.size(), out.get()),
                          c.stream.size());
            }
        }
        std::unique_ptr<std::FILE, File_Closer> in(std::fopen(path.c_str(), "rb"));
        ASSERT_TRUE(in);
        rbm_stream::Stream from_file;
        std::string error;
        ASSERT_TRUE(rbm_stream::parse_file(in.get(), from_file, error)) << error;
        const rbm_stream::Stream in_memory = rbm_stream::parse(c.stream);
        EXPECT_EQ(rbm_stream::faults(from_file), rbm_stream::faults(in_memory));
        ASSERT_EQ(from_file.copies.size(), in_memory.copies.size());
        // The file reader keeps no pixels, but reads each band back as the memory reader holds it.
        for (size_t i = 0; i < in_memory.copies.size(); ++i) {
            ASSERT_EQ(from_file.copies[i].bands.size(), in_memory.copies[i].bands.size());
            EXPECT_EQ(from_file.copies[i].same_bytes_as_first,
                      in_memory.copies[i].same_bytes_as_first);
            for (size_t b = 0; b < in_memory.copies[i].bands.size(); ++b) {
                EXPECT_TRUE(from_file.copies[i].bands[b].rgb.empty());
                std::vector<uint8_t> rgb;
                ASSERT_TRUE(rbm_stream::read_band_pixels(in.get(), from_file.copies[i].bands[b],
                                                         rgb, error))
                    << error;
                EXPECT_EQ(rgb, in_memory.copies[i].bands[b].rgb);
            }
        }
        in.reset();
        std::filesystem::remove(path);
    }
}

TEST(StrictDecoderTest, EveryFaultIsListedInStreamOrder)
{
    // Two damages: a missing band in copy 1 and a missing job end in copy 2.
    const Bytes stream =
        join({job(), page(), band(0, 2), band(4, 1), page_end(2, 3), job_end(0, 2, 3), job(),
              page(), band(0, 2), band(2, 2), band(4, 1), page_end(3, 5)});
    const std::vector<std::string> faults = rbm_stream::faults(rbm_stream::parse(stream));
    ASSERT_GE(faults.size(), 2u);
    EXPECT_NE(faults[0].find("copy 1: missing band"), std::string::npos) << faults[0];
    const bool later = std::any_of(faults.begin() + 1, faults.end(), [](const std::string& f) {
        return f.find("copy 2: no job end") != std::string::npos;
    });
    EXPECT_TRUE(later);
}

// ---- What a stream costs ----

// Bytes of a chunk whose tag is no chunk's and whose length is 0: what 8 zero bytes read as.
Bytes no_chunk()
{
    return Bytes(8, 0);
}

TEST(StreamCostTest, ErrorsAndFaultsStopAtTheListedMostAndCountTheRest)
{
    // kMaxListed + 500 chunks that are no chunks: 12 kB, an error each.
    Bytes bytes;
    for (size_t i = 0; i < rbm_stream::kMaxListed + 500; ++i) {
        const Bytes one = no_chunk();
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    const rbm_stream::Stream stream = rbm_stream::parse(bytes);
    EXPECT_EQ(stream.errors.size(), rbm_stream::kMaxListed);
    EXPECT_EQ(stream.errors_dropped, 500u);
    // The first ones are kept, in stream order.
    EXPECT_EQ(stream.errors.front().rfind("offset 0: ", 0), 0u) << stream.errors.front();
    EXPECT_EQ(stream.errors.back().rfind(
                  "offset " + std::to_string(8 * (rbm_stream::kMaxListed - 1)) + ": ", 0),
              0u)
        << stream.errors.back();
    size_t found = 0;
    const std::vector<std::string> faults = rbm_stream::faults(stream, &found);
    EXPECT_EQ(faults.size(), rbm_stream::kMaxListed);
    EXPECT_EQ(found, rbm_stream::kMaxListed + 500);
    EXPECT_EQ(faults.front(), stream.errors.front());
    EXPECT_NE(rbm_stream::summary(stream).find("error: 500 more, not listed"), std::string::npos);

    // A copy of many misplaced bands (each after the page end): the out-of-place chunks of the
    // copy stop at the most listed, and the faults keep the first ones by offset.
    Bytes misplaced = join({job(), page(), band(0, 2), page_end(1, 2)});
    for (size_t i = 0; i < rbm_stream::kMaxListed + 7; ++i) {
        const Bytes late = band(2, 2);
        misplaced.insert(misplaced.end(), late.begin(), late.end());
    }
    const rbm_stream::Stream late = rbm_stream::parse(misplaced);
    ASSERT_EQ(late.copies.size(), 1u);
    EXPECT_EQ(late.copies[0].order_errors.size(), rbm_stream::kMaxListed);
    EXPECT_EQ(late.copies[0].order_errors_dropped, 7u);
    const std::vector<std::string> late_faults = rbm_stream::faults(late, &found);
    EXPECT_EQ(late_faults.size(), rbm_stream::kMaxListed);
    // Per late band: out of place and out of order (duplicated from the second on); then no job
    // end.
    EXPECT_GT(found, 2 * rbm_stream::kMaxListed);
    EXPECT_NE(late_faults.front().find("copy 1: band outside the page"), std::string::npos)
        << late_faults.front();
}

TEST(StreamCostTest, ImageStaysWithinThePageTheJobStates)
{
    // Invariant: a copy's image shows its bands, but never beyond the page its job states (paper
    // or printable size, whichever is larger, and rbm_stream::kPageSlack dots more), and without a
    // stated page never taller than the rows its bands carry. A band beyond the stated page is a
    // fault. Values worked out from that rule: a page of 3 x 5 dots (paper 10 x 20) reaches
    // 10 + 720 columns and 20 + 720 rows.
    constexpr int32_t kSlack = rbm_stream::kPageSlack;
    struct Case
    {
        const char* name;
        Bytes stream;
        int32_t width, height; // of the image
        const char* fault;     // the first fault; empty: none
    };
    const Case cases[] = {
        {"whole, page stated",
         join({job_on_page(10, 20, 3, 5), page(), band(0, 2), band(2, 2), band(4, 1),
               page_end(3, 5), job_end(0, 3, 5)}),
         3, 5, ""},
        {"whole, no page stated", whole_copy(), 3, 5, ""},
        // A band sent at row 2^24: the image ends with the last band inside the page.
        {"band far below the stated page",
         join({job_on_page(10, 20, 3, 5), page(), band(0, 2), band(2, 2), band(1 << 24, 1),
               page_end(3, 5), job_end(0, 3, 5)}),
         3, 4, "lies beyond the page the job states (10 x 20 dots with 720 dots to spare)"},
        {"band far below, no page stated",
         join({job(), page(), band(0, 2), band(2, 2), band(1 << 24, 1), page_end(3, 5),
               job_end(0, 3, 5)}),
         3, 4, "copy 1: missing band: rows 4 to 16777215 were not sent"},
        // Within the slack: the bands run past the stated page by a few rows, as the device's
        // printable area may.
        {"rows within the slack",
         join({job_on_page(3, 1, 3, 1), page(), band(0, 2), band(2, 2), band(4, 1), page_end(3, 5),
               job_end(0, 3, 5)}),
         3, 5, ""},
        // The last band crosses the bound: the image is cut at it.
        {"band across the bound",
         join({job_on_page(3, 1, 3, 1), page(), band(0, 2), band(kSlack, 2), page_end(2, 4),
               job_end(0, 2, 4)}),
         3, 1 + kSlack, "lies beyond the page the job states"},
        // A gap inside the stated page stays in the image (magenta rows).
        {"missing band inside the page",
         join({job_on_page(10, 20, 3, 5), page(), band(0, 2), band(4, 1), page_end(2, 3),
               job_end(0, 2, 3)}),
         3, 5, "copy 1: missing band: rows 2 to 3 were not sent"},
        // Without a stated page the image is at most the 3 rows carried: the band at row 4 starts
        // below them and is left out, so the image shows rows 0 and 1.
        {"missing band, no page stated",
         join({job(), page(), band(0, 2), band(4, 1), page_end(2, 3), job_end(0, 2, 3)}), 3, 2,
         "copy 1: missing band: rows 2 to 3 were not sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rbm_stream::Stream stream = rbm_stream::parse(c.stream);
        EXPECT_TRUE(stream.errors.empty()) << stream.errors.front();
        EXPECT_EQ(stream.image_width(), c.width);
        EXPECT_EQ(stream.image_height(), c.height);
        expect_first_fault(stream, c.fault);
    }
}

TEST(StreamCostTest, MissingRowsAreCountedFromTheBands)
{
    // Rows of [0, height) that no band covers, worked out by hand for each set of bands.
    struct Case
    {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> bands; // top, rows
        int32_t height;
        uint32_t missing;
    };
    const Case cases[] = {
        {"whole", {{0, 2}, {2, 2}, {4, 1}}, 5, 0},
        {"gap", {{0, 2}, {4, 1}}, 5, 2},
        {"overlapping and out of order", {{2, 2}, {0, 2}, {1, 2}, {3, 2}}, 6, 1},
        {"inside another band", {{0, 4}, {1, 1}, {3, 2}}, 6, 1},
        {"beyond the height", {{0, 2}, {1 << 24, 2}}, 4, 2},
        {"none", {}, 3, 3},
        {"no height", {{0, 2}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rbm_stream::Copy copy;
        for (const auto& [top, rows] : c.bands) {
            rbm_stream::Band band;
            band.top = top;
            band.rows = rows;
            band.width = kWidth;
            copy.bands.push_back(band);
        }
        EXPECT_EQ(copy.missing_rows(c.height), c.missing);
    }
}

TEST(StreamCostTest, ACopyWithoutAnImageSaysWhy)
{
    // A copy gets no image when the stream's image is empty (no copy has a band that starts
    // within its bound: the stated page and 720 dots, or without a page the rows the bands carry),
    // or when its bands carry checksums, not pixels. Without an image there are no rows to count
    // as missing: the summary gives the reason instead. Texts worked out from those rules.
    Bytes drop_job = job();
    drop_job[8 + 2] = 3; // the job's band encoding: drop
    Bytes checksum_band = band(0, 2);
    checksum_band.resize(8 + 20); // the header alone, no pixels
    checksum_band[4] = 20;        // the chunk's length
    checksum_band[8 + 12] = 2;    // the band's encoding: checksum
    struct Case
    {
        const char* name;
        Bytes stream;
        const char* reason; // empty: the copy gets an image
    };
    const Case cases[] = {
        {"whole", whole_copy(), ""},
        {"only band beyond the stated page",
         join({job_on_page(10, 20, 3, 5), page(), band(1 << 24, 1), page_end(1, 1),
               job_end(0, 1, 1)}),
         "every band lies beyond the page the job states (10 x 20 dots with 720 dots to spare)"},
        {"only band below the rows carried, no page stated",
         join({job(), page(), band(100, 2), page_end(1, 2), job_end(0, 1, 2)}),
         "every band starts below the 2 rows the bands carry, and the job states no page"},
        {"no band", join({job(), page(), page_end(0, 0), job_end(0, 0, 0)}), "no band was sent"},
        {"drop mode", join({drop_job, page(), page_end(0, 0), job_end(0, 0, 0)}),
         "the stream was written in drop mode, which sends no bands"},
        {"checksum mode", join({job(), page(), checksum_band, page_end(1, 2), job_end(0, 1, 2)}),
         "the stream was written in checksum mode, which sends the bands' checksums, not their "
         "pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rbm_stream::Stream stream = rbm_stream::parse(c.stream);
        ASSERT_TRUE(stream.errors.empty()) << stream.errors.front();
        ASSERT_EQ(stream.copies.size(), 1u);
        const int32_t height = stream.image_height();
        EXPECT_EQ(rbm_stream::no_image_reason(stream.copies[0], stream.image_width(), height),
                  c.reason);
        const std::string summary = rbm_stream::summary(stream);
        EXPECT_EQ(summary.find("missing rows") != std::string::npos, height > 0) << summary;
        if (height <= 0) {
            EXPECT_NE(summary.find(std::string("\n  no image: ") + c.reason + "\n"),
                      std::string::npos)
                << summary;
        }
    }
}

} // namespace
