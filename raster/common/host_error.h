// Raising host errors the driver's way: every error carries the resource module handle, a message
// number of its string table, a location, a detail text and the revision tag of the raising unit.
#pragma once

#include "herror.h"
#include "hstring.h"
#include "resource_module_ids.h"

// Revision tags of the source units, quoted by the errors they raise.
inline constexpr const char16_t* kRasterRevision = u"$Workfile: raster $ $Revision: 37 $";
inline constexpr const char16_t* kRasterDrawRevision = u"$Workfile: rasterdraw $ $Revision: 33 $";
inline constexpr const char16_t* kRasterPlCapsRevision =
    u"$Workfile: rasterplcaps $ $Revision: 5 $";
inline constexpr const char16_t* kRasterPlCfgRevision = u"$Workfile: rasterplcfg $ $Revision: 5 $";
inline constexpr const char16_t* kRasterPlDefRevision = u"$Workfile: rasterpldef $ $Revision: 24 $";

// Throws an HT_Error (as a pointer, as the host expects).
[[noreturn]] void raise_error(int message, const char16_t* location, const char16_t* detail,
                              const char16_t* revision);
// Throws an HT_Severe_Error.
[[noreturn]] void raise_severe_error(int message, const char16_t* location, const char16_t* detail,
                                     const char16_t* revision);

// String `id` of the resource module, loaded into a buffer of 4096 characters; empty when missing.
HT_String load_resource_text(unsigned id);
