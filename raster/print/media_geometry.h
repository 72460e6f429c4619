// The media geometry lists: for every device identifier group and paper source kind, the media
// sizes the plotter offers, in the order the band renderer's media index counts them, each with its
// paper size code and its paper and printable sizes in dots at 360 dpi. Nine lists, 149 rows.
//
// A media size name of the host's media configuration is a paper size ("A4", "ANSI_B", ...; the
// same in every language) followed by the language's text of a paper form ("_Roll_Paper_Portrait"
// in English), or "UserDefined" in every language. The host offers the names of the model file of
// the same language build, and the driver matches them by prefix: a name selects a row when it
// begins with the row's full name. That only works while no full name of a list is the beginning
// of another one of the same list; find_media_name_clashes() checks it for a language's forms.
//
// Standard C++ only: the language's form texts come in as an argument.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "paper_sources.h"
#include "record_layout.h"

// ---- Paper sizes ----

enum class Paper_Size : std::uint8_t
{
    A4,
    A3,
    A2,
    A1,
    A0,
    ANSI_B,
    ANSI_C,
    ANSI_D,
    ANSI_E,
    ARCH_A,
    ARCH_B,
    ARCH_C,
    ARCH_D,
    ARCH_E1,
    ARCH_E,
};

// A standard paper size in portrait orientation. Millimetre sizes are 360 x mm / 25.4 rounded to
// the nearest dot; inch sizes are 360 x inches.
struct Paper_Size_Row
{
    const char16_t* name; // the size's part of a media size name, the same in every language
    std::int32_t code;    // paper size code in portrait orientation
    std::int32_t width;   // dots at 360 dpi
    std::int32_t length;  // dots at 360 dpi
};

// Indexed by Paper_Size.
inline constexpr std::array<Paper_Size_Row, 15> kPaperSizes = {{
    {u"A4", 9, 2976, 4209},          // 210 x 297 mm
    {u"A3", 8, 4209, 5953},          // 297 x 420 mm
    {u"A2", 257, 5953, 8419},        // 420 x 594 mm
    {u"A1", 606, 8419, 11920},       // 594 x 841 mm
    {u"A0", 605, 11920, 16852},      // 841 x 1189 mm
    {u"ANSI_B", 262, 3960, 6120},    // 11 x 17 in
    {u"ANSI_C", 261, 6120, 7920},    // 17 x 22 in
    {u"ANSI_D", 611, 7920, 12240},   // 22 x 34 in
    {u"ANSI_E", 610, 12240, 15840},  // 34 x 44 in
    {u"ARCH_A", 624, 3240, 4320},    // 9 x 12 in
    {u"ARCH_B", 625, 4320, 6480},    // 12 x 18 in
    {u"ARCH_C", 626, 6480, 8640},    // 18 x 24 in
    {u"ARCH_D", 627, 8640, 12960},   // 24 x 36 in
    {u"ARCH_E1", 660, 10800, 15120}, // 30 x 42 in
    {u"ARCH_E", 628, 12960, 17280},  // 36 x 48 in
}};

// ---- Paper forms ----

// How a size is fed and oriented. Every form but user_defined has a text of its own in each
// language; user_defined is the row "UserDefined", whose name is the same everywhere.
enum class Media_Form : std::uint8_t
{
    roll_portrait,
    roll_landscape,
    save_roll,
    borderless_portrait,
    borderless_landscape,
    manual_feed,
    user_defined,
};

// The form texts of one language, in the order of the language data's media forms. A null text
// counts as empty (and then makes names of one list clash, which find_media_name_clashes reports).
struct Media_Form_Texts
{
    const char16_t* roll_portrait;        // English "_Roll_Paper_Portrait"
    const char16_t* roll_landscape;       // "_Roll_Paper_Landscape"
    const char16_t* save_roll;            // "_Save_Roll_Paper"
    const char16_t* borderless_portrait;  // "_Roll_Borderless_Portrait"
    const char16_t* borderless_landscape; // "_Roll_Borderless_Landscape"
    const char16_t* manual_feed;          // "_Manual_Feed"
};

