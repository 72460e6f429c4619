// The stream decoder: what it makes of damaged streams (errors, never a crash), of run-length
// packets that do not fit, and the PNG files and summary of the rbm_decode tool.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "rbm_stream.h"
#include "rbm_test_support.h"

using namespace rbm_test;

namespace {

// A path in the temporary folder that runs of other builds do not share.
std::string temp_path(const std::string& name)
{
    // The process id keeps test processes running at the same time apart, and the name keeps the
    // files of one test apart.
    return testing::TempDir() + "rbm-" + std::to_string(getpid()) + "-" + name;
}

// A correct stream of a 13 x 7 picture from the module itself.
std::vector<uint8_t> module_stream(const std::string& config = {})
{
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void; a failed load is reported and the run still goes on.
    Module module(RBM_MODULE_PATH);
    EXPECT_TRUE(module.loaded());
    RunOptions options;
    options.config = config;
    // The tool test below expects this size in its summary as "image: 13 x 7".
    RunResult run = run_job(module, Picture::make(13, 7, 42), options);
    // The sink is state shared across runs; it is reset after each run so the next run in this
    // process starts from a fresh one.
    sink() = Sink{};
    return run.stream;
}

// The tag must have at least four bytes; the unknown tag "X\x01YZ" used below is exactly four.
void append_chunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& payload)
{
    out.insert(out.end(), tag, tag + 4);
    byte_image::append_u32(out, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}

// A job start with zero fields and empty texts.
std::vector<uint8_t> empty_job_start()
{
    // The 0x64-byte fixed part plus five u16 text lengths, all zero, which makes five empty texts.
    std::vector<uint8_t> payload(0x64 + 5 * 2, 0);
    put_u16(payload.data(), RBM_STREAM_VERSION);
    return payload;
}

// A run-length band of one row of width 3 with the given packets; the CRC is that of `pixels`.
std::vector<uint8_t> rle_band(const std::vector<uint8_t>& packets,
                              const std::vector<uint8_t>& pixels)
{
    // The 0x14-byte band header: top at 0, rows at 4, width at 8, the encoding byte at 0x0C, and
    // the CRC at 0x10; bytes 0x0D to 0x0F stay zero.
    std::vector<uint8_t> payload(0x14, 0);
    put_i32(payload.data() + 0x00, 0);
    put_i32(payload.data() + 0x04, 1);
    put_i32(payload.data() + 0x08, 3);
    payload[0x0C] = RBM_ENCODING_RLE;
    // The CRC covers the decoded pixels, not the packets, so a row the packets decode wrongly also
    // fails its check.
    put_u32(payload.data() + 0x10,
            static_cast<uint32_t>(crc32(0, pixels.data(), static_cast<uInt>(pixels.size()))));
    payload.insert(payload.end(), packets.begin(), packets.end());
    return payload;
}

TEST(StreamDecoderTest, TruncatedStreamsGiveErrorsAtTheCut)
{
    const std::vector<uint8_t> bytes = module_stream();
    ASSERT_FALSE(bytes.empty());
    // The chunk start offsets followed by the stream's end; the next line relies on that last
    // entry being the end.
    const std::vector<size_t> boundaries = chunk_boundaries(bytes);
    ASSERT_EQ(boundaries.back(), bytes.size());
    for (size_t length = 0; length < bytes.size(); ++length) {
        const rbm_stream::Stream stream =
            rbm_stream::parse(std::span<const uint8_t>(bytes.data(), length));
        const bool at_boundary =
            std::find(boundaries.begin(), boundaries.end(), length) != boundaries.end();
        // A cut between chunks leaves only whole chunks, so it must give no error; a cut inside a
        // chunk must give at least one.
        ASSERT_EQ(stream.errors.empty(), at_boundary) << "cut at " << length;
    }
}

TEST(StreamDecoderTest, DamagedPixelsFailTheirChecksum)
{
    const std::vector<uint8_t> bytes = module_stream();
    const std::vector<size_t> boundaries = chunk_boundaries(bytes);
    int damaged_bands = 0;
    for (size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const size_t chunk = boundaries[i];
        if (std::string(bytes.begin() + static_cast<long>(chunk),
                        bytes.begin() + static_cast<long>(chunk) + 4) != "VBND")
            continue;
        // Every byte of the band's pixel data, one at a time.
        for (size_t at = chunk + 8 + 0x14; at < boundaries[i + 1]; ++at) {
            std::vector<uint8_t> copy = bytes;
            copy[at] ^= 0x5A;
            const rbm_stream::Stream stream = rbm_stream::parse(copy);
            // Exactly one error: the damage stays inside this band, and CRC-32 detects any change
            // confined to a single byte.
            ASSERT_EQ(stream.errors.size(), 1u) << at;
            ASSERT_NE(stream.errors[0].find("do not match their CRC-32"), std::string::npos)
                << stream.errors[0];
        }
        ++damaged_bands;
    }
    // The module's 13 x 7 picture arrives in four band chunks, so each of the four must have been
    // damaged.
    EXPECT_EQ(damaged_bands, 4);
}

TEST(StreamDecoderTest, AnyDamagedByteIsSurvived)
{
    // Header and parameter bytes may change values without breaking the format; what matters is
    // that every damaged stream is read within its bounds (checked by the sanitizers) and that the
    // summary can be made.
    const std::vector<uint8_t> bytes = module_stream("mode=rle");
    size_t errors = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        // Three flips per byte: the lowest bit, the top bit, and all eight bits.
        for (const uint8_t flip : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> copy = bytes;
            copy[at] ^= flip;
            const rbm_stream::Stream stream = rbm_stream::parse(copy);
            // Counts damaged streams that gave at least one error, not the errors themselves.
            errors += stream.errors.empty() ? 0 : 1;
            EXPECT_FALSE(rbm_stream::summary(stream).empty());
        }
    }
    // Every length field and most pixel bytes are caught.
    EXPECT_GT(errors, bytes.size());
}

