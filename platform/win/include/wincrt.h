// The wide-character C runtime of the Windows stand-in, over 16-bit WCHAR (char16_t). The names
// are the runtime's own; they are C++ overloads beside the C library's wchar_t functions. Every
// function that composes text takes the destination size and fails rather than overflow.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

typedef int errno_t;
#ifndef EINVAL
#define EINVAL 22
#endif
#ifndef ERANGE
#define ERANGE 34
#endif
#define _TRUNCATE ((size_t)-1)
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

size_t wcslen(const char16_t* s);
size_t wcsnlen(const char16_t* s, size_t max);
int wcscmp(const char16_t* a, const char16_t* b);
int wcsncmp(const char16_t* a, const char16_t* b, size_t n);
int _wcsicmp(const char16_t* a, const char16_t* b);
const char16_t* wcschr(const char16_t* s, char16_t c);
const char16_t* wcsrchr(const char16_t* s, char16_t c);
const char16_t* wcsstr(const char16_t* s, const char16_t* find);

// On failure (a null argument, or a result that does not fit) the destination becomes the empty
// text (when it has room for one) and EINVAL or ERANGE is returned. With count _TRUNCATE,
// wcsncpy_s/wcsncat_s copy what fits and return STRUNCATE.
#define STRUNCATE 80
errno_t wcscpy_s(char16_t* dest, size_t dest_size, const char16_t* src);
errno_t wcscat_s(char16_t* dest, size_t dest_size, const char16_t* src);
errno_t wcsncpy_s(char16_t* dest, size_t dest_size, const char16_t* src, size_t count);
errno_t wcsncat_s(char16_t* dest, size_t dest_size, const char16_t* src, size_t count);

// printf-style formatting into a wide buffer of `size` characters. Conversions: %d %i %u %x %X
// %o %c %s (wide text) %S (byte text) %ls %hs %% with flags "-+ 0#", width, precision, "*" and
// the length modifiers h, l, ll, I64, with their Windows sizes: l is 32 bits (LONG, DWORD), ll and
// I64 are 64 bits. Byte text (%S, %hs, %hc) is read in the process ANSI code page; a null text
// prints "(null)". Returns the characters written, or -1 (buffer emptied) when the result does not
// fit or the format is malformed; nothing is ever written past `size` characters.
int swprintf_s(char16_t* buffer, size_t size, const char16_t* format, ...);
int vswprintf_s(char16_t* buffer, size_t size, const char16_t* format, va_list args);
// The length that the formatted text would have, without the terminator; -1 when malformed.
int _vscwprintf(const char16_t* format, va_list args);

// The range is that of the Windows long (32 bits): an overflow gives INT32_MAX or INT32_MIN and
// sets errno to ERANGE.
long wcstol(const char16_t* s, char16_t** end, int base);
int _wtoi(const char16_t* s);
errno_t _itow_s(int value, char16_t* buffer, size_t size, int radix);

// Splits a path into drive ("C:"), directory (with its trailing separator), file name and
// extension (with its dot). Both "\" and "/" separate. The drive is a letter and ":" at the start;
// the extension starts at the last "." of the file-name part (a dot in a folder name does not
// count). Each buffer may be null with size 0 when the part is not wanted; a buffer with size 0,
// or a size without a buffer, fails with EINVAL. A part that does not fit fails with ERANGE and
// empties every buffer.
errno_t _wsplitpath_s(const char16_t* path, char16_t* drive, size_t drive_size, char16_t* dir,
                      size_t dir_size, char16_t* fname, size_t fname_size, char16_t* ext,
                      size_t ext_size);
// Composes drive (its first character and ":") + dir (a "\" is appended when dir does not end in
// a separator) + fname + ext (a "." is inserted when ext does not begin with one); null or empty
// parts are left out. A result that does not fit into size characters fails with ERANGE and leaves
// the empty text.
errno_t _wmakepath_s(char16_t* path, size_t size, const char16_t* drive, const char16_t* dir,
                     const char16_t* fname, const char16_t* ext);

// Opens a file with a wide path ("\" mapped to "/") and a wide mode ("r", "w" or "a", then any of
// "+", "b", "t"); the stream is not inherited by child processes. Returns 0 or the errno value and
// sets *file to the stream or null.
errno_t _wfopen_s(FILE** file, const char16_t* file_name, const char16_t* mode);
