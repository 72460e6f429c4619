// Media size names, the list choice, the media index and the page geometry. See media_geometry.h.
#include "media_geometry.h"

#include <cmath>
#include <limits>

namespace {

// Sizes and margins exist at these two resolutions only.
constexpr std::int32_t kResolution360 = 360;
constexpr std::int32_t kResolution720 = 720;
// Used only to turn the media configuration's millimetre printable area into dots for the
// "UserDefined" row.
constexpr double kMillimetresPerInch = 25.4;

// The roll margin (0x38) and the borderless margin (0x78) at 360 dpi; doubled at 720 dpi.
constexpr std::int32_t kMargin360 = 42;

// A dot count as the job block holds it. The printable area comes from the host's media
// configuration: a value outside the 32-bit range (or not a number) must not reach an integer
// conversion, so it saturates (NaN gives 0).
std::int32_t saturate_to_i32(double value)
{
    // NaN is tested first because every comparison with NaN is false, so it would otherwise fall
    // through to the truncating cast, whose result is undefined for NaN.
    if (std::isnan(value)) {
        return 0;
    }
    // Both limits are exactly representable as doubles, so a value equal to a limit returns that
    // limit; values strictly between are truncated, e.g. 4209.45 becomes 4209 and -0.7 becomes 0.
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value); // truncates toward zero
}

