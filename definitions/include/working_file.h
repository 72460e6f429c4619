// The working file of the advanced definitions: "vortaPLW8800.rz_" in the user's temporary folder,
// holding one advanced-definitions text (advanced_definitions.h) as raw bytes. The custom
// properties dialog reads it when it opens, rewrites it on OK, replaces it on Import and copies it
// on Export; this unit holds the file side of that, the dialog the messages.
//
// The file is never left half written: a new text goes to a temporary file in the same folder and
// replaces the working file by a rename once it was written completely, so another process reads
// the old or the new text, and a failed write leaves the old text whole.
//
// Process-wide state, unguarded (one custom properties dialog per process, on one thread).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "windows.h"

// ---- Names and sizes ----
inline constexpr char16_t kWorkingFileName[] = u"vortaPLW8800.rz_";
// Wide paths, with their terminating zero.
inline constexpr std::size_t kWidePathSize = 1024;

// ---- Process-wide state (zero at load) ----
// The user's temporary folder as GetTempPathW gives it (ending in a separator), and the working
// file's path in it. Both empty when the folder could not be had: the working file is then not
// used for this opening.
extern WCHAR temp_folder_path[kWidePathSize];
extern WCHAR working_file_path[kWidePathSize];
// 1 when the last reading of the working file gave a valid text.
extern int definitions_valid;
// Export is permitted: set by OK of the custom properties dialog, cleared by Cancel and by the
// changes that make the working file differ from what a confirmed dialog wrote.
extern int settings_saved;
// 1 when the last OK of the custom properties dialog did not save the advanced definitions to the
// working file (it could not be written, or it could not be read at opening and was kept as it
// was); 0 once an OK saved them. An export refused meanwhile says so, rather than asking for OK.
extern int definitions_save_failed;

// ---- File helpers (thin wrappers over the Windows file functions) ----
HANDLE open_file_for_read(LPCWSTR path);  // GENERIC_READ, share read, OPEN_EXISTING
HANDLE open_file_for_write(LPCWSTR path); // read/write, share read/write, CREATE_ALWAYS
DWORD get_file_size(HANDLE file);         // the low 32 bits
DWORD read_file_exact(HANDLE file, void* buffer, DWORD count);        // count, or 0
DWORD write_file_exact(HANDLE file, const void* buffer, DWORD count); // count, or 0
BOOL close_file(HANDLE file);

// ---- Working file ----
// Sets temp_folder_path and working_file_path and clears definitions_valid. False, with both paths
// empty, when the temporary folder cannot be had or the path does not fit: the working file is then
// skipped (never a relative or bare file name instead).
bool locate_working_file();

enum class Working_File_State
{
    missing,    // the file does not exist (and only that)
    invalid,    // read, but no valid advanced-definitions text (also 40960 bytes or more)
    valid,      // definitions_text holds the file's text
    unreadable, // it exists but cannot be opened or read: left untouched
    no_folder,  // locate_working_file() failed
};
// Reads the working file into definitions_text (on valid; on the other results definitions_text
// may hold anything and the caller builds the defaults) and sets definitions_valid.
Working_File_State read_working_file();

// Writes definitions_text to the working file (see above). False when nothing was replaced.
bool write_working_file();
// Writes the given text to the working file the same way (the import writes the bytes it read and
// validated, never the picked file a second time). False for a text of 4 GiB or more.
bool write_working_text(std::string_view text);

// ---- Import and export ----
enum class Import_Check
{
    ok,
    working_file, // the working file itself (compared without regard to case)
    wrong_name,   // another file name than kWorkingFileName (compared without regard to case)
};
// Paths compare as Windows compares them: ASCII letters without regard to case, "\" and "/" alike.
// A null path is of the wrong name.
Import_Check check_import_path(LPCWSTR selected_path);

enum class Import_Read
{
    ok,          // text holds the file's bytes
    cannot_read, // it does not open, or the read is short or fails
    too_large,   // 40960 bytes or more: nothing was read or allocated
};
// Reads a whole file to import, the size taken in 64 bits; the read must give exactly the size the
// file reports (a file that grew meanwhile cannot be read). text is empty on every other result.
Import_Read read_import_file(LPCWSTR path, std::string& text);

enum class Export_Result
{
    copied,
    temp_folder, // the destination folder is the temporary folder itself
    bad_folder,  // the selected path gives no absolute folder, or one too long to split
    copy_failed, // also the temporary folder under another name, no working file that can be
                 // read whole (locate_working_file failed, or it is gone or no regular file), and
                 // a read-only file, a folder, a named pipe or a device at the destination, also
                 // through a link (kept)
};
// Copies the working file into the folder of selected_path (its drive and directory; the file
// name typed is not used), as kWorkingFileName, replacing an earlier export only once the copy
// is whole (a temporary file beside it, renamed over it; a link there is replaced itself). The
// folder must be absolute ("C:\...", or "\..." from the root) and its directory part at most
// _MAX_DIR - 1 (255) characters; it is compared with temp_folder_path as paths compare (see
// check_import_path).
Export_Result export_working_file(LPCWSTR selected_path);
