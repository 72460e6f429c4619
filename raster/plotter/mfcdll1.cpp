// Module start-up: the application object loads the resource module, first from the language
// sub-folder of the module folder (builds for host interface 11 and later), then from the module
// folder, and fails the module load with a message when neither loads.
#include "mfcdll1.h"

#include "build_variant.h"
#include "deliverable.h"
#include "hcreg.h"

CMfcdll1App theApp;

BEGIN_MESSAGE_MAP(CMfcdll1App, CWinApp)
END_MESSAGE_MAP()

// NOTE: m_hResourceModule is left alone on purpose: the object is a static, zero before any
// constructor runs, and the member keeps null until InitInstance stores a loaded module.
CMfcdll1App::CMfcdll1App() : CWinApp(nullptr) {}

HMODULE CMfcdll1App::get_resource_module()
{
    return theApp.m_hResourceModule;
}

bool is_usable_language_folder(const WCHAR* language)
{
    if (!language || !language[0])
        return false;
    if (wcscmp(language, u".") == 0 || wcscmp(language, u"..") == 0)
        return false;
    for (const WCHAR* c = language; *c; ++c) {
        if (*c == u'\\' || *c == u'/' || *c == u':')
            return false;
    }
    return true;
}

namespace {

// drive + dir + sub_folder (may be empty) + file name + "Res" + ".dll", bounded by the buffers of
// the split: a path that does not fit is an attempt that fails.
[[maybe_unused]] HMODULE load_resource_module(const WCHAR* drive, const WCHAR* dir,
                                              const WCHAR* sub_folder, const WCHAR* fname)
{
    WCHAR folder[_MAX_DIR];
    WCHAR name[_MAX_FNAME];
    WCHAR path[MAX_PATH];
    if (wcscpy_s(folder, _MAX_DIR, dir) != 0 || wcscat_s(folder, _MAX_DIR, sub_folder) != 0 ||
        wcscpy_s(name, _MAX_FNAME, fname) != 0 || wcscat_s(name, _MAX_FNAME, u"Res") != 0 ||
        _wmakepath_s(path, MAX_PATH, drive, folder, name, u"dll") != 0)
        return nullptr;
    return LoadLibraryW(path);
}

// Builds 9 and 10: the driver module's full name, cut before the last "." of its file-name part,
// followed by "Res.dll"; a name without an extension gets "Res.dll" appended.
[[maybe_unused]] HMODULE load_resource_module_beside(const WCHAR* module_name)
{
    WCHAR path[MAX_PATH];
    if (wcscpy_s(path, MAX_PATH, module_name) != 0)
        return nullptr;
    const WCHAR* slash = wcsrchr(path, u'\\');
    const WCHAR* forward = wcsrchr(path, u'/');
    if (!slash || (forward && forward > slash))
        slash = forward;
    const WCHAR* file_part = slash ? slash + 1 : path;
    const WCHAR* dot = wcsrchr(file_part, u'.');
    if (dot)
        path[dot - path] = u'\0';
    if (wcscat_s(path, MAX_PATH, u"Res.dll") != 0)
        return nullptr;
    return LoadLibraryW(path);
}

} // namespace

BOOL CMfcdll1App::InitInstance()
{
    WCHAR module_name[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(m_hInstance, module_name, MAX_PATH);
    // A name that filled the buffer may have been cut: no attempt is made with it.
    bool have_name = length > 0 && length < MAX_PATH;

    if constexpr (kBuild.language_subfolder) {
        WCHAR drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        if (have_name && _wsplitpath_s(module_name, drive, _MAX_DRIVE, dir, _MAX_DIR, fname,
                                       _MAX_FNAME, ext, _MAX_EXT) == 0) {
            CString language = GetLanguage();
            // The language names one sub-folder; anything else makes the first attempt the second.
            const WCHAR* sub_folder =
                is_usable_language_folder(language) ? static_cast<LPCWSTR>(language) : u"";
            m_hResourceModule = load_resource_module(drive, dir, sub_folder, fname);
            if (m_hResourceModule)
                return TRUE;
            m_hResourceModule = load_resource_module(drive, dir, u"", fname);
            if (m_hResourceModule)
                return TRUE;
        }
    } else {
        m_hResourceModule = have_name ? load_resource_module_beside(module_name) : nullptr;
        if (m_hResourceModule)
            return TRUE;
    }

    AfxMessageBox(kResourceNotFoundText, MB_OK, 0);
    return FALSE;
}

int CMfcdll1App::ExitInstance()
{
    if (!m_hResourceModule)
        return 0;
    FreeLibrary(m_hResourceModule);
    // Cleared, so that a second ExitInstance (or a late text lookup) never uses a freed module.
    m_hResourceModule = nullptr;
    return 1;
}
