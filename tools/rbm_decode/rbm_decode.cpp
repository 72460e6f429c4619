// rbm_decode: turns a printer stream of the stand-in band renderer back into one PNG per copy and
// prints what the stream says (copies, bands, missing rows, violations, job parameters).
//
//   rbm_decode [--no-png] [-o PREFIX] STREAM
//
// Images go to PREFIX-copy<N>.png (PREFIX defaults to STREAM without its extension; both are taken
// byte for byte as given); rows that no band carried are magenta. A stream written in checksum or
// drop mode gives no image, only the summary (each copy without an image says why). The stream is
// read one chunk at a time and each PNG is written row by row from the band that carries the row,
// so memory stays near one band whatever the size of the plot. An image is never larger than the
// page the job states (rbm_stream::Copy::image_height), so a misplaced band cannot make it larger
// than the plot. STREAM must be a regular file (a named pipe or a device is refused), and no image
// may be written over it.
//
// An image is written whole or not at all (png_writer.h): beside its name, renamed to it when
// whole, so an earlier image of that name stays until the new one replaces it, and a failure or a
// stop by SIGINT or SIGTERM removes the unfinished file and nothing else. An image name that holds
// a folder, a named pipe, a device, a socket or a file that may not be written is refused after
// the stream is read and before the summary (status 2), and left as it is.
//
// The decoder is strict: a stream that the printer would not receive whole (see rbm_stream::faults)
// ends it with status 1. The faults are checked, and the first named, after the summary and before
// any image is written; the images of what there is follow. Exit status: 0 the stream is whole, 1
// it has faults, 2 usage or file errors.
#include <CLI/CLI.hpp>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Whether `image` names the file `input` is open on (the same file, whatever the path: a link or
// another spelling counts).
bool names_input(std::FILE* input, const std::string& image)
{
    File_Status stream{};
    File_Status status{};
    return fstat(fileno(input), &stream) == 0 && stat(image.c_str(), &status) == 0 &&
           status.st_dev == stream.st_dev && status.st_ino == stream.st_ino;
}

// Checks the name of every image the run will write before anything is printed or written: none
// may be the stream itself, and each must be one an image may take (png_path_usable). False after
// naming the first that is not.
bool image_names_usable(std::FILE* input, const std::string& input_path,
                        const rbm_stream::Stream& stream, const std::string& prefix)
{
    const int32_t width = stream.image_width();
    const int32_t height = stream.image_height();
    for (size_t i = 0; i < stream.copies.size(); ++i) {
        if (!rbm_stream::no_image_reason(stream.copies[i], width, height).empty())
            continue;
        const std::string path = image_path(prefix, i + 1);
        // NOTE: an image written over the stream would empty it before its bands are read back.
        if (names_input(input, path)) {
            std::fprintf(stderr,
                         "rbm_decode: the image %s would be written over the stream %s itself; "
                         "choose another prefix (-o)\n",
                         path.c_str(), input_path.c_str());
            return false;
        }
        std::string error;
        if (!png_path_usable(path, error)) {
            std::fprintf(stderr, "rbm_decode: the image %s cannot be written: %s\n", path.c_str(),
                         error.c_str());
            return false;
        }
    }
    return true;
}

// A stop by SIGINT or SIGTERM removes the image file being written (its earlier image is
// untouched: the new one replaces it only when whole), then ends the process by the same signal,
// as the default action would have. Only async-signal-safe calls.
extern "C" void stop_by_signal(int signal)
{
    const char* unfinished = png_unfinished_path();
    if (unfinished[0] != '\0')
        ::unlink(unfinished);
    // SA_RESETHAND has put the default action back; the signal, held while this handler runs, is
    // taken when it returns.
    ::raise(signal);
}

void remove_unfinished_image_on_stop()
{
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction current
        {
        };
        // A run started with the signal ignored (in the background) keeps ignoring it.
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action
        {
        };
        action.sa_handler = stop_by_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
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
    if (!no_png && !image_names_usable(file.get(), input, stream, prefix))
        return 2;
    std::fputs(rbm_stream::summary(stream).c_str(), stdout);
    std::fflush(stdout);

    size_t found = 0;
    const std::vector<std::string> faults = rbm_stream::faults(stream, &found);
    if (!faults.empty())
        report_faults(input, faults, found);

    int status = faults.empty() ? 0 : 1;
    if (!no_png) {
        remove_unfinished_image_on_stop();
        const int32_t width = stream.image_width();
        const int32_t height = stream.image_height();
        for (size_t i = 0; i < stream.copies.size(); ++i) {
            const rbm_stream::Copy& copy = stream.copies[i];
            if (const std::string why = rbm_stream::no_image_reason(copy, width, height);
                !why.empty()) {
                std::printf("copy %zu: no image: %s\n", i + 1, why.c_str());
                continue;
            }
            const std::string path = image_path(prefix, i + 1);
            std::string error;
            if (write_copy(file.get(), copy, width, height, path, error)) {
                std::printf("copy %zu: %s\n", i + 1, path.c_str());
            } else {
                std::fprintf(stderr, "rbm_decode: the image %s cannot be written: %s\n",
                             path.c_str(), error.c_str());
                status = 2;
            }
            std::fflush(stdout);
        }
    }

    return status;
}
