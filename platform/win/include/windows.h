// Windows stand-in: the subset of the Windows API that the driver, the host and the maker's modules
// use, with the platform's own names and meanings. Wide text is 16-bit (WCHAR is char16_t), as on
// Windows, so byte arithmetic on wide text holds.
//
// Paths: functions that touch the file system accept Windows-style paths and map "\" to "/" before
// they do; a drive prefix ("C:") is kept as it stands, so such paths only resolve where a folder of
// that name exists. Module handles are the load addresses of modules, as on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "wincrt.h"

// ---- Basic types ----
typedef int BOOL;
#define TRUE 1
#define FALSE 0
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef int INT;
typedef INT* LPINT;
typedef unsigned int UINT;
typedef char CHAR;
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef BOOL* LPBOOL;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef INT_PTR (*FARPROC)();

#define DECLARE_VORTA_HANDLE(name)                                                                 \
    struct name##__                                                                                \
    {                                                                                              \
        int unused;                                                                                \
    };                                                                                             \
    typedef struct name##__* name
DECLARE_VORTA_HANDLE(HINSTANCE);
DECLARE_VORTA_HANDLE(HWND);
DECLARE_VORTA_HANDLE(HMENU);
DECLARE_VORTA_HANDLE(HDC);
DECLARE_VORTA_HANDLE(HBITMAP);
DECLARE_VORTA_HANDLE(HPALETTE);
DECLARE_VORTA_HANDLE(HBRUSH);
DECLARE_VORTA_HANDLE(HFONT);
DECLARE_VORTA_HANDLE(HRSRC);
DECLARE_VORTA_HANDLE(HICON);
DECLARE_VORTA_HANDLE(HCURSOR);
// Any GDI object (brush, bitmap, palette, font): the typed handles convert to it, as on Windows.
typedef void* HGDIOBJ;
typedef void* HGLOBAL;
typedef HINSTANCE HMODULE;
typedef DWORD COLORREF;

#define MAX_PATH 260

typedef struct tagPOINT
{
    LONG x;
    LONG y;
} POINT, *LPPOINT;

typedef struct tagSIZE
{
    LONG cx;
    LONG cy;
} SIZE, *LPSIZE;

typedef struct tagRECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

#define WINAPI
#define CALLBACK
#define APIENTRY

#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define MAKELONG(a, b)                                                                             \
    ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff)))     \
                                                      << 16))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// Integer resource names and ordinals, as on Windows: a value below 0x10000 in place of a pointer.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW

// ---- Errors ----
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_INVALID_DATA 13L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_DLL_INIT_FAILED 1114L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_NONE_MAPPED 1332L
#define ERROR_CANT_ACCESS_FILE 1920L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_WINDOW_NOT_DIALOG 1420L
#define ERROR_CONTROL_ID_NOT_FOUND 1421L

DWORD GetLastError();
void SetLastError(DWORD code);

// ---- Modules ----
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// Entry point of a module, looked up by this name among the module's own exports. Loading runs it
// with DLL_PROCESS_ATTACH; a FALSE result runs it again with DLL_PROCESS_DETACH, unloads the module
// and fails the load. The last FreeLibrary runs it with DLL_PROCESS_DETACH before unloading.
typedef BOOL (*PDLLMAIN)(HINSTANCE, DWORD, LPVOID);
#define VORTA_DLLMAIN_NAME "DllMain"

// Loads a module by path. A name with no folder part is searched for in the folder of the host
// executable (the application folder), then in the system folder (GetSystemDirectoryW), never in
// the current folder nor along a search path; the first folder that holds a file of that name
// decides. A relative path with a folder part is relative to the current folder. Each call
// counts; a module loaded before gets its count raised and the same handle. Fails with
// ERROR_MOD_NOT_FOUND (no such module, or it cannot be loaded) or ERROR_DLL_INIT_FAILED (its
// entry point refused).
HMODULE LoadLibraryW(LPCWSTR file_name);
// The system folder, written the Windows way ("\" between the parts, no separator at the end):
// the application folder's "system32" sub-folder unless the harness names another
// (vorta_win::set_system_folder). Returns its length without the terminator; when it does not fit
// into `size` characters, the size needed with the terminator, and nothing is copied. 0
// (ERROR_PATH_NOT_FOUND) when the application folder cannot be read.
UINT GetSystemDirectoryW(LPWSTR buffer, UINT size);
// Counts one LoadLibraryW call down; the last one unloads the module. ERROR_INVALID_HANDLE for a
// handle that LoadLibraryW did not return (or that is already released).
BOOL FreeLibrary(HMODULE module);
// An export that the module defines itself (one that only a module it depends on defines does
// not count): by name, or by an ordinal given as MAKEINTRESOURCEA(n), which the module's export
// table (winres.h) turns into a name. ERROR_PROC_NOT_FOUND when there is none; a null module
// fails with ERROR_INVALID_HANDLE.
FARPROC GetProcAddress(HMODULE module, LPCSTR proc_name);
// A null module is the host executable. Returns the characters copied without the terminator; when
// the name does not fit, copies size - 1 characters and the terminator, returns size and sets
// ERROR_INSUFFICIENT_BUFFER. 0 on failure.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR file_name, DWORD size);
// A null name is the host executable; otherwise a module already loaded, by file name (compared
// exactly, as the file system does) or by path. The module's count does not change.
HMODULE GetModuleHandleW(LPCWSTR module_name);

