// Host imaging library stand-in (HImaging): in-memory images of one pixel kind, written through a
// context and read row by row.
//
// Pixel kinds (bits-per-pixel codes as the library numbers them):
//   code 0, 1 bit:   packed rows, pixel k of a row is bit 7 - (k mod 8) of byte k div 8 (most
//                    significant bit first);
//   code 1, 8 bits:  one byte per pixel (a palette index in a palette image);
//   code 3, 32 bits: four bytes per pixel, byte 0 red, byte 1 green, byte 2 blue, byte 3 alpha.
// Rows are stored from the top (row 0) down, each `stride()` bytes apart.
//
// Storage: every image is one private anonymous mapping made without reserving swap space, so
// pages that were never written cost no memory and a blank image of a whole large sheet (several
// gigabytes) is cheap until it is drawn on. Clearing to a zero fill value gives the pages back to
// the kernel. Reading must not undo this: some kernels commit a private page on its first read, not
// only on its first write. So the read side (`row`, `RowProvider`) asks the kernel whether a row's
// pages were ever written (residency first, the page map for pages that are not resident) and
// serves rows that were not from one shared zero row of the image; when the page map cannot be
// read, rows are read from the mapping as they stand. Sizes and offsets are 64-bit throughout.
//
// Ownership rule: an image owns its pixels; an `ImageContext` (writes) and a `RowProvider` (reads)
// only borrow them. Destroying an image detaches every context and provider still alive: a detached
// context has empty bounds, so all its writes are dropped, and a detached provider has no rows
// left. A write or read through them can therefore never reach freed memory. Pointers returned by
// `row` or `RowProvider::nextRow` are only valid while the image lives.
//
// Errors: no operation throws. An image that cannot be made (missing or inconsistent description,
// empty or impossible size, mapping refused) reports itself invalid and gives no context and no row
// provider; writes outside an image are ignored.
//
// Threads: an image and its contexts and providers belong to one thread at a time; independent
// images may be used on independent threads.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

static_assert(sizeof(std::size_t) == 8, "images need 64-bit sizes");
static_assert(std::endian::native == std::endian::little,
              "32-bit pixel values are stored in memory order: byte 0 (red) is the low byte");

namespace Img {

class Image;

// Size of an image or of a region, in pixels.
struct Size
{
    int64_t width = 0;
    int64_t height = 0;
};

// A pixel position: column 0 is the left edge, row 0 the top row.
struct Point
{
    int64_t column = 0;
    int64_t row = 0;
};

// Pixel kind; the values are the bits-per-pixel codes. `None` marks an inconsistent description.
enum class PixelType : int32_t
{
    None = -1,
    Bit1 = 0,
    Index8 = 1,
    Rgba32 = 3
};

// One palette colour.
struct RgbaColor
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    friend bool operator==(const RgbaColor&, const RgbaColor&) = default;
};

// Access modes of `Image::createContext`.
enum class AccessMode : int32_t
{
    Write = 1
};

// Description of the pixels of an image. The image copies what it needs, so the model may be
// deleted once the image is made.
class DataModel
{
public:
    // dataType is the caller's data type code: kept and reported, it does not change the storage.
    // The bits-per-pixel code and the bits per pixel must agree (0 and 1, 1 and 8, 3 and 32);
    // any other pair makes an invalid model (pixel type None).
    DataModel(int32_t dataType, int32_t bitsPerPixelCode, int32_t bitsPerPixel) noexcept;
    virtual ~DataModel() = default;

    int32_t dataType() const noexcept { return dataType_; }
    int32_t bitsPerPixelCode() const noexcept { return bitsPerPixelCode_; }
    int32_t bitsPerPixel() const noexcept { return bitsPerPixel_; }
    PixelType pixelType() const noexcept { return pixelType_; }
    bool isValid() const noexcept { return pixelType_ != PixelType::None; }
    // The palette colours; empty for a model without a palette.
    virtual std::span<const RgbaColor> palette() const noexcept { return {}; }

protected:
    DataModel(const DataModel&) = default;
    DataModel& operator=(const DataModel&) = default;
    void invalidate() noexcept { pixelType_ = PixelType::None; }

private:
    int32_t dataType_;
    int32_t bitsPerPixelCode_;
    int32_t bitsPerPixel_;
    PixelType pixelType_;
};

