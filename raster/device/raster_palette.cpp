// The colour system and the palette: entry 0 the back colour, entries 1 to 216 the host's 6 x 6 x 6
// colour cube, entries 217 to 255 greys.
#include <algorithm>

#include "host_error.h"
#include "raster.h"
#include "rasterdraw.h"

namespace {

constexpr const char16_t* kUnit = u"raster";
constexpr const char16_t* kLocation = u"RASTER_Driver::spd_initialize_palette";

// Entry 0 holds the back colour, so the 216 cube entries (6 x 6 x 6) run from 1 to 216 and the
// greys start right after them at 217.
constexpr int kCubeStart = 1;
constexpr int kFirstGrey = 217;
constexpr int kPaletteSize = 256;

// The entry accessor is chosen at compile time by the build flag; either one returns a writable
// reference to the entry.
HT_RGBA& palette_entry(HT_Palette& palette, int index)
{
    if constexpr (kBuild.inline_palette_entries)
        return palette.entry_inline(index);
    else
        return palette.entry_helper(index);
}

// Entry 217 + k holds the grey min(7k, 255): 217 is black, 253 holds 252, 254 and 255 are white.
void set_greys(HT_Palette& palette)
{
    // k runs from 0 to 38, so 39 greys fill entries 217 to 255; the clamp to 255 only matters for
    // k = 37 and 38 (259 and 266).
    for (int k = 0; kFirstGrey + k < kPaletteSize; ++k) {
        const uint8_t grey = static_cast<uint8_t>(std::min(7 * k, 255));
        palette_entry(palette, kFirstGrey + k) = HT_RGBA{grey, grey, grey, 255};
    }
}

} // namespace

void RASTER_Driver::spd_initialize_palette()
{
    // The cube starts at 2 levels a channel; only the indexed-8 case raises it to 6 levels,
    // validates it and places it.
    HT_Color_Cube cube(HT_Int_RGB{2, 2, 2}, 1.0f, 0);

    int32_t color_system = 0;
    {
        // NOTE: without the current resolution/colour/memory entry there is no colour system to
        // read; the references taken on the way are released before the value is used.
        HT_Smart_Pointer<HT_ResColorMem> entry = current_res_color_mem_entry(m_definition.get());
        if (!entry)
            raise_error(MSG_UNEXPECTED_NULL, kLocation, kUnit, kRasterRevision);
        color_system = entry->get_color_system();
    }
    // The colour system is stored before the dot state is refreshed, because the dot windows
    // depend on its pixel size (4 bytes, 1 byte, or none for bitonal).
    m_configuration.color_system = color_system;
    refresh_dot_state();
    current_options().set_color_system(color_system);

    // Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, with alpha forced to
    // 255; for example, 0xFF123456 gives red 0x12, green 0x34 and blue 0x56.
    const HT_RGBA back{static_cast<uint8_t>((m_custom_items.back_color >> 16) & 0xFF),
                       static_cast<uint8_t>((m_custom_items.back_color >> 8) & 0xFF),
                       static_cast<uint8_t>(m_custom_items.back_color & 0xFF), 255};
    switch (color_system) {
    case HT_COLOR_SYSTEM_INDEXED_8: {
        palette_entry(m_palette, 0) = back;
        cube.set_levels(HT_Int_RGB{6, 6, 6});
        cube.validate();
        cube.set_start_index(kCubeStart);
        if (!m_palette.install(cube))
            raise_severe_error(MSG_DEVICE_INIT_FAILURE, kLocation,
                               load_resource_text(TEXT_PALETTE_INSTALL_FAILURE), kRasterRevision);
        set_greys(m_palette);
        // The process-wide RGB table receives all 256 entries, so it holds the palette of the
        // device most recently set up in indexed-8 mode.
        Raster_RGB_Table& table = raster_rgb_table();
        for (int i = 0; i < kPaletteSize; ++i) {
            const HT_RGBA& entry = m_palette.entry(i);
            table[static_cast<size_t>(i)] = Raster_RGB{entry.r, entry.g, entry.b};
        }
        m_device_options.set_palette(m_palette);
        actions().index8_image = ht_action_record(this, raster_plotter_draw_index8_image);
        break;
    }
    case HT_COLOR_SYSTEM_RGB_32:
        actions().rgb32_image = ht_action_record(this, raster_plotter_draw_rgb32_image);
        break;
    // Bitonal gets the back colour and the greys but no cube, so entries 1 to 216 are not written
    // here.
    case HT_COLOR_SYSTEM_BITONAL:
        palette_entry(m_palette, 0) = back;
        set_greys(m_palette);
        m_device_options.set_palette(m_palette);
        actions().dci_bitonal_image = ht_action_record(this, raster_plotter_draw_dci_bitonal_image);
        break;
    // Any other colour system ends initialisation with a severe error.
    default:
        raise_severe_error(MSG_DEVICE_INIT_FAILURE, u"raster_plotter_draw_dci_dot",
                           load_resource_text(TEXT_INVALID_COLOR_SYSTEM), kRasterRevision);
    }
}
