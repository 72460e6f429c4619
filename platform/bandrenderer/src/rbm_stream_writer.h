// Chunks of the printer stream (format: band_renderer_stream.h and STREAM.md). Each function
// appends one whole chunk, header and payload, to an output buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rbm_checks.h"

namespace rbm {

void append_job_start(std::vector<uint8_t>& out, const JobParams& params, uint8_t encoding);
void append_page_start(std::vector<uint8_t>& out, const PageParams& params);
// One band of `rows` rows of `width` pixels of 4 bytes (R, G, B, unused), rows `stride` bytes
// apart. `encoding` is RBM_ENCODING_RAW, _RLE or _CHECKSUM. The header carries the CRC-32 of the
// pixels as raw RGB in every encoding (libdeflate's, the value zlib's crc32 gives).
void append_band(std::vector<uint8_t>& out, int32_t top, int32_t rows, int32_t width,
                 uint8_t encoding, const uint8_t* pixels, size_t stride);
void append_page_end(std::vector<uint8_t>& out, uint32_t bands, uint32_t rows);
void append_job_end(std::vector<uint8_t>& out, uint32_t violations, uint32_t bands, uint32_t rows,
                    const std::vector<std::string>& texts);

} // namespace rbm