// 8-bit indexes over a palette of up to 256 RGBA colours. Fewer than 1 or more than 256 colours
// make an invalid model. Its data type code is 0.
class RgbPaletteModel : public DataModel
{
public:
    static constexpr std::size_t kMaxColors = 256;

    explicit RgbPaletteModel(std::span<const RgbaColor> colors) noexcept;

    std::span<const RgbaColor> palette() const noexcept override
    {
        return {colors_.data(), count_};
    }

private:
    std::array<RgbaColor, kMaxColors> colors_{};
    std::size_t count_ = 0;
};

// One pixel value of a given kind: 1 bit 0 or 1; 8 bits an index; 32 bits the four bytes in memory
// order (red in the low byte). A new pixel is zero.
class ImagePixel
{
public:
    explicit ImagePixel(PixelType type) noexcept : type_(type) {}

    void setToZero() noexcept { value_ = 0; }
    // Keeps what the kind can hold: any non-zero bit is 1, an index keeps its low byte.
    void setValue(uint32_t value) noexcept;
    uint32_t value() const noexcept { return value_; }
    PixelType type() const noexcept { return type_; }
    bool isZero() const noexcept { return value_ == 0; }

private:
    PixelType type_;
    uint32_t value_ = 0;
};

namespace detail {

// Something that borrows an image's pixels. The image keeps its borrowers in an intrusive list (no
// allocation) and detaches them when it is destroyed.
class ImageBorrower
{
protected:
    ImageBorrower() = default;
    ~ImageBorrower() = default;
    ImageBorrower(const ImageBorrower&) = delete;
    ImageBorrower& operator=(const ImageBorrower&) = delete;

    // Forget the image's pixels; called by the image's destructor.
    virtual void detachPixels() noexcept = 0;
    void attachTo(Image& image) noexcept;
    void unlink() noexcept;
    // The image borrowed from; null once detached.
    Image* borrowedImage() const noexcept { return image_; }

private:
    friend class Img::Image;
    Image* image_ = nullptr;
    ImageBorrower* prev_ = nullptr;
    ImageBorrower* next_ = nullptr;
};

// Copies count packed 1-bit pixels from bit srcBit of src to bit dstBit of dst (most significant
// bit first). Bits of dst outside the run keep their values; src is read only in the bytes that
// hold the run.
void copyBits(uint8_t* dst, uint64_t dstBit, const uint8_t* src, uint64_t srcBit,
              uint64_t count) noexcept;

} // namespace detail

// Write access to an image. Pixel writes are inline: one unsigned bounds compare pair and a store.
// Coordinates outside the image, and writes of a kind other than the image's (put8 on a 1-bit
// image, ...), are ignored: the bounds of the other kinds are empty.
class ImageContext final : private detail::ImageBorrower
{
public:
    ~ImageContext();

    // Sets (bit true) or clears the pixel of a 1-bit image.
    void put1(int64_t column, int64_t row, bool bit) noexcept
    {
        if (static_cast<uint64_t>(column) < width1_ && static_cast<uint64_t>(row) < height_) {
            const uint64_t c = static_cast<uint64_t>(column);
            uint8_t* p = pixels_ + static_cast<uint64_t>(row) * stride_ + (c >> 3);
            const uint8_t mask = static_cast<uint8_t>(0x80u >> (c & 7u));
            *p = bit ? static_cast<uint8_t>(*p | mask) : static_cast<uint8_t>(*p & ~mask);
        }
    }

    // Writes the index of an 8-bit image.
    void put8(int64_t column, int64_t row, uint8_t index) noexcept
    {
        if (static_cast<uint64_t>(column) < width8_ && static_cast<uint64_t>(row) < height_) {
            pixels_[static_cast<uint64_t>(row) * stride_ + static_cast<uint64_t>(column)] = index;
        }
    }

    // Writes the value of a 32-bit image (memory order: red in the low byte, alpha in the high).
    void put32(int64_t column, int64_t row, uint32_t value) noexcept
    {
        if (static_cast<uint64_t>(column) < width32_ && static_cast<uint64_t>(row) < height_) {
            std::memcpy(pixels_ + static_cast<uint64_t>(row) * stride_ +
                            static_cast<uint64_t>(column) * 4u,
                        &value, 4);
        }
    }

