#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

using File_Status = struct stat;

} // namespace

const char* not_regular_file_reason(mode_t mode)
{
    if (S_ISDIR(mode))
        return std::strerror(EISDIR);
    if (S_ISFIFO(mode))
        return "not a regular file but a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "not a regular file but a device";
    if (S_ISSOCK(mode))
        return "not a regular file but a socket";
    return "not a regular file";
}

Input_File open_input_file(const std::string& path, std::string& error, uint64_t* size)
{
    // NOTE: O_NONBLOCK keeps the opening of a named pipe from waiting for a writer; what is opened
    // is checked before anything is read, and a regular file is read as always (the flag changes
    // nothing for it). O_NOCTTY: a terminal named as input never becomes this process's terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be opened: ") + std::strerror(errno);
        return nullptr;
    }
    File_Status status{};
    if (::fstat(fd, &status) != 0) {
        error = std::string("cannot be opened: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        error = std::string("cannot be opened: ") + not_regular_file_reason(status.st_mode);
        ::close(fd);
        return nullptr;
    }
    Input_File file(::fdopen(fd, "rb"));
    if (!file) {
        error = std::string("cannot be opened: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (size != nullptr)
        *size = static_cast<uint64_t>(status.st_size);
    return file;
}

bool read_input_file(const std::string& path, uint64_t most_bytes, std::string& text,
                     std::string& error)
{
    uint64_t size = 0;
    const Input_File file = open_input_file(path, error, &size);
    if (!file)
        return false;
    if (size > most_bytes) {
        error = "holds " + std::to_string(size) + " bytes, more than the " +
                std::to_string(most_bytes) + " bytes allowed";
        return false;
    }
    // The size read from the file may change while it is read: at most one byte more than allowed
    // is taken, so a file that grows is caught without reading it all.
    text.assign(static_cast<size_t>(size), '\0');
    const size_t got = size == 0 ? 0 : std::fread(text.data(), 1, text.size(), file.get());
    char extra = 0;
    const bool more = got == text.size() && std::fread(&extra, 1, 1, file.get()) == 1;
    if (std::ferror(file.get())) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (more || got != text.size()) {
        // A file under /proc gives its size as 0 and holds text all the same.
        error = "cannot be read: it holds " +
                (more ? std::string("more than") : "only " + std::to_string(got) + " of") +
                " the " + std::to_string(size) +
                " bytes the system gives as its size (a file made as it is read, as under "
                "/proc, or one that changed while it was read)";
        return false;
    }
    return true;
}

std::string shown_bytes(std::string_view text)
{
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            shown += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            shown += escape;
        }
    }
    return shown;
}
