// The band image: one whole picture, the printable area at the plot resolution, held in an image of
// the host's imaging library in the pixel kind of the device's colour system.
//
// Pixel values, as every writer stores them:
// - 32 bits: byte 0 red, byte 1 green, byte 2 blue, byte 3 alpha. Pure black and pure white are
//   stored exchanged (black as 255, 255, 255), so the zero pixel of a new or cleared image stands
//   for white paper.
// - 8 bits: an index into the device's palette; the zero pixel is the back colour (entry 0).
// - 1 bit: pixel k of a row is bit 7 - (k mod 8) of byte k div 8; the zero pixel is a clear bit.
// Coordinates are (column, row), row 0 at the top.
//
// Every pixel is written through the write context, whose own bounds test drops writes outside the
// image; a released band image has no context, so nothing reaches freed or foreign memory.
#pragma once

#include <cstdint>
#include <memory>

#include "himaging.h"

class Raster_Buffer
{
public:
    // Pixel kinds of create(), by bits per pixel.
    enum Kind : int32_t
    {
        KIND_BITONAL = 0, // 1 bit
        KIND_INDEX8 = 1,  // 8 bits
        KIND_RGBA32 = 3,  // 32 bits
    };

    Raster_Buffer();
    virtual ~Raster_Buffer();
    Raster_Buffer(const Raster_Buffer&) = delete;
    Raster_Buffer& operator=(const Raster_Buffer&) = delete;

    // Makes a new image of width x height pixels of the kind, filled with the zero pixel, after
    // releasing the previous one. The data type goes to the data model unchanged. True when the
    // image can be written; an unknown kind, a side below 1 or a size the imaging library cannot
    // hold leaves an unusable image (no write context) behind and answers false. A new image costs
    // no pixel writes.
    bool create(int32_t width, int32_t height, int32_t kind, int32_t data_type);
    // The same steps over a data model that the caller made (a palette model, for example).
    bool create(int32_t width, int32_t height, std::unique_ptr<Img::DataModel> model);

    // Deletes the write context and the image; width and height keep their values. Safe on an
    // empty band image.
    void release();

    // Sets every pixel to the zero pixel (one fill); nothing to do without an image.
    void clear();

    // Value i at column x + i of row y, for i from 0 to count - 1; pixels outside the image are
    // dropped, and so is a row of the other kind (32-bit values into an 8-bit image or back).
    void put32_row(int32_t x, int32_t y, uint32_t count, const uint32_t* values);
    void put8_row(int32_t x, int32_t y, uint32_t count, const uint8_t* values);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // Empty except while an image is being made.
    Img::DataModel* data_model() const { return m_data_model.get(); }
    Img::Image* image() const { return m_image.get(); }
    // Null when released or when the image could not be made.
    Img::ImageContext* context() const { return m_context.get(); }

    // Called with `owner` at the end of every create() and release(), so that whoever keeps the
    // image's address and sizes at hand (the device's dot state) follows every change, including
    // the ones made from outside its owner; null for none.
    using Change_Hook = void (*)(void* owner);
    void set_change_hook(Change_Hook hook, void* owner)
    {
        m_change_hook = hook;
        m_change_owner = owner;
    }

private:
    void changed() const
    {
        if (m_change_hook)
            m_change_hook(m_change_owner);
    }

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<Img::DataModel> m_data_model;
    std::unique_ptr<Img::Image> m_image;
    std::unique_ptr<Img::ImageContext> m_context;
    Change_Hook m_change_hook = nullptr;
    void* m_change_owner = nullptr;
};
