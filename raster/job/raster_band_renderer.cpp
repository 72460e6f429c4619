// The band renderer's module, entry points and result texts. See raster_band_renderer.h.
#include "raster_band_renderer.h"

#include "host_error.h"
#include "language.h"

namespace {

// The module's file name; band_renderer_path appends it directly to the folder, so the folder must
// already end in a separator.
constexpr const char16_t* kRendererModuleName = u"X_RBM7C4.DLL";

bool is_separator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

bool is_absolute_folder(const std::u16string& folder)
{
    // A trailing separator is required because nothing is inserted between folder and name:
    // "C:\mods" is refused, while "C:\mods\" gives "C:\mods\X_RBM7C4.DLL".
    if (folder.empty() || !is_separator(folder.back()))
        return false;
    // "\..." and "/..." (a network path "\\server\share\" included), or "X:\...".
    if (is_separator(folder[0]))
        return true;
    const char16_t drive = folder[0];
    const bool letter = (drive >= u'A' && drive <= u'Z') || (drive >= u'a' && drive <= u'z');
    // The size test comes first, so folder[1] and folder[2] are read only when they exist: "C:\"
    // passes, while "C:" fails on the missing separator.
    return folder.size() >= 3 && letter && folder[1] == u':' && is_separator(folder[2]);
}

// An export as the typed entry point it is; the call then goes through the right type. Through
// void (*)(), the generic function pointer type from which any function type may be cast.
template <class Entry> Entry typed(FARPROC address)
{
    return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(address));
}

} // namespace

HT_String band_renderer_path(const HT_String& folder)
{
    // An empty result means the folder was refused; load treats it as failure and never calls
    // LoadLibraryW.
    if (!is_absolute_folder(folder.text()))
        return HT_String();
    HT_String path = folder;
    path += kRendererModuleName;
    return path;
}

bool Band_Renderer_Module::load(const HT_String& folder)
{
    // Freeing first means a failed load leaves no module and no stale entry points from the
    // previous one.
    unload();
    const HT_String path = band_renderer_path(folder);
    if (path.empty())
        return false;
    m_module = LoadLibraryW(path.str());
    return m_module != nullptr;
}

bool Band_Renderer_Module::look_up_entry_points()
{
    // Cleared up front, so any failure below returns with every entry point null.
    m_entry_points = Band_Renderer_Entry_Points();
    if (!m_module)
        return false;
    Band_Renderer_Entry_Points found;
    found.init_job = typed<RBM_Init_Job>(GetProcAddress(m_module, kInitJobName));
    found.init_page = typed<RBM_Init_Page>(GetProcAddress(m_module, kInitPageName));
    found.band_out = typed<RBM_Band_Out>(GetProcAddress(m_module, kBandOutName));
    found.terminate_page = typed<RBM_Terminate_Page>(GetProcAddress(m_module, kTerminatePageName));
    found.destroy_job = typed<RBM_Destroy_Job>(GetProcAddress(m_module, kDestroyJobName));
    // These two stay untyped FARPROC because they are only checked for presence.
    found.reset_job = GetProcAddress(m_module, kResetJobName);
    found.terminate_page_ex = GetProcAddress(m_module, kTerminatePageExName);
    if (!found.init_job || !found.init_page || !found.band_out || !found.terminate_page ||
        !found.destroy_job || !found.reset_job || !found.terminate_page_ex)
        return false;
    // Kept only after all seven lookups succeed.
    m_entry_points = found;
    return true;
}

void Band_Renderer_Module::unload()
{
    m_entry_points = Band_Renderer_Entry_Points();
    if (m_module) {
        FreeLibrary(m_module);
        // Resetting to null lets the destructor's later unload do nothing instead of freeing
        // again.
        m_module = nullptr;
    }
}

void get_spooler_error_text(int32_t code, HT_String& text)
{
    // Codes without a case of their own keep this default.
    text = kLanguage.other_error;
    switch (code) {
    case RBM_RESULT_SPOOLER_ERROR:
        text = kLanguage.spooler_error;
        break;
    case RBM_RESULT_UNIDENTIFIED_ERROR:
        text = kLanguage.unidentified_error;
        break;
    case RBM_RESULT_INCORRECT_HANDLE:
        text = kLanguage.incorrect_handle;
        break;
    case RBM_RESULT_MEMORY_WRITE_FAILURE:
        text = kLanguage.memory_write_failure;
        break;
    case RBM_RESULT_CALL_PROCEDURE_VIOLATION:
        text = kLanguage.call_procedure_violation;
        break;
    default:
        break;
    }
}

void raise_band_renderer_error(int32_t code)
{
    HT_String text;
    get_spooler_error_text(code, text);
    raise_error(MSG_FILE_WRITER_LOAD_FAILURE, u"RASTER_Driver::end_picture", text, kRasterRevision);
}
