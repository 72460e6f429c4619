// Helpers that the drawing actions share: the device of an action, the drawing prologue and the
// error of a colour system the actions cannot draw in.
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

// The first step of the drawing prologue, and the whole of it for the actions that ask about a
// cancel later (the device-drawn image, before each strip) or not at all (the clear action and the
// image dispatchers): the device becomes the current device. Written only when it changes: a
// plot's actions come one after the other from the same device.
inline void make_current_device(RASTER_Driver& device)
{
    if (RASTER_Driver::current_device() != &device) [[unlikely]]
        device.set_current_device(&device);
}

// The prologue of the dot, triangle and row-image actions: the device becomes the current device,
// and a cancelled plot releases the band image and draws nothing (false).
inline bool begin_drawing(RASTER_Driver& device)
{
    make_current_device(device);
    if (device.is_plot_cancelled()) [[unlikely]] {
        device.band_image().release();
        return false;
    }
    return true;
}

// An action met a colour system other than indexed, RGB and bitonal: a severe host error naming
// the action.
[[noreturn]] void raise_invalid_color_system(const char16_t* location);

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
