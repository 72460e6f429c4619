// Fuzz target for the printer-stream decoder. A stream on disk can be cut short or damaged in any
// way, so parsing must never read out of bounds, overflow or abort, and what it reports must hold
// together:
//  1. parse() of arbitrary bytes returns, with each copy lying inside the stream;
//  2. the summary of the result can be printed;
//  3. a copy's missing rows never exceed the image height asked for.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "rbm_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const rbm_stream::Stream stream = rbm_stream::parse(std::span<const std::uint8_t>(data, size));
    for (const rbm_stream::Copy& copy : stream.copies) {
        if (copy.offset > size || copy.size > size - copy.offset)
            std::abort();
        if (copy.missing_rows(64) > 64)
            std::abort();
        (void)copy.checksum();
    }
    (void)stream.copies_identical();
    (void)rbm_stream::summary(stream);
    return 0;
}
