// Opening the files that the tools read: the harness's picture and dialog script, the decoder's
// printer stream. Only a regular file is opened. A named pipe would hold the opening (or the first
// read) until some other program writes to it, and a device such as /dev/zero never ends; both are
// refused with the reason before a byte is read.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

struct Input_File_Closer
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using Input_File = std::unique_ptr<std::FILE, Input_File_Closer>;

// Opens `path` for reading (binary). No file, with `error` set to "cannot be opened: REASON" (the
// caller names the file), when the system refuses it or it is not a regular file (REASON then names
// what it is: a folder, a named pipe, a device or a socket). `size`, when given, receives the
// file's size in bytes.
Input_File open_input_file(const std::string& path, std::string& error, uint64_t* size = nullptr);

// Reads the whole regular file `path` into `text`, when it holds at most `most_bytes` bytes. False,
// with `error` set as above, when it cannot be opened (as above), is larger ("holds N bytes, more
// than the M bytes allowed"), or cannot be read ("cannot be read: REASON"; a file that holds other
// than the size the system gives for it, as one under /proc does, is such a file).
bool read_input_file(const std::string& path, uint64_t most_bytes, std::string& text,
                     std::string& error);

// What a file of type `mode` (st_mode) is when it is not a regular file, as the reasons above name
// it: "Is a directory" (the system's words), "not a regular file but a named pipe", "... a
// device", "... a socket"; "not a regular file" for any other kind.
const char* not_regular_file_reason(mode_t mode);

// A name's bytes as a user can read them back and type them again, for a name that is used as
// given or refused (one that is not UTF-8): printable ASCII as it is, a backslash doubled, every
// other byte as \xNN.
std::string shown_bytes(std::string_view text);
