// The colour system and the palette: the indexed layout (back colour, colour cube, greys) and the
// RGB table, what the RGB and bitonal colour systems leave alone, and the failures.
#include <gtest/gtest.h>

#include "host_error.h"
#include "raster_test_support.h"

using namespace raster_test;

namespace {

// Fixture that feeds one intake of a chosen colour system and back colour into an existing device,
// so a test can run several intakes on one device.
class RasterPaletteTest : public Raster_Test
{
protected:
    // Takes a definition of the colour system with the back colour into the device.
    void take(RASTER_Driver& device, int32_t color_system, int32_t back_color)
    {
        Plot_Setup setup;
        setup.color_system = color_system;
        // The back colour item is always present, so the palette's first entry shows each intake's
        // colour.
        setup.custom_items =
            std::vector<Custom_Item>{long_item(u"RASTER_RGB_Back_Color", back_color)};
        HT_Smart_Pointer<HT_Plotter_Definition> host = case_definition(setup, m_errors);
        device.set_plotter_definition(host.get());
    }
};

// Alpha defaults to 255, the value of written entries; only the unwritten cube entries of the
// bitonal system are expected with 0.
void expect_color(const HT_RGBA& entry, int red, int green, int blue, int alpha = 255)
{
    EXPECT_EQ(entry.r, red);
    EXPECT_EQ(entry.g, green);
    EXPECT_EQ(entry.b, blue);
    EXPECT_EQ(entry.a, alpha);
}

// Entries 217 to 255 are 39 greys in steps of 7, capped at 255: 217 is 0, 253 (k = 36) is 252, and
// 254 (k = 37, 259) and 255 are 255.
void expect_greys(const HT_Palette& palette)
{
    for (int k = 0; k <= 38; ++k) {
        SCOPED_TRACE(217 + k);
        const int grey = std::min(7 * k, 255);
        expect_color(palette.entry(217 + k), grey, grey, grey);
    }
}

TEST_F(RasterPaletteTest, IndexedLayoutAndRgbTable)
{
    Device_Ptr device = new_device(m_errors);
    // The back colour 0x0000FF has its low byte as red, so entry 0 is expected as pure red.
    take(*device, HT_COLOR_SYSTEM_INDEXED_8, 0x0000FF);
    EXPECT_EQ(device->device_configuration().color_system, HT_COLOR_SYSTEM_INDEXED_8);
    EXPECT_EQ(device->current_options().color_system(), HT_COLOR_SYSTEM_INDEXED_8);

    const HT_Palette& palette = device->palette();
    expect_color(palette.entry(0), 255, 0, 0);
    // The palette's entries 1 to 216 must match this 6 x 6 x 6 cube in order, from black at 1 to
    // white at 216.
    HT_Color_Cube cube(HT_Int_RGB{6, 6, 6}, 1.0f, 1);
    for (int n = 0; n < 216; ++n) {
        SCOPED_TRACE(1 + n);
        const HT_RGBA expected = cube.color(n);
        expect_color(palette.entry(1 + n), expected.r, expected.g, expected.b);
    }
    expect_color(palette.entry(1), 0, 0, 0);
    expect_color(palette.entry(216), 255, 255, 255);
    expect_greys(palette);
    expect_color(palette.entry(217), 0, 0, 0);
    expect_color(palette.entry(218), 7, 7, 7);
    expect_color(palette.entry(253), 252, 252, 252);
    expect_color(palette.entry(254), 255, 255, 255);
    expect_color(palette.entry(255), 255, 255, 255);

    const Raster_RGB_Table& table = raster_rgb_table();
    // The RGB table mirrors all 256 palette entries, back colour included.
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].red, palette.entry(i).r);
        EXPECT_EQ(table[i].green, palette.entry(i).g);
        EXPECT_EQ(table[i].blue, palette.entry(i).b);
    }
    EXPECT_EQ(table[0].red, 255);
    EXPECT_EQ(table[0].blue, 0);

    // The device's renderer options hold the palette (its entries shared, not copied).
    const HT_Palette& handed = device->get_renderer_options().palette();
    EXPECT_EQ(&handed.entry(0), &palette.entry(0));
}

