// French: the texts compiled into the French deliverables, and their version translation
// (language 0x040C, code page 1200).
#include "language.h"
#include "../language_data.h"
#include "winres.h"

// The list lengths here are two gamma names, two colour corrections, four roll tensions, five
// platen gaps, twelve colour papers and eight monochrome papers. The help file name ends in the
// same code as .code, and every media form name begins with an underscore. quality_high matches
// quality_selection in the French dialogs, and status_current_page matches current_page_label in
// the French string table. Change those pairs together. status_title_copies keeps one %d, as in
// the other languages.
constexpr Language_Data kLanguage{
    .code = u"fr",
    .help_file = u"drv_vorta_PLW8800_fr.chm",
    .media_forms = {.roll_portrait = u"_Papier_Rouleau_Portrait",
                    .roll_landscape = u"_Papier_Rouleau_Paysage",
                    .save_roll = u"_Rouleau_Economique",
                    .borderless_portrait = u"_Rouleau_Sans_Marges_Portrait",
                    .borderless_landscape = u"_Rouleau_Sans_Marges_Paysage",
                    .manual_feed = u"_Alimentation_Manuelle"},
    .gamma_names = {u"1.8", u"2.2"},
    .color_correction_names = {u"VORTA Standard (sRVB)", u"Tableaux et graphiques"},
    .roll_tension_names = {u"Auto", u"Normale", u"Élevée", u"Très élevée"},
    .platen_gap_names = {u"Auto", u"Plus large", u"Large", u"Standard", u"Étroit"},
    .color_paper_types = {u"Papier bond", u"Papier bond (dessin au trait)", u"Papier mat léger",
                          u"Papier mat léger (dessin au trait)", u"Papier jet d'encre couché",
                          u"Papier mat épais / Papier mat musée", u"Papier calque",
                          u"Papier calque <usage léger>", u"Papier photo brillant (170)",
                          u"Papier photo satiné (170)", u"Papier photo brillant",
                          u"Papier photo satiné"},
    .mono_paper_types = {u"Papier bond", u"Papier bond (dessin au trait)", u"Papier mat léger",
                         u"Papier mat léger (dessin au trait)", u"Papier jet d'encre couché",
                         u"Papier mat épais / Papier mat musée", u"Papier calque",
                         u"Papier calque <usage léger>"},
    .quality_fast = u"Sélection de la qualité : rapide",
    .quality_high = u"Sélection de la qualité : élevée",
    .renderer_missing_text = u"X_RBM7C4.DLL n'a pas été installé.",
    .renderer_missing_caption = u"Erreur grave de l'hôte",
    .spooler_error = u"Erreur du spouleur",
    .unidentified_error = u"Une erreur s'est produite. La cause ne peut pas être déterminée.",
    .incorrect_handle = u"Descripteur incorrect utilisé.",
    .memory_write_failure = u"Échec de l'écriture en mémoire.",
    .call_procedure_violation = u"Violation de la procédure d'appel de l'API",
    .other_error = u"Autre erreur",
    .status_title_copies = u"État du spouleur d'impression (%d copies)",
    .status_current_page = u"Page en cours",
};
// static_assert evaluates this at compile time and stops the build whenever it returns false, so a
// table it rejects cannot be built.
static_assert(language_data_complete(kLanguage), "a text of the language is missing or empty");
// In this table the eight monochrome names are exactly the first eight colour names, in the same
// order.
static_assert(monochrome_papers_copy_color_papers(kLanguage),
              "a monochrome paper name differs from the colour paper name it copies");

// 0x040C is the Windows language ID for French (France). Code page 1200 marks Unicode (UTF-16)
// text in a version translation.
VORTA_DECLARE_VERSION_BLOCK(1, {version_translation({.language = 0x040C, .code_page = 1200})}, 1, 0,
                            0, 0);
