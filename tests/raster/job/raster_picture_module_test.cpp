// A picture start through the staged driver module, as a host makes it: the host's begin_picture
// reaches the device's own, which finds the band renderer in the stage's print-module folder
// (beside the host program), frees it again and takes the shoebox's output object for the
// drawing actions' cancel queries.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "driver_module.h"
#include "host_fixture.h"
#include "hrender.h"
#include "module_folder.h"
#include "win_test.h"

using namespace vorta_test;

namespace {

using Create_Device = HT_Plotter_Device_Data* (*)();

class RasterPictureModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module.is_loaded()) << staged_module();
        FARPROC create = GetProcAddress(m_module.handle(), "HD_Create_Plotter_Device");
        ASSERT_NE(create, nullptr);
        m_create = reinterpret_cast<Create_Device>(reinterpret_cast<void (*)()>(create));
        m_factory.reset(m_module.create_class_factory());
        ASSERT_NE(m_factory, nullptr);
        ASSERT_NO_FATAL_FAILURE(load_model_definition(*m_factory, m_errors, m_definition));
        vorta_win::clear_message_boxes();
    }

    // Entry `entry` of the model file (0 colour RGB, 1 256 colours, 2 greys, 3 monochrome) at
    // resolution `resolution` (0: 360 dpi, 1: 720 dpi).
    void select(int entry, int resolution)
    {
        HT_Smart_Pointer<HT_ResColorMem_Capabilities> rcm =
            m_definition->get_plotter_capabilities()->get_res_color_mem_capabilities();
        ASSERT_TRUE(
            m_definition->get_plotter_configuration()->get_res_color_mem_configuration()->select(
                *rcm, entry, resolution));
    }

    HT_Plotter_IO* shoebox_output() const
    {
        return m_definition->get_shoebox()->get_output_item()->get_output_object();
    }

    Driver_Module m_module{wide(staged_module().string())};
    Create_Device m_create = nullptr;
    std::unique_ptr<HT_Plotter_Class_Factory> m_factory;
    HT_Smart_Pointer<HT_Error_Handler> m_errors{new HT_Error_Handler};
    HT_Smart_Pointer<HT_Plotter_Definition> m_definition;
};

TEST_F(RasterPictureModuleTest, HostStartsPicturesOfEveryColourSystem)
{
    const std::filesystem::path renderer = stage_folder() / "drv" / "X_RBM7C4.DLL";
    ASSERT_TRUE(std::filesystem::exists(renderer));
    const std::u16string renderer_path = wide(renderer.string());

    HT_Plotter_Device_Data* device = m_create();
    ASSERT_NE(device, nullptr);
    device->set_error_handler(m_errors);
    HT_Plotter_IO* output = shoebox_output();
    ASSERT_NE(output, nullptr);

    // Colour RGB, 256 colours at 720 dpi, greys, monochrome.
    const int entries[][2] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}};
    for (const auto& entry : entries) {
        SCOPED_TRACE(testing::Message() << "entry " << entry[0] << ", resolution " << entry[1]);
        select(entry[0], entry[1]);
        device->set_plotter_definition(m_definition.get());
        ASSERT_EQ(device->establish_configuration(), 0);

        HT_Document_Info info(u"C:\\Drawings\\Floor 2.dwg");
        device->begin_picture(&info);
        EXPECT_TRUE(vorta_win::message_boxes().empty());
        EXPECT_EQ(GetModuleHandleW(renderer_path.c_str()), nullptr);

        // The drawing actions now ask the shoebox's output object and draw into the band image.
        const long queries = output->cancel_queries();
        HT_Rendition rendition;
        device->draw_dci_dot(rendition, HT_DCI_Point{5, 5, 0});
        EXPECT_EQ(output->cancel_queries(), queries + 1);
    }
    delete device;
}

} // namespace
