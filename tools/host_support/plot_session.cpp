/*
 * Drives one plot through a driver module: the session builds the module's class factory, has it
 * make a plotter definition filled from the model file, applies the caller's options to that
 * definition and works out the drawing area in dots. Any step that fails leaves its reason in
 * m_error and stops the rest. A refused option also sets m_refused and names what the plotter
 * offers instead. The device is made separately by create_device() and must exist before
 * begin_picture() and end_picture(), which hand the document to it.
 */
#include "plot_session.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "win_test.h"

namespace {

// The colour choices of the harness and how an entry of the model file matches them.
const char* const kColorChoices[] = {"rgb", "indexed", "greys", "mono"};

// The colour system alone tells mono (2), indexed (0) and rgb or greys (1); rgb and greys are then
// told apart by the sign of the greys value. An unknown choice matches no entry.
bool entry_matches(const HT_ResColorMem& entry, const std::string& color)
{
    if (color == "rgb")
        return entry.get_color_system() == 1 && entry.get_greys_value() >= 0;
    if (color == "greys")
        return entry.get_color_system() == 1 && entry.get_greys_value() < 0;
    if (color == "indexed")
        return entry.get_color_system() == 0 && entry.get_greys_value() >= 0;
    if (color == "mono")
        return entry.get_color_system() == 2;
    return false;
}

// A printable-area value in dots, rounded as a device rounds it; in 64 bits, so that no model file
// can make the arithmetic overflow (the caller checks the range of what it keeps).
int64_t dots(float millimetres, float resolution)
{
    // The division happens in float first and only the product is widened. For example, 210 mm at
    // 300 dpi gives 2480.31, kept as 2480.
    const double v = static_cast<double>(millimetres / 25.4f * resolution);
    // Out-of-range and NaN values are clamped to a quarter of the 64-bit range, so a difference of
    // two such values minus one still fits. NaN fails the `< 0` test and so takes the upper bound.
    if (!std::isfinite(v) || std::fabs(v) > 1e15)
        return v < 0 ? INT64_MIN / 4 : INT64_MAX / 4;
    // Negative values lose 0.499999 and are then truncated toward zero, so -2.6 gives -3 while
    // -2.5 gives -2.
    return static_cast<int64_t>(v >= 0 ? v + 0.5 : v - 0.499999);
}

// A value added to a list of offered values, with the separator the list needs.
std::string listed(const std::string& list, const std::string& value)
{
    // Only the addition is returned, for the caller to append: "A4" onto an empty list, then ",
    // A3".
    return (list.empty() ? "" : ", ") + value;
}
std::string listed(const std::string& list, const HT_String& value)
{
    return listed(list, vorta_win::to_utf8(value.text()));
}

} // namespace

// Always returns false, so that the option checks can return its result directly.
bool Plot_Session::refuse(const std::string& asked, const std::string& offered)
{
    m_error = "the plotter offers no " + asked + " (it offers " +
              (offered.empty() ? std::string("none") : offered) + ")";
    m_refused = true;
    return false;
}

Plot_Session::Plot_Session(Driver_Module& module, const Plot_Options& options)
    : m_module(module), m_options(options), m_errors(new HT_Error_Handler),
      m_document(options.document)
{
    // Each early return leaves the session without a definition, so copies() gives 0 and no chart
    // size is worked out.
    m_factory.reset(module.create_class_factory());
    if (!m_factory) {
        m_error = "the driver module has no class factory";
        return;
    }
    m_definition = m_factory->HD_Create_Plotter_Definition(m_errors);
    std::unique_ptr<HT_Caps_Loader> loader(m_factory->HD_Create_Caps_Loader(m_errors));
    if (!m_definition || !loader) {
        m_error = "the driver made no plotter definition or capabilities loader";
        return;
    }
    if (!loader->Load(m_definition, HT_Caps_Loader::LOAD_ALL)) {
        m_error = "the model file could not be loaded into the definition";
        return;
    }
    // The chart size is worked out only when every option was taken, because it depends on the
    // media and resolution just selected.
    if (apply(options))
        compute_chart_size();
}

