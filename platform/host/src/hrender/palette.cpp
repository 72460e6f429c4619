// Colour cubes and palettes.
#include <cmath>

#include "hpalette.h"

// Levels outside 2..256 or a factor outside 0..1 mark the cube invalid, and install then refuses
// it. The lower bound keeps levels - 1 from being zero in color, and the factor bound keeps each
// component at or below 255.
HT_Color_Cube::HT_Color_Cube(const HT_Int_RGB& levels, float factor, int start_index)
    : m_levels(levels), m_factor(factor), m_start(start_index)
{
}

bool HT_Color_Cube::validate()
{
    auto level_ok = [](int levels) { return levels >= 2 && levels <= 256; };
    m_valid = level_ok(m_levels.r) && level_ok(m_levels.g) && level_ok(m_levels.b) &&
              m_factor >= 0.0f && m_factor <= 1.0f;
    return m_valid;
}

HT_RGBA HT_Color_Cube::color(int n) const
{
    // Index n is split with blue varying fastest, then green, then red. With 6 levels each, n = 7
    // gives b = 1, g = 1, r = 0, and level(1, 6) = 1 * 255 / 5 * factor, which is 51 for factor 1.
    auto level = [this](int index, int levels) {
        float value =
            static_cast<float>(index) * 255.0f / static_cast<float>(levels - 1) * m_factor;
        return static_cast<uint8_t>(std::lround(value));
    };
    int b = n % m_levels.b;
    int g = (n / m_levels.b) % m_levels.g;
    int r = n / (m_levels.b * m_levels.g);
    // The components are passed in blue, green, red order, with alpha fixed at 255.
    return HT_RGBA{level(b, m_levels.b), level(g, m_levels.g), level(r, m_levels.r), 255};
}

HT_Palette::HT_Palette(int size) : m_storage(new Storage)
{
    // A negative size becomes 0 and one above max_entries becomes max_entries, so size never
    // exceeds the entries array.
    m_storage->size = size < 0 ? 0 : (size > max_entries ? max_entries : size);
}

HT_Palette::HT_Palette(const HT_Palette& other) : m_storage(other.m_storage)
{
    m_storage->references.fetch_add(1, std::memory_order_relaxed);
}

HT_Palette& HT_Palette::operator=(const HT_Palette& other)
{
    // Equal storage is left alone so its count does not change. The new storage's count is raised
    // before the old one is released.
    if (m_storage != other.m_storage) {
        other.m_storage->references.fetch_add(1, std::memory_order_relaxed);
        drop();
        m_storage = other.m_storage;
    }
    return *this;
}

HT_Palette::~HT_Palette()
{
    drop();
}

void HT_Palette::drop()
{
    // fetch_sub returns the previous count, so 1 means this palette was the last user. acq_rel
    // makes the other holders' writes visible before the delete.
    if (m_storage->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete m_storage;
}

void HT_Palette::unshare()
{
    Storage* own = new Storage;
    own->size = m_storage->size;
    // All max_entries entries are copied, not only the first size, so the copy matches the shared
    // storage exactly.
    for (int i = 0; i < max_entries; ++i)
        own->entries[i] = m_storage->entries[i];
    drop();
    m_storage = own;
}

HT_RGBA& HT_Palette::entry_helper(int index)
{
    // Copy on write: shared storage is copied first, so a write through the returned reference
    // reaches this palette only. index must lie in 0..max_entries - 1, and install keeps it below
    // size.
    if (m_storage->references.load(std::memory_order_acquire) != 1)
        unshare();
    return m_storage->entries[index];
}

bool HT_Palette::install(const HT_Color_Cube& cube)
{
    // With size 256, start 40 and 216 entries end exactly at 256 and pass, while start 41 is
    // refused. On false no entry has been changed.
    if (!cube.is_valid() || cube.start_index() < 0 || cube.start_index() + cube.entries() > size())
        return false;
    for (int n = 0; n < cube.entries(); ++n)
        entry_helper(cube.start_index() + n) = cube.color(n);
    return true;
}