// The name of the row that stands for a size the user enters, the same in every language; a media
// size name beginning with kUserSizePrefix counts as this name.
inline constexpr std::u16string_view kUserDefinedName = u"UserDefined";
inline constexpr std::u16string_view kUserSizePrefix = u"User-";

// ---- Rows ----

struct Media_Geometry_Row
{
    Paper_Size size;               // the paper size; not used by the "UserDefined" row
    Media_Form form;               // the paper form
    std::int32_t paper_size_code;  // sent in the job block
    std::int32_t paper_width;      // dots at 360 dpi
    std::int32_t paper_length;     // dots at 360 dpi
    std::int32_t printable_width;  // dots at 360 dpi
    std::int32_t printable_length; // dots at 360 dpi
};

// The paper size code of every landscape row and of "UserDefined".
inline constexpr std::int32_t kLandscapePaperSizeCode = 256;

// The printable area lies 42 dots (about 3 mm) inside every edge of roll paper; save roll paper
// keeps no margin along the feed; borderless roll paper prints 42 dots beyond every edge; manual
// feed keeps a bottom margin of 198 dots (about 14 mm), 240 dots in all along the feed.
inline constexpr std::int32_t kEdgeMargins360 = 84;
inline constexpr std::int32_t kManualFeedLengthMargins360 = 240;

// A row by the rules: landscape exchanges width and length and takes code 256; the printable area
// follows from the paper size by the form's paper source kind.
constexpr Media_Geometry_Row media_row(Paper_Size size, Media_Form form)
{
    const Paper_Size_Row& paper = kPaperSizes[static_cast<std::size_t>(size)];
    const bool landscape =
        form == Media_Form::roll_landscape || form == Media_Form::borderless_landscape;
    const std::int32_t width = landscape ? paper.length : paper.width;
    const std::int32_t length = landscape ? paper.width : paper.length;
    const std::int32_t code = landscape ? kLandscapePaperSizeCode : paper.code;
    std::int32_t printable_width = width - kEdgeMargins360;
    std::int32_t printable_length = length - kEdgeMargins360;
    switch (form) {
    case Media_Form::save_roll:
        printable_length = length;
        break;
    case Media_Form::borderless_portrait:
    case Media_Form::borderless_landscape:
        printable_width = width + kEdgeMargins360;
        printable_length = length + kEdgeMargins360;
        break;
    case Media_Form::manual_feed:
        printable_length = length - kManualFeedLengthMargins360;
        break;
    default:
        break;
    }
    return {size, form, code, width, length, printable_width, printable_length};
}

// The last row of every list: its geometry comes from the printable area of the media
// configuration at run time.
inline constexpr Media_Geometry_Row kUserDefinedRow = {
    Paper_Size::A4, Media_Form::user_defined, kLandscapePaperSizeCode, 0, 0, 0, 0};

// ---- The nine lists ----

namespace media_list_detail {
using S = Paper_Size;
using F = Media_Form;
} // namespace media_list_detail

// Device identifier 0, roll paper.
inline constexpr std::array<Media_Geometry_Row, 20> kMediaListRoll0 = [] {
    using namespace media_list_detail;
    return std::array<Media_Geometry_Row, 20>{{
        media_row(S::A4, F::roll_portrait),      media_row(S::A4, F::roll_landscape),
        media_row(S::A3, F::roll_portrait),      media_row(S::A3, F::roll_landscape),
        media_row(S::A2, F::roll_portrait),      media_row(S::A2, F::roll_landscape),
        media_row(S::A1, F::roll_portrait),      media_row(S::ANSI_B, F::roll_portrait),
        media_row(S::ANSI_B, F::roll_landscape), media_row(S::ANSI_C, F::roll_portrait),
        media_row(S::ANSI_C, F::roll_landscape), media_row(S::ANSI_D, F::roll_portrait),
        media_row(S::ARCH_A, F::roll_portrait),  media_row(S::ARCH_A, F::roll_landscape),
        media_row(S::ARCH_B, F::roll_portrait),  media_row(S::ARCH_B, F::roll_landscape),
        media_row(S::ARCH_C, F::roll_portrait),  media_row(S::ARCH_C, F::roll_landscape),
        media_row(S::ARCH_D, F::roll_portrait),  kUserDefinedRow,
    }};
}();

