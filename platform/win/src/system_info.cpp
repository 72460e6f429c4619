// What the machine reports: operating-system version, user and computer name, and the per-user
// temporary folder. Tests and the harness can override each of them (win_test.h).
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win_internal.h"
#include "win_test.h"

namespace {

using vorta_win::detail::fail;

// What Windows reports to a program without a compatibility manifest.
constexpr DWORD kDefaultPlatform = VER_PLATFORM_WIN32_NT;
constexpr DWORD kDefaultMajor = 6;
constexpr DWORD kDefaultMinor = 2;
constexpr DWORD kDefaultBuild = 9200;

struct SystemState
{
    std::mutex lock;
    std::u16string user_name;     // empty: the machine's own
    std::u16string computer_name; // empty: the machine's own
    std::u16string temp_path;     // empty: the per-user default
    DWORD platform = kDefaultPlatform;
    DWORD major = kDefaultMajor;
    DWORD minor = kDefaultMinor;
    DWORD build = kDefaultBuild;
    bool version_fails = false;
};

SystemState& state()
{
    static auto& s = *new SystemState;
    return s;
}

std::u16string override_of(std::u16string SystemState::*member)
{
    std::lock_guard<std::mutex> lock(state().lock);
    return state().*member;
}

std::u16string machine_user_name()
{
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 1024);
    passwd entry;
    passwd* found = nullptr;
    int rc;
    while ((rc = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (rc != 0 || found == nullptr || found->pw_name == nullptr) {
        return std::u16string();
    }
    return vorta_win::detail::utf8_to_utf16(found->pw_name, std::strlen(found->pw_name));
}

std::u16string machine_computer_name()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return std::u16string();
    }
    return vorta_win::detail::utf8_to_utf16(name, std::strlen(name));
}

// Copies a name with the Windows buffer rules: *size is the buffer's size in characters on entry;
// a name that does not fit sets *size to the size needed (with the terminator) and fails with
// `overflow_error`. On success *size is the count copied, with the terminator when
// `count_terminator`.
BOOL copy_name(const std::u16string& name, LPWSTR buffer, LPDWORD size, bool count_terminator,
               DWORD overflow_error)
{
    const DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        return fail(overflow_error, FALSE);
    }
    std::memcpy(buffer, name.data(), name.size() * sizeof(char16_t));
    buffer[name.size()] = u'\0';
    *size = count_terminator ? needed : needed - 1;
    return TRUE;
}

// The per-user default: $TMPDIR (else /tmp) + "/vorta-<uid>", created owner-only when missing and
// refused when it is anything but a directory of this user that nobody else can write to (a
// symbolic link or a folder planted by someone else would let them redirect the driver's files).
bool per_user_temp_folder(std::string* folder)
{
    const char* tmpdir = std::getenv("TMPDIR");
    std::string base = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    const uid_t uid = geteuid();
    const std::string path = base + "/vorta-" + std::to_string(uid);
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return vorta_win::detail::fail_errno(errno, false);
    }
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        return vorta_win::detail::fail_errno(errno, false);
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return fail(ERROR_ACCESS_DENIED, false);
    }
    *folder = path + "/";
    return true;
}

} // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW info)
{
    if (info == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
        return fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    }
    std::lock_guard<std::mutex> lock(state().lock);
    if (state().version_fails) {
        return fail(ERROR_GEN_FAILURE, FALSE);
    }
    info->dwMajorVersion = state().major;
    info->dwMinorVersion = state().minor;
    info->dwBuildNumber = state().build;
    info->dwPlatformId = state().platform;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size)
{
    if (size == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    std::u16string name = override_of(&SystemState::user_name);
    if (name.empty()) {
        name = machine_user_name();
    }
    if (name.empty()) {
        return fail(ERROR_NONE_MAPPED, FALSE);
    }
    return copy_name(name, buffer, size, true, ERROR_INSUFFICIENT_BUFFER);
}

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size)
{
    if (size == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    std::u16string name = override_of(&SystemState::computer_name);
    if (name.empty()) {
        name = machine_computer_name();
    }
    if (name.empty()) {
        return fail(ERROR_GEN_FAILURE, FALSE);
    }
    return copy_name(name, buffer, size, false, ERROR_BUFFER_OVERFLOW);
}

DWORD GetTempPathW(DWORD buffer_length, LPWSTR buffer)
{
    if (buffer == nullptr && buffer_length != 0) {
        return fail(ERROR_INVALID_PARAMETER, 0u);
    }
    std::u16string path = override_of(&SystemState::temp_path);
    if (path.empty()) {
        std::string folder;
        if (!per_user_temp_folder(&folder)) {
            return 0;
        }
        path = vorta_win::detail::utf8_to_utf16(folder.data(), folder.size());
    } else if (path.back() != u'/' && path.back() != u'\\') {
        path.push_back(u'/');
    }
    // As on Windows: the length without the terminator when it fits, else the size needed.
    if (path.size() >= buffer_length) {
        return static_cast<DWORD>(path.size() + 1);
    }
    std::memcpy(buffer, path.data(), path.size() * sizeof(char16_t));
    buffer[path.size()] = u'\0';
    return static_cast<DWORD>(path.size());
}

namespace vorta_win {

void set_user_name(const std::u16string& name)
{
    std::lock_guard<std::mutex> lock(state().lock);
    state().user_name = name;
}

void set_computer_name(const std::u16string& name)
{
    std::lock_guard<std::mutex> lock(state().lock);
    state().computer_name = name;
}

void set_os_version(DWORD platform_id, DWORD major, DWORD minor, DWORD build, bool fail)
{
    std::lock_guard<std::mutex> lock(state().lock);
    state().platform = platform_id;
    state().major = major;
    state().minor = minor;
    state().build = build;
    state().version_fails = fail;
}

void reset_os_version()
{
    set_os_version(kDefaultPlatform, kDefaultMajor, kDefaultMinor, kDefaultBuild, false);
}

void set_temp_path(const std::u16string& path)
{
    std::lock_guard<std::mutex> lock(state().lock);
    state().temp_path = path;
}

} // namespace vorta_win
