// The print-mode row choice. See print_mode_tables.h.
#include "print_mode_tables.h"

// Maps each enumerator to its whole constant array, so the span's size is always twice that
// table's number of paper types.
std::span<const Print_Mode_Row> print_mode_table(Print_Mode_Table table)
{
    switch (table) {
    case Print_Mode_Table::matte_black_color:
        return kMatteBlackColorTable;
    case Print_Mode_Table::photo_black_color:
        return kPhotoBlackColorTable;
    case Print_Mode_Table::matte_black_mono:
        return kMatteBlackMonoTable;
    case Print_Mode_Table::photo_black_mono:
        return kPhotoBlackMonoTable;
    }
    // Reached only for a value outside the four enumerators, such as a cast integer; it then falls
    // back to the matte-black colour table.
    return kMatteBlackColorTable;
}

const Print_Mode_Row* find_print_mode_row(Print_Mode_Table table, std::int32_t row_index)
{
    const std::span<const Print_Mode_Row> rows = print_mode_table(table);
    // The negative test comes first, so the cast to size_t never turns a negative index into a
    // large one; index 24 of the matte-black colour table gives null.
    if (row_index < 0 || static_cast<std::size_t>(row_index) >= rows.size()) {
        return nullptr;
    }
    return &rows[static_cast<std::size_t>(row_index)];
}

Print_Mode_Choice choose_print_mode(std::int32_t resolution, std::int32_t ink_kind,
                                    bool color_output, std::int32_t matte_paper_kind,
                                    std::int32_t photo_paper_kind)
{
    // Any non-zero ink kind counts as photo black, so ink kind 2 also picks the photo-black
    // tables.
    const bool photo_black = ink_kind != 0;
    Print_Mode_Table table;
    if (photo_black) {
        table =
            color_output ? Print_Mode_Table::photo_black_color : Print_Mode_Table::photo_black_mono;
    } else {
        table =
            color_output ? Print_Mode_Table::matte_black_color : Print_Mode_Table::matte_black_mono;
    }
    const std::span<const Print_Mode_Row> rows = print_mode_table(table);
    const std::int32_t paper_types = static_cast<std::int32_t>(rows.size() / 2);

    // Checked before the multiplication, so that no paper kind can overflow the row index.
    std::int32_t paper_kind = photo_black ? photo_paper_kind : matte_paper_kind;
    if (paper_kind < 0 || paper_kind >= paper_types) {
        paper_kind = 0;
    }
    // Example: matte paper kind 3 at 720 dpi gives 2 x 3 + 1 = 7. With paper_kind below
    // rows.size() / 2, the index never exceeds rows.size() - 1.
    const std::int32_t row_index = 2 * paper_kind + (resolution == 360 ? 0 : 1);
    return {table, row_index, &rows[static_cast<std::size_t>(row_index)]};
}
