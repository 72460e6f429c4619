// Host rendering library: the renderer and device classes that a raster device derives from, the
// drawing attributes and points the renderer hands to a device's drawing actions, and the standard
// drawing helpers a device falls back to or builds on.
//
// How the renderer draws: a renderer (`HT_Renderer_Data`) holds one action record per primitive
// kind. A record names the renderer to hand to the action, the action function, a pointer the
// host reserves (drivers pass null) and an activation value (1: the renderer calls the action).
// `set_standard_actions` installs the host's standard actions; a device then replaces the records
// of the primitives it draws itself. The host's standard fills and images end in single dots: they
// decompose what they draw into dots and hand each one to the renderer's dot action, as a host does
// for a device that draws only dots. The host itself has no pixels: without a dot action of the
// device nothing is drawn.
//
// Coordinates: device points (`HT_DCI_Point`) are integer device pixels with y counting upward;
// `HT_Point` is the floating-point form that clip tests take.
//
// Two sets of renderer options: the device's renderer options (`get_renderer_options`) and the
// renderer's current options (`current_options`), which a device fills when it establishes its
// configuration.
//
// Build variants: the plotter device class has can_alpha_blend, set_plot_transparency and
// get_plot_transparency from the second build of host interface 10 on
// (HT_HOST_DEVICE_TRANSPARENCY). Integer parameters that were 32-bit `long` in older interfaces and
// `int` in newer ones are int32_t here in every build.
//
// Library boundary: this library lies below the plot-configuration library, whose counted
// references (HT_Smart_Pointer, SPMP) it cannot call. Everything that takes or drops a counted
// reference (the rendition's clip region, the plotter device's error handler) is therefore written
// inline here and compiled into the program or driver that uses it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "herror.h"
#include "hobject.h"
#include "hpalette.h"

#ifndef VORTA_HOST_INTERFACE
#error "VORTA_HOST_INTERFACE must name the host interface version (9 to 15)"
#endif
#ifndef VORTA_HOST_BUILD
#define VORTA_HOST_BUILD 1
#endif
#define HT_HOST_DEVICE_TRANSPARENCY                                                                \
    (VORTA_HOST_INTERFACE > 10 || (VORTA_HOST_INTERFACE == 10 && VORTA_HOST_BUILD == 2))

class HT_Document_Info;
class HT_Plotter_Definition;
class HT_Renderer_Data;

// ---- Points, rectangles, colour systems ----

// A device point: integer device pixels, y counting upward from the bottom.
struct HT_DCI_Point
{
    int32_t x;
    int32_t y;
    int32_t z;
};

// A floating-point point.
struct HT_Point
{
    float x;
    float y;
    float z;
};

struct HT_Int_Rectangle
{
    int32_t left;
    int32_t right;
    int32_t bottom;
    int32_t top;
};

// How a renderer stores colour.
enum HT_Color_System : int32_t
{
    HT_COLOR_SYSTEM_INDEXED_8 = 0, // 8-bit palette indexes
    HT_COLOR_SYSTEM_RGB_32 = 1,    // 32-bit RGBA
    HT_COLOR_SYSTEM_BITONAL = 2,   // one bit per pixel
};

// The packing of bitonal rows: bits are packed most significant bit first in every format; the
// code says what a set bit stands for.
struct HT_Bitonal_Format
{
    enum : int32_t
    {
        SET_BIT_WHITE = 1, // a set bit is white (light) on black, a clear bit black
        SET_BIT_BLACK = 3, // a set bit is black (ink) on white, a clear bit white
    };
    int32_t code = SET_BIT_BLACK;
};

// The RGBA colour as the 32-bit value it is in memory (0xAARRGGBB: blue in the low byte).
inline uint32_t ht_rgba_value(const HT_RGBA& color)
{
    uint32_t value;
    std::memcpy(&value, &color, 4);
    return value;
}

// ---- Clip regions and drawing attributes ----

