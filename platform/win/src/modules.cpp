// Modules: real shared libraries loaded at run time. A module handle is the load base of the
// module (the start of its first mapped segment), as on Windows, so the handle that LoadLibraryW
// returns, GetModuleHandleW finds and a module's own DllMain receives is one value.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "win_internal.h"
#include "win_test.h"
#include "winres.h"

namespace {

using vorta_win::detail::fail;

// A module that LoadLibraryW loaded: the dynamic loader's handle (one reference, however often
// LoadLibraryW was called), the LoadLibraryW count and the module's own entry point.
struct LoadedModule
{
    void* dl;
    unsigned count;
    PDLLMAIN entry;
};

// The loader lock. Recursive, because a module's entry point runs under it and may itself load,
// free or query modules (the driver module loads its resource module from its DllMain).
std::recursive_mutex& loader_lock()
{
    // Never destroyed: modules may still be freed by destructors that run at exit.
    static auto& lock = *new std::recursive_mutex;
    return lock;
}

std::map<uintptr_t, LoadedModule>& loaded_modules()
{
    static auto& table = *new std::map<uintptr_t, LoadedModule>;
    return table;
}

// A module that the process has mapped, whoever loaded it.
struct MappedModule
{
    uintptr_t base;
    std::string path; // as the dynamic loader knows it; the host executable's from /proc
    bool main;        // the host executable
};

std::vector<MappedModule> mapped_modules()
{
    struct Walk
    {
        std::vector<MappedModule> modules;
        uintptr_t page_mask;
    } walk{{}, ~static_cast<uintptr_t>(sysconf(_SC_PAGESIZE) - 1)};
    // NOTE: the callback runs under the dynamic loader's lock: it only copies, and calls nothing
    // that takes the loader's other lock (dladdr, dlopen), which would invert the lock order.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* w = static_cast<Walk*>(data);
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                    // The loader maps from the first loadable segment, rounded down to a page.
                    const uintptr_t base =
                        (info->dlpi_addr + info->dlpi_phdr[i].p_vaddr) & w->page_mask;
                    const bool main = w->modules.empty();
                    w->modules.push_back(
                        {base, info->dlpi_name != nullptr ? info->dlpi_name : "", main});
                    break;
                }
            }
            return 0;
        },
        &walk);
    return walk.modules;
}

bool find_mapped(uintptr_t base, MappedModule* found)
{
    for (auto& m : mapped_modules()) {
        if (m.base == base) {
            *found = std::move(m);
            return true;
        }
    }
    return false;
}

uintptr_t main_base()
{
    const auto modules = mapped_modules();
    return modules.empty() ? 0 : modules.front().base;
}

uintptr_t base_of_address(const void* address)
{
    Dl_info info;
    if (dladdr(address, &info) == 0) {
        return 0;
    }
    return reinterpret_cast<uintptr_t>(info.dli_fbase);
}

// `name` among the exports of the loader handle `dl` when the module at `base` defines it itself.
void* own_symbol(void* dl, uintptr_t base, const char* name)
{
    dlerror();
    void* symbol = dlsym(dl, name);
    if (symbol == nullptr || base_of_address(symbol) != base) {
        return nullptr;
    }
    return symbol;
}

