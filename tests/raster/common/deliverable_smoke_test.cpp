// Every deliverable of this build key, loaded from the stage folder as a host of its language loads
// it: the module finds its own resource module, the plotter definition that it loads from its own
// model file speaks its language and names its own help file, and a small plot through it decodes
// to the drawn picture. The rows come from the build's deliverable table (generated, so that a
// deliverable added there is checked here without a second list). Opening the custom properties
// dialog of each one is checked by the module suites of the key (custom_configure_module_test).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "build_variant.h"
#include "driver_module.h"
#include "host_fixture.h"
#include "host_test.h"
#include "module_folder.h"
#include "plot_session.h"
#include "rbm_stream.h"
#include "win_test.h"

using namespace vorta_test;

namespace {

struct Deliverable_Row
{
    const char* name;
    const char* key;
    const char* language;
    bool built;
};

// Test listings name a row by its deliverable.
void PrintTo(const Deliverable_Row& row, std::ostream* out)
{
    *out << row.name;
}

const Deliverable_Row kTable[] = {
#include "deliverable_table.inc"
};

// The rows of this program's key that this build folder builds.
std::vector<Deliverable_Row> rows_of_this_key()
{
    std::vector<Deliverable_Row> rows;
    for (const Deliverable_Row& row : kTable) {
        if (std::string(row.key) == VORTA_TEST_KEY && row.built)
            rows.push_back(row);
    }
    return rows;
}

// Where a host of this key installs the resource module and the model file: the language's
// sub-folder of the module folder from host interface 11 on, beside the module before.
fs::path language_folder(const Deliverable_Row& row)
{
    fs::path modules = stage_folder() / "modules";
    return kBuild.language_subfolder ? modules / row.language : modules;
}

// The value of `key` in section `section` of a model file ("key = value" lines below "[section]").
std::string model_value(const fs::path& model_file, const std::string& section,
                        const std::string& key)
{
    std::ifstream in(model_file, std::ios::binary);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + section + "]";
            continue;
        }
        if (inside && line.rfind(key + " = ", 0) == 0)
            return line.substr(key.size() + 3);
    }
    return std::string();
}

// The printed area of the small plot: 3 to 8 mm across and 3 to 6 mm down at 360 dpi, that is
// dots 43 to 113 across (70 columns) and 43 to 85 down (42 rows), each value rounded to the
// nearest dot (mm / 25.4 * 360 + 0.5).
constexpr float kLeft = 3.0f, kRight = 8.0f, kTop = 3.0f, kBottom = 6.0f;
constexpr int32_t kColumns = 113 - 43;
constexpr int32_t kRows = 85 - 43;

class DeliverableSmokeTest : public testing::TestWithParam<Deliverable_Row>
{
protected:
    void SetUp() override
    {
        vorta_win::clear_message_boxes();
        ht_test::set_language(vorta_test::wide(GetParam().language));
    }
    void TearDown() override
    {
        unsetenv("VORTA_RBM_CONFIG");
        use_deliverable_language();
    }

    fs::path module_path() const
    {
        return stage_folder() / "modules" / (std::string(GetParam().name) + ".hdi");
    }
    fs::path model_file() const
    {
        return language_folder(GetParam()) / (std::string(GetParam().name) + ".DRC");
    }
};

TEST_P(DeliverableSmokeTest, LoadsWithItsOwnResourceModule)
{
    const Deliverable_Row& row = GetParam();
    const fs::path resources = language_folder(row) / (std::string(row.name) + "Res.dll");
    ASSERT_TRUE(fs::exists(module_path()));
    ASSERT_TRUE(fs::exists(resources));
    ASSERT_TRUE(fs::exists(model_file()));
    Driver_Module module(wide(module_path().string()));
    ASSERT_TRUE(module.is_loaded()) << module.load_error();
    EXPECT_TRUE(is_loaded(resources));
    EXPECT_TRUE(vorta_win::message_boxes().empty());
}