// A clip region: one or more closed contours. A point lies inside when it lies on a contour's
// outline or when a ray from it crosses the outlines an odd number of times (so a contour inside
// another cuts a hole). Contours of fewer than three points enclose nothing. Held through counted
// references (HT_Smart_Pointer).
class HT_Contour_Set_Data
{
public:
    HT_Contour_Set_Data();
    virtual ~HT_Contour_Set_Data();
    // A copy holds the same contours (its edge index is made anew when first needed).
    HT_Contour_Set_Data(const HT_Contour_Set_Data& other);
    HT_Contour_Set_Data& operator=(const HT_Contour_Set_Data& other);

    // Adds a closed contour of `count` points (the last point joins the first).
    void add_contour(const HT_Point* points, int32_t count);

    int32_t contour_count() const { return static_cast<int32_t>(m_counts.size()); }
    // Points per contour, contour_count() values.
    const int32_t* point_counts() const { return m_counts.data(); }
    // All points, contour after contour.
    const HT_Point* points() const { return m_points.data(); }
    int32_t point_count() const { return static_cast<int32_t>(m_points.size()); }

    // True when the point (x and y; z plays no part) lies inside the region or on its outline.
    bool point_inside(const HT_Point& point) const;

    // The index of the edges (contour.cpp); opaque.
    struct Edge_Index;

private:
    // The index of the edges by height, made by the first point_inside after the contours last
    // changed (see contour.cpp); null until then. Atomic, so that tests of points from several
    // threads at once make it safely; it is replaced only while the contours change.
    const Edge_Index* edge_index() const;
    void drop_edge_index();

    std::vector<HT_Point> m_points;
    std::vector<int32_t> m_counts;
    mutable std::atomic<const Edge_Index*> m_edge_index{nullptr};
};

// The drawing attributes of a primitive.
class HT_Rendition
{
public:
    // Face mode of faces filled with the host's fill pattern: the host draws them itself.
    static constexpr int32_t face_mode_pattern = 64;

    // The clip region with a counted reference of the caller's own, or an empty reference when
    // nothing is clipped.
    HT_Smart_Pointer<HT_Contour_Set_Data> get_clip_region() const { return m_clip_region; }
    bool has_clip_region() const { return m_clip_region.get() != nullptr; }
    void set_clip_region(HT_Smart_Pointer<HT_Contour_Set_Data> region)
    {
        m_clip_region = std::move(region);
    }

    const HT_RGBA& color() const { return m_color; }
    void set_color(const HT_RGBA& color) { m_color = color; }
    // The palette index of the colour, for indexed colour systems.
    int32_t color_index() const { return m_color_index; }
    void set_color_index(int32_t index) { m_color_index = index; }
    // Scale of line weights; 0 or less when the plot sets none.
    float line_weight_scale() const { return m_line_weight_scale; }
    void set_line_weight_scale(float scale) { m_line_weight_scale = scale; }
    // How faces are filled (face_mode_pattern, or 0 for solid faces).
    int32_t face_mode() const { return m_face_mode; }
    void set_face_mode(int32_t mode) { m_face_mode = mode; }

private:
    HT_Smart_Pointer<HT_Contour_Set_Data> m_clip_region;
    HT_RGBA m_color{0, 0, 0, 255};
    int32_t m_color_index = 0;
    float m_line_weight_scale = 0.0f;
    int32_t m_face_mode = 0;
};

// ---- Images served in strips ----
//
// A shared image does not hand out its pixels whole: it carries an image source object that
// serves them on request, one horizontal strip at a time, in the pixel kind the requester asks
// for. The requester fills one strip request record, sets the source's busy flag, calls the
// request callback, draws the strip buffer that comes back and hands it to the release callback.
// The three records have fixed byte layouts (offsets in the comments, checked below); bytes
// marked reserved belong to the host.
//
// Source coordinates: columns x0 to x1 from the left, rows y0 to y1 counting upward (row y1 is the
// image's top row). A strip buffer holds the requested rows from the top: buffer row i is source
// row y1 - i of the request. The source's matrix maps a source point (column, row) to the device:
// x = m[0] column + m[1] row + m[2], y = m[3] column + m[4] row + m[5].

