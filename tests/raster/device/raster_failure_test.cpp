// Every host error of the device and its drawing actions: (operation, trigger) -> (message number,
// location, detail text, revision tag, severity).
#include <gtest/gtest.h>

#include <functional>

#include "host_error.h"
#include "host_test.h"
#include "raster_test_support.h"

using namespace raster_test;

namespace {

// The detail text of an invalid colour system, from the resource module of the build's language.
std::u16string invalid_color_system_text()
{
    // The detail text comes from the resource module, so the expected error text is loaded here
    // rather than written into the cases.
    std::u16string text = load_resource_text(TEXT_INVALID_COLOR_SYSTEM).text();
    EXPECT_FALSE(text.empty());
    // The exact wording is checked only when the deliverable language is English; other languages
    // only need non-empty text.
    if (vorta_test::deliverable_language() == "en") {
        EXPECT_EQ(vorta_test::utf8(text), "Invalid color system or palette depth");
    }
    return text;
}

// Fixture that adds a builder for a device left with the colour system 3 after its intake raised,
// used by the draw and clear cases and by the dropped-dots test.
class RasterFailureTest : public Raster_Test
{
public:
    // A configured device whose colour system is 3: its intake raised at the palette and kept the
    // value; the configuration and a band image are then made anyway.
    Device_Ptr invalid_color_system_device(float resolution)
    {
        Plot_Setup setup;
        setup.color_system = 3;
        setup.x_resolution = setup.y_resolution = resolution;
        setup.area = area_for_dots(5, 5, resolution);
        HT_Smart_Pointer<HT_Plotter_Definition> host = case_definition(setup, m_errors);
        Device_Ptr device = new_device(m_errors);
        // The intake raises at the palette, and the error arrives as a heap pointer that this
        // handler owns and deletes, so building the device can go on past it.
        try {
            device->set_plotter_definition(host.get());
        } catch (HT_Exception* error) {
            delete error;
        }
        // The raise did not undo the value: the device configuration keeps 3, which is what the
        // later draw and clear calls must meet.
        EXPECT_EQ(device->device_configuration().color_system, 3);
        device->establish_configuration();
        // The band image is one larger than the band in each direction, so its last row index is
        // band_height; the point at y = band_height + 1 in the dropped-dots test lies just past
        // it.
        device->band_image().create(device->device_configuration().band_width + 1,
                                    device->device_configuration().band_height + 1,
                                    Raster_Buffer::KIND_RGBA32, 3);
        return device;
    }
};

// One row of the error table: the action to run, and the message number, location, detail text,
// revision tag and severity the raised host error must carry.
struct Failure_Case
{
    const char* operation;
    const char* trigger;
    // The action gets the fixture, for invalid_color_system_device, and the fixture's error
    // handler, which most actions pass to the device they build.
    std::function<void(RasterFailureTest&, HT_Smart_Pointer<HT_Error_Handler>&)> action;
    int message;
    const char16_t* location;
    std::u16string detail;
    const char16_t* revision;
    bool severe;
    // Marks cases whose trigger is a failed host object allocation; the loop skips them in builds
    // that do not allocate through the host.
    bool host_allocation_only;
};

TEST_F(RasterFailureTest, EveryErrorByOperationAndTrigger)
{
    // Loaded once before the table because four of the cases expect this same detail text.
    const std::u16string kInvalidColorSystem = invalid_color_system_text();
    const Failure_Case cases[] = {
        {"set_error_handler", "no plotter output object",
         [](RasterFailureTest&, HT_Smart_Pointer<HT_Error_Handler>& errors) {
             // Created straight from the factory and not through new_device, so set_error_handler
             // is first called here, with the plotter output object's creation made to fail.
             Device_Ptr device(static_cast<RASTER_Driver*>(HD_Create_Plotter_Device()));
             ht_test::fail_factory_creation("Plotter_IO");
             try {
                 device->set_error_handler(errors);
             } catch (...) {
                 // The injected factory failure is cleared before the error leaves the action, so
                 // it cannot reach the checker; the loop clears it again after each case.
                 ht_test::clear_factory_failures();
                 throw;
             }
         },
         100, u"raster", u"m_plotter_io", kRasterRevision, false, false},
        {"get_plotter_definition", "no memory for the definition",
         [](RasterFailureTest&, HT_Smart_Pointer<HT_Error_Handler>& errors) {
             Device_Ptr device = new_device(errors);
             // Host object allocation is made to fail, so get_plotter_definition has no memory for
             // its result; the delete covers a definition that is still returned.
             ht_test::fail_object_allocation(0, 1);
             delete device->get_plotter_definition();
         },
         101, u"RASTER_Driver::get_plotter_definition", u"raster", kRasterRevision, false, true},
        {"set_plotter_definition", "no plotter output object",
         [](RasterFailureTest&, HT_Smart_Pointer<HT_Error_Handler>& errors) {
             // Without set_error_handler there is no plotter output object, so the intake fails;
             // its expected location, like that of every intake failure here, is
             // RASTER_Driver::set_error_handler.
             Device_Ptr device(static_cast<RASTER_Driver*>(HD_Create_Plotter_Device()));
             HT_Smart_Pointer<HT_Plotter_Definition> host = model_definition(errors);
             device->set_plotter_definition(host.get());
         },
         101, u"RASTER_Driver::set_error_handler", u"raster", kRasterRevision, false, false},
        {"set_plotter_definition", "no memory for the own definition",
         [](RasterFailureTest&, HT_Smart_Pointer<HT_Error_Handler>& errors) {
             Device_Ptr device = new_device(errors);
             HT_Smart_Pointer<HT_Plotter_Definition> host = model_definition(errors);
             ht_test::fail_object_allocation(0, 1);
             device->set_plotter_definition(host.get());
         },
         101, u"RASTER_Driver::set_error_handler", u"raster", kRasterRevision, false, true},
        {"set_plotter_definition", "no configuration to copy",
         [](RasterFailureTest&, HT_Smart_Pointer<HT_Error_Handler>& errors) {
             Device_Ptr device = new_device(errors);
             HT_Smart_Pointer<HT_Plotter_Definition> host = model_definition(errors);
             // The host keeps its other parts but has no configuration, so the intake has nothing
             // to copy.
             host->set_plotter_configuration(nullptr);
             device->set_plotter_definition(host.get());
         },
         101, u"RASTER_Driver::set_error_handler", u"raster", kRasterRevision, false, false},
        {"spd_initialize_palette", "colour system 3",
         [](RasterFailureTest&, HT_Smart_Pointer<HT_Error_Handler>& errors) {
             Plot_Setup setup;
             setup.color_system = 3;
             HT_Smart_Pointer<HT_Plotter_Definition> host = case_definition(setup, errors);
             Device_Ptr device = new_device(errors);
             // With colour system 3 the intake raises at the palette; this error is severe and
             // reports the location raster_plotter_draw_dci_dot.
             device->set_plotter_definition(host.get());
         },
         102, u"raster_plotter_draw_dci_dot", kInvalidColorSystem, kRasterRevision, true, false},
        {"spd_initialize_palette", "no resolution/colour/memory entry",
         [](RasterFailureTest&, HT_Smart_Pointer<HT_Error_Handler>& errors) {
             Device_Ptr device = configured_device(Plot_Setup{}, errors);
             // The own definition's configuration loses its resolution/colour/memory entry, so
             // initializing the palette raises instead of reading from nothing.
             device->own_definition()->get_plotter_configuration()->set_res_color_mem_configuration(
                 nullptr);
             device->spd_initialize_palette();
         },
         101, u"RASTER_Driver::spd_initialize_palette", u"raster", kRasterRevision, false, false},
        {"establish_configuration", "no own definition",
         [](RasterFailureTest&, HT_Smart_Pointer<HT_Error_Handler>& errors) {
             // A device that never took a definition has no own definition, so establishing the
             // configuration is refused.
             new_device(errors)->establish_configuration();
         },
         101, u"RASTER_Driver::establish_configuration", u"raster", kRasterRevision, false, false},
        {"establish_configuration", "no media size of the configured name",
         [](RasterFailureTest&, HT_Smart_Pointer<HT_Error_Handler>& errors) {
             Device_Ptr device = configured_device(Plot_Setup{}, errors);
             // The media configuration is given a name that no media size carries, so
             // establish_configuration finds no size.
             device->own_definition()
                 ->get_plotter_configuration()
                 ->get_media_configuration()
                 ->set_media_size_name(u"case");
             device->establish_configuration();
         },
         101, u"RASTER_Driver::establish_configuration", u"raster", kRasterRevision, false, false},
        {"establish_configuration", "printable area without width",
         [](RasterFailureTest&, HT_Smart_Pointer<HT_Error_Handler>& errors) {
             Plot_Setup setup;
             // The third field is the zero width; configured_device establishes the configuration,
             // which rejects the area with message 102 and detail "printable area".
             setup.area = HT_Media_Area{5, 4, 0, 5};
             configured_device(setup, errors);
         },
         102, u"RASTER_Driver::establish_configuration", u"printable area", kRasterRevision, false,
         false},
        {"raster_plotter_draw_dci_dot", "colour system 3",
         [](RasterFailureTest& test, HT_Smart_Pointer<HT_Error_Handler>&) {
             // At 360 dpi the dot goes to raster_plotter_draw_dci_dot, which raises on colour
             // system 3.
             Device_Ptr device = test.invalid_color_system_device(360);
             device->draw_dci_dot(HT_Rendition(), HT_DCI_Point{1, 1, 0});
         },
         102, u"raster_plotter_draw_dci_dot", kInvalidColorSystem, kRasterDrawRevision, true,
         false},
        {"raster_plotter_draw_over400dpi_dci_dot", "colour system 3",
         [](RasterFailureTest& test, HT_Smart_Pointer<HT_Error_Handler>&) {
             // At 720 dpi the dot takes the over-400-dpi path, whose own location the error names.
             Device_Ptr device = test.invalid_color_system_device(720);
             // Every dot, also one outside the band image.
             device->draw_dci_dot(HT_Rendition(), HT_DCI_Point{-100, -100, 0});
         },
         102, u"raster_plotter_draw_over400dpi_dci_dot", kInvalidColorSystem, kRasterDrawRevision,
         true, false},
        {"raster_plotter_clear_drawing_buffer", "colour system 3",
         [](RasterFailureTest& test, HT_Smart_Pointer<HT_Error_Handler>&) {
             // Clearing the drawing buffer also checks the colour system, with the location of the
             // clear action.
             test.invalid_color_system_device(360)->clear_drawing_buffer();
         },
         102, u"raster_plotter_clear_drawing_buffer", kInvalidColorSystem, kRasterDrawRevision,
         true, false},
    };
    for (const Failure_Case& c : cases) {
        // The trace names operation and trigger, so a failed expectation shows which row it came
        // from.
        SCOPED_TRACE(testing::Message() << c.operation << ": " << c.trigger);
        // Allocation-failure cases only work where definitions come from the host's allocator.
        if (c.host_allocation_only && !kBuild.host_object_allocation)
            continue;
        vorta_test::expect_host_error([&] { c.action(*this, m_errors); }, c.message, c.location,
                                      c.detail, c.revision, c.severe);
        // Both kinds of injected failure are reset after each case, so the next row starts from a
        // host that allocates and creates normally.
        ht_test::reset_object_allocation();
        ht_test::clear_factory_failures();
    }
}

// Dots rejected by the band bounds or by the clip region are dropped before the colour system is
// looked at, so colour system 3 raises nothing for them.
TEST_F(RasterFailureTest, DroppedDotsNeverReachTheColourSystemTest)
{
    Device_Ptr device = invalid_color_system_device(360);
    HT_Rendition rendition;
    // Outside the band image, or outside the clip region: no error.
    device->draw_dci_dot(rendition, HT_DCI_Point{-1, 0, 0});
    device->draw_dci_dot(rendition,
                         HT_DCI_Point{0, device->device_configuration().band_height + 1, 0});
    // The clip square covers x 10 to 12 and y 0 to 2, so the dot at (1, 1) lies outside it and is
    // dropped even though it is inside the band image.
    HT_Smart_Pointer<HT_Contour_Set_Data> clip(new HT_Contour_Set_Data);
    const HT_Point square[4] = {{10, 0, 0}, {12, 0, 0}, {12, 2, 0}, {10, 2, 0}};
    clip->add_contour(square, 4);
    rendition.set_clip_region(clip);
    device->draw_dci_dot(rendition, HT_DCI_Point{1, 1, 0});
    // None of the three dots marked a pixel, so every one was dropped.
    EXPECT_EQ(marked_pixels(*device), 0);
}

} // namespace
