// The paper source lookup. See paper_sources.h.
#include "paper_sources.h"

std::span<const Paper_Source_Entry> paper_source_map(std::int32_t device_id)
{
    if (device_id == 3 || device_id == 4) {
        return kTenSourceMap;
    }
    return kFourSourceMap;
}

Paper_Source lookup_paper_source(std::u16string_view source_name, std::int32_t device_id)
{
    Paper_Source result{PAPER_SOURCE_ROLL, 0, false};
    // The names of a map differ from each other, so at most one row matches.
    for (const Paper_Source_Entry& entry : paper_source_map(device_id)) {
        if (source_name == entry.name) {
            result = {entry.kind, entry.code, true};
        }
    }
    return result;
}
