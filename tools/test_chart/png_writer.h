// Writes 8-bit RGB rows as a PNG file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Calls `row(y, pixels)` for y from 0 (the top) to height - 1; `pixels` has room for width RGB
// triples. False, with `error` set, when the file cannot be written.
bool write_png(const std::string& path, uint32_t width, uint32_t height,
               const std::function<void(uint32_t y, uint8_t* pixels)>& row, std::string& error);
