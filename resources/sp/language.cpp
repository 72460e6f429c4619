// Spanish: the texts compiled into the Spanish deliverables, and their version translation
// (language 0x0C0A, code page 1200).
#include "language.h"
#include "../language_data.h"
#include "winres.h"

// Each pointer field must point at a non-empty text. A shorter list leaves null entries at its
// end, which the check below rejects. Unlike the Korean and Chinese files, the paper forms are
// Spanish. They keep the leading underscore and are written without accents, as in
// _Rollo_Sin_Margenes_Vertical and _Alimentacion_Manual, while every other text uses accented
// letters. The twelve colour papers end with the four photo papers, and the monochrome list
// repeats only the first eight. status_title_copies must keep its %d.
constexpr Language_Data kLanguage{
    .code = u"sp",
    .help_file = u"drv_vorta_PLW8800_sp.chm",
    .media_forms = {.roll_portrait = u"_Papel_Rollo_Vertical",
                    .roll_landscape = u"_Papel_Rollo_Horizontal",
                    .save_roll = u"_Papel_Rollo_Ahorro",
                    .borderless_portrait = u"_Rollo_Sin_Margenes_Vertical",
                    .borderless_landscape = u"_Rollo_Sin_Margenes_Horizontal",
                    .manual_feed = u"_Alimentacion_Manual"},
    .gamma_names = {u"1.8", u"2.2"},
    .color_correction_names = {u"VORTA Estándar (sRGB)", u"Tablas y gráficos"},
    .roll_tension_names = {u"Auto", u"Normal", u"Alta", u"Muy alta"},
    .platen_gap_names = {u"Auto", u"Más ancha", u"Ancha", u"Estándar", u"Estrecha"},
    .color_paper_types = {u"Papel bond", u"Papel bond (dibujo lineal)", u"Papel mate ligero",
                          u"Papel mate ligero (dibujo lineal)",
                          u"Papel estucado para inyección de tinta",
                          u"Papel mate grueso / Papel mate de museo", u"Papel traslúcido",
                          u"Papel traslúcido <uso ligero>", u"Papel fotográfico brillante (170)",
                          u"Papel fotográfico satinado (170)", u"Papel fotográfico brillante",
                          u"Papel fotográfico satinado"},
    .mono_paper_types = {u"Papel bond", u"Papel bond (dibujo lineal)", u"Papel mate ligero",
                         u"Papel mate ligero (dibujo lineal)",
                         u"Papel estucado para inyección de tinta",
                         u"Papel mate grueso / Papel mate de museo", u"Papel traslúcido",
                         u"Papel traslúcido <uso ligero>"},
    .quality_fast = u"Selección de calidad: rápida",
    .quality_high = u"Selección de calidad: alta",
    .renderer_missing_text = u"X_RBM7C4.DLL no está instalado.",
    .renderer_missing_caption = u"Error grave del host",
    .spooler_error = u"Error de la cola de impresión",
    .unidentified_error = u"Se ha producido un error. No se puede determinar la causa.",
    .incorrect_handle = u"Se ha usado un identificador incorrecto.",
    .memory_write_failure = u"No se pudo escribir en la memoria.",
    .call_procedure_violation = u"Infracción del procedimiento de llamada a la API",
    .other_error = u"Otro error",
    .status_title_copies = u"Estado de la cola de impresión (%d copias)",
    .status_current_page = u"Página actual",
};
// Checks during compilation that each of the twenty single texts, and every entry of the six
// lists, is present and not empty.
static_assert(language_data_complete(kLanguage), "a text of the language is missing or empty");
// Compares each monochrome name with the colour name at the same index, code unit by code unit.
// For example, Papel traslúcido <uso ligero> at index 7 must be written identically in both lists,
// accents included.
static_assert(monochrome_papers_copy_color_papers(kLanguage),
              "a monochrome paper name differs from the colour paper name it copies");

// The code page goes in the high word and the language in the low word: (1200 << 16) | 0x0C0A =
// 0x04B00C0A.
VORTA_DECLARE_VERSION_BLOCK(1, {version_translation({.language = 0x0C0A, .code_page = 1200})}, 1, 0,
                            0, 0);
