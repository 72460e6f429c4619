// The picture start:
//  1. it takes the shoebox's output object for cancel queries, clears the current device, hands
//     the document to the plotter output object and makes a fresh band image of the colour system;
//  2. the document name is the base name with ".dwg", in the build's text code page, at most 96
//     bytes of UTF-8 cut on a character boundary;
//  3. an indexed picture rebuilds the RGB table from the palette, in greys when its entry says so,
//     then applies the colour substitutions in the order 1, 2, 3;
//  4. a band image that cannot be drawn on, an unknown colour system or a missing band renderer
//     raise a severe error, each after exactly the steps before it.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "picture_test_support.h"
#include "raster_band_renderer.h"
#include "raster_driver_test_access.h"

using namespace picture_test;

namespace {

// Fixture for the picture-start tests: the base class supplies m_errors and m_host, and the
// helpers below build the setups and read back what begin_picture leaves in the driver's job
// texts.
class RasterPictureTest : public Picture_Test
{
protected:
    // Builds an 8-bit indexed setup of 6 x 4 dots at 360 per unit, so every palette and
    // substitution test starts from the same small band image and only its custom items differ.
    static Plot_Setup indexed_setup(std::vector<Custom_Item> items)
    {
        Plot_Setup setup;
        setup.color_system = HT_COLOR_SYSTEM_INDEXED_8;
        setup.area = area_for_dots(6, 4, 360);
        setup.custom_items = std::move(items);
        return setup;
    }

