// The band renderer X_RBM7C4.DLL as the driver uses it: a module in the print-module folder whose
// seven entry points are looked up by name, and the texts of its result codes. The module's
// interface itself (entry points, names, result codes, write callback) is band_renderer.h, which
// the stand-in module of this tree exports.
//
// Band_Renderer_Module owns one load of the module: it loads it by its full path only, and frees it
// when it goes, so a picture's end that raises on the way cannot leave the module loaded.
#pragma once

#include <cstdint>

#include "band_renderer.h"
#include "hstring.h"
#include "job_records.h"
#include "windows.h"

struct Band_Renderer_Entry_Points
{
    RBM_Init_Job init_job = nullptr;
    RBM_Init_Page init_page = nullptr;
    RBM_Band_Out band_out = nullptr;
    RBM_Terminate_Page terminate_page = nullptr;
    RBM_Destroy_Job destroy_job = nullptr;
    // Looked up with the others, so that a module lacking them counts as incomplete, but never
    // called: the driver has no use for them and relies on nothing about their arguments.
    FARPROC reset_job = nullptr;
    FARPROC terminate_page_ex = nullptr;
};

// The full path of the band renderer in a print-module folder: the folder followed by
// "X_RBM7C4.DLL". Only an absolute folder ending in a separator gives one ("\", "/", a drive
// letter with ":" and a separator, or a network path); any other folder, the empty one included,
// gives the empty text, so that the module is never looked for by a bare or relative name.
HT_String band_renderer_path(const HT_String& folder);

class Band_Renderer_Module
{
public:
    Band_Renderer_Module() = default;
    ~Band_Renderer_Module() { unload(); }
    Band_Renderer_Module(const Band_Renderer_Module&) = delete;
    Band_Renderer_Module& operator=(const Band_Renderer_Module&) = delete;

    // Loads the band renderer of the print-module folder (see band_renderer_path), after freeing
    // the module this owner held. False when the folder gives no path or the module cannot be
    // loaded.
    bool load(const HT_String& folder);
    // Looks up the seven entry points. False, with none kept, when the module is not loaded or
    // lacks any of them.
    bool look_up_entry_points();
    // Frees the module and forgets its entry points; nothing happens when none is loaded.
    void unload();

    bool is_loaded() const { return m_module != nullptr; }
    HMODULE handle() const { return m_module; }
    // Null pointers until look_up_entry_points has succeeded.
    const Band_Renderer_Entry_Points& entry_points() const { return m_entry_points; }

private:
    HMODULE m_module = nullptr;
    Band_Renderer_Entry_Points m_entry_points;
};

// The text of a result code in the deliverable's language: "Other Error", replaced for the codes
// that have a text of their own.
void get_spooler_error_text(int32_t code, HT_String& text);

// Raises the failure of a band renderer call: host error 104 ("Image Engine File Writer DLL load
// failure") at the picture's end, with the text of the result code as its detail.
[[noreturn]] void raise_band_renderer_error(int32_t code);
