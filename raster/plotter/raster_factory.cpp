// The class factory and the model-file capabilities loader.
#include "raster_factory.h"

#include "rasterpldef.h"

HT_RASTER_Plotter_Class_Factory::HT_RASTER_Plotter_Class_Factory() = default;
HT_RASTER_Plotter_Class_Factory::~HT_RASTER_Plotter_Class_Factory() = default;

// Each creator hands the caller a new object, or null when the allocation yields nothing (builds
// that allocate through the host); errors that a construction raises pass through, the allocation
// freed on the way.
HT_Caps_Loader* HT_RASTER_Plotter_Class_Factory::HD_Create_Caps_Loader(
    HT_Smart_Pointer<HT_Error_Handler> error_handler) const
{
    return new RASTER_DRC_Caps_Loader(std::move(error_handler));
}

HT_Plotter_Capabilities*
HT_RASTER_Plotter_Class_Factory::HD_Create_Plotter_Capabilities(const char16_t*, const char16_t*,
                                                                const char16_t*) const
{
    return new HT_RASTER_Plotter_Capabilities;
}

HT_Plotter_Configuration*
HT_RASTER_Plotter_Class_Factory::HD_Create_Plotter_Configuration(const char16_t*, const char16_t*,
                                                                 const char16_t*) const
{
    return new HT_RASTER_Plotter_Configuration;
}

HT_Plotter_Definition* HT_RASTER_Plotter_Class_Factory::HD_Create_Plotter_Definition(
    HT_Smart_Pointer<HT_Error_Handler> error_handler) const
{
    return new HT_RASTER_Plotter_Definition(std::move(error_handler));
}

RASTER_DRC_Caps_Loader::RASTER_DRC_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler)
    : PM_DRC_Caps_Loader(std::move(error_handler))
{
}

RASTER_DRC_Caps_Loader::RASTER_DRC_Caps_Loader() = default;
RASTER_DRC_Caps_Loader::~RASTER_DRC_Caps_Loader() = default;

bool RASTER_DRC_Caps_Loader::Load(HT_Smart_Pointer<HT_Plotter_Definition> definition,
                                  Load_Policy policy)
{
    bool loaded = PM_DRC_Caps_Loader::Load(definition, policy);
    if (loaded && definition) {
        HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities =
            definition->get_plotter_capabilities();
        HT_Smart_Pointer<HT_Plotter_IO_Capabilities> io =
            capabilities ? capabilities->get_io_capabilities() : nullptr;
        if (io)
            io->add_feature(5, 4);
    }
    return loaded;
}
