// The printer stream that the stand-in band renderer of this tree writes, and the settings it
// reads: its own format, which the driver never sees (the driver hands every byte on unread).
// STREAM.md beside this folder describes the same format with examples; tools/rbm_decode reads it.
#pragma once

// ---- Chunks
// The stream is a sequence of chunks; every integer is little-endian:
//     4 bytes  tag (ASCII)
//     u32      payload length in bytes
//     payload
// One job writes, in this order: VJOB (InitJob), VPAG (InitPage), one VBND per BandOut (none in
// "drop" mode), VEOP (TerminatePage), VEOJ (DestroyJob). The driver replays copies 2..n byte for
// byte, so a stream holds one or more repetitions of VJOB ... VEOJ. A job ended by a failure result
// stops where it failed; a chunk may be split over several callback calls (the chunk size), but one
// callback call never carries bytes of two entry-point calls.
//
// VJOB payload: a fixed part of RBM_JOB_FIXED_SIZE bytes, then five texts, each a u16 byte count
// followed by that many bytes (no terminator): user name, document name, computer name, signature,
// operating-system text. Fixed part (job block / print-mode block offsets in brackets):
//     0x00 u16 stream format version (RBM_STREAM_VERSION)
//     0x02 u16 band encoding of this job (RBM_ENCODING_*)
//     0x04 i32 job mode code [job 0x04]        0x08 i32 colour code [job 0x08]
//     0x0C i32 raster resolution x [job 0x0C]  0x10 i32 raster resolution y [job 0x10]
//     0x14 i32 print resolution x [job 0x14]   0x18 i32 print resolution y [job 0x18]
//     0x1C i32 paper width [job 0x1C]          0x20 i32 paper length [job 0x20]
//     0x24 i32 printable width [job 0x24]      0x28 i32 printable length [job 0x28]
//     0x2C i32 roll margin [job 0x38]          0x30 i32 media code [job 0x3C]
//     0x34 i32 colour-correction mode [0x40]   0x38 i32 print flags [job 0x48]
//     0x3C i32 paper feed flags [job 0x4C]     0x40 i32 paper source code [job 0x54]
//     0x44 i32 paper size code [job 0x58]      0x48 i32 second colour code [job 0x68]
//     0x4C i32 borderless extension [job 0x78]
//     0x50 u8  1 when a borderless record is attached [job 0x70], else 0; 0x51 to 0x53 zero
//     0x54 i32 ink density factor [mode 0x08]  0x58 u16 feed offset [mode 0x0C]
//     0x5A u16 paper thickness [mode 0x10]     0x5C u16 suction [mode 0x12]
//     0x5E u16 drying time [mode 0x18]         0x60 u16 platen gap [mode 0x1A]
//     0x62 u16 roll tension [mode 0x20]
// Fields of a record that was not passed (null pointer) are 0 and texts empty.
//
// VPAG payload (8 bytes): i32 colour value [page 0x04], i32 gamma value [page 0x28].
//
// VBND payload: a header of RBM_BAND_HEADER_SIZE bytes, then the rows:
//     0x00 i32 top row [rectangle 0x04]   0x04 i32 rows [band descriptor 0x0C]
//     0x08 i32 width W1 [band descriptor 0x08]
//     0x0C u8  encoding (RBM_ENCODING_RAW, _RLE or _CHECKSUM); 0x0D to 0x0F zero
//     0x10 u32 CRC-32 (IEEE, as zlib) of the band's pixels as raw RGB: rows x width x 3 bytes
//   raw:      rows x width pixels of 3 bytes R, G, B, row after row;
//   rle:      each row on its own, as packets: control byte c; c <= 127: c + 1 literal pixels
//             (3 bytes each) follow; c >= 128: one pixel follows, repeated c - 126 times (2 to
//             129); the packets of a row cover exactly width pixels;
//   checksum: no pixel data; only the CRC-32 of the header.
// The fourth byte of each received pixel is checked, not sent.
//
// VEOP payload (8 bytes): u32 bands of the page, u32 rows of the page.
//
// VEOJ payload: u32 violations found in the job, u32 bands of the job, u32 rows of the job, u16
// number of violation texts that follow (the first ones, at most RBM_MAX_LOGGED_TEXTS), then each
// text as u16 byte count and bytes.
#define RBM_STREAM_VERSION 1
#define RBM_CHUNK_HEADER_SIZE 8
#define RBM_TAG_JOB_START "VJOB"
#define RBM_TAG_PAGE_START "VPAG"
#define RBM_TAG_BAND "VBND"
#define RBM_TAG_PAGE_END "VEOP"
#define RBM_TAG_JOB_END "VEOJ"
#define RBM_JOB_FIXED_SIZE 0x64
#define RBM_JOB_TEXT_COUNT 5
#define RBM_PAGE_START_SIZE 8
#define RBM_BAND_HEADER_SIZE 0x14
#define RBM_PAGE_END_SIZE 8
#define RBM_MAX_LOGGED_TEXTS 8
#define RBM_MAX_TEXT_BYTES 200

#define RBM_ENCODING_RAW 0
#define RBM_ENCODING_RLE 1
#define RBM_ENCODING_CHECKSUM 2
#define RBM_ENCODING_DROP 3 // job-level only: no VBND chunk is written

// ---- Behaviour settings
// The stand-in renderer reads the environment variable RBM_CONFIG_VARIABLE once per InitJob: inline
// text when it contains "=", else the path of a script file (at most 4096 bytes). Items are
// "key=value", separated by ";" or line ends; "#" starts a comment up to the end of its line.
//     mode=raw|rle|checksum|drop   band encoding (default raw)
//     chunk=N                      bytes per callback call, 1 to 1048576 (default 4096)
//     fail=Entry@N:code            the N-th call of Entry (InitJob, InitPage or BandOut; InitJob
//                                  only @1) in the job returns code (non-zero) without consuming
//                                  anything and ends the job; may be given several times
//     report=path                  append a one-line summary of each job to this file
// A wrong item is counted as a configuration error in the report and otherwise ignored.
#define RBM_CONFIG_VARIABLE "VORTA_RBM_CONFIG"
