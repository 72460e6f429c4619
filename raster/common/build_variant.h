// The compile-time description of the build: every difference between the builds for host
// interface versions 9 to 15 that the driver's code makes is read from here, one field each.
// VORTA_HOST_INTERFACE (9 to 15) and VORTA_HOST_BUILD (1 or 2: interfaces 10, 11 and 13 have two
// builds each) are set per build. The differences of the host's own classes come with the host's
// headers, which read the same macros: the host device class's transparency operations (from the
// second build of 10 on) are inherited as they stand, and no driver code refers to them.
#pragma once

#ifndef VORTA_HOST_INTERFACE
#error "VORTA_HOST_INTERFACE must name the host interface version (9 to 15)"
#endif
#ifndef VORTA_HOST_BUILD
#define VORTA_HOST_BUILD 1
#endif

#include <cstddef>

struct Build_Variant
{
    int host_interface; // 9 to 15
    int host_build;     // 1, or 2 for the second build of interfaces 10, 11 and 13

    // Resource module and model file: from 11 on, looked for in the sub-folder named by the host's
    // language first (the model file only there); 9 and 10 use the module folder and do not ask the
    // host for its language.
    bool language_subfolder;
    // The driver version text of the meta capabilities.
    const char16_t* driver_version;
    // 9 to 13 allocate the host-derived objects with the host's HT_Object operators (failure is a
    // null result); 14 and 15 use the ordinary heap (failure throws std::bad_alloc).
    bool host_object_allocation;
    // The image kind that the device draws itself: 8 up to 14, 9 in 15.
    int device_image_kind;
    // Texts for the band renderer are converted with the thread's ANSI code page in 9, with code
    // page 1252 from 10 on.
    bool ansi_code_page_texts;
    // From 10 on, establish_configuration sets the renderer window to the band-image size.
    bool sets_renderer_window;
    // The import and export file dialogs use the classic style in 9.
    bool classic_file_dialogs;
    // 9 to 13 hold the file dialogs' filter as a finished text; 14 and 15 format it with the
    // working file's name (the filter is the same in every build).
    bool filter_is_finished_text;
    // 9 prepares palette entries with inline host code instead of HT_Palette::entry_helper.
    bool inline_palette_entries;
};

constexpr Build_Variant make_build_variant(int host_interface, int host_build)
{
    return Build_Variant{
        .host_interface = host_interface,
        .host_build = host_build,
        .language_subfolder = host_interface >= 11,
        .driver_version = host_interface <= 13 ? u"1.01" : u"1.00",
        .host_object_allocation = host_interface <= 13,
        .device_image_kind = host_interface >= 15 ? 9 : 8,
        .ansi_code_page_texts = host_interface == 9,
        .sets_renderer_window = host_interface >= 10,
        .classic_file_dialogs = host_interface == 9,
        .filter_is_finished_text = host_interface <= 13,
        .inline_palette_entries = host_interface == 9,
    };
}

inline constexpr Build_Variant kBuild = make_build_variant(VORTA_HOST_INTERFACE, VORTA_HOST_BUILD);

static_assert(kBuild.host_interface >= 9 && kBuild.host_interface <= 15, "unknown host interface");
static_assert(kBuild.host_build == 1 || (kBuild.host_build == 2 && (kBuild.host_interface == 10 ||
                                                                    kBuild.host_interface == 11 ||
                                                                    kBuild.host_interface == 13)),
              "only interfaces 10, 11 and 13 have a second build");

// Allocation of the driver's host-derived objects (device, plotter definition, capabilities,
// configuration, class factory, capabilities loader, custom data made by the dialog): placed in
// each such class, it forwards to the host's HT_Object operators in builds 9 to 13 and to the
// ordinary heap in 14 and 15. The host's operators report failure as null, so the operator is
// non-throwing there (a new-expression then yields null); the ordinary heap throws std::bad_alloc.
#define RASTER_HOST_OBJECT_ALLOCATION()                                                            \
public:                                                                                            \
    static void* operator new(std::size_t size) noexcept(kBuild.host_object_allocation)            \
    {                                                                                              \
        if constexpr (kBuild.host_object_allocation)                                               \
            return HT_Object::operator new(size);                                                  \
        else                                                                                       \
            return ::operator new(size);                                                           \
    }                                                                                              \
    static void operator delete(void* object) noexcept                                             \
    {                                                                                              \
        if constexpr (kBuild.host_object_allocation)                                               \
            HT_Object::operator delete(object);                                                    \
        else                                                                                       \
            ::operator delete(object);                                                             \
    }
