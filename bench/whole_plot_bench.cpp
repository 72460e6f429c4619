// The whole plot, what its time goes to, and the peer a user would otherwise run, for the A1 test
// chart at 720 dpi in each colour system:
// - whole plot: the harness plotting the test chart (a process of its own, the renderer writing
//   its stream in its usual way), wall time, median of three;
// - replay: the same chart drawn once in this process through a device's action records, with
//   every call that reaches the driver's actions recorded (a call that the driver hands back to
//   the host's standard drawing, which calls the dot action per pixel, counts as those dot calls);
//   then, on a new picture of the same device, the recorded calls replayed straight into the
//   driver's actions and the picture ended with the renderer dropping the bands. Timed: the replay
//   and the picture's end; the band images of both pictures must be equal. NOTE: this is not the
//   driver's share of the whole plot: it is another program (a hundred million calls made from
//   their records in memory, straight into the actions), and it has come out longer than the
//   whole plot it stands beside;
// - profile: one more harness plot under perf (where perf can run here; a note where it cannot),
//   its samples summed per module: the driver module, the host's stand-ins, the kernel (the band
//   image's pages), the renderer. That is the driver's share of the plot;
// - peer: the chart's content as an equivalent PostScript page (same shapes, colours and pictures,
//   same page size), rasterised by Ghostscript at 720 dpi to the same kind of raster (24-bit
//   colour, 8-bit palette, 1 bit), wall time and peak memory.
// No figure has a target: none of them measures the driver against a bound it should hold.
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "host_variant.h"
#include "raster.h"
#include "test_chart.h"

using namespace vorta_bench;

namespace {

constexpr const char16_t* kA1 = u"A1_Roll_Paper_Portrait";
constexpr double kMiB = 1 << 20;

// ---- Recording and replaying the calls that reach the driver's actions ----

struct Call
{
    enum class Kind
    {
        dots, // a run of dots along a row: `count` dots from `point` on, x going up
        polytriangle,
        dci_image,
        dc_image,
        clear,
        index8_image,
        rgb32_image,
        bitonal_image,
    };
    Kind kind = Kind::clear;
    std::size_t rendition = 0;            // into the recorder's renditions
    const HT_Rendition* source = nullptr; // the caller's rendition, to join dots into runs
    bool has_color = false;
    uint32_t color = 0;
    HT_DCI_Point point{};
    HT_DCI_Point corner2{};
    HT_Point dc_point{};
    int32_t count = 0;
    std::vector<HT_DCI_Point> points;
    int32_t row_bytes = 0;
    std::vector<uint8_t> rows;
    HT_Bitonal_Format format{};
    std::size_t image = 0;  // into the recorder's images
    bool leaf = true;       // made no call into an action itself
    std::size_t parent = 0; // the open call it was made from, plus one; 0 for none
};

class Recorder
{
public:
    // Puts the recorder's shims into the device's action records until stop().
    void start(RASTER_Driver& device)
    {
        s_active = this;
        m_device = &device;
        m_original = device.actions();
        HT_Action_Records& records = device.actions();
        records.dci_dot.action = dot;
        records.dci_polytriangle.action = polytriangle;
        records.dci_image.action = dci_image;
        records.dc_image.action = dc_image;
        records.clear_drawing_buffer.action = clear;
        records.index8_image.action = index8_image;
        records.rgb32_image.action = rgb32_image;
        records.dci_bitonal_image.action = bitonal_image;
    }
    void stop()
    {
        m_device->actions() = m_original;
        s_active = nullptr;
    }

