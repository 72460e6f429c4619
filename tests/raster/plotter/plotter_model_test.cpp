// The plotter model through the module's exports: the export table, the class factory, the plotter
// definition with its model file, capabilities, configuration and the capabilities loader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>

#include "build_variant.h"
#include "driver_module.h"
#include "host_test.h"
#include "module_folder.h"
#include "pmutil.h"
#include "win_test.h"

using namespace vorta_test;

namespace {

// The expected locations and sources that tests hand to expect_host_error; kInitMetaCaps and the
// two constructor names are also compared with the last entry of a call trace.
const std::u16string kInitMetaCaps = u"HT_RASTER_Plotter_Definition::initMetaCaps";
const std::u16string kPlDef = u"$Workfile: rasterpldef $ $Revision: 24 $";
const std::u16string kPlCaps = u"$Workfile: rasterplcaps $ $Revision: 5 $";
const std::u16string kPlCfg = u"$Workfile: rasterplcfg $ $Revision: 5 $";
const std::u16string kCapsCtor = u"HT_RASTER_Plotter_Capabilities::HT_RASTER_Plotter_Capabilities";
const std::u16string kCfgCtor = u"HT_RASTER_Plotter_Configuration::HT_RASTER_Plotter_Configuration";

// The resource module's string numbers as a host sees them: the message numbers its host errors
// carry, and the string the plotter description is made of. Typed from the resource module's
// design, not from the driver's own header, so that a renumbering there fails here.
constexpr struct
{
    int description = 2;             // " - by %s"
    int memory_allocation = 100;     // "INTERNAL ERROR - Memory allocation"
    int driver_initialization = 103; // "INTERNAL ERROR - Driver initialization failure"
} kString{};

// The folder where this build looks for the resource module and the model file.
std::string files_language()
{
    // An empty result makes Module_Folder put the files in the module folder itself; otherwise
    // they go in the sub-folder named after the deliverable's language.
    return kBuild.language_subfolder ? deliverable_language() : std::string();
}

// A driver module installed in a folder of the test's own, loaded, with its class factory.
class Installed_Driver
{
public:
    // Both files are copied in before the module loads. The factory is made only if the load
    // succeeded, so ready() is false after a failed load, and factory() must not be called then.
    explicit Installed_Driver(const std::string& model_text = std::string(),
                              const std::string& module_name = std::string(),
                              const std::string& sub_path = "modules")
        : m_folder(module_name, sub_path)
    {
        m_folder.add_resource_module(files_language());
        m_folder.add_model_file(files_language(), model_text);
        m_module = std::make_unique<Driver_Module>(m_folder.module_path());
        if (m_module->is_loaded())
            m_factory.reset(m_module->create_class_factory());
    }

    Module_Folder& folder() { return m_folder; }
    Driver_Module& module() { return *m_module; }
    HT_Plotter_Class_Factory& factory() { return *m_factory; }
    bool ready() const { return m_factory != nullptr; }

    // Each call makes a fresh definition through the factory, and the smart pointer takes the raw
    // result. A driver failure reaches the caller as a thrown HT_Exception pointer, which is what
    // expect_host_error and the catch blocks below rely on.
    HT_Smart_Pointer<HT_Plotter_Definition> definition()
    {
        return HT_Smart_Pointer<HT_Plotter_Definition>(
            m_factory->HD_Create_Plotter_Definition(m_errors));
    }

    // A definition with the model file's capabilities and default configuration loaded.
    HT_Smart_Pointer<HT_Plotter_Definition> loaded_definition()
    {
        HT_Smart_Pointer<HT_Plotter_Definition> d = definition();
        std::unique_ptr<HT_Caps_Loader> loader(m_factory->HD_Create_Caps_Loader(m_errors));
        // EXPECT, not ASSERT: a failed load is recorded, yet the definition is still returned
        // without capabilities loaded, so the test goes on.
        EXPECT_TRUE(loader && loader->Load(d, HT_Caps_Loader::LOAD_ALL));
        return d;
    }

