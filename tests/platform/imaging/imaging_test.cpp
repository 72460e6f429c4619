// Tests of the imaging library stand-in.
//
// Invariants checked over a grid of pixel kinds and deliberately odd sizes:
//  1. A new image reads back as the zero pixel everywhere, padding included.
//  2. Every write (put1, put8, put32, putRow) changes exactly the pixels that a slow per-pixel
//     reference changes: nothing left, right, above or below the image, and nothing in the row
//     padding. Writes of another kind than the image's are ignored.
//  3. putRow reads only the source pixels it writes (exact-size source buffers, checked by ASan).
//  4. clear() returns every pixel to the fill value.
//  5. A row provider delivers the rows of its region from the top, one per request, and counts
//     the rows left.
//  6. An image that cannot be made reports itself invalid and gives no context and no provider.
#include "himaging.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Img::PixelType;

struct Kind
{
    PixelType type;
    int32_t code;
    int32_t bits;
    const char* name;
};

constexpr Kind kKinds[] = {{PixelType::Bit1, 0, 1, "1 bit"},
                           {PixelType::Index8, 1, 8, "8 bits"},
                           {PixelType::Rgba32, 3, 32, "32 bits"}};

constexpr Img::Size kSizes[] = {{1, 1}, {1, 2},  {7, 1},  {3, 3}, {11, 13},
                                {9, 5}, {17, 4}, {64, 3}, {8, 1}};

uint32_t valueMask(PixelType type)
{
    switch (type) {
    case PixelType::Bit1:
        return 1;
    case PixelType::Index8:
        return 0xFF;
    default:
        return 0xFFFFFFFF;
    }
}

// An image made the way the driver makes its band image: data model, zero pixel, image, fill
// value, clear, write context.
struct TestImage
{
    std::unique_ptr<Img::Image> image;
    std::unique_ptr<Img::ImageContext> context;

    TestImage(const Kind& kind, Img::Size size)
    {
        const Img::DataModel model(3, kind.code, kind.bits);
        Img::ImagePixel zero(model.pixelType());
        zero.setToZero();
        image = std::make_unique<Img::Image>(size, &model, zero, 5);
        image->setFillValue(zero);
        image->clear();
        context = image->createContext(Img::AccessMode::Write, 4);
    }
};

// Pixel i of a packed row of the given kind.
uint32_t packedPixel(PixelType type, const uint8_t* p, uint64_t i)
{
    switch (type) {
    case PixelType::Bit1:
        return (p[i / 8] >> (7 - i % 8)) & 1u;
    case PixelType::Index8:
        return p[i];
    default: {
        uint32_t v;
        std::memcpy(&v, p + i * 4, 4);
        return v;
    }
    }
}

uint32_t readPixel(const Img::Image& image, int64_t column, int64_t row)
{
    return packedPixel(image.pixelType(), image.row(row), static_cast<uint64_t>(column));
}

std::size_t packedBytes(const Kind& kind, int64_t count)
{
    return static_cast<std::size_t>((count * kind.bits + 7) / 8);
}

void put(Img::ImageContext& context, PixelType type, int64_t column, int64_t row, uint32_t v)
{
    switch (type) {
    case PixelType::Bit1:
        context.put1(column, row, v != 0);
        break;
    case PixelType::Index8:
        context.put8(column, row, static_cast<uint8_t>(v));
        break;
    default:
        context.put32(column, row, v);
        break;
    }
}

// The slow, obviously correct model: one value per pixel, every write pixel by pixel.
class Reference
{
public:
    Reference(PixelType type, Img::Size size)
        : type_(type), size_(size), pixels_(static_cast<std::size_t>(size.width * size.height))
    {
    }

    void put(int64_t column, int64_t row, uint32_t v)
    {
        if (column >= 0 && column < size_.width && row >= 0 && row < size_.height) {
            // put1 sets the pixel for any non-zero value.
            const uint32_t stored = type_ == PixelType::Bit1 ? (v != 0) : v & valueMask(type_);
            pixels_[static_cast<std::size_t>(row * size_.width + column)] = stored;
        }
    }

    void putRow(int64_t row, int64_t first, int64_t count, const uint8_t* src)
    {
        for (int64_t i = 0; i < count; ++i) {
            if (first + i >= 0 && first + i < size_.width) {
                put(first + i, row, packedPixel(type_, src, static_cast<uint64_t>(i)));
            }
        }
    }

    void fill(uint32_t v) { std::fill(pixels_.begin(), pixels_.end(), v); }

    uint32_t at(int64_t column, int64_t row) const
    {
        return pixels_[static_cast<std::size_t>(row * size_.width + column)];
    }

private:
    PixelType type_;
    Img::Size size_;
    std::vector<uint32_t> pixels_;
};