// Looks up an own export of a mapped module; *mapped tells whether the module exists.
void* lookup_own_export(HMODULE module, const char* name, bool* mapped)
{
    std::lock_guard<std::recursive_mutex> lock(loader_lock());
    const uintptr_t base = module != nullptr ? reinterpret_cast<uintptr_t>(module) : main_base();
    *mapped = false;
    const auto it = loaded_modules().find(base);
    if (it != loaded_modules().end()) {
        *mapped = true;
        return own_symbol(it->second.dl, base, name);
    }
    // A module that the dynamic loader mapped for other reasons (the host executable, a library
    // linked in): a temporary handle that loads nothing.
    MappedModule found;
    if (!find_mapped(base, &found)) {
        return nullptr;
    }
    *mapped = true;
    void* dl =
        found.main ? dlopen(nullptr, RTLD_NOW) : dlopen(found.path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (dl == nullptr) {
        return nullptr;
    }
    void* symbol = own_symbol(dl, base, name);
    dlclose(dl);
    return symbol;
}

// The file name part of a POSIX path.
std::string file_part(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string absolute_path(const std::string& path)
{
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) {
        return path;
    }
    // ".\name" names the current folder itself: no "/./" in the module's file name.
    std::string relative = path;
    while (relative.size() > 2 && relative.compare(0, 2, "./") == 0) {
        relative.erase(0, 2);
    }
    std::string out = std::string(cwd) + "/" + relative;
    free(cwd);
    return out;
}

// The canonical form of a path for comparisons; the path itself when it does not resolve.
std::string canonical_path(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string out(resolved);
    free(resolved);
    return out;
}

// The system folder that the harness named (vorta_win::set_system_folder); empty: the default.
struct SystemFolder
{
    std::mutex lock;
    std::u16string folder;
};

SystemFolder& system_folder_setting()
{
    static auto& setting = *new SystemFolder;
    return setting;
}

// The system folder, written the Windows way; empty when the application folder cannot be read.
std::u16string system_folder()
{
    {
        std::lock_guard<std::mutex> lock(system_folder_setting().lock);
        if (!system_folder_setting().folder.empty()) {
            return system_folder_setting().folder;
        }
    }
    const std::string application = vorta_win::detail::executable_folder();
    if (application.empty()) {
        return std::u16string();
    }
    std::u16string folder =
        vorta_win::detail::utf8_to_utf16(application.data(), application.size()) + u"/system32";
    for (auto& c : folder) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    return folder;
}

bool file_exists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Where a bare module name is searched: the application folder, then the system folder. Never the
// current folder (a document folder could then plant a module), never the loader's search path.
// Empty when no folder holds a file of that name.
std::string find_bare_module(const std::string& name)
{
    std::vector<std::string> folders;
    const std::string application = vorta_win::detail::executable_folder();
    if (!application.empty()) {
        folders.push_back(application);
    }
    const std::u16string system = system_folder();
    if (!system.empty()) {
        folders.push_back(absolute_path(vorta_win::detail::map_path(system.c_str())));
    }
    for (const auto& folder : folders) {
        const std::string path = folder + "/" + name;
        if (file_exists(path)) {
            return path;
        }
    }
    return std::string();
}

template <typename To, typename From> To function_cast(From* pointer)
{
    static_assert(sizeof(To) == sizeof(From*));
    To out;
    std::memcpy(&out, &pointer, sizeof out);
    return out;
}

} // namespace

namespace vorta_win::detail {

void* find_own_export(HMODULE module, const char* name)
{
    bool mapped;
    return lookup_own_export(module, name, &mapped);
}

std::string executable_path()
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return std::string();
        }
        if (static_cast<size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<size_t>(n));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string executable_folder()
{
    const std::string exe = executable_path();
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

// Whether the file holds everything its ELF headers say it does. The system loader maps a module's
// segments straight from the file, so a file cut short (a copy that did not finish, a full disk)
// would fault with SIGBUS inside the loader instead of failing the load: such a file is refused
// before it is mapped.
bool is_whole_module_file(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info
    {
    };
    Elf64_Ehdr header{};
    bool whole = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                 pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
                 std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
                 header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_phentsize == sizeof(Elf64_Phdr);
    const uint64_t size = whole ? static_cast<uint64_t>(info.st_size) : 0;
    // A table of `count` entries of `entry` bytes at `offset` lies inside the file.
    auto inside = [size](uint64_t offset, uint64_t count, uint64_t entry) {
        return offset <= size && count <= (size - offset) / (entry == 0 ? 1 : entry);
    };
    whole = whole && inside(header.e_phoff, header.e_phnum, header.e_phentsize) &&
            (header.e_shoff == 0 || inside(header.e_shoff, header.e_shnum, header.e_shentsize));
    for (uint16_t i = 0; whole && i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        whole = pread(fd, &segment, sizeof segment,
                      static_cast<off_t>(header.e_phoff + uint64_t{i} * sizeof segment)) ==
                    static_cast<ssize_t>(sizeof segment) &&
                (segment.p_type != PT_LOAD || inside(segment.p_offset, segment.p_filesz, 1));
    }
    close(fd);
    return whole;
}

} // namespace vorta_win::detail

