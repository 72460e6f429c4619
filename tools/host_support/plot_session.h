// A plot as the host runs it through a loaded driver module: a plotter definition from the model
// file, the configuration the user chose, the raster device created through the module's exported
// HD_Create_Plotter_Device, and one picture (begin, drawing, end). Host errors that the driver
// raises pass to the caller as they are (HT_Exception pointers).
#pragma once

#include <memory>
#include <string>

#include "driver_module.h"
#include "hrender.h"
#include "plotcfg.h"

// What the user chose; an empty or negative value keeps the model file's default.
struct Plot_Options
{
    std::u16string media;  // media size name
    std::u16string source; // paper source, "P0" to "P9"
    std::string color;     // "rgb", "indexed", "greys" or "mono"
    int dpi = 0;           // 360 or 720
    int copies = 0;
    std::u16string output;       // the file the plotter's port writes to (empty: the model file's)
    std::u16string spool_folder; // the plot-to-file name: a folder, where copies are spooled
    std::u16string document = u"sample.dwg";
};

class Plot_Session
{
public:
    // Loads the definition of `module` and applies `options`; ok() tells whether it worked, and
    // error() why not. When an option asked for what the plotter does not offer, refused() is true
    // and the error lists what it offers.
    Plot_Session(Driver_Module& module, const Plot_Options& options);
    ~Plot_Session();
    Plot_Session(const Plot_Session&) = delete;
    Plot_Session& operator=(const Plot_Session&) = delete;

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    bool refused() const { return m_refused; }

    HT_Plotter_Definition& definition() { return *m_definition; }
    // The output object the host asks (and tells) about cancelling the plot.
    HT_Plotter_IO& cancel_control();

    // Creates the device, hands it the error handler and the definition, and establishes its
    // configuration.
    void create_device();
    HT_Plotter_Device_Data& device() { return *m_device; }

    // The drawing area the host renders into, from the configuration: the printable area in dots.
    int32_t chart_width() const { return m_chart_width; }
    int32_t chart_height() const { return m_chart_height; }
    // The colour system of the chosen resolution/colour/memory entry.
    int32_t color_system() const { return m_color_system; }
    float resolution() const { return m_resolution; }
    // Copies of the configuration (what the driver will send).
    int copies() const;

    void begin_picture();
    void end_picture();
    // Deletes the device (the host owns it).
    void delete_device();

private:
    bool apply(const Plot_Options& options);
    // Fails the session: `asked` is not among the plotter's `offered` values.
    bool refuse(const std::string& asked, const std::string& offered);
    void compute_chart_size();

    Driver_Module& m_module;
    Plot_Options m_options;
    std::string m_error;
    bool m_refused = false;
    HT_Smart_Pointer<HT_Error_Handler> m_errors;
    std::unique_ptr<HT_Plotter_Class_Factory> m_factory;
    HT_Smart_Pointer<HT_Plotter_Definition> m_definition;
    HT_Plotter_Device_Data* m_device = nullptr;
    HT_Document_Info m_document;
    int32_t m_chart_width = 0;
    int32_t m_chart_height = 0;
    int32_t m_color_system = 1;
    float m_resolution = 0;
};
