// English: the texts compiled into the English deliverables, and their version translation
// (language 0x0409, code page 1200).
#include "language.h"
#include "winres.h"

const Language_Data kLanguage = {
    u"en",
    u"drv_vorta_PLW8800_en.chm",
    {u"_Roll_Paper_Portrait", u"_Roll_Paper_Landscape", u"_Save_Roll_Paper",
     u"_Roll_Borderless_Portrait", u"_Roll_Borderless_Landscape", u"_Manual_Feed"},
    {u"1.8", u"2.2"},
    {u"VORTA Standard (sRGB)", u"Charts and Graphs"},
    {u"Auto", u"Normal", u"High", u"Extra High"},
    {u"Auto", u"Wider", u"Wide", u"Standard", u"Narrow"},
    {u"Bond Paper", u"Bond Paper (line drawing)", u"Light Matte Paper",
     u"Light Matte Paper (line drawing)", u"Coated Inkjet Paper",
     u"Heavy Matte Paper / Museum Matte Paper", u"Translucent Paper",
     u"Translucent Paper <Low Duty>", u"Bright Gloss Photo Stock (170)",
     u"Bright Satin Photo Stock (170)", u"Bright Gloss Photo Stock", u"Bright Satin Photo Stock"},
    {u"Bond Paper", u"Bond Paper (line drawing)", u"Light Matte Paper",
     u"Light Matte Paper (line drawing)", u"Coated Inkjet Paper",
     u"Heavy Matte Paper / Museum Matte Paper", u"Translucent Paper",
     u"Translucent Paper <Low Duty>"},
    u"Quality Selection: Fast",
    u"Quality Selection: High",
    u"X_RBM7C4.DLL has not been installed.",
    u"Serious host error",
    u"Spooler Error",
    u"An error has occurred. The cause cannot be identified.",
    u"Incorrect handle used.",
    u"Failed to write to memory.",
    u"API Call Procedure Violation",
    u"Other Error",
    u"Print Spool Status (%d Copies)",
    u"Current Page",
};

VORTA_DECLARE_VERSION_BLOCK(1, {0x04B00409}, 1, 0, 0, 0);
