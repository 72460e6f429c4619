// The working file of the advanced definitions, and the import and export of such files.
//
// What keeps the user's settings whole:
//  1. The working file lives only in the temporary folder that GetTempPathW reports. When that
//     folder cannot be had, or its path leaves no room for the file name, there is no working file
//     for this opening: never a relative or bare file name, which would land in whatever folder
//     the host happens to run in.
//  2. Only a file that is not there counts as missing (and gets the defaults written over it by
//     the dialog); a file that exists but cannot be opened or read is reported and left alone.
//  3. Sizes are taken in 64 bits, so that a file of 4 GiB + n bytes is never taken for n bytes, and
//     a file too large for a text is refused before anything is read or allocated. A read must
//     give exactly the size the file reported.
//  4. A new text is written completely to a temporary file beside the working file, flushed, and
//     renamed over it in one step: a reader sees the old or the new text, and a failed write leaves
//     the old text whole and no temporary file behind.
//  5. An export never writes the working file: the temporary folder is refused by name, and under
//     another name (a link, a doubled separator) by the temporary file of the export showing up
//     in it.
//  6. An export replaces an earlier one as the working file is rewritten (4.): the earlier export
//     stays whole when the new one fails, and a link in its place is replaced, not written
//     through. The rename is the platform's replacing move, so a read-only earlier export (or
//     working file) is refused and kept, and a replaced one keeps its permission bits. A folder,
//     a named pipe or a device in the export's place is not a file to replace: it is kept.
#include "working_file.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>

#include "advanced_definitions.h"

WCHAR temp_folder_path[kWidePathSize];
WCHAR working_file_path[kWidePathSize];
int definitions_valid;
int settings_saved;
int definitions_save_failed;

