// The drawing actions that the raster device installs in the renderer's action records. The
// renderer calls each with the device as its first argument.
//
// Every action first makes its device the current device; the dot, triangle and row-image actions
// then ask whether the plot was cancelled and, when it was, release the band image and draw
// nothing; the device-drawn image asks before each strip and keeps the band image. A device point
// (x, y), y counting upward, lies at column x + x-offset and row height - y-offset - y of the band
// image.
#pragma once

#include "hrender.h"

// One pixel per dot; up to 400 dpi.
void raster_plotter_draw_dci_dot(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                 const HT_DCI_Point* point, const uint32_t* color);
// A block per dot above 400 dpi: 2 x 2 pixels up to 600 dpi, 4 x 4 above.
void raster_plotter_draw_over400dpi_dci_dot(HT_Renderer_Data* renderer,
                                            const HT_Rendition* rendition,
                                            const HT_DCI_Point* point, const uint32_t* color);
// A triangle strip, filled triangle by triangle through the host's polygon fill.
void raster_plotter_draw_dci_polytriangle(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                          int32_t count, const HT_DCI_Point* points);
// Clears the band image to its zero pixel.
void raster_plotter_clear_drawing_buffer(HT_Renderer_Data* renderer);

// ---- Images ----

// The dispatchers of shared images (integer and floating-point points): the image kind that the
// device draws itself goes to raster_plotter_draw_dci_ism_image with the image's bottom row as the
// point, every other kind to the host's standard image drawing.
void raster_plotter_draw_dci_image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                   const HT_DCI_Point* point, const HT_Shared_Image* image);
void raster_plotter_draw_dc_image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                  const HT_Point* point, const HT_Shared_Image* image);
// Ready pixel rows spanning the rectangle of two corners, copied into the band image with the
// colour substitutions of the picture (indexed and RGB) or unchanged (bitonal).
void raster_plotter_draw_index8_image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                      const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                                      int32_t row_bytes, const void* rows);
void raster_plotter_draw_rgb32_image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                     const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                                     int32_t row_bytes, const void* rows);
void raster_plotter_draw_dci_bitonal_image(HT_Renderer_Data* renderer,
                                           const HT_Rendition* rendition,
                                           const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                                           int32_t row_bytes, const void* rows,
                                           const HT_Bitonal_Format* format);
// An image of the device's own kind, requested from its image source in strips of at most 512 KiB
// of pixel data; `point` is the image's bottom left corner.
void raster_plotter_draw_dci_ism_image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                       const HT_DCI_Point* point, HT_Image_Source* source);
