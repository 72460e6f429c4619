// A module with resources, a version block with two translations and an export table with
// ordinals.
#include "winres.h"

namespace {
const unsigned char kBitmapBytes[] = {'B', 'M', 1, 2, 3, 4, 5};

const VORTA_RESOURCE kResources[] = {
    VORTA_STRING_RESOURCE(1, u"Hello"),
    VORTA_STRING_RESOURCE(2, u" - by %s"),
    VORTA_STRING_RESOURCE(3, u""),
    VORTA_STRING_RESOURCE(40, u"Caf\u00e9 \u20ac 100"),
    VORTA_RESOURCE{2, 101, kBitmapBytes, sizeof kBitmapBytes},
};

const VORTA_EXPORT_ENTRY kExports[] = {
    {1, "FirstExport"},
    {2, "SecondExport"},
    {7, "ExportWithoutDefinition"},
};
} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
VORTA_DECLARE_MODULE_EXPORTS(kExports);
VORTA_DECLARE_VERSION_BLOCK(2, VORTA_TRANSLATIONS(0x04B00409, 0x04E40407), 1, 2, 3, 4);

extern "C" VORTA_EXPORT int FirstExport()
{
    return 1;
}

extern "C" VORTA_EXPORT int SecondExport()
{
    return 2;
}