    HT_Smart_Pointer<HT_Error_Handler> errors() const { return m_errors; }

private:
    // Declared first, so the error handler is built before the folder and the module, and it is
    // passed to every factory call.
    HT_Smart_Pointer<HT_Error_Handler> m_errors{new HT_Error_Handler};
    // Destroyed after the module, so the folder's files stay in place for as long as the module is
    // loaded.
    Module_Folder m_folder;
    std::unique_ptr<Driver_Module> m_module;
    // NOTE: destroyed before the module is unloaded (members are destroyed in reverse order).
    std::unique_ptr<HT_Plotter_Class_Factory> m_factory;
};

// The first match of `pattern`'s group `group` in the staged model text.
std::string model_match(const std::string& pattern, int group = 1)
{
    std::smatch m;
    std::string text = staged_model_text();
    EXPECT_TRUE(std::regex_search(text, m, std::regex(pattern))) << pattern;
    // If the search fails, m stays empty and the size check yields an empty string instead of
    // reading an absent group; the EXPECT above has already reported the pattern.
    return m.size() > static_cast<size_t>(group) ? m[group].str() : std::string();
}

// The language's version translation as the driver reports it.
std::string expected_locale()
{
    // A language code not listed gives "?", which no driver reports, so an unlisted language fails
    // the comparison instead of passing it.
    const std::pair<const char*, const char*> kLocales[] = {
        {"en", "4B00409"}, {"fr", "4B0040C"}, {"it", "4B00410"}, {"sp", "4B00C0A"},
        {"ge", "4B00407"}, {"sc", "4B00804"}, {"tc", "4B00404"}, {"ko", "4B00412"}};
    for (const auto& [code, locale] : kLocales) {
        if (deliverable_language() == code)
            return locale;
    }
    return "?";
}

// The description string of the staged resource module with its "%s" replaced by the maker's name.
std::string expected_description()
{
    // Reads the description by its string number straight from the staged resource module, apart
    // from the driver's own lookup.
    HMODULE resources = LoadLibraryW(wide(staged_resource_module().string()).c_str());
    WCHAR text[4096] = {};
    LoadStringW(resources, kString.description, text, 4096);
    FreeLibrary(resources);
    std::string description = utf8(text);
    // Only the first "%s" is filled in; a description without one is returned as read.
    size_t at = description.find("%s");
    if (at != std::string::npos)
        description.replace(at, 2, "VORTA");
    return description;
}

// The staged model text with `from` replaced by `to` (the first occurrence).
std::string model_with(const std::string& from, const std::string& to)
{
    // A missing `from` fails the test, but the unchanged staged text is still returned.
    std::string text = staged_model_text();
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Every test runs in the deliverable's language and must leave the counted smart-pointer objects
// and the live host objects as it found them.
class PlotterModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ht_test::set_language(wide(deliverable_language()));
        // The snapshots are taken after the language is set, so TearDown compares against the
        // state at the test's start.
        m_counted = SPMP()->counted_objects();
        m_live = ht_test::live_host_objects();
    }
    void TearDown() override
    {
        // Injected failures and overrides are reset before the counts are compared, so a test that
        // stopped early leaves none of them behind for the next test.
        ht_test::reset_object_allocation();
        ht_test::clear_factory_failures();
        ht_test::clear_part_setter_failure();
        ht_test::fail_get_property(false);
        ht_test::override_property_size(false);
        vorta_win::reset_os_version();
        // Nothing that a test made through the driver outlives it.
        EXPECT_EQ(SPMP()->counted_objects(), m_counted);
        EXPECT_EQ(ht_test::live_host_objects(), m_live);
    }

private:
    size_t m_counted = 0;
    long m_live = 0;
};

// ---- Exports ----

TEST_F(PlotterModelTest, ExportsEveryEntryPointByOrdinalAndName)
{
    Driver_Module module(wide(staged_module().string()));
    ASSERT_TRUE(module.is_loaded());
    // The decorated names of the thirteen class-member exports, by ordinal.
    const char* const kNames[] = {
        "_ZN31HT_RASTER_Plotter_Class_FactoryC1Ev",
        "_ZN22RASTER_DRC_Caps_LoaderC1E16HT_Smart_PointerI16HT_Error_HandlerE",
        "_ZN22RASTER_DRC_Caps_LoaderC1Ev",
        "_ZN31HT_RASTER_Plotter_Class_FactoryD1Ev",
        "_ZN28HT_RASTER_Plotter_Definition15CustomConfigureEP6HWND__",
        "_ZN28HT_RASTER_Plotter_Definition26Custom_Config_UI_AvailableEv",
        "_ZNK31HT_RASTER_Plotter_Class_Factory21HD_Create_Caps_LoaderE16HT_Smart_PointerI16HT_"
        "Error_HandlerE",
        "_ZNK31HT_RASTER_Plotter_Class_Factory30HD_Create_Plotter_CapabilitiesEPKDsS1_S1_",
        "_ZNK31HT_RASTER_Plotter_Class_Factory31HD_Create_Plotter_ConfigurationEPKDsS1_S1_",
        "_ZNK31HT_RASTER_Plotter_Class_Factory28HD_Create_Plotter_DefinitionE16HT_Smart_"
        "PointerI16HT_Error_HandlerE",
        "_ZN22RASTER_DRC_Caps_Loader4LoadE16HT_Smart_PointerI21HT_Plotter_DefinitionEN14HT_Caps_"
        "Loader11Load_PolicyE",
        "_ZN28HT_RASTER_Plotter_Definition25get_driver_hints_helpfileER9HT_StringS1_",
        "_ZNK28HT_RASTER_Plotter_Definition22get_true_device_colorsE16HT_Smart_PointerI10HT_"
        "PaletteE",
    };
    // Ordinals start at 1, so ordinal n pairs with kNames[n - 1]. Equal addresses show that each
    // name and its ordinal resolve to the same export.
    for (unsigned ordinal = 1; ordinal <= 13; ++ordinal) {
        SCOPED_TRACE(ordinal);
        FARPROC by_ordinal = module.export_by_ordinal(ordinal);
        FARPROC by_name = GetProcAddress(module.handle(), kNames[ordinal - 1]);
        EXPECT_NE(by_ordinal, nullptr);
        EXPECT_EQ(by_ordinal, by_name);
    }
    // Internal functions stay internal.
    EXPECT_EQ(GetProcAddress(module.handle(), "_ZN11CMfcdll1App12InitInstanceEv"), nullptr);
}