    // Reads the document name as begin_picture stored it in the driver's job texts, which is
    // separate from the name handed to the plotter output object.
    static std::string document_name() { return text_of(raster_job_texts().document_name); }
};

Raster_RGB rgb(int32_t red, int32_t green, int32_t blue)
{
    return Raster_RGB{red, green, blue};
}

// Compares the three components one by one, so a failure names the component that differs.
void expect_rgb(const Raster_RGB& entry, const Raster_RGB& expected)
{
    EXPECT_EQ(entry.red, expected.red);
    EXPECT_EQ(entry.green, expected.green);
    EXPECT_EQ(entry.blue, expected.blue);
}

// Palette positions of the colour cube's pure colours: 1 + (red level x 6 + green level) x 6 + blue
// level.
constexpr int kBlue = 6;
// Worked from the formula above, with levels 0 to 5: blue is 1 + 0 + 5 = 6, green 1 + (0 x 6 + 5)
// x 6 = 31, red 1 + (5 x 6) x 6 = 181, and yellow, full red and green, 1 + (5 x 6 + 5) x 6 = 211.
constexpr int kGreen = 31;
constexpr int kRed = 181;
constexpr int kYellow = 211;

TEST_F(RasterPictureTest, StartsThePicture)
{
    Plot_Setup setup;
    setup.area = area_for_dots(7, 3, 360);
    // The device is only configured and has no picture yet, so the cancel-query output must still
    // be empty before begin_picture, which is checked just below.
    Device_Ptr device = configured_device(setup, m_errors, &m_host);
    ASSERT_TRUE(device);
    // The device is made current first, so the check after begin_picture proves that the picture
    // start clears it.
    device->set_current_device(device.get());
    ASSERT_EQ(device->cancel_query_output(), nullptr);

    HT_Document_Info info(u"C:\\Drawings\\Floor 2.dwg");
    device->begin_picture(&info);

    EXPECT_EQ(device->cancel_query_output(), shoebox_output(*m_host));
    EXPECT_EQ(RASTER_Driver::current_device(), nullptr);
    EXPECT_EQ(vorta_test::utf8(device->plotter_io()->document_name().text()),
              "C:\\Drawings\\Floor 2.dwg");
    // A successful start leaves the write-failure flag clear and shows no message box.
    EXPECT_FALSE(device->picture_state().write_failed);
    EXPECT_TRUE(vorta_win::message_boxes().empty());
    // The band renderer was loaded to prove it is there, and freed again.
    const HT_String renderer = band_renderer_path(raster_print_module_folder());
    ASSERT_FALSE(renderer.empty());
    // After the presence check the module handle lookup finds nothing, which shows the renderer
    // was unloaded again and not left mapped.
    EXPECT_EQ(GetModuleHandleW(renderer.str()), nullptr);
}

TEST_F(RasterPictureTest, BandImageOfTheColourSystem)
{
    // Each row gives the printable size in dots and what the band image should be for that colour
    // system: its pixel kind, data type and the three band format codes.
    const struct
    {
        int32_t color_system;
        int32_t width, height; // printable size in dots
        Img::PixelType type;
        std::array<int32_t, 3> codes;
        int32_t data_type;
    } cases[] = {
        {HT_COLOR_SYSTEM_RGB_32, 7, 3, Img::PixelType::Rgba32, {3, 3, 3}, 3},
        {HT_COLOR_SYSTEM_BITONAL, 1, 0, Img::PixelType::Bit1, {0, 0, 3}, 3},
        {HT_COLOR_SYSTEM_INDEXED_8, 11, 13, Img::PixelType::Index8, {1, 1, 3}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour system " << c.color_system);
        Plot_Setup setup;
        setup.color_system = c.color_system;
        setup.area = area_for_dots(c.width, c.height, 360);
        Device_Ptr device = started_device(setup);
        ASSERT_TRUE(device);
        // The band format codes are stored in the picture state when the band image is made, so
        // they can be checked without drawing.
        EXPECT_EQ(device->picture_state().band_format_codes, c.codes);
        const Img::Image* image = device->band_image().image();
        ASSERT_NE(image, nullptr);
        ASSERT_NE(device->band_image().context(), nullptr);
        // The band image is 11 dots wider and 2 taller than the printable area; for example 7 x 3
        // gives 18 x 5, and the bitonal 1 x 0 case still gets 12 x 2.
        EXPECT_EQ(image->width(), c.width + 11);
        EXPECT_EQ(image->height(), c.height + 2);
        EXPECT_EQ(image->pixelType(), c.type);
        EXPECT_EQ(image->dataType(), c.data_type);
        // A fresh band image starts with no marked pixels.
        EXPECT_EQ(marked_pixels(*device), 0);
        // Only the indexed image carries a palette model, filled entry for entry from the device
        // palette with alpha 255; the other kinds have none.
        if (c.color_system == HT_COLOR_SYSTEM_INDEXED_8) {
            // Over the palette's own colours.
            ASSERT_EQ(image->palette().size(), 256u);
            for (int k = 0; k < 256; ++k) {
                const HT_RGBA& entry = device->palette().entry(k);
                EXPECT_EQ(image->palette()[static_cast<std::size_t>(k)],
                          (Img::RgbaColor{entry.r, entry.g, entry.b, 255}))
                    << "entry " << k;
            }
        } else {
            EXPECT_TRUE(image->palette().empty());
        }
    }
}

TEST_F(RasterPictureTest, BandImageFaults)
{
    // The fault check reports the first problem it finds: no image at all, then an image that
    // reports itself invalid (here zero width), then a missing write context; with all three
    // present it returns 0.
    EXPECT_EQ(raster_band_image_fault(nullptr, nullptr), TEXT_IMAGE_CREATION_FAILURE);
    const Img::DataModel model(3, 3, 32);
    Img::ImagePixel zero(Img::PixelType::Rgba32);
    Img::Image invalid(Img::Size{0, 5}, &model, zero, 5);
    EXPECT_EQ(raster_band_image_fault(&invalid, nullptr), TEXT_IMAGE_INVALID);
    Img::Image valid(Img::Size{3, 1}, &model, zero, 5);
    EXPECT_EQ(raster_band_image_fault(&valid, nullptr), TEXT_WRITE_CONTEXT_FAILURE);
    std::unique_ptr<Img::ImageContext> context = valid.createContext(Img::AccessMode::Write, 4);
    EXPECT_EQ(raster_band_image_fault(&valid, context.get()), 0);

    // The resource texts are only compared for the English deliverable, since other languages load
    // other strings.
    if (vorta_test::deliverable_language() == "en") {
        EXPECT_EQ(vorta_test::utf8(load_resource_text(TEXT_IMAGE_CREATION_FAILURE).text()),
                  "Image Engine main image creation failure");
        EXPECT_EQ(vorta_test::utf8(load_resource_text(TEXT_IMAGE_INVALID).text()),
                  "Image Engine: Image is invalid");
        EXPECT_EQ(vorta_test::utf8(load_resource_text(TEXT_WRITE_CONTEXT_FAILURE).text()),
                  "Image Engine make write context failure");
    }

    // A printable area in dots that no mapping holds: the image reports itself invalid.
    for (int32_t color_system :
         {HT_COLOR_SYSTEM_RGB_32, HT_COLOR_SYSTEM_BITONAL, HT_COLOR_SYSTEM_INDEXED_8}) {
        SCOPED_TRACE(testing::Message() << "colour system " << color_system);
        Plot_Setup setup;
        setup.color_system = color_system;
        // With media unit 0 and an area of 2e9 in each direction, the printable size in dots is
        // too large for any mapping, so every colour system fails with TEXT_IMAGE_INVALID.
        setup.media_unit = 0;
        setup.area = HT_Media_Area{0, 2.0e9f, 0, 2.0e9f};
        Device_Ptr device = configured_device(setup, m_errors);
        ASSERT_TRUE(device);
        HT_Document_Info info(u"huge");
        vorta_test::expect_host_error(
            [&] { device->begin_picture(&info); }, 102, u"RASTER_Driver::begin_picture",
            load_resource_text(TEXT_IMAGE_INVALID).text(), kRasterRevision, true);
        // After the failure neither the image nor its context is kept.
        EXPECT_EQ(device->band_image().image(), nullptr);
        EXPECT_EQ(device->band_image().context(), nullptr);
        // Raised before the band renderer's check and the document information.
        EXPECT_TRUE(device->plotter_io()->document_name().empty());
    }
}

TEST_F(RasterPictureTest, UnknownColourSystemRaisesAfterTheDocumentName)
{
    Plot_Setup setup;
    // Colour system 3 is not one of the three the driver knows; raster_bit_depth gives 0 for it.
    setup.color_system = 3;
    HT_Smart_Pointer<HT_Plotter_Definition> host = case_definition(setup, m_errors);
    Device_Ptr device = new_device(m_errors);
    ASSERT_TRUE(device);
    // The palette throws a heap-allocated exception for the unknown colour system, so the test
    // deletes it, and the configuration still holds 3.
    try {
        device->set_plotter_definition(host.get());
    } catch (HT_Exception* error) {
        delete error; // the palette refuses the colour system; the device keeps it
    }
    ASSERT_EQ(device->device_configuration().color_system, 3);
    // Both greys flags are set beforehand so that the checks after the failure show begin_picture
    // cleared them before it raised.
    raster_greys_flags() = Raster_Greys_Flags{true, true};
    // The page counter is preset to 7 so an unchanged counter shows that the step that advances it
    // never ran.
    Raster_Driver_Test_Access::set_page_counter(*device, 7);

    HT_Document_Info info(u"Floor 2.pdf");
    vorta_test::expect_host_error(
        [&] { device->begin_picture(&info); }, 102, u"raster_plotter_draw_dci_dot",
        load_resource_text(TEXT_INVALID_COLOR_SYSTEM).text(), kRasterRevision, true);
    // Steps 1 to 4 ran: cancel-query output, document name, greys flags.
    EXPECT_EQ(device->cancel_query_output(), shoebox_output(*host));
    // The document name is stored with its extension replaced by ".dwg" even though the picture
    // then fails.
    EXPECT_EQ(document_name(), "Floor 2.dwg");
    EXPECT_FALSE(raster_greys_flags().rgb_picture);
    EXPECT_FALSE(raster_greys_flags().indexed_picture);
    // Nothing after them.
    EXPECT_EQ(device->page_counter(), 7);
    EXPECT_EQ(device->band_image().image(), nullptr);
    // The plotter output object never receives the document, because the error is raised before
    // that step.
    EXPECT_TRUE(device->plotter_io()->document_name().empty());
}

TEST_F(RasterPictureTest, MissingBandRendererStopsThePicture)
{
    vorta_test::Temp_Folder empty_folder;
    // The staged renderer by a relative path: never looked for that way.
    const std::filesystem::path staged = vorta_test::stage_folder() / "drv";
    // The renderer file is present in the staged folder, so each failure below comes from the form
    // of the folder path and not from a missing file.
    ASSERT_TRUE(std::filesystem::exists(staged / "X_RBM7C4.DLL"));
    const std::string relative =
        std::filesystem::relative(staged, std::filesystem::current_path()).string() + "/";
    // Four print-module folders that must all fail: empty, an existing empty folder, a relative
    // path to the staged folder, and a bare relative folder name.
    const std::u16string folders[] = {
        u"",
        vorta_test::wide(empty_folder.path().string() + "/"),
        vorta_test::wide(relative),
        u"drv\\",
    };
    for (const std::u16string& folder : folders) {
        SCOPED_TRACE("print-module folder \"" + vorta_test::utf8(folder) + "\"");
        // Message boxes are recorded across cases, so the list is cleared to count only this
        // case's box.
        vorta_win::clear_message_boxes();
        Plot_Setup setup;
        setup.custom_items = std::vector<Custom_Item>{long_item(u"Device_ID", 0)};
        Device_Ptr device = configured_device(setup, m_errors);
        ASSERT_TRUE(device);
        raster_set_print_module_folder(folder);
        select_media(*device, u"P1", media_name(u"A4", forms().save_roll));
        // Media, three copies and page counter 1 are set up so the checks below show which
        // picture-state fields were written before the renderer check.
        own_media(*device).set_copies(3);
        Raster_Driver_Test_Access::set_page_counter(*device, 1);

        HT_Document_Info info(u"plan");
        // The host error carries an empty message; the user instead sees one message box with no
        // owner, an error icon and an OK button.
        vorta_test::expect_host_error([&] { device->begin_picture(&info); }, 102,
                                      u"RASTER_Driver::begin_picture", u"", kRasterRevision, true);
        const std::vector<vorta_win::MessageBoxRecord> boxes = vorta_win::message_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_EQ(boxes[0].text, kLanguage.renderer_missing_text);
        EXPECT_EQ(boxes[0].caption, kLanguage.renderer_missing_caption);
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONERROR | MB_OK));
        if (vorta_test::deliverable_language() == "en") {
            EXPECT_EQ(vorta_test::utf8(boxes[0].text), "X_RBM7C4.DLL has not been installed.");
            EXPECT_EQ(vorta_test::utf8(boxes[0].caption), "Serious host error");
        }
        // The steps before ran and the band image stays...
        EXPECT_EQ(device->page_counter(), 2);
        EXPECT_NE(device->band_image().context(), nullptr);
        // ...nothing after the check did.
        EXPECT_TRUE(device->plotter_io()->document_name().empty());
        // Paper source, media index and copy count keep their starting values even though three
        // copies were set, so the media step comes after the check.
        EXPECT_EQ(device->picture_state().paper_source_kind, PAPER_SOURCE_ROLL);
        EXPECT_EQ(device->picture_state().paper_source_code, 0);
        EXPECT_EQ(device->picture_state().media_index, kNoMediaIndex);
        EXPECT_EQ(device->picture_state().copy_count, 1);
    }
}

