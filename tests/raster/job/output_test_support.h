// Test support for the picture output: a device whose picture has started in a folder of the
// test's own (the plotter output stream goes to a port file there, and the copy spool lies there
// too), band images filled with seeded values, what the stand-in renderer wrote back decoded, and
// the pixels the band image should have sent, computed the slow and obvious way.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "paper_sources.h"
#include "picture_test_support.h"
#include "raster_row_reader.h"
#include "raster_spool.h"
#include "rbm_stream.h"

namespace output_test {

using namespace picture_test;
namespace fs = std::filesystem;

// The environment variable from which the stand-in renderer takes its settings.
inline constexpr const char* kRendererSettings = "VORTA_RBM_CONFIG";

inline std::vector<uint8_t> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

inline void write_file(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The renderer's report lines of the test.
inline std::vector<std::string> report_lines(const fs::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The media source name of the first row of the device's paper source map of this kind.
inline std::u16string source_of_kind(const RASTER_Driver& device, int32_t kind)
{
    for (const Paper_Source_Entry& entry : paper_source_map(device.custom_items().device_id))
        if (entry.kind == kind)
            return entry.name;
    return u"";
}

// Fills every pixel of the band image with seeded values of its kind, pure black and pure white
// among them.
inline void fill_band_image(RASTER_Driver& device, uint32_t seed)
{
    Img::Image* image = device.band_image().image();
    Img::ImageContext* context = device.band_image().context();
    if (!image || !context)
        return;
    std::mt19937 random(seed);
    for (int64_t row = 0; row < image->height(); ++row) {
        for (int64_t column = 0; column < image->width(); ++column) {
            const uint32_t value = random();
            switch (image->pixelType()) {
            case Img::PixelType::Rgba32:
                // One pixel in four pure white (stored 0) or pure black (stored all ones).
                if (value % 8 == 0)
                    context->put32(column, row, 0);
                else if (value % 8 == 1)
                    context->put32(column, row, 0xFFFFFFFFu);
                else
                    context->put32(column, row, value);
                break;
            case Img::PixelType::Index8:
                context->put8(column, row, static_cast<uint8_t>(value));
                break;
            case Img::PixelType::Bit1:
                context->put1(column, row, (value & 1u) != 0);
                break;
            default:
                break;
            }
        }
    }
}

// The RGB row image that a picture of the device should send: rows 0 to `rows` - 1, output row
// width pixels each, converted one pixel at a time.
inline rbm_stream::Image expected_image(const RASTER_Driver& device, int32_t rows)
{
    rbm_stream::Image result;
    result.width = device.device_configuration().output_row_width;
    result.height = rows;
    const bool greys = raster_greys_flags().rgb_picture;
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < result.width; ++x) {
            const uint32_t value = pixel(device, x, y);
            uint8_t red = 0, green = 0, blue = 0;
            switch (device.device_configuration().color_system) {
            case HT_COLOR_SYSTEM_RGB_32:
                red = static_cast<uint8_t>(value);
                green = static_cast<uint8_t>(value >> 8);
                blue = static_cast<uint8_t>(value >> 16);
                swap_black_white(red, green, blue);
                if (greys && !(red == green && green == blue)) {
                    const int grey = std::min(255, (30 * red + 59 * green + 11 * blue) / 100);
                    red = green = blue = static_cast<uint8_t>(grey);
                }
                break;
            case HT_COLOR_SYSTEM_INDEXED_8: {
                const Raster_RGB& entry = raster_rgb_table()[value];
                red = static_cast<uint8_t>(entry.red);
                green = static_cast<uint8_t>(entry.green);
                blue = static_cast<uint8_t>(entry.blue);
                break;
            }
            default:
                red = green = blue = value != 0 ? 0 : 255;
                break;
            }
            result.rgb.push_back(red);
            result.rgb.push_back(green);
            result.rgb.push_back(blue);
        }
    }
    return result;
}

// A band of a decoded copy: top row and row count.
struct Band_Span
{
    int32_t top;
    int32_t rows;
    friend bool operator==(const Band_Span&, const Band_Span&) = default;
};

inline std::vector<Band_Span> band_spans(const rbm_stream::Copy& copy)
{
    std::vector<Band_Span> spans;
    for (const rbm_stream::Band& band : copy.bands)
        spans.push_back({band.top, band.rows});
    return spans;
}

inline std::ostream& operator<<(std::ostream& out, const Band_Span& span)
{
    return out << span.top << "-" << span.top + span.rows;
}

// A picture output of a case, in a folder of the test's own:
// - the plotter output stream goes to the port file "out.prn" there, unless the shoebox names a
//   file (set_plot_to_file);
// - the shoebox's plot-to-file name is that folder (no file-name part), so the copy spool
//   "vorta.cpy" lies there too;
// - the stand-in renderer writes its report to "report.txt" there.
class Output_Test : public Picture_Test
{
protected:
    void SetUp() override
    {
        Picture_Test::SetUp();
        configure_renderer("");
    }
    void TearDown() override
    {
        unsetenv(kRendererSettings);
        Picture_Test::TearDown();
    }

    const fs::path& folder() const { return m_folder.path(); }
    fs::path port_file() const { return folder() / "out.prn"; }
    fs::path spool_file() const { return folder() / "vorta.cpy"; }
    fs::path report_file() const { return folder() / "report.txt"; }
    std::u16string folder_name() const { return vorta_test::wide(folder().string() + "/"); }

    // The renderer's settings for the next jobs: the report file and `items`.
    void configure_renderer(const std::string& items)
    {
        const std::string text =
            "report=" + report_file().string() + (items.empty() ? "" : ";") + items;
        setenv(kRendererSettings, text.c_str(), 1);
    }

    // A configured device of the case whose output goes to the port file, with the shoebox's
    // plot-to-file name `plot_to_file` (the test's folder when not given).
    Device_Ptr output_device(const Plot_Setup& setup,
                             const std::optional<std::u16string>& plot_to_file = std::nullopt)
    {
        m_host = case_definition(setup, m_errors);
        if (!m_host)
            return nullptr;
        HT_Plotter_IO_Configuration io;
        io.set_port(vorta_test::wide(port_file().string()));
        m_host->get_plotter_configuration()->set_io_configuration(&io);
        shoebox_item()->set_plot_to_file_name(plot_to_file ? plot_to_file->c_str()
                                                           : folder_name().c_str());
        Device_Ptr device = new_device(m_errors);
        if (!device)
            return nullptr;
        device->set_plotter_definition(m_host.get());
        EXPECT_EQ(device->establish_configuration(), 0);
        return device;
    }

    // The picture starts with `copies` copies from the media source, and a drawing action's
    // prologue makes the device current unless `current` is false.
    void start_picture(RASTER_Driver& device, int copies = 1, const std::u16string& source = u"P0",
                       bool current = true)
    {
        own_media(device).set_copies(copies);
        own_media(device).set_media_source_name(source);
        HT_Document_Info info(u"plan");
        device.begin_picture(&info);
        if (current)
            device.set_current_device(&device);
    }

    HT_Smart_Pointer<HT_Shoebox_Output_Item> shoebox_item() const
    {
        return m_host->get_shoebox()->get_output_item();
    }
    HT_Plotter_IO* shoebox_output_object() const { return shoebox_item()->get_output_object(); }

    rbm_stream::Stream decoded_port_file() const
    {
        return rbm_stream::parse(read_file(port_file()));
    }

private:
    vorta_test::Temp_Folder m_folder;
};

} // namespace output_test