    // Calls the driver's actions with the recorded calls that made no call of their own.
    void replay(RASTER_Driver& device) const
    {
        const HT_Action_Records& a = device.actions();
        HT_Renderer_Data* r = &device;
        for (const Call& c : m_calls) {
            if (!c.leaf)
                continue;
            const HT_Rendition* rendition = &m_renditions[c.rendition];
            switch (c.kind) {
            case Call::Kind::dots: {
                HT_DCI_Point p = c.point;
                const uint32_t* color = c.has_color ? &c.color : nullptr;
                for (int32_t k = 0; k < c.count; ++k, ++p.x)
                    a.dci_dot.action(r, rendition, &p, color);
                break;
            }
            case Call::Kind::polytriangle:
                a.dci_polytriangle.action(r, rendition, c.count, c.points.data());
                break;
            case Call::Kind::dci_image:
                m_images[c.image]->place_at(c.point);
                a.dci_image.action(r, rendition, &c.point, m_images[c.image].get());
                break;
            case Call::Kind::dc_image:
                a.dc_image.action(r, rendition, &c.dc_point, m_images[c.image].get());
                break;
            case Call::Kind::clear:
                a.clear_drawing_buffer.action(r);
                break;
            case Call::Kind::index8_image:
                a.index8_image.action(r, rendition, &c.point, &c.corner2, c.row_bytes,
                                      c.rows.data());
                break;
            case Call::Kind::rgb32_image:
                a.rgb32_image.action(r, rendition, &c.point, &c.corner2, c.row_bytes,
                                     c.rows.data());
                break;
            case Call::Kind::bitonal_image:
                a.dci_bitonal_image.action(r, rendition, &c.point, &c.corner2, c.row_bytes,
                                           c.rows.data(), &c.format);
                break;
            }
        }
    }

    std::size_t leaf_calls() const
    {
        std::size_t n = 0;
        for (const Call& c : m_calls)
            n += c.leaf ? (c.kind == Call::Kind::dots ? static_cast<std::size_t>(c.count) : 1) : 0;
        return n;
    }

private:
    // Opens a call: the open call, if any, is no leaf. Returns the new call's index.
    std::size_t open(Call call, const HT_Rendition* rendition)
    {
        if (!m_open.empty())
            m_calls[m_open.back()].leaf = false;
        call.parent = m_open.empty() ? 0 : m_open.back() + 1;
        if (rendition) {
            call.source = rendition;
            m_renditions.push_back(*rendition);
            call.rendition = m_renditions.size() - 1;
        }
        m_calls.push_back(std::move(call));
        m_open.push_back(m_calls.size() - 1);
        return m_calls.size() - 1;
    }
    void close() { m_open.pop_back(); }

    std::size_t copy_image(const HT_Shared_Image& image)
    {
        auto copy = std::make_unique<HT_Shared_Image>(image.kind(), image.width(), image.height());
        for (int32_t y = 0; y < image.height(); ++y)
            for (int32_t x = 0; x < image.width(); ++x)
                copy->set_pixel(x, y, image.pixel(x, y));
        const HT_Image_Source& from = *image.image_source();
        HT_Image_Source& to = *copy->image_source();
        to.transparent = from.transparent;
        m_images.push_back(std::move(copy));
        return m_images.size() - 1;
    }

