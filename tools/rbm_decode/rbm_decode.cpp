// rbm_decode: turns a printer stream of the stand-in band renderer back into one PNG per copy and
// prints what the stream says (copies, bands, missing rows, violations, job parameters).
//
//   rbm_decode [--no-png] [-o PREFIX] STREAM
//
// Images go to PREFIX-copy<N>.png (PREFIX defaults to STREAM without its extension); rows that no
// band carried are magenta. A stream written in checksum or drop mode gives no image, only the
// summary. Exit status: 0 decoded, 1 the stream has format errors, 2 usage or file errors.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rbm_stream.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: rbm_decode [--no-png] [-o PREFIX] STREAM\n");
    return 2;
}

std::string default_prefix(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
        return path.substr(0, dot);
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    bool png = true;
    std::string prefix;
    std::string input;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-png")
            png = false;
        else if (arg == "-o" && i + 1 < argc)
            prefix = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else if (input.empty())
            input = arg;
        else
            return usage();
    }
    if (input.empty())
        return usage();
    if (prefix.empty())
        prefix = default_prefix(input);

    std::ifstream file(input, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "rbm_decode: cannot open %s\n", input.c_str());
        return 2;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    if (file.bad()) {
        std::fprintf(stderr, "rbm_decode: cannot read %s\n", input.c_str());
        return 2;
    }

    const rbm_stream::Stream stream = rbm_stream::parse(bytes);
    std::fputs(rbm_stream::summary(stream).c_str(), stdout);

    int status = stream.errors.empty() ? 0 : 1;
    if (png) {
        const int32_t width = stream.image_width();
        const int32_t height = stream.image_height();
        for (size_t i = 0; i < stream.copies.size(); ++i) {
            const auto image = rbm_stream::render(stream.copies[i], width, height);
            if (!image) {
                std::printf("copy %zu: no image\n", i + 1);
                continue;
            }
            const std::string path = prefix + "-copy" + std::to_string(i + 1) + ".png";
            std::string error;
            if (rbm_stream::write_png(path, *image, &error)) {
                std::printf("copy %zu: %s\n", i + 1, path.c_str());
            } else {
                std::fprintf(stderr, "rbm_decode: %s: %s\n", path.c_str(), error.c_str());
                status = 2;
            }
        }
    }
    return status;
}