// ---- The plotter definition ----

TEST_F(PlotterModelTest, DefinitionDescribesTheDriver)
{
    Installed_Driver driver;
    ASSERT_TRUE(driver.ready());
    HT_Smart_Pointer<HT_Plotter_Definition> definition = driver.definition();
    ASSERT_TRUE(definition);

    HT_Smart_Pointer<HT_Meta_Capabilities> meta = definition->get_meta_capabilities();
    ASSERT_TRUE(meta);
    // Builds whose host interface is 13 or lower report version "1.01"; later builds report
    // "1.00".
    EXPECT_EQ(utf8(meta->driver_version().text()), kBuild.host_interface <= 13 ? "1.01" : "1.00");
    EXPECT_EQ(meta->driver_attributes(), 0);
    // The reported path is the installed copy's, not the staged module's.
    EXPECT_EQ(utf8(meta->driver_path().text()), driver.folder().module().string());
    EXPECT_EQ(utf8(meta->description().text()), expected_description());
    EXPECT_FALSE(expected_description().empty());
    ASSERT_EQ(meta->family_count(), 1);
    ASSERT_EQ(meta->model_count(), 1);
    const HT_Family& family = meta->family(0);
    const HT_Model& model = meta->model(0);
    EXPECT_EQ(family.family_attributes(), 0);
    // The model file's descriptor and info lines each hold two brace groups: the first is the
    // family's text and the second the model's. Because the driver was installed with the staged
    // text, model_match reads the expected values from that same text.
    EXPECT_EQ(utf8(family.descriptor().text()), model_match("descriptor = \\{([^}]*)\\}", 1));
    EXPECT_EQ(utf8(model.descriptor().text()),
              model_match("descriptor = \\{[^}]*\\}\\{([^}]*)\\}", 1));
    EXPECT_EQ(utf8(family.info().text()), model_match("info = \\{([^}]*)\\}", 1));
    EXPECT_EQ(utf8(model.info().text()), model_match("info = \\{[^}]*\\}\\{([^}]*)\\}", 1));
    EXPECT_FALSE(model.info().empty());
    // Every numeric property must be zero and every text property empty.
    for (int i = 0; i < HT_Model::numeric_properties; ++i)
        EXPECT_EQ(model.numeric_property(i), 0);
    for (int i = 0; i < HT_Model::text_properties; ++i)
        EXPECT_TRUE(model.text_property(i).empty());
    EXPECT_TRUE(model.boolean_property());
    // With no OS version set by this test the text is "2,6,2";
    // OperatingSystemTextFollowsTheReportedVersion checks another version.
    EXPECT_EQ(utf8(model.os_text().text()), "2,6,2");
    EXPECT_EQ(utf8(model.driver_locale().text()), expected_locale());
    // The model's features as (category, feature) pairs, in the order the driver lists them.
    const std::vector<HT_Feature_Pair> features = {{5, 3}, {5, 4}, {5, 7}, {5, 8}};
    EXPECT_EQ(model.features(), features);

    // Every standard part exists, and the shoebox starts in "c:\".
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = definition->get_plotter_capabilities();
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        definition->get_plotter_configuration();
    ASSERT_TRUE(capabilities && configuration);
    EXPECT_TRUE(capabilities->get_media_capabilities() && capabilities->get_custom_capabilities());
    EXPECT_TRUE(configuration->get_media_configuration() &&
                configuration->get_custom_configuration());
    HT_Smart_Pointer<HT_Shoebox> shoebox = definition->get_shoebox();
    ASSERT_TRUE(shoebox && shoebox->get_host_shoebox());
    EXPECT_EQ(utf8(shoebox->get_host_shoebox()->get_folder().text()), "c:\\");

    HT_String file, topic;
    EXPECT_TRUE(definition->get_driver_hints_helpfile(file, topic));
    // The help file's name ends with the deliverable's language code.
    EXPECT_EQ(utf8(file.text()), "drv_vorta_PLW8800_" + deliverable_language() + ".chm");
    EXPECT_EQ(utf8(topic.text()), "html/menu01");
    EXPECT_TRUE(definition->Custom_Config_UI_Available());
}

TEST_F(PlotterModelTest, OperatingSystemTextFollowsTheReportedVersion)
{
    // Version 10.0, build 19045, gives "2,10,0": the build number does not appear in the text.
    vorta_win::set_os_version(VER_PLATFORM_WIN32_NT, 10, 0, 19045);
    Installed_Driver driver;
    ASSERT_TRUE(driver.ready());
    auto definition = driver.definition();
    EXPECT_EQ(utf8(definition->get_meta_capabilities()->model(0).os_text().text()), "2,10,0");
}

