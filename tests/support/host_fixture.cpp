#include "host_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>

#include "hcreg.h"
#include "host_test.h"
#include "win_test.h"

#ifdef VORTA_TEST_DRIVER_LINKED
#include "mfcdll1.h"
#endif

namespace vorta_test {

namespace {

// Every test program of a build key is a host whose user-interface language is the language of the
// deliverable it tests; tests that change it put it back with use_deliverable_language().
class Host_Language_Environment : public testing::Environment
{
public:
    void SetUp() override { use_deliverable_language(); }
};

const testing::Environment* const kHostLanguage =
    testing::AddGlobalTestEnvironment(new Host_Language_Environment);

}  // namespace

void use_deliverable_language() { ht_test::set_language(wide(deliverable_language())); }

fs::path stage_folder()
{
    WCHAR path[4096] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    return fs::path(vorta_win::to_utf8(std::u16string(path, length))).parent_path();
}

std::string deliverable()
{
    return VORTA_TEST_DELIVERABLE;
}
std::string deliverable_language()
{
    return VORTA_TEST_LANGUAGE;
}

static bool language_subfolder()
{
    return VORTA_HOST_INTERFACE >= 11;
}

fs::path staged_module()
{
    return stage_folder() / "modules" / (deliverable() + ".hdi");
}

fs::path staged_resource_module()
{
    fs::path folder = stage_folder() / "modules";
    if (language_subfolder())
        folder /= deliverable_language();
    return folder / (deliverable() + "Res.dll");
}

fs::path staged_model_file()
{
    fs::path folder = stage_folder() / "modules";
    if (language_subfolder())
        folder /= deliverable_language();
    return folder / (deliverable() + ".DRC");
}

namespace {

// The folder of this process's temporary folders, removed with whatever is left in it when the
// process ends, so that runs do not pile up folders in the system's temporary folder. A child the
// process forks keeps the object but not the folder: only the process that made it removes it.
struct Process_Temp_Base
{
    pid_t owner = getpid();
    fs::path path = fs::temp_directory_path() / ("vorta-test-" + std::to_string(owner));

    ~Process_Temp_Base()
    {
        std::error_code ignored;
        if (getpid() == owner)
            fs::remove_all(path, ignored);
    }
};

const fs::path& process_temp_base()
{
    static const Process_Temp_Base base;
    return base.path;
}

} // namespace

Temp_Folder::Temp_Folder()
{
    static std::atomic<int> counter{0};
    const fs::path& base = process_temp_base();
    // Fixed-width names, so that tests can make paths of an exact length.
    char name[16];
    std::snprintf(name, sizeof name, "%06d", counter++);
    m_path = base / name;
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

Temp_Folder::~Temp_Folder()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

void install_driver_files()
{
#ifdef VORTA_TEST_DRIVER_LINKED
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    ht_test::set_language(wide(deliverable_language()));
    WCHAR path[4096] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    fs::path program(vorta_win::to_utf8(std::u16string(path, length)));
    fs::path folder = program.parent_path();
    if (language_subfolder())
        folder /= deliverable_language();
    fs::create_directories(folder);
    // Test programs of one key run side by side and share this folder: the model file is put in
    // place under a name of this process's own and renamed over the old one, so that no program
    // ever reads a half-written file.
    fs::path model = folder / (program.stem().string() + ".DRC");
    fs::path staging = folder / (program.stem().string() + ".DRC." + std::to_string(getpid()));
    fs::copy_file(staged_model_file(), staging, fs::copy_options::overwrite_existing);
    fs::rename(staging, model);
    if (!theApp.m_hResourceModule)
        theApp.m_hResourceModule = LoadLibraryW(wide(staged_resource_module().string()).c_str());
    ASSERT_NE(theApp.m_hResourceModule, nullptr) << "resource module " << staged_resource_module();
#endif
}

void expect_host_error(const std::function<void()>& action, int message,
                       const std::u16string& location, const std::u16string& detail,
                       const std::u16string& revision, bool severe)
{
    try {
        action();
    } catch (HT_Exception* raised) {
        std::unique_ptr<HT_Exception> error(raised);
        EXPECT_EQ(error->message_number(), message);
        EXPECT_EQ(utf8(error->location().text()), utf8(location));
        EXPECT_EQ(utf8(error->detail().text()), utf8(detail));
        EXPECT_EQ(utf8(error->revision().text()), utf8(revision));
        EXPECT_EQ(error->is_severe(), severe);
        return;
    }
    ADD_FAILURE() << "no host error was raised (expected " << message << " " << utf8(detail) << ")";
}

std::string utf8(const std::u16string& text)
{
    return vorta_win::to_utf8(text);
}
std::u16string wide(const std::string& text)
{
    return vorta_win::from_utf8(text);
}

} // namespace vorta_test