TEST_P(DeliverableSmokeTest, DescribesItselfInItsLanguage)
{
    const Deliverable_Row& row = GetParam();
    Driver_Module module(wide(module_path().string()));
    ASSERT_TRUE(module.is_loaded()) << module.load_error();
    std::unique_ptr<HT_Plotter_Class_Factory> factory(module.create_class_factory());
    ASSERT_NE(factory, nullptr);
    HT_Smart_Pointer<HT_Error_Handler> errors(new HT_Error_Handler);
    HT_Smart_Pointer<HT_Plotter_Definition> definition;
    ASSERT_NO_FATAL_FAILURE(load_model_definition(*factory, errors, definition));

    // The help file is named after the language code: drv_vorta_PLW8800_<code>.chm.
    HT_String help_file, topic;
    ASSERT_TRUE(definition->get_driver_hints_helpfile(help_file, topic));
    EXPECT_EQ(utf8(help_file.str()), std::string("drv_vorta_PLW8800_") + row.language + ".chm");

    // The texts come from the deliverable's own model file, in its language's sub-folder: the
    // model's info and the paper sources' display names read as that file words them.
    HT_Smart_Pointer<HT_Meta_Capabilities> meta = definition->get_meta_capabilities();
    ASSERT_GE(meta->model_count(), 1);
    const std::string info = model_value(model_file(), "\\DPIA_directory\\VORTA PLW8800", "info");
    ASSERT_FALSE(info.empty());
    EXPECT_NE(info.find(utf8(meta->model(0).info().str())), std::string::npos)
        << utf8(meta->model(0).info().str()) << " not in " << info;
    HT_Smart_Pointer<HT_Media_Capabilities> media =
        definition->get_plotter_capabilities()->get_media_capabilities();
    ASSERT_GE(media->media_source_count(), 1);
    for (int i = 0; i < media->media_source_count(); ++i) {
        const std::string name = utf8(media->media_source(i).get_name().str());
        SCOPED_TRACE(name);
        const std::string display =
            model_value(model_file(), "\\Capabilities\\Media\\Sources\\" + name, "display");
        ASSERT_FALSE(display.empty());
        EXPECT_EQ(utf8(media->media_source(i).get_display_name().str()), display);
    }
}

TEST_P(DeliverableSmokeTest, SmallPlotDecodesToTheDrawnPicture)
{
    Temp_Folder folder;
    Driver_Module module(wide(module_path().string()));
    ASSERT_TRUE(module.is_loaded()) << module.load_error();
    Plot_Options options;
    options.color = "rgb";
    options.dpi = 360;
    options.copies = 1;
    options.output = wide((folder.path() / "plot.prn").string());
    options.spool_folder = wide(folder.path().string() + "/");
    {
        Plot_Session session(module, options);
        ASSERT_TRUE(session.ok()) << session.error();
        HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
            session.definition().get_plotter_configuration();
        HT_Media_Configuration media(*configuration->get_media_configuration());
        media.set_printable_area(HT_Media_Area{kLeft, kRight, kTop, kBottom});
        configuration->set_media_configuration(&media);
        session.create_device();
        session.begin_picture();
        // Black dots in the four corners of what is printed and one in the middle; the device's
        // y counts upward from 1 (the last row) to kRows (the first).
        HT_Rendition black;
        black.set_color(HT_RGBA{0, 0, 0, 255});
        for (auto [x, y] : {std::pair{0, 1},
                            {kColumns - 1, 1},
                            {0, kRows},
                            {kColumns - 1, kRows},
                            {kColumns / 2, kRows / 2}})
            session.device().draw_dci_dot(black, HT_DCI_Point{x, y, 0});
        session.end_picture();
        session.delete_device();
    }

    std::ifstream in(folder.path() / "plot.prn", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    rbm_stream::Stream stream = rbm_stream::parse(bytes);
    EXPECT_TRUE(stream.errors.empty());
    ASSERT_EQ(stream.copies.size(), 1u);
    const rbm_stream::Copy& copy = stream.copies[0];
    ASSERT_TRUE(copy.job_end);
    EXPECT_EQ(copy.job_end->violations, 0u);
    auto image = rbm_stream::render(copy, kColumns, kRows);
    ASSERT_TRUE(image);
    // Column x, row kRows - y of the paper, row 0 at the top.
    std::vector<std::pair<int32_t, int32_t>> black_pixels = {{0, kRows - 1},
                                                             {kColumns - 1, kRows - 1},
                                                             {0, 0},
                                                             {kColumns - 1, 0},
                                                             {kColumns / 2, kRows - kRows / 2}};
    int mismatches = 0;
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            bool dot = false;
            for (auto [x, y] : black_pixels)
                dot = dot || (x == column && y == row);
            const uint8_t* p = &image->rgb[(size_t(row) * image->width + column) * 3];
            const uint8_t want = dot ? 0 : 255;
            if ((p[0] != want || p[1] != want || p[2] != want) && mismatches++ < 5)
                ADD_FAILURE() << "pixel " << column << "," << row << " is " << int(p[0]) << ","
                              << int(p[1]) << "," << int(p[2]);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, DeliverableSmokeTest, testing::ValuesIn(rows_of_this_key()),
                         [](const testing::TestParamInfo<Deliverable_Row>& info) {
                             return std::string(info.param.name);
                         });

// The table names at least one deliverable of every key, and this build builds one of this key.
TEST(DeliverableTableTest, ThisKeyHasABuiltDeliverable)
{
    EXPECT_FALSE(rows_of_this_key().empty());
}

} // namespace
