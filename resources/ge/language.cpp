// German: the texts compiled into the German deliverables, and their version translation
// (language 0x0407, code page 1200).
#include "language.h"
#include "../language_data.h"
#include "winres.h"

// The lengths fixed here are two gamma names, two colour corrections, four roll tensions, five
// platen gaps, twelve colour papers and eight monochrome papers. .code is "ge", and the help file
// name ends with that same code. Each media form name starts with an underscore. quality_high
// equals quality_selection in the German dialogs, and status_current_page equals
// current_page_label in the German string table. Keep those pairs in step. status_title_copies
// keeps one %d.
constexpr Language_Data kLanguage{
    .code = u"ge",
    .help_file = u"drv_vorta_PLW8800_ge.chm",
    .media_forms = {.roll_portrait = u"_Rollenpapier_Hochformat",
                    .roll_landscape = u"_Rollenpapier_Querformat",
                    .save_roll = u"_Rollenpapier_Sparmodus",
                    .borderless_portrait = u"_Rolle_Randlos_Hochformat",
                    .borderless_landscape = u"_Rolle_Randlos_Querformat",
                    .manual_feed = u"_Manueller_Einzug"},
    .gamma_names = {u"1.8", u"2.2"},
    .color_correction_names = {u"VORTA Standard (sRGB)", u"Tabellen und Diagramme"},
    .roll_tension_names = {u"Auto", u"Normal", u"Hoch", u"Sehr hoch"},
    .platen_gap_names = {u"Auto", u"Breiter", u"Breit", u"Standard", u"Schmal"},
    .color_paper_types = {u"Bondpapier", u"Bondpapier (Strichzeichnung)", u"Leichtes Mattpapier",
                          u"Leichtes Mattpapier (Strichzeichnung)", u"Beschichtetes Inkjet-Papier",
                          u"Schweres Mattpapier / Museum-Mattpapier", u"Transparentpapier",
                          u"Transparentpapier <geringe Beanspruchung>",
                          u"Glänzendes Fotopapier (170)", u"Seidenmattes Fotopapier (170)",
                          u"Glänzendes Fotopapier", u"Seidenmattes Fotopapier"},
    .mono_paper_types = {u"Bondpapier", u"Bondpapier (Strichzeichnung)", u"Leichtes Mattpapier",
                         u"Leichtes Mattpapier (Strichzeichnung)", u"Beschichtetes Inkjet-Papier",
                         u"Schweres Mattpapier / Museum-Mattpapier", u"Transparentpapier",
                         u"Transparentpapier <geringe Beanspruchung>"},
    .quality_fast = u"Qualitätsauswahl: Schnell",
    .quality_high = u"Qualitätsauswahl: Hoch",
    .renderer_missing_text = u"X_RBM7C4.DLL ist nicht installiert.",
    .renderer_missing_caption = u"Schwerer Hostfehler",
    .spooler_error = u"Spoolerfehler",
    .unidentified_error = u"Ein Fehler ist aufgetreten. Die Ursache kann nicht ermittelt werden.",
    .incorrect_handle = u"Ungültiges Handle verwendet.",
    .memory_write_failure = u"Schreiben in den Speicher fehlgeschlagen.",
    .call_procedure_violation = u"Verletzung der API-Aufrufprozedur",
    .other_error = u"Sonstiger Fehler",
    .status_title_copies = u"Druckspoolerstatus (%d Kopien)",
    .status_current_page = u"Aktuelle Seite",
};
// Checked at compile time: a false result stops the build with this message, so a table this check
// rejects cannot be built.
static_assert(language_data_complete(kLanguage), "a text of the language is missing or empty");
// Here the eight monochrome entries repeat the first eight colour entries verbatim and in order,
// for example "Bondpapier" at both first positions.
static_assert(monochrome_papers_copy_color_papers(kLanguage),
              "a monochrome paper name differs from the colour paper name it copies");

// 0x0407 is the Windows language ID for German (Germany). Code page 1200 denotes Unicode (UTF-16)
// text in a version translation.
VORTA_DECLARE_VERSION_BLOCK(1, {version_translation({.language = 0x0407, .code_page = 1200})}, 1, 0,
                            0, 0);
