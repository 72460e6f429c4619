// Plotter capabilities: a new object has all eight standard parts.
#include <memory>

#include "host_error.h"
#include "raster_factory.h"

namespace {

constexpr const char16_t* kLocation =
    u"HT_RASTER_Plotter_Capabilities::HT_RASTER_Plotter_Capabilities";

// Each part the factory made is handed to a unique_ptr, so parts already made are freed when a
// later step raises; a null part is reported as an allocation failure, with `detail` naming which
// part it was.
template <class T> std::unique_ptr<T> require(T* part, const char16_t* detail)
{
    if (!part)
        raise_error(MSG_MEMORY_ALLOCATION, kLocation, detail, kRasterPlCapsRevision);
    return std::unique_ptr<T>(part);
}

} // namespace

HT_RASTER_Plotter_Capabilities::HT_RASTER_Plotter_Capabilities()
{
    // A factory of its own, used only to make the eight parts and freed when the constructor ends.
    // A null check follows because builds that allocate through the host may get null here.
    std::unique_ptr<HT_RASTER_Plotter_Class_Factory> cf(new HT_RASTER_Plotter_Class_Factory);
    if (!cf)
        raise_error(MSG_MEMORY_ALLOCATION, kLocation, u"pCF", kRasterPlCapsRevision);

    // Made in a fixed order. If one part fails, the parts made before it are freed on the way out.
    auto media = require(cf->HD_Create_Media_Capabilities(), u"pMediaCaps");
    auto io = require(cf->HD_Create_Plotter_IO_Capabilities(), u"pIOCaps");
    auto pens = require(cf->HD_Create_Pen_Capabilities(), u"pPhysPenCaps");
    auto raster = require(cf->HD_Create_Raster_Capabilities(), u"pRasterCaps");
    auto linetypes = require(cf->HD_Create_Linetype_Capabilities(), u"pLinetypeCaps");
    auto rcm = require(cf->HD_Create_ResColorMem_Capabilities(), u"pRCMCaps");
    auto init_term = require(cf->HD_Create_InitTerm_Capabilities(), u"pInitTermCaps");
    auto custom = require(cf->HD_Create_Custom_Capabilities(), u"pCustomCaps");

    // Errors from the setters come as HT_Exception pointers. This constructor's name is added to
    // their call trace, and the same pointer is rethrown.
    try {
        set_media_capabilities(media.get());
        set_io_capabilities(io.get());
        set_phys_pen_capabilities(pens.get());
        set_raster_capabilities(raster.get());
        set_linetype_capabilities(linetypes.get());
        set_res_color_mem_capabilities(rcm.get());
        set_init_term_capabilities(init_term.get());
        set_custom_capabilities(custom.get());
    } catch (HT_Exception* error) {
        error->add_to_call_trace(kLocation);
        throw;
    }
}

HT_RASTER_Plotter_Capabilities::~HT_RASTER_Plotter_Capabilities() = default;