// Every pixel as the reference has it; with checkPadding the bits and bytes after the last pixel
// of every row are still zero.
void expectImage(const Img::Image& image, const Reference& ref, bool checkPadding = true)
{
    const int64_t w = image.width();
    for (int64_t r = 0; r < image.height(); ++r) {
        const uint8_t* p = image.row(r);
        ASSERT_NE(p, nullptr);
        for (int64_t c = 0; c < w; ++c) {
            ASSERT_EQ(packedPixel(image.pixelType(), p, static_cast<uint64_t>(c)), ref.at(c, r))
                << "column " << c << " row " << r;
        }
        if (!checkPadding) {
            continue;
        }
        const uint64_t usedBits = static_cast<uint64_t>(w * image.bitsPerPixel());
        for (uint64_t bit = usedBits; bit < image.stride() * 8; ++bit) {
            ASSERT_EQ((p[bit / 8] >> (7 - bit % 8)) & 1, 0)
                << "padding bit " << bit << " row " << r;
        }
    }
}

struct KindAndSize
{
    Kind kind;
    Img::Size size;
};

std::vector<KindAndSize> allKindsAndSizes()
{
    std::vector<KindAndSize> out;
    for (const Kind& k : kKinds) {
        for (const Img::Size& s : kSizes) {
            out.push_back({k, s});
        }
    }
    return out;
}

std::string caseName(const testing::TestParamInfo<KindAndSize>& info)
{
    const Kind& k = info.param.kind;
    return std::to_string(k.bits) + "Bit" + std::to_string(info.param.size.width) + "x" +
           std::to_string(info.param.size.height);
}

class ImageGridTest : public testing::TestWithParam<KindAndSize>
{
protected:
    const Kind& kind() const { return GetParam().kind; }
    Img::Size size() const { return GetParam().size; }
};

TEST_P(ImageGridTest, NewImageIsZeroEverywhere)
{
    TestImage t(kind(), size());
    ASSERT_TRUE(t.image->isValid());
    ASSERT_TRUE(t.image->hasImplementation());
    ASSERT_NE(t.context, nullptr);
    EXPECT_EQ(t.image->pixelType(), kind().type);
    EXPECT_EQ(t.image->bitsPerPixel(), kind().bits);
    EXPECT_EQ(t.image->rowBytes(), packedBytes(kind(), size().width));
    EXPECT_EQ(t.image->stride() % 8, 0u);
    EXPECT_GE(t.image->stride(), t.image->rowBytes());
    expectImage(*t.image, Reference(kind().type, size()));
}

TEST_P(ImageGridTest, PixelWritesStayInsideTheImage)
{
    TestImage t(kind(), size());
    Reference ref(kind().type, size());
    const int64_t w = size().width;
    const int64_t h = size().height;
    std::mt19937 rng(static_cast<unsigned>(w * 131 + h * 7 + kind().bits));
    std::uniform_int_distribution<int64_t> col(-3, w + 2);
    std::uniform_int_distribution<int64_t> row(-3, h + 2);
    std::uniform_int_distribution<uint32_t> value;
    std::uniform_int_distribution<int> which(0, 2);
    // Extreme coordinates: each must fail the bounds check, also once converted to unsigned.
    const int64_t extremes[] = {INT64_MIN, INT64_MIN + 1, -1, INT64_MAX, w, INT32_MAX, INT32_MIN};
    for (int64_t e : extremes) {
        for (const Kind& k : kKinds) {
            put(*t.context, k.type, e, 0, 0xFFFFFFFF);
            put(*t.context, k.type, 0, e == w ? h : e, 0xFFFFFFFF);
            put(*t.context, k.type, e, e, 0xFFFFFFFF);
        }
    }
    expectImage(*t.image, ref);
    for (int i = 0; i < 2000; ++i) {
        const Kind& k = kKinds[which(rng)];
        const int64_t c = col(rng);
        const int64_t r = row(rng);
        const uint32_t v = value(rng);
        put(*t.context, k.type, c, r, v);
        if (k.type == kind().type) {
            ref.put(c, r, v);
        }
    }
    expectImage(*t.image, ref);
}

