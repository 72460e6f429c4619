// A library that a test module links against. It defines DllMain, a resource table and an
// export of its own, none of which may count as the linking module's.
#include "winres.h"

namespace {
int dll_main_calls = 0;
const VORTA_RESOURCE kResources[] = {VORTA_STRING_RESOURCE(1, u"dependency string")};
} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);

extern "C" VORTA_EXPORT BOOL DllMain(HINSTANCE, DWORD, LPVOID)
{
    ++dll_main_calls;
    return TRUE;
}

extern "C" VORTA_EXPORT int DependencyDllMainCalls()
{
    return dll_main_calls;
}

extern "C" VORTA_EXPORT int DependencyOnlyFunction()
{
    return 77;
}
