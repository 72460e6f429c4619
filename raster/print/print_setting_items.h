// The custom data items of the nine print settings that a configuration holds once for exactly
// 360 dpi ("_360") and once for every other resolution ("_720"): the device's intake reads them,
// the custom properties dialog reads and writes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "job_records.h"

struct Print_Setting_Item
{
    const char16_t* key_360;                 // the item at 360 dpi
    const char16_t* key_720;                 // the item at every other resolution
    std::int32_t Job_Print_Settings::*field; // where the job records carry the setting

    constexpr const char16_t* key(bool at_360) const { return at_360 ? key_360 : key_720; }
};

inline constexpr std::size_t kPrintSettingItemCount = 9;

// In the order of the fields of Job_Print_Settings, which is the order in which the device reads
// them (each at 360 dpi, then at the other resolutions) and in which the custom properties dialog
// numbers its paper settings: it reads a setting's row by that number.
inline constexpr std::array<Print_Setting_Item, kPrintSettingItemCount> kPrintSettingItems = {{
    {u"GammaMode_360", u"GammaMode_720", &Job_Print_Settings::gamma},
    {u"BothSideProcess_360", u"BothSideProcess_720", &Job_Print_Settings::bidirectional},
    {u"RollTensionMode_360", u"RollTensionMode_720", &Job_Print_Settings::roll_tension},
    {u"FeedOffset_360", u"FeedOffset_720", &Job_Print_Settings::feed_offset},
    {u"InkDensity_360", u"InkDensity_720", &Job_Print_Settings::ink_density},
    {u"PageDryingTime_360", u"PageDryingTime_720", &Job_Print_Settings::page_drying_time},
    {u"PaperThick_360", u"PaperThick_720", &Job_Print_Settings::paper_thickness},
    {u"VacuumIndex_360", u"VacuumIndex_720", &Job_Print_Settings::suction},
    {u"PlatenGapMode_360", u"PlatenGapMode_720", &Job_Print_Settings::platen_gap},
}};