// ---- Resources ----
// A module's resources are a table that it exports as VORTA_RESOURCE_TABLE_NAME (see winres.h);
// a null module is the host executable. Names and types are integers (MAKEINTRESOURCEW).
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_VERSION MAKEINTRESOURCEW(16)

// Copies string resource `id` into buffer (at most buffer_max - 1 characters and a terminator)
// and returns its length; 0 when the module has no such string.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int buffer_max);
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// ---- Version information ----
// Read from the file itself, without loading it (the version block is a section of the module).
// A file without a version block fails with ERROR_RESOURCE_TYPE_NOT_FOUND, a damaged one with
// ERROR_BAD_EXE_FORMAT or ERROR_RESOURCE_DATA_NOT_FOUND. GetFileVersionInfoW copies the whole
// block or fails with ERROR_INSUFFICIENT_BUFFER.
DWORD GetFileVersionInfoSizeW(LPCWSTR file_name, LPDWORD handle);
BOOL GetFileVersionInfoW(LPCWSTR file_name, DWORD handle, DWORD len, LPVOID data);
// Sub-blocks: "\" (VS_FIXEDFILEINFO) and "\VarFileInfo\Translation" (array of DWORD: language in
// the low word, code page in the high word).
BOOL VerQueryValueW(LPCVOID block, LPCWSTR sub_block, LPVOID* buffer, UINT* len);

typedef struct tagVS_FIXEDFILEINFO
{
    DWORD dwSignature; // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

typedef struct _OSVERSIONINFOW
{
    DWORD dwOSVersionInfoSize; // must be sizeof(OSVERSIONINFOW), 276
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
} OSVERSIONINFOW, *LPOSVERSIONINFOW;
static_assert(sizeof(OSVERSIONINFOW) == 276, "OSVERSIONINFOW layout");

// Fails with ERROR_INSUFFICIENT_BUFFER when dwOSVersionInfoSize is not 276.
BOOL GetVersionExW(LPOSVERSIONINFOW info);

// ---- User, computer, temporary folder ----
#define UNLEN 256
#define MAX_COMPUTERNAME_LENGTH 15
// size: in characters, the buffer's on entry; on success the characters copied including the
// terminator (GetUserNameW) or without it (GetComputerNameW), as on Windows. A name that does not
// fit fails with ERROR_INSUFFICIENT_BUFFER (GetComputerNameW: ERROR_BUFFER_OVERFLOW) and sets size
// to the size needed.
#define ERROR_BUFFER_OVERFLOW 111L
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);
BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size);
// The per-user temporary folder, ending in a separator: $TMPDIR (else /tmp) + "/vorta-<uid>/",
// created owner-only when missing. Returns its length without the terminator; when it does not fit
// into buffer_length characters, the size needed (with the terminator) and nothing is copied. 0
// (ERROR_ACCESS_DENIED) when the folder is a symbolic link, not a folder, another user's, or
// writable by group or others.
DWORD GetTempPathW(DWORD buffer_length, LPWSTR buffer);

// ---- Code pages ----
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001
// Supported code pages: 1252 (Western European), 65001 (UTF-8) and 20127 (US-ASCII); CP_ACP and
// CP_THREAD_ACP are the process's ANSI code page (1252 unless a test sets another).
// Windows semantics of the counts: -1 = NUL-terminated input (the result then counts the
// terminator too); an output count of 0 returns the size needed; output that does not fit fails
// with ERROR_INSUFFICIENT_BUFFER. Invalid UTF-8 or US-ASCII input becomes U+FFFD, or fails with
// ERROR_NO_UNICODE_TRANSLATION under MB_ERR_INVALID_CHARS. A character that the target code page
// lacks becomes the default character ("?" unless given) and sets *used_default_char; for UTF-8
// both must be null, and a lone surrogate becomes U+FFFD (fails under WC_ERR_INVALID_CHARS).
// Another code page fails with ERROR_INVALID_PARAMETER, other flags with ERROR_INVALID_FLAGS.
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR multi_byte, int multi_byte_count,
                        LPWSTR wide, int wide_count);
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_count, LPSTR multi_byte,
                        int multi_byte_count, LPCSTR default_char, LPBOOL used_default_char);
