// The band image over the host's imaging library.
#include "raster_buffer.h"

namespace {

// The imaging library's description of each kind: bits-per-pixel code and bits per pixel.
std::unique_ptr<Img::DataModel> make_data_model(int32_t kind, int32_t data_type)
{
    switch (kind) {
    case Raster_Buffer::KIND_BITONAL:
        return std::make_unique<Img::DataModel>(data_type, 0, 1);
    case Raster_Buffer::KIND_INDEX8:
        return std::make_unique<Img::DataModel>(data_type, 1, 8);
    case Raster_Buffer::KIND_RGBA32:
        return std::make_unique<Img::DataModel>(data_type, 3, 32);
    default:
        return nullptr;
    }
}

// Tile size and context option that the imaging library is asked for.
constexpr int32_t kTileSize = 5;
constexpr int32_t kContextOption = 4;

} // namespace

Raster_Buffer::Raster_Buffer() = default;

Raster_Buffer::~Raster_Buffer()
{
    release();
}

bool Raster_Buffer::create(int32_t width, int32_t height, int32_t kind, int32_t data_type)
{
    release();
    return create(width, height, make_data_model(kind, data_type));
}

bool Raster_Buffer::create(int32_t width, int32_t height, std::unique_ptr<Img::DataModel> model)
{
    release();
    m_data_model = std::move(model);
    m_width = width;
    m_height = height;

    // Without a model the image reports itself invalid, as it does for a side below 1 or a size it
    // cannot map: such an image gives no write context, so nothing can be written into it.
    Img::ImagePixel zero(m_data_model ? m_data_model->pixelType() : Img::PixelType::None);
    zero.setToZero();
    m_image =
        std::make_unique<Img::Image>(Img::Size{width, height}, m_data_model.get(), zero, kTileSize);
    // A fresh image already holds the zero pixel; with a zero fill value clearing writes nothing.
    m_image->setFillValue(zero);
    m_image->clear();

    // NOTE: the image keeps its own description of the pixel kind, so the model goes now.
    m_data_model.reset();
    m_context = m_image->createContext(Img::AccessMode::Write, kContextOption);
    changed();
    return m_context != nullptr;
}

void Raster_Buffer::release()
{
    // The context first: it borrows the image's pixels.
    m_context.reset();
    m_data_model.reset();
    m_image.reset();
    changed();
}

void Raster_Buffer::clear()
{
    if (m_image)
        m_image->clear();
}

// putRow reads pixels of the image's own kind: a row of another kind is not handed to it, since it
// would read past the end of the caller's values.
void Raster_Buffer::put32_row(int32_t x, int32_t y, uint32_t count, const uint32_t* values)
{
    if (m_context && count > 0 && values && m_image->pixelType() == Img::PixelType::Rgba32)
        m_context->putRow(y, x, count, values);
}

void Raster_Buffer::put8_row(int32_t x, int32_t y, uint32_t count, const uint8_t* values)
{
    if (m_context && count > 0 && values && m_image->pixelType() == Img::PixelType::Index8)
        m_context->putRow(y, x, count, values);
}