// Driver paths around the sizes that the name buffer doubles at are read whole. Start-up reads the
// module's name, and composes its resource module's, in buffers of MAX_PATH characters: a module
// whose paths do not fit fails its load cleanly.
TEST_F(PlotterModelTest, DriverPathsOfEveryLengthAreReadWhole)
{
    // The lengths sit on either side of 64, 128 and 256, and at and beyond MAX_PATH (260).
    for (size_t length : {62u, 63u, 64u, 127u, 128u, 129u, 255u, 259u, 260u, 300u}) {
        SCOPED_TRACE(length);
        Temp_Folder probe;
        // Pad the folder name so that the module's full path has exactly `length` characters.
        size_t fixed = (probe.path() / "x" / (deliverable() + ".hdi")).string().size();
        // Lengths shorter than the fixed part cannot be reached by padding, so they are skipped.
        if (length < fixed)
            continue;
        // The padding replaces the one-character "x", hence the +1. With fixed at 50 and length at
        // 62, the padding has 13 characters and the path has 50 - 1 + 13 = 62.
        std::string padding(length - fixed + 1, 'p');
        vorta_win::clear_message_boxes();
        Installed_Driver driver(std::string(), std::string(), padding);
        ASSERT_EQ(driver.folder().module().string().size(), length);
        size_t resource_length =
            driver.folder().resource_module_path(files_language()).string().size();
        // When the module's path or its resource module's path is at or beyond MAX_PATH, the load
        // must fail and show exactly one message box. Clearing the boxes above makes that count
        // per length.
        if (length >= MAX_PATH || resource_length >= MAX_PATH) {
            EXPECT_FALSE(driver.module().is_loaded());
            EXPECT_EQ(vorta_win::message_boxes().size(), 1u);
            continue;
        }
        ASSERT_TRUE(driver.ready());
        auto definition = driver.definition();
        EXPECT_EQ(utf8(definition->get_meta_capabilities()->driver_path().text()),
                  driver.folder().module().string());
    }
}

// ---- The model file ----

TEST_F(PlotterModelTest, ModelFileOnlyWhereTheBuildLooks)
{
    Installed_Driver driver;
    ASSERT_TRUE(driver.ready());
    // The model file is removed after the module has loaded, so only the definition's
    // construction, which reads the file, can fail.
    fs::remove(driver.folder().model_file_path(files_language()));
    if (kBuild.language_subfolder) {
        // A model file beside the module does not stand in for the one in the language folder.
        driver.folder().add_model_file("");
    }
    expect_host_error([&] { driver.definition(); }, kString.driver_initialization, kInitMetaCaps,
                      u"DRC File", kPlDef);
}

TEST_F(PlotterModelTest, EmptyLanguageLooksInTheModuleFolder)
{
    if (!kBuild.language_subfolder)
        GTEST_SKIP() << "this build does not ask the host for its language";
    Installed_Driver driver;
    ASSERT_TRUE(driver.ready());
    // The model file is placed beside the module and the language copy is removed. With an empty
    // host language the driver must find the copy beside the module.
    driver.folder().add_model_file("");
    fs::remove(driver.folder().model_file_path(files_language()));
    ht_test::set_language(u"");
    EXPECT_TRUE(driver.definition());
}

// One corruption of the model file: the first `from` in the staged text becomes `to`, and the
// expected host error has message number `message`, location `location` and detail `detail`.
struct Model_Fault
{
    const char* name;
    std::string from;
    std::string to;
    int message;
    std::u16string location;
    std::u16string detail;
};

// Lets gtest print a parameter by its name rather than as raw bytes.
void PrintTo(const Model_Fault& fault, std::ostream* out)
{
    *out << fault.name;
}

// Inherits PlotterModelTest's language set-up and leak checks for each fault.
class ModelFileFaultTest : public PlotterModelTest, public testing::WithParamInterface<Model_Fault>
{
};

TEST_P(ModelFileFaultTest, RaisesTheHostError)
{
    const Model_Fault& f = GetParam();
    // The module still loads with the corrupted text, because the model file is read only when a
    // definition is made.
    Installed_Driver driver(model_with(f.from, f.to));
    ASSERT_TRUE(driver.ready());
    expect_host_error([&] { driver.definition(); }, f.message, f.location, f.detail, kPlDef);
}

// The model file's directory header. The faults below search for this exact text, so it must match
// the staged file.
const std::string kDirectory = "[\\DPIA_directory\\VORTA PLW8800]";
// Because (.*) stops at the line end, the prefix plus the match rebuilds the whole staged line.
// This runs during static initialisation, reading the staged model file before any test starts.
const std::string kDescriptor = "descriptor = " + model_match("descriptor = (.*)");
const std::string kInfo = "info = " + model_match("info = (.*)");

// EmptyDirectory replaces the header together with the descriptor and info lines after it, so it
// needs those three lines to be consecutive in the staged file. PropertyFirst puts a property
// under a bare header ahead of the real one.
const Model_Fault kModelFaults[] = {
    {"NoDirectory", kDirectory, "[\\Elsewhere\\VORTA PLW8800]", kString.memory_allocation,
     u"rasterpldef", u"pIter"},
    {"EmptyDirectory", kDirectory + "\n" + kDescriptor + "\n" + kInfo, "[\\DPIA_directory]",
     kString.driver_initialization, kInitMetaCaps, u"node_name"},
    {"PropertyFirst", kDirectory, "[\\DPIA_directory]\nnote = first\n" + kDirectory,
     kString.driver_initialization, kInitMetaCaps, u"node_name"},
    {"DescriptorMissing", kDescriptor, "", kString.driver_initialization, kInitMetaCaps,
     u"descriptor"},
    {"InfoMissing", kInfo, "", kString.driver_initialization, kInitMetaCaps, u"descriptor"},
    {"DescriptorNotCompound", kDescriptor, "descriptor = VORTA PLW8800",
     kString.driver_initialization, kInitMetaCaps, u"descriptor"},
    {"InfoOneGroup", kInfo, "info = {VORTA raster plotters}", kString.driver_initialization,
     kInitMetaCaps, u"descriptor"},
};

