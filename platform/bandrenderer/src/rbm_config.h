// Behaviour settings of the renderer, read from its caller's environment once per job. The text is
// outside input: every item is checked, a wrong one is recorded as a configuration error and
// otherwise ignored, and nothing in it is ever run or used beyond the settings below.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "band_renderer_stream.h"

namespace rbm {

enum class Entry : uint8_t
{
    InitJob,
    InitPage,
    BandOut,
    TerminatePage,
    DestroyJob,
    ResetJob,
    TerminatePageEx,
};
constexpr size_t kEntryCount = 7;
const char* entry_name(Entry entry);

struct ScriptedFailure
{
    Entry entry;
    uint32_t call; // 1-based number of the call of `entry` within the job
    int32_t code;  // non-zero result to return
};

struct Config
{
    static constexpr size_t kMaxTextBytes = 4096;
    static constexpr uint32_t kDefaultChunkSize = 4096;
    static constexpr uint32_t kMaxChunkSize = 1u << 20;
    static constexpr size_t kMaxFailures = 16;
    static constexpr size_t kMaxPathBytes = 1023;

    uint8_t encoding = RBM_ENCODING_RAW;
    uint32_t chunk_size = kDefaultChunkSize;
    std::vector<ScriptedFailure> failures;
    std::string report_path;
    std::vector<std::string> errors; // configuration errors, in order of appearance

    // The scripted result for call number `call` of `entry`, or 0 when none is scripted. With
    // several items for the same call the first one counts.
    int32_t failure_for(Entry entry, uint32_t call) const;
};

const char* encoding_name(uint8_t encoding);

// Settings from "key=value" items separated by ";" or line ends.
Config parse_config(std::string_view text);
// Settings from the value of the environment variable: inline items when it contains "=", else the
// path of a script file holding them. A null value gives the defaults.
Config load_config(const char* value);

} // namespace rbm
