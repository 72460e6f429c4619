// Module start-up: where the driver module finds its resource module, and how it refuses to load
// without one.
//
// Invariants checked for every case, in the build key this program is built for:
//  1. The module loads exactly when the expected resource module copy exists, and that copy (and no
//     other) is the one loaded.
//  2. A failed load shows exactly one message box, OK button, with the build's fixed text.
//  3. Unloading the driver module unloads its resource module.
#include <gtest/gtest.h>

#include "build_variant.h"
#include "driver_module.h"
#include "host_test.h"
#include "module_folder.h"
#include "win_test.h"

using namespace vorta_test;

namespace {

enum class Loaded
{
    Language,
    Module,
    Nothing
};

struct Startup_Case
{
    const char* name;
    bool in_language_folder; // a copy in <module folder>/<the deliverable's language>/
    bool in_module_folder;   // a copy beside the module
    // What the host says its language is: "$" stands for the deliverable's own language, "?" for
    // another one.
    const char16_t* language;
    Loaded builds_11_to_15; // which copy these builds load
    Loaded builds_9_and_10; // which copy these builds load
};

const Startup_Case kCases[] = {
    {"BothPresent", true, true, u"$", Loaded::Language, Loaded::Module},
    {"OnlyModuleFolder", false, true, u"$", Loaded::Module, Loaded::Module},
    {"OnlyLanguageFolder", true, false, u"$", Loaded::Language, Loaded::Nothing},
    {"Neither", false, false, u"$", Loaded::Nothing, Loaded::Nothing},
    {"EmptyLanguage", true, true, u"", Loaded::Module, Loaded::Module},
    {"EmptyLanguageOnlyLanguageFolder", true, false, u"", Loaded::Nothing, Loaded::Nothing},
    {"LanguageWithoutFolder", true, true, u"?", Loaded::Module, Loaded::Module},
    // The language text names one folder only: anything that could lead elsewhere counts as empty.
    {"DotDotLanguage", true, true, u"..", Loaded::Module, Loaded::Module},
    {"DotLanguage", true, false, u".", Loaded::Nothing, Loaded::Nothing},
    {"LanguageWithSlash", true, true, u"$/../$", Loaded::Module, Loaded::Module},
    {"LanguageWithBackslash", true, true, u"$\\..\\$", Loaded::Module, Loaded::Module},
    {"LanguageWithDrive", true, true, u"C:", Loaded::Module, Loaded::Module},
};

// The language folder of this program's deliverable; no case assumes one language or folder name.
std::string own_language()
{
    return deliverable_language();
}

std::u16string host_language(const char16_t* pattern)
{
    std::u16string own = wide(own_language());
    std::u16string other = own == u"fr" ? u"it" : u"fr";
    std::u16string text;
    for (const char16_t* c = pattern; *c; ++c) {
        if (*c == u'$')
            text += own;
        else if (*c == u'?')
            text += other;
        else
            text += *c;
    }
    return text;
}

// Where a build of this key looks for a resource module installed for the host's own language.
std::string installed_language_folder()
{
    return kBuild.language_subfolder ? own_language() : std::string();
}

class StartupTest : public testing::TestWithParam<Startup_Case>
{
protected:
    void SetUp() override { vorta_win::clear_message_boxes(); }
    void TearDown() override { use_deliverable_language(); }
};

TEST_P(StartupTest, LoadsTheExpectedResourceModule)
{
    const Startup_Case& c = GetParam();
    Module_Folder folder;
    fs::path in_language = folder.resource_module_path(own_language());
    fs::path in_module = folder.resource_module_path("");
    if (c.in_language_folder)
        folder.add_resource_module(own_language());
    if (c.in_module_folder)
        folder.add_resource_module("");
    ht_test::set_language(host_language(c.language));

    Loaded expected = kBuild.language_subfolder ? c.builds_11_to_15 : c.builds_9_and_10;
    {
        Driver_Module module(folder.module_path());
        EXPECT_EQ(module.is_loaded(), expected != Loaded::Nothing);
        EXPECT_EQ(is_loaded(in_language), expected == Loaded::Language);
        EXPECT_EQ(is_loaded(in_module), expected == Loaded::Module);
        if (expected == Loaded::Nothing) {
            EXPECT_EQ(module.load_error(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
            auto boxes = vorta_win::message_boxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(utf8(boxes[0].text), "DLL not found: " + deliverable() + "Res.dll");
            EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
        } else {
            EXPECT_TRUE(vorta_win::message_boxes().empty());
        }
    }
    EXPECT_FALSE(is_loaded(in_language));
    EXPECT_FALSE(is_loaded(in_module));
    EXPECT_FALSE(is_loaded(folder.module()));
}

INSTANTIATE_TEST_SUITE_P(Layouts, StartupTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Startup_Case>& info) {
                             return info.param.name;
                         });

// The language "..": a resource module in the parent of the module folder is never reached.
TEST(StartupLanguageTest, ParentFolderIsNeverSearched)
{
    Module_Folder folder(std::string(), "host/modules");
    fs::path parent_copy = folder.folder().parent_path() / (folder.stem() + "Res.dll");
    fs::copy_file(staged_resource_module(), parent_copy);
    ht_test::set_language(u"..");
    vorta_win::clear_message_boxes();
    {
        Driver_Module module(folder.module_path());
        EXPECT_FALSE(module.is_loaded());
        EXPECT_FALSE(is_loaded(parent_copy));
        EXPECT_EQ(vorta_win::message_boxes().size(), 1u);
    }
    use_deliverable_language();
}

// A module file of another name looks for a resource module of its own name; the failure text still
// names the build's own resource module.
TEST(StartupNameTest, ResourceModuleFollowsTheModuleFileName)
{
    Module_Folder folder("Other_Plotter.hdi");
    fs::path copy = folder.add_resource_module(installed_language_folder());
    EXPECT_EQ(copy.filename().string(), "Other_PlotterRes.dll");
    Driver_Module module(folder.module_path());
    EXPECT_TRUE(module.is_loaded());
    EXPECT_TRUE(is_loaded(copy));
}

TEST(StartupNameTest, FailureTextNamesTheBuildsResourceModule)
{
    Module_Folder folder("Other_Plotter.hdi");
    // A resource module under the build's own name does not help a module of another name.
    fs::copy_file(staged_resource_module(), folder.folder() / (deliverable() + "Res.dll"));
    vorta_win::clear_message_boxes();
    Driver_Module module(folder.module_path());
    EXPECT_FALSE(module.is_loaded());
    auto boxes = vorta_win::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(utf8(boxes[0].text), "DLL not found: " + deliverable() + "Res.dll");
}

// Builds 9 and 10 cut the module's name at the last "." of its file-name part, never of a folder.
TEST(StartupNameTest, DotsInTheFolderNameDoNotCutTheName)
{
    Module_Folder folder(std::string(), "drivers.v1.2/modules.x");
    fs::path copy = folder.add_resource_module(installed_language_folder());
    Driver_Module module(folder.module_path());
    EXPECT_TRUE(module.is_loaded());
    EXPECT_TRUE(is_loaded(copy));
}

// A module that failed to start can be loaded again once its resource module is there.
TEST(StartupRetryTest, LoadSucceedsOnceTheResourceModuleIsInstalled)
{
    Module_Folder folder;
    vorta_win::clear_message_boxes();
    {
        Driver_Module module(folder.module_path());
        EXPECT_FALSE(module.is_loaded());
    }
    folder.add_resource_module(installed_language_folder());
    Driver_Module module(folder.module_path());
    EXPECT_TRUE(module.is_loaded());
    EXPECT_EQ(vorta_win::message_boxes().size(), 1u);
}

// The staged deliverable is laid out as its build expects.
TEST(StartupStageTest, StagedDeliverableLoads)
{
    // A host of the deliverable's language: the staged files lie in that language's sub-folder.
    ht_test::set_language(wide(deliverable_language()));
    vorta_win::clear_message_boxes();
    Driver_Module module(wide(staged_module().string()));
    EXPECT_TRUE(module.is_loaded());
    EXPECT_TRUE(is_loaded(staged_resource_module()));
    EXPECT_TRUE(vorta_win::message_boxes().empty());
    use_deliverable_language();
}

} // namespace
