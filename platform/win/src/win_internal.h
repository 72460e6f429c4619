// Helpers shared by the services of the Windows stand-in. Not part of the public interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows.h"

namespace vorta_win::detail {

// ---- Errors ----
// The one place where POSIX errno values become Windows error codes.
DWORD error_from_errno(int error);
// Sets the thread's last error from errno and returns `result`, for one-line failure paths.
template <typename T> T fail_errno(int error, T result)
{
    SetLastError(error_from_errno(error));
    return result;
}
template <typename T> T fail(DWORD code, T result)
{
    SetLastError(code);
    return result;
}

// ---- Text ----
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16_to_utf8(const char16_t* text, size_t length);
// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD.
std::u16string utf8_to_utf16(const char* text, size_t length);
// Byte text in the process ANSI code page to UTF-16 (for %S and %hc of the formatter).
std::u16string ansi_to_utf16(const char* text, size_t length);

// A Windows-style path as a POSIX path: UTF-8, "\" mapped to "/".
std::string map_path(const char16_t* path);

// The folder of the host executable, without a trailing "/"; empty when it cannot be read.
std::string executable_folder();
// The host executable's path (/proc/self/exe); empty when it cannot be read.
std::string executable_path();

// ---- Modules ----
// An export of `module` (null: the host executable) that the module itself defines; a symbol that
// the lookup finds in one of the module's dependencies does not count. Null when there is none or
// when `module` is not a loaded module.
void* find_own_export(HMODULE module, const char* name);

} // namespace vorta_win::detail