// An inclusive rectangle of source columns and rows.
struct HT_Image_Rect
{
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;
};

struct HT_Image_Strip_Request;
struct HT_Image_Strip;

// Serves the strip the request describes, or null. The context is the address of the source's
// context value, so a source may change it.
using HT_Image_Strip_Request_Callback = HT_Image_Strip* (*)(HT_Image_Strip_Request* request,
                                                            void* user_data, void** context);
// Takes back a strip that the request callback served; the last argument is 0.
using HT_Image_Strip_Release_Callback = void (*)(HT_Image_Strip* strip, void* user_data,
                                                 void* context, int32_t reserved);

// Pixel kinds of a strip request, with the bits per pixel that go with them.
enum HT_Image_Pixel_Kind : int32_t
{
    HT_IMAGE_KIND_BITONAL = 0, // 1 bit: packed, most significant bit first
    HT_IMAGE_KIND_INDEXED = 1, // 8 bits: palette indexes; 2 bits: one byte per pixel, 0 to 3
    HT_IMAGE_KIND_RGB = 3,     // 32 bits: red, green, blue, alpha
};

// The image source object.
struct HT_Image_Source
{
    uint8_t reserved0[16];                   // 0
    HT_Image_Rect area;                      // 16: the source rectangle
    HT_Image_Strip_Request_Callback request; // 32
    HT_Image_Strip_Release_Callback release; // 40
    uint64_t request_tag;                    // 48: copied into every strip request
    int32_t request_flags;                   // 56: its low 16 bits copied into every request
    int32_t reserved60;                      // 60
    double matrix[9];                        // 64: source to device, row by row
    int32_t red;                             // 136: the image's colour
    int32_t green;                           // 140
    int32_t blue;                            // 144
    uint8_t reserved148[8];                  // 148
    uint8_t transparent;                     // 156: 1 when the image has transparent pixels
    uint8_t reserved157[11];                 // 157
    void* user_data;                         // 168: second argument of both callbacks
    void* context;                           // 176
    uint8_t reserved184[4];                  // 184
    uint8_t busy;                            // 188: 1 while a request is under way
    uint8_t reserved189[3];                  // 189
};

// One strip request: the rows of one strip, the pixel kind and what the source needs to deliver
// it. Background, transparent and foreground hold three bytes red, green and blue for the RGB
// kind; for the other kinds their first two bytes hold a 16-bit code instead (ht_code16).
struct HT_Image_Strip_Request
{
    HT_Image_Rect area;               // 0: the source's columns, the rows of this strip
    HT_Image_Rect area_again;         // 16: the same four values
    uint64_t source_tag;              // 32: the source's request_tag
    int32_t pixel_kind;               // 40: HT_Image_Pixel_Kind
    int32_t reserved44;               // 44
    uint16_t source_flags;            // 48: the low 16 bits of the source's request_flags
    uint16_t bits_per_pixel;          // 50: 32, 8, 1 or 2
    uint8_t background[4];            // 52
    uint8_t transparent[4];           // 56
    uint8_t foreground[4];            // 60
    int64_t page;                     // 64: the requester's page counter
    const uint8_t* palette;           // 72: red, green, blue triples, or null
    uint16_t reserved80;              // 80
    uint8_t reserved82[6];            // 82
    double scale;                     // 88
    double matrix[9];                 // 96: the source's matrix
    uint8_t reserved168;              // 168
    uint8_t reserved169[7];           // 169
    uint64_t reserved176;             // 176
    uint64_t reserved184;             // 184
    const int32_t* clip_points;       // 192: x, y pairs of the clip outline, or null
    int32_t clip_contours;            // 200: contours of the clip outline, 0 without one
    int32_t reserved204;              // 204
    const int32_t* clip_point_counts; // 208: points per contour, or null
    uint64_t reserved216;             // 216
    int32_t reserved224;              // 224
    uint16_t strip_count;             // 228
    uint16_t strip_number;            // 230: counting from 1
};

