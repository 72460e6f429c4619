// The four value lists of the print settings. The configuration items hold a position in a list;
// the dialogs show the name at that position (the language data holds the names, in list order)
// and the job sends the value.
//
// Standard C++ only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// Gamma ("1.8", "2.2"); GammaMode_ holds the position; the page block carries the value.
inline constexpr std::array<std::int32_t, 2> kGammaValues = {180, 220};
// Colour correction ("VORTA Standard (sRGB)", "Charts and Graphs"); ColorCorrectMode holds the
// position; the page block carries the value.
inline constexpr std::array<std::int32_t, 2> kColorCorrectionValues = {0, 12};
// Roll paper back tension ("Auto", "Normal", "High", "Extra High"); RollTensionMode_ holds the
// position; the print-mode block carries the value.
inline constexpr std::array<std::int32_t, 4> kRollTensionValues = {0, 1, 2, 3};
// Platen gap ("Auto", "Wider", "Wide", "Standard", "Narrow"); PlatenGapMode_ holds the position;
// the print-mode block carries the value.
inline constexpr std::array<std::int32_t, 5> kPlatenGapValues = {0, 1, 2, 3, 4};

// The value at a position of a list. A position from the configuration that is not one of the
// list's (the item is outside the driver's control) takes the first position, the plotter's
// standard setting.
std::int32_t value_at(std::span<const std::int32_t> list, std::int32_t position);

inline std::int32_t gamma_value(std::int32_t position)
{
    return value_at(kGammaValues, position);
}
inline std::int32_t color_correction_value(std::int32_t position)
{
    return value_at(kColorCorrectionValues, position);
}
inline std::int32_t roll_tension_value(std::int32_t position)
{
    return value_at(kRollTensionValues, position);
}
inline std::int32_t platen_gap_value(std::int32_t position)
{
    return value_at(kPlatenGapValues, position);
}
