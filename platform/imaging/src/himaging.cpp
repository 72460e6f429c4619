// Host imaging library stand-in: image storage, clearing, contexts and row providers.
#include "himaging.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <new>

namespace Img {

namespace {

PixelType pixelTypeOf(int32_t bitsPerPixelCode, int32_t bitsPerPixel) noexcept
{
    if (bitsPerPixelCode == 0 && bitsPerPixel == 1) {
        return PixelType::Bit1;
    }
    if (bitsPerPixelCode == 1 && bitsPerPixel == 8) {
        return PixelType::Index8;
    }
    if (bitsPerPixelCode == 3 && bitsPerPixel == 32) {
        return PixelType::Rgba32;
    }
    return PixelType::None;
}

int32_t bitsOf(PixelType type) noexcept
{
    switch (type) {
    case PixelType::Bit1:
        return 1;
    case PixelType::Index8:
        return 8;
    case PixelType::Rgba32:
        return 32;
    case PixelType::None:
        break;
    }
    return 0;
}

// The page map of this process, one descriptor per thread, opened again after a fork (a descriptor
// opened before it would describe the parent). -1 when it cannot be opened.
class PageMap
{
public:
    ~PageMap()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }

    int fd() noexcept
    {
        const pid_t pid = getpid();
        if (pid != pid_) {
            if (fd_ >= 0) {
                close(fd_);
            }
            fd_ = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
            pid_ = pid;
        }
        return fd_;
    }

private:
    int fd_ = -1;
    pid_t pid_ = 0;
};

// What the kernel says of the pages first to last (page numbers of the address space):
// `untouched` only when none of them is present or swapped out (a private anonymous page in that
// state was never written, or was given back, and reads as zero); `writtenEnd` is the page after
// the run of written pages that starts at `first` (first itself when that page is untouched). When
// all of first to last were written, the run is followed ahead, up to `limit` (the mapping's last
// page), within one more look. Any doubt (the kernel cannot be asked) gives neither.
//
// NOTE: residency (mincore) is asked first, as it costs a fraction of a page-map read per page: a
// resident page is present. Only pages that are not resident are looked up in the page map, which
// also tells a page swapped out (written, and not to be read as zero) from an untouched one.
struct PageState
{
    bool untouched = false;
    uint64_t writtenEnd = 0;
};

PageState pageState(uint64_t first, uint64_t last, uint64_t limit, uint64_t pageSize) noexcept
{
    PageState state;
    state.writtenEnd = first;
    thread_local PageMap pageMap;
    const int fd = pageMap.fd();
    if (fd < 0) {
        return state;
    }
    constexpr uint64_t kPresent = uint64_t{1} << 63;
    constexpr uint64_t kSwapped = uint64_t{1} << 62;
    // One look costs a system call or two: 512 pages (2 MiB of 4 KiB pages) per look ahead.
    constexpr uint64_t kAhead = 512;
    unsigned char resident[kAhead]; // bit 0 of each: the page is resident
    uint64_t entries[kAhead];       // one 64-bit page-map entry per page
    bool anyWritten = false;
    bool runOpen = true; // every page from first up to here was written
    uint64_t page = first;
    while (page <= last || (runOpen && page <= limit && page < last + 1 + kAhead)) {
        // The row's own pages in reads of at most 64 entries, as a row of untouched pages costs
        // no more than that; the pages ahead in one read.
        const uint64_t stop =
            page <= last ? std::min(last, page + 63) : std::min(limit, last + kAhead);
        const uint64_t n = stop - page + 1;
        bool allResident =
            mincore(reinterpret_cast<void*>(page * pageSize), n * pageSize, resident) == 0;
        for (uint64_t i = 0; allResident && i < n; ++i) {
            allResident = (resident[i] & 1u) != 0;
        }
        const ssize_t want = static_cast<ssize_t>(n * sizeof(uint64_t));
        if (!allResident && pread(fd, entries, static_cast<std::size_t>(want),
                                  static_cast<off_t>(page * sizeof(uint64_t))) != want) {
            // The run found so far stands; whether the row's pages are untouched is not known.
            state.untouched = false;
            return state;
        }
        for (uint64_t i = 0; i < n; ++i) {
            const bool written = allResident || (entries[i] & (kPresent | kSwapped)) != 0;
            if (page + i <= last) {
                anyWritten = anyWritten || written;
            }
            if (runOpen) {
                if (written) {
                    state.writtenEnd = page + i + 1;
                } else {
                    runOpen = false;
                }
            }
        }
        page += n;
        // Once the run has ended, the answer is known when the row's pages are all read or one of
        // them was written: a row of untouched pages is answered without looking ahead.
        if (!runOpen && (page > last || anyWritten)) {
            break;
        }
    }
    state.untouched = !anyWritten;
    return state;
}

} // namespace