TEST(StreamDecoderTest, UnknownAndMisplacedChunksAreReported)
{
    const std::vector<uint8_t> bytes = module_stream();
    const std::vector<size_t> boundaries = chunk_boundaries(bytes);
    // An unknown chunk after the page start, and a band before any job start.
    std::vector<uint8_t> damaged;
    // Chunk 2 (after job start and page start) is the first band; a copy of it is placed ahead of
    // everything.
    std::vector<uint8_t> band(bytes.begin() + static_cast<long>(boundaries[2]),
                              bytes.begin() + static_cast<long>(boundaries[3]));
    damaged.insert(damaged.end(), band.begin(), band.end());
    // The job start and page start, then the unknown chunk, then the rest of the stream from its
    // first band.
    damaged.insert(damaged.end(), bytes.begin(), bytes.begin() + static_cast<long>(boundaries[2]));
    append_chunk(damaged, "X\x01YZ", {1, 2, 3});
    damaged.insert(damaged.end(), bytes.begin() + static_cast<long>(boundaries[2]), bytes.end());

    const rbm_stream::Stream stream = rbm_stream::parse(damaged);
    ASSERT_EQ(stream.errors.size(), 2u);
    EXPECT_NE(stream.errors[0].find("offset 0: chunk \"VBND\" before any job start"),
              std::string::npos)
        << stream.errors[0];
    // The unprintable byte 0x01 of the tag is shown as '?'.
    EXPECT_NE(stream.errors[1].find("unknown chunk \"X?YZ\""), std::string::npos)
        << stream.errors[1];
    ASSERT_EQ(stream.copies.size(), 1u);
    // The band before the job start belongs to no copy; the four bands inside the job are all
    // kept.
    EXPECT_EQ(stream.copies[0].bands.size(), 4u);
    EXPECT_TRUE(stream.copies[0].job_end);
}

