// The PNG writer of the tools: it writes what the rows hold (read back with libpng's own reader),
// at sizes beyond libpng's default limits, and a row that cannot be made or a file that cannot be
// made ends the image with the reason. An image replaces a file of its name only when whole (the
// file keeps its permission bits), and a failed one leaves that file and nothing else.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "png_writer.h"

namespace {

std::string temp_path(const std::string& name)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return (std::filesystem::temp_directory_path() /
            (std::string("png_writer_test_") + std::to_string(::getpid()) + "_" + test->name() +
             "_" + name))
        .string();
}

struct File_Closer
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads a PNG's IHDR straight from the file: width and height, big-endian at bytes 16 and 20.
std::pair<uint32_t, uint32_t> png_size(const std::string& path)
{
    std::unique_ptr<std::FILE, File_Closer> in(std::fopen(path.c_str(), "rb"));
    uint8_t head[24] = {};
    if (!in || std::fread(head, 1, sizeof head, in.get()) != sizeof head)
        return {0, 0};
    auto be = [&](int at) {
        return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 |
               uint32_t{head[at + 2]} << 8 | head[at + 3];
    };
    return {be(16), be(20)};
}

TEST(RowPngWriterTest, WritesTheRowsItIsGiven)
{
    const std::string path = temp_path("rows.png");
    const uint32_t width = 7, height = 5;
    auto value = [](uint32_t x, uint32_t y, int c) {
        return static_cast<uint8_t>(x * 30 + y * 7 + c * 50);
    };
    std::string error;
    ASSERT_TRUE(write_png_rows(
        path, width, height,
        [&](uint32_t y, uint8_t* pixels) {
            for (uint32_t x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    pixels[x * 3 + c] = value(x, y, c);
            return true;
        },
        error))
        << error;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    image.format = PNG_FORMAT_RGB;
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(rgb[(y * width + x) * 3 + c], value(x, y, c)) << x << ", " << y;
    std::filesystem::remove(path);
}

TEST(RowPngWriterTest, WritesWidthsBeyondLibpngsDefaultLimit)
{
    // libpng refuses to write more than 1000000 pixels a row unless told otherwise; the format
    // allows 2^31 - 1.
    const std::string path = temp_path("wide.png");
    const uint32_t width = 1200000;
    std::string error;
    ASSERT_TRUE(write_png_rows(
        path, width, 2,
        [&](uint32_t, uint8_t* pixels) {
            std::memset(pixels, 0x80, width * 3);
            return true;
        },
        error))
        << error;
    EXPECT_EQ(png_size(path), std::make_pair(width, 2u));
    std::filesystem::remove(path);
}

// A folder of the test's own, emptied and removed at the end.
class PngFolderTest : public ::testing::Test
{
protected:
    void SetUp() override { std::filesystem::create_directories(m_folder); }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string path(const std::string& name) const { return (m_folder / name).string(); }
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            found.insert(entry.path().filename().string());
        return found;
    }
    static void write_text(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read_text(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    const std::filesystem::path m_folder = temp_path("folder");
};

TEST_F(PngFolderTest, ARowThatFailsEndsTheImageWithTheReason)
{
    // The earlier file of the name is whole afterwards, and the folder holds nothing else.
    const std::string image = path("fails.png");
    write_text(image, "earlier image");
    std::string error;
    EXPECT_FALSE(write_png_rows(
        image, 4, 4,
        [&](uint32_t y, uint8_t* pixels) {
            if (y == 2) {
                error = "the band of row 2 cannot be read";
                return false;
            }
            std::memset(pixels, 0, 12);
            return true;
        },
        error));
    EXPECT_EQ(error, "the band of row 2 cannot be read");
    EXPECT_EQ(read_text(image), "earlier image");
    EXPECT_EQ(names(), std::set<std::string>{"fails.png"});
    EXPECT_STREQ(png_unfinished_path(), "");

    EXPECT_FALSE(write_png_rows(
        path("no/such/folder/x.png"), 1, 1, [](uint32_t, uint8_t*) { return true; }, error));
    EXPECT_EQ(error, std::string("no file can be made beside it: ") + std::strerror(ENOENT));
}

TEST_F(PngFolderTest, AnImageReplacesAFileOnlyWhenWholeAndKeepsItsPermissionBits)
{
    // While the rows are written the earlier file is as it was and the new one is a file of its
    // own in the same folder (the one png_unfinished_path names); afterwards the name holds the
    // image with the earlier file's bits (0640, which no usual mask gives a new file), and nothing
    // else is left.
    const std::string image = path("copy1.png");
    write_text(image, "earlier image");
    ASSERT_EQ(::chmod(image.c_str(), 0640), 0);
    std::string unfinished;
    std::string during;
    std::string error;
    ASSERT_TRUE(write_png_rows(
        image, 3, 2,
        [&](uint32_t y, uint8_t* pixels) {
            if (y == 1) {
                unfinished = png_unfinished_path();
                during = read_text(image);
            }
            std::memset(pixels, 0x40, 9);
            return true;
        },
        error))
        << error;
    EXPECT_EQ(during, "earlier image");
    EXPECT_EQ(std::filesystem::path(unfinished).parent_path(), m_folder);
    EXPECT_NE(unfinished, image);
    EXPECT_STREQ(png_unfinished_path(), "");
    EXPECT_EQ(png_size(image), std::make_pair(3u, 2u));
    struct stat status
    {
    };
    ASSERT_EQ(::stat(image.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), std::set<std::string>{"copy1.png"});
}
} // namespace
