// The PNG writer of the host-side tools (the stream decoder, scene_render): 8-bit RGB images of
// any size the format allows, written one row at a time, so that memory stays near one row
// whatever the size of the picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Writes an 8-bit RGB PNG of width x height pixels (1 to 2^31 - 1 a side): `row(y, pixels)` fills
// row y (width x 3 bytes) from the top. False with `error` set when the size is not one a PNG can
// have, the file cannot be written, or `row` returns false (which may set `error` itself).
bool write_png_rows(const std::string& path, uint32_t width, uint32_t height,
                    const std::function<bool(uint32_t y, uint8_t* pixels)>& row,
                    std::string& error);