// Used on the paper sizes of the "UserDefined" row, which are computed in 64 bits because adding a
// margin to a saturated printable size can leave the 32-bit range.
std::int32_t saturate_to_i32(std::int64_t value)
{
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// A null form text yields an empty view, so a missing text behaves like an empty one in names and
// matching.
std::u16string_view text_or_empty(const char16_t* text)
{
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

// Paper width and length of a "UserDefined" page from its printable size W x L in dots; m is the
// two edge margins at the resolution.
struct User_Paper
{
    std::int64_t width;
    std::int64_t length;
};

// The sums are taken in 64 bits so that w = INT32_MAX plus m cannot overflow; the caller saturates
// the result. Example, roll paper at 360 dpi with a 210 x 297 mm printable area: w = 2976, l =
// 4209, m = 84, and the default case gives 3060 x 4293. Borderless paper is narrower than its
// printable width, save roll paper has no margin along the feed, and manual feed adds 240 dots per
// 360 dpi to the length.
User_Paper user_defined_paper(std::int32_t kind, std::int64_t w, std::int64_t l, std::int64_t m,
                              std::int32_t resolution)
{
    switch (kind) {
    case PAPER_SOURCE_SAVE_ROLL:
        return {w + m, l};
    case PAPER_SOURCE_BORDERLESS_ROLL:
        return {w - m, l};
    case PAPER_SOURCE_MANUAL_FEED:
        return {w + m, l + (resolution == kResolution360 ? 240 : 480)};
    default:
        return {w + m, l + m};
    }
}

} // namespace

// Any value outside the listed cases also falls through to the empty result.
std::u16string_view media_form_text(Media_Form form, const Media_Form_Texts& forms)
{
    switch (form) {
    case Media_Form::roll_portrait:
        return text_or_empty(forms.roll_portrait);
    case Media_Form::roll_landscape:
        return text_or_empty(forms.roll_landscape);
    case Media_Form::save_roll:
        return text_or_empty(forms.save_roll);
    case Media_Form::borderless_portrait:
        return text_or_empty(forms.borderless_portrait);
    case Media_Form::borderless_landscape:
        return text_or_empty(forms.borderless_landscape);
    case Media_Form::manual_feed:
        return text_or_empty(forms.manual_feed);
    case Media_Form::user_defined:
        break;
    }
    return {};
}

std::u16string media_row_name(const Media_Geometry_Row& row, const Media_Form_Texts& forms)
{
    // The "UserDefined" row ignores its size and the form texts, so its name is the same under
    // every language.
    if (row.form == Media_Form::user_defined) {
        return std::u16string(kUserDefinedName);
    }
    std::u16string name(kPaperSizes[static_cast<std::size_t>(row.size)].name);
    name += media_form_text(row.form, forms);
    return name;
}

bool media_name_matches(std::u16string_view name, const Media_Geometry_Row& row,
                        const Media_Form_Texts& forms)
{
    if (row.form == Media_Form::user_defined) {
        return name.starts_with(kUserDefinedName);
    }
    // The size and the form text are checked in turn without building the full name. The form
    // check is what separates sizes that begin alike: "ARCH_E1_Roll_Paper_Portrait" passes the
    // size test for ARCH_E, but what remains begins with "1", not the form text, so the ARCH_E row
    // is not selected.
    const std::u16string_view size = kPaperSizes[static_cast<std::size_t>(row.size)].name;
    if (!name.starts_with(size)) {
        return false;
    }
    name.remove_prefix(size.size());
    return name.starts_with(media_form_text(row.form, forms));
}

std::vector<Media_Name_Clash> find_media_name_clashes(const Media_Form_Texts& forms)
{
    std::vector<Media_Name_Clash> clashes;
    // Clashes are only sought within a list, since a name is only matched against the rows of the
    // list chosen for the device identifier and paper source kind.
    for (std::size_t list = 0; list < kMediaLists.size(); ++list) {
        const std::span<const Media_Geometry_Row> rows = kMediaLists[list].rows;
        std::vector<std::u16string> names;
        names.reserve(rows.size());
        for (const Media_Geometry_Row& row : rows) {
            names.push_back(media_row_name(row, forms));
        }
        // Every ordered pair is compared, so a clash is found whichever of the two rows comes
        // first. With an empty roll_portrait text, "A4" is the beginning of
        // "A4_Roll_Paper_Landscape" and list 0 reports {0, 0, 1}.
        for (std::size_t a = 0; a < names.size(); ++a) {
            for (std::size_t b = 0; b < names.size(); ++b) {
                // Equal names clash once, reported with the earlier row as the shorter one.
                const bool equal = names[a] == names[b];
                if (a != b && names[b].starts_with(names[a]) && (!equal || a < b)) {
                    clashes.push_back({list, a, b});
                }
            }
        }
    }
    return clashes;
}

std::span<const Media_Geometry_Row> choose_media_list(std::int32_t device_id,
                                                      std::int32_t paper_source_kind)
{
    if (device_id == 0) {
        switch (paper_source_kind) {
        case PAPER_SOURCE_ROLL:
            return kMediaListRoll0;
        case PAPER_SOURCE_SAVE_ROLL:
            return kMediaListSave0;
        case PAPER_SOURCE_BORDERLESS_ROLL:
            return kMediaListBorderless0;
        case PAPER_SOURCE_MANUAL_FEED:
            return kMediaListManual0;
        default:
            return {};
        }
    }
    if (device_id >= 1 && device_id <= 4) {
        switch (paper_source_kind) {
        case PAPER_SOURCE_ROLL:
            if (device_id == 1 || device_id == 3) {
                return kMediaListRoll13;
            }
            return kMediaListRoll24;
        case PAPER_SOURCE_SAVE_ROLL:
            return kMediaListSave14;
        case PAPER_SOURCE_BORDERLESS_ROLL:
            return kMediaListBorderless14;
        case PAPER_SOURCE_MANUAL_FEED:
            return kMediaListManual14;
        default:
            return {};
        }
    }
    return {};
}

std::optional<std::int32_t> lookup_media_index(std::u16string_view name,
                                               std::span<const Media_Geometry_Row> list,
                                               const Media_Form_Texts& forms)
{
    // A size the user typed in reaches the driver as "User-" and its dimensions; it is printed as
    // the "UserDefined" row.
    if (name.starts_with(kUserSizePrefix)) {
        // After this replacement the name selects the "UserDefined" row, which every list holds
        // last; any name that itself begins with "UserDefined" selects it too.
        name = kUserDefinedName;
    }
    std::optional<std::int32_t> found;
    // The loop does not stop at the first match; found is overwritten on each one. The cast to
    // int32 cannot overflow, as no list has more than 28 rows.
    for (std::size_t position = 0; position < list.size(); ++position) {
        if (media_name_matches(name, list[position], forms)) {
            found = static_cast<std::int32_t>(position);
        }
    }
    return found;
}

const Media_Geometry_Row& media_row_at(std::span<const Media_Geometry_Row> list,
                                       std::int32_t media_index)
{
    // A negative index, including kNoMediaIndex, fails the first test before any cast to size_t.
    // The list must not be empty, as back() on an empty span is undefined; write_page_geometry
    // checks this before calling.
    if (media_index >= 0 && static_cast<std::size_t>(media_index) < list.size()) {
        return list[static_cast<std::size_t>(media_index)];
    }
    return list.back();
}

void write_page_geometry(Job_Block& block, const Page_Geometry_Inputs& inputs)
{
    using namespace job_block;
    const std::span<const Media_Geometry_Row> list =
        choose_media_list(inputs.device_id, inputs.paper_source_kind);
    // Returning here also keeps the paper source kind a valid index of 0 to 3 into
    // kPaperFeedFlagTable below, since only those kinds have lists.
    if (list.empty()) {
        return;
    }
    const Media_Geometry_Row& row = media_row_at(list, inputs.media_index);
    const std::int32_t resolution = inputs.resolution;
    // Any other resolution skips the sizes and margins but still writes the paper size code, the
    // feed flags and the paper source code.
    const bool sized = resolution == kResolution360 || resolution == kResolution720;
    const std::int32_t scale = resolution == kResolution720 ? 2 : 1;
    const std::int32_t kind = inputs.paper_source_kind;

    if (sized && row.form == Media_Form::user_defined) {
        // Divide first, then multiply, in double precision; the result is truncated.
        const std::int64_t w = saturate_to_i32(static_cast<double>(inputs.printable_width_mm) /
                                               kMillimetresPerInch * resolution);
        // Example at 720 dpi: 297 mm / 25.4 x 720 = 8418.9, stored as 8418; at 360 dpi the same
        // length gives 4209.
        const std::int64_t l = saturate_to_i32(static_cast<double>(inputs.printable_length_mm) /
                                               kMillimetresPerInch * resolution);
        // 84 dots at 360 dpi, 168 at 720; kept in 64 bits with w and l for the sums in
        // user_defined_paper.
        const std::int64_t m = std::int64_t{kEdgeMargins360} * scale;
        const User_Paper paper = user_defined_paper(kind, w, l, m, resolution);
        store_i32<kPaperWidth>(block, saturate_to_i32(paper.width));
        store_i32<kPaperLength>(block, saturate_to_i32(paper.length));
        // w and l already passed through saturate_to_i32, so these casts are exact.
        store_i32<kPrintableWidth>(block, static_cast<std::int32_t>(w));
        store_i32<kPrintableLength>(block, static_cast<std::int32_t>(l));
        store_i32<kPrintableWidth2>(block, static_cast<std::int32_t>(w));
        store_i32<kPrintableLength2>(block, static_cast<std::int32_t>(l));
    } else if (sized) {
        // The 720 dpi sizes are the 360 dpi values doubled, not computed anew from the paper size.
        store_i32<kPaperWidth>(block, row.paper_width * scale);
        store_i32<kPaperLength>(block, row.paper_length * scale);
        // Example: A4 roll portrait has a printable width of 2976 - 84 = 2892 dots, written as
        // 5784 at 720 dpi.
        store_i32<kPrintableWidth>(block, row.printable_width * scale);
        store_i32<kPrintableLength>(block, row.printable_length * scale);
        store_i32<kPrintableWidth2>(block, row.printable_width * scale);
        store_i32<kPrintableLength2>(block, row.printable_length * scale);
    }

    // Written at every resolution, including those without sizes.
    store_i32<kPaperSizeCode>(block, row.paper_size_code);

    if (sized) {
        const std::int32_t margin = kMargin360 * scale;
        // Roll paper and manual feed carry the roll margin, borderless roll paper carries only the
        // borderless margin, and save roll paper gets zero in both; at 720 dpi the margin is 84
        // dots.
        const bool edged = kind == PAPER_SOURCE_ROLL || kind == PAPER_SOURCE_MANUAL_FEED;
        store_i32<kZeroField>(block, 0);
        store_i32<kRollMargin>(block, edged ? margin : 0);
        store_i32<kBorderlessMargin>(block, kind == PAPER_SOURCE_BORDERLESS_ROLL ? margin : 0);
    }

    // The list exists, so the kind is 0 to 3.
    store_u32<kPaperFeedFlags>(
        block, kPaperFeedFlagTable[static_cast<std::size_t>(kind)][inputs.media_flag != 0 ? 1 : 0]);
    // Like the feed flags and the paper size code, the paper source code is written at every
    // resolution, as given.
    store_i32<kPaperSourceCode>(block, inputs.paper_source_code);
}
