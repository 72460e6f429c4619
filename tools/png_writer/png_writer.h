// The PNG writer of the host-side tools (the stream decoder, scene_render): 8-bit RGB images of
// any size the format allows, written one row at a time, so that memory stays near one row
// whatever the size of the picture.
//
// An image touches only the name it is given:
//  1. Nothing is opened at that name: the image is written to a new file beside it (same folder)
//     and renamed to it when whole, so the name holds what it held before or the whole image,
//     never a part of one.
//  2. The name may be free, a regular file this process may write (the image replaces it and
//     keeps its permission bits) or a symbolic link (the image replaces the link; the file it
//     names is left as it was). A folder, a named pipe, a device or a socket is refused before
//     anything is made, and checked again just before the rename.
//  3. Only the file this writer made is ever removed: on a failure it removes its new file, and a
//     handler of a stopping signal may remove it by png_unfinished_path().
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Whether an image may take the name `path` (2. above). False, with `error` set to the reason
// ("Is a directory", "not a regular file but a named pipe", "... a device", "... a socket",
// "Permission denied"), when it may not. Nothing is opened.
bool png_path_usable(const std::string& path, std::string& error);

// Writes an 8-bit RGB PNG of width x height pixels (1 to 2^31 - 1 a side) under the name `path`:
// `row(y, pixels)` fills row y (width x 3 bytes) from the top. False with `error` set to the
// reason (the caller names the path) when the size is not one a PNG can have, the name is refused
// (png_path_usable), the file cannot be made or written, or `row` returns false (which may set
// `error` itself); `path` is then as it was.
bool write_png_rows(const std::string& path, uint32_t width, uint32_t height,
                    const std::function<bool(uint32_t y, uint8_t* pixels)>& row,
                    std::string& error);

// The file write_png_rows is writing at this moment, beside its final name; "" between images. A
// handler of SIGINT or SIGTERM may unlink it: the path is kept in a fixed buffer that is filled and
// emptied only while every signal is held, so a handler sees the whole path or none.
const char* png_unfinished_path();