HMODULE LoadLibraryW(LPCWSTR file_name)
{
    using namespace vorta_win::detail;
    if (file_name == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, nullptr);
    }
    std::string path = map_path(file_name);
    if (path.empty()) {
        return fail(ERROR_MOD_NOT_FOUND, nullptr);
    }
    if (path.find('/') == std::string::npos) {
        path = find_bare_module(path);
        if (path.empty()) {
            return fail(ERROR_MOD_NOT_FOUND, nullptr);
        }
    } else {
        // A relative path with a folder part is relative to the current folder, as on Windows;
        // made absolute so that the module's file name stays valid after the folder changes.
        path = absolute_path(path);
    }

    if (!is_whole_module_file(path)) {
        return fail(ERROR_MOD_NOT_FOUND, nullptr);
    }
    std::lock_guard<std::recursive_mutex> lock(loader_lock());
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (dl == nullptr) {
        dlerror();
        return fail(ERROR_MOD_NOT_FOUND, nullptr);
    }
    link_map* map = nullptr;
    uintptr_t base = 0;
    if (dlinfo(dl, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) {
        base = base_of_address(map->l_ld);
    }
    if (base == 0) {
        dlclose(dl);
        return fail(ERROR_MOD_NOT_FOUND, nullptr);
    }
    auto& table = loaded_modules();
    const auto it = table.find(base);
    if (it != table.end()) {
        // Loaded before: one more count, the loader's extra reference given back.
        ++it->second.count;
        dlclose(dl);
        return reinterpret_cast<HMODULE>(base);
    }

    auto* module = reinterpret_cast<HMODULE>(base);
    const auto entry = function_cast<PDLLMAIN>(own_symbol(dl, base, VORTA_DLLMAIN_NAME));
    // In the table before the entry point runs, so that it can query its own module.
    table[base] = LoadedModule{dl, 1, entry};
    if (entry != nullptr && !entry(module, DLL_PROCESS_ATTACH, nullptr)) {
        entry(module, DLL_PROCESS_DETACH, nullptr);
        table.erase(base);
        dlclose(dl);
        return fail(ERROR_DLL_INIT_FAILED, nullptr);
    }
    return module;
}