// ---- DataModel, RgbPaletteModel, ImagePixel ----

DataModel::DataModel(int32_t dataType, int32_t bitsPerPixelCode, int32_t bitsPerPixel) noexcept
    : dataType_(dataType), bitsPerPixelCode_(bitsPerPixelCode), bitsPerPixel_(bitsPerPixel),
      pixelType_(pixelTypeOf(bitsPerPixelCode, bitsPerPixel))
{
}

RgbPaletteModel::RgbPaletteModel(std::span<const RgbaColor> colors) noexcept : DataModel(0, 1, 8)
{
    if (colors.empty() || colors.size() > kMaxColors) {
        invalidate();
        return;
    }
    std::copy(colors.begin(), colors.end(), colors_.begin());
    count_ = colors.size();
}

void ImagePixel::setValue(uint32_t value) noexcept
{
    switch (type_) {
    case PixelType::Bit1:
        value_ = value != 0 ? 1u : 0u;
        break;
    case PixelType::Index8:
        value_ = value & 0xFFu;
        break;
    case PixelType::Rgba32:
        value_ = value;
        break;
    case PixelType::None:
        value_ = 0;
        break;
    }
}

// ---- Bit copies ----

namespace detail {

void copyBits(uint8_t* dst, uint64_t dstBit, const uint8_t* src, uint64_t srcBit,
              uint64_t count) noexcept
{
    if (count == 0) {
        return;
    }
    dst += dstBit >> 3;
    src += srcBit >> 3;
    const unsigned d = static_cast<unsigned>(dstBit & 7u);
    const unsigned s = static_cast<unsigned>(srcBit & 7u);
    // Index of the last source byte that holds a pixel of the run: nothing past it is read.
    const uint64_t srcLast = (s + count - 1) >> 3;

    // Eight source pixels starting at pixel pos of the run (pixels past the run may be garbage).
    auto fetch = [&](uint64_t pos) -> uint8_t {
        const uint64_t bit = s + pos;
        const uint64_t i = bit >> 3;
        const unsigned sh = static_cast<unsigned>(bit & 7u);
        unsigned v = static_cast<unsigned>(src[i]) << sh;
        if (sh != 0 && i + 1 <= srcLast) {
            v |= static_cast<unsigned>(src[i + 1]) >> (8 - sh);
        }
        return static_cast<uint8_t>(v);
    };
    auto merge = [](uint8_t* p, uint8_t bits, unsigned mask) {
        *p = static_cast<uint8_t>((*p & ~mask) | (bits & mask));
    };

    uint64_t pos = 0;
    if (d != 0) {
        // Leading partial byte of the destination: pixels d .. d + k - 1 of it.
        const uint64_t k = std::min<uint64_t>(8 - d, count);
        const unsigned mask = (0xFFu >> d) & ~(0xFFu >> (d + k));
        merge(dst, static_cast<uint8_t>(fetch(0) >> d), mask);
        ++dst;
        pos = k;
    }
    const uint64_t whole = (count - pos) >> 3;
    if (whole != 0 && ((s + pos) & 7u) == 0) {
        std::memcpy(dst, src + ((s + pos) >> 3), whole);
        dst += whole;
        pos += whole * 8;
    } else {
        for (uint64_t i = 0; i < whole; ++i) {
            *dst++ = fetch(pos);
            pos += 8;
        }
    }
    const uint64_t rest = count - pos;
    if (rest != 0) {
        merge(dst, fetch(pos), ~(0xFFu >> rest) & 0xFFu);
    }
}

void ImageBorrower::attachTo(Image& image) noexcept
{
    image_ = &image;
    prev_ = nullptr;
    next_ = image.borrowers_;
    if (next_ != nullptr) {
        next_->prev_ = this;
    }
    image.borrowers_ = this;
}

void ImageBorrower::unlink() noexcept
{
    if (image_ == nullptr) {
        return;
    }
    if (prev_ != nullptr) {
        prev_->next_ = next_;
    } else {
        image_->borrowers_ = next_;
    }
    if (next_ != nullptr) {
        next_->prev_ = prev_;
    }
    image_ = nullptr;
    prev_ = next_ = nullptr;
}

} // namespace detail

