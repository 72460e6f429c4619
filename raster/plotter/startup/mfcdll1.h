// The driver module's application object: it loads the resource module (the localised string
// table, status dialogs and bitmaps) when the module starts, and refuses the module load when it
// cannot.
#pragma once

#include "afxwin.h"

class CMfcdll1App : public CWinApp
{
public:
    CMfcdll1App();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The loaded resource module; null only while none is loaded.
    static HMODULE get_resource_module();

    // The resource module handle. Null until a load succeeds (the object is a static whose storage
    // starts zeroed, and the constructor does not touch it) and again after ExitInstance.
    HMODULE m_hResourceModule;

    DECLARE_MESSAGE_MAP()
};

extern CMfcdll1App theApp;

// The host's language text as a folder name: used only when it names exactly one folder below the
// module folder. An empty text, ".", "..", or a text holding "\", "/" or ":" is taken as empty.
bool is_usable_language_folder(const WCHAR* language);
