// The build variant as the host programs see it: the harness, the tools, the benchmarks and the
// test programs each play the host of one host interface version, and the few things a host of
// that version does differently are answered here, read from the build's macros in one unit
// (host_variant.cpp) through the driver's own description of the build, so that a host program and
// the driver it plays the host of can never disagree. Host programs ask these questions here and
// never test the version macros themselves.
#pragma once

struct Host_Variant
{
    int host_interface; // 9 to 15
    int host_build;     // 1, or 2 for the second build of interfaces 10, 11 and 13

    // The driver looks for its resource module and model file in the sub-folder named by the
    // host's language (from 11 on); 9 and 10 install them beside the module.
    bool language_subfolder;
    // The host allocates the objects it constructs for the driver (the class factory it builds in
    // place) with its HT_Object operators up to 13, on the ordinary heap from 14 on.
    bool host_object_allocation;
    // The image kind the device draws itself (8 up to 14, 9 in 15): what the host's pictures are
    // handed over as.
    int device_image_kind;
};

// The variant of this build.
const Host_Variant& host_variant();
