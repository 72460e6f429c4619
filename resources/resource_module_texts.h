// The texts of every language's resource module: its string table and the labels of its
// spool-status dialogs (spool_status.h). The layout is the same in every language; only the texts
// differ.
//
// A language gives its texts as one resource_module::Texts, initialised by field name so that two
// texts in the wrong order, or a text given twice, do not compile; a missing or empty text fails
// the build too (the check below runs while the constants are evaluated).
//
// Use, in a language's strings.cpp (inside its unnamed namespace):
//   constexpr resource_module::Texts kTexts{.status_caption = u"...", ...};
//   VORTA_RESOURCE_MODULE_DIALOGS(kTexts);
//   constexpr VORTA_RESOURCE kResources[] = {VORTA_RESOURCE_MODULE_RESOURCES(kTexts)};
// and, after the namespace, VORTA_DECLARE_MODULE_RESOURCES(kResources).
#pragma once

#include <initializer_list>
#include <string_view>

#include "winres.h"

#include "resource_module_ids.h"
#include "spool_status.h"

namespace resource_module {

using Text = const char16_t*;

struct Texts
{
    // ---- Spool-status dialogs ----
    Text status_caption;     // "Print Spool Status"
    Text copies_label;       // IDC_STATUS_COPIES_LABEL "Number of Copies"
    Text current_page_label; // IDC_STATUS_PAGE_LABEL "Current Page"

    // ---- String table (the English texts are given with the ids, resource_module_ids.h) ----
    Text by_user;               // TEXT_DESCRIPTION_BY
    Text memory_allocation;     // MSG_MEMORY_ALLOCATION
    Text unexpected_null;       // MSG_UNEXPECTED_NULL
    Text device_initialization; // MSG_DEVICE_INIT_FAILURE
    Text driver_initialization; // MSG_DRIVER_INIT_FAILURE
    Text file_writer_load;      // MSG_FILE_WRITER_LOAD_FAILURE
    Text image_creation;        // TEXT_IMAGE_CREATION_FAILURE
    Text image_invalid;         // TEXT_IMAGE_INVALID
    Text write_context;         // TEXT_WRITE_CONTEXT_FAILURE
    Text palette_install;       // TEXT_PALETTE_INSTALL_FAILURE
    Text invalid_color_system;  // TEXT_INVALID_COLOR_SYSTEM
};

// A text of the language: refused at compile time when it is missing or empty.
constexpr Text need(Text text)
{
    if (text == nullptr || text[0] == u'\0')
        throw "a text of the resource module is missing";
    return text;
}

// True when every text is given and not empty.
constexpr bool texts_given(const Texts& t)
{
    for (Text text :
         {t.status_caption, t.copies_label, t.current_page_label, t.by_user, t.memory_allocation,
          t.unexpected_null, t.device_initialization, t.driver_initialization, t.file_writer_load,
          t.image_creation, t.image_invalid, t.write_context, t.palette_install,
          t.invalid_color_system}) {
        if (text == nullptr || text[0] == u'\0')
            return false;
    }
    return true;
}

// A string table entry; the size excludes the terminator, as VORTA_STRING_RESOURCE counts it.
constexpr VORTA_RESOURCE string_resource(WORD id, Text text)
{
    return VORTA_RESOURCE{6 /* RT_STRING */, id, need(text),
                          static_cast<DWORD>(std::u16string_view(text).size() * sizeof(char16_t))};
}

} // namespace resource_module

// The three spool-status dialogs of a language, from its texts.
#define VORTA_RESOURCE_MODULE_DIALOGS(texts)                                                       \
    static_assert(resource_module::texts_given(texts),                                             \
                  "a text of the resource module is missing or empty");                            \
    VORTA_SPOOL_STATUS_DIALOGS((texts).status_caption, (texts).copies_label,                       \
                               (texts).current_page_label)

// The resource table entries: the string table, then the dialogs and the bitmaps.
#define VORTA_RESOURCE_MODULE_RESOURCES(texts)                                                     \
    resource_module::string_resource(TEXT_DESCRIPTION_BY, (texts).by_user),                        \
        resource_module::string_resource(MSG_MEMORY_ALLOCATION, (texts).memory_allocation),        \
        resource_module::string_resource(MSG_UNEXPECTED_NULL, (texts).unexpected_null),            \
        resource_module::string_resource(MSG_DEVICE_INIT_FAILURE, (texts).device_initialization),  \
        resource_module::string_resource(MSG_DRIVER_INIT_FAILURE, (texts).driver_initialization),  \
        resource_module::string_resource(MSG_FILE_WRITER_LOAD_FAILURE, (texts).file_writer_load),  \
        resource_module::string_resource(TEXT_IMAGE_CREATION_FAILURE, (texts).image_creation),     \
        resource_module::string_resource(TEXT_IMAGE_INVALID, (texts).image_invalid),               \
        resource_module::string_resource(TEXT_WRITE_CONTEXT_FAILURE, (texts).write_context),       \
        resource_module::string_resource(TEXT_PALETTE_INSTALL_FAILURE, (texts).palette_install),   \
        resource_module::string_resource(TEXT_INVALID_COLOR_SYSTEM, (texts).invalid_color_system), \
        VORTA_SPOOL_STATUS_RESOURCES
