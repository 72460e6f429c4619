// String table, spool-status dialogs and bitmaps of the English resource module.
#include "winres.h"

#include "../spool_status.h"

namespace {

VORTA_SPOOL_STATUS_DIALOGS(u"Print Spool Status", u"Number of Copies", u"Current Page");

const VORTA_RESOURCE kResources[] = {
    VORTA_STRING_RESOURCE(2, u" - by %s"),
    VORTA_STRING_RESOURCE(100, u"INTERNAL ERROR - Memory allocation"),
    VORTA_STRING_RESOURCE(101, u"INTERNAL ERROR - Unexpected NULL pointer"),
    VORTA_STRING_RESOURCE(102, u"INTERNAL ERROR - Device initialization failure"),
    VORTA_STRING_RESOURCE(103, u"INTERNAL ERROR - Driver initialization failure"),
    VORTA_STRING_RESOURCE(104, u"Image Engine File Writer DLL load failure"),
    VORTA_STRING_RESOURCE(107, u"Image Engine main image creation failure"),
    VORTA_STRING_RESOURCE(108, u"Image Engine: Image is invalid"),
    VORTA_STRING_RESOURCE(109, u"Image Engine make write context failure"),
    VORTA_STRING_RESOURCE(115, u"Renderer palette install failure"),
    VORTA_STRING_RESOURCE(116, u"Invalid color system or palette depth"),
    VORTA_SPOOL_STATUS_RESOURCES,
};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
