// A module whose entry point refuses the load, and counts its calls.
#include "winres.h"

namespace {
int attach_calls = 0;
int detach_calls = 0;
} // namespace

extern "C" VORTA_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        ++attach_calls;
        return FALSE;
    }
    if (reason == DLL_PROCESS_DETACH) {
        ++detach_calls;
    }
    return TRUE;
}

extern "C" VORTA_EXPORT int AttachCalls()
{
    return attach_calls;
}

extern "C" VORTA_EXPORT int DetachCalls()
{
    return detach_calls;
}