// Device identifier 0, save roll paper.
inline constexpr std::array<Media_Geometry_Row, 12> kMediaListSave0 = [] {
    using namespace media_list_detail;
    return std::array<Media_Geometry_Row, 12>{{
        media_row(S::A4, F::save_roll),
        media_row(S::A3, F::save_roll),
        media_row(S::A2, F::save_roll),
        media_row(S::A1, F::save_roll),
        media_row(S::ANSI_B, F::save_roll),
        media_row(S::ANSI_C, F::save_roll),
        media_row(S::ANSI_D, F::save_roll),
        media_row(S::ARCH_A, F::save_roll),
        media_row(S::ARCH_B, F::save_roll),
        media_row(S::ARCH_C, F::save_roll),
        media_row(S::ARCH_D, F::save_roll),
        kUserDefinedRow,
    }};
}();

// Device identifier 0, borderless roll paper.
inline constexpr std::array<Media_Geometry_Row, 7> kMediaListBorderless0 = [] {
    using namespace media_list_detail;
    return std::array<Media_Geometry_Row, 7>{{
        media_row(S::A2, F::borderless_landscape),
        media_row(S::A1, F::borderless_portrait),
        media_row(S::ANSI_B, F::borderless_landscape),
        media_row(S::ANSI_C, F::borderless_portrait),
        media_row(S::ARCH_C, F::borderless_landscape),
        media_row(S::ARCH_D, F::borderless_portrait),
        kUserDefinedRow,
    }};
}();

// Device identifier 0, manual feed.
inline constexpr std::array<Media_Geometry_Row, 12> kMediaListManual0 = [] {
    using namespace media_list_detail;
    return std::array<Media_Geometry_Row, 12>{{
        media_row(S::A4, F::manual_feed),
        media_row(S::A3, F::manual_feed),
        media_row(S::A2, F::manual_feed),
        media_row(S::A1, F::manual_feed),
        media_row(S::ANSI_B, F::manual_feed),
        media_row(S::ANSI_C, F::manual_feed),
        media_row(S::ANSI_D, F::manual_feed),
        media_row(S::ARCH_A, F::manual_feed),
        media_row(S::ARCH_B, F::manual_feed),
        media_row(S::ARCH_C, F::manual_feed),
        media_row(S::ARCH_D, F::manual_feed),
        kUserDefinedRow,
    }};
}();

// Device identifier 2 or 4, roll paper.
inline constexpr std::array<Media_Geometry_Row, 28> kMediaListRoll24 = [] {
    using namespace media_list_detail;
    return std::array<Media_Geometry_Row, 28>{{
        media_row(S::A4, F::roll_portrait),      media_row(S::A4, F::roll_landscape),
        media_row(S::A3, F::roll_portrait),      media_row(S::A3, F::roll_landscape),
        media_row(S::A2, F::roll_portrait),      media_row(S::A2, F::roll_landscape),
        media_row(S::A1, F::roll_portrait),      media_row(S::A1, F::roll_landscape),
        media_row(S::A0, F::roll_portrait),      media_row(S::ANSI_B, F::roll_portrait),
        media_row(S::ANSI_B, F::roll_landscape), media_row(S::ANSI_C, F::roll_portrait),
        media_row(S::ANSI_C, F::roll_landscape), media_row(S::ANSI_D, F::roll_portrait),
        media_row(S::ANSI_D, F::roll_landscape), media_row(S::ANSI_E, F::roll_portrait),
        media_row(S::ANSI_E, F::roll_landscape), media_row(S::ARCH_A, F::roll_portrait),
        media_row(S::ARCH_A, F::roll_landscape), media_row(S::ARCH_B, F::roll_portrait),
        media_row(S::ARCH_B, F::roll_landscape), media_row(S::ARCH_C, F::roll_portrait),
        media_row(S::ARCH_C, F::roll_landscape), media_row(S::ARCH_D, F::roll_portrait),
        media_row(S::ARCH_D, F::roll_landscape), media_row(S::ARCH_E1, F::roll_portrait),
        media_row(S::ARCH_E, F::roll_portrait),  kUserDefinedRow,
    }};
}();

