// The raster device through the staged driver module, as a host creates it: the exported
// HD_Create_Plotter_Device, an error handler, a definition built from the model file, the
// configuration established, and the device deleted through its deleting destructor.
#include <gtest/gtest.h>

#include <memory>

#include "build_variant.h"
#include "driver_module.h"
#include "host_fixture.h"
#include "host_test.h"
#include "hrender.h"
#include "module_folder.h"

using namespace vorta_test;

namespace {

using Create_Device = HT_Plotter_Device_Data* (*)();

class RasterDeviceModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module.is_loaded()) << staged_module();
        FARPROC by_name = GetProcAddress(m_module.handle(), "HD_Create_Plotter_Device");
        ASSERT_NE(by_name, nullptr);
        EXPECT_EQ(m_module.export_by_ordinal(14), by_name);
        // Through void (*)(): the generic function pointer type, from which any function type may
        // be cast.
        m_create = reinterpret_cast<Create_Device>(reinterpret_cast<void (*)()>(by_name));
        m_factory.reset(m_module.create_class_factory());
        ASSERT_NE(m_factory, nullptr);
        ASSERT_NO_FATAL_FAILURE(load_model_definition(*m_factory, m_errors, m_definition));
    }

    // Selects entry `entry` (0 colour RGB, 1 256 colours, 2 greys, 3 monochrome) of the model file
    // at resolution `resolution` (0: 360 dpi, 1: 720 dpi).
    void select(int entry, int resolution)
    {
        HT_Smart_Pointer<HT_ResColorMem_Capabilities> rcm =
            m_definition->get_plotter_capabilities()->get_res_color_mem_capabilities();
        HT_Smart_Pointer<HT_ResColorMem_Configuration> configuration =
            m_definition->get_plotter_configuration()->get_res_color_mem_configuration();
        ASSERT_TRUE(configuration->select(*rcm, entry, resolution));
    }

    Driver_Module m_module{wide(staged_module().string())};
    Create_Device m_create = nullptr;
    std::unique_ptr<HT_Plotter_Class_Factory> m_factory;
    HT_Smart_Pointer<HT_Error_Handler> m_errors{new HT_Error_Handler};
    HT_Smart_Pointer<HT_Plotter_Definition> m_definition;
};

TEST_F(RasterDeviceModuleTest, HostCreatesConfiguresAndDeletesTheDevice)
{
    const long objects = ht_test::live_host_objects();
    HT_Plotter_Device_Data* device = m_create();
    ASSERT_NE(device, nullptr);
    const HT_DCI_Dot_Action pixel_dot = device->actions().dci_dot.action;

    device->set_error_handler(m_errors);
    device->set_plotter_definition(m_definition.get());
    EXPECT_EQ(device->establish_configuration(), 0);

    // The model file's A4 roll paper at 360 dpi in RGB: band image 2900 x 4124.
    const HT_Renderer_Options& current = device->current_options();
    if (kBuild.sets_renderer_window) {
        EXPECT_EQ(current.window_size().width, 2900);
        EXPECT_EQ(current.window_size().height, 4124);
    } else {
        EXPECT_EQ(current.window_size().width, 0);
    }
    EXPECT_EQ(current.pattern_scale(), 180.0f);
    EXPECT_EQ(current.color_system(), HT_COLOR_SYSTEM_RGB_32);
    EXPECT_FALSE(device->plotter_options().fat_dots_as_squares());
    EXPECT_EQ(device->get_renderer_options().window_size().width, 32767);
    EXPECT_EQ(device->get_renderer_options().buffer_depth(), 8);
    EXPECT_TRUE(device->actions().dci_dot.action == pixel_dot);
    EXPECT_EQ(device->actions().dci_dot.renderer, device);

    // Drawing before a picture has a band image writes nothing and raises nothing.
    HT_Rendition rendition;
    const HT_DCI_Point strip[4] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}};
    device->draw_dci_dot(rendition, HT_DCI_Point{5, 5, 0});
    device->draw_dci_polytriangle(rendition, 4, strip);
    device->clear_drawing_buffer();

    // 720 dpi in 256 colours: the block dot and the palette.
    select(1, 1);
    device->set_plotter_definition(m_definition.get());
    EXPECT_EQ(device->establish_configuration(), 0);
    if (kBuild.sets_renderer_window) {
        EXPECT_EQ(current.window_size().width, 5792);
        EXPECT_EQ(current.window_size().height, 8249);
    }
    EXPECT_EQ(current.color_system(), HT_COLOR_SYSTEM_INDEXED_8);
    EXPECT_FALSE(device->actions().dci_dot.action == pixel_dot);
    const HT_Palette& palette = device->get_renderer_options().palette();
    EXPECT_EQ(palette.entry(0).r, 255) << "the model file's back colour is white";
    EXPECT_EQ(palette.entry(217).r, 0);
    device->draw_dci_dot(rendition, HT_DCI_Point{5, 5, 0});

    // Monochrome on a white back colour: set bits are black.
    select(3, 0);
    device->set_plotter_definition(m_definition.get());
    EXPECT_EQ(device->establish_configuration(), 0);
    EXPECT_EQ(current.color_system(), HT_COLOR_SYSTEM_BITONAL);
    EXPECT_EQ(current.bitonal_format().code, HT_Bitonal_Format::SET_BIT_BLACK);
    EXPECT_TRUE(device->actions().dci_dot.action == pixel_dot);

    std::unique_ptr<HT_Plotter_Definition> copy(device->get_plotter_definition());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->get_meta_capabilities());
    copy.reset();

    delete device;
    EXPECT_EQ(ht_test::live_host_objects(), objects);
}

TEST_F(RasterDeviceModuleTest, HostErrorsCrossTheModule)
{
    HT_Plotter_Device_Data* device = m_create();
    ASSERT_NE(device, nullptr);
    // The definition before the error handler: the device has no output object to hand it to.
    expect_host_error([&] { device->set_plotter_definition(m_definition.get()); }, 101,
                      u"RASTER_Driver::set_error_handler", u"raster",
                      u"$Workfile: raster $ $Revision: 37 $");
    device->set_error_handler(m_errors);
    expect_host_error([&] { device->establish_configuration(); }, 101,
                      u"RASTER_Driver::establish_configuration", u"raster",
                      u"$Workfile: raster $ $Revision: 37 $");
    m_definition->set_plotter_configuration(nullptr);
    expect_host_error([&] { device->set_plotter_definition(m_definition.get()); }, 101,
                      u"RASTER_Driver::set_error_handler", u"raster",
                      u"$Workfile: raster $ $Revision: 37 $");
    delete device;
}

} // namespace
