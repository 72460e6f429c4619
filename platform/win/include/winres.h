// Resources of a module in the Windows stand-in. A module that has resources exports one table,
// under the name VORTA_RESOURCE_TABLE_NAME, listing every resource by type and integer id; the
// resource functions of windows.h find a module's table among its own exports (a table that the
// lookup finds in another module does not count).
#pragma once

#include "windows.h"

#define VORTA_RESOURCE_TABLE_NAME "VortaModuleResources"

struct VORTA_RESOURCE
{
    WORD type; // RT_STRING, RT_DIALOG, RT_BITMAP, RT_VERSION ... as an integer
    WORD id;   // the resource's integer name
    const void* data;
    DWORD size; // bytes of data; a string's size excludes its terminator
};

struct VORTA_RESOURCE_TABLE
{
    DWORD count;
    const VORTA_RESOURCE* entries;
};

#define VORTA_EXPORT __attribute__((visibility("default")))
// The tables are exported but never interposed: every module (and a host executable that exports
// its symbols) has its own table under the same name, and each must resolve to itself. This also
// keeps the address sanitizer from taking the same-named tables for one definition.
#define VORTA_TABLE_EXPORT __attribute__((visibility("protected")))

// Declares the module's resource table. Use once per module, at namespace scope.
#define VORTA_DECLARE_MODULE_RESOURCES(entries_array)                                              \
    extern "C" VORTA_TABLE_EXPORT const VORTA_RESOURCE_TABLE VortaModuleResources = {              \
        static_cast<DWORD>(sizeof(entries_array) / sizeof((entries_array)[0])), (entries_array)}

// ---- Export table -----------------------------------------------------------------------------
// Ordinals of a module's exports: GetProcAddress(module, MAKEINTRESOURCEA(n)) looks ordinal n up in
// the table that the module exports as VORTA_EXPORT_TABLE_NAME and then finds the export by the
// name that the table gives (among the module's own exports).
#define VORTA_EXPORT_TABLE_NAME "VortaModuleExports"

struct VORTA_EXPORT_ENTRY
{
    WORD ordinal;     // 1 to 65535
    const char* name; // the export's symbol name (a decorated name for a C++ export)
};

struct VORTA_EXPORT_TABLE
{
    DWORD count;
    const VORTA_EXPORT_ENTRY* entries;
};

// Declares the module's export table. Use once per module, at namespace scope.
#define VORTA_DECLARE_MODULE_EXPORTS(entries_array)                                                \
    extern "C" VORTA_TABLE_EXPORT const VORTA_EXPORT_TABLE VortaModuleExports = {                  \
        static_cast<DWORD>(sizeof(entries_array) / sizeof((entries_array)[0])), (entries_array)}

// A string resource entry from a u"" literal.
#define VORTA_STRING_RESOURCE(id, text)                                                            \
    VORTA_RESOURCE                                                                                 \
    {                                                                                              \
        6, (id), (text), static_cast<DWORD>(sizeof(text) - sizeof(char16_t))                       \
    }

// ---- Version block ----------------------------------------------------------------------------
// GetFileVersionInfoW reads the version block from the module file without loading it: it is the
// content of the ELF section VORTA_VERSION_SECTION. The block is self-contained (no pointers):
//   offset 0  u32 magic 'VSVB' (0x42565356)
//   offset 4  u32 total size of the block in bytes
//   offset 8  VS_FIXEDFILEINFO (52 bytes)
//   offset 60 u32 number n of translations
//   offset 64 n x u32 translations (language in the low word, code page in the high word)
#define VORTA_VERSION_SECTION ".vorta_version"
#define VORTA_VERSION_MAGIC 0x42565356u

template <unsigned N> struct VORTA_VERSION_BLOCK
{
    DWORD magic;
    DWORD size;
    VS_FIXEDFILEINFO fixed;
    DWORD translation_count;
    DWORD translations[N];
};

// Places a version block in the module: VORTA_DECLARE_VERSION_BLOCK(1, {0x04B00409}, 1, 0, 0, 0).
// Two or more translations go through VORTA_TRANSLATIONS, which keeps their commas inside one
// macro argument: VORTA_DECLARE_VERSION_BLOCK(2, VORTA_TRANSLATIONS(0x04B00409, 0x04E40407), ...).
// clang-format off
#define VORTA_TRANSLATIONS(...) {__VA_ARGS__}
// The block is found by its section, not by its symbol, which stays inside the module.
#define VORTA_DECLARE_VERSION_BLOCK(n, translations_init, v1, v2, v3, v4)                          \
    __attribute__((visibility("hidden"))) extern const VORTA_VERSION_BLOCK<n> vorta_version_block; \
    __attribute__((section(VORTA_VERSION_SECTION), used))                                          \
    const VORTA_VERSION_BLOCK<n> vorta_version_block = {                                           \
        VORTA_VERSION_MAGIC,                                                                       \
        static_cast<DWORD>(sizeof(VORTA_VERSION_BLOCK<n>)),                                        \
        {0xFEEF04BD, 0x00010000, ((v1) << 16) | (v2), ((v3) << 16) | (v4), ((v1) << 16) | (v2),    \
         ((v3) << 16) | (v4), 0x3F, 0, 0x40004, 2, 0, 0, 0},                                       \
        (n),                                                                                       \
        translations_init}
// clang-format on