TEST_P(ImageGridTest, BlocksOnlyWhenWhollyInsideAnImageOfTheirKind)
{
    TestImage t(kind(), size());
    Reference ref(kind().type, size());
    const int64_t w = size().width;
    const int64_t h = size().height;
    // Every position from outside to outside, every block size up to 5 x 5, and sizes that would
    // overflow a sum: a block is given exactly when 0 <= column, column + columns <= width (and so
    // for rows) with at least one column and row, and only by the accessor of the image's kind.
    // Each given block is filled through its row pointer and the stride; the reference writes
    // the same pixels one by one.
    const int64_t sizes[] = {0, 1, 2, 3, 4, 5, -1, INT64_MAX, INT64_MIN};
    uint32_t value = 1;
    for (int64_t row = -2; row <= h + 1; ++row) {
        for (int64_t column = -2; column <= w + 1; ++column) {
            for (const int64_t columns : sizes) {
                for (const int64_t rows : sizes) {
                    const bool inside = column >= 0 && row >= 0 && columns >= 1 && rows >= 1 &&
                                        columns <= w - column && rows <= h - row;
                    uint8_t* block32 = t.context->block32(column, row, columns, rows);
                    uint8_t* block8 = t.context->block8(column, row, columns, rows);
                    EXPECT_EQ(block32 != nullptr, inside && kind().type == PixelType::Rgba32)
                        << column << ", " << row << " size " << columns << " x " << rows;
                    EXPECT_EQ(block8 != nullptr, inside && kind().type == PixelType::Index8)
                        << column << ", " << row << " size " << columns << " x " << rows;
                    if (!inside || (!block32 && !block8)) {
                        continue;
                    }
                    ++value;
                    for (int64_t j = 0; j < rows; ++j) {
                        for (int64_t i = 0; i < columns; ++i) {
                            ref.put(column + i, row + j, value);
                            const std::size_t offset =
                                static_cast<std::size_t>(j) * t.context->stride();
                            if (block32) {
                                std::memcpy(block32 + offset + 4 * static_cast<std::size_t>(i),
                                            &value, 4);
                            } else {
                                block8[offset + static_cast<std::size_t>(i)] =
                                    static_cast<uint8_t>(value);
                            }
                        }
                    }
                }
            }
        }
    }
    expectImage(*t.image, ref);
    EXPECT_EQ(t.context->stride(), t.image->stride());
}