// Device identifier 1 or 3, roll paper: the list of 2 and 4 without ANSI_E landscape.
inline constexpr std::array<Media_Geometry_Row, 27> kMediaListRoll13 = [] {
    std::array<Media_Geometry_Row, 27> rows{};
    std::size_t n = 0;
    for (const Media_Geometry_Row& row : kMediaListRoll24) {
        if (!(row.size == Paper_Size::ANSI_E && row.form == Media_Form::roll_landscape)) {
            rows[n++] = row;
        }
    }
    return rows;
}();

// Device identifiers 1 to 4, save roll paper.
inline constexpr std::array<Media_Geometry_Row, 16> kMediaListSave14 = [] {
    using namespace media_list_detail;
    return std::array<Media_Geometry_Row, 16>{{
        media_row(S::A4, F::save_roll),
        media_row(S::A3, F::save_roll),
        media_row(S::A2, F::save_roll),
        media_row(S::A1, F::save_roll),
        media_row(S::A0, F::save_roll),
        media_row(S::ANSI_B, F::save_roll),
        media_row(S::ANSI_C, F::save_roll),
        media_row(S::ANSI_D, F::save_roll),
        media_row(S::ANSI_E, F::save_roll),
        media_row(S::ARCH_A, F::save_roll),
        media_row(S::ARCH_B, F::save_roll),
        media_row(S::ARCH_C, F::save_roll),
        media_row(S::ARCH_D, F::save_roll),
        media_row(S::ARCH_E1, F::save_roll),
        media_row(S::ARCH_E, F::save_roll),
        kUserDefinedRow,
    }};
}();

// Device identifiers 1 to 4, borderless roll paper.
inline constexpr std::array<Media_Geometry_Row, 11> kMediaListBorderless14 = [] {
    using namespace media_list_detail;
    return std::array<Media_Geometry_Row, 11>{{
        media_row(S::A2, F::borderless_landscape),
        media_row(S::A1, F::borderless_portrait),
        media_row(S::A1, F::borderless_landscape),
        media_row(S::A0, F::borderless_portrait),
        media_row(S::ANSI_B, F::borderless_landscape),
        media_row(S::ANSI_C, F::borderless_portrait),
        media_row(S::ARCH_C, F::borderless_landscape),
        media_row(S::ARCH_D, F::borderless_portrait),
        media_row(S::ARCH_D, F::borderless_landscape),
        media_row(S::ARCH_E, F::borderless_portrait),
        kUserDefinedRow,
    }};
}();

// Device identifiers 1 to 4, manual feed.
inline constexpr std::array<Media_Geometry_Row, 16> kMediaListManual14 = [] {
    using namespace media_list_detail;
    return std::array<Media_Geometry_Row, 16>{{
        media_row(S::A4, F::manual_feed),
        media_row(S::A3, F::manual_feed),
        media_row(S::A2, F::manual_feed),
        media_row(S::A1, F::manual_feed),
        media_row(S::A0, F::manual_feed),
        media_row(S::ANSI_B, F::manual_feed),
        media_row(S::ANSI_C, F::manual_feed),
        media_row(S::ANSI_D, F::manual_feed),
        media_row(S::ANSI_E, F::manual_feed),
        media_row(S::ARCH_A, F::manual_feed),
        media_row(S::ARCH_B, F::manual_feed),
        media_row(S::ARCH_C, F::manual_feed),
        media_row(S::ARCH_D, F::manual_feed),
        media_row(S::ARCH_E1, F::manual_feed),
        media_row(S::ARCH_E, F::manual_feed),
        kUserDefinedRow,
    }};
}();

// The nine lists with a name each, for checks that walk all of them.
struct Media_List_Info
{
    const char* name;                         // e.g. "device 0, roll paper"
    std::span<const Media_Geometry_Row> rows; // the list
};

inline constexpr std::array<Media_List_Info, 9> kMediaLists = {{
    {"device 0, roll paper", kMediaListRoll0},
    {"device 0, save roll paper", kMediaListSave0},
    {"device 0, borderless roll paper", kMediaListBorderless0},
    {"device 0, manual feed", kMediaListManual0},
    {"device 2 or 4, roll paper", kMediaListRoll24},
    {"device 1 or 3, roll paper", kMediaListRoll13},
    {"devices 1 to 4, save roll paper", kMediaListSave14},
    {"devices 1 to 4, borderless roll paper", kMediaListBorderless14},
    {"devices 1 to 4, manual feed", kMediaListManual14},
}};

