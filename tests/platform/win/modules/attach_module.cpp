// A module whose entry point accepts the load and counts its calls. While it attaches it asks the
// stand-in for its own file name, as the driver module does at start-up.
#include "winres.h"

namespace {
int attach_calls = 0;
int detach_calls = 0;
HINSTANCE attached_instance = nullptr;
DWORD name_length_at_attach = 0;
} // namespace

extern "C" VORTA_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        ++attach_calls;
        attached_instance = instance;
        WCHAR name[MAX_PATH];
        name_length_at_attach = GetModuleFileNameW(instance, name, MAX_PATH);
    } else if (reason == DLL_PROCESS_DETACH) {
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

extern "C" VORTA_EXPORT HINSTANCE AttachedInstance()
{
    return attached_instance;
}

extern "C" VORTA_EXPORT DWORD NameLengthAtAttach()
{
    return name_length_at_attach;
}