// A strip buffer as the request callback returns it. The strip is drawn only when both status
// words are 0.
struct HT_Image_Strip
{
    const uint8_t* pixels; // 0: the first (top) row
    uint32_t stride;       // 8: bytes from one row to the next
    uint8_t reserved12[12];
    uint16_t status[2]; // 24, 26
    uint8_t reserved28[4];
};

static_assert(offsetof(HT_Image_Source, area) == 16 && offsetof(HT_Image_Source, request) == 32 &&
              offsetof(HT_Image_Source, release) == 40 &&
              offsetof(HT_Image_Source, request_tag) == 48 &&
              offsetof(HT_Image_Source, request_flags) == 56 &&
              offsetof(HT_Image_Source, matrix) == 64 && offsetof(HT_Image_Source, red) == 136 &&
              offsetof(HT_Image_Source, green) == 140 && offsetof(HT_Image_Source, blue) == 144 &&
              offsetof(HT_Image_Source, transparent) == 156 &&
              offsetof(HT_Image_Source, user_data) == 168 &&
              offsetof(HT_Image_Source, context) == 176 && offsetof(HT_Image_Source, busy) == 188);
static_assert(offsetof(HT_Image_Strip_Request, area_again) == 16 &&
              offsetof(HT_Image_Strip_Request, source_tag) == 32 &&
              offsetof(HT_Image_Strip_Request, pixel_kind) == 40 &&
              offsetof(HT_Image_Strip_Request, reserved44) == 44 &&
              offsetof(HT_Image_Strip_Request, source_flags) == 48 &&
              offsetof(HT_Image_Strip_Request, bits_per_pixel) == 50 &&
              offsetof(HT_Image_Strip_Request, background) == 52 &&
              offsetof(HT_Image_Strip_Request, transparent) == 56 &&
              offsetof(HT_Image_Strip_Request, foreground) == 60 &&
              offsetof(HT_Image_Strip_Request, page) == 64 &&
              offsetof(HT_Image_Strip_Request, palette) == 72 &&
              offsetof(HT_Image_Strip_Request, reserved80) == 80 &&
              offsetof(HT_Image_Strip_Request, scale) == 88 &&
              offsetof(HT_Image_Strip_Request, matrix) == 96 &&
              offsetof(HT_Image_Strip_Request, reserved168) == 168 &&
              offsetof(HT_Image_Strip_Request, reserved176) == 176 &&
              offsetof(HT_Image_Strip_Request, reserved184) == 184 &&
              offsetof(HT_Image_Strip_Request, clip_points) == 192 &&
              offsetof(HT_Image_Strip_Request, clip_contours) == 200 &&
              offsetof(HT_Image_Strip_Request, clip_point_counts) == 208 &&
              offsetof(HT_Image_Strip_Request, reserved216) == 216 &&
              offsetof(HT_Image_Strip_Request, reserved224) == 224 &&
              offsetof(HT_Image_Strip_Request, strip_count) == 228 &&
              offsetof(HT_Image_Strip_Request, strip_number) == 230 &&
              sizeof(HT_Image_Strip_Request) == 232);
static_assert(offsetof(HT_Image_Strip, stride) == 8 && offsetof(HT_Image_Strip, status) == 24);

// The 16-bit code held in the first two bytes of a request colour (little-endian).
inline uint16_t ht_code16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline void ht_set_code16(uint8_t* bytes, uint16_t code)
{
    bytes[0] = static_cast<uint8_t>(code & 0xFF);
    bytes[1] = static_cast<uint8_t>(code >> 8);
}