    static void dot(HT_Renderer_Data* r, const HT_Rendition* rendition, const HT_DCI_Point* point,
                    const uint32_t* color)
    {
        Recorder& self = *s_active;
        // A dot right after the last one, from the same call, of the same rendition and colour,
        // joins its run.
        const std::size_t parent = self.m_open.empty() ? 0 : self.m_open.back() + 1;
        if (!self.m_calls.empty() && rendition && point) {
            Call& last = self.m_calls.back();
            if (last.kind == Call::Kind::dots && last.leaf && last.parent == parent &&
                last.source == rendition && last.has_color == (color != nullptr) &&
                (!color || *color == last.color) && last.point.y == point->y &&
                last.point.z == point->z && int64_t{last.point.x} + last.count == point->x &&
                ht_rgba_value(self.m_renditions[last.rendition].color()) ==
                    ht_rgba_value(rendition->color())) {
                self.m_open.push_back(self.m_calls.size() - 1);
                ++last.count;
                self.m_original.dci_dot.action(r, rendition, point, color);
                self.close();
                return;
            }
        }
        Call call;
        call.kind = Call::Kind::dots;
        call.has_color = color != nullptr;
        call.color = color ? *color : 0;
        call.point = point ? *point : HT_DCI_Point{};
        call.count = 1;
        self.open(std::move(call), rendition);
        self.m_original.dci_dot.action(r, rendition, point, color);
        self.close();
    }
    static void polytriangle(HT_Renderer_Data* r, const HT_Rendition* rendition, int32_t count,
                             const HT_DCI_Point* points)
    {
        Recorder& self = *s_active;
        Call call;
        call.kind = Call::Kind::polytriangle;
        call.count = count;
        if (points && count > 0)
            call.points.assign(points, points + count);
        self.open(std::move(call), rendition);
        self.m_original.dci_polytriangle.action(r, rendition, count, points);
        self.close();
    }
    static void dci_image(HT_Renderer_Data* r, const HT_Rendition* rendition,
                          const HT_DCI_Point* point, const HT_Shared_Image* image)
    {
        Recorder& self = *s_active;
        Call call;
        call.kind = Call::Kind::dci_image;
        call.point = *point;
        call.image = self.copy_image(*image);
        self.open(std::move(call), rendition);
        self.m_original.dci_image.action(r, rendition, point, image);
        self.close();
    }
    static void dc_image(HT_Renderer_Data* r, const HT_Rendition* rendition, const HT_Point* point,
                         const HT_Shared_Image* image)
    {
        Recorder& self = *s_active;
        Call call;
        call.kind = Call::Kind::dc_image;
        call.dc_point = *point;
        call.image = self.copy_image(*image);
        self.open(std::move(call), rendition);
        self.m_original.dc_image.action(r, rendition, point, image);
        self.close();
    }
    static void clear(HT_Renderer_Data* r)
    {
        Recorder& self = *s_active;
        Call call;
        call.kind = Call::Kind::clear;
        self.open(std::move(call), nullptr);
        self.m_original.clear_drawing_buffer.action(r);
        self.close();
    }
    static void rows_call(Call::Kind kind, const HT_Rendition* rendition,
                          const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                          int32_t row_bytes, const void* rows, int64_t row_count)
    {
        Recorder& self = *s_active;
        Call call;
        call.kind = kind;
        call.point = *corner1;
        call.corner2 = *corner2;
        call.row_bytes = row_bytes;
        const uint8_t* bytes = static_cast<const uint8_t*>(rows);
        call.rows.assign(bytes, bytes + row_bytes * row_count);
        self.open(std::move(call), rendition);
    }
    static int64_t rows_of(const HT_DCI_Point* corner1, const HT_DCI_Point* corner2)
    {
        return std::llabs(int64_t{corner1->y} - corner2->y) + 1;
    }
    static void index8_image(HT_Renderer_Data* r, const HT_Rendition* rendition,
                             const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                             int32_t row_bytes, const void* rows)
    {
        rows_call(Call::Kind::index8_image, rendition, corner1, corner2, row_bytes, rows,
                  rows_of(corner1, corner2));
        s_active->m_original.index8_image.action(r, rendition, corner1, corner2, row_bytes, rows);
        s_active->close();
    }
    static void rgb32_image(HT_Renderer_Data* r, const HT_Rendition* rendition,
                            const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                            int32_t row_bytes, const void* rows)
    {
        rows_call(Call::Kind::rgb32_image, rendition, corner1, corner2, row_bytes, rows,
                  rows_of(corner1, corner2));
        s_active->m_original.rgb32_image.action(r, rendition, corner1, corner2, row_bytes, rows);
        s_active->close();
    }
    static void bitonal_image(HT_Renderer_Data* r, const HT_Rendition* rendition,
                              const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                              int32_t row_bytes, const void* rows, const HT_Bitonal_Format* format)
    {
        rows_call(Call::Kind::bitonal_image, rendition, corner1, corner2, row_bytes, rows,
                  rows_of(corner1, corner2));
        s_active->m_calls.back().format = *format;
        s_active->m_original.dci_bitonal_image.action(r, rendition, corner1, corner2, row_bytes,
                                                      rows, format);
        s_active->close();
    }

