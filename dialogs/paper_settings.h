// The nine print settings that every paper type has at each resolution, in one table: its element
// of a paper record (and of the default settings table), its place in detail_values and the value
// the custom properties dialog takes when the item or its capability is absent.
//
// The custom data items that hold each setting at 360 dpi and at every other resolution are the
// rows of kPrintSettingItems (raster/print/print_setting_items.h, which the device reads too), in
// the order of Paper_Setting; the dialogs' units read them there (paper_setting_items), as this
// header is also seen by the plotter definition, which runs the dialog and may not see
// raster/print/.
//
// Gamma and bidirectional printing are shown by the custom properties dialog itself; the seven
// others go through detail_values to the paper configuration dialog. The host sees the items read
// and written in fixed orders, which differ: each is named below. A paper record keeps its own
// order, that of PaperRecordValues.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "default_settings_table.h"
#include "dialog_state.h"

enum class Paper_Setting
{
    gamma,
    bidirectional,
    roll_tension,
    feed_adjustment,
    color_density,
    drying_time,
    paper_thickness,
    paper_suction,
    platen_gap,
};
inline constexpr std::size_t kPaperSettingCount = 9;

struct Paper_Setting_Facts
{
    Paper_Setting setting;
    std::int32_t PaperRecordValues::*record; // its element of a paper record
    std::int32_t Detail_Values::*detail;     // its value in detail_values; null: kept by the dialog
    std::int32_t absent;                     // the dialog's value without the item or capability
};

// One row per setting, in the order of Paper_Setting.
inline constexpr std::array<Paper_Setting_Facts, kPaperSettingCount> kPaperSettings = {{
    {Paper_Setting::gamma, &PaperRecordValues::gamma, nullptr, 0},
    {Paper_Setting::bidirectional, &PaperRecordValues::bothway, nullptr, 0},
    {Paper_Setting::roll_tension, &PaperRecordValues::rolltension, &Detail_Values::back_tension, 0},
    {Paper_Setting::feed_adjustment, &PaperRecordValues::feedoffset,
     &Detail_Values::feed_adjustment, 0},
    {Paper_Setting::color_density, &PaperRecordValues::inkdensity, &Detail_Values::color_density,
     0},
    {Paper_Setting::drying_time, &PaperRecordValues::pagedrying, &Detail_Values::drying_time, 0},
    // A paper is never thinner than 0.1 mm.
    {Paper_Setting::paper_thickness, &PaperRecordValues::paperthick,
     &Detail_Values::paper_thickness, 1},
    {Paper_Setting::paper_suction, &PaperRecordValues::vacuum, &Detail_Values::paper_suction, 0},
    {Paper_Setting::platen_gap, &PaperRecordValues::gap, &Detail_Values::platen_gap, 0},
}};

constexpr const Paper_Setting_Facts& facts(Paper_Setting setting)
{
    return kPaperSettings[static_cast<std::size_t>(setting)];
}

constexpr bool rows_in_setting_order()
{
    for (std::size_t i = 0; i < kPaperSettingCount; ++i)
        if (static_cast<std::size_t>(kPaperSettings[i].setting) != i)
            return false;
    return true;
}
static_assert(rows_in_setting_order(), "kPaperSettings is indexed by Paper_Setting");

using Paper_Setting_Order = std::array<Paper_Setting, kPaperSettingCount>;

// The order in which opening reads the items and OK writes them (at the current resolution, and
// again at the other one): gamma, bidirectional printing, then the paper configuration values.
inline constexpr Paper_Setting_Order kItemOrder = {
    Paper_Setting::gamma,           Paper_Setting::bidirectional, Paper_Setting::roll_tension,
    Paper_Setting::feed_adjustment, Paper_Setting::color_density, Paper_Setting::drying_time,
    Paper_Setting::paper_thickness, Paper_Setting::paper_suction, Paper_Setting::platen_gap,
};

// The seven settings of the paper configuration dialog, the ones held in detail_values, in item
// order.
inline constexpr std::span<const Paper_Setting, 7> kPaperConfigSettings{kItemOrder.data() + 2, 7};

// The order in which OK turns the item references to the other resolution's items before it
// writes them: the drying time comes last here.
inline constexpr Paper_Setting_Order kRetargetOrder = {
    Paper_Setting::gamma,           Paper_Setting::bidirectional, Paper_Setting::roll_tension,
    Paper_Setting::feed_adjustment, Paper_Setting::color_density, Paper_Setting::paper_thickness,
    Paper_Setting::paper_suction,   Paper_Setting::platen_gap,    Paper_Setting::drying_time,
};

constexpr bool paper_config_settings_are_the_detail_values()
{
    std::size_t held = 0;
    for (const Paper_Setting_Facts& row : kPaperSettings)
        held += row.detail != nullptr;
    for (Paper_Setting setting : kPaperConfigSettings)
        if (facts(setting).detail == nullptr)
            return false;
    return held == kPaperConfigSettings.size();
}
static_assert(paper_config_settings_are_the_detail_values(),
              "the paper configuration dialog edits exactly the settings held in detail_values");
