// MFC stand-in: the framework core a regular DLL uses: command targets with message maps, the
// application object, the module state and the framework's message box.
//
// The framework is linked into every module that uses it (an object library), so each module has
// its own module state: its instance handle, its resource handle and its one application object.
// The module's DLL entry point (DllMain, part of the framework) starts and ends the application:
// on process attach it calls InitInstance, and when that answers FALSE it calls ExitInstance,
// ends the framework and fails the load; on process detach it calls ExitInstance.
#pragma once

#include "afxstr.h"
#include "windows.h"

class CWinApp;
class CCmdTarget;

// ---- Message maps
// ------------------------------------------------------------------------------------

typedef void (CCmdTarget::*AFX_PMSG)();

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // window message
    UINT nCode;    // notification code, for WM_COMMAND and WM_NOTIFY
    UINT nID;      // control id (first of a range)
    UINT nLastID;  // last control id of a range
    UINT_PTR nSig; // the handler's signature (how the message parameters are passed)
    AFX_PMSG pfn;  // the handler
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                              \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        typedef theClass ThisClass;                                                                \
        typedef baseClass TheBaseClass;                                                            \
        (void)sizeof(ThisClass);                                                                   \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, 0, 0, nullptr                                                                     \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};  \
    return &messageMap;                                                                            \
    }

class CObject
{
public:
    virtual ~CObject() = default;
};

class CCmdTarget : public CObject
{
public:
    // The map of this class; an empty map ends in the base's.
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();
};

// ---- Module state
// --------------------------------------------------------------------------------------

struct AFX_MODULE_STATE
{
    CWinApp* m_pCurrentWinApp = nullptr;
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    LPCWSTR m_lpszCurrentAppName = nullptr;
    bool m_bInitialized = false;
};

// The state of the module this code is linked into.
AFX_MODULE_STATE* AfxGetStaticModuleState();
// The state made current by the innermost AFX_MANAGE_STATE on this thread, else the module's own.
AFX_MODULE_STATE* AfxGetModuleState();

class AFX_MAINTAIN_STATE2
{
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevModuleState;
};

// Makes the given module state current for the rest of the enclosing scope.
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)

// ---- The application object
// --------------------------------------------------------------------------

class CWinApp : public CCmdTarget
{
public:
    explicit CWinApp(LPCWSTR app_name = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    HINSTANCE m_hInstance = nullptr;
    LPCWSTR m_pszAppName = nullptr;

private:
    CString m_appName; // holds the default name when none was given
    friend BOOL AfxWinInit(HINSTANCE instance);
};

CWinApp* AfxGetApp();
// The module's own instance handle (its load address).
HINSTANCE AfxGetInstanceHandle();
// The framework's resource module: the module itself unless AfxSetResourceHandle changed it.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resource);
LPCWSTR AfxGetAppName();

// A message box captioned with the application's name, owned by the active window.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT help_id = 0);
int AfxMessageBox(UINT string_id, UINT type = MB_OK, UINT help_id = (UINT)-1);
