// The print-mode tables: per ink kind and colour mode, one pair of rows of sixteen numbers per
// paper type, the first row for exactly 360 dpi and the second for every other resolution. The job
// block takes columns 0 to 9 of the chosen row, the page block column 10 (and column 9 of the
// matte-black colour table); the custom properties dialog reads column 9 of the matte-black colour
// table to decide whether it offers the colour correction.
//
// Standard C++ only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// One row; the comment gives each field's column.
struct Print_Mode_Row
{
    std::int32_t media_code;             // 0: the paper type's media code
    std::int32_t job_mode;               // 1: job mode code, 7 in every row
    std::int32_t color_code;             // 2: 101 matte-black colour, 1 photo-black colour, 0 mono
    std::int32_t second_color_code;      // 3: equal to column 2
    std::int32_t raster_resolution_x;    // 4: 360 in the first row of a pair, 720 in the second
    std::int32_t raster_resolution_y;    // 5: equal to column 4
    std::int32_t print_resolution_x;     // 6
    std::int32_t print_resolution_y;     // 7
    std::int32_t print_flags;            // 8: bidirectional printing adds bit value 4
    std::int32_t color_correction_mode;  // 9: 1 sends column 10, 2 the user's colour correction
    std::int32_t fixed_color_correction; // 10: the paper's own colour-correction value
    std::array<std::int32_t, 5> unused;  // 11 to 15: read by nothing, zero
};
static_assert(sizeof(Print_Mode_Row) == 16 * sizeof(std::int32_t), "a row is sixteen numbers");

// Values of column 9.
inline constexpr std::int32_t kPaperColorCorrection = 1; // the paper's own value is sent
inline constexpr std::int32_t kUserColorCorrection = 2;  // the user's choice is sent and offered

// Matte black ink, colour output: paper types 0 to 11 of the colour paper type list.
inline constexpr std::array<Print_Mode_Row, 24> kMatteBlackColorTable = {{
    {1, 7, 101, 101, 360, 360, 360, 720, 0, 2, 12, {}}, // 0 Bond Paper
    {1, 7, 101, 101, 720, 720, 720, 720, 1, 2, 12, {}},
    {332, 7, 101, 101, 360, 360, 720, 1440, 1, 1, 14, {}}, // 1 Bond Paper (line drawing)
    {332, 7, 101, 101, 720, 720, 1440, 1440, 1, 1, 14, {}},
    {330, 7, 101, 101, 360, 360, 720, 720, 1, 2, 12, {}}, // 2 Light Matte Paper
    {330, 7, 101, 101, 720, 720, 720, 720, 3, 2, 12, {}},
    {334, 7, 101, 101, 360, 360, 720, 1440, 1, 1, 14, {}}, // 3 Light Matte Paper (line drawing)
    {334, 7, 101, 101, 720, 720, 1440, 1440, 1, 1, 14, {}},
    {318, 7, 101, 101, 360, 360, 720, 720, 1, 2, 12, {}}, // 4 Coated Inkjet Paper
    {318, 7, 101, 101, 720, 720, 720, 1440, 1, 2, 12, {}},
    {306, 7, 101, 101, 360, 360, 720, 1440, 1, 2, 12, {}}, // 5 Heavy Matte Paper
    {306, 7, 101, 101, 720, 720, 720, 1440, 3, 2, 12, {}},
    {333, 7, 101, 101, 360, 360, 720, 1440, 1, 1, 14, {}}, // 6 Translucent Paper
    {333, 7, 101, 101, 720, 720, 1440, 1440, 1, 1, 14, {}},
    {394, 7, 101, 101, 360, 360, 720, 1440, 1, 1, 14, {}}, // 7 Translucent Paper <Low Duty>
    {394, 7, 101, 101, 720, 720, 1440, 1440, 1, 1, 14, {}},
    {363, 7, 101, 101, 360, 360, 720, 1440, 1, 2, 12, {}}, // 8 Bright Gloss Photo Stock (170)
    {363, 7, 101, 101, 720, 720, 720, 1440, 3, 2, 12, {}},
    {364, 7, 101, 101, 360, 360, 720, 1440, 1, 2, 12, {}}, // 9 Bright Satin Photo Stock (170)
    {364, 7, 101, 101, 720, 720, 720, 1440, 3, 2, 12, {}},
    {281, 7, 101, 101, 360, 360, 720, 1440, 1, 2, 12, {}}, // 10 Bright Gloss Photo Stock
    {281, 7, 101, 101, 720, 720, 720, 1440, 3, 2, 12, {}},
    {275, 7, 101, 101, 360, 360, 720, 1440, 1, 2, 12, {}}, // 11 Bright Satin Photo Stock
    {275, 7, 101, 101, 720, 720, 720, 1440, 3, 2, 12, {}},
}};

