// Modules and resources of the Windows stand-in, over real shared libraries:
// 1. a module's entry point runs once on its first LoadLibraryW and once on its last FreeLibrary;
// 2. an entry point that refuses fails the load, after its detach call, and leaves nothing loaded;
// 3. a bare name is searched in the application folder, then in the system folder, never in the
//    current folder;
// 4. exports, DllMain and resource tables count only when the module defines them itself.
#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <thread>
#include <vector>

#include "win_test_support.h"
#include "winres.h"

// The host executable's own resource table: a null instance reads it.
namespace {
const VORTA_RESOURCE kProgramResources[] = {VORTA_STRING_RESOURCE(1, u"Program string")};
} // namespace
VORTA_DECLARE_MODULE_RESOURCES(kProgramResources);

namespace {

using win_test::module_path;
using win_test::wide;

// Keeps a module mapped beside the stand-in's own reference, so that its counters can still be
// read after FreeLibrary has released it.
class PinnedModule
{
public:
    explicit PinnedModule(const std::string& file_name)
        : handle_(dlopen(module_path(file_name).c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        EXPECT_NE(handle_, nullptr) << dlerror();
    }
    ~PinnedModule()
    {
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
    }
    PinnedModule(const PinnedModule&) = delete;
    PinnedModule& operator=(const PinnedModule&) = delete;

    int call(const char* name) const
    {
        auto* function = reinterpret_cast<int (*)()>(dlsym(handle_, name));
        EXPECT_NE(function, nullptr) << name;
        return function != nullptr ? function() : -1;
    }
    void* symbol(const char* name) const { return dlsym(handle_, name); }

private:
    void* handle_;
};

// Through void (*)(), the generic function pointer type, so the compiler accepts the cast.
template <typename Function> Function export_of(HMODULE module, LPCSTR name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

std::u16string module_file_name(HMODULE module)
{
    WCHAR buffer[4096];
    const DWORD n = GetModuleFileNameW(module, buffer, 4096);
    return std::u16string(buffer, n);
}

TEST(WinModuleTest, EntryPointRunsOnFirstLoadAndLastFree)
{
    PinnedModule pin("AttachModule.dll");
    const int attached = pin.call("AttachCalls");
    const int detached = pin.call("DetachCalls");

    const HMODULE first = LoadLibraryW(wide(module_path("AttachModule.dll")).c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pin.call("AttachCalls"), attached + 1);
    // The entry point received the module's handle and could already query its file name.
    auto instance = reinterpret_cast<HINSTANCE (*)()>(pin.symbol("AttachedInstance"));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance(), first);
    auto name_length = reinterpret_cast<DWORD (*)()>(pin.symbol("NameLengthAtAttach"));
    ASSERT_NE(name_length, nullptr);
    EXPECT_EQ(name_length(), module_path("AttachModule.dll").size());

    // A second load, here by its Windows-style path, counts without a second attach.
    const HMODULE second =
        LoadLibraryW(win_test::windows_path(module_path("AttachModule.dll")).c_str());
    EXPECT_EQ(second, first);
    EXPECT_EQ(pin.call("AttachCalls"), attached + 1);

    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(pin.call("DetachCalls"), detached);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(pin.call("DetachCalls"), detached + 1);

    // Released: the handle no longer counts.
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(WinModuleTest, RefusingEntryPointFailsTheLoadAndUnloads)
{
    const std::u16string path = wide(module_path("RefuseModule.dll"));
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(path.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_EQ(GetModuleHandleW(u"RefuseModule.dll"), nullptr);

    PinnedModule pin("RefuseModule.dll");
    const int attached = pin.call("AttachCalls");
    const int detached = pin.call("DetachCalls");
    EXPECT_EQ(LoadLibraryW(path.c_str()), nullptr);
    EXPECT_EQ(pin.call("AttachCalls"), attached + 1);
    EXPECT_EQ(pin.call("DetachCalls"), detached + 1);
}

TEST(WinModuleTest, FailedLoadsReportModuleNotFound)
{
    const std::u16string missing[] = {wide(module_path("NoSuchModule.dll")), u"NoSuchModule.dll",
                                      u"C:\\Windows\\NoSuchModule.dll"};
    for (const auto& name : missing) {
        SCOPED_TRACE(win_test::narrow(name));
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(name.c_str()), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
    // A file that is not a module.
    win_test::TempFolder folder;
    win_test::write_file(folder.file("Text.dll"), {'n', 'o', 't', ' ', 'E', 'L', 'F'});
    EXPECT_EQ(LoadLibraryW(wide(folder.file("Text.dll")).c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(WinModuleTest, TruncatedModuleFileFailsItsLoad)
{
    // A module file cut short, as by a copy that did not finish: its load fails as a missing module
    // would, at every length that leaves part of the file out (the loader would otherwise fault
    // on the pages that are not there). The whole file still loads.
    const std::vector<char> whole = win_test::read_file(module_path("PlainModule.dll"));
    ASSERT_GT(whole.size(), 4096u);
    win_test::TempFolder folder;
    for (size_t length :
         {size_t{64}, size_t{1024}, whole.size() / 2, whole.size() - 4096, whole.size() - 1}) {
        SCOPED_TRACE(length);
        const std::string path = folder.file("Cut" + std::to_string(length) + ".dll");
        win_test::write_file(path, std::vector<char>(whole.begin(), whole.begin() + length));
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(wide(path).c_str()), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
    win_test::write_file(folder.file("Whole.dll"), whole);
    const HMODULE module = LoadLibraryW(wide(folder.file("Whole.dll")).c_str());
    EXPECT_NE(module, nullptr);
    if (module != nullptr) {
        EXPECT_TRUE(FreeLibrary(module));
    }
}

TEST(WinModuleTest, BareNameLoadsFromTheApplicationFolderOnly)
{
    // A bare name that exists in the application folder.
    const HMODULE module = LoadLibraryW(u"AttachModule.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module_file_name(module), wide(module_path("AttachModule.dll")));
    EXPECT_TRUE(FreeLibrary(module));

    // A module that only the current folder holds.
    win_test::TempFolder folder;
    win_test::write_file(folder.file("CurrentFolderModule.dll"),
                         win_test::read_file(module_path("AttachModule.dll")));
    char* previous = getcwd(nullptr, 0);
    ASSERT_NE(previous, nullptr);
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    SetLastError(0);
    const HMODULE bare = LoadLibraryW(u"CurrentFolderModule.dll");
    const DWORD bare_error = GetLastError();
    // With a folder part the same file loads, relative to the current folder.
    const HMODULE relative = LoadLibraryW(u".\\CurrentFolderModule.dll");
    const std::u16string relative_name = relative != nullptr ? module_file_name(relative) : u"";
    if (relative != nullptr) {
        FreeLibrary(relative);
    }
    ASSERT_EQ(chdir(previous), 0);
    free(previous);

    EXPECT_EQ(bare, nullptr);
    EXPECT_EQ(bare_error, static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative_name, wide(folder.file("CurrentFolderModule.dll")));
}

// Gives the system folder back to its default at the end of a test.
class SystemFolderGuard
{
public:
    SystemFolderGuard() = default;
    ~SystemFolderGuard() { vorta_win::set_system_folder(u""); }
    SystemFolderGuard(const SystemFolderGuard&) = delete;
    SystemFolderGuard& operator=(const SystemFolderGuard&) = delete;
};

std::u16string system_directory()
{
    WCHAR buffer[4096];
    const UINT n = GetSystemDirectoryW(buffer, 4096);
    return std::u16string(buffer, n < 4096 ? n : 0);
}

TEST(WinModuleTest, SystemFolderIsTheApplicationFoldersSystem32)
{
    SystemFolderGuard guard;
    // The application folder written the Windows way, and its sub-folder.
    const std::u16string expected =
        win_test::windows_path(win_test::program_folder()) + u"\\system32";
    EXPECT_EQ(system_directory(), expected);
    // Exactly large enough: the text and its terminator.
    std::u16string exact(expected.size() + 1, u'x');
    EXPECT_EQ(GetSystemDirectoryW(exact.data(), static_cast<UINT>(exact.size())), expected.size());
    EXPECT_EQ(exact, expected + u'\0');
    // One short: the size needed, and nothing copied.
    std::u16string short_buffer(expected.size(), u'x');
    EXPECT_EQ(GetSystemDirectoryW(short_buffer.data(), static_cast<UINT>(short_buffer.size())),
              expected.size() + 1);
    EXPECT_EQ(short_buffer, std::u16string(expected.size(), u'x'));
    EXPECT_EQ(GetSystemDirectoryW(nullptr, 0), expected.size() + 1);

    // A folder that the harness names, given with a separator at the end, comes back without it.
    vorta_win::set_system_folder(u"D:\\Machine\\System\\");
    EXPECT_EQ(system_directory(), u"D:\\Machine\\System");
    vorta_win::set_system_folder(u"/machine/system/");
    EXPECT_EQ(system_directory(), u"/machine/system");
    vorta_win::set_system_folder(u"");
    EXPECT_EQ(system_directory(), expected);
}

TEST(WinModuleTest, BareNameFallsBackToTheSystemFolder)
{
    SystemFolderGuard guard;
    win_test::TempFolder system;
    const std::vector<char> module = win_test::read_file(module_path("AttachModule.dll"));
    win_test::write_file(system.file("SystemModule.dll"), module);
    win_test::write_file(system.file("AttachModule.dll"), module);
    win_test::write_file(system.file("Text.dll"), {'n', 'o', 't', ' ', 'E', 'L', 'F'});
    vorta_win::set_system_folder(win_test::windows_path(system.path()));

    // Only the system folder holds it.
    const HMODULE system_only = LoadLibraryW(u"SystemModule.dll");
    ASSERT_NE(system_only, nullptr);
    EXPECT_EQ(module_file_name(system_only), wide(system.file("SystemModule.dll")));
    EXPECT_EQ(GetModuleHandleW(u"SystemModule.dll"), system_only);
    // Both folders hold one: the application folder's comes first.
    const HMODULE both = LoadLibraryW(u"AttachModule.dll");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(module_file_name(both), wide(module_path("AttachModule.dll")));
    EXPECT_TRUE(FreeLibrary(both));
    EXPECT_TRUE(FreeLibrary(system_only));
    // A file there that is no module fails as a missing one does.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"Text.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    // The current folder is still never searched, whatever the system folder holds.
    win_test::TempFolder current;
    win_test::write_file(current.file("CurrentModule.dll"), module);
    char* previous = getcwd(nullptr, 0);
    ASSERT_NE(previous, nullptr);
    ASSERT_EQ(chdir(current.path().c_str()), 0);
    SetLastError(0);
    const HMODULE from_current = LoadLibraryW(u"CurrentModule.dll");
    const DWORD current_error = GetLastError();
    ASSERT_EQ(chdir(previous), 0);
    free(previous);
    EXPECT_EQ(from_current, nullptr);
    EXPECT_EQ(current_error, static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    // Back to the default, the folder is no longer searched.
    vorta_win::set_system_folder(u"");
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"SystemModule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(WinModuleTest, ProcAddressByNameAndOrdinal)
{
    const HMODULE module = LoadLibraryW(u"ResourceModule.dll");
    ASSERT_NE(module, nullptr);
    const auto first = export_of<int (*)()>(module, "FirstExport");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first(), 1);
    EXPECT_EQ(export_of<int (*)()>(module, MAKEINTRESOURCEA(1)), first);
    const auto second = export_of<int (*)()>(module, MAKEINTRESOURCEA(2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second(), 2);
    EXPECT_EQ(second, export_of<int (*)()>(module, "SecondExport"));

    struct Missing
    {
        LPCSTR name;
        const char* what;
    };
    const Missing missing[] = {{MAKEINTRESOURCEA(3), "ordinal not in the table"},
                               {MAKEINTRESOURCEA(7), "ordinal whose name is not exported"},
                               {MAKEINTRESOURCEA(0), "ordinal 0"},
                               {"NoSuchExport", "unknown name"}};
    for (const auto& m : missing) {
        SCOPED_TRACE(m.what);
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(module, m.name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    EXPECT_TRUE(FreeLibrary(module));

    // A module without an export table has no ordinals.
    const HMODULE attach = LoadLibraryW(u"AttachModule.dll");
    ASSERT_NE(attach, nullptr);
    EXPECT_EQ(GetProcAddress(attach, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_TRUE(FreeLibrary(attach));
}

TEST(WinModuleTest, OnlyTheModulesOwnExportsCount)
{
    const HMODULE module = LoadLibraryW(u"PlainModule.dll");
    ASSERT_NE(module, nullptr);
    const auto plain = export_of<int (*)()>(module, "PlainFunction");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain(), 78);

    // The dynamic loader finds the dependency's symbols through the module's handle...
    PinnedModule pin("PlainModule.dll");
    ASSERT_NE(pin.symbol("DependencyOnlyFunction"), nullptr);
    ASSERT_NE(pin.symbol(VORTA_DLLMAIN_NAME), nullptr);
    // ...but they are not the module's exports, and the dependency's DllMain never ran.
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module, "DependencyOnlyFunction"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(module, VORTA_DLLMAIN_NAME), nullptr);
    const HMODULE dependency = GetModuleHandleW(u"libvorta_test_dependency.so");
    ASSERT_NE(dependency, nullptr);
    const auto calls = export_of<int (*)()>(dependency, "DependencyDllMainCalls");
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls(), 0);

    // The dependency's resource table is not the module's either.
    WCHAR text[32] = u"x";
    EXPECT_EQ(LoadStringW(module, 1, text, 32), 0);
    EXPECT_EQ(text[0], u'\0');
    EXPECT_EQ(LoadStringW(dependency, 1, text, 32), 17);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(WinModuleTest, ModulesThatTheLoaderMappedAreQueryable)
{
    // The stand-in itself was linked in, not loaded with LoadLibraryW.
    const HMODULE library = GetModuleHandleW(u"libwin32.so");
    ASSERT_NE(library, nullptr);
    const auto set_error = export_of<void (*)(DWORD)>(library, "_Z12SetLastErrorj");
    ASSERT_NE(set_error, nullptr);
    set_error(4321);
    EXPECT_EQ(GetLastError(), 4321u);
    Dl_info info;
    ASSERT_NE(dladdr(reinterpret_cast<void*>(set_error), &info), 0);
    EXPECT_EQ(info.dli_fbase, reinterpret_cast<void*>(library));
    // Not loaded by LoadLibraryW, so nothing to free.
    EXPECT_FALSE(FreeLibrary(library));

    // A handle that is no module.
    int local = 0;
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&local), "FirstExport"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(nullptr, "FirstExport"), nullptr);
}

TEST(WinModuleTest, ModuleHandleByNameAndPath)
{
    const HMODULE module = LoadLibraryW(u"AttachModule.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetModuleHandleW(u"AttachModule.dll"), module);
    EXPECT_EQ(GetModuleHandleW(wide(module_path("AttachModule.dll")).c_str()), module);
    EXPECT_EQ(GetModuleHandleW(win_test::windows_path(module_path("AttachModule.dll")).c_str()),
              module);
    EXPECT_EQ(GetModuleHandleW(u"attachmodule.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(u"NotLoaded.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_TRUE(FreeLibrary(module));

    // The host executable: the load base of the program.
    Dl_info info;
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&module_file_name), &info), 0);
    EXPECT_EQ(GetModuleHandleW(nullptr), reinterpret_cast<HMODULE>(info.dli_fbase));
    EXPECT_EQ(module_file_name(nullptr), wide(win_test::program_folder() + "/vorta_win_tests"));
    EXPECT_EQ(module_file_name(GetModuleHandleW(nullptr)), module_file_name(nullptr));
}

TEST(WinModuleTest, ModuleFileNameTruncatesAsWindowsDoes)
{
    const HMODULE module = LoadLibraryW(u"AttachModule.dll");
    ASSERT_NE(module, nullptr);
    const std::u16string full = wide(module_path("AttachModule.dll"));
    const DWORD length = static_cast<DWORD>(full.size());
    struct Case
    {
        DWORD size;
        DWORD result;
        DWORD copied; // characters before the terminator
        bool truncated;
    };
    const Case cases[] = {
        {length + 5, length, length, false},
        {length + 1, length, length, false},
        {length, length, length - 1, true},
        {length - 1, length - 1, length - 2, true},
        {2, 2, 1, true},
        {1, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<WCHAR> buffer(c.size + 2, u'#');
        SetLastError(0);
        EXPECT_EQ(GetModuleFileNameW(module, buffer.data(), c.size), c.result);
        EXPECT_EQ(std::u16string(buffer.data()), full.substr(0, c.copied));
        EXPECT_EQ(buffer[c.size], u'#'); // nothing written past the size
        EXPECT_EQ(GetLastError(), c.truncated ? static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER) : 0u);
    }
    EXPECT_EQ(GetModuleFileNameW(module, nullptr, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_TRUE(FreeLibrary(module));

    WCHAR buffer[16];
    EXPECT_EQ(GetModuleFileNameW(module, buffer, 16), 0u); // released
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(WinModuleTest, ConcurrentLoadsKeepOneCount)
{
    PinnedModule pin("AttachModule.dll");
    const int attached = pin.call("AttachCalls");
    const int detached = pin.call("DetachCalls");
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&failures]() {
            for (int i = 0; i < 40; ++i) {
                const HMODULE module = LoadLibraryW(u"AttachModule.dll");
                if (module == nullptr || !FreeLibrary(module)) {
                    ++failures;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    const int attaches = pin.call("AttachCalls") - attached;
    EXPECT_GE(attaches, 1);
    EXPECT_EQ(pin.call("DetachCalls") - detached, attaches);
    // Every count was given back: the next load is a first load again.
    const HMODULE again = LoadLibraryW(u"AttachModule.dll");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(pin.call("AttachCalls") - attached, attaches + 1);
    EXPECT_TRUE(FreeLibrary(again));
}

TEST(WinResourceTest, LoadStringCopiesBoundedText)
{
    const HMODULE module = LoadLibraryW(u"ResourceModule.dll");
    ASSERT_NE(module, nullptr);
    struct Case
    {
        UINT id;
        int buffer_max;
        int result;
        std::u16string text;
    };
    const Case cases[] = {
        {1, 64, 5, u"Hello"},
        {1, 6, 5, u"Hello"},
        {1, 5, 4, u"Hell"},
        {1, 1, 0, u""},
        {2, 64, 8, u" - by %s"},
        {3, 64, 0, u""},
        {40, 64, 10, u"Caf\u00e9 \u20ac 100"},
        {99, 64, 0, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " max " << c.buffer_max);
        std::vector<WCHAR> buffer(static_cast<size_t>(c.buffer_max) + 1, u'#');
        EXPECT_EQ(LoadStringW(module, c.id, buffer.data(), c.buffer_max), c.result);
        EXPECT_EQ(std::u16string(buffer.data()), c.text);
        EXPECT_EQ(buffer[static_cast<size_t>(c.buffer_max)], u'#');
    }
    EXPECT_EQ(LoadStringW(module, 99, std::vector<WCHAR>(8).data(), 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_TRUE(FreeLibrary(module));

    // A null instance is the host executable.
    WCHAR text[32];
    EXPECT_EQ(LoadStringW(nullptr, 1, text, 32), 14);
    EXPECT_EQ(std::u16string(text), u"Program string");
}

TEST(WinResourceTest, FindLoadLockAndSize)
{
    const HMODULE module = LoadLibraryW(u"ResourceModule.dll");
    ASSERT_NE(module, nullptr);
    const HRSRC bitmap = FindResourceW(module, MAKEINTRESOURCEW(101), RT_BITMAP);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(SizeofResource(module, bitmap), 7u);
    const HGLOBAL data = LoadResource(module, bitmap);
    ASSERT_NE(data, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(LockResource(data));
    ASSERT_NE(bytes, nullptr);
    const unsigned char expected[] = {'B', 'M', 1, 2, 3, 4, 5};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);

    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(102), RT_BITMAP), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(101), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(FindResourceW(module, u"NAMED", RT_BITMAP), nullptr);

    // An entry of one module is no resource of another.
    EXPECT_EQ(SizeofResource(nullptr, bitmap), 0u);
    EXPECT_EQ(LoadResource(nullptr, bitmap), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

} // namespace
