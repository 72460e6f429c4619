// The records of a band renderer job: the job block, which leads to the print-mode block and the
// job header, the module block with its third-path record, the page block, the borderless record,
// and the four records of each BandOut call. Byte layouts: record_layout.h.
//
// The writers are plain functions over a Job_Inputs that the raster device gathers from the host
// (configuration items, media configuration, the process-wide text buffers and paths); they read
// nothing else. Every writer zero-fills its record first and then stores field by field, so no byte
// the renderer receives is left over from earlier use of the buffer.
//
// Indexes that come from the configuration are checked before any table is read: a paper kind
// outside its print-mode table takes paper type 0, a value-list position outside its list the first
// position, a suction index outside 0 to 4 the standard suction, a media index outside its list the
// "UserDefined" row.
//
// Standard C++ only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "media_geometry.h"
#include "print_mode_tables.h"
#include "record_layout.h"

// ---- Names and limits ----

// Modules in the print-module folder: the band renderer, and the three whose paths the module block
// hands to it (the last one only in four-colour mode).
inline constexpr std::string_view kBandRendererModule = "X_RBM7C4.DLL";
inline constexpr std::string_view kFirstJobModule = "X_RBC2D8.DLL";
inline constexpr std::string_view kSecondJobModule = "X_RUQ6F1.DLL";
inline constexpr std::string_view kFourColorModule = "X_GTK9H3.DLL";

// An ANSI module path with its terminator; the renderer reads no more.
inline constexpr std::size_t kModulePathSize = 1024;

// The job header's signature.
inline constexpr std::string_view kJobSignature = "VORTA HDI 1.00";

// Byte limits of the job header's texts (without the terminator).
inline constexpr std::size_t kUserNameLimit = 48;
inline constexpr std::size_t kDocumentNameLimit = 96;
inline constexpr std::size_t kComputerNameLimit = 32;
inline constexpr std::size_t kSignatureLimit = 40;
inline constexpr std::size_t kSystemTextLimit = 40;

// ---- Inputs ----

// The nine print settings of the established resolution (the _360 items at exactly 360 dpi, the
// _720 items otherwise); the raster device keeps one set per resolution in the same form. The start
// values are the first row of every value list (paper thickness: its smallest value, 1), so that an
// item missing from the first plotter definition still indexes inside its table.
struct Job_Print_Settings
{
    std::int32_t gamma = 0;            // position in the gamma value list
    std::int32_t bidirectional = 0;    // BothSideProcess_: non-zero prints in both directions
    std::int32_t roll_tension = 0;     // position in the roll-tension value list
    std::int32_t feed_offset = 0;      // paper feed adjustment, sent as its low 16 bits
    std::int32_t ink_density = 0;      // colour density in percent
    std::int32_t page_drying_time = 0; // seconds, sent as its low 16 bits
    std::int32_t paper_thickness = 1;  // 0.1 mm, sent as its low 16 bits
    std::int32_t suction = 0;          // suction index 0 to 4
    std::int32_t platen_gap = 0;       // position in the platen-gap value list
    friend bool operator==(const Job_Print_Settings&, const Job_Print_Settings&) = default;
};

// The printable area of the media configuration, in millimetres.
struct Printable_Area_Mm
{
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// A NUL-terminated UTF-8 text in a buffer that outlives the job, with its length in bytes.
struct Job_Text
{
    const char* text = nullptr;
    std::uint32_t length = 0;
};

// The write callback through which the renderer hands back printer data: a value the driver
// ignores, the data and their length. It returns 1.
using Band_Write_Callback = std::int32_t (*)(std::uint64_t context, const void* data,
                                             std::uint32_t length);

struct Job_Inputs
{
    // Print mode.
    std::int32_t resolution = 0;         // dots per inch
    std::int32_t ink_kind = 0;           // CartrigeOpt: 0 matte black ink, other photo black
    std::int32_t four_color_mode = 0;    // Color4Mode: non-zero names the four-colour module
    bool color_output = false;           // colour count 4 or 256
    std::int32_t matte_paper_kind = 0;   // paper type of matte black ink for the colour mode
    std::int32_t photo_paper_kind = 0;   // paper type of photo black ink for the colour mode
    std::int32_t color_correct_mode = 0; // ColorCorrectMode: colour-correction list position
    Job_Print_Settings settings;         // of the established resolution
    bool zero_color_code = false;        // a greys flag of the picture, or a 1-bit band image

    // Paper.
    std::int32_t device_id = 0;               // Device_ID
    std::int32_t paper_source_kind = 0;       // Paper_Source_Kind
    std::int32_t paper_source_code = 0;       // from the paper source map
    std::int32_t media_index = kNoMediaIndex; // position in the media list
    Printable_Area_Mm printable_area;         // of the media configuration
    std::int32_t media_flag = 0;              // the media configuration's flag

    // Texts of the job header (process-wide buffers, see place_job_text).
    Job_Text user_name;
    Job_Text document_name;
    Job_Text computer_name;
    Job_Text signature;
    Job_Text system_text; // operating-system text