// A raster image that the renderer places on the plot: kind, size and RGBA pixels, rows from the
// top. Its image source object serves the pixels in strips in any requested kind: 32-bit RGBA as
// they are; 8-bit indexes of the nearest colour of the request's palette (never the transparent
// index); one bit or two-bit codes by lightness, dark pixels taking the foreground code and light
// ones the background code. Pixels whose alpha is 0, that lie outside the source rectangle or whose
// device position (through the matrix) lies outside the request's clip outline are delivered
// transparent: alpha 0 over the request's transparent colour, the transparent index or code, or a
// clear bit. The source starts with the rectangle (0, 0) to (width - 1, height - 1), the identity
// matrix, colour black and the transparency flag 0; a caller may change any field.
class HT_Shared_Image
{
public:
    HT_Shared_Image(int32_t kind, int32_t width, int32_t height);
    ~HT_Shared_Image();
    // The image source object names this image as its user data.
    HT_Shared_Image(const HT_Shared_Image&) = delete;
    HT_Shared_Image& operator=(const HT_Shared_Image&) = delete;

    int32_t kind() const { return m_kind; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // Pixel (column, row), row 0 at the top. Out of range: a transparent black pixel.
    HT_RGBA pixel(int32_t column, int32_t row) const;
    void set_pixel(int32_t column, int32_t row, const HT_RGBA& color);

    // The image source object that serves this image (the requester writes its busy flag).
    HT_Image_Source* image_source() const { return m_source.get(); }
    // Sets the source's matrix so that the image's top left pixel lies at the device point.
    void place_at(const HT_DCI_Point& top_left) const;

private:
    int32_t m_kind;
    int32_t m_width;
    int32_t m_height;
    std::vector<HT_RGBA> m_pixels;
    std::unique_ptr<HT_Image_Source> m_source;
};

// ---- Renderer options ----

class HT_Renderer_Options
{
public:
    struct Extent
    {
        int32_t width;
        int32_t height;
    };
    struct Origin
    {
        int32_t x;
        int32_t y;
    };