TEST(StreamDecoderTest, RunLengthPacketsMustCoverTheRow)
{
    // Three pixels: 9,8,7 twice and then 1,2,3. As the cases read, 0x80 repeats one pixel 2 times
    // and 0x00 copies 1 literal pixel, so 2 + 1 = 3; 0x81 repeats 3 times, so 3 + 1 = 4 runs past
    // the row.
    const std::vector<uint8_t> pixels = {9, 8, 7, 9, 8, 7, 1, 2, 3};
    struct Case
    {
        const char* name;
        std::vector<uint8_t> packets;
        bool good;
    };
    const Case cases[] = {
        {"repeat then literal", {0x80, 9, 8, 7, 0x00, 1, 2, 3}, true},
        {"all literal", {0x02, 9, 8, 7, 9, 8, 7, 1, 2, 3}, true},
        {"repeat past the row", {0x81, 9, 8, 7, 0x00, 1, 2, 3}, false},
        {"literal past the row", {0x03, 9, 8, 7, 9, 8, 7, 1, 2, 3, 4, 5, 6}, false},
        {"bytes left over", {0x02, 9, 8, 7, 9, 8, 7, 1, 2, 3, 0x00}, false},
        {"row cut short", {0x80, 9, 8, 7}, false},
        {"literal data missing", {0x02, 9, 8, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        // There is no page start; that is a fault, not an error, so the good cases still expect no
        // errors.
        append_chunk(bytes, "VJOB", empty_job_start());
        append_chunk(bytes, "VBND", rle_band(c.packets, pixels));
        const rbm_stream::Stream stream = rbm_stream::parse(bytes);
        ASSERT_EQ(stream.copies.size(), 1u);
        if (c.good) {
            EXPECT_TRUE(stream.errors.empty());
            ASSERT_EQ(stream.copies[0].bands.size(), 1u);
            EXPECT_EQ(stream.copies[0].bands[0].rgb, pixels);
        } else {
            ASSERT_EQ(stream.errors.size(), 1u);
            EXPECT_NE(stream.errors[0].find("run-length rows do not cover the band exactly"),
                      std::string::npos);
            // A band whose packets do not cover the row is refused, not kept.
            EXPECT_TRUE(stream.copies[0].bands.empty());
        }
    }
}

TEST(StreamDecoderTest, OutOfRangeBandsAndLengthsAreRefused)
{
    std::vector<uint8_t> bytes;
    append_chunk(bytes, "VJOB", empty_job_start());
    // An all-zero header: top 0, encoding 0; the band has no pixel bytes at all.
    std::vector<uint8_t> band(0x14, 0);
    put_i32(band.data() + 0x04, 2);
    put_i32(band.data() + 0x08, (1 << 20) + 1); // wider than any row
    append_chunk(bytes, "VBND", band);
    // A chunk header alone whose length is 0xFFFFFFFF, with nothing after it: the length check
    // must refuse it without overflowing.
    std::vector<uint8_t> tail = {'V', 'B', 'N', 'D', 0xFF, 0xFF, 0xFF, 0xFF};
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    const rbm_stream::Stream stream = rbm_stream::parse(bytes);
    // The refused band does not stop reading, so the damaged tail is reported as well.
    ASSERT_EQ(stream.errors.size(), 2u);
    EXPECT_NE(stream.errors[0].find("out of range"), std::string::npos) << stream.errors[0];
    EXPECT_NE(stream.errors[1].find("chunk claims 4294967295 bytes, 0 remain"), std::string::npos)
        << stream.errors[1];
}

TEST(StreamDecoderTest, PngHoldsThePixelsAndMagentaGaps)
{
    const Picture picture = Picture::make(11, 13, 5);
    Module module(RBM_MODULE_PATH);
    ASSERT_TRUE(module.loaded());
    RunOptions options;
    // The third band (rows 4 and 5) goes missing.
    options.tamper_band = [](int i, BandRecords& r) {
        if (i == 2)
            put_address(r.buffer.data() + 0x08, nullptr);
    };
    const RunResult run = run_job(module, picture, options);
    sink() = Sink{};
    const rbm_stream::Stream stream = rbm_stream::parse(run.stream);
    ASSERT_EQ(stream.copies.size(), 1u);
    EXPECT_EQ(stream.copies[0].missing_rows(13), 2u);
    const auto image = rbm_stream::render(stream.copies[0], 11, 13);
    ASSERT_TRUE(image);

    const std::string path = temp_path("stream-test.png");
    std::string error;
    ASSERT_TRUE(rbm_stream::write_png(path, *image, &error)) << error;

    png_image png;
    // libpng's simplified API needs the png_image zeroed and its version set before begin_read.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&png, path.c_str()), 0) << png.message;
    // The format is set after begin_read and before PNG_IMAGE_SIZE and finish_read, which both use
    // it; this asks for 8-bit RGB.
    png.format = PNG_FORMAT_RGB;
    ASSERT_EQ(png.width, 11u);
    ASSERT_EQ(png.height, 13u);
    std::vector<uint8_t> read(PNG_IMAGE_SIZE(png));
    ASSERT_NE(png_image_finish_read(&png, nullptr, read.data(), 0, nullptr), 0) << png.message;
    // The file is removed before comparing pixels; a failed ASSERT above leaves it behind.
    std::remove(path.c_str());

    std::vector<uint8_t> expected = picture.rgb();
    // Rows 4 and 5 span bytes 4*11*3 = 132 up to 6*11*3 = 198; each pixel there is expected in the
    // missing-row colour.
    for (size_t i = 4 * 11 * 3; i < 6 * 11 * 3; i += 3)
        std::memcpy(&expected[i], rbm_stream::kMissingRgb, 3);
    EXPECT_EQ(read, expected);
}

// Runs the decoder tool; returns its exit status and standard output.
int run_tool(const std::string& arguments, std::string& output)
{
    // Single quotes keep paths that contain spaces as one shell word.
    const std::string command = std::string("'") + RBM_DECODE_PATH + "' " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    output.clear();
    // Reads until fread returns 0, at end of output or on a read error.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int status = pclose(pipe);
    // A tool ended by a signal gives -1, the same as a failed popen.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool file_exists(const std::string& path)
{
    return std::ifstream(path).good();
}

TEST(StreamDecoderToolTest, WritesOnePngPerCopy)
{
    // The stream written twice reads as two copies with identical bytes.
    std::vector<uint8_t> bytes = module_stream("mode=rle");
    const std::vector<uint8_t> once = bytes;
    bytes.insert(bytes.end(), once.begin(), once.end());
    const std::string prefix = temp_path("tool-rle");
    const std::string input = prefix + ".bin";
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));

    std::string output;
    EXPECT_EQ(run_tool("'" + input + "'", output), 0) << output;
    EXPECT_NE(output.find("2 copies, copies byte-identical: yes"), std::string::npos) << output;
    EXPECT_NE(output.find("image: 13 x 7"), std::string::npos) << output;
    EXPECT_NE(output.find("user \"Plot Operator\", document \"Floor 2.dwg\""), std::string::npos)
        << output;
    EXPECT_NE(output.find("missing rows 0"), std::string::npos) << output;
    // Without -o, the PNG names come from the input path with its ".bin" dropped.
    for (const char* copy : {"-copy1.png", "-copy2.png"}) {
        EXPECT_TRUE(file_exists(prefix + copy)) << copy;
        std::remove((prefix + copy).c_str());
    }
    // There are only two copies, so there is no third file.
    EXPECT_FALSE(file_exists(prefix + "-copy3.png"));
    std::remove(input.c_str());
}

TEST(StreamDecoderToolTest, ChecksumStreamGivesSummaryOnly)
{
    const std::vector<uint8_t> bytes = module_stream("mode=checksum");
    const std::string prefix = temp_path("tool-sum");
    const std::string input = prefix + ".bin";
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));

    std::string output;
    EXPECT_EQ(run_tool("-o '" + prefix + "' '" + input + "'", output), 0) << output;
    EXPECT_NE(output.find("copy 1: no image: the stream was written in checksum mode, which "
                          "sends the bands' checksums, not their pixels"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("checksum 0x"), std::string::npos) << output;
    EXPECT_NE(output.find("encoding checksum"), std::string::npos) << output;
    // Checksum mode carries no pixels, so no PNG is written even when -o names a prefix.
    EXPECT_FALSE(file_exists(prefix + "-copy1.png"));

    // A damaged stream is decoded as far as it goes and reported with status 1.
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size() - 3));
    // A stream that has errors is still summarised, and exits with status 1.
    EXPECT_EQ(run_tool("--no-png '" + input + "'", output), 1) << output;
    EXPECT_NE(output.find("error: offset"), std::string::npos) << output;
    std::remove(input.c_str());
    // The input is removed first, so this run checks that an unreadable input gives status 2.
    EXPECT_EQ(run_tool("'" + input + "'", output), 2);
}

} // namespace
