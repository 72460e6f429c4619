// English: the texts compiled into the English deliverables, and their version translation
// (language 0x0409, code page 1200).
#include "language.h"
#include "../language_data.h"
#include "winres.h"

// The lists hold two gamma names, two colour-correction names, four back-tension names and five
// platen-gap names. The monochrome papers repeat the first eight colour papers word for word, and
// the four photo stocks appear only among the colour papers. The quality texts use a colon, unlike
// the dialog's placeholder text, and status_title_copies keeps one %d.
constexpr Language_Data kLanguage{
    .code = u"en",
    .help_file = u"drv_vorta_PLW8800_en.chm",
    .media_forms = {.roll_portrait = u"_Roll_Paper_Portrait",
                    .roll_landscape = u"_Roll_Paper_Landscape",
                    .save_roll = u"_Save_Roll_Paper",
                    .borderless_portrait = u"_Roll_Borderless_Portrait",
                    .borderless_landscape = u"_Roll_Borderless_Landscape",
                    .manual_feed = u"_Manual_Feed"},
    .gamma_names = {u"1.8", u"2.2"},
    .color_correction_names = {u"VORTA Standard (sRGB)", u"Charts and Graphs"},
    .roll_tension_names = {u"Auto", u"Normal", u"High", u"Extra High"},
    .platen_gap_names = {u"Auto", u"Wider", u"Wide", u"Standard", u"Narrow"},
    .color_paper_types = {u"Bond Paper", u"Bond Paper (line drawing)", u"Light Matte Paper",
                          u"Light Matte Paper (line drawing)", u"Coated Inkjet Paper",
                          u"Heavy Matte Paper / Museum Matte Paper", u"Translucent Paper",
                          u"Translucent Paper <Low Duty>", u"Bright Gloss Photo Stock (170)",
                          u"Bright Satin Photo Stock (170)", u"Bright Gloss Photo Stock",
                          u"Bright Satin Photo Stock"},
    .mono_paper_types = {u"Bond Paper", u"Bond Paper (line drawing)", u"Light Matte Paper",
                         u"Light Matte Paper (line drawing)", u"Coated Inkjet Paper",
                         u"Heavy Matte Paper / Museum Matte Paper", u"Translucent Paper",
                         u"Translucent Paper <Low Duty>"},
    .quality_fast = u"Quality Selection: Fast",
    .quality_high = u"Quality Selection: High",
    .renderer_missing_text = u"X_RBM7C4.DLL has not been installed.",
    .renderer_missing_caption = u"Serious host error",
    .spooler_error = u"Spooler Error",
    .unidentified_error = u"An error has occurred. The cause cannot be identified.",
    .incorrect_handle = u"Incorrect handle used.",
    .memory_write_failure = u"Failed to write to memory.",
    .call_procedure_violation = u"API Call Procedure Violation",
    .other_error = u"Other Error",
    .status_title_copies = u"Print Spool Status (%d Copies)",
    .status_current_page = u"Current Page",
};
// Stops the build with this message when language_data_complete returns false for kLanguage, which
// must therefore be evaluable at compile time.
static_assert(language_data_complete(kLanguage), "a text of the language is missing or empty");
// There are 12 colour names and 8 monochrome names here, and each monochrome name matches the
// colour name at the same index.
static_assert(monochrome_papers_copy_color_papers(kLanguage),
              "a monochrome paper name differs from the colour paper name it copies");

// Code page 1200 is the UTF-16 code page of Windows, matching the char16_t texts, and 0x0409 is
// the Windows language identifier for US English.
VORTA_DECLARE_VERSION_BLOCK(1, {version_translation({.language = 0x0409, .code_page = 1200})}, 1, 0,
                            0, 0);