    // ANSI paths (process-wide buffers, see compose_module_path).
    const char* renderer_path = nullptr;          // folder + X_RBM7C4.DLL
    const char* first_module_path = nullptr;      // folder + X_RBC2D8.DLL
    const char* second_module_path = nullptr;     // folder + X_RUQ6F1.DLL
    const char* four_color_module_path = nullptr; // folder + X_GTK9H3.DLL, four-colour mode only
    const char* print_module_folder = nullptr;    // the folder alone, ending in a backslash

    Band_Write_Callback write_callback = nullptr;
};

// ---- Texts and paths ----

// Cuts a NUL-terminated UTF-8 text of `length` bytes held in `buffer` to at most `limit` bytes by
// writing a NUL, when it is longer. The cut moves back to the start of a character that the limit
// would split, so the text stays valid UTF-8. Returns the new length. The buffer must hold the text
// and its terminator.
std::size_t truncate_text(char* buffer, std::size_t length, std::size_t limit);

// Copies a UTF-8 text into a buffer that outlives the job, cut to at most `limit` bytes (and to
// what the buffer holds besides the terminator) on a character boundary, and NUL-terminates it.
// Returns the buffer and the length; an empty buffer gives a null text.
Job_Text place_job_text(std::span<char> buffer, std::string_view text, std::size_t limit);

// Writes folder + module name + NUL into a path buffer (kModulePathSize bytes for the renderer).
// A path that does not fit is not cut, since a cut path names another file: the buffer then holds
// the empty text and the result is false.
bool compose_module_path(std::span<char> buffer, std::string_view folder,
                         std::string_view module_name);

// ---- Rules ----

// The ink density factor: (density / 100 + 1) x 1024, truncated toward zero, in double precision;
// 0 gives 1024, 10 gives 1126, -10 gives 921. Values beyond the 32-bit range saturate.
std::int32_t ink_density_factor(std::int32_t ink_density);

// Suction index 0, 1, 2, 3, 4 gives 100, 84, 66, 50, 34; any other index the standard suction 100.
std::uint16_t suction_value(std::int32_t suction_index);

// The colour value of the page block for the job's print mode: with matte black ink in colour the
// paper's own value when column 9 says so, else the user's colour correction; with photo black
// ink in colour the user's colour correction; in monochrome the paper's own value.
std::int32_t page_color_value(const Print_Mode_Choice& print_mode, std::int32_t color_correct_mode);

// The page geometry inputs of a job: the printable area's width and height are
// right - left + 1 and bottom - top + 1 millimetres, in single precision.
Page_Geometry_Inputs page_geometry_inputs(const Job_Inputs& inputs);

// The print mode of a job (choose_print_mode over the job's inputs).
Print_Mode_Choice job_print_mode(const Job_Inputs& inputs);

// ---- Writers ----

// The job block, with the page geometry and the renderer path; the three links (print-mode block,
// job header, borderless record) stay null for link_job_block. Returns the print mode, whose row
// index the device keeps.
Print_Mode_Choice write_job_block(Job_Block& block, const Job_Inputs& inputs);

// Sets the links of a job block. `borderless` is the borderless record for a borderless roll paper
// source and null otherwise.
void link_job_block(Job_Block& block, const Print_Mode_Block* print_mode, const Job_Header* header,
                    const Borderless_Record* borderless);

void write_print_mode_block(Print_Mode_Block& block, const Job_Inputs& inputs);
void write_job_header(Job_Header& header, const Job_Inputs& inputs);

// The third-path record: the four-colour module's path in four-colour mode, else the print-module
// folder alone (also in four-colour mode when no module path was given), then a null pointer.
void write_third_path_record(Third_Path_Record& record, const Job_Inputs& inputs);

void write_module_block(Module_Block& block, const Job_Inputs& inputs,
                        const Third_Path_Record& third_path);

// The page block; it needs nothing of the job block, as it chooses the same print mode.
void write_page_block(Page_Block& block, const Job_Inputs& inputs);

// Bytes 01 00 02 00 and eight zero bytes.
void write_borderless_record(Borderless_Record& record);

// ---- Every record of a job ----

// NOTE: the records point at each other, so they must not be copied or moved once built; keep them
// in place (in the frame of the picture's end) until the job is destroyed.
struct Job_Records
{
    Job_Records() = default;
    Job_Records(const Job_Records&) = delete;
    Job_Records& operator=(const Job_Records&) = delete;

    Job_Block job_block{};
    Print_Mode_Block print_mode_block{};
    Job_Header job_header{};
    Module_Block module_block{};
    Third_Path_Record third_path{};
    Page_Block page_block{};
    Borderless_Record borderless{};
};

// Writes every record of a job and links them: the job block to the print-mode block and the job
// header, and to the borderless record for a borderless roll paper source; the module block to the
// third-path record. Returns the print mode.
Print_Mode_Choice build_job_records(Job_Records& records, const Job_Inputs& inputs);

// ---- The records of one BandOut call ----

struct Band_Records
{
    Band_Descriptor descriptor{};
    Buffer_Descriptor buffer{};
    Band_Rectangle rectangle{};
    Band_Extra_Record extra{};
};

// A band of `rows` rows (2, or 1 for a last odd row) starting at `top_row`, `output_row_width`
// pixels of 4 bytes each; `first_row` is the converted first row, the second follows at the stride.
void write_band_records(Band_Records& records, std::int32_t output_row_width, std::int32_t top_row,
                        std::int32_t rows, const void* first_row);