int Plot_Session::copies() const
{
    return m_definition
               ? m_definition->get_plotter_configuration()->get_media_configuration()->get_copies()
               : 0;
}

Plot_Session::~Plot_Session()
{
    delete_device();
}

bool Plot_Session::apply(const Plot_Options& options)
{
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities =
        m_definition->get_plotter_capabilities();
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        m_definition->get_plotter_configuration();

    // Media size and paper source: a size the chosen source offers.
    HT_Smart_Pointer<HT_Media_Capabilities> media = capabilities->get_media_capabilities();
    // The media settings are edited on a copy and written back as a whole below, after every check
    // has passed. A refusal returns before that, so it leaves the media configuration as it was.
    HT_Media_Configuration media_config(*configuration->get_media_configuration());
    if (!options.media.empty()) {
        HT_Smart_Pointer<HT_Media_Size> size = media->get_media_size(options.media.c_str());
        if (!size) {
            std::string offered;
            for (int i = 0; i < media->media_size_count(); ++i)
                offered += listed(offered, media->media_size(i)->name);
            return refuse("media size " + vorta_win::to_utf8(options.media), offered);
        }
        media_config.select(*size);
        // When the size just chosen is not offered by the current source, the size's first source
        // replaces it; an explicit source below may override that.
        if (!size->offered_by(media_config.get_media_source_name().str()) && !size->sources.empty())
            media_config.set_media_source_name(size->sources.front());
    }
    if (!options.source.empty()) {
        // The source is checked against the size now selected, either the one just chosen or the
        // model file's. When that size is unknown, the list of offers stays empty.
        HT_Smart_Pointer<HT_Media_Size> size =
            media->get_media_size(media_config.get_media_size_name().str());
        if (!size || !size->offered_by(options.source.c_str())) {
            std::string offered;
            for (const HT_String& source : size ? size->sources : std::vector<HT_String>())
                offered += listed(offered, source);
            return refuse("paper source " + vorta_win::to_utf8(options.source) +
                              " for the media size " +
                              vorta_win::to_utf8(media_config.get_media_size_name().text()),
                          offered);
        }
        media_config.set_media_source_name(options.source);
    }
    if (options.copies > 0)
        media_config.set_copies(options.copies);
    configuration->set_media_configuration(&media_config);

    // Resolution, colour and memory.
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> rcm =
        capabilities->get_res_color_mem_capabilities();
    HT_ResColorMem_Configuration rcm_config(*configuration->get_res_color_mem_configuration());
    int entry = rcm_config.get_current_entry();
    if (!options.color.empty()) {
        entry = -1;
        // The first entry that matches the colour choice wins; without a choice, the
        // configuration's current entry stays.
        for (int i = 0; i < rcm->entry_count() && entry < 0; ++i)
            if (entry_matches(*rcm->get_entry(i), options.color))
                entry = i;
        if (entry < 0) {
            std::string offered;
            // Each choice is listed once, in the order of kColorChoices, if any entry matches it.
            for (const char* choice : kColorChoices)
                for (int i = 0; i < rcm->entry_count(); ++i)
                    if (entry_matches(*rcm->get_entry(i), choice)) {
                        offered += listed(offered, choice);
                        break;
                    }
            return refuse("colour choice " + options.color, offered);
        }
    }
    int resolution = options.dpi > 0 ? -1 : rcm_config.get_current_resolution();
    float x = 0, y = 0;
    // Only the horizontal resolution is compared, truncated to an integer, and the scan has no
    // break, so the last matching index wins. Without a requested dpi, the current resolution
    // index is kept.
    for (int i = 0; options.dpi > 0 && rcm->get_entry(entry)->get_resolution(i, x, y); ++i)
        if (static_cast<int>(x) == options.dpi)
            resolution = i;
    if (resolution < 0) {
        std::string offered;
        for (int i = 0; rcm->get_entry(entry)->get_resolution(i, x, y); ++i)
            offered += listed(offered, std::to_string(static_cast<int>(x)));
        return refuse("resolution of " + std::to_string(options.dpi) + " dpi" +
                          (options.color.empty() ? "" : " for the colour choice " + options.color),
                      offered);
    }
    // A failure here is a plain error and not a refusal, so m_refused stays false.
    if (!rcm_config.select(*rcm, entry, resolution)) {
        m_error = "the plotter's configuration takes no resolution of " +
                  std::to_string(options.dpi) + " dpi";
        return false;
    }
    configuration->set_res_color_mem_configuration(&rcm_config);
    m_color_system = rcm->get_entry(entry)->get_color_system();
    // The horizontal resolution also serves for the vertical dots in compute_chart_size().
    m_resolution = rcm_config.get_x_resolution();

    // Where the printer data go: the port's file (the model file's port while none is given), and
    // the folder for the copy spool.
    if (!options.output.empty()) {
        HT_Plotter_IO_Configuration io(*configuration->get_io_configuration());
        io.set_port(options.output);
        configuration->set_io_configuration(&io);
    }
    if (!options.spool_folder.empty())
        m_definition->get_shoebox()->get_output_item()->set_plot_to_file_name(
            options.spool_folder.c_str());
    return true;
}

