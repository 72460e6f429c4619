// Windows stand-in: the common file dialogs, headless.
//
// Nobody can pick a file: each dialog takes the next answer that the harness queued
// (vorta_win::queue_file_dialog_answer, win_test.h) as the path the user picked or typed, and is
// recorded (vorta_win::file_dialogs). With no answer queued, the user cancels.
//
// What the system does with an answer before it accepts it:
//   - A file name without an extension gets "." and lpstrDefExt appended, when that is given.
//   - OFN_FILEMUSTEXIST (open dialogs): an answer naming no existing file is refused with the
//     system's message box ("<path>\nFile not found.\nCheck the file name and try again.",
//     MB_ICONEXCLAMATION, owned by the dialog's owner); the dialog stays open and takes the next
//     answer (none: the user cancels).
//   - OFN_OVERWRITEPROMPT (save dialogs): an answer naming an existing file asks
//     ("<path> already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION); IDNO
//     keeps the dialog open for the next answer.
//   - A path that does not fit lpstrFile (nMaxFile characters with the terminator) fails the dialog
//     with FNERR_BUFFERTOOSMALL; the first character of lpstrFile then holds the size needed.
// On success lpstrFile holds the path, nFileOffset the index of the file name, nFileExtension the
// index of the extension (after the dot; the terminator's index when there is none, 0 when the
// name ends with a dot), and lpstrFileTitle, when given and large enough, the file name. The hook
// procedure (OFN_ENABLEHOOK) is never called: a hooked dialog is shown in the classic look, one
// without a hook or template in the newer look (see FileDialogRecord).
#pragma once

#include "windows.h"

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNW
{
    DWORD lStructSize; // sizeof(OPENFILENAMEW)
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter; // pairs of display text and pattern, each ended by '\0', then '\0'
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile; // in: the initial file name; out: the picked path
    DWORD nMaxFile;   // characters of lpstrFile, terminator included
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle; // null: the system's title
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt; // without the dot
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
} OPENFILENAMEW, *LPOPENFILENAMEW;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000

// Errors of CommDlgExtendedError.
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// TRUE when the user picked a file; FALSE when the user cancelled (CommDlgExtendedError 0) or the
// dialog failed: a null argument or wrong lStructSize (CDERR_STRUCTSIZE), no file buffer
// (CDERR_INITIALIZATION), an owner that is no window (CDERR_DIALOGFAILURE), a path too long for
// the buffer (FNERR_BUFFERTOOSMALL). Only a dialog that is shown is recorded.
BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);
// The error of the last file dialog on this thread, 0 after success or a cancel.
DWORD CommDlgExtendedError();
