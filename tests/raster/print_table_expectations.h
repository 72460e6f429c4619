// Expected contents of the print-mode tables, written out independently of raster/print so that the
// tests compare the tables against the plotter's documented values rather than against themselves.
#pragma once

#include <array>
#include <cstdint>

// One paper type of the matte-black colour table: the columns that differ between paper types,
// for the 360 dpi row and the row of every other resolution.
struct Expected_Paper_Mode
{
    std::int32_t media_code;
    std::int32_t print_x_360, print_y_360, print_x_720, print_y_720;
    std::int32_t flags_360, flags_720;
    std::int32_t column9;
    std::int32_t column10;
};

inline constexpr std::array<Expected_Paper_Mode, 12> kExpectedMatteColorPapers = {{
    {1, 360, 720, 720, 720, 0, 1, 2, 12},
    {332, 720, 1440, 1440, 1440, 1, 1, 1, 14},
    {330, 720, 720, 720, 720, 1, 3, 2, 12},
    {334, 720, 1440, 1440, 1440, 1, 1, 1, 14},
    {318, 720, 720, 720, 1440, 1, 1, 2, 12},
    {306, 720, 1440, 720, 1440, 1, 3, 2, 12},
    {333, 720, 1440, 1440, 1440, 1, 1, 1, 14},
    {394, 720, 1440, 1440, 1440, 1, 1, 1, 14},
    {363, 720, 1440, 720, 1440, 1, 3, 2, 12},
    {364, 720, 1440, 720, 1440, 1, 3, 2, 12},
    {281, 720, 1440, 720, 1440, 1, 3, 2, 12},
    {275, 720, 1440, 720, 1440, 1, 3, 2, 12},
}};

inline constexpr Expected_Paper_Mode kExpectedPhotoColorPaper = {365,  720,  1440, 720, 1440,
                                                                 2049, 2051, 2,    12};

// The sixteen numbers of a row as the tables describe it: the paper type's columns, job mode 7,
// the colour code twice, the raster resolution of the row twice, columns 11 to 15 zero.
inline std::array<std::int32_t, 16> expected_mode_row(const Expected_Paper_Mode& paper,
                                                      std::int32_t color_code, bool second_row,
                                                      std::int32_t column10)
{
    const std::int32_t raster = second_row ? 720 : 360;
    return {paper.media_code,
            7,
            color_code,
            color_code,
            raster,
            raster,
            second_row ? paper.print_x_720 : paper.print_x_360,
            second_row ? paper.print_y_720 : paper.print_y_360,
            second_row ? paper.flags_720 : paper.flags_360,
            paper.column9,
            column10,
            0,
            0,
            0,
            0,
            0};
}