// ---- Image ----

Image::Image(const Size& size, const DataModel* model, const ImagePixel& zeroPixel,
             int32_t tileSize) noexcept
    : size_(size), fillValue_(zeroPixel)
{
    if (model == nullptr || !model->isValid() || zeroPixel.type() != model->pixelType()) {
        return;
    }
    dataType_ = model->dataType();
    bitsPerPixel_ = bitsOf(model->pixelType());
    const auto colors = model->palette();
    std::copy(colors.begin(), colors.end(), palette_.begin());
    paletteSize_ = colors.size();
    if (size.width < 1 || size.height < 1) {
        return;
    }

    // Row bytes rounded up to whole bytes, then to a multiple of 8 so that a row can be read in
    // whole words; every product is checked, an image that does not fit stays invalid.
    const uint64_t width = static_cast<uint64_t>(size.width);
    const uint64_t height = static_cast<uint64_t>(size.height);
    uint64_t rowBits = 0;
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(width, static_cast<uint64_t>(bitsPerPixel_), &rowBits) ||
        rowBits > UINT64_MAX - 63) {
        return;
    }
    const uint64_t rowBytes = (rowBits + 7) / 8;
    const uint64_t stride = (rowBits + 63) / 64 * 8;
    if (__builtin_mul_overflow(stride, height, &bytes) ||
        bytes > static_cast<uint64_t>(PTRDIFF_MAX)) {
        return;
    }

    // An image larger than all the memory of the machine (physical and swap) could never be drawn
    // whole: it is refused like an allocation that fails, instead of being committed page by page
    // until the system kills the process.
    struct sysinfo machine
    {
    };
    if (sysinfo(&machine) == 0) {
        const uint64_t unit = machine.mem_unit ? machine.mem_unit : 1;
        const uint64_t memory =
            (static_cast<uint64_t>(machine.totalram) + static_cast<uint64_t>(machine.totalswap)) *
            unit;
        if (bytes > memory) {
            return;
        }
    }

    // NOTE: MAP_NORESERVE keeps an image of gigabytes from being charged up front; pages are
    // committed one by one as they are written, and untouched pages read as zero.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
        return;
    }
    pixels_ = static_cast<uint8_t*>(p);
    mappedBytes_ = bytes;
    rowBytes_ = rowBytes;
    stride_ = stride;
    rowCount_ = height;
    pixelType_ = model->pixelType();
    if (!fillValue_.isZero()) {
        clear();
    }
}

Image::~Image()
{
    // Detach every context and provider first, so none of them can reach the unmapped pixels.
    while (borrowers_ != nullptr) {
        detail::ImageBorrower* b = borrowers_;
        b->detachPixels();
        b->unlink();
    }
    if (pixels_ != nullptr) {
        munmap(pixels_, mappedBytes_);
    }
    std::free(zeroRow_);
}

const uint8_t* Image::row(int64_t r) const noexcept
{
    if (static_cast<uint64_t>(r) >= rowCount_) {
        return nullptr;
    }
    return readable(static_cast<uint64_t>(r), 0, rowBytes_);
}

