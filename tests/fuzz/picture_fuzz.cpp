// Fuzz target for the harness's picture reader (PNG or binary PPM). A picture is any file a user
// names, so reading must never go out of bounds, overflow or abort, whatever its header claims;
// a picture that reads has the pixels its size says.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "test_chart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path =
        "/tmp/vorta-picture-fuzz-" + std::to_string(static_cast<long>(getpid())) + ".img";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Chart_Picture picture;
    std::string error;
    if (read_picture(path, picture, error)) {
        if (picture.width < 1 || picture.height < 1 ||
            picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height)
            std::abort();
    }
    return 0;
}