BOOL FreeLibrary(HMODULE module)
{
    std::lock_guard<std::recursive_mutex> lock(loader_lock());
    auto& table = loaded_modules();
    const auto it = table.find(reinterpret_cast<uintptr_t>(module));
    if (module == nullptr || it == table.end()) {
        return vorta_win::detail::fail(ERROR_INVALID_HANDLE, FALSE);
    }
    if (--it->second.count > 0) {
        return TRUE;
    }
    // NOTE: out of the table before the entry point runs, so that a module which frees other
    // modules while it detaches never sees itself as still counted.
    const LoadedModule last = it->second;
    table.erase(it);
    if (last.entry != nullptr) {
        last.entry(module, DLL_PROCESS_DETACH, nullptr);
    }
    dlclose(last.dl);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR proc_name)
{
    using vorta_win::detail::fail;
    if (module == nullptr) {
        return fail(ERROR_INVALID_HANDLE, nullptr);
    }
    std::lock_guard<std::recursive_mutex> lock(loader_lock());
    bool mapped = false;
    const char* name = proc_name;
    if (IS_INTRESOURCE(proc_name)) {
        // An ordinal: the module's export table gives the name that it stands for.
        const WORD ordinal = LOWORD(proc_name);
        const auto* exports = static_cast<const VORTA_EXPORT_TABLE*>(
            lookup_own_export(module, VORTA_EXPORT_TABLE_NAME, &mapped));
        name = nullptr;
        if (ordinal != 0 && exports != nullptr && exports->entries != nullptr) {
            for (DWORD i = 0; i < exports->count; ++i) {
                if (exports->entries[i].ordinal == ordinal) {
                    name = exports->entries[i].name;
                    break;
                }
            }
        }
        if (name == nullptr) {
            return fail(mapped ? ERROR_PROC_NOT_FOUND : ERROR_MOD_NOT_FOUND, nullptr);
        }
    }
    void* symbol = lookup_own_export(module, name, &mapped);
    if (symbol == nullptr) {
        return fail(mapped ? ERROR_PROC_NOT_FOUND : ERROR_MOD_NOT_FOUND, nullptr);
    }
    return function_cast<FARPROC>(symbol);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR file_name, DWORD size)
{
    using namespace vorta_win::detail;
    if (file_name == nullptr && size != 0) {
        return fail(ERROR_INVALID_PARAMETER, 0u);
    }
    std::string path;
    if (module == nullptr) {
        path = executable_path();
    } else {
        MappedModule found;
        if (!find_mapped(reinterpret_cast<uintptr_t>(module), &found)) {
            return fail(ERROR_MOD_NOT_FOUND, 0u);
        }
        path = found.main ? executable_path() : found.path;
    }
    if (path.empty()) {
        return fail(ERROR_MOD_NOT_FOUND, 0u);
    }
    const std::u16string wide = utf8_to_utf16(path.data(), path.size());
    if (size == 0) {
        return fail(ERROR_INSUFFICIENT_BUFFER, 0u);
    }
    if (wide.size() < size) {
        std::memcpy(file_name, wide.data(), wide.size() * sizeof(char16_t));
        file_name[wide.size()] = u'\0';
        return static_cast<DWORD>(wide.size());
    }
    // Truncated, and still terminated.
    std::memcpy(file_name, wide.data(), (size - 1) * sizeof(char16_t));
    file_name[size - 1] = u'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

HMODULE GetModuleHandleW(LPCWSTR module_name)
{
    using namespace vorta_win::detail;
    const auto modules = mapped_modules();
    if (modules.empty()) {
        return fail(ERROR_MOD_NOT_FOUND, nullptr);
    }
    if (module_name == nullptr) {
        return reinterpret_cast<HMODULE>(modules.front().base);
    }
    const std::string wanted = map_path(module_name);
    const bool bare = wanted.find('/') == std::string::npos;
    const std::string wanted_canonical = bare ? wanted : canonical_path(absolute_path(wanted));
    for (const auto& m : modules) {
        const std::string path = m.main ? executable_path() : m.path;
        if (path.empty()) {
            continue;
        }
        // File names compare exactly: module files live on a case-sensitive file system.
        const bool match =
            bare ? file_part(path) == wanted : canonical_path(path) == wanted_canonical;
        if (match) {
            return reinterpret_cast<HMODULE>(m.base);
        }
    }
    return fail(ERROR_MOD_NOT_FOUND, nullptr);
}

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size)
{
    const std::u16string folder = system_folder();
    if (folder.empty()) {
        return vorta_win::detail::fail(ERROR_PATH_NOT_FOUND, 0u);
    }
    if (buffer == nullptr || folder.size() >= size) {
        return static_cast<UINT>(folder.size() + 1);
    }
    std::memcpy(buffer, folder.data(), folder.size() * sizeof(char16_t));
    buffer[folder.size()] = u'\0';
    return static_cast<UINT>(folder.size());
}

namespace vorta_win {

void set_system_folder(const std::u16string& folder)
{
    std::u16string kept = folder;
    // No separator at the end, as the system reports its folder; a root stays as it is.
    while (kept.size() > 1 && (kept.back() == u'\\' || kept.back() == u'/')) {
        kept.pop_back();
    }
    std::lock_guard<std::mutex> lock(system_folder_setting().lock);
    system_folder_setting().folder = kept;
}

} // namespace vorta_win