const uint8_t* Image::readable(uint64_t r, uint64_t offset, std::size_t bytes) const noexcept
{
    const uint8_t* p = pixels_ + r * stride_ + offset;
    if (bytes == 0) {
        return p;
    }
    static const uint64_t pageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const auto address = reinterpret_cast<uintptr_t>(p);
    const uint64_t first = address / pageSize;
    const uint64_t last = (address + bytes - 1) / pageSize;
    // A written page stays written until clear() gives the pages back: rows inside the run of
    // written pages found last need no question to the kernel.
    if (first >= writtenFirst_ && last < writtenEnd_) {
        return p;
    }
    const uint64_t limit = (reinterpret_cast<uintptr_t>(pixels_) + mappedBytes_ - 1) / pageSize;
    const PageState state = pageState(first, last, limit, pageSize);
    if (state.writtenEnd > first) {
        writtenFirst_ = first;
        writtenEnd_ = state.writtenEnd;
    }
    if (!state.untouched) {
        return p;
    }
    if (!zeroRowTried_) {
        zeroRowTried_ = true;
        zeroRow_ = static_cast<uint8_t*>(std::calloc(stride_, 1));
    }
    return zeroRow_ != nullptr ? zeroRow_ : p;
}

bool Image::setFillValue(const ImagePixel& pixel) noexcept
{
    if (pixel.type() != fillValue_.type()) {
        return false;
    }
    fillValue_ = pixel;
    return true;
}

void Image::clear() noexcept
{
    if (!isValid()) {
        return;
    }
    // The pages go back to the kernel or are written anew: nothing is known of them any more.
    writtenFirst_ = writtenEnd_ = 0;
    const uint32_t v = fillValue_.value();
    if (v == 0) {
        // Dropped pages of a private anonymous mapping read as zero again and are committed anew
        // only when written.
        if (madvise(pixels_, mappedBytes_, MADV_DONTNEED) == 0) {
            return;
        }
        std::memset(pixels_, 0, mappedBytes_);
        return;
    }
    switch (pixelType_) {
    case PixelType::Bit1:
        std::memset(pixels_, 0xFF, mappedBytes_);
        break;
    case PixelType::Index8:
        std::memset(pixels_, static_cast<int>(v), mappedBytes_);
        break;
    case PixelType::Rgba32:
        // The stride is a multiple of 8, so the mapping is a whole number of 32-bit pixels.
        for (std::size_t off = 0; off < mappedBytes_; off += 4) {
            std::memcpy(pixels_ + off, &v, 4);
        }
        break;
    case PixelType::None:
        break;
    }
}

std::unique_ptr<ImageContext> Image::createContext(AccessMode mode, int32_t option) noexcept
{
    if (!isValid() || mode != AccessMode::Write) {
        return nullptr;
    }
    return std::unique_ptr<ImageContext>(new (std::nothrow) ImageContext(*this));
}