// Photo black ink, colour output: paper type 0 only.
inline constexpr std::array<Print_Mode_Row, 2> kPhotoBlackColorTable = {{
    {365, 7, 1, 1, 360, 360, 720, 1440, 2049, 2, 12, {}},
    {365, 7, 1, 1, 720, 720, 720, 1440, 2051, 2, 12, {}},
}};

// Matte black ink, monochrome output: paper types 0 to 7 of the monochrome list, which are the
// first eight colour paper types printed without colour.
inline constexpr std::array<Print_Mode_Row, 16> kMatteBlackMonoTable = {{
    {1, 7, 0, 0, 360, 360, 360, 720, 0, 2, 13, {}}, // 0 Bond Paper
    {1, 7, 0, 0, 720, 720, 720, 720, 1, 2, 13, {}},
    {332, 7, 0, 0, 360, 360, 720, 1440, 1, 1, 13, {}}, // 1 Bond Paper (line drawing)
    {332, 7, 0, 0, 720, 720, 1440, 1440, 1, 1, 13, {}},
    {330, 7, 0, 0, 360, 360, 720, 720, 1, 2, 13, {}}, // 2 Light Matte Paper
    {330, 7, 0, 0, 720, 720, 720, 720, 3, 2, 13, {}},
    {334, 7, 0, 0, 360, 360, 720, 1440, 1, 1, 13, {}}, // 3 Light Matte Paper (line drawing)
    {334, 7, 0, 0, 720, 720, 1440, 1440, 1, 1, 13, {}},
    {318, 7, 0, 0, 360, 360, 720, 720, 1, 2, 13, {}}, // 4 Coated Inkjet Paper
    {318, 7, 0, 0, 720, 720, 720, 1440, 1, 2, 13, {}},
    {306, 7, 0, 0, 360, 360, 720, 1440, 1, 2, 13, {}}, // 5 Heavy Matte Paper
    {306, 7, 0, 0, 720, 720, 720, 1440, 3, 2, 13, {}},
    {333, 7, 0, 0, 360, 360, 720, 1440, 1, 1, 13, {}}, // 6 Translucent Paper
    {333, 7, 0, 0, 720, 720, 1440, 1440, 1, 1, 13, {}},
    {394, 7, 0, 0, 360, 360, 720, 1440, 1, 1, 13, {}}, // 7 Translucent Paper <Low Duty>
    {394, 7, 0, 0, 720, 720, 1440, 1440, 1, 1, 13, {}},
}};

// Photo black ink, monochrome output: paper type 0, printed as the matte-black media 281 without
// colour.
inline constexpr std::array<Print_Mode_Row, 2> kPhotoBlackMonoTable = {{
    {281, 7, 0, 0, 360, 360, 720, 1440, 1, 2, 4, {}},
    {281, 7, 0, 0, 720, 720, 720, 1440, 3, 2, 4, {}},
}};

enum class Print_Mode_Table : std::uint8_t
{
    matte_black_color,
    photo_black_color,
    matte_black_mono,
    photo_black_mono,
};

std::span<const Print_Mode_Row> print_mode_table(Print_Mode_Table table);

// A row of a table, or null when the row index is not a row of it (for a reader that decides
// itself what an unknown paper type means, as the dialog does).
const Print_Mode_Row* find_print_mode_row(Print_Mode_Table table, std::int32_t row_index);

// The row of a job.
struct Print_Mode_Choice
{
    Print_Mode_Table table;    // by ink kind and colour output
    std::int32_t row_index;    // 2 x paper index + (0 at exactly 360 dpi, else 1)
    const Print_Mode_Row* row; // never null
};

// Chooses the table by ink kind (CartrigeOpt: 0 matte black ink, any other value photo black ink)
// and colour output, and the row by the paper kind of that ink and the resolution. A paper kind
// that is no paper type of the table (the configuration is outside the driver's control) falls
// back to paper type 0 at the same resolution.
Print_Mode_Choice choose_print_mode(std::int32_t resolution, std::int32_t ink_kind,
                                    bool color_output, std::int32_t matte_paper_kind,
                                    std::int32_t photo_paper_kind);