TEST_F(RasterPictureTest, PageCounterSkipsZero)
{
    Device_Ptr device = configured_device(Plot_Setup(), m_errors);
    ASSERT_TRUE(device);
    const struct
    {
        int32_t before, after;
    } cases[] = {{1, 2}, {-1, 1}, {-2, -1}, {INT32_MAX, INT32_MIN}};
    for (const auto& c : cases) {
        Raster_Driver_Test_Access::set_page_counter(*device, c.before);
        // A null document info is accepted; in the DocumentName test the same call stores just
        // ".dwg".
        device->begin_picture(nullptr);
        EXPECT_EQ(device->page_counter(), c.after) << c.before;
    }
}

// One document-name case: the ANSI code page set for the conversion, the input name, and the
// expected UTF-8 result for each of the two builds.
struct Document_Case
{
    const char* label;
    UINT ansi_code_page;
    std::u16string name;
    std::string in_build_10; // from host interface 10 on
    std::string in_build_9;
};

// Repeats a UTF-16 string count times; a count of 0 or less gives an empty string.
std::u16string repeat(const std::u16string& text, int count)
{
    std::u16string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}
std::string repeat(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

TEST_F(RasterPictureTest, DocumentName)
{
    // The UTF-8 expectations are written as bytes: é is two bytes and the euro sign three, which
    // decides where the 96-byte cut falls.
    const std::u16string cafe = u"Caf\u00E9";
    const std::string cafe_utf8 = "Caf\xC3\xA9.dwg";
    const std::u16string kanji = u"\u6F22\u5B57";
    const std::string kanji_utf8 = "\xE6\xBC\xA2\xE5\xAD\x97.dwg";
    const std::string e_acute = "\xC3\xA9";
    const std::string euro = "\xE2\x82\xAC";
    // Truncation examples: 93 b's plus ".dwg" is 97 bytes, cut to 96 so ".dw" remains; 96 é's are
    // 192 bytes, of which 48 whole characters fit; 40 euro signs are 120 bytes, of which 32 fit.
    const Document_Case cases[] = {
        {"folder and extension dropped", 1252, u"C:\\Drawings\\Floor 2.dwg", "Floor 2.dwg",
         "Floor 2.dwg"},
        {"another extension", 1252, u"Floor 2.pdf", "Floor 2.dwg", "Floor 2.dwg"},
        {"the last dot starts the extension", 1252, u"/home/u/plan.v2.dxf", "plan.v2.dwg",
         "plan.v2.dwg"},
        {"no base name", 1252, u"C:\\Drawings\\", ".dwg", ".dwg"},
        {"no name", 1252, u"", ".dwg", ".dwg"},
        {"100 characters: 96 bytes, no extension", 1252, std::u16string(100, u'a'),
         std::string(96, 'a'), std::string(96, 'a')},
        {"93 characters: the extension cut", 1252, std::u16string(93, u'b'),
         std::string(93, 'b') + ".dw", std::string(93, 'b') + ".dw"},
        {"longer than a file-name part may be", 1252, std::u16string(300, u'c') + u".dwg",
         std::string(96, 'c'), std::string(96, 'c')},
        {"code page character", 1252, cafe, cafe_utf8, cafe_utf8},
        {"code page character, ASCII system", 20127, cafe, cafe_utf8, "Caf?.dwg"},
        {"code page character, UTF-8 system", CP_UTF8, cafe, cafe_utf8, cafe_utf8},
        {"characters outside code page 1252", 1252, kanji, "??.dwg", "??.dwg"},
        {"characters outside code page 1252, UTF-8 system", CP_UTF8, kanji, "??.dwg", kanji_utf8},
        {"96 two-byte characters: 48 in 96 bytes", 1252, repeat(u"\u00E9", 96), repeat(e_acute, 48),
         repeat(e_acute, 48)},
        {"96 two-byte characters, UTF-8 system", CP_UTF8, repeat(u"\u00E9", 96),
         repeat(e_acute, 48), repeat(e_acute, 48)},
        {"40 three-byte characters: 32 in 96 bytes", 1252, repeat(u"\u20AC", 40), repeat(euro, 32),
         repeat(euro, 32)},
        // 96 euro signs need more than the conversion buffer holds: still the first 32, never
        // the name before.
        {"96 three-byte characters", 1252, repeat(u"\u20AC", 96), repeat(euro, 32),
         repeat(euro, 32)},
    };
    Device_Ptr device = configured_device(Plot_Setup(), m_errors);
    ASSERT_TRUE(device);
    for (const Document_Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case first stores a known name under code page 1252, so a case that keeps an
        // earlier name rather than writing its own is caught.
        vorta_win::set_ansi_code_page(1252);
        HT_Document_Info before(u"Floor 2.dwg");
        device->begin_picture(&before);
        ASSERT_EQ(document_name(), "Floor 2.dwg");

        vorta_win::set_ansi_code_page(c.ansi_code_page);
        HT_Document_Info info(c.name);
        device->begin_picture(&info);
        // Builds that keep texts in the ANSI code page expect the build-9 column: there é becomes
        // "?" under code page 20127, and kanji survive only under UTF-8.
        EXPECT_EQ(document_name(), kBuild.ansi_code_page_texts ? c.in_build_9 : c.in_build_10);
        // The plotter output object gets the document as it is.
        EXPECT_EQ(device->plotter_io()->document_name().text(), c.name);
    }
    // A null document info after a named one clears the name to ".dwg" and does not keep the
    // previous one.
    device->begin_picture(nullptr);
    EXPECT_EQ(document_name(), ".dwg");
}

TEST_F(RasterPictureTest, GreysByColourSystem)
{
    const struct
    {
        // Only a negative greys value turns greys on, and only the flag of the device's own colour
        // system is set; bitonal sets neither.
        int32_t color_system;
        long greys_value;
        bool rgb, indexed;
    } cases[] = {
        {HT_COLOR_SYSTEM_RGB_32, -1, true, false},    {HT_COLOR_SYSTEM_RGB_32, 0, false, false},
        {HT_COLOR_SYSTEM_INDEXED_8, -5, false, true}, {HT_COLOR_SYSTEM_INDEXED_8, 1, false, false},
        {HT_COLOR_SYSTEM_BITONAL, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "colour system " << c.color_system << ", greys value " << c.greys_value);
        Plot_Setup setup;
        setup.color_system = c.color_system;
        Device_Ptr device = configured_device(setup, m_errors);
        ASSERT_TRUE(device);
        set_greys_value(*device, c.greys_value);
        // The flags are preset to the opposite of the expected result, so each check shows that
        // begin_picture wrote the flag.
        raster_greys_flags() = Raster_Greys_Flags{!c.rgb, !c.indexed};
        device->begin_picture(nullptr);
        EXPECT_EQ(raster_greys_flags().rgb_picture, c.rgb);
        EXPECT_EQ(raster_greys_flags().indexed_picture, c.indexed);
    }
}

TEST_F(RasterPictureTest, RgbTableInGreys)
{
    Device_Ptr device =
        configured_device(indexed_setup({long_item(u"RASTER_RGB_Back_Color", 0x0A0A0A)}), m_errors);
    ASSERT_TRUE(device);
    // The palette's red entry is pure red before the greys picture, so the grey values below come
    // from the conversion alone.
    ASSERT_EQ(device->palette().entry(kRed).r, 255);
    set_greys_value(*device, -1);
    device->begin_picture(nullptr);

    const Raster_RGB_Table& table = raster_rgb_table();
    // The back colour 0x0A0A0A has equal components, so it stays as it is.
    expect_rgb(table[0], rgb(10, 10, 10)); // equal components stay
    // Grey is (30 r + 59 g + 11 b) / 100 with integer division: red gives 7650 / 100 = 76, green
    // 15045 / 100 = 150, blue 2805 / 100 = 28.
    expect_rgb(table[kRed], rgb(76, 76, 76));
    expect_rgb(table[kGreen], rgb(150, 150, 150));
    expect_rgb(table[kBlue], rgb(28, 28, 28));
    expect_rgb(table[1], rgb(0, 0, 0));
    expect_rgb(table[217 + 20], rgb(140, 140, 140));
    // Every entry follows the same rule: equal components are copied unchanged, any other colour
    // gets its weighted grey in all three components.
    for (int k = 0; k < 256; ++k) {
        const HT_RGBA& entry = device->palette().entry(k);
        const int32_t grey = (30 * entry.r + 59 * entry.g + 11 * entry.b) / 100;
        const bool equal = entry.r == entry.g && entry.g == entry.b;
        expect_rgb(table[static_cast<std::size_t>(k)],
                   equal ? rgb(entry.r, entry.g, entry.b) : rgb(grey, grey, grey));
    }
    // The band image's palette model keeps the palette's own colours.
    EXPECT_EQ(device->band_image().image()->palette()[kRed], (Img::RgbaColor{255, 0, 0, 255}));
}

TEST_F(RasterPictureTest, ColourSubstitutionsInOrder)
{
    // The colour values are read with red in the low byte: compare 0x0000FF finds red, and swap
    // 0x123456 is written as red 0x56, green 0x34, blue 0x12.
    Device_Ptr device = configured_device(
        indexed_setup({
            long_item(u"RASTER_RGB_Back_Color", 0xFFFFFF),
            boolean_item(u"RASTER_ChangeColor", true),
            boolean_item(u"RASTER_Draw2Black", false),
            // Red to a colour no entry has: written into red's own entry.
            boolean_item(u"RASTER_ConvertColor1", true),
            long_item(u"RASTER_RGB_Compare1_IndexColor", 0x0000FF),
            long_item(u"RASTER_RGB_Swap1_IndexColor", 0x123456),
            // Green to red, which the first substitution has just replaced: written as well.
            boolean_item(u"RASTER_ConvertColor2", true),
            long_item(u"RASTER_RGB_Compare2_IndexColor", 0x00FF00),
            long_item(u"RASTER_RGB_Swap2_IndexColor", 0x0000FF),
            // Blue to yellow, which an entry has: its index, blue's entry left alone.
            boolean_item(u"RASTER_ConvertColor3", true),
            long_item(u"RASTER_RGB_Compare3_IndexColor", 0xFF0000),
            long_item(u"RASTER_RGB_Swap3_IndexColor", 0x00FFFF),
        }),
        m_errors);
    ASSERT_TRUE(device);
    ASSERT_EQ(device->palette().entry(kYellow).b, 0);
    // A second picture gives the same indexes and table, so each start rebuilds the table from the
    // palette before it substitutes, rather than working on the previous result.
    for (int picture = 1; picture <= 2; ++picture) {
        SCOPED_TRACE(testing::Message() << "picture " << picture);
        device->begin_picture(nullptr);
        EXPECT_EQ(device->picture_state().compare_index,
                  (std::array<int32_t, 3>{kRed, kGreen, kBlue}));
        EXPECT_EQ(device->picture_state().swap_index,
                  (std::array<int32_t, 3>{kRed, kGreen, kYellow}));
        const Raster_RGB_Table& table = raster_rgb_table();
        // Red's entry holds the swap colour of set 1; green's entry holds red, the swap colour of
        // set 2.
        expect_rgb(table[kRed], rgb(0x56, 0x34, 0x12));
        expect_rgb(table[kGreen], rgb(255, 0, 0));
        // Blue's entry keeps its own colour because its swap colour, yellow, already has an entry,
        // whose index is recorded instead.
        expect_rgb(table[kBlue], rgb(0, 0, 255));
        expect_rgb(table[kYellow], rgb(255, 255, 0));
        expect_rgb(table[0], rgb(255, 255, 255));
    }
}

TEST_F(RasterPictureTest, SubstitutionEdgeCases)
{
    // A compare colour that no entry has, and a set whose conversion flag is off.
    Device_Ptr device =
        configured_device(indexed_setup({
                              boolean_item(u"RASTER_ChangeColor", true),
                              boolean_item(u"RASTER_ConvertColor1", true),
                              long_item(u"RASTER_RGB_Compare1_IndexColor", 0x010203),
                              long_item(u"RASTER_RGB_Swap1_IndexColor", 0x00FFFF),
                              boolean_item(u"RASTER_ConvertColor2", false),
                              long_item(u"RASTER_RGB_Compare2_IndexColor", 0x0000FF),
                              long_item(u"RASTER_RGB_Swap2_IndexColor", 0x654321),
                              boolean_item(u"RASTER_ConvertColor3", true),
                              long_item(u"RASTER_RGB_Compare3_IndexColor", 0x00FF00),
                              long_item(u"RASTER_RGB_Swap3_IndexColor", 0x654321),
                          }),
                          m_errors);
    ASSERT_TRUE(device);
    device->begin_picture(nullptr);
    // Set 1's compare colour 0x010203 matches no entry, so both of its indexes stay -1; set 2 is
    // switched off; set 3 finds green, and its swap colour 0x654321 matches no entry, so it is
    // written into green's own entry.
    EXPECT_EQ(device->picture_state().compare_index, (std::array<int32_t, 3>{-1, -1, kGreen}));
    EXPECT_EQ(device->picture_state().swap_index, (std::array<int32_t, 3>{-1, -1, kGreen}));
    for (int k = 0; k < 256; ++k) {
        if (k == kGreen)
            continue;
        const HT_RGBA& entry = device->palette().entry(k);
        expect_rgb(raster_rgb_table()[static_cast<std::size_t>(k)], rgb(entry.r, entry.g, entry.b));
    }
    // Written with red in the low byte, 0x654321 becomes red 0x21, green 0x43, blue 0x65.
    expect_rgb(raster_rgb_table()[kGreen], rgb(0x21, 0x43, 0x65));

    // Not indexed: the compare indexes are cleared and nothing else is looked for.
    Plot_Setup rgb_setup = indexed_setup({boolean_item(u"RASTER_ChangeColor", true),
                                          boolean_item(u"RASTER_ConvertColor1", true),
                                          long_item(u"RASTER_RGB_Compare1_IndexColor", 0x0000FF),
                                          long_item(u"RASTER_RGB_Swap1_IndexColor", 0x654321)});
    rgb_setup.color_system = HT_COLOR_SYSTEM_RGB_32;
    Device_Ptr rgb_device = configured_device(rgb_setup, m_errors);
    ASSERT_TRUE(rgb_device);
    // Preset substitutions show what an RGB picture resets: the compare indexes become -1, while
    // the swap indexes and the black index keep the preset values.
    Raster_Driver_Test_Access::set_index_substitutions(*rgb_device, {4, 5, 6}, {7, 8, 9}, 3);
    rgb_device->begin_picture(nullptr);
    EXPECT_EQ(rgb_device->picture_state().compare_index, (std::array<int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(rgb_device->picture_state().swap_index, (std::array<int32_t, 3>{7, 8, 9}));
    EXPECT_EQ(rgb_device->picture_state().black_index, 3);
}

TEST_F(RasterPictureTest, SubstitutionsTakeTheFirstEntryOfAColour)
{
    // White is the back colour (entry 0) and the cube's last colour (216); black is the cube's
    // first colour (1) and the first grey (217). A swap value of white is printed as black.
    Device_Ptr device =
        configured_device(indexed_setup({long_item(u"RASTER_RGB_Back_Color", 0xFFFFFF),
                                         boolean_item(u"RASTER_ChangeColor", true),
                                         boolean_item(u"RASTER_ConvertColor1", true),
                                         long_item(u"RASTER_RGB_Compare1_IndexColor", 0xFFFFFF),
                                         long_item(u"RASTER_RGB_Swap1_IndexColor", 0xFFFFFF)}),
                          m_errors);
    ASSERT_TRUE(device);
    device->begin_picture(nullptr);
    // Both searches return the lowest matching index: compare white finds entry 0, the back
    // colour, before entry 216.
    EXPECT_EQ(device->picture_state().compare_index[0], 0);
    EXPECT_EQ(device->picture_state().swap_index[0], 1);
    // The swap colour matched an existing entry, so entry 0 is not written and keeps white.
    expect_rgb(raster_rgb_table()[0], rgb(255, 255, 255));
}

TEST_F(RasterPictureTest, DrawToBlackFindsTheFirstBlackEntry)
{
    const struct
    {
        int32_t back_color;
        int32_t black_index;
    } cases[] = {{0x000000, 0}, {0xFFFFFF, 1}, {0x0A0A0A, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "back colour " << std::hex << c.back_color);
        Device_Ptr device =
            configured_device(indexed_setup({long_item(u"RASTER_RGB_Back_Color", c.back_color),
                                             boolean_item(u"RASTER_ChangeColor", true),
                                             boolean_item(u"RASTER_Draw2Black", true)}),
                              m_errors);
        ASSERT_TRUE(device);
        // The preset compare indexes are cleared to -1 and the preset black index is replaced, so
        // the results come from this start alone.
        Raster_Driver_Test_Access::set_index_substitutions(*device, {4, 5, 6}, {7, 8, 9}, 42);
        device->begin_picture(nullptr);
        EXPECT_EQ(device->picture_state().black_index, c.black_index);
        EXPECT_EQ(device->picture_state().compare_index, (std::array<int32_t, 3>{-1, -1, -1}));
    }
}

TEST_F(RasterPictureTest, ColourPictureAfterAGreysPictureHasItsOwnColours)
{
    // Blue to yellow, which a colour table has: blue's entry is not written by the substitution, so
    // it must come from the palette again after a picture that wrote it.
    Device_Ptr device =
        configured_device(indexed_setup({boolean_item(u"RASTER_ChangeColor", true),
                                         boolean_item(u"RASTER_ConvertColor1", true),
                                         long_item(u"RASTER_RGB_Compare1_IndexColor", 0xFF0000),
                                         long_item(u"RASTER_RGB_Swap1_IndexColor", 0x00FFFF)}),
                          m_errors);
    ASSERT_TRUE(device);
    // In greys no entry is yellow: the swap colour goes into blue's entry.
    set_greys_value(*device, -1);
    device->begin_picture(nullptr);
    EXPECT_EQ(device->picture_state().swap_index[0], kBlue);
    expect_rgb(raster_rgb_table()[kBlue], rgb(255, 255, 0));

    // Back in colour, blue's entry comes from the palette again and the swap is found at yellow's
    // entry.
    set_greys_value(*device, 0);
    device->begin_picture(nullptr);
    EXPECT_EQ(device->picture_state().compare_index[0], kBlue);
    EXPECT_EQ(device->picture_state().swap_index[0], kYellow);
    expect_rgb(raster_rgb_table()[kBlue], rgb(0, 0, 255));
}

TEST_F(RasterPictureTest, PaperKindsOfTheColourMode)
{
    Plot_Setup setup;
    setup.custom_items = std::vector<Custom_Item>{
        long_item(u"PaperKindMode_mk_color", 3), long_item(u"PaperKindMode_mk_mono", 5),
        long_item(u"PaperKindMode_pk_color", 7), long_item(u"PaperKindMode_pk_mono", 9)};
    Device_Ptr device = configured_device(setup, m_errors);
    ASSERT_TRUE(device);
    // With 256 colours the two "_color" items are used; with 16777216 colours the two "_mono"
    // items are used instead.
    set_color_count(*device, 256);
    device->begin_picture(nullptr);
    EXPECT_EQ(device->picture_state().paper_kind_matte, 3);
    EXPECT_EQ(device->picture_state().paper_kind_photo, 7);
    set_color_count(*device, 16777216);
    device->begin_picture(nullptr);
    EXPECT_EQ(device->picture_state().paper_kind_matte, 5);
    EXPECT_EQ(device->picture_state().paper_kind_photo, 9);
}

} // namespace
