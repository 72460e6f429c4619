// The drawing actions that the raster device installs in the renderer's action records. The
// renderer calls each with the device as its first argument.
//
// Every action first makes its device the current device; the dot and triangle actions then ask
// whether the plot was cancelled and, when it was, release the band image and draw nothing. A
// device point (x, y), y counting upward, lies at column x + x-offset and row height - y-offset - y
// of the band image.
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
