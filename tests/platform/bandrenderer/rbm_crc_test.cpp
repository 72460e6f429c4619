// The band checksum of the stand-in renderer against zlib's CRC-32, an implementation of its own:
// every length around the fold sizes (16 and 64 bytes) from every alignment, long buffers, and
// runs continued across calls.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "rbm_stream_writer.h"

namespace {

// zlib's CRC of `count` bytes: it takes and gives the CRC not inverted.
uint32_t zlib_crc(const uint8_t* bytes, std::size_t count, uint32_t start = 0)
{
    return static_cast<uint32_t>(crc32(start, bytes, static_cast<uInt>(count)));
}

std::vector<uint8_t> random_bytes(std::size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

using Crc_Function = uint32_t (*)(uint32_t, const uint8_t*, std::size_t);
struct Crc_Case
{
    const char* name;
    Crc_Function update;
};
const Crc_Case kFunctions[] = {{"fastest here", rbm::crc_update},
                               {"tables", rbm::crc_update_plain}};

TEST(RbmCrcTest, KnownValue)
{
    // The check value of CRC-32 (IEEE): the nine digits "123456789" give 0xCBF43926.
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    for (const Crc_Case& f : kFunctions)
        EXPECT_EQ(~f.update(~0u, digits, sizeof digits), 0xCBF43926u) << f.name;
}

TEST(RbmCrcTest, EveryLengthAndAlignmentAgreesWithZlib)
{
    const std::vector<uint8_t> bytes = random_bytes(300 + 16, 1);
    for (const Crc_Case& f : kFunctions) {
        SCOPED_TRACE(f.name);
        for (std::size_t offset = 0; offset < 16; ++offset)
            for (std::size_t count = 0; count <= 300; ++count)
                ASSERT_EQ(~f.update(~0u, bytes.data() + offset, count),
                          zlib_crc(bytes.data() + offset, count))
                    << "offset " << offset << ", " << count << " bytes";
    }
}

TEST(RbmCrcTest, LongBuffersAndRunsAcrossCalls)
{
    const std::vector<uint8_t> bytes = random_bytes(3 * 100003, 2);
    const uint32_t whole = zlib_crc(bytes.data(), bytes.size());
    for (const Crc_Case& f : kFunctions) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(~f.update(~0u, bytes.data(), bytes.size()), whole);
        // A band's rows, one call each, continue one CRC; uneven pieces too.
        for (const std::size_t piece : {std::size_t{100003}, std::size_t{4097}, std::size_t{63}}) {
            uint32_t crc = ~0u;
            for (std::size_t at = 0; at < bytes.size(); at += piece)
                crc = f.update(crc, bytes.data() + at, std::min(piece, bytes.size() - at));
            EXPECT_EQ(~crc, whole) << "pieces of " << piece;
        }
    }
}

} // namespace