UINT GetACP();

// ---- Files ----
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_NORMAL 0x00000080
// Opens a symbolic link itself instead of following it; CREATE_ALWAYS and CREATE_NEW with this flag
// refuse to write through a link.
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_DEVICE 0x00000040

typedef union _LARGE_INTEGER {
    struct
    {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

// Files over POSIX descriptors (not inherited by child processes). Share modes are not enforced.
// CREATE_ALWAYS and OPEN_ALWAYS set ERROR_ALREADY_EXISTS when the file was there; CREATE_NEW fails
// with ERROR_FILE_EXISTS; a folder cannot be opened (ERROR_ACCESS_DENIED); with
// FILE_FLAG_OPEN_REPARSE_POINT a symbolic link at the path fails the call (ERROR_CANT_ACCESS_FILE).
// Reads and writes move the whole count unless the file ends or an error occurs. Offsets are
// 64-bit; SetFilePointer without the high part fails for a position beyond 0xFFFFFFFE.
HANDLE CreateFileW(LPCWSTR file_name, DWORD desired_access, DWORD share_mode,
                   LPSECURITY_ATTRIBUTES security, DWORD creation_disposition,
                   DWORD flags_and_attributes, HANDLE template_file);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read,
              LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes_to_write, LPDWORD bytes_written,
               LPOVERLAPPED overlapped);
BOOL CloseHandle(HANDLE object);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distance_high, DWORD move_method);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER new_position,
                      DWORD move_method);
DWORD GetFileSize(HANDLE file, LPDWORD file_size_high);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER file_size);
BOOL DeleteFileW(LPCWSTR file_name);
// FILE_ATTRIBUTE_DIRECTORY for a folder; FILE_ATTRIBUTE_DEVICE for what is neither a folder nor a
// regular file (a named pipe, a device node, a socket: the platform has no such file in a folder);
// FILE_ATTRIBUTE_READONLY for a file without any write permission bit (the platform's read-only
// file), else FILE_ATTRIBUTE_NORMAL. A link is followed.
DWORD GetFileAttributesW(LPCWSTR file_name);
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
// Writes what the file holds through to the disk before it returns.
BOOL FlushFileBuffers(HANDLE file);

// Copies a file's bytes to a new path, following symbolic links. With fail_if_exists an existing
// target fails with ERROR_FILE_EXISTS; otherwise an existing target is overwritten. A target that
// is the source itself (the same path written otherwise, a link or another name of the same file)
// fails with ERROR_SHARING_VIOLATION and is left as it was, never emptied. The copy is complete or
// the call fails, and a target that could not be written completely is removed. A folder as the
// source or the target fails with ERROR_ACCESS_DENIED, and so does a read-only target (see
// GetFileAttributesW), which is left as it was, whoever the caller is; a missing source with
// ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND when its folder is missing), a missing target folder
// with ERROR_PATH_NOT_FOUND.
BOOL CopyFileW(LPCWSTR existing_file_name, LPCWSTR new_file_name, BOOL fail_if_exists);

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004
#define MOVEFILE_WRITE_THROUGH 0x00000008
// Renames a file or a folder within its volume in one step: another process sees the old or the
// new file at the target path, never a missing or partial one. Symbolic links are moved
// themselves. An existing target fails with ERROR_ALREADY_EXISTS, unless MOVEFILE_REPLACE_EXISTING
// replaces it (not a folder: a folder as the target, a read-only file (see GetFileAttributesW)
// whoever the caller is, or a folder replacing anything, fails with ERROR_ACCESS_DENIED, the
// target left as it was; a named pipe or a device there is replaced without being opened). The file
// that replaces another takes the replaced file's read, write and execute bits.
// MOVEFILE_WRITE_THROUGH flushes the folders' entries to the disk before the call returns, as far
// as the file system allows; a folder that cannot be flushed does not undo or fail a move that
// took place. Another volume fails
// with ERROR_NOT_SAME_DEVICE: copying instead (MOVEFILE_COPY_ALLOWED) and
// MOVEFILE_DELAY_UNTIL_REBOOT are not supported and fail with ERROR_INVALID_PARAMETER, as does a
// missing new name.
BOOL MoveFileExW(LPCWSTR existing_file_name, LPCWSTR new_file_name, DWORD flags);

// ---- Message boxes ----
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Headless: the box is recorded (see win_test.h) and answered at once, with IDOK (or the first
// button of its type) unless a test has queued another answer.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// ---- Windows, dialogs and drawing ----
#include "wingdi.h"
#include "winuser.h"
