// Failure injection shared by the plot-configuration sources (see host_test.h).
#pragma once

#include <string>

namespace plotcfg_internal {

// Counts a creation of `kind` and answers whether the factory must answer null for it.
bool factory_creation_fails(const char* kind);
// Raises an HT_Error when a test asked the next part setter to fail.
void check_part_setter(const char16_t* setter);

} // namespace plotcfg_internal
