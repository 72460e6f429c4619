// Process-wide state of the custom properties and paper configuration dialogs. One custom
// properties dialog runs at a time per process, on the host's user-interface thread; these values
// outlive each dialog.
#pragma once

#include <cstdint>

class CPalette;

// The seven paper configuration values of the current paper type and resolution, handed between
// the custom properties dialog and the paper configuration dialog, and the default-table row that
// "Reset To Defaults" uses. Zero when the module is loaded.
struct Detail_Values
{
    std::int32_t back_tension;    // row of the roll-tension list, 0 to 3
    std::int32_t platen_gap;      // row of the platen-gap list, 0 to 4
    std::int32_t feed_adjustment; // paper feed adjustment in 0.01 %, -70 to 70
    std::int32_t color_density;   // colour density in %, -50 to 50
    std::int32_t drying_time;     // drying time per page in s, 0 to 60
    std::int32_t paper_thickness; // paper thickness in 0.1 mm, 1 to 15
    std::int32_t paper_suction;   // 0 standard, 1 to 4 for the steps -1 to -4
    std::int32_t default_row;     // row of default_settings_table
};
extern Detail_Values detail_values;

// The dialogs' logical palette: made at the first opening of the custom properties dialog on a
// 256-colour display and kept until the process ends; null on other displays.
extern CPalette* dialog_palette;
