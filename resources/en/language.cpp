// English: the texts compiled into the English deliverables, and their version translation
// (language 0x0409, code page 1200).
#include "language.h"
#include "winres.h"

const Language_Data kLanguage = {
    u"en",
    u"drv_vorta_PLW8800_en.chm",
};

VORTA_DECLARE_VERSION_BLOCK(1, {0x04B00409}, 1, 0, 0, 0);