    static inline Recorder* s_active = nullptr;
    RASTER_Driver* m_device = nullptr;
    HT_Action_Records m_original;
    std::deque<HT_Rendition> m_renditions;
    std::vector<std::unique_ptr<HT_Shared_Image>> m_images;
    std::vector<Call> m_calls;
    std::vector<std::size_t> m_open;
};

// A hash of every row of the band image, to tell two pictures apart.
uint64_t image_hash(RASTER_Driver& device)
{
    const Img::Image* image = device.band_image().image();
    if (!image)
        return 0;
    const std::size_t bytes = image->rowBytes();
    uint64_t hash = 0x9E3779B97F4A7C15ull;
    for (int64_t row = 0; row < image->height(); ++row) {
        const uint8_t* p = image->row(row);
        std::size_t i = 0;
        for (; i + 8 <= bytes; i += 8) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            hash = (hash ^ word) * 0x100000001B3ull;
            hash ^= hash >> 29;
        }
        for (; i < bytes; ++i)
            hash = (hash ^ p[i]) * 0x100000001B3ull;
    }
    return hash;
}

// ---- The chart as a PostScript page ----

// Writes the test chart's content as one PostScript page of the device's page size, in device
// dots (a dot 1/720 inch), drawing what the chart draws: the colour wheel, the weighted lines, the
// strip clipped to a circle, the dot grid (each dot the 4 x 4 block the device prints at 720 dpi),
// the two gradient pictures, the ringed picture with its hole clipped to an ellipse, and the frame.
void write_chart_page(const fs::path& path, int32_t width, int32_t height, bool bitonal)
{
    std::ofstream out(path, std::ios::binary);
    const double w = width, h = height;
    auto at = [&](double fx, double fy) {
        return std::pair<long, long>(std::lround(fx * w), std::lround(fy * h));
    };
    auto colour = [&](int r, int g, int b) {
        if (bitonal)
            r = g = b = 0;
        char text[64];
        std::snprintf(text, sizeof text, "%.4f %.4f %.4f setrgbcolor\n", r / 255.0, g / 255.0,
                      b / 255.0);
        out << text;
    };
    const double points_w = (w + 1) * 72.0 / 720.0, points_h = (h + 1) * 72.0 / 720.0;
    out << "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 " << std::ceil(points_w) << " "
        << std::ceil(points_h) << "\n%%Pages: 1\n%%EndComments\n";
    out << "<< /PageSize [" << points_w << " " << points_h << "] >> setpagedevice\n";
    out << "0.1 0.1 scale\n1 setgray clippath fill\n";
    // Colour wheel.
    const double aspect = w / h;
    for (int i = 0; i < 24; ++i) {
        if (i % 4 == 3)
            continue;
        const double a0 = 2 * std::numbers::pi * i / 24, a1 = 2 * std::numbers::pi * (i + 1) / 24;
        const double hue = 6.0 * i / 24;
        auto channel = [&](double offset) {
            const double hh = std::fmod(hue + offset, 6.0);
            const double v = hh < 1 ? hh : hh < 3 ? 1 : hh < 4 ? 4 - hh : 0;
            return static_cast<int>(std::lround(255 * v));
        };
        colour(channel(4), channel(2), channel(0));
        const auto c = at(0.5, 0.72);
        const auto p0 = at(0.5 + 0.3 * std::cos(a0), 0.72 + 0.3 * aspect * std::sin(a0));
        const auto p1 = at(0.5 + 0.3 * std::cos(a1), 0.72 + 0.3 * aspect * std::sin(a1));
        out << c.first << " " << c.second << " moveto " << p0.first << " " << p0.second
            << " lineto " << p1.first << " " << p1.second << " lineto closepath fill\n";
    }
    // Weighted lines.
    const double scales[] = {0.02, 0.05, 0.1, 0.2};
    colour(0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const auto a = at(0.08, 0.36 - 0.03 * i), b = at(0.45, 0.36 - 0.03 * i);
        out << scales[i] * 720 / 25.4 << " setlinewidth " << a.first << " " << a.second
            << " moveto " << b.first << " " << b.second << " lineto stroke\n";
    }
    // The strip clipped to a circle.
    out << "gsave newpath\n";
    for (int i = 0; i < 64; ++i) {
        const double a = 2 * std::numbers::pi * i / 64;
        const auto p = at(0.75 + 0.14 * std::cos(a), 0.27 + 0.14 * aspect * std::sin(a));
        out << p.first << " " << p.second << (i == 0 ? " moveto\n" : " lineto\n");
    }
    out << "closepath clip\n";
    colour(0, 102, 204);
    {
        const auto a = at(0.58, 0.1), b = at(0.92, 0.44);
        out << a.first << " " << a.second << " " << b.first - a.first << " " << b.second - a.second
            << " rectfill grestore\n";
    }
    // Dot grid: 4 x 4 blocks.
    const int dot_colours[3][3] = {{255, 0, 0}, {0, 153, 0}, {0, 0, 0}};
    int n = 0;
    for (double fy = 0.06; fy < 0.2; fy += 0.012)
        for (double fx = 0.08; fx < 0.5; fx += 0.012) {
            const int* c = dot_colours[n++ % 3];
            colour(c[0], c[1], c[2]);
            const auto p = at(fx, fy);
            out << p.first << " " << p.second << " 4 4 rectfill\n";
        }
    // A picture as binary samples after the image operator: `pixel` gives r, g, b of (x, y).
    auto picture = [&](long x0, long y_top, long pw, long ph, auto pixel, const char* extra) {
        out << "gsave " << x0 << " " << y_top - ph << " translate " << pw << " " << ph
            << " scale\n/DeviceRGB setcolorspace\n<< /ImageType " << (extra ? 4 : 1) << " /Width "
            << pw << " /Height " << ph
            << " /BitsPerComponent 8 /Decode [0 1 0 1 0 1] /ImageMatrix [" << pw << " 0 0 " << -ph
            << " 0 " << ph << "] /DataSource currentfile" << (extra ? extra : "") << " >> image\n";
        std::vector<char> row(static_cast<std::size_t>(3 * pw));
        for (long y = 0; y < ph; ++y) {
            for (long x = 0; x < pw; ++x) {
                int r, g, b;
                pixel(x, y, r, g, b);
                if (bitonal) {
                    const int grey = (30 * r + 59 * g + 11 * b) / 100 < 128 ? 0 : 255;
                    r = g = b = grey;
                }
                row[3 * x] = static_cast<char>(r);
                row[3 * x + 1] = static_cast<char>(g);
                row[3 * x + 2] = static_cast<char>(b);
            }
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
        out << "\ngrestore\n";
    };
    {
        const long size = std::max<long>(8, width / 12);
        const auto p = at(0.08, 0.5);
        picture(
            p.first, p.second, size, size,
            [&](long x, long y, int& r, int& g, int& b) {
                r = static_cast<int>(255 * y / size), g = 128, b = static_cast<int>(255 * x / size);
            },
            nullptr);
    }
    {
        const long pw = std::max<long>(16, width / 6), ph = std::max<long>(16, height / 8);
        const auto p = at(0.03, 0.97);
        out << "gsave newpath\n";
        for (int i = 0; i < 48; ++i) {
            const double a = 2 * std::numbers::pi * i / 48;
            out << p.first + pw / 2.0 + 0.48 * pw * std::cos(a) << " "
                << p.second - ph / 2.0 + 0.48 * ph * std::sin(a)
                << (i == 0 ? " moveto\n" : " lineto\n");
        }
        out << "closepath clip\n";
        // The hole is a colour no ring pixel has, masked out.
        picture(
            p.first, p.second, pw, ph,
            [&](long x, long y, int& r, int& g, int& b) {
                const double dx = (x - pw / 2.0) / pw, dy = (y - ph / 2.0) / ph;
                const double rr = std::sqrt(dx * dx + dy * dy);
                if (rr < 0.12) {
                    r = 1, g = 2, b = 3;
                    return;
                }
                r = static_cast<int>(255 * x / pw);
                g = static_cast<int>(128 + 127 * std::cos(rr * 20));
                b = static_cast<int>(255 * y / ph);
                if (r == 1 && g == 2 && b == 3)
                    b = 4;
            },
            " /MaskColor [1 2 3]");
        out << "grestore\n";
        const auto q = at(0.97, 0.97);
        picture(
            q.first - pw + 1, q.second + 1, pw, ph,
            [&](long x, long y, int& r, int& g, int& b) {
                r = static_cast<int>(255 - 255 * x / pw), g = 64,
                b = static_cast<int>(255 * y / ph);
            },
            nullptr);
    }
    // Frame.
    colour(0, 0, 0);
    out << "0 0 " << width + 1 << " 4 rectfill 0 " << height - 3 << " " << width + 1
        << " 4 rectfill 0 0 4 " << height + 1 << " rectfill " << width - 3 << " 0 4 " << height + 1
        << " rectfill\nshowpage\n%%EOF\n";
}

// ---- The benchmark ----

struct Whole_Case
{
    const char* colour; // the harness's colour choice
    Colour image_colour;
    const char* gs_device; // Ghostscript's device for the same kind of raster
};

const Whole_Case kCases[] = {
    {"rgb", Colour::rgb, "ppmraw"},
    {"indexed", Colour::indexed, "bmp256"},
    {"mono", Colour::mono, "pbmraw"},
};

// Seconds of the replay and the picture's end; negative with `error` set.
double replay_seconds(const Whole_Case& c, std::string& error, std::size_t& calls)
{
    Temp_Folder folder;
    Model_Plot plot(kA1, c.image_colour, 720, folder.path() / "out.prn");
    if (!plot.device()) {
        error = plot.error();
        return -1;
    }
    RASTER_Driver& device = *plot.device();
    const Chart_Geometry geometry{
        device.device_configuration().band_width, device.device_configuration().band_height,
        device.device_configuration().color_system, host_variant().device_image_kind};
    const fs::path report = folder.path() / "report.txt";
    const Renderer_Settings settings("report=" + report.string() + ";mode=drop");

    Recorder recorder;
    plot.begin_picture();
    recorder.start(device);
    draw_test_chart(device, geometry);
    recorder.stop();
    const uint64_t drawn = image_hash(device);
    if (!end_picture(device, error))
        return -1;
    take_report_lines(report);

    plot.begin_picture();
    const double seconds_drawing = seconds_of([&] { recorder.replay(device); });
    if (image_hash(device) != drawn) {
        error = "the replayed calls drew another picture";
        return -1;
    }
    const double seconds_end = seconds_of([&] { device.end_picture(); });
    const std::vector<std::string> lines = take_report_lines(report);
    if (lines.size() != 1 || report_field(lines[0], "violations") != "0" ||
        report_field(lines[0], "rows") !=
            std::to_string(device.device_configuration().band_height)) {
        error = "the renderer reported: " + (lines.empty() ? std::string("nothing") : lines[0]);
        return -1;
    }
    calls = recorder.leaf_calls();
    return seconds_drawing + seconds_end;
}

constexpr const char* kChildFlag = "--replay";

// The child that measures the replay, so that this process stays small: a child's peak memory, as
// the kernel reports it, starts from that of the process that spawned it. Writes
// "<seconds> <calls>" or "error <text>" to the result file.
int child_main(const std::string& colour, const std::string& result_file)
{
    install_driver_files();
    std::ofstream result(result_file);
    for (const Whole_Case& c : kCases) {
        if (colour != c.colour)
            continue;
        std::string error;
        std::size_t calls = 0;
        const double seconds = replay_seconds(c, error, calls);
        if (seconds < 0)
            result << "error " << error << "\n";
        else
            result << seconds << " " << calls << "\n";
        return seconds < 0 ? 1 : 0;
    }
    result << "error no such colour\n";
    return 1;
}

// The replay measured in a child; negative with `error` set.
double replay_in_child(const Whole_Case& c, const fs::path& folder, std::string& error,
                       std::size_t& calls)
{
    const fs::path result_file = folder / "replay.txt";
    const Child_Result child =
        run_child({own_program().string(), kChildFlag, c.colour, result_file.string()});
    std::ifstream in(result_file);
    std::string first;
    in >> first;
    if (!child.started || child.exit_status != 0 || first == "error" || first.empty()) {
        std::getline(in, error);
        error = "replay:" + (error.empty() ? std::string(" the child failed") : error);
        return -1;
    }
    in >> calls;
    return std::stod(first);
}

// ---- One profiled plot ----

// The counters of the profile: this prefix, then the module's file name as perf gives it.
const std::string kShareCounter = "perf_share:";

struct Module_Share
{
    std::string module; // file name as perf gives it ("[kernel.kallsyms]" for the kernel)
    double percent = 0; // of the samples taken in the plot's processes
};

// Runs `command` (with the extra environment entries) under perf and sums its samples per module,
// largest first. Empty, with `note` saying why, where perf cannot run: not installed, or not
// allowed here (perf_event_paranoid, a container's limits). The note also says when the kernel's
// part could not be sampled.
std::vector<Module_Share> profile_by_module(const std::vector<std::string>& command,
                                            const std::vector<std::string>& environment,
                                            const fs::path& folder, std::string& note)
{
    const std::string perf = "/usr/bin/perf";
    std::string paranoid = "unknown";
    std::ifstream("/proc/sys/kernel/perf_event_paranoid") >> paranoid;
    if (!fs::exists(perf)) {
        note = "profile not run: no " + perf + " (Debian linux-perf, scripts/setup-deps --bench)";
        return {};
    }
    const fs::path data = folder / "perf.data";
    const fs::path text = folder / "perf.txt";
    std::vector<std::string> record = {perf,  "record", "-q",          "-F",
                                       "499", "-o",     data.string(), "--"};
    record.insert(record.end(), command.begin(), command.end());
    const Child_Result run = run_child(record, environment);
    // perf's report, one line per module: "  45.12%  libname.so".
    const Child_Result report =
        run.exit_status == 0
            ? run_child({"/bin/sh", "-c",
                         "exec \"$0\" report -q --stdio --sort dso -i \"$1\" >\"$2\"", perf,
                         data.string(), text.string()})
            : Child_Result{};
    std::vector<Module_Share> shares;
    std::ifstream lines(text);
    bool kernel = false;
    for (std::string line; std::getline(lines, line);) {
        Module_Share share;
        std::istringstream fields(line);
        std::string percent;
        if (!(fields >> percent >> share.module) || percent.empty() || percent.back() != '%')
            continue;
        share.percent = std::strtod(percent.c_str(), nullptr);
        kernel = kernel || share.module.starts_with("[kernel");
        shares.push_back(share);
    }
    std::error_code ignored;
    fs::remove(data, ignored);
    fs::remove(text, ignored);
    if (run.exit_status != 0 || report.exit_status != 0 || shares.empty()) {
        note = "profile not run: perf could not record here (perf_event_paranoid " + paranoid +
               "; a container may forbid it)";
        return {};
    }
    if (!kernel)
        note =
            "profile without the kernel: not sampled here (perf_event_paranoid " + paranoid + ")";
    return shares;
}

void whole_plot(benchmark::State& state, const Whole_Case& c)
{
    Temp_Folder folder;
    const fs::path out = folder.path() / "chart.prn";
    const fs::path report = folder.path() / "report.txt";
    const fs::path page = folder.path() / "chart.ps";
    const fs::path raster = folder.path() / "chart.raster";
    int32_t width = 0, height = 0;
    {
        Model_Plot plot(kA1, c.image_colour, 720, folder.path() / "probe.prn");
        if (!plot.device()) {
            state.SkipWithError(plot.error().c_str());
            return;
        }
        width = plot.device()->device_configuration().band_width;
        height = plot.device()->device_configuration().band_height;
    }
    write_chart_page(page, width, height, c.image_colour == Colour::mono);
    // A copy of the page for a look at it, when asked for.
    if (const char* keep = std::getenv("VORTA_BENCH_KEEP_PAGE")) {
        std::error_code ignored;
        fs::copy_file(page, fs::path(keep) / (std::string("chart-") + c.colour + ".ps"),
                      fs::copy_options::overwrite_existing, ignored);
    }
    const bool have_gs = fs::exists("/usr/bin/gs");
    const std::vector<std::string> harness_plot = {VORTA_BENCH_HARNESS,
                                                   "plot",
                                                   "--out",
                                                   out.string(),
                                                   "--media",
                                                   "A1_Roll_Paper_Portrait",
                                                   "--dpi",
                                                   "720",
                                                   "--color",
                                                   c.colour,
                                                   "--quiet"};
    const std::vector<std::string> renderer_settings = {std::string(kRendererSettings) +
                                                        "=report=" + report.string()};

    std::vector<double> whole, replay, gs, gs_peak, whole_peak;
    std::size_t calls = 0;
    for (auto _ : state) {
        const Child_Result plot = run_child(harness_plot, renderer_settings);
        const std::vector<std::string> lines = take_report_lines(report);
        if (plot.exit_status != 0 || lines.size() != 1 ||
            report_field(lines[0], "violations") != "0") {
            state.SkipWithError("the harness plot failed");
            return;
        }
        std::error_code ignored;
        fs::remove(out, ignored);
        std::string error;
        const double replayed = replay_in_child(c, folder.path(), error, calls);
        if (replayed < 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (have_gs) {
            const Child_Result peer =
                run_child({"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r720",
                           "-sDEVICE=" + std::string(c.gs_device),
                           "-sOutputFile=" + raster.string(), page.string()});
            if (peer.exit_status != 0) {
                state.SkipWithError("Ghostscript failed on the chart's page");
                return;
            }
            fs::remove(raster, ignored);
            gs.push_back(peer.seconds);
            gs_peak.push_back(static_cast<double>(peer.peak_rss_bytes) / kMiB);
        }
        state.SetIterationTime(plot.seconds);
        whole.push_back(plot.seconds);
        whole_peak.push_back(static_cast<double>(plot.peak_rss_bytes) / kMiB);
        replay.push_back(replayed);
    }
    set_counter(state, "whole_s", median(whole));
    set_counter(state, "whole_peak_mib", median(whole_peak));
    set_counter(state, "replay_s", median(replay));
    set_counter(state, "replayed_calls", static_cast<double>(calls));

    // One more plot, untimed, under perf: the share of each module.
    std::string note;
    for (const Module_Share& share :
         profile_by_module(harness_plot, renderer_settings, folder.path(), note))
        set_counter(state, (kShareCounter + share.module).c_str(), share.percent);
    take_report_lines(report);
    std::error_code ignored;
    fs::remove(out, ignored);
    state.SetLabel(note);
    if (!gs.empty()) {
        set_counter(state, "gs_s", median(gs));
        set_counter(state, "gs_peak_mib", median(gs_peak));
        set_counter(state, "gs_ratio", median(whole) / median(gs));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0)
        return child_main(argv[2], argv[3]);
    for (const Whole_Case& c : kCases) {
        const std::string name = std::string("WholePlotProfile/A1_720dpi/") + c.colour;
        benchmark::RegisterBenchmark(name.c_str(), whole_plot, c)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    }
    return run_benchmarks(argc, argv);
}
