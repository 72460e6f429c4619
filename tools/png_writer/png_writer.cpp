#include "png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "input_file.h"

namespace {

using File_Status = struct stat;

// libpng reports errors by a long jump; the handler keeps the message and jumps back to the setjmp
// in write_png_rows (it must not return).
void png_failed(png_structp png, png_const_charp message)
{
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void png_warned(png_structp, png_const_charp) {}

// libpng's own writer names a failed write "Write Error"; this one gives the system's reason.
void png_write_data(png_structp png, png_bytep data, size_t length)
{
    if (std::fwrite(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png))) != length)
        png_error(png, std::strerror(errno));
}

// The file is flushed once, when the image is whole.
void png_flush_data(png_structp) {}

struct File_Closer
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string system_reason(int error_number)
{
    return std::strerror(error_number);
}

// The unfinished file (3.): its path, while g_has_unfinished is 1.
char g_unfinished[PATH_MAX];
volatile sig_atomic_t g_has_unfinished = 0;

// Holds every signal that can be held while it lives, so that no handler runs between the making
// of the new file and the keeping of its path, nor between its rename or removal and the
// forgetting of it.
class Signals_Held
{
public:
    Signals_Held()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &m_before);
    }
    ~Signals_Held() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    Signals_Held(const Signals_Held&) = delete;
    Signals_Held& operator=(const Signals_Held&) = delete;

private:
    sigset_t m_before{};
};

// Names tried for the new file of one image before giving up: a name is taken only by a file that
// another writer is making at that moment or that a killed one left behind.
constexpr int kNameAttempts = 16;

// Whether an image may take the name `path` (2.); `permissions` receives the permission bits of
// the regular file it replaces, else none.
bool check_target(const std::string& path, std::string& error, std::optional<mode_t>& permissions)
{
    permissions.reset();
    File_Status status{};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return true;
        error = system_reason(errno);
        return false;
    }
    if (S_ISLNK(status.st_mode))
        return true;
    if (!S_ISREG(status.st_mode)) {
        error = not_regular_file_reason(status.st_mode);
        return false;
    }
    // A file the user keeps from being written is not replaced either.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        error = system_reason(errno);
        return false;
    }
    permissions = status.st_mode & 0777;
    return true;
}

// Makes the new file beside `path`, PATH.unfinished-XXXXXXXX, only where no file of that name is
// (a link included), with the permissions a new file gets, and keeps its path for
// png_unfinished_path. The open descriptor, or -1 with `error` set.
int make_unfinished(const std::string& path, std::string& error)
{
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".unfinished-%08x", static_cast<unsigned>(random()));
        const std::string name = path + suffix;
        if (name.size() >= sizeof g_unfinished) {
            error = "no file can be made beside it: " + system_reason(ENAMETOOLONG);
            return -1;
        }
        const Signals_Held held;
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            std::memcpy(g_unfinished, name.c_str(), name.size() + 1);
            std::atomic_signal_fence(std::memory_order_seq_cst);
            g_has_unfinished = 1;
            return fd;
        }
        if (errno != EEXIST) {
            error = "no file can be made beside it: " + system_reason(errno);
            return -1;
        }
    }
    error = "no file can be made beside it: " + system_reason(EEXIST);
    return -1;
}

// Renames the unfinished file to `path` when `whole`, else (or when the rename fails) removes it,
// and forgets it. True when it was renamed.
bool finish_unfinished(const std::string& path, bool whole, std::string& error)
{
    const Signals_Held held;
    bool renamed = false;
    if (whole) {
        renamed = std::rename(g_unfinished, path.c_str()) == 0;
        if (!renamed)
            error = "the finished file cannot be renamed to it: " + system_reason(errno);
    }
    if (!renamed)
        ::unlink(g_unfinished);
    g_has_unfinished = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_unfinished[0] = '\0';
    return renamed;
}

} // namespace

bool png_path_usable(const std::string& path, std::string& error)
{
    std::optional<mode_t> permissions;
    return check_target(path, error, permissions);
}

const char* png_unfinished_path()
{
    return g_has_unfinished ? g_unfinished : "";
}

bool write_png_rows(const std::string& path, uint32_t width, uint32_t height,
                    const std::function<bool(uint32_t y, uint8_t* pixels)>& row, std::string& error)
{
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
        error =
            "a PNG cannot be " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    std::optional<mode_t> permissions;
    if (!check_target(path, error, permissions))
        return false;
    const int fd = make_unfinished(path, error);
    if (fd < 0)
        return false;
    // The replaced file's permission bits (best effort: a file system without them keeps its own).
    if (permissions)
        (void)::fchmod(fd, *permissions);
    std::unique_ptr<std::FILE, File_Closer> file(::fdopen(fd, "wb"));
    if (!file) {
        error = "no file can be made beside it: " + system_reason(errno);
        ::close(fd);
        finish_unfinished(path, false, error);
        return false;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        error = "cannot start a PNG";
        file.reset();
        finish_unfinished(path, false, error);
        return false;
    }
    // NOTE: everything that must outlive a long jump from libpng is made before setjmp, and
    // nothing between the setjmp and a libpng call owns resources.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * 3);
    volatile bool ok = true;
    if (setjmp(png_jmpbuf(png))) {
        ok = false;
    } else {
        png_set_write_fn(png, file.get(), png_write_data, png_flush_data);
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
    // Whole means written, flushed to the disk and closed without an error; and the name must
    // still be one an image may take (2.) when the file is renamed to it.
    if (ok && (std::fflush(file.get()) != 0 || std::ferror(file.get()) != 0 ||
               ::fsync(fileno(file.get())) != 0)) {
        error = system_reason(errno);
        ok = false;
    }
    if (std::fclose(file.release()) != 0 && ok) {
        error = system_reason(errno);
        ok = false;
    }
    if (ok)
        ok = check_target(path, error, permissions);
    return finish_unfinished(path, ok, error);
}
