// Spanish: the texts compiled into the Spanish deliverables, and their version translation
// (language 0x0C0A, code page 1200).
#include "language.h"
#include "winres.h"

const Language_Data kLanguage = {
    u"sp",
    u"drv_vorta_PLW8800_sp.chm",
    {u"_Papel_Rollo_Vertical", u"_Papel_Rollo_Horizontal", u"_Papel_Rollo_Ahorro",
     u"_Rollo_Sin_Margenes_Vertical", u"_Rollo_Sin_Margenes_Horizontal", u"_Alimentacion_Manual"},
    {u"1.8", u"2.2"},
    {u"VORTA Estándar (sRGB)", u"Tablas y gráficos"},
    {u"Auto", u"Normal", u"Alta", u"Muy alta"},
    {u"Auto", u"Más ancha", u"Ancha", u"Estándar", u"Estrecha"},
    {u"Papel bond", u"Papel bond (dibujo lineal)", u"Papel mate ligero",
     u"Papel mate ligero (dibujo lineal)", u"Papel estucado para inyección de tinta",
     u"Papel mate grueso / Papel mate de museo", u"Papel traslúcido",
     u"Papel traslúcido <uso ligero>", u"Papel fotográfico brillante (170)",
     u"Papel fotográfico satinado (170)", u"Papel fotográfico brillante",
     u"Papel fotográfico satinado"},
    {u"Papel bond", u"Papel bond (dibujo lineal)", u"Papel mate ligero",
     u"Papel mate ligero (dibujo lineal)", u"Papel estucado para inyección de tinta",
     u"Papel mate grueso / Papel mate de museo", u"Papel traslúcido",
     u"Papel traslúcido <uso ligero>"},
    u"Selección de calidad: rápida",
    u"Selección de calidad: alta",
    u"X_RBM7C4.DLL no está instalado.",
    u"Error grave del host",
    u"Error de la cola de impresión",
    u"Se ha producido un error. No se puede determinar la causa.",
    u"Se ha usado un identificador incorrecto.",
    u"No se pudo escribir en la memoria.",
    u"Infracción del procedimiento de llamada a la API",
    u"Otro error",
    u"Estado de la cola de impresión (%d copias)",
    u"Página actual",
};

VORTA_DECLARE_VERSION_BLOCK(1, {0x04B00C0A}, 1, 0, 0, 0);
