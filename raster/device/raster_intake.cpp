// The plotter definition intake: the device's own definition with copies of the host's parts, and
// the custom data items the device reads from its configuration.
#include <memory>

#include "host_error.h"
#include "print_setting_items.h"
#include "raster.h"

namespace {

constexpr const char16_t* kUnit = u"raster";
// Every failure of the intake names this location.
constexpr const char16_t* kLocation = u"RASTER_Driver::set_error_handler";

// A long item of the custom configuration: `value` changes only when the item is present. An item
// whose data is of another kind cannot be read as a long and counts as absent, as a missing item
// does.
bool read_long(const HT_Custom_Configurations* items, const char16_t* key, int32_t& value)
{
    if (!items)
        return false;
    HT_Smart_Pointer<HT_Custom_Config_Item> item = items->find(key);
    int32_t read = 0;
    if (!item || !item->get_long_value(read))
        return false;
    value = read;
    return true;
}

bool read_boolean(const HT_Custom_Configurations* items, const char16_t* key, bool& value)
{
    if (!items)
        return false;
    HT_Smart_Pointer<HT_Custom_Config_Item> item = items->find(key);
    bool read = false;
    if (!item || !item->get_boolean_value(read))
        return false;
    value = read;
    return true;
}

// A colour code 0x00BBGGRR as red, green and blue bytes.
Raster_Color_Bytes color_bytes(int32_t value)
{
    const uint32_t code = static_cast<uint32_t>(value);
    return Raster_Color_Bytes{static_cast<uint8_t>(code & 0xFF),
                              static_cast<uint8_t>((code >> 8) & 0xFF),
                              static_cast<uint8_t>((code >> 16) & 0xFF)};
}

// The keys of one colour substitution set.
struct Conversion_Keys
{
    const char16_t* convert;
    const char16_t* compare;
    const char16_t* swap;
};

constexpr Conversion_Keys kConversionKeys[3] = {
    {u"RASTER_ConvertColor1", u"RASTER_RGB_Compare1_IndexColor", u"RASTER_RGB_Swap1_IndexColor"},
    {u"RASTER_ConvertColor2", u"RASTER_RGB_Compare2_IndexColor", u"RASTER_RGB_Swap2_IndexColor"},
    {u"RASTER_ConvertColor3", u"RASTER_RGB_Compare3_IndexColor", u"RASTER_RGB_Swap3_IndexColor"},
};

} // namespace

void RASTER_Driver::set_plotter_definition(HT_Plotter_Definition* definition)
{
    // The new definition goes to the plotter output object at the end: without one (no error
    // handler given yet, or its output object could not be made) the intake does not start.
    if (!m_plotter_io)
        raise_error(MSG_UNEXPECTED_NULL, kLocation, kUnit, kRasterRevision);

    // NOTE: the cancel-query output object belongs to the shoebox of the definition that goes now.
    m_cancel_query_output = nullptr;
    m_definition.reset();
    m_definition.reset(new HT_RASTER_Plotter_Definition(get_error_handler()));
    if (!m_definition)
        raise_error(MSG_UNEXPECTED_NULL, kLocation, kUnit, kRasterRevision);

    std::unique_ptr<HT_Meta_Capabilities> meta;
    std::unique_ptr<HT_Plotter_Capabilities> capabilities;
    std::unique_ptr<HT_Plotter_Configuration> configuration;
    if (definition) {
        if (HT_Smart_Pointer<HT_Meta_Capabilities> original = definition->get_meta_capabilities())
            meta.reset(original->clone());
        if (HT_Smart_Pointer<HT_Plotter_Capabilities> original =
                definition->get_plotter_capabilities())
            capabilities.reset(original->clone());
        if (HT_Smart_Pointer<HT_Plotter_Configuration> original =
                definition->get_plotter_configuration())
            configuration.reset(original->clone());
    }
    if (!meta || !capabilities || !configuration)
        raise_error(MSG_UNEXPECTED_NULL, kLocation, kUnit, kRasterRevision);

    m_definition->set_meta_capabilities(meta.release());
    m_definition->set_plotter_capabilities(capabilities.release());
    m_definition->set_plotter_configuration(configuration.release());
    m_definition->set_shoebox(definition->get_shoebox().get());

    read_custom_items();
    compute_print_module_folder();
    m_plotter_io->set_plotter_definition(m_definition.get());
    spd_initialize_palette();
}

void RASTER_Driver::read_custom_items()
{
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        m_definition->get_plotter_configuration();
    HT_Smart_Pointer<HT_Custom_Configurations> custom =
        configuration ? configuration->get_custom_configuration() : nullptr;
    const HT_Custom_Configurations* items = custom.get();

    int32_t value = 0;
    bool flag = false;
    m_custom_items.back_color =
        0xFF000000u |
        (read_long(items, u"RASTER_RGB_Back_Color", value) ? static_cast<uint32_t>(value) : 0u);

    // Colour substitution: change-colour on, then either everything to black or up to three sets of
    // a compare and a swap colour. A set counts only when its conversion item is true and both of
    // its colours are present; when items end the reading early the colours keep their values.
    if (!read_boolean(items, u"RASTER_ChangeColor", flag) || !flag) {
        m_custom_items.change_color = 0;
        m_custom_items.draw_to_black = 0;
        m_custom_items.convert_color = {0, 0, 0};
    } else {
        m_custom_items.change_color = 1;
        if (read_boolean(items, u"RASTER_Draw2Black", flag) && flag) {
            m_custom_items.draw_to_black = 1;
            m_custom_items.convert_color = {0, 0, 0};
        } else {
            m_custom_items.draw_to_black = 0;
            for (size_t n = 0; n < 3; ++n) {
                const Conversion_Keys& keys = kConversionKeys[n];
                if (!read_boolean(items, keys.convert, flag)) {
                    m_custom_items.convert_color[n] = 0;
                    continue;
                }
                m_custom_items.convert_color[n] = flag ? 1 : 0;
                if (read_long(items, keys.compare, value))
                    m_custom_items.compare_color[n] = color_bytes(value);
                else
                    m_custom_items.convert_color[n] = 0;
                if (read_long(items, keys.swap, value))
                    // White as a swap colour is written as black.
                    m_custom_items.swap_color[n] =
                        value == 0xFFFFFF ? Raster_Color_Bytes{0, 0, 0} : color_bytes(value);
                else
                    m_custom_items.convert_color[n] = 0;
            }
            if (m_custom_items.convert_color == std::array<int32_t, 3>{0, 0, 0})
                m_custom_items.change_color = 0;
        }
    }

    // Long items: an absent one keeps the value it had.
    read_long(items, u"Device_ID", m_custom_items.device_id);
    read_long(items, u"PaperKindMode_mk_color", m_custom_items.paper_kind_mk_color);
    read_long(items, u"PaperKindMode_mk_mono", m_custom_items.paper_kind_mk_mono);
    read_long(items, u"PaperKindMode_pk_color", m_custom_items.paper_kind_pk_color);
    read_long(items, u"PaperKindMode_pk_mono", m_custom_items.paper_kind_pk_mono);
    read_long(items, u"ColorCorrectMode", m_custom_items.color_correct_mode);
    read_long(items, u"CartrigeOpt", m_custom_items.cartridge_option);
    read_long(items, u"Color4Mode", m_custom_items.color4_mode);
    for (const Print_Setting_Item& setting : kPrintSettingItems) {
        read_long(items, setting.key_360, m_custom_items.settings_360.*setting.field);
        read_long(items, setting.key_720, m_custom_items.settings_720.*setting.field);
    }
}