void Plot_Session::compute_chart_size()
{
    // The printable area in dots, as the device works it out (millimetres, one dot less).
    HT_Smart_Pointer<HT_Media_Configuration> media =
        m_definition->get_plotter_configuration()->get_media_configuration();
    float left = 0, right = 0, top = 0, bottom = 0;
    media->get_printable_area(left, right, top, bottom);
    // For example, a printable area from 5 mm to 205 mm at 300 dpi gives 2421 - 59 - 1 = 2360, so
    // x runs from 0 to 2360 across 2361 dots.
    const int64_t width = dots(right, m_resolution) - dots(left, m_resolution) - 1;
    const int64_t height = dots(bottom, m_resolution) - dots(top, m_resolution) - 1;
    // The drawing area's coordinates run from 0 to width and height inclusive, as 32-bit values.
    if (width < 1 || height < 1 || width >= INT32_MAX || height >= INT32_MAX) {
        // The message adds the one dot back, so it reports the area's dot count and not its
        // largest coordinate.
        m_error = "the printable area of " + std::to_string(width + 1) + " x " +
                  std::to_string(height + 1) + " dots cannot be drawn";
        return;
    }
    m_chart_width = static_cast<int32_t>(width);
    m_chart_height = static_cast<int32_t>(height);
}

HT_Plotter_IO& Plot_Session::cancel_control()
{
    // Dereferences the output object without a check, so it needs a definition that has one.
    return *m_definition->get_shoebox()->get_output_item()->get_output_object();
}

void Plot_Session::create_device()
{
    using Create = HT_Plotter_Device_Data* (*)();
    auto create = reinterpret_cast<Create>(reinterpret_cast<void (*)()>(
        GetProcAddress(m_module.handle(), "HD_Create_Plotter_Device")));
    // When the export is missing, any device made earlier is kept.
    if (!create) {
        m_error = "the driver module exports no HD_Create_Plotter_Device";
        return;
    }
    // A second call replaces the earlier device, deleting it first.
    delete_device();
    m_device = create();
    if (!m_device) {
        m_error = "the driver made no device";
        return;
    }
    m_device->set_error_handler(m_errors);
    m_device->set_plotter_definition(m_definition.get());
    // The configuration is established only after the error handler and the definition are given
    // to the device.
    m_device->establish_configuration();
}

void Plot_Session::begin_picture()
{
    // Needs a device from a successful create_device(); m_device is used without a check.
    m_device->begin_picture(&m_document);
}
void Plot_Session::end_picture()
{
    m_device->end_picture();
}

void Plot_Session::delete_device()
{
    // On null this does nothing, so the destructor and create_device() may call it at any time.
    delete m_device;
    m_device = nullptr;
}
