// Palettes share their entries until one of them changes an entry; colour cubes fill palettes.
#include <gtest/gtest.h>

#include "hpalette.h"

namespace {

TEST(PaletteTest, CopiesShareUntilWritten)
{
    HT_Palette a;
    a.entry_helper(5) = HT_RGBA{1, 2, 3, 4};
    HT_Palette b = a;
    EXPECT_EQ(a.sharing_count(), 2);
    b.entry_helper(5) = HT_RGBA{9, 9, 9, 9};
    EXPECT_EQ(a.sharing_count(), 1);
    EXPECT_EQ(a.entry(5).b, 1);
    EXPECT_EQ(b.entry(5).b, 9);
    // The inline preparation unshares the same way.
    HT_Palette c = a;
    c.entry_inline(5).r = 200;
    EXPECT_EQ(a.entry(5).r, 3);
}

TEST(PaletteTest, CubeInstallsItsColoursFromTheStartIndex)
{
    HT_Color_Cube cube({2, 2, 2}, 1.0f, 0);
    cube.set_levels({6, 6, 6});
    ASSERT_TRUE(cube.validate());
    cube.set_start_index(1);
    HT_Palette palette;
    palette.entry_helper(0) = HT_RGBA{7, 7, 7, 255};
    ASSERT_TRUE(palette.install(cube));
    EXPECT_EQ(palette.entry(0).r, 7);
    // Entry 1 is black, the last entry white, and every colour is a multiple of 51.
    EXPECT_EQ(palette.entry(1).r + palette.entry(1).g + palette.entry(1).b, 0);
    EXPECT_EQ(palette.entry(216).r, 255);
    EXPECT_EQ(palette.entry(216).g, 255);
    EXPECT_EQ(palette.entry(216).b, 255);
    for (int i = 1; i <= 216; ++i) {
        EXPECT_EQ(palette.entry(i).r % 51, 0);
        EXPECT_EQ(palette.entry(i).a, 255);
    }
    // Entry 1 + 36 is the first red step.
    EXPECT_EQ(palette.entry(37).r, 51);
}

TEST(PaletteTest, CubesThatDoNotFitAreRefused)
{
    HT_Color_Cube cube({6, 6, 6}, 1.0f, 41);
    ASSERT_TRUE(cube.validate());
    HT_Palette palette;
    EXPECT_FALSE(palette.install(cube)); // 41 + 216 > 256
    HT_Color_Cube invalid({1, 6, 6}, 1.0f, 0);
    EXPECT_FALSE(invalid.validate());
    EXPECT_FALSE(palette.install(invalid));
}

} // namespace