    // Bits per pixel of the drawing buffer.
    int32_t buffer_depth() const { return m_buffer_depth; }
    void set_buffer_depth(int32_t depth) { m_buffer_depth = depth; }
    float pixel_aspect() const { return m_pixel_aspect; }
    void set_pixel_aspect(float aspect) { m_pixel_aspect = aspect; }
    const Origin& window_origin() const { return m_window_origin; }
    void set_window_origin(int32_t x, int32_t y) { m_window_origin = {x, y}; }
    // The drawing window; 0 by 0 while none is set.
    const Extent& window_size() const { return m_window_size; }
    void set_window_size(int32_t width, int32_t height) { m_window_size = {width, height}; }
    // Keeps a copy that shares the palette's entries (copy-on-write).
    const HT_Palette& palette() const { return m_palette; }
    void set_palette(const HT_Palette& palette) { m_palette = palette; }
    float pattern_scale() const { return m_pattern_scale; }
    void set_pattern_scale(float scale) { m_pattern_scale = scale; }
    // An HT_Color_System value (kept as given).
    int32_t color_system() const { return m_color_system; }
    void set_color_system(int32_t color_system) { m_color_system = color_system; }
    const HT_Bitonal_Format& bitonal_format() const { return m_bitonal_format; }
    void set_bitonal_format(int32_t code) { m_bitonal_format.code = code; }

private:
    int32_t m_buffer_depth = 0;
    float m_pixel_aspect = 1.0f;
    Origin m_window_origin{0, 0};
    Extent m_window_size{0, 0};
    HT_Palette m_palette;
    float m_pattern_scale = 1.0f;
    int32_t m_color_system = HT_COLOR_SYSTEM_RGB_32;
    HT_Bitonal_Format m_bitonal_format;
};

// Named integer options of a device, for the host's own use.
class HT_Option_Table
{
public:
    void set_option(const std::u16string& name, int32_t value);
    // False (value untouched) when the table has no option of this name.
    bool get_option(const std::u16string& name, int32_t& value) const;
    int32_t count() const { return static_cast<int32_t>(m_options.size()); }

private:
    std::vector<std::pair<std::u16string, int32_t>> m_options;
};

// Options of a plotter device.
class HT_Plotter_Options
{
public:
    // Whether wide dots are drawn as squares rather than as round dots.
    bool fat_dots_as_squares() const { return m_fat_dots_as_squares; }
    void set_fat_dots_as_squares(bool squares) { m_fat_dots_as_squares = squares; }

private:
    bool m_fat_dots_as_squares = true;
};

// ---- Drawing actions ----

// The action functions, one per primitive kind. Every action takes the renderer of its record
// first. Dot: the colour, when given, replaces the rendition's (its low byte is the index in an
// indexed colour system, the whole value an RGBA colour otherwise).
using HT_DCI_Dot_Action = void (*)(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                   const HT_DCI_Point* point, const uint32_t* color);
// A triangle strip of `count` points: triangles (0, 1, 2), (1, 2, 3), ...
using HT_DCI_Polytriangle_Action = void (*)(HT_Renderer_Data* renderer,
                                            const HT_Rendition* rendition, int32_t count,
                                            const HT_DCI_Point* points);
// A shared image whose top left pixel lies at the point.
using HT_DCI_Image_Action = void (*)(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                     const HT_DCI_Point* point, const HT_Shared_Image* image);
using HT_DC_Image_Action = void (*)(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                    const HT_Point* point, const HT_Shared_Image* image);
using HT_Clear_Action = void (*)(HT_Renderer_Data* renderer);
// Ready pixel rows spanning the rectangle of two corners, the first row the top one, each row
// `row_bytes` after the previous one: 8-bit indexes, RGBA colours (memory order blue, green, red,
// alpha), or packed bits in the given bitonal format.
using HT_Index8_Image_Action = void (*)(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                        const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                                        int32_t row_bytes, const void* rows);
using HT_RGB32_Image_Action = HT_Index8_Image_Action;
using HT_Bitonal_Image_Action = void (*)(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                         const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                                         int32_t row_bytes, const void* rows,
                                         const HT_Bitonal_Format* format);

template <class Action> struct HT_Action_Record
{
    HT_Renderer_Data* renderer = nullptr;
    Action action = nullptr;
    void* reserved = nullptr; // the host's; drivers pass null
    int32_t active = 0;       // 1: the renderer calls the action
};

struct HT_Action_Records
{
    HT_Action_Record<HT_DCI_Dot_Action> dci_dot;
    HT_Action_Record<HT_DCI_Polytriangle_Action> dci_polytriangle;
    HT_Action_Record<HT_DC_Image_Action> dc_image;
    HT_Action_Record<HT_DCI_Image_Action> dci_image;
    HT_Action_Record<HT_Clear_Action> clear_drawing_buffer;
    HT_Action_Record<HT_Index8_Image_Action> index8_image;
    HT_Action_Record<HT_RGB32_Image_Action> rgb32_image;
    HT_Action_Record<HT_Bitonal_Image_Action> dci_bitonal_image;
};

// A record of the usual form: this renderer, the action, null and 1.
template <class Action>
HT_Action_Record<Action> ht_action_record(HT_Renderer_Data* renderer, Action action)
{
    return HT_Action_Record<Action>{renderer, action, nullptr, 1};
}

// ---- Devices and renderers ----

// A device: the renderer options it asks for.
class HT_Device_Data
{
public:
    HT_Device_Data();
    virtual ~HT_Device_Data();

    // A host query a device may answer; 0 means no answer.
    virtual int32_t answer_host_query(int32_t query);
    virtual HT_Renderer_Options& get_renderer_options();
    virtual const HT_Renderer_Options& get_renderer_options() const;
    // Lets the device adjust its renderer options before a plot; this host leaves them as set.
    virtual void optimize_current_options();

protected:
    HT_Device_Data(const HT_Device_Data&) = delete;
    HT_Device_Data& operator=(const HT_Device_Data&) = delete;

    // The device's renderer options, as get_renderer_options answers them.
    HT_Renderer_Options m_device_options;
};

// A renderer: the action records, the current options and the picture operations.
class HT_Renderer_Data : public HT_Device_Data
{
public:
    HT_Renderer_Data();
    ~HT_Renderer_Data() override;