// ---- Names and matching ----

// The form's text in a language (empty for user_defined and for a null text).
std::u16string_view media_form_text(Media_Form form, const Media_Form_Texts& forms);

// The full name of a row in a language: size and form text, or "UserDefined".
std::u16string media_row_name(const Media_Geometry_Row& row, const Media_Form_Texts& forms);

// Whether a media size name selects a row: it begins with the row's full name, compared
// case-sensitively; a shorter name does not.
bool media_name_matches(std::u16string_view name, const Media_Geometry_Row& row,
                        const Media_Form_Texts& forms);

// Two rows of one list whose names would both match a media size name: the name of row `shorter`
// is the beginning of (or equal to) the name of row `longer`.
struct Media_Name_Clash
{
    std::size_t list;    // index into kMediaLists
    std::size_t shorter; // position of the row whose name is the beginning of the other
    std::size_t longer;  // position of the other row
};

// Every clash of every list under a language's forms; empty when the forms can be matched by
// prefix. A language build's forms must give none.
std::vector<Media_Name_Clash> find_media_name_clashes(const Media_Form_Texts& forms);

// ---- Operations ----

// The list of a device identifier and paper source kind: the identifier-0 lists for identifier 0,
// the roll paper list of 27 rows (identifier 1 or 3) or 28 rows (2 or 4) and the shared lists of 1
// to 4 for the other kinds. Any other identifier or kind has no list: the result is empty.
std::span<const Media_Geometry_Row> choose_media_list(std::int32_t device_id,
                                                      std::int32_t paper_source_kind);

// The position of the row that a media size name selects in a list, or none when no row matches
// (the device then keeps the media index it had). A name beginning with "User-" counts as
// "UserDefined". Every row is compared; when several match, the last one counts.
std::optional<std::int32_t> lookup_media_index(std::u16string_view name,
                                               std::span<const Media_Geometry_Row> list,
                                               const Media_Form_Texts& forms);

// The media index of a device before its first matching name.
inline constexpr std::int32_t kNoMediaIndex = -1;

// The row at a media index of a non-empty list. A media index kept from an earlier picture may not
// be a position of the current list (after a change of paper source kind or device identifier), or
// may be kNoMediaIndex: such an index takes the list's last row, "UserDefined", whose geometry
// comes from the printable area the picture was drawn for.
const Media_Geometry_Row& media_row_at(std::span<const Media_Geometry_Row> list,
                                       std::int32_t media_index);

// ---- Page geometry ----

struct Page_Geometry_Inputs
{
    std::int32_t device_id;         // Device_ID: chooses the list with the paper source kind
    std::int32_t paper_source_kind; // Paper_Source_Kind
    std::int32_t paper_source_code; // paper source code, written to 0x54
    std::int32_t media_index;       // position in the chosen list (see media_row_at)
    std::int32_t resolution;        // dots per inch; sizes and margins exist for 360 and 720 only
    float printable_width_mm;       // printable area of the media configuration, millimetres
    float printable_length_mm;
    std::int32_t media_flag; // the media configuration's flag, zero or not
};

// The paper feed flags of the job block by paper source kind, without and with the media flag.
inline constexpr std::array<std::array<std::uint32_t, 2>, 4> kPaperFeedFlagTable = {{
    {0x80000000u, 0x80000020u}, // roll paper
    {0x80000801u, 0x80000821u}, // save roll paper
    {0x80000411u, 0x80000431u}, // borderless roll paper
    {0x80000010u, 0x80000010u}, // manual feed
}};

// Writes the page geometry into a job block in place: paper and printable sizes (0x1C to 0x30), the
// zero field, the roll margin and the borderless margin at 360 and 720 dpi; the paper feed flags,
// the paper source code and the paper size code at every resolution. Without a list for the device
// identifier and paper source kind nothing is written. Fields it leaves unwritten keep what the
// block held (zero in a block from write_job_block).
void write_page_geometry(Job_Block& block, const Page_Geometry_Inputs& inputs);
