// Helpers that the image actions share: the device of an action and the drawing prologue.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "host_error.h"
#include "raster.h"

namespace rasterdraw {

inline RASTER_Driver& device_of(HT_Renderer_Data* renderer)
{
    return *static_cast<RASTER_Driver*>(renderer);
}

// The prologue of the drawing actions: the device becomes the current device, and a cancelled plot
// releases the band image and draws nothing (false).
inline bool begin_drawing(RASTER_Driver& device)
{
    device.set_current_device(&device);
    if (device.is_plot_cancelled()) {
        device.band_image().release();
        return false;
    }
    return true;
}

// True when the band image can be written with pixels of the kind.
inline bool band_accepts(const Raster_Buffer& band, Img::PixelType kind)
{
    return band.context() && band.image() && band.image()->pixelType() == kind;
}

// Truncated toward zero; beyond the integer range the nearest end of it, not a number 0.
inline int32_t truncate_to_int32(float value)
{
    if (!(value == value))
        return 0;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

inline int32_t saturate_to_int32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace rasterdraw