std::unique_ptr<RowProvider> Image::createRowProvider(const Size& size, const Point& start) noexcept
{
    if (!isValid() || size.width < 0 || size.height < 0 || start.column < 0 || start.row < 0 ||
        start.column > size_.width || start.row > size_.height ||
        size.width > size_.width - start.column || size.height > size_.height - start.row) {
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> shiftBuffer;
    if (pixelType_ == PixelType::Bit1 && (start.column & 7) != 0) {
        shiftBuffer.reset(new (std::nothrow)
                              uint8_t[(static_cast<uint64_t>(size.width) + 7) / 8 + 1]());
        if (shiftBuffer == nullptr) {
            return nullptr;
        }
    }
    return std::unique_ptr<RowProvider>(
        new (std::nothrow) RowProvider(*this, size, start, std::move(shiftBuffer)));
}

// ---- ImageContext ----

ImageContext::ImageContext(Image& image) noexcept
    : pixels_(image.pixels_), stride_(image.stride_), height_(image.rowCount_)
{
    const uint64_t width = static_cast<uint64_t>(image.size_.width);
    switch (image.pixelType_) {
    case PixelType::Bit1:
        width1_ = width;
        break;
    case PixelType::Index8:
        width8_ = width;
        break;
    case PixelType::Rgba32:
        width32_ = width;
        break;
    case PixelType::None:
        height_ = 0;
        break;
    }
    attachTo(image);
}

ImageContext::~ImageContext()
{
    unlink();
}

void ImageContext::detachPixels() noexcept
{
    pixels_ = nullptr;
    width1_ = width8_ = width32_ = height_ = 0;
}

void ImageContext::putRow(int64_t row, int64_t firstColumn, int64_t count,
                          const void* pixels) noexcept
{
    const uint64_t width = width1_ | width8_ | width32_; // only the image's own kind is non-zero
    if (static_cast<uint64_t>(row) >= height_ || count <= 0 || pixels == nullptr) {
        return;
    }
    // Clip in unsigned 64-bit arithmetic: skip = source pixels left of column 0.
    uint64_t n = static_cast<uint64_t>(count);
    uint64_t skip = 0;
    uint64_t first = 0;
    if (firstColumn < 0) {
        skip = 0 - static_cast<uint64_t>(firstColumn);
        if (n <= skip) {
            return;
        }
        n -= skip;
    } else {
        first = static_cast<uint64_t>(firstColumn);
        if (first >= width) {
            return;
        }
    }
    n = std::min(n, width - first);

    uint8_t* dst = pixels_ + static_cast<uint64_t>(row) * stride_;
    const auto* src = static_cast<const uint8_t*>(pixels);
    if (width1_ != 0) {
        detail::copyBits(dst, first, src, skip, n);
    } else if (width8_ != 0) {
        std::memcpy(dst + first, src + skip, n);
    } else {
        std::memcpy(dst + first * 4, src + skip * 4, n * 4);
    }
}

// ---- RowProvider ----

RowProvider::RowProvider(Image& image, const Size& size, const Point& start,
                         std::unique_ptr<uint8_t[]> shiftBuffer) noexcept
    : nextRow_(static_cast<uint64_t>(start.row)), rowLength_(size.width), rowsLeft_(size.height),
      shiftBuffer_(std::move(shiftBuffer))
{
    const uint64_t bits = static_cast<uint64_t>(image.bitsPerPixel_);
    const uint64_t firstBit = static_cast<uint64_t>(start.column) * bits;
    byteOffset_ = firstBit / 8;
    bitShift_ = static_cast<unsigned>(firstBit % 8);
    rowBytes_ = (static_cast<uint64_t>(size.width) * bits + 7) / 8;
    attachTo(image);
}

RowProvider::~RowProvider()
{
    unlink();
}

void RowProvider::detachPixels() noexcept
{
    rowsLeft_ = 0;
}

const uint8_t* RowProvider::nextRow() noexcept
{
    const Image* image = borrowedImage();
    if (rowsLeft_ <= 0 || image == nullptr) {
        return nullptr;
    }
    // A shifted 1-bit region also reads the byte that holds its last pixel.
    const std::size_t bytes =
        bitShift_ == 0 ? rowBytes_ : (bitShift_ + static_cast<uint64_t>(rowLength_) + 7) / 8;
    const uint8_t* row = image->readable(nextRow_, byteOffset_, bytes);
    ++nextRow_;
    --rowsLeft_;
    if (bitShift_ == 0) {
        return row;
    }
    detail::copyBits(shiftBuffer_.get(), 0, row, bitShift_, static_cast<uint64_t>(rowLength_));
    return shiftBuffer_.get();
}

bool RowProvider::readRow(void* buffer, std::size_t bufferSize) noexcept
{
    if (buffer == nullptr || bufferSize < rowBytes_) {
        return false;
    }
    const uint8_t* row = nextRow();
    if (row == nullptr) {
        return false;
    }
    std::memcpy(buffer, row, rowBytes_);
    return true;
}

} // namespace Img
