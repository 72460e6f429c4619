// The driver's plotter definition: each construction reads the model file and assembles complete
// meta capabilities, capabilities, configuration and shoebox through its own class factory.
#pragma once

#include "build_variant.h"
#include "hdi_export.h"
#include "plotcfg.h"
#include "raster_factory.h"

class HT_RASTER_Plotter_Definition : public HT_Std_Plotter_Definition, public HT_Object
{
    RASTER_HOST_OBJECT_ALLOCATION()

public:
    explicit HT_RASTER_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> error_handler);
    ~HT_RASTER_Plotter_Definition() override;

    VORTA_HDI_EXPORT bool Custom_Config_UI_Available() override;
    VORTA_HDI_EXPORT bool CustomConfigure(HWND parent) override;
    VORTA_HDI_EXPORT bool get_driver_hints_helpfile(HT_String& file, HT_String& topic) override;
    VORTA_HDI_EXPORT bool
    get_true_device_colors(HT_Smart_Pointer<HT_Palette> palette) const override;

    void initMetaCaps();
    void initPlotterCaps();
    void initPlotterConfig();
    // The driver module's full file name.
    bool getDriverPathName(HT_String& text);
    // The version-resource translations of the file at `path`, appended to `text` as "%X" and
    // ",%X".
    bool getDriverLocale(const char16_t* path, HT_String& text);

private:
    HT_Smart_Pointer<HT_RASTER_Plotter_Class_Factory> m_cf;
};

// The current resolution/colour/memory entry of a definition: the entry of its capabilities that
// its configuration names. Null when the definition or any part on the way is missing.
HT_Smart_Pointer<HT_ResColorMem>
current_res_color_mem_entry(const HT_Plotter_Definition* definition);
