// The texts and codes of the user-interface language that a build is made for. Each language is a
// unit of its own under resources/<language>/, linked into the deliverables of that language; the
// English texts are the reference, the others translate them.
#pragma once

#include <cstdint>

struct Language_Data
{
    // The language code of the deliverable names and the help file: en, fr, it, sp, ge, sc, tc, ko.
    const char16_t* code;
    // The help file opened through the host, "drv_vorta_PLW8800_<code>.chm".
    const char16_t* help_file;

    // The paper forms of the media size names: a media size name is a paper size ("A4", "ANSI_B",
    // ...) followed by one of these. They match the media size names of the language's model file.
    struct Media_Forms
    {
        const char16_t* roll_portrait;        // "_Roll_Paper_Portrait"
        const char16_t* roll_landscape;       // "_Roll_Paper_Landscape"
        const char16_t* save_roll;            // "_Save_Roll_Paper"
        const char16_t* borderless_portrait;  // "_Roll_Borderless_Portrait"
        const char16_t* borderless_landscape; // "_Roll_Borderless_Landscape"
        const char16_t* manual_feed;          // "_Manual_Feed"
    } media_forms;

    // Names of the value lists, in list order.
    const char16_t* gamma_names[2];            // "1.8", "2.2"
    const char16_t* color_correction_names[2]; // "VORTA Standard (sRGB)", "Charts and Graphs"
    const char16_t* roll_tension_names[4];     // "Auto", "Normal", "High", "Extra High"
    const char16_t* platen_gap_names[5];       // "Auto", "Wider", "Wide", "Standard", "Narrow"

    // Paper types: the colour list (matte black ink, colour) and the monochrome list, which is the
    // colour list's first eight papers under the same names (checked at compile time).
    const char16_t* color_paper_types[12];
    const char16_t* mono_paper_types[8];
    // The quality shown for exactly 360 dpi and for every other resolution.
    const char16_t* quality_fast; // "Quality Selection: Fast"
    const char16_t* quality_high; // "Quality Selection: High"

    // The message box shown when the band renderer cannot be loaded.
    const char16_t* renderer_missing_text;    // "X_RBM7C4.DLL has not been installed."
    const char16_t* renderer_missing_caption; // "Serious host error"

    // Texts of the band renderer's result codes.
    const char16_t* spooler_error; // -15 "Spooler Error"
    const char16_t*
        unidentified_error; // -10 "An error has occurred. The cause cannot be identified."
    const char16_t* incorrect_handle;         // -5 "Incorrect handle used."
    const char16_t* memory_write_failure;     // -4 "Failed to write to memory."
    const char16_t* call_procedure_violation; // -2 "API Call Procedure Violation"
    const char16_t* other_error;              // any other code: "Other Error"

    // The spool-status dialog's texts set at run time.
    const char16_t* status_title_copies; // "Print Spool Status (%d Copies)"
    const char16_t* status_current_page; // "Current Page"
};

extern const Language_Data kLanguage;
