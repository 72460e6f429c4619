// Italian: the texts compiled into the Italian deliverables, and their version translation
// (language 0x0410, code page 1200).
#include "language.h"
#include "../language_data.h"
#include "winres.h"

// Fixed lengths: two gamma names, two colour corrections, four roll tensions, five platen gaps,
// twelve colour papers and eight monochrome papers. The help file name ends with the same "it" as
// .code, and each media form name starts with an underscore. quality_high matches
// quality_selection in the Italian dialogs, and status_current_page matches current_page_label in
// the Italian string table, so edits to either side of a pair belong on both. status_title_copies
// keeps exactly one %d.
constexpr Language_Data kLanguage{
    .code = u"it",
    .help_file = u"drv_vorta_PLW8800_it.chm",
    .media_forms = {.roll_portrait = u"_Carta_Rotolo_Verticale",
                    .roll_landscape = u"_Carta_Rotolo_Orizzontale",
                    .save_roll = u"_Carta_Rotolo_Risparmio",
                    .borderless_portrait = u"_Rotolo_Senza_Margini_Verticale",
                    .borderless_landscape = u"_Rotolo_Senza_Margini_Orizzontale",
                    .manual_feed = u"_Alimentazione_Manuale"},
    .gamma_names = {u"1.8", u"2.2"},
    .color_correction_names = {u"VORTA Standard (sRGB)", u"Tabelle e grafici"},
    .roll_tension_names = {u"Auto", u"Normale", u"Alta", u"Molto alta"},
    .platen_gap_names = {u"Auto", u"Più ampia", u"Ampia", u"Standard", u"Stretta"},
    .color_paper_types = {u"Carta bond", u"Carta bond (disegno al tratto)", u"Carta opaca leggera",
                          u"Carta opaca leggera (disegno al tratto)",
                          u"Carta patinata per getto d'inchiostro",
                          u"Carta opaca pesante / Carta opaca museale", u"Carta traslucida",
                          u"Carta traslucida <uso leggero>", u"Carta fotografica lucida (170)",
                          u"Carta fotografica satinata (170)", u"Carta fotografica lucida",
                          u"Carta fotografica satinata"},
    .mono_paper_types = {u"Carta bond", u"Carta bond (disegno al tratto)", u"Carta opaca leggera",
                         u"Carta opaca leggera (disegno al tratto)",
                         u"Carta patinata per getto d'inchiostro",
                         u"Carta opaca pesante / Carta opaca museale", u"Carta traslucida",
                         u"Carta traslucida <uso leggero>"},
    .quality_fast = u"Selezione qualità: veloce",
    .quality_high = u"Selezione qualità: alta",
    .renderer_missing_text = u"X_RBM7C4.DLL non è installato.",
    .renderer_missing_caption = u"Errore grave dell'host",
    .spooler_error = u"Errore dello spooler",
    .unidentified_error = u"Si è verificato un errore. Impossibile determinarne la causa.",
    .incorrect_handle = u"È stato usato un handle non corretto.",
    .memory_write_failure = u"Scrittura in memoria non riuscita.",
    .call_procedure_violation = u"Violazione della procedura di chiamata API",
    .other_error = u"Altro errore",
    .status_title_copies = u"Stato dello spool di stampa (%d copie)",
    .status_current_page = u"Pagina corrente",
};
// static_assert runs this check while compiling and fails the build with the message when it
// returns false, so a table it rejects cannot be built.
static_assert(language_data_complete(kLanguage), "a text of the language is missing or empty");
// The eight monochrome names here are the first eight colour names, unchanged and in the same
// order, from "Carta bond" to "Carta traslucida <uso leggero>".
static_assert(monochrome_papers_copy_color_papers(kLanguage),
              "a monochrome paper name differs from the colour paper name it copies");

// 0x0410 is the Windows language ID for Italian (Italy). Code page 1200 marks Unicode (UTF-16)
// text in a version translation.
VORTA_DECLARE_VERSION_BLOCK(1, {version_translation({.language = 0x0410, .code_page = 1200})}, 1, 0,
                            0, 0);