    // A block of `columns` x `rows` pixels with its top left pixel at (column, row), for a writer
    // that fills it through row pointers after one bounds test: the address of the top left pixel
    // when the whole block lies inside a 32-bit (block32) or 8-bit (block8) image, else null (also
    // for an empty block and for an image of the other kinds). Row k of the block starts stride()
    // x k bytes after it; the pointer stays valid while the context is attached.
    uint8_t* block32(int64_t column, int64_t row, int64_t columns, int64_t rows) const noexcept
    {
        if (!holds(width32_, column, row, columns, rows)) {
            return nullptr;
        }
        return pixels_ + static_cast<uint64_t>(row) * stride_ + static_cast<uint64_t>(column) * 4u;
    }
    uint8_t* block8(int64_t column, int64_t row, int64_t columns, int64_t rows) const noexcept
    {
        if (!holds(width8_, column, row, columns, rows)) {
            return nullptr;
        }
        return pixels_ + static_cast<uint64_t>(row) * stride_ + static_cast<uint64_t>(column);
    }
    // Bytes from one row of the image to the next.
    std::size_t stride() const noexcept { return stride_; }

    // Copies count pixels of one packed row of the image's kind (1-bit rows from bit 7 of byte 0)
    // to columns firstColumn .. firstColumn + count - 1 of the row. Note the row comes first. The
    // run is clipped to the image: pixels left of column 0 or right of the last column are skipped
    // (their source pixels are not read), and a row outside the image or a count of 0 or less
    // writes nothing.
    void putRow(int64_t row, int64_t firstColumn, int64_t count, const void* pixels) noexcept;

private:
    friend class Image;
    explicit ImageContext(Image& image) noexcept;
    void detachPixels() noexcept override;
    // Whether columns `column` to `column + columns - 1` of an image `width` wide and rows `row` to
    // `row + rows - 1` are all inside it (and the block is not empty). Unsigned compares: a
    // negative position or size fails, and no sum can overflow.
    bool holds(uint64_t width, int64_t column, int64_t row, int64_t columns,
               int64_t rows) const noexcept
    {
        const auto c = static_cast<uint64_t>(column), r = static_cast<uint64_t>(row);
        const auto w = static_cast<uint64_t>(columns), h = static_cast<uint64_t>(rows);
        return c < width && r < height_ && w - 1u < width - c && h - 1u < height_ - r;
    }

    uint8_t* pixels_ = nullptr;
    std::size_t stride_ = 0;
    // The width of the image's own kind, 0 for the other two.
    uint64_t width1_ = 0;
    uint64_t width8_ = 0;
    uint64_t width32_ = 0;
    uint64_t height_ = 0;
};

// Reads the rows of a region of an image from the top, one per request.
class RowProvider final : private detail::ImageBorrower
{
public:
    ~RowProvider();

    // Rows not yet delivered.
    int64_t rowsLeft() const noexcept { return rowsLeft_; }
    // Pixels per delivered row (the region's width).
    int64_t rowLength() const noexcept { return rowLength_; }
    // Bytes of one delivered row. In a 1-bit row the bits after the last pixel may hold anything.
    std::size_t rowBytes() const noexcept { return rowBytes_; }

    // Delivers the next row and returns its pixels, or null when no row is left. The pointer is
    // into the image itself, except for a row that was never written (the image's zero row) and
    // for a 1-bit region that starts inside a byte (shifted into the provider's own buffer). It
    // stays valid until the next request and while the image lives. Reading rows that were never
    // written does not commit memory.
    const uint8_t* nextRow() noexcept;
    // Copies the next row into buffer (rowBytes() bytes). False, without delivering a row, when no
    // row is left or the buffer is smaller than rowBytes().
    bool readRow(void* buffer, std::size_t bufferSize) noexcept;

private:
    friend class Image;
    RowProvider(Image& image, const Size& size, const Point& start,
                std::unique_ptr<uint8_t[]> shiftBuffer) noexcept;
    void detachPixels() noexcept override;

    uint64_t nextRow_ = 0;    // image row of the next delivery
    uint64_t byteOffset_ = 0; // first byte of the region within a row
    unsigned bitShift_ = 0;   // 1 bit: the region's first pixel within its byte
    int64_t rowLength_ = 0;
    std::size_t rowBytes_ = 0;
    int64_t rowsLeft_ = 0;
    std::unique_ptr<uint8_t[]> shiftBuffer_;
};

