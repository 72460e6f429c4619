// The built-in default settings: one row of the nine paper-record values per paper type,
// resolution, ink kind and colour mode. default_row_index() (advanced_definitions.h) picks the row;
// the default advanced-definitions text, "Reset To Defaults" and the paper configuration dialog's
// starting values all come from here.
//
// Paper type t counts within the colour list (paper types 0 to 11) in rows 0 to 39 and within the
// monochrome list (paper types 0 to 7) in rows 40 to 79. Only the matte black blocks carry values:
// with photo black ink the dialog offers no paper types, so those rows stay zero.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The nine values of one paper record, in record order (the order of the elements in a record
// text).
struct PaperRecordValues
{
    std::int32_t gamma;       // row of the gamma value list
    std::int32_t bothway;     // bidirectional printing, 0 or 1
    std::int32_t inkdensity;  // colour density in percent
    std::int32_t feedoffset;  // paper feed adjustment in 0.01 %
    std::int32_t vacuum;      // paper suction: 0 standard, 1 to 4 for the steps -1 to -4
    std::int32_t rolltension; // row of the roll paper back tension list
    std::int32_t paperthick;  // paper thickness in 0.1 mm
    std::int32_t gap;         // row of the platen gap list
    std::int32_t pagedrying;  // drying time per page in seconds
};

inline constexpr std::size_t kDefaultSettingsRows = 80;

inline constexpr std::array<PaperRecordValues, kDefaultSettingsRows> default_settings_table = {{
    // Rows 0 to 11: colour, matte black ink, 360 dpi, paper types 0 to 11.
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 0  Bond Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 1  Bond Paper (line drawing)
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 2  Light Matte Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 3  Light Matte Paper (line drawing)
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 4  Coated Inkjet Paper
    {1, 1, 0, 0, 0, 0, 2, 0, 0},  // 5  Heavy Matte Paper / Museum Matte Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 40}, // 6  Translucent Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 40}, // 7  Translucent Paper <Low Duty>
    {1, 1, 0, 0, 0, 0, 2, 0, 0},  // 8  Bright Gloss Photo Stock (170)
    {1, 1, 0, 0, 0, 0, 2, 0, 0},  // 9  Bright Satin Photo Stock (170)
    {1, 1, 0, 0, 0, 0, 3, 0, 0},  // 10 Bright Gloss Photo Stock
    {1, 1, 0, 0, 0, 0, 3, 0, 0},  // 11 Bright Satin Photo Stock
    // Rows 12 to 19: colour, photo black ink, 360 dpi.
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    // Rows 20 to 31: colour, matte black ink, 720 dpi, paper types 0 to 11. The photo stocks
    // (8 to 11) print in one direction only at this resolution.
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 20 Bond Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 21 Bond Paper (line drawing)
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 22 Light Matte Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 23 Light Matte Paper (line drawing)
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 24 Coated Inkjet Paper
    {1, 1, 0, 0, 0, 0, 2, 0, 0},  // 25 Heavy Matte Paper / Museum Matte Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 40}, // 26 Translucent Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 40}, // 27 Translucent Paper <Low Duty>
    {1, 0, 0, 0, 0, 0, 2, 0, 0},  // 28 Bright Gloss Photo Stock (170)
    {1, 0, 0, 0, 0, 0, 2, 0, 0},  // 29 Bright Satin Photo Stock (170)
    {1, 0, 0, 0, 0, 0, 3, 0, 0},  // 30 Bright Gloss Photo Stock
    {1, 0, 0, 0, 0, 0, 3, 0, 0},  // 31 Bright Satin Photo Stock
    // Rows 32 to 39: colour, photo black ink, 720 dpi.
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    // Rows 40 to 47: monochrome, matte black ink, 360 dpi, paper types 0 to 7.
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 40 Bond Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 41 Bond Paper (line drawing)
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 42 Light Matte Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 43 Light Matte Paper (line drawing)
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 44 Coated Inkjet Paper
    {1, 1, 0, 0, 0, 0, 2, 0, 0},  // 45 Heavy Matte Paper / Museum Matte Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 40}, // 46 Translucent Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 40}, // 47 Translucent Paper <Low Duty>
    // Rows 48 to 55: monochrome, photo black ink, 360 dpi.
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    // Rows 56 to 59: reached by no row index.
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    // Rows 60 to 67: monochrome, matte black ink, 720 dpi, paper types 0 to 7.
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 60 Bond Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 61 Bond Paper (line drawing)
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 62 Light Matte Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 63 Light Matte Paper (line drawing)
    {1, 1, 0, 0, 0, 0, 1, 0, 0},  // 64 Coated Inkjet Paper
    {1, 1, 0, 0, 0, 0, 2, 0, 0},  // 65 Heavy Matte Paper / Museum Matte Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 40}, // 66 Translucent Paper
    {1, 1, 0, 0, 0, 0, 1, 0, 40}, // 67 Translucent Paper <Low Duty>
    // Rows 68 to 75: monochrome, photo black ink, 720 dpi.
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    // Rows 76 to 79: reached by no row index.
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
}};
