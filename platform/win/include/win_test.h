// Test and harness controls of the Windows stand-in: what a machine, a user or an operator would
// otherwise decide. None of these is used by the driver itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace vorta_win {

// Message boxes shown so far, oldest first.
struct MessageBoxRecord
{
    HWND owner;
    std::u16string text;
    std::u16string caption;
    UINT type;
};
std::vector<MessageBoxRecord> message_boxes();
// Forgets the boxes shown so far and any answers still queued.
void clear_message_boxes();
// Answers for the next message boxes, in order; when none is queued a box answers IDOK (IDYES for
// MB_YESNO and MB_YESNOCANCEL).
void queue_message_box_answer(int answer);

// Names and versions the machine reports. An empty text restores the machine's own value.
void set_user_name(const std::u16string& name);
void set_computer_name(const std::u16string& name);
// GetVersionExW: platform id, major, minor, build. Default: NT 6.2 build 9200, as Windows reports
// to a program without a compatibility manifest. fail = true makes GetVersionExW fail.
void set_os_version(DWORD platform_id, DWORD major, DWORD minor, DWORD build, bool fail = false);
void reset_os_version();
// The process ANSI code page (CP_ACP, CP_THREAD_ACP): 1252 by default; 65001 and 20127 possible
// (any other value restores 1252).
void set_ansi_code_page(UINT code_page);
// The temporary folder that GetTempPathW reports, as given (a "/" is added when it does not end
// in a separator) and without the per-user checks; empty restores the per-user default.
void set_temp_path(const std::u16string& path);

// Conversions between wide text and UTF-8, for tests and tools (invalid input becomes U+FFFD).
std::u16string from_utf8(const std::string& text);
std::string to_utf8(const std::u16string& text);
// A Windows-style path as the file functions see it ("\" mapped to "/").
std::string native_path(const char16_t* path);

} // namespace vorta_win
