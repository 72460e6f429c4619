// The raster device core: creation and destruction, its renderer options and action records, the
// error handler and plotter output object, the definitions it hands out, the cancel query, the
// current device and the media-description lookup.
#include <gtest/gtest.h>

#include "host_test.h"
#include "raster_test_support.h"
#include "rasterdraw.h"

using namespace raster_test;

namespace {

// Shares Raster_Test's error handler m_errors with the devices it builds.
class RasterDeviceTest : public Raster_Test
{
};

TEST_F(RasterDeviceTest, FreshDeviceHasItsRendererOptionsAndActions)
{
    // Made straight from HD_Create_Plotter_Device with no error handler or definition, to see the
    // state before any set-up.
    Device_Ptr device(static_cast<RASTER_Driver*>(HD_Create_Plotter_Device()));
    ASSERT_TRUE(device);
    const HT_Renderer_Options& options = device->get_renderer_options();
    EXPECT_EQ(options.buffer_depth(), 8);
    EXPECT_EQ(options.pixel_aspect(), 1.0f);
    EXPECT_EQ(options.window_origin().x, 0);
    EXPECT_EQ(options.window_origin().y, 0);
    EXPECT_EQ(options.window_size().width, 32767);
    EXPECT_EQ(options.window_size().height, 32767);
    // get_option_table hands out the device's own table, not a copy.
    EXPECT_EQ(&device->get_option_table(), &device->option_table());

    // Each record: the device, the action, null and 1.
    const HT_Action_Records& records = device->actions();
    // expect_action_record checks the device as renderer, the action, a null reserved pointer and
    // active 1.
    expect_action_record(records.dci_dot, device.get(), &raster_plotter_draw_dci_dot);
    expect_action_record(records.dci_polytriangle, device.get(),
                         &raster_plotter_draw_dci_polytriangle);
    expect_action_record(records.clear_drawing_buffer, device.get(),
                         &raster_plotter_clear_drawing_buffer);
    expect_action_record(records.dci_image, device.get(), &raster_plotter_draw_dci_image);
    expect_action_record(records.dc_image, device.get(), &raster_plotter_draw_dc_image);
    // The row images wait for the colour system; until then the host's standard drawing.
    EXPECT_TRUE(records.dci_bitonal_image.action == &HD_Standard_Draw_DCI_Bitonal_Image);
    EXPECT_TRUE(records.index8_image.action == nullptr);
    EXPECT_TRUE(records.rgb32_image.action == nullptr);

    EXPECT_EQ(device->answer_host_query(7), 0);
    EXPECT_EQ(device->page_counter(), 1);
    // The page counter starts at 1 and every band format code at 3; there is no band image, own
    // definition or output object until set_error_handler and set_plotter_definition.
    EXPECT_EQ(device->picture_state().band_format_codes, (std::array<int32_t, 3>{3, 3, 3}));
    EXPECT_EQ(device->band_image().image(), nullptr);
    EXPECT_EQ(device->band_image().width(), 0);
    EXPECT_EQ(device->own_definition(), nullptr);
    EXPECT_EQ(device->plotter_io(), nullptr);
}

TEST_F(RasterDeviceTest, DeletedStraightAfterCreationLeavesNothing)
{
    // Both host objects and smart-pointer counted objects are compared, so creation followed by
    // deletion leaves neither count changed.
    const long objects = ht_test::live_host_objects();
    const size_t counted = SPMP()->counted_objects();
    delete HD_Create_Plotter_Device();
    EXPECT_EQ(ht_test::live_host_objects(), objects);
    EXPECT_EQ(SPMP()->counted_objects(), counted);
}

TEST_F(RasterDeviceTest, CreationFailureAnswersNull)
{
    // Allocation failure can be injected only when the build allocates host objects through the
    // host.
    if (!kBuild.host_object_allocation)
        GTEST_SKIP() << "this build allocates the device on the ordinary heap";
    ht_test::fail_object_allocation(0, 1);
    HT_Plotter_Device_Data* device = HD_Create_Plotter_Device();
    ht_test::reset_object_allocation();
    EXPECT_EQ(device, nullptr);
    // Deleting the null result does nothing.
    delete device;
}

TEST_F(RasterDeviceTest, NoCancelBeforeFirstPicture)
{
    Device_Ptr device = new_device(m_errors);
    // No cancel query output is taken until a picture starts, so the query answers false.
    EXPECT_FALSE(device->is_plot_cancelled());
    EXPECT_EQ(device->cancel_query_output(), nullptr);
}

TEST_F(RasterDeviceTest, CancelQueryAsksTheShoeboxOutput)
{
    HT_Smart_Pointer<HT_Plotter_Definition> host;
    Device_Ptr device = configured_device(Plot_Setup{}, m_errors, &host);
    HT_Plotter_IO* output = shoebox_output(*host);
    ASSERT_NE(output, nullptr);
    const long queries = output->cancel_queries();
    // Takes the output object from the own definition's shoebox.
    device->take_cancel_query_output();
    // The own definition's shoebox shares the host's output item.
    EXPECT_EQ(device->cancel_query_output(), output);
    EXPECT_FALSE(device->is_plot_cancelled());
    output->request_cancel(true);
    EXPECT_TRUE(device->is_plot_cancelled());
    // Each is_plot_cancelled call asks the output once, so the two calls above add 2.
    EXPECT_EQ(output->cancel_queries(), queries + 2);
    output->request_cancel(false);
}

TEST_F(RasterDeviceTest, SecondErrorHandlerReplacesHandlerAndOutputObject)
{
    HT_Smart_Pointer<HT_Error_Handler> first(new HT_Error_Handler);
    HT_Smart_Pointer<HT_Error_Handler> second(new HT_Error_Handler);
    Device_Ptr device(static_cast<RASTER_Driver*>(HD_Create_Plotter_Device()));
    device->set_error_handler(first);
    HT_Smart_Pointer<HT_Plotter_IO> first_output(device->plotter_io());
    // Held by: the test, the device, the first output object.
    EXPECT_EQ(SPMP()->reference_count(first.get()), 3);
    // The first output object is held by the test and by the device.
    EXPECT_EQ(SPMP()->reference_count(first_output.get()), 2);

    device->set_error_handler(second);
    EXPECT_EQ(device->get_error_handler().get(), second.get());
    // Replacing the handler builds a new output object.
    EXPECT_NE(device->plotter_io(), first_output.get());
    // The device let go of the old output object, leaving only the test's reference.
    EXPECT_EQ(SPMP()->reference_count(first_output.get()), 1);
    first_output.release();
    // With the old output object gone, its hold on the first handler went too, leaving only the
    // test's.
    EXPECT_EQ(SPMP()->reference_count(first.get()), 1);
    // The second handler is now held by the test, the device and the new output object.
    EXPECT_EQ(SPMP()->reference_count(second.get()), 3);

    device.reset();
    // Destroying the device drops both its references to the second handler.
    EXPECT_EQ(SPMP()->reference_count(second.get()), 1);
}

TEST_F(RasterDeviceTest, FailedOutputObjectLeavesNoneAndTheNewHandler)
{
    Device_Ptr device = new_device(m_errors);
    HT_Smart_Pointer<HT_Error_Handler> second(new HT_Error_Handler);
    // Makes the factory fail to create Plotter_IO, so set_error_handler cannot build an output
    // object.
    ht_test::fail_factory_creation("Plotter_IO");
    vorta_test::expect_host_error([&] { device->set_error_handler(second); }, 100, u"raster",
                                  u"m_plotter_io", kRasterRevision);
    ht_test::clear_factory_failures();
    EXPECT_EQ(device->plotter_io(), nullptr);
    // The handler is swapped even though the output object failed.
    EXPECT_EQ(device->get_error_handler().get(), second.get());
    // The intake needs the output object: it refuses instead of reaching for it later.
    HT_Smart_Pointer<HT_Plotter_Definition> definition = model_definition(m_errors);
    vorta_test::expect_host_error([&] { device->set_plotter_definition(definition.get()); }, 101,
                                  u"RASTER_Driver::set_error_handler", u"raster", kRasterRevision);
    // The refused definition is not kept as the own definition.
    EXPECT_EQ(device->own_definition(), nullptr);
}

TEST_F(RasterDeviceTest, PlotterDefinitionIsNewAtEachCall)
{
    Device_Ptr device = new_device(m_errors);
    // Each call allocates a definition the caller owns and deletes; none is kept as the own
    // definition.
    std::unique_ptr<HT_Plotter_Definition> first(device->get_plotter_definition());
    std::unique_ptr<HT_Plotter_Definition> second(device->get_plotter_definition());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(device->own_definition(), nullptr);
    // The copy carries the device's error handler.
    EXPECT_EQ(first->get_error_handler().get(), m_errors.get());
    EXPECT_TRUE(first->get_meta_capabilities());
}

TEST_F(RasterDeviceTest, PlotterDefinitionAllocationFailureRaises)
{
    if (!kBuild.host_object_allocation)
        GTEST_SKIP() << "this build allocates definitions on the ordinary heap";
    Device_Ptr device = new_device(m_errors);
    ht_test::fail_object_allocation(0, 1);
    // Allocation failure is raised as a host error from get_plotter_definition rather than
    // answered as null.
    vorta_test::expect_host_error([&] { delete device->get_plotter_definition(); }, 101,
                                  u"RASTER_Driver::get_plotter_definition", u"raster",
                                  kRasterRevision);
    ht_test::reset_object_allocation();
}

// The current device is shared: a drawing or clear action makes its device current, deleting
// another device leaves it, and deleting the current one clears it to null.
TEST_F(RasterDeviceTest, DrawingActionsMakeTheCurrentDeviceWhichDeletionClears)
{
    Device_Ptr first = configured_device(Plot_Setup{}, m_errors);
    Device_Ptr second = configured_device(Plot_Setup{}, m_errors);
    HT_Rendition rendition;
    first->draw_dci_dot(rendition, HT_DCI_Point{0, 0, 0});
    EXPECT_EQ(RASTER_Driver::current_device(), first.get());
    second->clear_drawing_buffer();
    EXPECT_EQ(RASTER_Driver::current_device(), second.get());
    first.reset();
    EXPECT_EQ(RASTER_Driver::current_device(), second.get());
    second.reset();
    EXPECT_EQ(RASTER_Driver::current_device(), nullptr);
}

TEST_F(RasterDeviceTest, MediaDescriptionLookup)
{
    HT_Media_Description_List list;
    HT_Media_Description millimetres(u"mm", 1);
    HT_Media_Description dots(u"dots", 0);
    // With no default, a lookup that finds no match answers null.
    EXPECT_FALSE(RASTER_Driver::find_media_description(list, u"mm"))
        << "empty list without a default";
    list.add(millimetres);
    list.add(dots);
    EXPECT_FALSE(RASTER_Driver::find_media_description(list, u"MM")) << "no default set";

    HT_Media_Description fallback(u"fallback", 7);
    list.set_default(&fallback);
    // Matching is exact and case-sensitive with no trimming; any miss, an empty name or a null
    // name falls back to the default.
    const struct
    {
        const char16_t* name;
        const char16_t* expected;
    } cases[] = {
        {u"mm", u"mm"},        {u"dots", u"dots"}, {u"MM", u"fallback"},
        {u"mm ", u"fallback"}, {u"", u"fallback"}, {nullptr, u"fallback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vorta_test::utf8(c.name ? c.name : u"(null)"));
        HT_Smart_Pointer<HT_Media_Description> found =
            RASTER_Driver::find_media_description(list, c.name);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->get_name(), c.expected);
    }

    HT_Media_Description_List empty;
    empty.set_default(&fallback);
    // An empty list answers the default, whose unit is 7.
    EXPECT_EQ(RASTER_Driver::find_media_description(empty, u"mm")->get_unit(), 7);
}

TEST_F(RasterDeviceTest, TrivialOperationsChangeNothing)
{
    // update, update_all and ignore_host_notice leave the configuration as it was, and
    // establish_all answers 0.
    Device_Ptr device = configured_device(Plot_Setup{}, m_errors);
    const int32_t width = device->device_configuration().band_width;
    device->update();
    device->update_all(HT_Int_Rectangle{0, 1, 0, 1});
    device->ignore_host_notice();
    EXPECT_EQ(device->device_configuration().band_width, width);
    EXPECT_EQ(device->establish_all(), 0);
}

} // namespace