    // Copies this renderer's current options into another renderer's.
    virtual void optimize_current_renderer_options(HT_Renderer_Data& renderer);
    virtual HT_Option_Table& get_option_table();
    // Turns the device's configuration into its geometry and options; 0 on success.
    virtual int32_t establish_configuration();
    virtual int32_t establish_all();
    virtual void begin_picture(HT_Document_Info* info);
    virtual void begin_picture_all(HT_Document_Info* info);
    virtual void end_picture();
    virtual void end_picture_all();
    virtual void update();
    virtual void update_all(const HT_Int_Rectangle& area);
    virtual void ignore_host_notice();

    // Installs the host's standard action in every record (false), or only in the records that
    // hold no action yet (true). The standard polytriangle fills each triangle into dots, the
    // standard images (shared and bitonal) draw each pixel as a dot; dots, clearing and ready
    // indexed or RGB rows have no standard action.
    void set_standard_actions(bool keep_device_actions);

    const HT_Action_Records& actions() const { return m_actions; }
    HT_Action_Records& actions() { return m_actions; }
    const HT_Renderer_Options& current_options() const { return m_current_options; }
    HT_Renderer_Options& current_options() { return m_current_options; }
    const HT_Option_Table& option_table() const { return m_option_table; }

    // The drawing window that the standard fills keep to: the current options' window when one is
    // set, else the device's; each side inclusive (columns 0 to width, rows 0 to height).
    HT_Int_Rectangle drawing_window() const;

    // Drawing as the host does: each call hands the primitive to the action of its record (nothing
    // happens when the record holds no active action). A shared image is placed first: its
    // source's matrix is set so that its top left pixel lies at the point.
    void draw_dci_dot(const HT_Rendition& rendition, const HT_DCI_Point& point,
                      const uint32_t* color = nullptr);
    void draw_dci_polytriangle(const HT_Rendition& rendition, int32_t count,
                               const HT_DCI_Point* points);
    void draw_dci_image(const HT_Rendition& rendition, const HT_DCI_Point& point,
                        const HT_Shared_Image& image);
    // The point is truncated toward zero for the placement.
    void draw_dc_image(const HT_Rendition& rendition, const HT_Point& point,
                       const HT_Shared_Image& image);
    void draw_index8_image(const HT_Rendition& rendition, const HT_DCI_Point& corner1,
                           const HT_DCI_Point& corner2, int32_t row_bytes, const void* rows);
    void draw_rgb32_image(const HT_Rendition& rendition, const HT_DCI_Point& corner1,
                          const HT_DCI_Point& corner2, int32_t row_bytes, const void* rows);
    void draw_dci_bitonal_image(const HT_Rendition& rendition, const HT_DCI_Point& corner1,
                                const HT_DCI_Point& corner2, int32_t row_bytes, const void* rows,
                                const HT_Bitonal_Format& format);
    void clear_drawing_buffer();

private:
    HT_Action_Records m_actions;
    HT_Renderer_Options m_current_options;
    HT_Option_Table m_option_table;
};

// A plotter device: a renderer that receives its error handler and plotter definition from the
// host. Written inline: it holds a counted reference (see the library boundary above).
class HT_Plotter_Device_Data : public HT_Renderer_Data
{
public:
    HT_Plotter_Device_Data() = default;
    ~HT_Plotter_Device_Data() override = default;

