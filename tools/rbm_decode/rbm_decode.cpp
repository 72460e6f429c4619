// rbm_decode: turns a printer stream of the stand-in band renderer back into one PNG per copy and
// prints what the stream says (copies, bands, missing rows, violations, job parameters).
//
//   rbm_decode [--no-png] [-o PREFIX] STREAM
//
// Images go to PREFIX-copy<N>.png (PREFIX defaults to STREAM without its extension); rows that no
// band carried are magenta. A stream written in checksum or drop mode gives no image, only the
// summary. The stream is read one chunk at a time and each PNG is written row by row from the band
// that carries the row, so memory stays near one band whatever the size of the plot. An image is
// never larger than the page the job states (rbm_stream::Copy::image_height), so a misplaced band
// cannot make it larger than the plot. STREAM must be a regular file (a named pipe or a device is
// refused), and no image may be written over it.
//
// The decoder is strict: a stream that the printer would not receive whole (see rbm_stream::faults)
// ends it with status 1. The faults are checked, and the first named, after the summary and before
// any image is written; the images of what there is follow. Exit status: 0 the stream is whole, 1
// it has faults, 2 usage or file errors.
#include <CLI/CLI.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "input_file.h"
#include "png_writer.h"
#include "rbm_stream.h"

namespace {

using File_Status = struct stat;

std::string default_prefix(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
        return path.substr(0, dot);
    return path;
}

std::string image_path(const std::string& prefix, size_t copy)
{
    return prefix + "-copy" + std::to_string(copy) + ".png";
}

// The first image path of copies 1 to `copies` that names the file `input` is open on (the same
// file, whatever the path: a link or another spelling counts), else empty.
std::string image_over_input(std::FILE* input, const std::string& prefix, size_t copies)
{
    File_Status stream{};
    if (fstat(fileno(input), &stream) != 0)
        return {};
    for (size_t i = 1; i <= copies; ++i) {
        const std::string path = image_path(prefix, i);
        File_Status image{};
        if (stat(path.c_str(), &image) == 0 && image.st_dev == stream.st_dev &&
            image.st_ino == stream.st_ino)
            return path;
    }
    return {};
}

// Names the faults on stderr: the first, then the rest, a screenful at most.
void report_faults(const std::string& input, const std::vector<std::string>& faults, size_t found)
{
    std::fprintf(stderr, "rbm_decode: %s is not a whole printer stream: %s\n", input.c_str(),
                 faults.front().c_str());
    constexpr size_t kShown = 20;
    for (size_t i = 1; i < faults.size() && i <= kShown; ++i)
        std::fprintf(stderr, "  then %s\n", faults[i].c_str());
    if (found > kShown + 1)
        std::fprintf(stderr, "  and %zu more\n", found - kShown - 1);
}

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

    std::string open_error;
    const Input_File file = open_input_file(input, open_error);
    if (!file) {
        std::fprintf(stderr, "rbm_decode: %s %s\n", input.c_str(), open_error.c_str());
        return 2;
    }
    rbm_stream::Stream stream;
    std::string read_error;
    if (!rbm_stream::parse_file(file.get(), stream, read_error)) {
        std::fprintf(stderr, "rbm_decode: %s: %s\n", input.c_str(), read_error.c_str());
        return 2;
    }
    // NOTE: an image written over the stream would empty it before its bands are read back.
    if (const std::string over =
            no_png ? std::string() : image_over_input(file.get(), prefix, stream.copies.size());
        !over.empty()) {
        std::fprintf(stderr,
                     "rbm_decode: the image %s would be written over the stream %s itself; "
                     "choose another prefix (-o)\n",
                     over.c_str(), input.c_str());
        return 2;
    }
    std::fputs(rbm_stream::summary(stream).c_str(), stdout);
    std::fflush(stdout);

    size_t found = 0;
    const std::vector<std::string> faults = rbm_stream::faults(stream, &found);
    if (!faults.empty())
        report_faults(input, faults, found);

    int status = faults.empty() ? 0 : 1;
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
            const std::string path = image_path(prefix, i + 1);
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

    return status;
}