TEST_F(RasterPaletteTest, LaterIntakeChangesOnlyItsOwnEntries)
{
    Device_Ptr device = new_device(m_errors);
    take(*device, HT_COLOR_SYSTEM_INDEXED_8, 0x0000FF);
    // A copy of the renderer options' palette, taken before the second intake.
    const HT_Palette before = device->get_renderer_options().palette();
    take(*device, HT_COLOR_SYSTEM_INDEXED_8, 0x00FF00);
    // Copy-on-write: the earlier palette keeps its colour.
    expect_color(before.entry(0), 255, 0, 0);
    // The device and its renderer options both show the new back colour, while the earlier copy
    // keeps red.
    expect_color(device->palette().entry(0), 0, 255, 0);
    expect_color(device->get_renderer_options().palette().entry(0), 0, 255, 0);
}

TEST_F(RasterPaletteTest, RgbLeavesPaletteAndTable)
{
    Device_Ptr device = new_device(m_errors);
    take(*device, HT_COLOR_SYSTEM_INDEXED_8, 0x0000FF);
    // A marked table entry shows whether the RGB intake rewrites the table.
    raster_rgb_table()[5] = Raster_RGB{1, 2, 3};
    // The entry's address shows whether the RGB intake replaces the palette storage handed to the
    // renderer options.
    const HT_RGBA* handed = &device->get_renderer_options().palette().entry(0);

    take(*device, HT_COLOR_SYSTEM_RGB_32, 0xFFFFFF);
    EXPECT_EQ(device->device_configuration().color_system, HT_COLOR_SYSTEM_RGB_32);
    EXPECT_EQ(device->current_options().color_system(), HT_COLOR_SYSTEM_RGB_32);
    // The RGB intake left the palette as the indexed one wrote it, with its red back colour, not
    // the new white.
    expect_color(device->palette().entry(0), 255, 0, 0);
    EXPECT_EQ(raster_rgb_table()[0].red, 255);
    EXPECT_EQ(raster_rgb_table()[5].green, 2);
    EXPECT_EQ(&device->get_renderer_options().palette().entry(0), handed);
}

TEST_F(RasterPaletteTest, BitonalWritesBackColourAndGreysOnly)
{
    Device_Ptr device = new_device(m_errors);
    // A seeded table entry shows whether the bitonal intake writes the table.
    raster_rgb_table()[0] = Raster_RGB{9, 8, 7};
    take(*device, HT_COLOR_SYSTEM_BITONAL, 0xFFFFFF);
    EXPECT_EQ(device->device_configuration().color_system, HT_COLOR_SYSTEM_BITONAL);
    const HT_Palette& palette = device->palette();
    expect_color(palette.entry(0), 255, 255, 255);
    // The cube range stays unwritten, every byte zero including alpha.
    for (int i = 1; i <= 216; ++i)
        expect_color(palette.entry(i), 0, 0, 0, 0);
    expect_greys(palette);
    // The bitonal intake leaves the RGB table alone.
    EXPECT_EQ(raster_rgb_table()[0].red, 9);
    expect_color(device->get_renderer_options().palette().entry(0), 255, 255, 255);
}

TEST_F(RasterPaletteTest, InvalidColourSystemRaisesAndIsKept)
{
    Device_Ptr device = new_device(m_errors);
    take(*device, HT_COLOR_SYSTEM_INDEXED_8, 0x0000FF);
    vorta_test::expect_host_error(
        [&] { take(*device, 3, 0x00FF00); }, 102, u"raster_plotter_draw_dci_dot",
        load_resource_text(TEXT_INVALID_COLOR_SYSTEM).text(), kRasterRevision, true);
    // The invalid value is kept in the device configuration and the current options even though
    // the intake raised.
    EXPECT_EQ(device->device_configuration().color_system, 3);
    EXPECT_EQ(device->current_options().color_system(), 3);
    // Nothing else changed: the palette still holds the earlier back colour.
    expect_color(device->palette().entry(0), 255, 0, 0);
}

TEST_F(RasterPaletteTest, MissingEntryRaisesInsteadOfReadingNothing)
{
    Device_Ptr device = new_device(m_errors);
    take(*device, HT_COLOR_SYSTEM_INDEXED_8, 0);
    // The own capabilities lose their resolution/colour/memory entry, so initializing the palette
    // has nothing to read.
    device->own_definition()->get_plotter_capabilities()->set_res_color_mem_capabilities(nullptr);
    vorta_test::expect_host_error([&] { device->spd_initialize_palette(); }, 101,
                                  u"RASTER_Driver::spd_initialize_palette", u"raster",
                                  kRasterRevision);
    // The failed palette initialization left the colour system of the earlier intake.
    EXPECT_EQ(device->device_configuration().color_system, HT_COLOR_SYSTEM_INDEXED_8);
}

} // namespace
