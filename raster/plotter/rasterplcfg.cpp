// Plotter configuration: a new object has all six standard parts.
#include <memory>

#include "host_error.h"
#include "raster_factory.h"

namespace {

constexpr const char16_t* kUnit = u"rasterplcfg";
constexpr const char16_t* kLocation =
    u"HT_RASTER_Plotter_Configuration::HT_RASTER_Plotter_Configuration";

// The same rule as for the capabilities: each part is owned by a unique_ptr until the end of the
// constructor, and a null part is raised with its own detail text.
template <class T> std::unique_ptr<T> require(T* part, const char16_t* detail)
{
    if (!part)
        raise_error(MSG_MEMORY_ALLOCATION, kLocation, detail, kRasterPlCfgRevision);
    return std::unique_ptr<T>(part);
}

} // namespace

HT_RASTER_Plotter_Configuration::HT_RASTER_Plotter_Configuration()
{
    // A failed factory allocation is reported under kUnit. The part errors and the call trace use
    // kLocation.
    std::unique_ptr<HT_RASTER_Plotter_Class_Factory> cf(new HT_RASTER_Plotter_Class_Factory);
    if (!cf)
        raise_error(MSG_MEMORY_ALLOCATION, kUnit, u"pCF", kRasterPlCfgRevision);

    // Six parts only: the configuration has no raster or linetype part, although the capabilities
    // have both.
    auto media = require(cf->HD_Create_Media_Configuration(), u"pMediaCfg");
    auto io = require(cf->HD_Create_Plotter_IO_Configuration(), u"pIOCfg");
    auto pens = require(cf->HD_Create_Pen_Configuration(), u"pPhysPenCfg");
    auto rcm = require(cf->HD_Create_ResColorMem_Configuration(), u"pRCMCfg");
    auto init_term = require(cf->HD_Create_InitTerm_Configuration(), u"pInitTermCfg");
    auto custom = require(cf->HD_Create_Custom_Configurations(), u"pCustomCfg");

    // A setter's HT_Exception gets this constructor's name in its call trace and is passed on
    // unchanged.
    try {
        set_media_configuration(media.get());
        set_io_configuration(io.get());
        set_phys_pen_configuration(pens.get());
        set_res_color_mem_configuration(rcm.get());
        set_init_term_configuration(init_term.get());
        set_custom_configuration(custom.get());
    } catch (HT_Exception* error) {
        error->add_to_call_trace(kLocation);
        throw;
    }
}

HT_RASTER_Plotter_Configuration::~HT_RASTER_Plotter_Configuration() = default;
