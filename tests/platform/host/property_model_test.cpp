// The model-file reader, compound texts and the capabilities loader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "host_test.h"
#include "pm.h"
#include "pmutil.h"
#include "win_test.h"

namespace {

namespace fs = std::filesystem;

// A temporary folder per process is created before each test and removed with all its contents
// afterwards, so each test starts empty; write stores text there and returns its path as UTF-16
// for the loaders.
class PropertyModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes running side by side from sharing a
        // folder.
        m_folder = fs::temp_directory_path() / ("vorta-pm-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::u16string write(const std::string& name, const std::string& text)
    {
        fs::path path = m_folder / name;
        // Binary mode writes the bytes exactly as given, so the UTF-8 in kModel and the stray
        // bytes in kBad reach the reader unchanged and no line endings are translated.
        std::ofstream(path, std::ios::binary) << text;
        return vorta_win::from_utf8(path.string());
    }

    fs::path m_folder;
};

// Holds a comment line, two nodes under DPIA_directory (one with padded key and value), a blank
// line, and a node whose value contains a second "=" and a two-byte UTF-8 character.
const char* const kModel = "# comment\n"
                           "[\\DPIA_directory\\Model A]\n"
                           "descriptor = {Family}{Model}\n"
                           "  info   =   {Fam info} {Model info}  \n"
                           "\n"
                           "[\\DPIA_directory\\Model B]\n"
                           "[\\Other]\n"
                           "value = caf\xc3\xa9 = 1\n";

TEST_F(PropertyModelTest, ReadsNodesAndPropertiesInFileOrder)
{
    PM_Object pm(nullptr);
    pm.load(write("a.DRC", kModel).c_str(), PM_Object::FILE_TYPE_DRC, u"\\");
    // Iterates the children of DPIA_directory; the nodes must come back in file order, then
    // nullptr once none are left.
    std::unique_ptr<PM_Iterator> it(pm.newIterator(u"\\DPIA_directory", 1));
    ASSERT_TRUE(it);
    int kind = 0;
    EXPECT_EQ(std::u16string(it->nextNode(kind)), u"Model A");
    EXPECT_EQ(kind, PM_Object::NODE);
    EXPECT_EQ(std::u16string(it->nextNode(kind)), u"Model B");
    EXPECT_EQ(it->nextNode(kind), nullptr);

    // Sizes are bytes of UTF-16 text without a terminator; the value is everything after the first
    // "=".
    EXPECT_EQ(pm.getPropertySize(u"\\Other\\value", -1), 2 * 8);
    // "café = 1" is eight UTF-16 units (c, a, f, é, space, =, space, 1), since the two UTF-8 bytes
    // of é decode to one unit; that gives the 16 bytes above and leaves no room for a terminator,
    // so the string is built with an explicit length.
    char16_t value[8];
    ASSERT_TRUE(pm.GetProperty(u"\\Other\\value", value, sizeof value, -1));
    EXPECT_EQ(std::u16string(value, 8), u"caf\u00e9 = 1");
    // A missing property reports size -1 and a missing node gives no iterator; neither throws.
    EXPECT_EQ(pm.getPropertySize(u"\\Other\\missing", -1), -1);
    EXPECT_EQ(pm.newIterator(u"\\Missing", 1), nullptr);

    // Iterating a model node lists its properties, which report the PROPERTY kind.
    std::unique_ptr<PM_Iterator> model(pm.newIterator(u"\\DPIA_directory\\Model A", 1));
    EXPECT_EQ(std::u16string(model->nextNode(kind)), u"descriptor");
    EXPECT_EQ(kind, PM_Object::PROPERTY);
}

TEST_F(PropertyModelTest, MalformedFilesRaiseAHostError)
{
    // Each text breaks one rule: a property before any node, a line without "=", a key repeated in
    // one node, a node path without a leading backslash, and a key that is not valid UTF-8.
    const char* const kBad[] = {
        "value = before any node\n", "[\\A]\nthis line has no equals sign\n",
        "[\\A]\nx = 1\nx = 2\n",     "[A]\nx = 1\n",
        "[\\A]\n\xff\xfe = 1\n",
    };
    for (const char* text : kBad) {
        SCOPED_TRACE(text);
        PM_Object pm(nullptr);
        // Failure is thrown as a pointer to HT_Exception, which the catcher deletes; each one must
        // carry detail text.
        try {
            pm.load(write("bad.DRC", text).c_str(), PM_Object::FILE_TYPE_DRC, u"\\");
            ADD_FAILURE() << "loaded";
        } catch (HT_Exception* error) {
            EXPECT_FALSE(error->detail().empty());
            delete error;
        }
    }
    PM_Object pm(nullptr);
    // A file that does not exist is also reported by throwing.
    try {
        pm.load(vorta_win::from_utf8((m_folder / "none.DRC").string()).c_str(),
                PM_Object::FILE_TYPE_DRC, u"\\");
        ADD_FAILURE() << "loaded a missing file";
    } catch (HT_Exception* error) {
        delete error;
    }
}

TEST(CompoundTextTest, SplitsExactlyTwoGroups)
{
    struct Case
    {
        const char16_t* text;
        bool ok;
        const char16_t* first;
        const char16_t* second;
    };
    // Only exactly two brace groups pass, with whitespace allowed around them and each group's
    // inside kept as written, inner spaces and emptiness included; leading text, nesting, a third
    // group, an unclosed brace or empty text fail.
    const Case kCases[] = {
        {u"{a}{b}", true, u"a", u"b"},         {u"  {a b} \t {}  ", true, u"a b", u""},
        {u"{a}", false, nullptr, nullptr},     {u"{a}{b}{c}", false, nullptr, nullptr},
        {u"a{b}{c}", false, nullptr, nullptr}, {u"{a{b}}{c}", false, nullptr, nullptr},
        {u"{a}{b", false, nullptr, nullptr},   {u"", false, nullptr, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(vorta_win::to_utf8(c.text));
        // Both outputs start as "keep" so the checks show that a failed split leaves them
        // untouched.
        HT_String first(u"keep"), second(u"keep");
        EXPECT_EQ(extract_compound_str_ex(c.text, first, second), c.ok);
        EXPECT_EQ(first.text(), c.ok ? c.first : u"keep");
        EXPECT_EQ(second.text(), c.ok ? c.second : u"keep");
    }
    HT_String a, b;
    // A null text fails as well.
    EXPECT_FALSE(extract_compound_str_ex(nullptr, a, b));
}

// A small model file with everything the loader reads.
const char* const kCapsModel =
    "[\\DPIA_directory\\M]\n"
    "[\\Capabilities\\Media\\Descriptions\\mm]\nunit = 1\ndefault = yes\n"
    "[\\Capabilities\\Media\\Sources\\P0]\ndisplay = Roll\n"
    "[\\Capabilities\\Media\\Sizes\\A4]\ndescription = mm\nwidth = 210\nlength = 297\n"
    "printable = 3, 207, 3, 294\nsources = P0\n"
    "[\\Capabilities\\ResColorMem\\0 Colour]\ncolor_system = 1\ncolor_count = 256\n"
    "greys = -1\nresolutions = 360x360, 720x720\n"
    "[\\Capabilities\\Custom\\Device_ID]\nvalues = 0, 4\n"
    "[\\Configuration\\Media]\nsize = A4\nsource = P0\ncopies = 2\nflag = yes\n"
    "[\\Configuration\\ResColorMem]\nentry = 0\nresolution = 1\n"
    "[\\Configuration\\Custom]\nDevice_ID = long:4\nRASTER_ChangeColor = bool:true\n";

class CapsLoaderTest : public PropertyModelTest
{
protected:
    // A definition whose driver path names `name`.hdi in the test folder, with complete parts.
    HT_Smart_Pointer<HT_Plotter_Definition> definition(const std::string& name)
    {
        HT_Smart_Pointer<HT_Plotter_Definition> d(new HT_Std_Plotter_Definition(nullptr));
        auto* meta = new HT_Meta_Capabilities;
        // The tests place the model file as drv.DRC beside this .hdi path, under the language's
        // subfolder when a language is set.
        meta->set_driver_path(vorta_win::from_utf8((m_folder / (name + ".hdi")).string()));
        d->set_meta_capabilities(meta);
        d->set_plotter_capabilities(new HT_Std_Plotter_Capabilities);
        auto* configuration = new HT_Std_Plotter_Configuration;
        d->set_plotter_configuration(configuration);
        return d;
    }
};

TEST_F(CapsLoaderTest, LoadsCapabilitiesAndDefaultConfiguration)
{
    // Writing the file under en and setting the language to en makes the loader read from the
    // localised folder.
    fs::create_directories(m_folder / "en");
    write("en/drv.DRC", kCapsModel);
    ht_test::set_language(u"en");
    auto d = definition("drv");
    PM_DRC_Caps_Loader loader;
    ASSERT_TRUE(loader.Load(d, HT_Caps_Loader::LOAD_ALL));

    auto media = d->get_plotter_capabilities()->get_media_capabilities();
    ASSERT_EQ(media->media_size_count(), 1);
    EXPECT_EQ(media->media_descriptions().get_default()->get_unit(), 1);
    auto rcm = d->get_plotter_capabilities()->get_res_color_mem_capabilities()->get_entry(0);
    ASSERT_TRUE(rcm);
    EXPECT_EQ(rcm->get_greys_value(), -1);

    auto configuration = d->get_plotter_configuration();
    auto media_config = configuration->get_media_configuration();
    float l, r, t, b;
    // The four printable numbers are read as left, right, top and bottom, so r comes from 207.
    media_config->get_printable_area(l, r, t, b);
    EXPECT_EQ(r, 207.0f);
    EXPECT_EQ(media_config->get_copies(), 2);
    EXPECT_TRUE(media_config->get_flag());
    // resolution = 1 picks the second listed entry, 720x720, so the index counts from zero.
    EXPECT_EQ(configuration->get_res_color_mem_configuration()->get_x_resolution(), 720.0f);
    int32_t device = 0;
    EXPECT_TRUE(
        configuration->get_custom_configuration()->find(u"Device_ID")->get_long_value(device));
    // "long:4" is read as a long value of 4.
    EXPECT_EQ(device, 4);
    EXPECT_TRUE(d->get_plotter_capabilities()->get_custom_capabilities()->find(u"Device_ID"));
}

TEST_F(CapsLoaderTest, BadModelFilesFailWithoutChangingTheDefinition)
{
    // Each edit breaks one rule in kCapsModel: a configuration naming a size, source or resolution
    // that is not listed, a width that is not a number, a custom value without a data kind, or a
    // printable area with two numbers instead of four.
    const std::pair<std::string, std::string> kEdits[] = {
        {"size = A4", "size = A3"},                     // no such size
        {"source = P0\ncopies", "source = P9\ncopies"}, // no such source
        {"resolution = 1", "resolution = 2"},           // no such resolution
        {"width = 210", "width = wide"},                // not a number
        {"Device_ID = long:4", "Device_ID = 4"},        // no data kind
        {"printable = 3, 207, 3, 294", "printable = 3, 207"},
    };
    for (const auto& [from, to] : kEdits) {
        SCOPED_TRACE(to);
        std::string text = kCapsModel;
        // Each from string must occur in kCapsModel for the replacement to work.
        text.replace(text.find(from), from.size(), to);
        write("drv.DRC", text);
        // With an empty language the model file is read from the test folder itself.
        ht_test::set_language(u"");
        auto d = definition("drv");
        PM_DRC_Caps_Loader loader;
        EXPECT_FALSE(loader.Load(d, HT_Caps_Loader::LOAD_ALL));
        // After a failed load the media capabilities and configuration are still unset, so the
        // failure leaves no partial results in the definition.
        EXPECT_FALSE(d->get_plotter_capabilities()->get_media_capabilities());
        EXPECT_FALSE(d->get_plotter_configuration()->get_media_configuration());
    }
    // The language goes back to en for the tests that follow.
    ht_test::set_language(u"en");
}

} // namespace
