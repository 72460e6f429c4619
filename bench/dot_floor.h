// The least work a dot of the dot action must do, as two small modules of their own: the host's
// fill calls the dot through a pointer into a function of one module (libvorta_bench_floor_dot),
// which asks the output object of another module (libvorta_bench_floor_query) whether the plot was
// cancelled, through a virtual call, and stores the dot's pixels (one, a 2 x 2 or a 4 x 4 block,
// 32 bits each). Nothing in it can be inlined across the modules, as nothing can in the driver.
#pragma once

#include <cstddef>
#include <cstdint>

// The output object's side: asked once per dot.
class Floor_Query
{
public:
    virtual ~Floor_Query();
    virtual bool cancelled() const;
};

// Made in the query module, so that its virtual table lies there.
Floor_Query* make_floor_query();

// What a floor dot writes into: 32-bit pixels, `stride` bytes per row, `columns` x `rows` pixels,
// row 0 at the top (dots count y upward, as the device's do).
struct Floor_Image
{
    const Floor_Query* query;
    uint8_t* pixels;
    std::size_t stride;
    int64_t columns;
    int64_t rows;
    uint32_t value;
};

// The dot functions of the dot module: one store, a 2 x 2 block (4 stores) or a 4 x 4 block (16
// stores) at the dot's column and row, moved inside at the image's edges, after the cancel query.
using Floor_Dot = void (*)(const Floor_Image* image, int32_t x, int32_t y);
extern "C" void vorta_floor_dot_1(const Floor_Image* image, int32_t x, int32_t y);
extern "C" void vorta_floor_dot_2x2(const Floor_Image* image, int32_t x, int32_t y);
extern "C" void vorta_floor_dot_4x4(const Floor_Image* image, int32_t x, int32_t y);
