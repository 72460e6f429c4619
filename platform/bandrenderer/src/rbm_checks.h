// Reading and checking the records the driver hands to the renderer. Every reader takes the record
// as bytes, checks each field it knows by offset and width, adds one violation per wrong field to
// the log, and returns the values that go into the printer stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "band_renderer.h"
#include "band_renderer_stream.h"

namespace rbm {

std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Violations of one job: all are counted, the first few are kept as texts.
class ViolationLog
{
public:
    static constexpr size_t kMaxTexts = RBM_MAX_LOGGED_TEXTS;
    static constexpr size_t kMaxTextBytes = RBM_MAX_TEXT_BYTES;

    void add(std::string text);
    uint32_t count() const { return count_; }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    uint32_t count_ = 0;
    std::vector<std::string> texts_;
};

// The values of the job block, print-mode block and job header that the stream carries.
struct JobParams
{
    int32_t job_mode = 0;             // job block 0x04
    int32_t colour_code = 0;          // 0x08
    int32_t raster_res_x = 0;         // 0x0C
    int32_t raster_res_y = 0;         // 0x10
    int32_t print_res_x = 0;          // 0x14
    int32_t print_res_y = 0;          // 0x18
    int32_t paper_width = 0;          // 0x1C
    int32_t paper_length = 0;         // 0x20
    int32_t printable_width = 0;      // 0x24
    int32_t printable_length = 0;     // 0x28
    int32_t roll_margin = 0;          // 0x38
    int32_t media_code = 0;           // 0x3C
    int32_t colour_correction = 0;    // 0x40
    int32_t print_flags = 0;          // 0x48
    int32_t paper_feed_flags = 0;     // 0x4C
    int32_t paper_source_code = 0;    // 0x54
    int32_t paper_size_code = 0;      // 0x58
    int32_t second_colour_code = 0;   // 0x68
    int32_t borderless_extension = 0; // 0x78
    bool borderless = false;          // 0x70 not null
    int32_t ink_density = 0;          // print-mode block 0x08
    uint16_t feed_offset = 0;         // 0x0C
    uint16_t paper_thickness = 0;     // 0x10
    uint16_t suction = 0;             // 0x12
    uint16_t drying_time = 0;         // 0x18
    uint16_t platen_gap = 0;          // 0x1A
    uint16_t roll_tension = 0;        // 0x20
    std::string user_name;            // job header 0x18
    std::string document_name;        // 0x28
    std::string computer_name;        // 0x38
    std::string signature;            // 0x50
    std::string os_text;              // 0x60
};

struct PageParams
{
    int32_t colour_value = 0; // page block 0x04
    int32_t gamma_value = 0;  // page block 0x28
};

// Folder part of a path, up to and including its last "\" or "/"; empty when it has none.
std::string folder_of(const std::string& path);
// File-name part of a path, after its last "\" or "/".
std::string file_of(const std::string& path);

// Job block with the print-mode block, job header and borderless record it leads to.
// renderer_folder receives the folder of the renderer path at 0xB8 (empty when there is none).
JobParams read_job_block(const uint8_t* job_block, ViolationLog& log, std::string& renderer_folder);
// Module block; returns the write callback (null when missing).
Band_Write_Callback read_module_block(const uint8_t* module_block,
                                      const std::string& renderer_folder, ViolationLog& log);
PageParams read_page_block(const uint8_t* page_block, ViolationLog& log);

// The value rules of the job's fields: print mode, resolutions, paper source and geometry, value
// lists. One violation per wrong field, named in its text.
void check_job_values(const JobParams& params, ViolationLog& log);
// The page block's values against the job's print mode.
void check_page_values(const JobParams& job, const PageParams& page, ViolationLog& log);

} // namespace rbm