TEST_P(ImageGridTest, PutRowClipsAtEveryEdge)
{
    TestImage t(kind(), size());
    Reference ref(kind().type, size());
    const int64_t w = size().width;
    const int64_t h = size().height;
    std::mt19937 rng(static_cast<unsigned>(w * 17 + h + kind().bits));
    const uint8_t sentinel = 0xA5;
    for (int64_t row : {int64_t{-1}, int64_t{0}, h - 1, h}) {
        for (int64_t first = -10; first <= w + 9; ++first) {
            for (int64_t count : {int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{2}, int64_t{7},
                                  int64_t{8}, int64_t{9}, w - 1, w, w + 1, w + 17}) {
                SCOPED_TRACE("row " + std::to_string(row) + " first " + std::to_string(first) +
                             " count " + std::to_string(count));
                // Exactly the bytes that hold count pixels, so any read beyond them is caught.
                std::vector<uint8_t> src(count > 0 ? packedBytes(kind(), count) : 0);
                for (auto& b : src) {
                    b = static_cast<uint8_t>(rng());
                }
                t.context->putRow(row, first, count, src.empty() ? &sentinel : src.data());
                if (count > 0) {
                    ref.putRow(row, first, count, src.data());
                }
                expectImage(*t.image, ref);
                if (testing::Test::HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

TEST_P(ImageGridTest, ClearRestoresTheFillValue)
{
    TestImage t(kind(), size());
    Reference ref(kind().type, size());
    for (int64_t r = 0; r < size().height; ++r) {
        for (int64_t c = 0; c < size().width; c += 2) {
            put(*t.context, kind().type, c, r, 0xFFFFFFFF);
        }
    }
    t.image->clear();
    expectImage(*t.image, ref);

    // A fill value other than zero is written into every pixel.
    const uint32_t fills[] = {1, 0x7E, 0x80FF0102};
    Img::ImagePixel fill(kind().type);
    fill.setValue(fills[kind().type == PixelType::Bit1     ? 0
                        : kind().type == PixelType::Index8 ? 1
                                                           : 2]);
    ASSERT_TRUE(t.image->setFillValue(fill));
    t.image->clear();
    ref.fill(fill.value());
    expectImage(*t.image, ref, false);

    // And back to zero, padding included.
    fill.setToZero();
    ASSERT_TRUE(t.image->setFillValue(fill));
    t.image->clear();
    ref.fill(0);
    expectImage(*t.image, ref);
}

TEST_P(ImageGridTest, RowProviderDeliversRegionsFromTheTop)
{
    TestImage t(kind(), size());
    const int64_t w = size().width;
    const int64_t h = size().height;
    std::mt19937 rng(static_cast<unsigned>(w + h * 3 + kind().bits));
    for (int64_t r = 0; r < h; ++r) {
        for (int64_t c = 0; c < w; ++c) {
            put(*t.context, kind().type, c, r, static_cast<uint32_t>(rng()));
        }
    }
    // Every region of the image: starts inside bytes of 1-bit rows included.
    for (int64_t r0 = 0; r0 < h; ++r0) {
        for (int64_t c0 = 0; c0 < w; ++c0) {
            const Img::Size region{w - c0, h - r0};
            auto provider = t.image->createRowProvider(region, Img::Point{c0, r0});
            ASSERT_NE(provider, nullptr);
            EXPECT_EQ(provider->rowLength(), region.width);
            EXPECT_EQ(provider->rowBytes(), packedBytes(kind(), region.width));
            std::vector<uint8_t> buffer(provider->rowBytes());
            for (int64_t i = 0; i < region.height; ++i) {
                ASSERT_EQ(provider->rowsLeft(), region.height - i);
                // Alternate between the two ways of reading a row.
                const uint8_t* row = nullptr;
                if (i % 2 == 0) {
                    row = provider->nextRow();
                } else {
                    ASSERT_TRUE(provider->readRow(buffer.data(), buffer.size()));
                    row = buffer.data();
                }
                ASSERT_NE(row, nullptr);
                for (int64_t c = 0; c < region.width; ++c) {
                    ASSERT_EQ(packedPixel(kind().type, row, static_cast<uint64_t>(c)),
                              readPixel(*t.image, c0 + c, r0 + i))
                        << "region at " << c0 << "," << r0 << " pixel " << c << " row " << i;
                }
            }
            EXPECT_EQ(provider->rowsLeft(), 0);
            EXPECT_EQ(provider->nextRow(), nullptr);
            EXPECT_FALSE(provider->readRow(buffer.data(), buffer.size()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(KindsAndOddSizes, ImageGridTest, testing::ValuesIn(allKindsAndSizes()),
                         caseName);

// ---- One-bit rows in detail ----

TEST(OneBitRowTest, NegativeFirstColumnShiftsTheSourceBits)
{
    TestImage t(kKinds[0], {11, 1});
    const uint8_t ones[] = {0xFF, 0xFF};
    t.context->putRow(0, 0, 11, ones);
    ASSERT_EQ(t.image->row(0)[0], 0xFF);
    ASSERT_EQ(t.image->row(0)[1], 0xE0); // columns 8 to 10; the padding bits stay clear

    // Source pixels 3 to 11 (1,0,0,1,1,0,1,0 and 0) land on columns 0 to 8; 9 and 10 keep theirs.
    const uint8_t src[] = {0b1011'0011, 0b0100'0000};
    t.context->putRow(0, -3, 12, src);
    EXPECT_EQ(t.image->row(0)[0], 0x9A);
    EXPECT_EQ(t.image->row(0)[1], 0x60);
}

TEST(OneBitRowTest, PartialBytesKeepTheirNeighbours)
{
    TestImage t(kKinds[0], {11, 1});
    const uint8_t run[] = {0b1010'0000};
    t.context->putRow(0, 5, 4, run); // columns 5 to 8: 1, 0, 1, 0
    EXPECT_EQ(t.image->row(0)[0], 0x05);
    EXPECT_EQ(t.image->row(0)[1], 0x00);
    const uint8_t ones[] = {0xFF};
    t.context->putRow(0, 9, 8, ones); // columns 9 and 10; the rest is past the right edge
    EXPECT_EQ(t.image->row(0)[0], 0x05);
    EXPECT_EQ(t.image->row(0)[1], 0x60);
}

TEST(OneBitRowTest, PutOneSetsAndClearsMostSignificantBitFirst)
{
    TestImage t(kKinds[0], {9, 1});
    t.context->put1(0, 0, true);
    t.context->put1(7, 0, true);
    t.context->put1(8, 0, true);
    EXPECT_EQ(t.image->row(0)[0], 0x81);
    EXPECT_EQ(t.image->row(0)[1], 0x80);
    t.context->put1(0, 0, false);
    EXPECT_EQ(t.image->row(0)[0], 0x01);
}

TEST(PutRowTest, ExtremeArgumentsClipWithoutOverflow)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const Img::Size size{13, 3};
        TestImage t(kind, size);
        Reference ref(kind.type, size);
        // A source long enough for 5 skipped pixels and a whole row, all pixels set.
        std::vector<uint8_t> src(packedBytes(kind, 5 + size.width), 0xFF);
        t.context->putRow(0, INT64_MIN, INT64_MAX, src.data()); // ends at column -1
        t.context->putRow(0, INT64_MAX, INT64_MAX, src.data());
        t.context->putRow(0, size.width, INT64_MAX, src.data());
        t.context->putRow(INT64_MIN, 0, 5, src.data());
        t.context->putRow(INT64_MAX, 0, 5, src.data());
        t.context->putRow(0, 0, INT64_MIN, src.data());
        t.context->putRow(0, 0, 5, nullptr);
        expectImage(*t.image, ref);

        // From column -5 with an endless count: skips 5 source pixels, stops at the right edge.
        t.context->putRow(1, -5, INT64_MAX, src.data());
        ref.putRow(1, -5, 5 + size.width, src.data());
        expectImage(*t.image, ref);
    }
}

// ---- Row provider ----

TEST(RowProviderTest, CountsRowsFromTheTop)
{
    TestImage t(kKinds[1], {11, 13});
    for (int64_t r = 0; r < 13; ++r) {
        t.context->put8(0, r, static_cast<uint8_t>(r + 1));
    }
    auto provider = t.image->createRowProvider(t.image->size(), Img::Point{0, 0});
    ASSERT_NE(provider, nullptr);
    for (int64_t r = 0; r < 13; ++r) {
        EXPECT_EQ(provider->rowsLeft(), 13 - r);
        const uint8_t* row = provider->nextRow();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row, t.image->row(r)); // 8-bit rows are delivered in place
        EXPECT_EQ(row[0], r + 1);
    }
    EXPECT_EQ(provider->rowsLeft(), 0);
    EXPECT_EQ(provider->nextRow(), nullptr);
}

TEST(RowProviderTest, RefusesRegionsOutsideTheImage)
{
    TestImage t(kKinds[2], {7, 5});
    struct Case
    {
        Img::Size size;
        Img::Point start;
    };
    const Case refused[] = {
        {{7, 5}, {1, 0}},         {{7, 5}, {0, 1}},        {{8, 5}, {0, 0}},
        {{7, 6}, {0, 0}},         {{1, 1}, {-1, 0}},       {{1, 1}, {0, -1}},
        {{-1, 1}, {0, 0}},        {{1, -1}, {0, 0}},       {{1, 1}, {INT64_MAX, 0}},
        {{INT64_MAX, 1}, {1, 0}}, {{1, INT64_MAX}, {0, 1}}};
    for (const Case& c : refused) {
        SCOPED_TRACE(std::to_string(c.size.width) + "x" + std::to_string(c.size.height) + " at " +
                     std::to_string(c.start.column) + "," + std::to_string(c.start.row));
        EXPECT_EQ(t.image->createRowProvider(c.size, c.start), nullptr);
    }
    // An empty region is inside, even at the far edge, and has no rows.
    auto empty = t.image->createRowProvider({0, 0}, {7, 5});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->rowsLeft(), 0);
    EXPECT_EQ(empty->nextRow(), nullptr);
}

TEST(RowProviderTest, ReadRowRefusesASmallBufferWithoutDeliveringARow)
{
    TestImage t(kKinds[2], {3, 2});
    auto provider = t.image->createRowProvider(t.image->size(), {0, 0});
    ASSERT_NE(provider, nullptr);
    std::vector<uint8_t> buffer(12);
    EXPECT_FALSE(provider->readRow(buffer.data(), 11));
    EXPECT_EQ(provider->rowsLeft(), 2);
    EXPECT_TRUE(provider->readRow(buffer.data(), buffer.size()));
    EXPECT_EQ(provider->rowsLeft(), 1);
}

bool pageMapReadable()
{
    // The page map only answers reads of whole 8-byte entries, so no buffered stream here.
    const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    uint64_t entry = 0;
    const bool ok = fd >= 0 && pread(fd, &entry, sizeof entry, 0) == sizeof entry;
    if (fd >= 0) {
        close(fd);
    }
    return ok;
}

TEST(RowProviderTest, RowsNeverWrittenComeFromTheZeroRow)
{
    if (!pageMapReadable()) {
        GTEST_SKIP() << "without the page map every row is read from the image itself";
    }
    // Rows of a page each (1024 x 4 bytes), so that every row has pages of its own.
    TestImage t(kKinds[2], {1024, 6});
    ASSERT_EQ(t.image->stride(), 4096u);
    const uint8_t* zero = t.image->row(0);
    for (int64_t r = 1; r < 6; ++r) {
        EXPECT_EQ(t.image->row(r), zero) << "row " << r;
    }
    t.context->put32(1000, 3, 0x01020304);
    EXPECT_NE(t.image->row(3), zero);
    EXPECT_EQ(readPixel(*t.image, 1000, 3), 0x01020304u);
    EXPECT_EQ(t.image->row(2), zero);
    EXPECT_EQ(t.image->row(4), zero);
    t.image->clear();
    EXPECT_EQ(t.image->row(3), zero);
    EXPECT_TRUE(std::all_of(zero, zero + t.image->stride(), [](uint8_t b) { return b == 0; }));

    // 1-bit rows of two pages each, read from column 3: a written row carries its pixel shifted,
    // the rows around it are clear.
    TestImage bits(kKinds[0], {65536, 3});
    bits.context->put1(4 + 40000, 1, true);
    auto provider = bits.image->createRowProvider({65530, 3}, {3, 0});
    ASSERT_NE(provider, nullptr);
    for (int64_t r = 0; r < 3; ++r) {
        const uint8_t* row = provider->nextRow();
        ASSERT_NE(row, nullptr);
        for (uint64_t c = 0; c < 65530; ++c) {
            ASSERT_EQ(packedPixel(PixelType::Bit1, row, c), r == 1 && c == 40001 ? 1u : 0u)
                << "row " << r << " pixel " << c;
        }
    }
}

TEST(RowProviderTest, RowsWrittenBetweenReadsAreSeen)
{
    if (!pageMapReadable()) {
        GTEST_SKIP() << "without the page map every row is read from the image itself";
    }
    // Rows of a page each, more of them than one look at the page map follows ahead (512 pages),
    // read after each change: what reading learnt of the pages must never hide a row written
    // later, nor outlive a clear.
    TestImage t(kKinds[2], {1024, 2000});
    ASSERT_EQ(t.image->stride(), 4096u);
    std::vector<uint32_t> line(1024, 0x0A0B0C0D);
    auto expectRows = [&](const std::vector<int64_t>& written, const char* when) {
        SCOPED_TRACE(when);
        const uint8_t* zero = nullptr;
        for (int64_t r = 0; r < 2000; ++r) {
            const bool isWritten = std::find(written.begin(), written.end(), r) != written.end();
            const uint8_t* row = t.image->row(r);
            ASSERT_EQ(readPixel(*t.image, 1023, r), isWritten ? 0x0A0B0C0Du : 0u) << "row " << r;
            if (!isWritten) {
                zero = zero ? zero : row;
                ASSERT_EQ(row, zero) << "row " << r;
            }
        }
    };
    std::vector<int64_t> written;
    for (int64_t r = 0; r < 1200; ++r) {
        if (r != 700) {
            t.context->putRow(r, 0, 1024, line.data());
            written.push_back(r);
        }
    }
    expectRows(written, "a run with one row left out");
    for (int64_t r : {700, 1200, 1999}) {
        t.context->putRow(r, 0, 1024, line.data());
        written.push_back(r);
    }
    expectRows(written, "rows written after the rows were read");
    t.image->clear();
    expectRows({}, "cleared");
    t.context->putRow(5, 0, 1024, line.data());
    expectRows({5}, "written after the clear");
}

// ---- Ownership ----

TEST(OwnershipTest, DestroyedImageDetachesContextsAndProviders)
{
    TestImage t(kKinds[2], {5, 4});
    auto second = t.image->createContext(Img::AccessMode::Write, 4);
    auto provider = t.image->createRowProvider(t.image->size(), {0, 0});
    ASSERT_NE(second, nullptr);
    ASSERT_NE(provider, nullptr);
    t.context->put32(1, 1, 0x11223344);
    second.reset(); // a borrower may also go first
    t.image.reset();

    // The pixels are unmapped: these must be dropped, not written (a write would fault).
    t.context->put32(1, 1, 0xFFFFFFFF);
    t.context->put1(0, 0, true);
    t.context->put8(0, 0, 1);
    const uint32_t row[5] = {1, 2, 3, 4, 5};
    t.context->putRow(0, 0, 5, row);
    EXPECT_EQ(provider->rowsLeft(), 0);
    EXPECT_EQ(provider->nextRow(), nullptr);
    t.context.reset();
    provider.reset();
}

// ---- Descriptions and palettes ----

TEST(PaletteTest, ImageHandsBackThePaletteColours)
{
    std::vector<Img::RgbaColor> colors(256);
    for (int k = 0; k < 256; ++k) {
        colors[k] = {static_cast<uint8_t>(k), static_cast<uint8_t>(255 - k),
                     static_cast<uint8_t>(k * 7), static_cast<uint8_t>(k == 254 ? 0 : 255)};
    }
    std::unique_ptr<Img::Image> image;
    {
        const Img::RgbPaletteModel model(colors);
        ASSERT_TRUE(model.isValid());
        EXPECT_EQ(model.pixelType(), PixelType::Index8);
        Img::ImagePixel zero(model.pixelType());
        zero.setToZero();
        image = std::make_unique<Img::Image>(Img::Size{9, 3}, &model, zero, 5);
    } // the model goes before the image, as the driver deletes it
    ASSERT_TRUE(image->isValid());
    EXPECT_EQ(image->pixelType(), PixelType::Index8);
    EXPECT_EQ(image->bitsPerPixel(), 8);
    ASSERT_EQ(image->palette().size(), 256u);
    EXPECT_TRUE(std::equal(colors.begin(), colors.end(), image->palette().begin()));
    auto context = image->createContext(Img::AccessMode::Write, 4);
    ASSERT_NE(context, nullptr);
    context->put8(8, 2, 254);
    EXPECT_EQ(image->row(2)[8], 254);
    EXPECT_TRUE(image->palette().empty() == false);
}

TEST(PaletteTest, PlainModelsHaveNoPalette)
{
    TestImage t(kKinds[2], {2, 2});
    EXPECT_TRUE(t.image->palette().empty());
}

TEST(ImagePixelTest, KeepsWhatItsKindHolds)
{
    Img::ImagePixel bit(PixelType::Bit1);
    bit.setValue(6);
    EXPECT_EQ(bit.value(), 1u);
    Img::ImagePixel index(PixelType::Index8);
    index.setValue(0x1234);
    EXPECT_EQ(index.value(), 0x34u);
    Img::ImagePixel rgba(PixelType::Rgba32);
    rgba.setValue(0xFF000001);
    EXPECT_EQ(rgba.value(), 0xFF000001u);
    rgba.setToZero();
    EXPECT_TRUE(rgba.isZero());
}

TEST(ImageTest, FillValueOfAnotherKindIsRefused)
{
    TestImage t(kKinds[1], {4, 4});
    Img::ImagePixel other(PixelType::Rgba32);
    other.setValue(7);
    EXPECT_FALSE(t.image->setFillValue(other));
    t.image->clear();
    EXPECT_EQ(t.image->row(0)[0], 0);
}

TEST(ImageTest, ZeroPixelOtherThanZeroFillsTheNewImage)
{
    const Img::DataModel model(3, 1, 8);
    Img::ImagePixel zero(PixelType::Index8);
    zero.setValue(9);
    const Img::Image image({5, 3}, &model, zero, 5);
    ASSERT_TRUE(image.isValid());
    Reference ref(PixelType::Index8, {5, 3});
    ref.fill(9);
    expectImage(image, ref, false);
}

TEST(ImageTest, OnlyWriteContextsAreMade)
{
    TestImage t(kKinds[0], {4, 4});
    EXPECT_EQ(t.image->createContext(static_cast<Img::AccessMode>(0), 4), nullptr);
    EXPECT_NE(t.image->createContext(Img::AccessMode::Write, 0), nullptr);
}

TEST(ImageTest, ImpossibleImagesFailCleanly)
{
    const Img::DataModel rgb(3, 3, 32);
    const Img::DataModel bitonal(3, 0, 1);
    const Img::DataModel mismatched(3, 0, 8);
    const Img::DataModel unsupported(3, 2, 16);
    const std::vector<Img::RgbaColor> none;
    const std::vector<Img::RgbaColor> tooMany(257);
    const Img::RgbPaletteModel emptyPalette(none);
    const Img::RgbPaletteModel bigPalette(tooMany);
    EXPECT_FALSE(mismatched.isValid());
    EXPECT_FALSE(unsupported.isValid());
    EXPECT_FALSE(emptyPalette.isValid());
    EXPECT_FALSE(bigPalette.isValid());

    struct Case
    {
        const char* what;
        const Img::DataModel* model;
        PixelType zeroType;
        Img::Size size;
    };
    const int64_t huge = int64_t{1} << 40;
    const int64_t big = int64_t{1} << 24;
    const Case cases[] = {
        {"no data model", nullptr, PixelType::Rgba32, {4, 4}},
        {"code and bits disagree", &mismatched, PixelType::None, {4, 4}},
        {"unsupported depth", &unsupported, PixelType::None, {4, 4}},
        {"empty palette", &emptyPalette, PixelType::Index8, {4, 4}},
        {"257 colours", &bigPalette, PixelType::Index8, {4, 4}},
        {"zero pixel of another kind", &rgb, PixelType::Index8, {4, 4}},
        {"no columns", &rgb, PixelType::Rgba32, {0, 4}},
        {"no rows", &rgb, PixelType::Rgba32, {4, 0}},
        {"negative width", &rgb, PixelType::Rgba32, {-4, 4}},
        {"negative height", &rgb, PixelType::Rgba32, {4, -4}},
        {"byte count overflows", &rgb, PixelType::Rgba32, {huge, huge}},
        {"row bits overflow", &rgb, PixelType::Rgba32, {INT64_MAX, 1}},
        {"1 PiB cannot be mapped", &rgb, PixelType::Rgba32, {big, big}},
        {"2^60 bytes of one row", &bitonal, PixelType::Bit1, {INT64_MAX, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Img::ImagePixel zero(c.zeroType);
        Img::Image image(c.size, c.model, zero, 5);
        EXPECT_FALSE(image.isValid());
        EXPECT_FALSE(image.hasImplementation());
        EXPECT_EQ(image.createContext(Img::AccessMode::Write, 4), nullptr);
        EXPECT_EQ(image.createRowProvider({1, 1}, {0, 0}), nullptr);
        EXPECT_EQ(image.row(0), nullptr);
        image.clear(); // nothing to clear, nothing to crash
    }
}

// ---- Memory ----

// Resident memory of this process in bytes.
uint64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0;
    uint64_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

bool strictOvercommit()
{
    std::ifstream mode("/proc/sys/vm/overcommit_memory");
    int value = 0;
    return (mode >> value) && value == 2;
}

constexpr uint64_t kMiB = uint64_t{1} << 20;

TEST(MemoryTest, HugeBlankImageCostsNothingUntilDrawnOn)
{
    if (strictOvercommit()) {
        GTEST_SKIP() << "strict overcommit accounting charges the whole mapping up front";
    }
    if (!pageMapReadable()) {
        GTEST_SKIP() << "without the page map, kernels that commit pages on read commit every row";
    }
    // The band image of an A0 page at 720 dpi in 32 bits (one column and row more than the page).
    const Img::Size size{23841, 33705};
    const uint64_t before = residentBytes();
    TestImage t(kKinds[2], size);
    ASSERT_TRUE(t.image->isValid());
    ASSERT_NE(t.context, nullptr);
    const uint64_t imageBytes = t.image->stride() * static_cast<uint64_t>(size.height);
    ASSERT_GT(imageBytes, uint64_t{3'200'000'000});

    const int64_t w = size.width;
    const int64_t h = size.height;
    const struct
    {
        int64_t column;
        int64_t row;
        uint32_t value;
    } corners[] = {{0, 0, 0x11111111},
                   {w - 1, 0, 0x22222222},
                   {0, h - 1, 0x33333333},
                   {w - 1, h - 1, 0x44444444}};
    for (const auto& c : corners) {
        t.context->put32(c.column, c.row, c.value);
        t.context->put32(c.column + (c.column == 0 ? -1 : 1), c.row, 0xFFFFFFFF); // outside
    }
    for (const auto& c : corners) {
        EXPECT_EQ(readPixel(*t.image, c.column, c.row), c.value);
    }

    // Read every row through a provider (first and last pixel) and a band of rows in full:
    // untouched rows read as zero and commit nothing.
    auto provider = t.image->createRowProvider(size, {0, 0});
    ASSERT_NE(provider, nullptr);
    int64_t rows = 0;
    while (const uint8_t* row = provider->nextRow()) {
        const uint32_t left = packedPixel(PixelType::Rgba32, row, 0);
        const uint32_t right = packedPixel(PixelType::Rgba32, row, static_cast<uint64_t>(w - 1));
        const bool edge = rows == 0 || rows == h - 1;
        ASSERT_EQ(left != 0, edge) << "row " << rows;
        ASSERT_EQ(right != 0, edge) << "row " << rows;
        ++rows;
    }
    EXPECT_EQ(rows, h);
    for (int64_t r = h / 2; r < h / 2 + 256; ++r) {
        const uint8_t* row = t.image->row(r);
        ASSERT_TRUE(std::all_of(row, row + t.image->rowBytes(), [](uint8_t b) { return b == 0; }));
    }
    const uint64_t after = residentBytes();
    EXPECT_LT(after - std::min(after, before), 64 * kMiB) << "of an image of " << imageBytes;

    t.image->clear();
    for (const auto& c : corners) {
        EXPECT_EQ(readPixel(*t.image, c.column, c.row), 0u);
    }
}

TEST(MemoryTest, ClearWithZeroGivesTheMemoryBack)
{
    if (strictOvercommit()) {
        GTEST_SKIP() << "strict overcommit accounting charges the whole mapping up front";
    }
    const Img::Size size{4096, 4096}; // 64 MiB in 32 bits
    TestImage t(kKinds[2], size);
    ASSERT_TRUE(t.image->isValid());
    const uint64_t before = residentBytes();
    std::vector<uint32_t> line(static_cast<std::size_t>(size.width), 0x01020304);
    for (int64_t r = 0; r < size.height; ++r) {
        t.context->putRow(r, 0, size.width, line.data());
    }
    const uint64_t drawn = residentBytes();
    EXPECT_GT(drawn - std::min(drawn, before), 48 * kMiB);
    t.image->clear();
    const uint64_t cleared = residentBytes();
    EXPECT_LT(cleared - std::min(cleared, before), 16 * kMiB);
    EXPECT_EQ(readPixel(*t.image, 100, 100), 0u);
}

} // namespace
