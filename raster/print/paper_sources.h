// The paper source maps: which paper source kind and paper source code a media source name of the
// host's media configuration ("P0" to "P9") stands for. The model file offers "P0" to "P9" to
// plotters with device identifier 3 or 4 and "P0" to "P3" to all others; the names are the same in
// every language build.
//
// Standard C++ only.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// What kind of paper a source feeds. It chooses the media geometry list and the paper feed flags of
// the job block; borderless roll paper also attaches the borderless record and makes the band loop
// one row shorter.
enum Paper_Source_Kind : std::int32_t
{
    PAPER_SOURCE_ROLL = 0,
    PAPER_SOURCE_SAVE_ROLL = 1,
    PAPER_SOURCE_BORDERLESS_ROLL = 2,
    PAPER_SOURCE_MANUAL_FEED = 3,
};

// One row of a paper source map.
struct Paper_Source_Entry
{
    const char16_t* name; // media source name; a source matches only when it is exactly this text
    std::int32_t kind;    // paper source kind (Paper_Source_Kind)
    std::int32_t code;    // paper source code, sent in the job block
};

// The map of the ten-source plotters (device identifier 3 or 4).
inline constexpr std::array<Paper_Source_Entry, 10> kTenSourceMap = {{
    {u"P0", PAPER_SOURCE_ROLL, 533},
    {u"P1", PAPER_SOURCE_ROLL, 530},
    {u"P2", PAPER_SOURCE_ROLL, 532},
    {u"P3", PAPER_SOURCE_SAVE_ROLL, 537},
    {u"P4", PAPER_SOURCE_SAVE_ROLL, 256},
    {u"P5", PAPER_SOURCE_SAVE_ROLL, 536},
    {u"P6", PAPER_SOURCE_BORDERLESS_ROLL, 535},
    {u"P7", PAPER_SOURCE_BORDERLESS_ROLL, 531},
    {u"P8", PAPER_SOURCE_BORDERLESS_ROLL, 534},
    {u"P9", PAPER_SOURCE_MANUAL_FEED, 4},
}};

// The map of every other device identifier, negative ones included.
inline constexpr std::array<Paper_Source_Entry, 4> kFourSourceMap = {{
    {u"P0", PAPER_SOURCE_ROLL, 530},
    {u"P1", PAPER_SOURCE_SAVE_ROLL, 256},
    {u"P2", PAPER_SOURCE_BORDERLESS_ROLL, 531},
    {u"P3", PAPER_SOURCE_MANUAL_FEED, 4},
}};

// The map that a device identifier uses.
std::span<const Paper_Source_Entry> paper_source_map(std::int32_t device_id);

struct Paper_Source
{
    std::int32_t kind; // paper source kind; roll paper when nothing matched
    std::int32_t code; // paper source code; 0 when nothing matched
    bool matched;      // whether a row of the map matched
};

// Looks a media source name up in the map of the device identifier. The name must equal a row's
// name exactly: "P0" matches, "P0 ", "p0" and "P" do not. No match gives roll paper with code 0,
// which the job block then sends as it stands.
Paper_Source lookup_paper_source(std::u16string_view source_name, std::int32_t device_id);