// An image of one pixel kind.
class Image
{
public:
    // Makes an image of the given size and kind holding zeroPixel everywhere, which also becomes
    // its fill value. A zero pixel of value 0 costs no writes. The image is invalid when the model
    // is missing or invalid, the zero pixel is of another kind, a side is below 1, the size does
    // not fit 64-bit byte counts, or the memory cannot be mapped. The storage is not tiled;
    // tileSize is accepted for callers that pass one and changes nothing.
    Image(const Size& size, const DataModel* model, const ImagePixel& zeroPixel,
          int32_t tileSize) noexcept;
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // True when the pixel storage was made.
    bool hasImplementation() const noexcept { return pixels_ != nullptr; }
    // True when the image has its storage and a consistent description; only a valid image gives
    // contexts and row providers.
    bool isValid() const noexcept { return pixels_ != nullptr && pixelType_ != PixelType::None; }

    // The size given at creation (also for an invalid image).
    Size size() const noexcept { return size_; }
    int64_t width() const noexcept { return size_.width; }
    int64_t height() const noexcept { return size_.height; }
    PixelType pixelType() const noexcept { return pixelType_; }
    int32_t dataType() const noexcept { return dataType_; }
    int32_t bitsPerPixel() const noexcept { return bitsPerPixel_; }
    // The palette colours of a palette image; empty otherwise.
    std::span<const RgbaColor> palette() const noexcept { return {palette_.data(), paletteSize_}; }

    // The pixel that clear() writes. A pixel of another kind is refused (false).
    bool setFillValue(const ImagePixel& pixel) noexcept;
    const ImagePixel& fillValue() const noexcept { return fillValue_; }
    // Sets every pixel to the fill value. With a zero fill value the memory goes back to the
    // kernel instead of being written.
    void clear() noexcept;

    // Write access (mode Write); option is accepted for callers that pass one and changes nothing.
    // Null for an invalid image, another mode, or when the context cannot be allocated.
    std::unique_ptr<ImageContext> createContext(AccessMode mode, int32_t option) noexcept;
    // Rows of the region of the given size whose top left pixel is start, delivered from the top.
    // Null for an invalid image, a region not wholly inside the image, or when allocation fails.
    std::unique_ptr<RowProvider> createRowProvider(const Size& size, const Point& start) noexcept;

    // Direct row access: bytes between the rows of the storage (a multiple of 8, so a row can be
    // read in whole 32- or 64-bit words up to the stride), bytes holding the pixels of one row,
    // and row r (null outside the image). A row that was never written comes from the image's
    // zero row, so ask for every row with row(r) rather than stepping by the stride, and ask again
    // after writing to it. The pointer stays valid while the image lives.
    std::size_t stride() const noexcept { return stride_; }
    std::size_t rowBytes() const noexcept { return rowBytes_; }
    const uint8_t* row(int64_t r) const noexcept;

private:
    friend class ImageContext;
    friend class RowProvider;
    friend class detail::ImageBorrower;

    // bytes bytes of row r from byte offset on: in the mapping, or the zero row when none of the
    // pages holding them was ever written.
    const uint8_t* readable(uint64_t r, uint64_t offset, std::size_t bytes) const noexcept;

    Size size_;
    PixelType pixelType_ = PixelType::None;
    int32_t dataType_ = 0;
    int32_t bitsPerPixel_ = 0;
    std::array<RgbaColor, RgbPaletteModel::kMaxColors> palette_{};
    std::size_t paletteSize_ = 0;
    ImagePixel fillValue_;

    uint8_t* pixels_ = nullptr;
    uint64_t rowCount_ = 0; // rows reachable through row(); 0 for an invalid image
    std::size_t rowBytes_ = 0;
    std::size_t stride_ = 0;
    std::size_t mappedBytes_ = 0;
    detail::ImageBorrower* borrowers_ = nullptr;
    // stride_ zero bytes, allocated on first need; null when that allocation failed.
    mutable uint8_t* zeroRow_ = nullptr;
    mutable bool zeroRowTried_ = false;
    // Pages (numbers of the address space) from writtenFirst_ up to, not including, writtenEnd_
    // that the kernel showed written, so that reading a drawn image asks the kernel once per
    // run of pages rather than once per row. Written pages stay written until clear() gives them
    // back, which empties the run.
    mutable uint64_t writtenFirst_ = 0;
    mutable uint64_t writtenEnd_ = 0;
};

} // namespace Img
