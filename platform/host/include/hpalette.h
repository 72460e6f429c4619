// Host rendering library: colours, colour cubes and palettes.
#pragma once

#include <atomic>
#include <cstdint>

// The host's RGBA colour, held in memory as blue, green, red, alpha (the 32-bit value 0xAARRGGBB).
struct HT_RGBA
{
    uint8_t b;
    uint8_t g;
    uint8_t r;
    uint8_t a;
};
static_assert(sizeof(HT_RGBA) == 4, "HT_RGBA is four bytes");

struct HT_Int_RGB
{
    int r;
    int g;
    int b;
};

// A regular colour cube: levels.r x levels.g x levels.b colours, installed into a palette from the
// start index on. Colour (i, j, k) lies at start + (i x levels.g + j) x levels.b + k, with red
// level i, green level j and blue level k; level n of L is n x 255 / (L - 1) scaled by the factor
// and rounded, so every cube holds black and (with factor 1.0) white.
class HT_Color_Cube
{
public:
    HT_Color_Cube(const HT_Int_RGB& levels, float factor, int start_index);

    void set_levels(const HT_Int_RGB& levels) { m_levels = levels, m_valid = false; }
    void set_start_index(int start_index) { m_start = start_index; }
    // Checks the levels (2 to 256 each) and the factor (0 to 1); an invalid cube installs nothing.
    bool validate();

    const HT_Int_RGB& levels() const { return m_levels; }
    float factor() const { return m_factor; }
    int start_index() const { return m_start; }
    int entries() const { return m_levels.r * m_levels.g * m_levels.b; }
    bool is_valid() const { return m_valid; }
    // Colour of cube entry n (0 to entries() - 1), alpha 255.
    HT_RGBA color(int n) const;

private:
    HT_Int_RGB m_levels;
    float m_factor;
    int m_start;
    bool m_valid = false;
};

// A palette of up to 256 entries. Copies share their entry storage under a count of its own; a
// palette that is about to change an entry first takes its own copy of shared storage
// (copy-on-write), so a change never shows through another palette.
class HT_Palette
{
public:
    static constexpr int max_entries = 256;

    explicit HT_Palette(int size = max_entries);
    HT_Palette(const HT_Palette& other);
    HT_Palette& operator=(const HT_Palette& other);
    virtual ~HT_Palette();

    int size() const { return m_storage->size; }
    const HT_RGBA& entry(int index) const { return m_storage->entries[index]; }

    // Prepares entry `index` for writing (copy-on-write of shared storage) and returns it.
    HT_RGBA& entry_helper(int index);

    // The same preparation written inline, as older host headers did it.
    HT_RGBA& entry_inline(int index)
    {
        if (m_storage->references.load(std::memory_order_acquire) != 1)
            unshare();
        return m_storage->entries[index];
    }

    // Installs a validated cube whose entries fit into the palette from its start index on;
    // answers false (and changes nothing) otherwise.
    bool install(const HT_Color_Cube& cube);

    // Number of palettes that share this palette's entry storage (1 when not shared).
    int sharing_count() const { return m_storage->references.load(); }

private:
    struct Storage
    {
        std::atomic<int> references{1};
        int size = 0;
        HT_RGBA entries[max_entries] = {};
    };
    void unshare();
    void drop();

    Storage* m_storage;
};