// Test names come from each fault's name field, so every name must be a unique identifier.
INSTANTIATE_TEST_SUITE_P(Faults, ModelFileFaultTest, testing::ValuesIn(kModelFaults),
                         [](const testing::TestParamInfo<Model_Fault>& info) {
                             return info.param.name;
                         });

// Property sizes that the host reports are checked before a buffer is made for them.
TEST_F(PlotterModelTest, ImplausiblePropertySizesAreRefused)
{
    Installed_Driver driver;
    ASSERT_TRUE(driver.ready());
    // Each negative size, and 2^40, must be refused with the same error that a failed property
    // read gives.
    for (long size : {-2L, -1000000L, 1L << 40}) {
        SCOPED_TRACE(size);
        ht_test::override_property_size(true, size);
        expect_host_error([&] { driver.definition(); }, kString.driver_initialization,
                          kInitMetaCaps, u"descriptor", kPlDef);
    }
    // The size override is turned off before the read failure is injected, so the second check
    // tests that failure alone.
    ht_test::override_property_size(false);
    ht_test::fail_get_property(true);
    expect_host_error([&] { driver.definition(); }, kString.driver_initialization, kInitMetaCaps,
                      u"descriptor", kPlDef);
}

// A model file that the host cannot read passes the host's error on, with the definition's place in
// its call trace.
TEST_F(PlotterModelTest, MalformedModelFilePassesTheHostErrorOn)
{
    Installed_Driver driver(model_with(kDirectory, "this line is not part of the format"));
    ASSERT_TRUE(driver.ready());
    // The driver raises errors as heap-allocated HT_Exception pointers. The catch takes ownership
    // so that each exception is freed, and reaching ADD_FAILURE means nothing was raised.
    try {
        driver.definition();
        ADD_FAILURE() << "no error";
    } catch (HT_Exception* raised) {
        std::unique_ptr<HT_Exception> error(raised);
        ASSERT_GE(error->call_trace_count(), 1);
        // The last trace entry is the definition's location, added as the error passed through it.
        EXPECT_EQ(utf8(error->call_trace(error->call_trace_count() - 1).text()),
                  utf8(kInitMetaCaps));
    }
}

// ---- Version translations ----

