#include "png_writer.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// libpng reports errors by a long jump; the handler keeps the message and jumps back to the setjmp
// in write_png_rows (it must not return).
void png_failed(png_structp png, png_const_charp message)
{
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void png_warned(png_structp, png_const_charp) {}

struct File_Closer
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

bool write_png_rows(const std::string& path, uint32_t width, uint32_t height,
                    const std::function<bool(uint32_t y, uint8_t* pixels)>& row, std::string& error)
{
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
        error =
            "a PNG cannot be " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    std::unique_ptr<std::FILE, File_Closer> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        error = "cannot start a PNG";
        return false;
    }
    // NOTE: everything that must outlive a long jump from libpng is made before setjmp, and
    // nothing between the setjmp and a libpng call owns resources.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * 3);
    volatile bool ok = true;
    if (setjmp(png_jmpbuf(png))) {
        ok = false;
    } else {
        png_init_io(png, file.get());
        // The format allows 2^31 - 1 pixels a side; libpng's default limit is far lower.
        png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
        // Plots are mostly runs of one colour: the Sub filter turns a run into zeros, which
        // run-length matching packs quickly (the default search is slow on long runs of 3-byte
        // pixels).
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_compression_strategy(png, Z_RLE);
        png_set_compression_level(png, 6);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (uint32_t y = 0; y < height; ++y) {
            if (!row(y, pixels.data())) {
                ok = false;
                if (error.empty())
                    error = "row " + std::to_string(y) + " could not be made";
                break;
            }
            png_write_row(png, pixels.data());
        }
        if (ok)
            png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        if (ok)
            error = "cannot write " + path + ": " + std::strerror(errno);
        ok = false;
    }
    return ok;
}
