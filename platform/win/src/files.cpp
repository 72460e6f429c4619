// Files over POSIX descriptors. A file handle is a small heap object of its own, registered in a
// process-wide table so that a stale or foreign handle fails with ERROR_INVALID_HANDLE instead of
// reaching a descriptor that belongs to someone else. Share modes have no POSIX counterpart and
// are not enforced. CreateFileW opens regular files only: a folder, a named pipe, a device or a
// socket fails with ERROR_ACCESS_DENIED, without waiting for a pipe's other end.
//
// The read-only attribute is the permission bits: a file that nobody may write (no write bit) is
// a read-only file. Windows refuses to replace one, for every user, so the replacing moves and
// copies refuse it here too, even where the system would let root write it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "win_internal.h"

namespace {

using vorta_win::detail::fail;
using vorta_win::detail::fail_errno;

struct OpenFile
{
    explicit OpenFile(int descriptor) : fd(descriptor) {}
    ~OpenFile() { close(fd); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd;
};

// NOTE: a call holds its own reference while it works on the descriptor, so a CloseHandle on
// another thread closes the descriptor only after that call is done with it.
struct FileTable
{
    std::mutex lock;
    std::unordered_map<HANDLE, std::shared_ptr<OpenFile>> files;
};

FileTable& file_table()
{
    static auto& table = *new FileTable;
    return table;
}

std::shared_ptr<OpenFile> find_file(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(file_table().lock);
    const auto it = file_table().files.find(handle);
    if (it == file_table().files.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

// ENOENT means a missing file or a missing folder on the way, which Windows tells apart.
DWORD missing_error(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return ERROR_FILE_NOT_FOUND;
    }
    struct stat st;
    const std::string parent = path.substr(0, slash);
    if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return ERROR_PATH_NOT_FOUND;
    }
    return ERROR_FILE_NOT_FOUND;
}

DWORD open_error(int error, const std::string& path)
{
    return error == ENOENT ? missing_error(path) : vorta_win::detail::error_from_errno(error);
}

bool is_read_only(const struct stat& st)
{
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// CreateFileW opens regular files only. ENXIO is what a named pipe without a reader, or a device
// without its hardware, gives a write that does not wait: refused as every other file that is not
// a regular one is.
DWORD create_file_error(int error, const std::string& path)
{
    return error == ENXIO ? static_cast<DWORD>(ERROR_ACCESS_DENIED) : open_error(error, path);
}

int open_retrying(const std::string& path, int flags)
{
    int fd;
    do {
        fd = open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Moves the file position; `limit` is the largest position the caller can be told.
bool seek(int fd, int64_t distance, DWORD method, uint64_t limit, int64_t* position)
{
    int64_t origin = 0;
    if (method == FILE_CURRENT) {
        const off_t current = lseek(fd, 0, SEEK_CUR);
        if (current < 0) {
            return fail_errno(errno, false);
        }
        origin = current;
    } else if (method == FILE_END) {
        struct stat st;
        if (fstat(fd, &st) != 0) {
            return fail_errno(errno, false);
        }
        origin = st.st_size;
    } else if (method != FILE_BEGIN) {
        return fail(ERROR_INVALID_PARAMETER, false);
    }
    int64_t target;
    if (__builtin_add_overflow(origin, distance, &target)) {
        return fail(ERROR_INVALID_PARAMETER, false);
    }
    if (target < 0) {
        return fail(ERROR_NEGATIVE_SEEK, false);
    }
    if (static_cast<uint64_t>(target) > limit) {
        return fail(ERROR_INVALID_PARAMETER, false);
    }
    if (lseek(fd, target, SEEK_SET) < 0) {
        return fail_errno(errno, false);
    }
    *position = target;
    return true;
}

bool file_size(HANDLE file, int64_t* size)
{
    const auto open_file = find_file(file);
    if (!open_file) {
        return false;
    }
    struct stat st;
    if (fstat(open_file->fd, &st) != 0) {
        return fail_errno(errno, false);
    }
    *size = st.st_size;
    return true;
}

} // namespace

HANDLE CreateFileW(LPCWSTR file_name, DWORD desired_access, DWORD share_mode,
                   LPSECURITY_ATTRIBUTES security, DWORD creation_disposition,
                   DWORD flags_and_attributes, HANDLE template_file)
{
    if (file_name == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    const std::string path = vorta_win::detail::map_path(file_name);
    if (path.empty()) {
        return fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
    }
    const bool reading = (desired_access & GENERIC_READ) != 0;
    const bool writing = (desired_access & GENERIC_WRITE) != 0;
    // NOTE: opened without waiting: a named pipe would otherwise hold the open until its other end
    // appears (for ever, when none does). What opened is checked below and must be a regular file;
    // the flag is then cleared again.
    int flags = (writing ? (reading ? O_RDWR : O_WRONLY) : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
    // The link itself is never opened here: with this flag a symbolic link at the path fails the
    // call, so that a file created for the user cannot be redirected elsewhere.
    if ((flags_and_attributes & FILE_FLAG_OPEN_REPARSE_POINT) != 0) {
        flags |= O_NOFOLLOW;
    }

    int fd = -1;
    bool existed = false;
    switch (creation_disposition) {
    case CREATE_NEW:
        fd = open_retrying(path, flags | O_CREAT | O_EXCL);
        break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
        // Create, or open what exists (emptied for CREATE_ALWAYS); tried in this order so that
        // the result tells whether the file was there, as Windows reports it.
        const int existing_flags = flags | (creation_disposition == CREATE_ALWAYS ? O_TRUNC : 0);
        for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
            fd = open_retrying(path, flags | O_CREAT | O_EXCL);
            if (fd >= 0 || errno != EEXIST) {
                break;
            }
            fd = open_retrying(path, existing_flags);
            existed = fd >= 0;
            if (fd < 0 && errno != ENOENT) {
                break;
            }
        }
        if (fd < 0 && errno == ENOENT) {
            // Removed under us each time, or a link to a missing file: one plain attempt.
            fd = open_retrying(path, existing_flags | O_CREAT);
        }
        break;
    }
    case OPEN_EXISTING:
        fd = open_retrying(path, flags);
        break;
    case TRUNCATE_EXISTING:
        if (!writing) {
            return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
        }
        fd = open_retrying(path, flags | O_TRUNC);
        break;
    default:
        return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    if (fd < 0) {
        return fail(create_file_error(errno, path), INVALID_HANDLE_VALUE);
    }
    auto open_file = std::make_shared<OpenFile>(fd);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        return fail_errno(errno, INVALID_HANDLE_VALUE);
    }
    // A folder, a named pipe, a device or a socket: none is read or written as a file here.
    if (!S_ISREG(st.st_mode)) {
        return fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    }
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        return fail_errno(errno, INVALID_HANDLE_VALUE);
    }
    // The object's address is the handle: never null and never INVALID_HANDLE_VALUE.
    HANDLE handle = open_file.get();
    {
        std::lock_guard<std::mutex> lock(file_table().lock);
        file_table().files.emplace(handle, std::move(open_file));
    }
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read,
              LPOVERLAPPED overlapped)
{
    if (bytes_read != nullptr) {
        *bytes_read = 0;
    }
    if (overlapped != nullptr || (buffer == nullptr && bytes_to_read != 0)) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const auto open_file = find_file(file);
    if (!open_file) {
        return FALSE;
    }
    // Reads until the count or the end of the file, as a read of a disk file does on Windows.
    auto* bytes = static_cast<unsigned char*>(buffer);
    DWORD done = 0;
    while (done < bytes_to_read) {
        const ssize_t n = read(open_file->fd, bytes + done, bytes_to_read - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (bytes_read != nullptr) {
                *bytes_read = done;
            }
            return fail_errno(errno == EBADF ? EACCES : errno, FALSE);
        }
        if (n == 0) {
            break;
        }
        done += static_cast<DWORD>(n);
    }
    if (bytes_read != nullptr) {
        *bytes_read = done;
    }
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes_to_write, LPDWORD bytes_written,
               LPOVERLAPPED overlapped)
{
    if (bytes_written != nullptr) {
        *bytes_written = 0;
    }
    if (overlapped != nullptr || (buffer == nullptr && bytes_to_write != 0)) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const auto open_file = find_file(file);
    if (!open_file) {
        return FALSE;
    }
    // A short write is not an error: the rest goes out in further writes.
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    DWORD done = 0;
    while (done < bytes_to_write) {
        const ssize_t n = write(open_file->fd, bytes + done, bytes_to_write - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (bytes_written != nullptr) {
                *bytes_written = done;
            }
            // EBADF here means a handle opened without write access.
            return fail_errno(errno == EBADF ? EACCES : errno, FALSE);
        }
        done += static_cast<DWORD>(n);
    }
    if (bytes_written != nullptr) {
        *bytes_written = done;
    }
    return TRUE;
}

BOOL CloseHandle(HANDLE object)
{
    std::shared_ptr<OpenFile> closing;
    {
        std::lock_guard<std::mutex> lock(file_table().lock);
        const auto it = file_table().files.find(object);
        if (it == file_table().files.end()) {
            return fail(ERROR_INVALID_HANDLE, FALSE);
        }
        closing = std::move(it->second);
        file_table().files.erase(it);
    }
    return TRUE; // the descriptor closes with the last reference, outside the lock
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distance_high, DWORD move_method)
{
    const auto open_file = find_file(file);
    if (!open_file) {
        return INVALID_SET_FILE_POINTER;
    }
    int64_t move = distance;
    uint64_t limit = UINT64_MAX;
    if (distance_high != nullptr) {
        move = static_cast<int64_t>(
            (static_cast<uint64_t>(static_cast<uint32_t>(*distance_high)) << 32) |
            static_cast<uint32_t>(distance));
    } else {
        // Without the high part the position must be expressible in the low part alone, and
        // not be mistaken for INVALID_SET_FILE_POINTER.
        limit = INVALID_SET_FILE_POINTER - 1u;
    }
    int64_t position;
    if (!seek(open_file->fd, move, move_method, limit, &position)) {
        return INVALID_SET_FILE_POINTER;
    }
    if (distance_high != nullptr) {
        *distance_high = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
    }
    SetLastError(ERROR_SUCCESS); // the low part may legitimately be 0xFFFFFFFF
    return static_cast<DWORD>(position & 0xFFFFFFFFu);
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER new_position,
                      DWORD move_method)
{
    const auto open_file = find_file(file);
    if (!open_file) {
        return FALSE;
    }
    int64_t position;
    if (!seek(open_file->fd, distance.QuadPart, move_method, UINT64_MAX, &position)) {
        return FALSE;
    }
    if (new_position != nullptr) {
        new_position->QuadPart = position;
    }
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD file_size_high)
{
    int64_t size;
    if (!file_size(file, &size)) {
        return INVALID_FILE_SIZE;
    }
    if (file_size_high != nullptr) {
        *file_size_high = static_cast<DWORD>(static_cast<uint64_t>(size) >> 32);
    }
    SetLastError(ERROR_SUCCESS); // the low part may legitimately be 0xFFFFFFFF
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size)
{
    if (size == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    int64_t bytes;
    if (!file_size(file, &bytes)) {
        return FALSE;
    }
    size->QuadPart = bytes;
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR file_name)
{
    if (file_name == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const std::string path = vorta_win::detail::map_path(file_name);
    // A symbolic link is removed itself, never its target.
    if (unlink(path.c_str()) != 0) {
        return fail(open_error(errno, path), FALSE);
    }
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR file_name)
{
    if (file_name == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, INVALID_FILE_ATTRIBUTES);
    }
    const std::string path = vorta_win::detail::map_path(file_name);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        return fail(open_error(errno, path), INVALID_FILE_ATTRIBUTES);
    }
    if (S_ISDIR(st.st_mode)) {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    if (!S_ISREG(st.st_mode)) {
        return FILE_ATTRIBUTE_DEVICE;
    }
    return is_read_only(st) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectoryW(LPCWSTR path_name, LPSECURITY_ATTRIBUTES security)
{
    if (path_name == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const std::string path = vorta_win::detail::map_path(path_name);
    if (mkdir(path.c_str(), 0777) != 0) {
        if (errno == EEXIST) {
            return fail(ERROR_ALREADY_EXISTS, FALSE);
        }
        return fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                    : vorta_win::detail::error_from_errno(errno),
                    FALSE);
    }
    return TRUE;
}

errno_t _wfopen_s(FILE** file, const char16_t* file_name, const char16_t* mode)
{
    if (file == nullptr) {
        return EINVAL;
    }
    *file = nullptr;
    if (file_name == nullptr || mode == nullptr) {
        return EINVAL;
    }
    // "r", "w" or "a", then any of "+", "b", "t"; text and binary are one on POSIX. The stream's
    // descriptor is not inherited by child processes ("e").
    if (mode[0] != u'r' && mode[0] != u'w' && mode[0] != u'a') {
        return EINVAL;
    }
    std::string native_mode(1, static_cast<char>(mode[0]));
    bool plus = false;
    for (const char16_t* m = mode + 1; *m != u'\0'; ++m) {
        if (*m == u'+') {
            plus = true;
        } else if (*m != u'b' && *m != u't') {
            return EINVAL;
        }
    }
    native_mode += plus ? "+e" : "e";
    const std::string path = vorta_win::detail::map_path(file_name);
    FILE* opened = fopen(path.c_str(), native_mode.c_str());
    if (opened == nullptr) {
        return errno;
    }
    *file = opened;
    return 0;
}

BOOL FlushFileBuffers(HANDLE file)
{
    const auto open_file = find_file(file);
    if (!open_file) {
        return FALSE;
    }
    if (fsync(open_file->fd) != 0) {
        return fail_errno(errno, FALSE);
    }
    return TRUE;
}

namespace {

// A descriptor closed on every path; close() reports what the last write-back did, so the copy
// closes its target explicitly.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // errno of a failed close, or 0.
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Copies what remains of `in` to `out`; 0, or the errno of the failing read or write.
int copy_bytes(int in, int out)
{
    unsigned char buffer[65536];
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            return 0;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t n = write(out, buffer + done, static_cast<size_t>(got - done));
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            done += n;
        }
    }
}

// The folder part of a POSIX path, for flushing its entries; "." for a bare name.
std::string folder_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

void flush_folder(const std::string& folder)
{
    const int fd = open_retrying(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd); // best effort: some file systems cannot flush a folder
        close(fd);
    }
}

} // namespace

BOOL CopyFileW(LPCWSTR existing_file_name, LPCWSTR new_file_name, BOOL fail_if_exists)
{
    if (existing_file_name == nullptr || new_file_name == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const std::string source = vorta_win::detail::map_path(existing_file_name);
    const std::string target = vorta_win::detail::map_path(new_file_name);
    if (source.empty() || target.empty()) {
        return fail(ERROR_PATH_NOT_FOUND, FALSE);
    }
    Descriptor in(open_retrying(source, O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        return fail(open_error(errno, source), FALSE);
    }
    struct stat source_stat;
    if (fstat(in.get(), &source_stat) != 0) {
        return fail_errno(errno, FALSE);
    }
    if (S_ISDIR(source_stat.st_mode)) {
        return fail(ERROR_ACCESS_DENIED, FALSE);
    }

    // NOTE: an existing target is opened without O_TRUNC and emptied only once it is known not to
    // be the source itself: emptying first would destroy the very bytes the copy is to read.
    bool created = true;
    int out_fd = open_retrying(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
    if (out_fd < 0 && errno == EEXIST) {
        if (fail_if_exists) {
            return fail(ERROR_FILE_EXISTS, FALSE);
        }
        created = false;
        out_fd = open_retrying(target, O_WRONLY | O_CLOEXEC);
    }
    if (out_fd < 0) {
        return fail(open_error(errno, target), FALSE);
    }
    Descriptor out(out_fd);
    struct stat target_stat;
    if (fstat(out.get(), &target_stat) != 0) {
        const int error = errno;
        if (created) {
            unlink(target.c_str());
        }
        return fail_errno(error, FALSE);
    }
    if (target_stat.st_dev == source_stat.st_dev && target_stat.st_ino == source_stat.st_ino) {
        return fail(ERROR_SHARING_VIOLATION, FALSE);
    }
    // Opened only because the system lets root write any file: the target is left as it was.
    if (!created && is_read_only(target_stat)) {
        return fail(ERROR_ACCESS_DENIED, FALSE);
    }

    if (!created && S_ISREG(target_stat.st_mode) && ftruncate(out.get(), 0) != 0) {
        return fail_errno(errno, FALSE); // the target is as it was
    }
    int error = copy_bytes(in.get(), out.get());
    const int close_error = out.close();
    if (error == 0) {
        error = close_error;
    }
    if (error != 0) {
        // A partial copy is never left behind looking like a whole one.
        if (S_ISREG(target_stat.st_mode)) {
            unlink(target.c_str());
        }
        return fail_errno(error, FALSE);
    }
    return TRUE;
}

BOOL MoveFileExW(LPCWSTR existing_file_name, LPCWSTR new_file_name, DWORD flags)
{
    if (existing_file_name == nullptr || new_file_name == nullptr ||
        (flags & ~static_cast<DWORD>(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) != 0) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const std::string source = vorta_win::detail::map_path(existing_file_name);
    const std::string target = vorta_win::detail::map_path(new_file_name);
    if (source.empty() || target.empty()) {
        return fail(ERROR_PATH_NOT_FOUND, FALSE);
    }
    struct stat source_stat;
    if (lstat(source.c_str(), &source_stat) != 0) {
        return fail(open_error(errno, source), FALSE);
    }
    struct stat target_stat;
    const bool target_exists = lstat(target.c_str(), &target_stat) == 0;

    int result;
    if ((flags & MOVEFILE_REPLACE_EXISTING) != 0) {
        // rename() would also put a folder over an empty folder; Windows replaces files only, and
        // never a read-only file.
        if (target_exists && (S_ISDIR(target_stat.st_mode) || S_ISDIR(source_stat.st_mode) ||
                              is_read_only(target_stat))) {
            return fail(ERROR_ACCESS_DENIED, FALSE);
        }
        // The replacing file takes the replaced file's permission bits, as Windows keeps a
        // replaced file's access rules: a private file stays private. Only the read, write and
        // execute bits: a set-user-id bit never passes to other content.
        const bool keep_bits = target_exists && S_ISREG(target_stat.st_mode) &&
                               S_ISREG(source_stat.st_mode) &&
                               (source_stat.st_mode & 0777) != (target_stat.st_mode & 0777);
        if (keep_bits && chmod(source.c_str(), target_stat.st_mode & 0777) != 0) {
            return fail_errno(errno, FALSE);
        }
        result = rename(source.c_str(), target.c_str());
        if (result != 0 && keep_bits) {
            const int error = errno;
            chmod(source.c_str(), source_stat.st_mode & 07777);
            errno = error;
        }
    } else {
        result = renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the flag: a file is linked under the new name, which fails
            // when the name is taken, then unlinked under the old one.
            if (!S_ISDIR(source_stat.st_mode)) {
                result = link(source.c_str(), target.c_str());
                if (result == 0) {
                    unlink(source.c_str());
                }
            } else if (target_exists) {
                errno = EEXIST;
            } else {
                result = rename(source.c_str(), target.c_str());
            }
        }
    }
    if (result != 0) {
        switch (errno) {
        case EEXIST:
        case ENOTEMPTY:
            return fail(ERROR_ALREADY_EXISTS, FALSE);
        case EXDEV:
            return fail(ERROR_NOT_SAME_DEVICE, FALSE);
        case ENOENT:
            return fail(open_error(ENOENT, target), FALSE);
        default:
            return fail_errno(errno, FALSE);
        }
    }
    if ((flags & MOVEFILE_WRITE_THROUGH) != 0) {
        const std::string to = folder_of(target);
        const std::string from = folder_of(source);
        flush_folder(to);
        if (from != to) {
            flush_folder(from);
        }
    }
    return TRUE;
}
