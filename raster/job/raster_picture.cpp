// The picture start: everything that the drawing actions and the picture's end need for one
// picture, in this order: the cancel-query output object, a cleared current device, the document
// name, the greys flags and the RGB table, the page counter, a fresh band image, the proof that the
// band renderer can be loaded, the document information for the plotter output object, the job's
// paper source, media, colour output and copies, the paper kinds and the index substitutions.
#include <new>
#include <string>
#include <vector>

#include "host_error.h"
#include "language.h"
#include "raster.h"
#include "raster_band_renderer.h"
#include "raster_job.h"

namespace {

constexpr const char16_t* kLocation = u"RASTER_Driver::begin_picture";
constexpr const char* kDocumentExtension = ".dwg";
constexpr int kPaletteSize = 256;

// Band-image format codes by colour system: kind, unused, data type.
constexpr std::array<int32_t, 3> kRgbFormat{Raster_Buffer::KIND_RGBA32, 3, 3};
constexpr std::array<int32_t, 3> kBitonalFormat{Raster_Buffer::KIND_BITONAL, 0, 3};
constexpr std::array<int32_t, 3> kIndexedFormat{Raster_Buffer::KIND_INDEX8, 1, 3};

bool equals(const Raster_RGB& entry, const Raster_Color_Bytes& color)
{
    return entry.red == color.red && entry.green == color.green && entry.blue == color.blue;
}

bool equals(const HT_RGBA& entry, const Raster_Color_Bytes& color)
{
    return entry.r == color.red && entry.g == color.green && entry.b == color.blue;
}

// Whether the current resolution/colour/memory entry of the capabilities prints in greys (its
// greys value is negative). No entry: not in greys.
bool prints_in_greys(const HT_RASTER_Plotter_Definition* definition)
{
    HT_Smart_Pointer<HT_ResColorMem> entry = current_res_color_mem_entry(definition);
    return entry && entry->get_greys_value() < 0;
}

} // namespace

int32_t raster_band_image_fault(const Img::Image* image, const Img::ImageContext* context)
{
    if (!image)
        return TEXT_IMAGE_CREATION_FAILURE;
    if (!image->hasImplementation() || !image->isValid())
        return TEXT_IMAGE_INVALID;
    if (!context)
        return TEXT_WRITE_CONTEXT_FAILURE;
    return 0;
}

void RASTER_Driver::begin_picture(HT_Document_Info* info)
{
    take_cancel_query_output();
    s_current_device = nullptr;
    prepare_document_name(info);

    Raster_Greys_Flags& greys = raster_greys_flags();
    greys = Raster_Greys_Flags();
    switch (m_configuration.color_system) {
    case HT_COLOR_SYSTEM_RGB_32:
        m_picture.band_format_codes = kRgbFormat;
        greys.rgb_picture = prints_in_greys(m_definition.get());
        break;
    case HT_COLOR_SYSTEM_BITONAL:
        m_picture.band_format_codes = kBitonalFormat;
        break;
    case HT_COLOR_SYSTEM_INDEXED_8:
        m_picture.band_format_codes = kIndexedFormat;
        greys.indexed_picture = prints_in_greys(m_definition.get());
        build_rgb_table(greys.indexed_picture);
        break;
    default:
        raise_severe_error(MSG_DEVICE_INIT_FAILURE, u"raster_plotter_draw_dci_dot",
                           load_resource_text(TEXT_INVALID_COLOR_SYSTEM), kRasterRevision);
    }

    advance_page_counter();
    create_band_image();
    check_band_renderer();

    m_picture.write_failed = false;
    if (m_plotter_io)
        m_plotter_io->set_document_info(info);

    query_paper_source();
    query_media_index();
    query_color_output();
    query_copies();

    const bool color = m_picture.color_output != 0;
    m_picture.paper_kind_matte =
        color ? m_custom_items.paper_kind_mk_color : m_custom_items.paper_kind_mk_mono;
    m_picture.paper_kind_photo =
        color ? m_custom_items.paper_kind_pk_color : m_custom_items.paper_kind_pk_mono;

    find_index_substitutions();
}

void RASTER_Driver::prepare_document_name(const HT_Document_Info* info)
{
    // The base name alone: the document's own folder and extension are dropped. The parts get
    // room for the whole name, so that no name is too long to be split.
    const char16_t* name = info ? info->get_document_name().str() : u"";
    const std::size_t room = std::char_traits<char16_t>::length(name) + 1;
    std::vector<char16_t> drive(room), folder(room), base(room), extension(room);
    std::u16string base_name;
    if (_wsplitpath_s(name, drive.data(), room, folder.data(), room, base.data(), room,
                      extension.data(), room) == 0)
        base_name = base.data();

    // In the text code page, ".dwg" appended and cut to the limit (the base name alone is cut on
    // a character boundary first, so the final cut can only shorten the extension).
    std::string text = raster_code_page_text(base_name, kDocumentNameLimit);
    text += kDocumentExtension;
    if (text.size() > kDocumentNameLimit)
        text.resize(kDocumentNameLimit);

    to_utf8(text.c_str());
    Raster_Job_Texts& texts = raster_job_texts();
    truncate_text(texts.converted.data(),
                  static_cast<uint32_t>(std::string_view(raster_converted_text()).size()),
                  static_cast<uint32_t>(kDocumentNameLimit));
    place_job_text(texts.document_name, raster_converted_text(), kDocumentNameLimit);
}

