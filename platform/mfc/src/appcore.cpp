// The framework core linked into each module: module state, application object, DLL entry point.
#include <dlfcn.h>

#include "afximpl.h"
#include "afxwin.h"

namespace {

// The module's single state, filled lazily by AfxGetStaticModuleState; AfxGetModuleState falls
// back to it on threads that have set no override.
AFX_MODULE_STATE g_module_state;
// A per-thread override, set and restored by AFX_MAINTAIN_STATE2; null means the static state is
// current.
thread_local AFX_MODULE_STATE* t_current_state = nullptr;

// The load address of the module this code is linked into.
HINSTANCE own_instance()
{
    Dl_info info{};
    // dladdr on a function of this module gives the base address of the shared object that
    // contains it, which serves as the instance handle; on failure the handle is null.
    if (dladdr(reinterpret_cast<const void*>(&own_instance), &info) == 0)
        return nullptr;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

// The module's file title (file name without folder and extension), the default application name.
CString module_title(HINSTANCE instance)
{
    WCHAR path[MAX_PATH] = {};
    if (GetModuleFileNameW(instance, path, MAX_PATH) == 0)
        return CString();
    WCHAR fname[_MAX_FNAME] = {};
    // Only the file name part is extracted, so a path ending in "viewer.dll" gives "viewer"; a
    // failure gives an empty title.
    if (_wsplitpath_s(path, nullptr, 0, nullptr, 0, fname, _MAX_FNAME, nullptr, 0) != 0)
        return CString();
    return CString(fname);
}

} // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // A lone all-zero entry ends the map at once, and the null base means the lookup goes no
    // further.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    // Runs only while no instance is known, so the resource handle is defaulted to the instance
    // just once and a handle already set by AfxSetResourceHandle is kept.
    if (!g_module_state.m_hCurrentInstanceHandle) {
        g_module_state.m_hCurrentInstanceHandle = own_instance();
        if (!g_module_state.m_hCurrentResourceHandle)
            g_module_state.m_hCurrentResourceHandle = g_module_state.m_hCurrentInstanceHandle;
    }
    return &g_module_state;
}

AFX_MODULE_STATE* AfxGetModuleState()
{
    return t_current_state ? t_current_state : AfxGetStaticModuleState();
}

// The previous override is saved and restored by the destructor, so nested scopes unwind in
// reverse order.
AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state)
    : m_pPrevModuleState(t_current_state)
{
    t_current_state = state;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2()
{
    t_current_state = m_pPrevModuleState;
}

CWinApp::CWinApp(LPCWSTR app_name) : m_pszAppName(app_name)
{
    // Registration always goes to the static state, whatever override is current, and a later
    // application replaces an earlier one.
    AfxGetStaticModuleState()->m_pCurrentWinApp = this;
}

CWinApp::~CWinApp()
{
    // Cleared only if this object is still the registered one, so destroying a replaced
    // application keeps its successor.
    if (g_module_state.m_pCurrentWinApp == this)
        g_module_state.m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}
int CWinApp::ExitInstance()
{
    return 0;
}

CWinApp* AfxGetApp()
{
    return AfxGetModuleState()->m_pCurrentWinApp;
}
HINSTANCE AfxGetInstanceHandle()
{
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}
HINSTANCE AfxGetResourceHandle()
{
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}
void AfxSetResourceHandle(HINSTANCE resource)
{
    AfxGetModuleState()->m_hCurrentResourceHandle = resource;
}

LPCWSTR AfxGetAppName()
{
    CWinApp* app = AfxGetApp();
    // Gives an empty string rather than null, so the result can always be passed as a caption.
    return app && app->m_pszAppName ? app->m_pszAppName : u"";
}

// Sets the application's instance and default name; the framework's part of start-up.
BOOL AfxWinInit(HINSTANCE instance)
{
    AFX_MODULE_STATE* state = AfxGetStaticModuleState();
    state->m_hCurrentInstanceHandle = instance;
    if (!state->m_hCurrentResourceHandle)
        state->m_hCurrentResourceHandle = instance;
    CWinApp* app = state->m_pCurrentWinApp;
    if (app) {
        app->m_hInstance = instance;
        // m_appName owns the derived title, so m_pszAppName stays valid as long as the application
        // lives.
        if (!app->m_pszAppName) {
            app->m_appName = module_title(instance);
            app->m_pszAppName = app->m_appName;
        }
        state->m_lpszCurrentAppName = app->m_pszAppName;
    }
    return TRUE;
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT)
{
    return MessageBoxW(afx_detail::safe_owner(nullptr), text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT string_id, UINT type, UINT help_id)
{
    CString text;
    text.LoadString(string_id);
    return AfxMessageBox(text, type, help_id);
}

// The DLL entry point of a module that uses the framework.
extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE instance, DWORD reason,
                                                               LPVOID)
{
    AFX_MODULE_STATE* state = AfxGetStaticModuleState();
    CWinApp* app = state->m_pCurrentWinApp;
    if (reason == DLL_PROCESS_ATTACH) {
        AfxWinInit(instance);
        // A failed InitInstance is balanced by ExitInstance here, and returning FALSE makes the
        // load fail.
        if (app && !app->InitInstance()) {
            app->ExitInstance();
            state->m_bInitialized =
                false; // the framework is ended: the detach that follows does nothing
            return FALSE;
        }
        state->m_bInitialized = true;
        return TRUE;
    }
    // m_bInitialized is true only after a successful attach, so ExitInstance runs at most once per
    // attach.
    if (reason == DLL_PROCESS_DETACH && state->m_bInitialized) {
        state->m_bInitialized = false;
        if (app)
            app->ExitInstance();
    }
    return TRUE;
}
