// French: the texts compiled into the French deliverables, and their version translation
// (language 0x040C, code page 1200).
#include "language.h"
#include "winres.h"

const Language_Data kLanguage = {
    u"fr",
    u"drv_vorta_PLW8800_fr.chm",
};

VORTA_DECLARE_VERSION_BLOCK(1, {0x04B0040C}, 1, 0, 0, 0);
