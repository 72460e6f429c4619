// Resources: the table that a module exports as VORTA_RESOURCE_TABLE_NAME. An HRSRC is the
// address of the table entry, an HGLOBAL the address of the resource's data, both inside the
// module.
#include <cstring>

#include "win_internal.h"
#include "winres.h"

namespace {

using vorta_win::detail::fail;

const VORTA_RESOURCE_TABLE* resource_table(HMODULE module)
{
    const auto* table = static_cast<const VORTA_RESOURCE_TABLE*>(
        vorta_win::detail::find_own_export(module, VORTA_RESOURCE_TABLE_NAME));
    if (table == nullptr || table->entries == nullptr) {
        return nullptr;
    }
    return table;
}

// The entry of an integer type and id; sets the Windows error when there is none.
const VORTA_RESOURCE* find_entry(HMODULE module, WORD type, WORD id)
{
    const VORTA_RESOURCE_TABLE* table = resource_table(module);
    if (table == nullptr) {
        return fail(ERROR_RESOURCE_DATA_NOT_FOUND, nullptr);
    }
    bool type_found = false;
    for (DWORD i = 0; i < table->count; ++i) {
        const VORTA_RESOURCE& entry = table->entries[i];
        if (entry.type == type) {
            type_found = true;
            if (entry.id == id) {
                return &entry;
            }
        }
    }
    return fail(type_found ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND,
                nullptr);
}

// The entry that an HRSRC stands for, when it is one of the module's own entries.
const VORTA_RESOURCE* entry_of(HMODULE module, HRSRC resource)
{
    const VORTA_RESOURCE_TABLE* table = resource_table(module);
    if (table == nullptr || resource == nullptr) {
        return nullptr;
    }
    for (DWORD i = 0; i < table->count; ++i) {
        if (reinterpret_cast<const void*>(&table->entries[i]) ==
            reinterpret_cast<const void*>(resource)) {
            return &table->entries[i];
        }
    }
    return nullptr;
}

} // namespace

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int buffer_max)
{
    if (buffer == nullptr || buffer_max <= 0) {
        return fail(ERROR_INVALID_PARAMETER, 0);
    }
    buffer[0] = u'\0';
    if (id > 0xFFFF) {
        return fail(ERROR_RESOURCE_NAME_NOT_FOUND, 0);
    }
    const VORTA_RESOURCE* entry = find_entry(instance, LOWORD(RT_STRING), static_cast<WORD>(id));
    if (entry == nullptr) {
        return 0;
    }
    if (entry->data == nullptr || entry->size % sizeof(char16_t) != 0) {
        return fail(ERROR_RESOURCE_DATA_NOT_FOUND, 0);
    }
    const size_t length = entry->size / sizeof(char16_t);
    const size_t copied = length < static_cast<size_t>(buffer_max) ? length : buffer_max - 1;
    std::memcpy(buffer, entry->data, copied * sizeof(char16_t));
    buffer[copied] = u'\0';
    return static_cast<int>(copied);
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    // Resources carry integer names and types only (MAKEINTRESOURCE).
    if (!IS_INTRESOURCE(type)) {
        return fail(ERROR_RESOURCE_TYPE_NOT_FOUND, nullptr);
    }
    if (!IS_INTRESOURCE(name)) {
        return fail(ERROR_RESOURCE_NAME_NOT_FOUND, nullptr);
    }
    const VORTA_RESOURCE* entry = find_entry(module, LOWORD(type), LOWORD(name));
    return reinterpret_cast<HRSRC>(const_cast<VORTA_RESOURCE*>(entry));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    const VORTA_RESOURCE* entry = entry_of(module, resource);
    if (entry == nullptr) {
        return fail(ERROR_INVALID_HANDLE, nullptr);
    }
    if (entry->data == nullptr) {
        return fail(ERROR_RESOURCE_DATA_NOT_FOUND, nullptr);
    }
    // The data lives in the module's read-only data as long as the module stays loaded.
    return const_cast<void*>(entry->data);
}

LPVOID LockResource(HGLOBAL data)
{
    return data;
}

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    const VORTA_RESOURCE* entry = entry_of(module, resource);
    if (entry == nullptr) {
        return fail(ERROR_INVALID_HANDLE, 0u);
    }
    return entry->size;
}