namespace {

// The longest file any of these reads: a text and its terminating zero fill the text buffer.
constexpr LONGLONG kLargestText = static_cast<LONGLONG>(kDefinitionsTextSize) - 1; // 40959 bytes

// Names tried for the temporary file of one rewrite before giving up; a name is taken only by a
// file that another rewrite is writing at that moment or that a crash left behind.
constexpr int kTemporaryNameAttempts = 16;

// The owner of an open file handle: closed on every path.
class File
{
public:
    explicit File(HANDLE handle) : handle_(handle) {}
    ~File()
    {
        if (is_open()) {
            close_file(handle_);
        }
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // The result of CloseHandle: a write that the system could not finish may show only here.
    bool close()
    {
        const BOOL closed = close_file(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed != FALSE;
    }

private:
    HANDLE handle_;
};

bool is_separator(WCHAR c)
{
    return c == u'\\' || c == u'/';
}

// Paths compare as Windows compares them: letters without regard to case ("C" locale, as
// _wcsicmp) and both separators alike.
WCHAR path_fold(WCHAR c)
{
    if (is_separator(c)) {
        return u'\\';
    }
    return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c - u'A' + u'a') : c;
}

bool same_path(LPCWSTR a, LPCWSTR b)
{
    for (;; ++a, ++b) {
        if (path_fold(*a) != path_fold(*b)) {
            return false;
        }
        if (*a == u'\0') {
            return true;
        }
    }
}

bool has_drive(LPCWSTR path)
{
    return ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) &&
           path[1] == u':';
}

// A path from the root: a separator first, after a drive when there is one ("C:\...", "\...").
// "C:name" is relative to the drive's current folder and does not count.
bool is_absolute(LPCWSTR path)
{
    return is_separator(has_drive(path) ? path[2] : path[0]);
}

// The file name part: behind the last separator, or behind the drive.
LPCWSTR file_name_part(LPCWSTR path)
{
    LPCWSTR name = has_drive(path) ? path + 2 : path;
    for (LPCWSTR p = name; *p != u'\0'; ++p) {
        if (is_separator(*p)) {
            name = p + 1;
        }
    }
    return name;
}

bool is_missing(DWORD error)
{
    // ERROR_PATH_NOT_FOUND: the folder itself is gone.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Reads a whole open file of at most kLargestText bytes into the destination that allocate(count)
// gives for its size. False when the size cannot be had, or the read fails or gives another number
// of bytes than the size; false with too_large, before anything is allocated or read, when the
// file is larger.
template <typename Allocate> bool read_whole_file(HANDLE file, bool& too_large, Allocate allocate)
{
    too_large = false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
        return false;
    }
    if (size.QuadPart > kLargestText) {
        too_large = true;
        return false;
    }
    const DWORD count = static_cast<DWORD>(size.QuadPart);
    char* destination = allocate(count);
    if (read_file_exact(file, destination, count) != count) {
        return false;
    }
    // The file must end there: one that grew since its size was taken (or whose size the system
    // reports otherwise than its content, as some device files do) is not read whole.
    char extra;
    DWORD got = 0;
    return ReadFile(file, &extra, 1, &got, nullptr) && got == 0;
}

std::uint32_t next_temporary_number()
{
    static std::uint32_t counter = 0;
    std::uint32_t seed = 0;
    try {
        seed = std::random_device{}();
    } catch (...) {
        // The counter alone still tells the attempts apart within the process.
    }
    ++counter;
    return seed ^ (counter * 0x9E3779B9u);
}

// The temporary file's name without its folder, and its length: "~vz", eight hex digits, ".tmp".
// It is shorter than kWorkingFileName, so it fits wherever a path to that name fits.
constexpr std::size_t kTemporaryNameLength = 15;
static_assert(kTemporaryNameLength < std::size(kWorkingFileName) - 1);

// Creates a new, empty temporary file in folder (a path ending in a separator), its path in path
// (a buffer of kWidePathSize characters).
HANDLE create_temporary_file(LPCWSTR folder, WCHAR* path)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        if (swprintf_s(path, kWidePathSize, u"%s~vz%08X.tmp", folder,
                       static_cast<unsigned>(next_temporary_number())) < 0) {
            return INVALID_HANDLE_VALUE;
        }
        // CREATE_NEW: never an existing file, nor one that a symbolic link points at.
        const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// True when a temporary file just made (its path given) is seen in the temporary folder too: its
// folder is then the temporary folder under another name (a link, a doubled separator), which the
// names alone do not tell.
bool seen_in_temporary_folder(LPCWSTR temporary)
{
    const std::size_t length = std::u16string_view(temporary).size();
    WCHAR same_name[kWidePathSize];
    return length >= kTemporaryNameLength && temp_folder_path[0] != u'\0' &&
           swprintf_s(same_name, kWidePathSize, u"%s%s", temp_folder_path,
                      temporary + (length - kTemporaryNameLength)) >= 0 &&
           GetFileAttributesW(same_name) != INVALID_FILE_ATTRIBUTES;
}

enum class Replace_Result
{
    replaced,
    failed,      // target is as it was
    temp_folder, // folder is the temporary folder under another name: nothing was written
};

// Writes text whole to a new temporary file in folder (a path ending in a separator), flushes and
// closes it, and only then renames it over target, so that target holds the old or the new text
// and never a part; a link at target is replaced itself, not written through. On every other
// result no temporary file is left. With refuse_temp_folder the temporary folder is refused under
// whatever name it is given.
Replace_Result replace_with_text(LPCWSTR folder, LPCWSTR target, std::string_view text,
                                 bool refuse_temp_folder)
{
    if (text.size() > UINT32_MAX) {
        return Replace_Result::failed;
    }
    WCHAR temporary[kWidePathSize];
    File file(create_temporary_file(folder, temporary));
    if (!file.is_open()) {
        return Replace_Result::failed;
    }
    if (refuse_temp_folder && seen_in_temporary_folder(temporary)) {
        file.close();
        DeleteFileW(temporary);
        return Replace_Result::temp_folder;
    }
    const DWORD count = static_cast<DWORD>(text.size());
    bool written = write_file_exact(file.get(), text.data(), count) == count &&
                   FlushFileBuffers(file.get()) != FALSE;
    written = file.close() && written;
    if (written && MoveFileExW(temporary, target,
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE) {
        return Replace_Result::replaced;
    }
    DeleteFileW(temporary);
    return Replace_Result::failed;
}

} // namespace

// ---- File helpers ----

HANDLE open_file_for_read(LPCWSTR path)
{
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

HANDLE open_file_for_write(LPCWSTR path)
{
    return CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, CREATE_ALWAYS, 0, nullptr);
}

DWORD get_file_size(HANDLE file)
{
    return GetFileSize(file, nullptr);
}

DWORD read_file_exact(HANDLE file, void* buffer, DWORD count)
{
    DWORD done = 0;
    if (!ReadFile(file, buffer, count, &done, nullptr) || done != count) {
        return 0;
    }
    return count;
}

DWORD write_file_exact(HANDLE file, const void* buffer, DWORD count)
{
    DWORD done = 0;
    if (!WriteFile(file, buffer, count, &done, nullptr) || done != count) {
        return 0;
    }
    return count;
}

BOOL close_file(HANDLE file)
{
    return CloseHandle(file);
}

// ---- Working file ----

bool locate_working_file()
{
    definitions_valid = 0;
    temp_folder_path[0] = u'\0';
    working_file_path[0] = u'\0';

    WCHAR folder[kWidePathSize];
    // The length without the terminator when the folder fits, else the size it needs (so
    // kWidePathSize or more) with nothing copied; 0 on failure.
    const DWORD length = GetTempPathW(static_cast<DWORD>(kWidePathSize), folder);
    if (length == 0 || length >= kWidePathSize) {
        return false;
    }
    if (!is_absolute(folder) || !is_separator(folder[length - 1])) {
        return false;
    }
    WCHAR path[kWidePathSize];
    if (wcscpy_s(path, kWidePathSize, folder) != 0 ||
        wcscat_s(path, kWidePathSize, kWorkingFileName) != 0) {
        return false;
    }
    std::memcpy(temp_folder_path, folder, sizeof folder);
    std::memcpy(working_file_path, path, sizeof path);
    return true;
}

Working_File_State read_working_file()
{
    definitions_valid = 0;
    if (working_file_path[0] == u'\0') {
        return Working_File_State::no_folder;
    }
    File file(open_file_for_read(working_file_path));
    if (!file.is_open()) {
        return is_missing(GetLastError()) ? Working_File_State::missing
                                          : Working_File_State::unreadable;
    }
    DWORD count = 0;
    bool too_large = false;
    const bool read = read_whole_file(file.get(), too_large, [&count](DWORD size) {
        count = size;
        return definitions_text; // size <= kLargestText: the text and its zero fit
    });
    if (too_large) {
        return Working_File_State::invalid;
    }
    if (!read) {
        definitions_text[0] = '\0';
        return Working_File_State::unreadable;
    }
    definitions_text[count] = '\0';
    definitions_valid = validate_definitions(std::string_view(definitions_text, count)) != 0;
    return definitions_valid ? Working_File_State::valid : Working_File_State::invalid;
}

bool write_working_file()
{
    const void* end = std::memchr(definitions_text, '\0', kDefinitionsTextSize);
    if (end == nullptr) {
        return false; // not a text: its zero is missing
    }
    return write_working_text(std::string_view(
        definitions_text,
        static_cast<std::size_t>(static_cast<const char*>(end) - definitions_text)));
}

bool write_working_text(std::string_view text)
{
    return working_file_path[0] != u'\0' &&
           replace_with_text(temp_folder_path, working_file_path, text, false) ==
               Replace_Result::replaced;
}

// ---- Import and export ----

Import_Check check_import_path(LPCWSTR selected_path)
{
    if (selected_path == nullptr) {
        return Import_Check::wrong_name;
    }
    if (working_file_path[0] != u'\0' && same_path(selected_path, working_file_path)) {
        return Import_Check::working_file;
    }
    if (!same_path(file_name_part(selected_path), kWorkingFileName)) {
        return Import_Check::wrong_name;
    }
    return Import_Check::ok;
}

Import_Read read_import_file(LPCWSTR path, std::string& text)
{
    text.clear();
    if (path == nullptr) {
        return Import_Read::cannot_read;
    }
    File file(open_file_for_read(path));
    if (!file.is_open()) {
        return Import_Read::cannot_read;
    }
    std::string bytes;
    bool too_large = false;
    // The buffer is made only once the size is known to be a text's.
    const bool read = read_whole_file(file.get(), too_large, [&bytes](DWORD size) {
        bytes.resize(size);
        return bytes.data();
    });
    if (too_large) {
        return Import_Read::too_large;
    }
    if (!read) {
        return Import_Read::cannot_read;
    }
    text = std::move(bytes);
    return Import_Read::ok;
}

Export_Result export_working_file(LPCWSTR selected_path)
{
    if (selected_path == nullptr) {
        return Export_Result::bad_folder;
    }
    // The folder is the drive and the directory of the whole path; the file name typed is not
    // used. A directory longer than _MAX_DIR - 1 characters fails the split.
    WCHAR drive[_MAX_DRIVE];
    WCHAR directory[_MAX_DIR];
    if (_wsplitpath_s(selected_path, drive, _MAX_DRIVE, directory, _MAX_DIR, nullptr, 0, nullptr,
                      0) != 0) {
        return Export_Result::bad_folder;
    }
    WCHAR folder[kWidePathSize];
    if (wcscpy_s(folder, kWidePathSize, drive) != 0 ||
        wcscat_s(folder, kWidePathSize, directory) != 0 || !is_absolute(folder)) {
        return Export_Result::bad_folder;
    }
    if (temp_folder_path[0] != u'\0' && same_path(folder, temp_folder_path)) {
        return Export_Result::temp_folder;
    }
    WCHAR destination[kWidePathSize];
    if (wcscpy_s(destination, kWidePathSize, folder) != 0 ||
        wcscat_s(destination, kWidePathSize, kWorkingFileName) != 0) {
        return Export_Result::bad_folder;
    }
    // Only a file is replaced: a folder, a named pipe or a device in the destination's place (or
    // named by a link there) is the user's and stays as it is, refused before anything is written.
    // A link to a file, or a dangling one, is replaced itself by the rename.
    const DWORD there = GetFileAttributesW(destination);
    if (there != INVALID_FILE_ATTRIBUTES &&
        (there & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return Export_Result::copy_failed;
    }
    // The working file's bytes, read whole as an imported file is, go beside the destination and
    // replace an earlier export only once they were written completely: a failed export keeps the
    // earlier one.
    std::string text;
    if (working_file_path[0] == u'\0' ||
        read_import_file(working_file_path, text) != Import_Read::ok) {
        return Export_Result::copy_failed;
    }
    return replace_with_text(folder, destination, text, true) == Replace_Result::replaced
               ? Export_Result::copied
               : Export_Result::copy_failed;
}