void RASTER_Driver::build_rgb_table(bool greys)
{
    // NOTE: every entry is rebuilt from the palette, those of the compare colours included: an
    // entry kept from an earlier picture could hold its greys or a substitution of another
    // configuration. The substitutions of this picture are written again afterwards.
    Raster_RGB_Table& table = raster_rgb_table();
    for (int k = 0; k < kPaletteSize; ++k) {
        const HT_RGBA& color = m_palette.entry(k);
        const int32_t red = color.r;
        const int32_t green = color.g;
        const int32_t blue = color.b;
        Raster_RGB& entry = table[static_cast<std::size_t>(k)];
        if (greys && !(red == green && green == blue)) {
            const int32_t grey = (30 * red + 59 * green + 11 * blue) / 100;
            entry = Raster_RGB{grey, grey, grey};
        } else {
            entry = Raster_RGB{red, green, blue};
        }
    }
}

void RASTER_Driver::create_band_image()
{
    // One column and one row more than the band-image size, so that every column from 0 to the
    // width and every row from 0 to the height lies inside. The configuration keeps both sizes
    // below the 32-bit limit.
    const int32_t width = m_configuration.band_width + 1;
    const int32_t height = m_configuration.band_height + 1;
    try {
        if (m_configuration.color_system == HT_COLOR_SYSTEM_INDEXED_8) {
            // Indexed: over a palette model of the palette's own colours (no greys and no
            // substitutions: the RGB table carries those to the output).
            m_band_image.release();
            std::array<Img::RgbaColor, kPaletteSize> colors;
            for (int k = 0; k < kPaletteSize; ++k) {
                const HT_RGBA& color = m_palette.entry(k);
                colors[static_cast<std::size_t>(k)] =
                    Img::RgbaColor{color.r, color.g, color.b, 255};
            }
            m_band_image.create(width, height, std::make_unique<Img::RgbPaletteModel>(colors));
        } else {
            m_band_image.create(width, height, m_picture.band_format_codes[0],
                                m_picture.band_format_codes[2]);
        }
    } catch (const std::bad_alloc&) {
        // The image's description could not be allocated: no image (checked below).
        m_band_image.release();
    }

    if (const int32_t fault =
            raster_band_image_fault(m_band_image.image(), m_band_image.context())) {
        m_band_image.release();
        raise_severe_error(MSG_DEVICE_INIT_FAILURE, kLocation,
                           load_resource_text(static_cast<unsigned>(fault)), kRasterRevision);
    }
}

void RASTER_Driver::check_band_renderer()
{
    // The module is loaded by its full path in the print-module folder only; an unknown folder
    // means that it is missing. It is freed again at once: the picture's end loads it for the job.
    Band_Renderer_Module renderer;
    if (renderer.load(raster_print_module_folder()))
        return;
    MessageBoxW(nullptr, kLanguage.renderer_missing_text, kLanguage.renderer_missing_caption,
                MB_ICONERROR | MB_OK);
    raise_severe_error(MSG_DEVICE_INIT_FAILURE, kLocation, u"", kRasterRevision);
}

void RASTER_Driver::find_index_substitutions()
{
    m_picture.compare_index = {-1, -1, -1};
    if (m_configuration.color_system != HT_COLOR_SYSTEM_INDEXED_8 ||
        m_custom_items.change_color == 0)
        return;
    Raster_RGB_Table& table = raster_rgb_table();
    if (m_custom_items.draw_to_black != 0) {
        m_picture.black_index = 1;
        for (int k = 0; k < kPaletteSize; ++k) {
            const Raster_RGB& entry = table[static_cast<std::size_t>(k)];
            if (entry.red == 0 && entry.green == 0 && entry.blue == 0) {
                m_picture.black_index = k;
                break;
            }
        }
        return;
    }
    m_picture.swap_index = {-1, -1, -1};
    // In the order 1, 2, 3: a later substitution sees the entries an earlier one wrote.
    for (std::size_t n = 0; n < 3; ++n) {
        if (m_custom_items.convert_color[n] == 0)
            continue;
        int compare = -1;
        for (int k = 0; k < kPaletteSize && compare < 0; ++k)
            if (equals(m_palette.entry(k), m_custom_items.compare_color[n]))
                compare = k;
        m_picture.compare_index[n] = compare;
        if (compare < 0)
            continue;
        int swap = -1;
        for (int k = 0; k < kPaletteSize && swap < 0; ++k)
            if (equals(table[static_cast<std::size_t>(k)], m_custom_items.swap_color[n]))
                swap = k;
        if (swap < 0) {
            // The swap colour is printed through the compare colour's own entry.
            table[static_cast<std::size_t>(compare)] =
                Raster_RGB{m_custom_items.swap_color[n].red, m_custom_items.swap_color[n].green,
                           m_custom_items.swap_color[n].blue};
            swap = compare;
        }
        m_picture.swap_index[n] = swap;
    }
}
