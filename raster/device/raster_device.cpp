// The raster device: creation, destruction, the error handler and plotter output object, the
// plotter definitions it hands out, and the process-wide state beside it.
#include <memory>
#include <new>

#include "host_error.h"
#include "raster.h"
#include "rasterdraw.h"

namespace {

constexpr const char16_t* kUnit = u"raster";

// The renderer window of the device's renderer options: the largest the host takes (32767, not
// 32768).
constexpr int32_t kWindowLimit = 32767;

HT_String& print_module_folder()
{
    static HT_String folder;
    return folder;
}

} // namespace

Raster_RGB_Table& raster_rgb_table()
{
    static Raster_RGB_Table table{};
    return table;
}

const HT_String& raster_print_module_folder()
{
    return print_module_folder();
}

void raster_set_print_module_folder(const HT_String& folder)
{
    print_module_folder() = folder;
}

Raster_Greys_Flags& raster_greys_flags()
{
    static Raster_Greys_Flags flags;
    return flags;
}

extern "C" HT_Plotter_Device_Data* HD_Create_Plotter_Device()
{
    // Builds that allocate through the host get null from a failed allocation; the ordinary heap
    // throws, which must not cross into the host either.
    try {
        return new RASTER_Driver;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

RASTER_Driver::RASTER_Driver()
{
    HT_Renderer_Options& options = m_device_options;
    options.set_buffer_depth(8);
    options.set_pixel_aspect(1.0f);
    options.set_window_origin(0, 0);
    options.set_window_size(kWindowLimit, kWindowLimit);

    set_standard_actions(false);
    HT_Action_Records& records = actions();
    records.dci_dot = ht_action_record(this, raster_plotter_draw_dci_dot);
    records.dci_polytriangle = ht_action_record(this, raster_plotter_draw_dci_polytriangle);
    records.dc_image = ht_action_record(this, raster_plotter_draw_dc_image);
    records.dci_image = ht_action_record(this, raster_plotter_draw_dci_image);
    records.clear_drawing_buffer = ht_action_record(this, raster_plotter_clear_drawing_buffer);
    m_band_image.set_change_hook(&RASTER_Driver::band_image_changed, this);
}

RASTER_Driver::~RASTER_Driver()
{
    // The write path sends printer data through the current device: it must never name a device
    // that is gone.
    if (s_current_device == this)
        s_current_device = nullptr;
    // The band image goes with the members, after the dot state it would tell.
    m_band_image.set_change_hook(nullptr, nullptr);
    m_definition.reset();
    m_band_image.release();
    // The palette and then the plotter output object go with the members (declared in the reverse
    // order); the error handler goes with the host base part.
}

int32_t RASTER_Driver::answer_host_query(int32_t)
{
    return 0;
}

HT_Renderer_Options& RASTER_Driver::get_renderer_options()
{
    return m_device_options;
}

const HT_Renderer_Options& RASTER_Driver::get_renderer_options() const
{
    return m_device_options;
}

HT_Option_Table& RASTER_Driver::get_option_table()
{
    return HT_Renderer_Data::get_option_table();
}

void RASTER_Driver::update() {}

void RASTER_Driver::ignore_host_notice() {}

void RASTER_Driver::set_error_handler(HT_Smart_Pointer<HT_Error_Handler> error_handler)
{
    HT_Plotter_Device_Data::set_error_handler(std::move(error_handler));

    std::unique_ptr<HT_Std_Plotter_Class_Factory> factory(new (std::nothrow)
                                                              HT_Std_Plotter_Class_Factory);
    if (!factory)
        raise_error(MSG_MEMORY_ALLOCATION, kUnit, u"pCF", kRasterRevision);
    // The output object gets a reference of its own to the handler.
    HT_Plotter_IO* plotter_io = factory->HD_Create_Plotter_IO(get_error_handler());
    m_plotter_io.release();
    if (!plotter_io)
        raise_error(MSG_MEMORY_ALLOCATION, kUnit, u"m_plotter_io", kRasterRevision);
    m_plotter_io = plotter_io;
}

HT_Plotter_Definition* RASTER_Driver::get_plotter_definition()
{
    HT_RASTER_Plotter_Definition* definition =
        new HT_RASTER_Plotter_Definition(get_error_handler());
    if (!definition)
        raise_error(MSG_UNEXPECTED_NULL, u"RASTER_Driver::get_plotter_definition", kUnit,
                    kRasterRevision);
    return definition;
}

HT_Smart_Pointer<HT_Media_Description>
RASTER_Driver::find_media_description(const HT_Media_Description_List& list, const char16_t* name)
{
    if (name) {
        for (int i = 0; i < list.count(); ++i) {
            HT_Smart_Pointer<HT_Media_Description> description = list.item(i);
            if (description && description->get_name() == name)
                return description;
        }
    }
    return list.get_default();
}

void RASTER_Driver::take_cancel_query_output()
{
    m_cancel_query_output = nullptr;
    if (!m_definition)
        return;
    HT_Smart_Pointer<HT_Shoebox> shoebox = m_definition->get_shoebox();
    HT_Smart_Pointer<HT_Shoebox_Output_Item> item = shoebox ? shoebox->get_output_item() : nullptr;
    // The output item, and with it its output object, lives as long as the own definition's
    // shoebox holds it.
    if (item)
        m_cancel_query_output = item->get_output_object();
}

void RASTER_Driver::compute_print_module_folder()
{
    // Room for 2048 characters; a name that fills the room may have been cut and is not used.
    constexpr DWORD kPathRoom = 2048;
    WCHAR path[kPathRoom] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, kPathRoom);
    WCHAR drive[_MAX_DRIVE] = {};
    WCHAR dir[_MAX_DIR] = {};
    WCHAR fname[_MAX_FNAME] = {};
    HT_String folder;
    // Only an absolute folder: the band renderer is never looked for relative to the current
    // folder. When the executable's folder cannot be determined the folder stays empty.
    if (length > 0 && length < kPathRoom &&
        _wsplitpath_s(path, drive, _MAX_DRIVE, dir, _MAX_DIR, fname, _MAX_FNAME, nullptr, 0) == 0 &&
        (dir[0] == u'\\' || dir[0] == u'/')) {
        folder = drive;
        folder += dir;
        folder += u"drv\\";
    }
    raster_set_print_module_folder(folder);
}
