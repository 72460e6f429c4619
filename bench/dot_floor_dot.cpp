// The dot module of the dot floor (dot_floor.h).
#include <algorithm>
#include <cstring>

#include "dot_floor.h"

namespace {

template <int Size> void floor_dot(const Floor_Image* image, int32_t x, int32_t y)
{
    // A cancelled plot stores nothing.
    if (image->query->cancelled())
        return;
    // The block's left edge is the dot's column, pulled in so all Size pixels fit: with 100
    // columns, x = 99 and Size 4 gives column 96.
    const int64_t column = std::clamp<int64_t>(x, 0, image->columns - Size);
    // Flips y to a row from the top and lifts the block by Size / 2: with 100 rows, y = 10 and
    // Size 4, rows 87 to 90 are written, the flipped row being 89.
    const int64_t row = std::clamp<int64_t>(image->rows - 1 - y - Size / 2, 0, image->rows - Size);
    uint8_t* first = image->pixels + static_cast<std::size_t>(row) * image->stride +
                     static_cast<std::size_t>(column) * 4u;
    for (std::size_t r = 0; r < Size; ++r)
        for (std::size_t c = 0; c < Size; ++c)
            std::memcpy(first + r * image->stride + 4u * c, &image->value, 4);
}

} // namespace

extern "C" void vorta_floor_dot_1(const Floor_Image* image, int32_t x, int32_t y)
{
    floor_dot<1>(image, x, y);
}

extern "C" void vorta_floor_dot_2x2(const Floor_Image* image, int32_t x, int32_t y)
{
    floor_dot<2>(image, x, y);
}

extern "C" void vorta_floor_dot_4x4(const Floor_Image* image, int32_t x, int32_t y)
{
    floor_dot<4>(image, x, y);
}
