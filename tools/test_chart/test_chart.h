// The test chart that the host programs draw: a plot that exercises every drawing action a raster
// device installs (dots, triangle strips, lines from flat triangles, clipped strips, images drawn
// by the host, images of the device's own kind, ready pixel rows) and its edges. It is drawn as a
// host's renderer draws, through the device's action records, so it serves both a program that
// loads the driver module and one that links the driver.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hrender.h"

struct Chart_Geometry
{
    int32_t width;             // the drawing area in device dots, 0 to width inclusive
    int32_t height;            // likewise, 0 to height inclusive, y counting upward
    int32_t color_system;      // the device's colour system (0 indexed, 1 RGB, 2 bitonal)
    int32_t device_image_kind; // the image kind that the device draws itself (8 or 9)
};

// Draws the test chart.
void draw_test_chart(HT_Renderer_Data& renderer, const Chart_Geometry& geometry);

// An RGBA picture read from a PNG or a binary PPM (P6) file, rows from the top.
struct Chart_Picture
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<HT_RGBA> pixels;
};

// Reads a picture; false with `error` set when the file cannot be read, is not a regular file (a
// named pipe or a device is refused before anything is read) or is not such a picture. The
// header is checked before anything is allocated (each side 1 to 65535 pixels, and no more pixels
// than the file's bytes can hold). With the drawing area `page`, a picture larger than it is drawn
// is kept only at the size draw_picture places it (nearest pixel), so memory follows that size.
bool read_picture(const std::string& path, Chart_Picture& picture, std::string& error,
                  const Chart_Geometry* page = nullptr);

// Draws a picture as an image of the device's own kind, scaled to fill the drawing area with its
// proportions kept, centred, over a white page.
void draw_picture(HT_Renderer_Data& renderer, const Chart_Geometry& geometry,
                  const Chart_Picture& picture);
