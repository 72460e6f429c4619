// Test support for the picture start and the job records: the device's own media and
// resolution/colour/memory configuration changed to a case after the start-up, the names of the
// deliverable's media sizes, and a fixture that puts back what a test changed of the machine (user
// and computer name, system version, ANSI code page, message boxes) and of the print-module folder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "language.h"
#include "raster_job.h"
#include "raster_test_support.h"
#include "win_test.h"

namespace picture_test {

using namespace raster_test;

// The media configuration of the device's own definition: the one its queries read.
inline HT_Media_Configuration& own_media(RASTER_Driver& device)
{
    return *device.own_definition()->get_plotter_configuration()->get_media_configuration();
}

inline void select_media(RASTER_Driver& device, const std::u16string& source,
                         const std::u16string& size)
{
    own_media(device).set_media_source_name(source);
    own_media(device).set_media_size_name(size);
}

// The colour count of the own configuration's current resolution/colour/memory entry.
inline void set_color_count(RASTER_Driver& device, long count)
{
    device.own_definition()
        ->get_plotter_configuration()
        ->get_res_color_mem_configuration()
        ->set_color_count(count);
}

// The greys value of the own capabilities' current entry (negative: the picture prints in greys).
inline void set_greys_value(RASTER_Driver& device, long value)
{
    device.own_definition()
        ->get_plotter_capabilities()
        ->get_res_color_mem_capabilities()
        ->get_entry(0)
        ->greys_value = value;
}

// A media size name of the deliverable's language: the paper size and a form text.
inline std::u16string media_name(const char16_t* size, const char16_t* form)
{
    return std::u16string(size) + form;
}
inline const Language_Data::Media_Forms& forms()
{
    return kLanguage.media_forms;
}

// The text of a process-wide job buffer.
template <std::size_t N> std::string text_of(const std::array<char, N>& buffer)
{
    const Job_Text text = job_text(buffer);
    return std::string(text.text, text.length);
}

// A record the device filled against the print tables' writers' record of the inputs the device
// should have gathered: the first byte that differs names its offset.
template <std::size_t N>
inline testing::AssertionResult same_bytes(const std::array<uint8_t, N>& device,
                                           const std::array<uint8_t, N>& writers)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (device[i] != writers[i]) {
            std::ostringstream where;
            where << std::hex << "byte 0x" << i << " is 0x" << int{device[i]} << ", the writers' 0x"
                  << int{writers[i]};
            return testing::AssertionFailure() << where.str();
        }
    }
    return testing::AssertionSuccess();
}

class Picture_Test : public Raster_Test
{
protected:
    void SetUp() override
    {
        Raster_Test::SetUp();
        m_folder = raster_print_module_folder();
        vorta_win::clear_message_boxes();
    }
    void TearDown() override
    {
        raster_set_print_module_folder(m_folder);
        vorta_win::set_user_name(u"");
        vorta_win::set_computer_name(u"");
        vorta_win::reset_os_version();
        vorta_win::set_ansi_code_page(1252);
        vorta_win::clear_message_boxes();
    }

    // A configured device of the case whose picture has started, with the document name given.
    Device_Ptr started_device(const Plot_Setup& setup, const std::u16string& document = u"plan")
    {
        Device_Ptr device = configured_device(setup, m_errors, &m_host);
        if (device) {
            HT_Document_Info info(document);
            device->begin_picture(&info);
        }
        return device;
    }

    HT_Smart_Pointer<HT_Plotter_Definition> m_host;

private:
    HT_String m_folder;
};

} // namespace picture_test
