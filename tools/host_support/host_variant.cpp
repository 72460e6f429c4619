#include "host_variant.h"

// The only place on the host side that reads the build's macros (through the driver's
// description of the build, which they select).
#include "build_variant.h"

const Host_Variant& host_variant()
{
    static constexpr Host_Variant kVariant{
        .host_interface = kBuild.host_interface,
        .host_build = kBuild.host_build,
        .language_subfolder = kBuild.language_subfolder,
        .host_object_allocation = kBuild.host_object_allocation,
        .device_image_kind = kBuild.device_image_kind,
    };
    return kVariant;
}
