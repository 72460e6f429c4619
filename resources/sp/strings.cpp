// String table, spool-status dialogs and bitmaps of the Spanish resource module.
#include "winres.h"

#include "../spool_status.h"

namespace {

VORTA_SPOOL_STATUS_DIALOGS(u"Estado de la cola de impresión", u"Número de copias", u"Página actual");

const VORTA_RESOURCE kResources[] = {
    VORTA_STRING_RESOURCE(2, u" - por %s"),
    VORTA_STRING_RESOURCE(100, u"ERROR INTERNO - Asignación de memoria"),
    VORTA_STRING_RESOURCE(101, u"ERROR INTERNO - Puntero NULL inesperado"),
    VORTA_STRING_RESOURCE(102, u"ERROR INTERNO - Error al inicializar el dispositivo"),
    VORTA_STRING_RESOURCE(103, u"ERROR INTERNO - Error al inicializar el controlador"),
    VORTA_STRING_RESOURCE(104,
                          u"Error al cargar la DLL de escritura de archivos del motor de imágenes"),
    VORTA_STRING_RESOURCE(107, u"Motor de imágenes: error al crear la imagen principal"),
    VORTA_STRING_RESOURCE(108, u"Motor de imágenes: la imagen no es válida"),
    VORTA_STRING_RESOURCE(109, u"Motor de imágenes: error al crear el contexto de escritura"),
    VORTA_STRING_RESOURCE(115, u"Error al instalar la paleta del renderizador"),
    VORTA_STRING_RESOURCE(116, u"Sistema de color o profundidad de paleta no válidos"),
    VORTA_SPOOL_STATUS_RESOURCES,
};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
