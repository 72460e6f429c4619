// rbm_decode: turns a printer stream of the stand-in band renderer back into one PNG per copy and
// prints what the stream says (copies, bands, missing rows, violations, job parameters).
//
//   rbm_decode [--no-png] [-o PREFIX] STREAM
//
// Images go to PREFIX-copy<N>.png (PREFIX defaults to STREAM without its extension); rows that no
// band carried are magenta. A stream written in checksum or drop mode gives no image, only the
// summary. The stream is read one chunk at a time and each PNG is written row by row from the band
// that carries the row, so memory stays near one band whatever the size of the plot.
//
// The decoder is strict: a stream that the printer would not receive whole (see rbm_stream::faults)
// ends it with status 1 and a message naming the first fault, after the summary and the images of
// what there is. Exit status: 0 the stream is whole, 1 it has faults, 2 usage or file errors.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "png_writer.h"
#include "rbm_stream.h"

namespace {

std::string default_prefix(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
        return path.substr(0, dot);
    return path;
}

struct File_Closer
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes one copy's image: every copy is painted at the size of the whole stream's image, each row
// from the band of the copy that carries it last in stream order (as a printer overwrites), rows
// and row ends that no band carried in magenta.
bool write_copy(std::FILE* file, const rbm_stream::Copy& copy, int32_t width, int32_t height,
                const std::string& path, std::string& error)
{
    std::vector<int32_t> owner(static_cast<size_t>(height), -1);
    for (size_t i = 0; i < copy.bands.size(); ++i) {
        const rbm_stream::Band& band = copy.bands[i];
        for (int32_t row = 0; row < band.rows; ++row) {
            const int64_t y = static_cast<int64_t>(band.top) + row;
            if (y >= 0 && y < height)
                owner[static_cast<size_t>(y)] = static_cast<int32_t>(i);
        }
    }
    int32_t loaded = -1;
    std::vector<uint8_t> rgb;
    return write_png_rows(
        path, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
        [&](uint32_t y, uint8_t* pixels) {
            const int32_t index = owner[y];
            int32_t columns = 0;
            if (index >= 0) {
                const rbm_stream::Band& band = copy.bands[static_cast<size_t>(index)];
                if (index != loaded) {
                    if (!rbm_stream::read_band_pixels(file, band, rgb, error))
                        return false;
                    loaded = index;
                }
                columns = std::min(band.width, width);
                const size_t row = static_cast<size_t>(static_cast<int64_t>(y) - band.top);
                std::memcpy(pixels, &rgb[row * static_cast<size_t>(band.width) * 3],
                            static_cast<size_t>(columns) * 3);
            }
            for (int32_t x = columns; x < width; ++x)
                std::memcpy(pixels + static_cast<size_t>(x) * 3, rbm_stream::kMissingRgb, 3);
            return true;
        },
        error);
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{
        "Decodes a printer stream of the stand-in band renderer: prints what it holds and "
        "writes one PNG per copy. Exit status: 0 the stream is whole, 1 it has faults (the "
        "first is named), 2 usage or file errors.",
        "rbm_decode"};
    bool no_png = false;
    std::string prefix;
    std::string input;
    app.add_flag("--no-png", no_png, "print the summary only, write no images");
    app.add_option("-o,--prefix", prefix,
                   "images go to PREFIX-copy<N>.png (default: STREAM without its extension)");
    app.add_option("STREAM", input, "the printer-data file")->required()->check(CLI::ExistingFile);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    if (prefix.empty())
        prefix = default_prefix(input);

    std::unique_ptr<std::FILE, File_Closer> file(std::fopen(input.c_str(), "rb"));
    if (!file) {
        std::fprintf(stderr, "rbm_decode: cannot open %s\n", input.c_str());
        return 2;
    }
    rbm_stream::Stream stream;
    std::string read_error;
    if (!rbm_stream::parse_file(file.get(), stream, read_error)) {
        std::fprintf(stderr, "rbm_decode: %s: %s\n", input.c_str(), read_error.c_str());
        return 2;
    }
    std::fputs(rbm_stream::summary(stream).c_str(), stdout);
    std::fflush(stdout);

    int status = 0;
    if (!no_png) {
        const int32_t width = stream.image_width();
        const int32_t height = stream.image_height();
        for (size_t i = 0; i < stream.copies.size(); ++i) {
            const rbm_stream::Copy& copy = stream.copies[i];
            const bool pixels = std::all_of(copy.bands.begin(), copy.bands.end(),
                                            [](const rbm_stream::Band& b) { return b.has_pixels; });
            if (width <= 0 || height <= 0 || !pixels) {
                std::printf("copy %zu: no image\n", i + 1);
                continue;
            }
            const std::string path = prefix + "-copy" + std::to_string(i + 1) + ".png";
            std::string error;
            if (write_copy(file.get(), copy, width, height, path, error)) {
                std::printf("copy %zu: %s\n", i + 1, path.c_str());
            } else {
                std::fprintf(stderr, "rbm_decode: %s: %s\n", path.c_str(), error.c_str());
                std::remove(path.c_str());
                status = 2;
            }
            std::fflush(stdout);
        }
    }

    const std::vector<std::string> faults = rbm_stream::faults(stream);
    if (!faults.empty()) {
        std::fprintf(stderr, "rbm_decode: %s is not a whole printer stream: %s\n", input.c_str(),
                     faults.front().c_str());
        // The rest follow, a screenful at most.
        constexpr size_t kShown = 20;
        for (size_t i = 1; i < faults.size() && i <= kShown; ++i)
            std::fprintf(stderr, "  then %s\n", faults[i].c_str());
        if (faults.size() > kShown + 1)
            std::fprintf(stderr, "  and %zu more\n", faults.size() - kShown - 1);
        return status != 0 ? status : 1;
    }
    return status;
}
