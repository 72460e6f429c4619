// The value lookup of the value lists. See value_lists.h.
#include "value_lists.h"

std::int32_t value_at(std::span<const std::int32_t> list, std::int32_t position)
{
    if (list.empty()) {
        return 0;
    }
    if (position < 0 || static_cast<std::size_t>(position) >= list.size()) {
        return list.front();
    }
    return list[static_cast<std::size_t>(position)];
}