    virtual void set_plotter_definition(HT_Plotter_Definition* definition) = 0;
    virtual void set_error_handler(HT_Smart_Pointer<HT_Error_Handler> error_handler)
    {
        m_error_handler = std::move(error_handler);
    }
    // A new definition, owned by the caller.
    virtual HT_Plotter_Definition* get_plotter_definition() = 0;
    // The banding the device needs: this host draws every picture in one band (band height and
    // overlap 0, the extent the true bounds).
    virtual bool get_banding_requirements(int32_t& band_height, int32_t& band_overlap,
                                          HT_Int_Rectangle& extent)
    {
        band_height = 0;
        band_overlap = 0;
        extent = m_true_bounds;
        return true;
    }
    // The band to draw: the requested rectangle cut to the true bounds, or the true bounds.
    virtual bool get_banding_rectangle(const HT_Int_Rectangle* requested, HT_Int_Rectangle& band)
    {
        band = m_true_bounds;
        if (requested) {
            band.left = std::max(band.left, requested->left);
            band.right = std::min(band.right, requested->right);
            band.bottom = std::max(band.bottom, requested->bottom);
            band.top = std::min(band.top, requested->top);
        }
        return band.left <= band.right && band.bottom <= band.top;
    }
    virtual bool is_preplot_pass() { return false; }
#if HT_HOST_DEVICE_TRANSPARENCY
    virtual bool can_alpha_blend()
    {
        return false;
    }
#endif
    // Whether the device draws text itself: never on this host.
    virtual bool truetype_text_info()
    {
        return false;
    }
    virtual void set_true_bounds(int32_t left, int32_t right, int32_t bottom, int32_t top)
    {
        m_true_bounds = {left, right, bottom, top};
    }
    virtual void set_current_viewport_bounds(const HT_Int_Rectangle& bounds)
    {
        m_viewport_bounds = bounds;
    }
    virtual bool get_tessellate_text_to_triangles()
    {
        return false;
    }
#if HT_HOST_DEVICE_TRANSPARENCY
    virtual void set_plot_transparency(bool transparency)
    {
        m_plot_transparency = transparency;
    }
    virtual bool get_plot_transparency()
    {
        return m_plot_transparency;
    }
#endif

    const HT_Smart_Pointer<HT_Error_Handler>& get_error_handler() const
    {
        return m_error_handler;
    }
    const HT_Plotter_Options& plotter_options() const
    {
        return m_plotter_options;
    }
    HT_Plotter_Options& plotter_options()
    {
        return m_plotter_options;
    }
    const HT_Int_Rectangle& viewport_bounds() const
    {
        return m_viewport_bounds;
    }

private:
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
    HT_Plotter_Options m_plotter_options;
    HT_Int_Rectangle m_true_bounds{0, 0, 0, 0};
    HT_Int_Rectangle m_viewport_bounds{0, 0, 0, 0};
#if HT_HOST_DEVICE_TRANSPARENCY
    bool m_plot_transparency = false;
#endif
};

// ---- Standard drawing ----

// Fills a polygon of `count` points, taking every `point_step`-th point of `points`, into dots that
// go to the renderer's dot action with the rendition. Pixels whose centre lies inside the polygon
// (non-zero winding, or even-odd when `even_odd`) or on its outline are filled, within the
// renderer's drawing window. A polygon without area (all points on one line) is drawn as the line
// through its points, `weight` pixels thick: a wide line (`wide`: its long axis is x) grows in y,
// any other in x, the extra pixels split around the line (the odd one above or right of it).
void HD_Fill_2DI_Polygon(HT_Renderer_Data* renderer, const HT_Rendition* rendition, int32_t count,
                         const HT_DCI_Point* points, int32_t point_step, int32_t weight, bool wide,
                         bool even_odd);

// The standard triangle strip: each triangle filled with HD_Fill_2DI_Polygon (weight 1).
void HD_Standard_Draw_DCI_Polytriangle(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                       int32_t count, const HT_DCI_Point* points);

// The standard image: every pixel whose alpha is not 0 becomes a dot, the image's top left pixel
// at the point. In an indexed colour system (current options) the dot takes the index of the
// nearest colour of the device's palette; otherwise the RGBA colour.
void HD_Standard_Draw_DCI_Image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                const HT_DCI_Point* point, const HT_Shared_Image* image);

// The standard bitonal image: the rectangle of the two corners (the first row the top one), every
// pixel a black or white dot as the format's code says for its bit.
void HD_Standard_Draw_DCI_Bitonal_Image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                        const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                                        int32_t row_bytes, const void* rows,
                                        const HT_Bitonal_Format* format);
