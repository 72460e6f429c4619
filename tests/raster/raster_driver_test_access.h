// The test seam of the raster device: state that only a picture start sets, set directly so that a
// case can draw or convert without one, and the inputs the device gathers for the job records. Only
// test programs include this header; the driver module never contains it.
#pragma once

#include <array>
#include <cstdint>

#include "raster.h"

struct Raster_Driver_Test_Access
{
    // The page counter, which the picture start and every image request advance.
    static void set_page_counter(RASTER_Driver& device, int32_t value)
    {
        device.m_page_counter = value;
    }

    // The index substitutions that a picture start finds in the palette: the compare and swap
    // index of each colour set (-1: none) and the index everything goes to in black.
    static void set_index_substitutions(RASTER_Driver& device,
                                        const std::array<int32_t, 3>& compare,
                                        const std::array<int32_t, 3>& swap, int32_t black)
    {
        device.m_picture.compare_index = compare;
        device.m_picture.swap_index = swap;
        device.m_picture.black_index = black;
    }

    // The inputs of the job records as the device gathers them from its state.
    static Job_Inputs job_inputs(const RASTER_Driver& device) { return device.job_inputs(); }
};
