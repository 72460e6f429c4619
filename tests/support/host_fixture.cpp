/*
 * Defines the host fixture's helpers: paths to the staged driver module, resource module and model
 * file, built from the program folder and the build key's deliverable and language; a global
 * environment that sets the host's language before any test runs; a one-time driver file install
 * for linked unit tests; and a check that an action raises a host error with given values.
 */
#include "host_fixture.h"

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

// gtest owns the environment once it is added; the constant only makes the registration run at
// static initialisation.
const testing::Environment* const kHostLanguage =
    testing::AddGlobalTestEnvironment(new Host_Language_Environment);

} // namespace

void use_deliverable_language()
{
    ht_test::set_language(wide(deliverable_language()));
}

fs::path stage_folder()
{
    return program_folder();
}

std::string deliverable()
{
    return VORTA_TEST_DELIVERABLE;
}
std::string deliverable_language()
{
    return VORTA_TEST_LANGUAGE;
}

fs::path staged_module()
{
    // For the deliverable "VORTA_PLW8800_en19_64_15" this is
    // <stage>/modules/VORTA_PLW8800_en19_64_15.hdi.
    return stage_folder() / "modules" / (deliverable() + ".hdi");
}

fs::path staged_resource_module()
{
    return staged_files_folder(stage_folder(), deliverable_language()) /
           (deliverable() + "Res.dll");
}

fs::path staged_model_file()
{
    return staged_files_folder(stage_folder(), deliverable_language()) / (deliverable() + ".DRC");
}

void install_driver_files()
{
#ifdef VORTA_TEST_DRIVER_LINKED
    static bool installed = false;
    if (installed)
        return;
    // The flag is set before the assertion, so a failed install is not tried again by later tests;
    // ASSERT_TRUE only returns from this function.
    installed = true;
    std::string error;
    ASSERT_TRUE(::install_driver_files(deliverable(), deliverable_language(),
                                       theApp.m_hResourceModule, error))
        << error;
#endif
}

void expect_host_error(const std::function<void()>& action, int message,
                       const std::u16string& location, const std::u16string& detail,
                       const std::u16string& revision, bool severe)
{
    try {
        action();
    } catch (HT_Exception* raised) {
        // Owning the thrown pointer deletes the error after the checks, whether they pass or not;
        // exceptions of any other type pass through uncaught.
        std::unique_ptr<HT_Exception> error(raised);
        EXPECT_EQ(error->message_number(), message);
        EXPECT_EQ(utf8(error->location().text()), utf8(location));
        EXPECT_EQ(utf8(error->detail().text()), utf8(detail));
        EXPECT_EQ(utf8(error->revision().text()), utf8(revision));
        EXPECT_EQ(error->is_severe(), severe);
        return;
    }
    // Reached only when the action returned without raising.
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
