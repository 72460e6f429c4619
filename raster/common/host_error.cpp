/*
 * Throws host errors tagged with the resource module handle and loads string-table texts from that
 * same module.
 */
#include "host_error.h"

#include "mfcdll1.h"

void raise_error(int message, const char16_t* location, const char16_t* detail,
                 const char16_t* revision)
{
    // The error is thrown as a heap pointer, not by value, so handlers must catch a pointer.
    throw new HT_Error(CMfcdll1App::get_resource_module(), message, location, detail, revision);
}

void raise_severe_error(int message, const char16_t* location, const char16_t* detail,
                        const char16_t* revision)
{
    throw new HT_Severe_Error(CMfcdll1App::get_resource_module(), message, location, detail,
                              revision);
}

HT_String load_resource_text(unsigned id)
{
    WCHAR text[4096] = {};
    // A zero result, meaning the string is absent or empty, yields an empty HT_String.
    if (LoadStringW(CMfcdll1App::get_resource_module(), id, text, 4096) <= 0)
        return HT_String();
    return HT_String(text);
}