// The version block of a module copy is replaced with one of `translations`, or removed.
void rewrite_version_block(const fs::path& module, const std::vector<uint32_t>* translations)
{
    // Writes a blob of 16 header words, with the translation count in word 15 and the translations
    // after them. Word 1 then gets the total byte size, so two translations give 18 words and a
    // size of 72. objcopy puts the blob into the module's .vorta_version section, or removes that
    // section, and a nonzero exit fails the test.
    std::string command;
    if (translations) {
        fs::path blob = module.parent_path() / "version.bin";
        std::vector<uint32_t> words(16, 0);
        words[0] = 0x42565356u;
        words[2] = 0xFEEF04BDu;
        words[15] = static_cast<uint32_t>(translations->size());
        words.insert(words.end(), translations->begin(), translations->end());
        // Set after the insert, so the size includes the appended translations.
        words[1] = static_cast<uint32_t>(words.size() * 4);
        std::ofstream out(blob, std::ios::binary);
        out.write(reinterpret_cast<const char*>(words.data()),
                  static_cast<std::streamsize>(words.size() * 4));
        out.close();
        command =
            "objcopy --update-section .vorta_version=" + blob.string() + " " + module.string();
    } else {
        command = "objcopy --remove-section .vorta_version " + module.string();
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(PlotterModelTest, LocaleListsEveryTranslation)
{
    Module_Folder folder;
    const std::vector<uint32_t> two = {0x04B00409u, 0x04E40407u};
    // The module copy is rewritten before anything loads it.
    rewrite_version_block(folder.module(), &two);
    folder.add_resource_module(files_language());
    folder.add_model_file(files_language());
    Driver_Module module(folder.module_path());
    ASSERT_TRUE(module.is_loaded());
    std::unique_ptr<HT_Plotter_Class_Factory> factory(module.create_class_factory());
    HT_Smart_Pointer<HT_Plotter_Definition> definition(
        factory->HD_Create_Plotter_Definition(nullptr));
    // Each translation is printed in upper-case hex without leading zeros, and they are joined by
    // commas: 0x04B00409 and 0x04E40407 give "4B00409,4E40407".
    EXPECT_EQ(utf8(definition->get_meta_capabilities()->model(0).driver_locale().text()),
              "4B00409,4E40407");
}

TEST_F(PlotterModelTest, ModuleWithoutVersionBlockRaises)
{
    Module_Folder folder;
    rewrite_version_block(folder.module(), nullptr);
    folder.add_resource_module(files_language());
    folder.add_model_file(files_language());
    Driver_Module module(folder.module_path());
    ASSERT_TRUE(module.is_loaded());
    std::unique_ptr<HT_Plotter_Class_Factory> factory(module.create_class_factory());
    // Deleting the result keeps any definition that does get made from outliving the check; the
    // error must name "driverlocale".
    expect_host_error([&] { delete factory->HD_Create_Plotter_Definition(nullptr); },
                      kString.driver_initialization, kInitMetaCaps, u"driverlocale", kPlDef);
}

// ---- Capabilities and configuration ----

TEST_F(PlotterModelTest, NewCapabilitiesAndConfigurationsAreComplete)
{
    Installed_Driver driver;
    ASSERT_TRUE(driver.ready());
    // Null, non-empty and empty texts: every triple must still give all the parts.
    const char16_t* texts[][3] = {{nullptr, nullptr, nullptr}, {u"a", u"b", u"c"}, {u"", u"", u""}};
    for (auto& t : texts) {
        std::unique_ptr<HT_Plotter_Capabilities> caps(
            driver.factory().HD_Create_Plotter_Capabilities(t[0], t[1], t[2]));
        ASSERT_TRUE(caps);
        EXPECT_TRUE(caps->get_media_capabilities() && caps->get_io_capabilities() &&
                    caps->get_phys_pen_capabilities() && caps->get_raster_capabilities() &&
                    caps->get_linetype_capabilities() && caps->get_res_color_mem_capabilities() &&
                    caps->get_init_term_capabilities() && caps->get_custom_capabilities());
        std::unique_ptr<HT_Plotter_Configuration> cfg(
            driver.factory().HD_Create_Plotter_Configuration(t[0], t[1], t[2]));
        ASSERT_TRUE(cfg);
        EXPECT_TRUE(cfg->get_media_configuration() && cfg->get_io_configuration() &&
                    cfg->get_res_color_mem_configuration() && cfg->get_init_term_configuration() &&
                    cfg->get_phys_pen_configuration() && cfg->get_custom_configuration());
    }
}

// `kind` names the part whose creation is made to fail, `detail` is the detail the error must
// carry, and `capabilities` says whether the part belongs to capabilities or to configuration.
struct Part_Failure
{
    const char* kind;
    const char16_t* detail;
    bool capabilities;
};

// Eight capabilities parts and six configuration parts, each in its own failure case.
const Part_Failure kPartFailures[] = {
    {"Media_Capabilities", u"pMediaCaps", true},
    {"Plotter_IO_Capabilities", u"pIOCaps", true},
    {"Pen_Capabilities", u"pPhysPenCaps", true},
    {"Raster_Capabilities", u"pRasterCaps", true},
    {"Linetype_Capabilities", u"pLinetypeCaps", true},
    {"ResColorMem_Capabilities", u"pRCMCaps", true},
    {"InitTerm_Capabilities", u"pInitTermCaps", true},
    {"Custom_Capabilities", u"pCustomCaps", true},
    {"Media_Configuration", u"pMediaCfg", false},
    {"Plotter_IO_Configuration", u"pIOCfg", false},
    {"Pen_Configuration", u"pPhysPenCfg", false},
    {"ResColorMem_Configuration", u"pRCMCfg", false},
    {"InitTerm_Configuration", u"pInitTermCfg", false},
    {"Custom_Configurations", u"pCustomCfg", false},
};

TEST_F(PlotterModelTest, MissingPartRaisesItsDetail)
{
    Installed_Driver driver;
    ASSERT_TRUE(driver.ready());
    for (const Part_Failure& f : kPartFailures) {
        SCOPED_TRACE(f.kind);
        ht_test::fail_factory_creation(f.kind);
        if (f.capabilities)
            expect_host_error(
                [&] { delete driver.factory().HD_Create_Plotter_Capabilities(u"", u"", u""); },
                kString.memory_allocation, kCapsCtor, f.detail, kPlCaps);
        else
            expect_host_error(
                [&] { delete driver.factory().HD_Create_Plotter_Configuration(u"", u"", u""); },
                kString.memory_allocation, kCfgCtor, f.detail, kPlCfg);
        // Cleared after each part so that only one creation fails at a time.
        ht_test::clear_factory_failures();
    }
}

// A host error from a part setter carries the constructor's location at the end of its trace, and
// no part object survives it.
TEST_F(PlotterModelTest, SetterErrorsGainTheConstructorsLocation)
{
    Installed_Driver driver;
    ASSERT_TRUE(driver.ready());
    // skip runs from 0 to 7 for capabilities but stops at 5 for configuration, matching the eight
    // and six parts listed in kPartFailures.
    for (int skip = 0; skip < 8; ++skip) {
        for (bool capabilities : {true, false}) {
            if (!capabilities && skip >= 6)
                continue;
            SCOPED_TRACE(skip);
            ht_test::fail_part_setter(skip);
            try {
                if (capabilities)
                    delete driver.factory().HD_Create_Plotter_Capabilities(u"", u"", u"");
                else
                    delete driver.factory().HD_Create_Plotter_Configuration(u"", u"", u"");
                ADD_FAILURE() << "no error";
            } catch (HT_Exception* raised) {
                // The last trace entry must be the constructor of the side that failed, whichever
                // setter raised the error.
                std::unique_ptr<HT_Exception> error(raised);
                ASSERT_GE(error->call_trace_count(), 1);
                EXPECT_EQ(error->call_trace(error->call_trace_count() - 1).text(),
                          capabilities ? kCapsCtor : kCfgCtor);
            }
            ht_test::clear_part_setter_failure();
        }
    }
}

// A full trace drops further locations.
TEST_F(PlotterModelTest, FullCallTraceDropsTheLocation)
{
    // Fills the trace to its limit, then adds one more. The extra entry is ignored: the count
    // stays at max_call_trace and the last entry is still "caller".
    HT_Error error(nullptr, 1, u"x", u"y", u"z");
    for (int i = 0; i < HT_Exception::max_call_trace; ++i)
        error.add_to_call_trace(u"caller");
    error.add_to_call_trace(u"one too many");
    EXPECT_EQ(error.call_trace_count(), HT_Exception::max_call_trace);
    EXPECT_EQ(utf8(error.call_trace(HT_Exception::max_call_trace - 1).text()), "caller");
}

// ---- The capabilities loader ----

long count_feature(const HT_Plotter_Definition& definition, int category, int feature)
{
    auto io = definition.get_plotter_capabilities()->get_io_capabilities();
    long n = 0;
    // Every pair equal to (category, feature) adds one, because the comparison's bool converts to
    // 0 or 1.
    for (const HT_Feature_Pair& f : io->features())
        n += f.category == category && f.feature == feature;
    return n;
}

TEST_F(PlotterModelTest, LoaderAddsTheFeatureOnceAfterASuccessfulLoad)
{
    Installed_Driver driver;
    ASSERT_TRUE(driver.ready());
    auto definition = driver.definition();
    // Feature (5, 4) is absent before the load, and exactly one copy exists after a successful
    // load.
    EXPECT_EQ(count_feature(*definition, 5, 4), 0);
    std::unique_ptr<HT_Caps_Loader> loader(driver.factory().HD_Create_Caps_Loader(driver.errors()));
    ASSERT_TRUE(loader);
    ASSERT_TRUE(loader->Load(definition, HT_Caps_Loader::LOAD_ALL));
    EXPECT_EQ(count_feature(*definition, 5, 4), 1);
    auto media = definition->get_plotter_capabilities()->get_media_capabilities();
    // More than 60 media sizes, including the size named on the model file's first size line.
    EXPECT_GT(media->media_size_count(), 60);
    EXPECT_TRUE(media->get_media_size(wide(model_match("\nsize = (.*)")).c_str()));
}

TEST_F(PlotterModelTest, FailedLoadAddsNothing)
{
    // A configuration naming a size the capabilities lack makes the host's load fail.
    Installed_Driver driver(
        model_with("size = " + model_match("\nsize = (.*)"), "size = No_Such_Size"));
    ASSERT_TRUE(driver.ready());
    auto definition = driver.definition();
    std::unique_ptr<HT_Caps_Loader> loader(driver.factory().HD_Create_Caps_Loader(driver.errors()));
    // The load fails on the unknown size, and the feature must not be added.
    EXPECT_FALSE(loader->Load(definition, HT_Caps_Loader::LOAD_ALL));
    EXPECT_EQ(count_feature(*definition, 5, 4), 0);
}

// ---- True device colours ----

TEST_F(PlotterModelTest, TrueDeviceColoursOnlyForBitonal)
{
    Installed_Driver driver;
    ASSERT_TRUE(driver.ready());
    auto definition = driver.loaded_definition();
    // A null palette gives false.
    EXPECT_FALSE(definition->get_true_device_colors(nullptr));

    auto capabilities = definition->get_plotter_capabilities();
    auto rcm = capabilities->get_res_color_mem_capabilities();
    // Each resolution/colour/memory entry is selected in turn; colour system 2 decides whether
    // colours come back.
    for (int entry = 0; entry < rcm->entry_count(); ++entry) {
        SCOPED_TRACE(entry);
        auto configuration = definition->get_plotter_configuration();
        // The configuration's current part is copied, changed and set back, so the capabilities
        // stay untouched.
        HT_ResColorMem_Configuration selected(*configuration->get_res_color_mem_configuration());
        ASSERT_TRUE(selected.select(*rcm, entry, 0));
        configuration->set_res_color_mem_configuration(&selected);

        HT_Smart_Pointer<HT_Palette> palette(new HT_Palette);
        // Entry 0 is seeded so an untouched entry can be told apart from one the driver wrote.
        // Bitonal entries must come back as 0, 0, 0, 255 in r, g, b, a; the others as 10, 20, 30,
        // 40 in b, g, r, a.
        palette->entry_helper(0) = HT_RGBA{10, 20, 30, 40};
        bool bitonal = rcm->get_entry(entry)->get_color_system() == 2;
        EXPECT_EQ(definition->get_true_device_colors(palette), bitonal);
        const HT_RGBA& e = palette->entry(0);
        if (bitonal)
            EXPECT_TRUE(e.r == 0 && e.g == 0 && e.b == 0 && e.a == 255);
        else
            EXPECT_TRUE(e.b == 10 && e.g == 20 && e.r == 30 && e.a == 40);
        // The call released its reference: the palette is ours alone again.
        EXPECT_EQ(SPMP()->reference_count(palette.get()), 1);
    }
}

// ---- Allocation ----

// Builds 9 to 13 allocate their objects through the host; 14 and 15 on the ordinary heap.
TEST_F(PlotterModelTest, HostAllocatorOnlyInBuildsUpTo13)
{
    Installed_Driver driver;
    ASSERT_TRUE(driver.ready());
    long before = ht_test::live_host_objects();
    {
        auto definition = driver.definition();
        // Counts only what this definition added: at least four objects when the build allocates
        // through the host, and none otherwise.
        long made = ht_test::live_host_objects() - before;
        if (kBuild.host_object_allocation)
            EXPECT_GE(made, 4); // definition, its factory, capabilities, configuration
        else
            EXPECT_EQ(made, 0);
    }
    // Leaving the scope releases the definition and every host object it made.
    EXPECT_EQ(ht_test::live_host_objects(), before);
}

// Every host allocation of a definition's construction can fail: each failure gives a null object
// or a host error, and releases everything made before it.
TEST_F(PlotterModelTest, EveryAllocationFailureIsCleanlyReported)
{
    if (!kBuild.host_object_allocation)
        GTEST_SKIP() << "this build allocates on the ordinary heap";
    Installed_Driver driver;
    ASSERT_TRUE(driver.ready());
    // Only these detail names may appear in an error raised by an allocation failure.
    const std::regex allowed("m_cf|pCF|plotter_caps|plotter_config|buffer|descriptor|shoebox");
    bool completed = false;
    // Each pass moves the injected failure to a later allocation. The loop stops once a definition
    // comes back holding live host objects, or after 200 passes, and `completed` must then be
    // true.
    for (int successes = 0; successes < 200 && !completed; ++successes) {
        SCOPED_TRACE(successes);
        long before = ht_test::live_host_objects();
        ht_test::fail_object_allocation(successes, 1);
        try {
            HT_Plotter_Definition* definition =
                driver.factory().HD_Create_Plotter_Definition(nullptr);
            // Reset before the result is checked or deleted, so the cleanup's own allocations are
            // not failed.
            ht_test::reset_object_allocation();
            // When no allocation may succeed, the factory returns null instead of raising.
            if (successes == 0) {
                EXPECT_EQ(definition, nullptr);
            }
            completed = definition != nullptr && ht_test::live_host_objects() > before;
            delete definition;
        } catch (HT_Exception* raised) {
            std::unique_ptr<HT_Exception> error(raised);
            ht_test::reset_object_allocation();
            EXPECT_TRUE(error->message_number() == kString.memory_allocation ||
                        error->message_number() == kString.driver_initialization);
            EXPECT_TRUE(std::regex_match(utf8(error->detail().text()), allowed))
                << utf8(error->detail().text());
        }
        // Whether the pass ended in an object, a null or an error, nothing it made may survive it.
        EXPECT_EQ(ht_test::live_host_objects(), before);
    }
    EXPECT_TRUE(completed);
}

TEST_F(PlotterModelTest, CustomConfigureRunsTheDialogOfTheModule)
{
    // The loaded module's own dialog: Cancel reports no OK and changes nothing; OK with gamma row 0
    // ("1.8") chosen writes the current resolution's gamma item.
    Installed_Driver driver;
    ASSERT_TRUE(driver.ready());
    Temp_Folder temp;
    // The dialog's working file is written under this temporary path, and its presence is checked
    // at the end.
    vorta_win::set_temp_path(wide(temp.path().string()));
    auto definition = driver.loaded_definition();
    auto gamma = [&] {
        std::int32_t value = -1;
        auto items = definition->get_plotter_configuration()->get_custom_configuration();
        items->find(u"GammaMode_360")->get_long_value(value);
        return value;
    };
    // The gamma item starts at 1 under the loaded configuration.
    ASSERT_EQ(gamma(), 1);
    // Cancel runs first, so its check still sees 1; OK then keeps row 0, giving 0.
    for (int button : {IDCANCEL, IDOK}) {
        vorta_win::set_modal_dialog_hook([button](HWND dialog) {
            // Both passes pick row 0 in control 1012; only OK keeps the change.
            EXPECT_TRUE(vorta_win::select_combo_item(GetDlgItem(dialog, 1012), 0));
            EXPECT_TRUE(vorta_win::click_button(GetDlgItem(dialog, button)));
        });
        EXPECT_EQ(definition->CustomConfigure(nullptr), button == IDOK);
        vorta_win::set_modal_dialog_hook(nullptr);
        EXPECT_EQ(gamma(), button == IDOK ? 0 : 1);
    }
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "vortaPLW8800.rz_"));
    // Cleared here so later tests write their working files to the default temporary path.
    vorta_win::set_temp_path(u"");
}

} // namespace
