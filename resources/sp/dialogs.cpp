// Spanish: the driver module's own resources, the custom properties and paper configuration
// dialogs and their strings.
#include "../custom_dialogs.h"

namespace {

// Adjacent literals join into one text at compile time, so the breaks between them are not line
// breaks. In definitions_incorrect, the space after "Se" keeps it apart from "usarán" once joined,
// and only \n starts a new line. The \n\n in export_not_saved leaves an empty line between its two
// sentences. The two filter texts give a description and the *.rz_ pattern between pipes and close
// with a doubled pipe. filter_format puts %s where filter_text names vortaPLW8800.rz_.
// quality_selection reads the same as quality_high in language.cpp. The runs of spaces in
// suction_scale belong to the text and are kept as written.
constexpr custom_dialogs::Texts kTexts{
    .custom_caption = u"Propiedades personalizadas de VORTA",
    .conversion_group = u"Conversión de colores de impresión",
    .apply_conversion = u"Aplicar conversión de colores",
    .convert_all_to_black = u"Convertir todo a negro",
    .substitution_group = u"Sustitución",
    .original_screen_color = u"Color original en pantalla",
    .print_converted_color = u"Color que se imprime",
    .apply_row = u"Aplicar",
    .print_settings_group = u"Ajustes de impresión",
    .paper_type = u"Tipo de papel",
    .bidirectional_printing = u"Impresión bidireccional",
    .mode_settings_group = u"Ajustes de modo",
    .quality_selection = u"Selección de calidad: alta",
    .paper_config_button = u"Config. papel...",
    .gamma = u"Gamma",
    .import_button = u"Importar...",
    .export_button = u"Exportar...",
    .ok = u"Aceptar",
    .cancel = u"Cancelar",
    .help = u"Ayuda",

    .paper_config_caption = u"Configuración del papel",
    .color_density_group = u"Densidad del color",
    .drying_time_group = u"Tiempo de secado por página",
    .drying_time_unit = u"(1 seg.)",
    .feed_adjustment_group = u"Ajuste del avance del papel",
    .paper_thickness_group = u"Grosor del papel",
    .paper_suction_group = u"Succión del papel",
    .suction_scale = u"Estándar   -1     -2     -3      -4",
    .back_tension_group = u"Tensión posterior del papel en rollo",
    .platen_gap_group = u"Separación de la platina",
    .reset_to_defaults = u"Valores predeterminados",

    .white = u"Blanco",
    .red = u"Rojo",
    .yellow = u"Amarillo",
    .green = u"Verde",
    .cyan = u"Cian",
    .blue = u"Azul",
    .magenta = u"Magenta",
    .black = u"Negro",
    .other_colors = u"Otros colores",

    .custom_error_title = u"Error de propiedades personalizadas",
    .definitions_incorrect = u"El contenido del archivo de definiciones no es correcto.\nSe "
                             u"usarán los valores predeterminados.",
    .import_selected_file = u"No se puede importar el archivo seleccionado.",
    .import_file_kind = u"No se puede importar este tipo de archivo.",
    .import_cannot_read = u"No se puede leer el archivo seleccionado.",
    .import_incorrect = u"El contenido del archivo seleccionado no es correcto.",
    .export_not_saved =
        u"No se puede exportar hasta que se hayan establecido las propiedades personalizadas.\n\n"
        u"Pulse el botón Aceptar para cerrar las propiedades personalizadas,\ny vuelva a abrirlas "
        u"para exportar.",
    .export_folder = u"La carpeta seleccionada no se puede usar para exportar.",
    .filter_format = u"Definiciones avanzadas (%s)|*.rz_||",
    .filter_text = u"Definiciones avanzadas (vortaPLW8800.rz_)|*.rz_||",
    .import_title = u"Seleccione el archivo de definiciones avanzadas que desea importar",
    .export_title = u"Seleccione una carpeta",
    .no_working_folder = u"No se puede usar la carpeta temporal. Las definiciones avanzadas no se "
                         u"pueden importar ni exportar.",
    .import_write_failed =
        u"No se pueden guardar las definiciones avanzadas. No se ha importado nada.",
    .export_copy_failed =
        u"No se pueden copiar las definiciones avanzadas en la carpeta seleccionada.",
    .definitions_unreadable =
        u"No se puede leer el archivo de definiciones.\nSe usarán los valores predeterminados; "
        u"el archivo no se modifica.",
    .definitions_not_saved =
        u"No se puede guardar el archivo de definiciones.\nSe ha aplicado la configuración, pero "
        u"no se han guardado las definiciones avanzadas.",
    .export_save_failed =
        u"No se puede exportar porque no se han podido guardar las definiciones avanzadas.",
    .export_unreadable =
        u"No se puede exportar porque no se puede leer el archivo de definiciones.",
};

VORTA_CUSTOM_DIALOGS(kTexts);

// A constexpr array, so every entry is formed from kTexts while compiling.
constexpr VORTA_RESOURCE kResources[] = {VORTA_CUSTOM_DIALOG_RESOURCES(kTexts)};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
