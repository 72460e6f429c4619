// The texts and codes of the user-interface language that a build is made for. Each language is a
// unit of its own under resources/<language>/, linked into the deliverables of that language.
#pragma once

#include <cstdint>

struct Language_Data {
    // The language code of the deliverable names and the help file: en, fr, it, sp, ge, sc, tc, ko.
    const char16_t* code;
    // The help file opened through the host, "drv_vorta_PLW8800_<code>.chm".
    const char16_t* help_file;
};

extern const Language_Data kLanguage;
