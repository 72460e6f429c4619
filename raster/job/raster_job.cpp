// The records of a band renderer job as the device fills them from its configuration and the
// system, the two queries of a picture start that feed them (copies, colour output), and the text
// conversions of their texts. The byte layouts are job_records.h's writers.
#include "raster_job.h"

#include <limits>
#include <string>
#include <vector>

#include "raster.h"

namespace {

// Room for the user name, with its terminator. A name that does not fit fails the query; a larger
// room than the usual 63 characters lets a long name be cut to its byte limit instead.
constexpr DWORD kUserNameRoom = UNLEN + 1;
constexpr DWORD kComputerNameRoom = MAX_COMPUTERNAME_LENGTH + 1;

bool is_high_surrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The media configuration of the device's own definition, or none.
HT_Smart_Pointer<HT_Media_Configuration> media_configuration(const RASTER_Driver& device)
{
    const HT_RASTER_Plotter_Definition* definition = device.own_definition();
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        definition ? definition->get_plotter_configuration() : nullptr;
    return configuration ? configuration->get_media_configuration() : nullptr;
}

// A path of the print-module folder, in the text code page, into its buffer; the module name (empty
// for the bare folder) follows the folder. The folder is converted whole: a path that does not fit
// is refused, never cut.
void compose_path(std::span<char> buffer, std::string_view module_name)
{
    const std::string folder = raster_code_page_text(raster_print_module_folder().text(),
                                                     std::numeric_limits<std::size_t>::max());
    compose_module_path(buffer, folder, module_name);
}

// The operating-system text: "WinNT.", followed by the major and minor version for the NT family
// versions 4 to 6. Empty when the system does not tell its version.
std::string system_text()
{
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExW(&version))
        return std::string();
    std::string text = "WinNT.";
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= 4 &&
        version.dwMajorVersion <= 6)
        text +=
            std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion);
    return text;
}

} // namespace

Raster_Job_Texts& raster_job_texts()
{
    static Raster_Job_Texts texts;
    return texts;
}

std::string raster_code_page_text(std::u16string_view text, std::size_t limit)
{
    text = text.substr(0, text.find(u'\0'));
    // A character that the code page lacks becomes its default character, never a look-alike that
    // could change what a path names; UTF-8 takes no such flag (it lacks no character).
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    std::string result;
    char bytes[8];
    for (std::size_t position = 0; position < text.size();) {
        // One character at a time: a surrogate pair is one character.
        const std::size_t units = is_high_surrogate(text[position]) && position + 1 < text.size() &&
                                          is_low_surrogate(text[position + 1])
                                      ? 2
                                      : 1;
        int count =
            WideCharToMultiByte(kTextCodePage, flags, text.data() + position,
                                static_cast<int>(units), bytes, sizeof bytes, nullptr, nullptr);
        if (count <= 0 && flags != 0 && GetLastError() == ERROR_INVALID_FLAGS) {
            flags = 0;
            continue;
        }
        if (count <= 0 || result.size() + static_cast<std::size_t>(count) > limit)
            break;
        result.append(bytes, static_cast<std::size_t>(count));
        position += units;
    }
    return result;
}

// ---- Queries of the picture start ----

void RASTER_Driver::query_copies()
{
    // Without a media configuration the picture is printed once.
    HT_Smart_Pointer<HT_Media_Configuration> media = media_configuration(*this);
    m_picture.copy_count = media ? media->get_copies() : 1;
}

void RASTER_Driver::query_color_output()
{
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        m_definition ? m_definition->get_plotter_configuration() : nullptr;
    HT_Smart_Pointer<HT_ResColorMem_Configuration> rcm =
        configuration ? configuration->get_res_color_mem_configuration() : nullptr;
    const long colors = rcm ? rcm->get_color_count() : 0;
    m_picture.color_output = colors == 4 || colors == 256 ? 1 : 0;
}

// ---- Text conversions ----

int32_t RASTER_Driver::to_utf8(const char* text)
{
    // A text that cannot be converted leaves the empty text, never the previous job's.
    std::array<char, kConversionBufferSize>& converted = raster_job_texts().converted;
    converted[0] = '\0';
    if (!text)
        return 0;
    // Read back with the code page the text was made with.
    const int wide_count = MultiByteToWideChar(kTextCodePage, 0, text, -1, nullptr, 0);
    if (wide_count <= 0)
        return 0;
    std::vector<char16_t> wide(static_cast<std::size_t>(wide_count));
    if (MultiByteToWideChar(kTextCodePage, 0, text, -1, wide.data(), wide_count) != wide_count)
        return 0;
    const int utf8_count =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    if (utf8_count <= 0)
        return 0;
    std::string utf8(static_cast<std::size_t>(utf8_count), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, utf8.data(), utf8_count, nullptr,
                            nullptr) != utf8_count)
        return 0;
    utf8.pop_back(); // the terminator
    // A text too long for the buffer keeps the whole characters that fit; every caller cuts its
    // text to a shorter limit afterwards anyway.
    const Job_Text placed = place_job_text(converted, utf8, converted.size() - 1);
    return static_cast<int32_t>(placed.length + 1);
}

void RASTER_Driver::truncate_text(char* buffer, uint32_t length, uint32_t limit)
{
    ::truncate_text(buffer, length, limit);
}

// ---- Records ----

Job_Inputs RASTER_Driver::job_inputs() const
{
    Job_Inputs inputs;
    inputs.resolution = m_configuration.resolution;
    inputs.ink_kind = m_custom_items.cartridge_option;
    inputs.four_color_mode = m_custom_items.color4_mode;
    inputs.color_output = m_picture.color_output != 0;
    inputs.matte_paper_kind = m_picture.paper_kind_matte;
    inputs.photo_paper_kind = m_picture.paper_kind_photo;
    inputs.color_correct_mode = m_custom_items.color_correct_mode;
    inputs.settings = m_configuration.settings;
    inputs.device_id = m_custom_items.device_id;
    inputs.paper_source_kind = m_picture.paper_source_kind;
    inputs.paper_source_code = m_picture.paper_source_code;
    inputs.media_index = m_picture.media_index;

    const Raster_Job_Texts& texts = raster_job_texts();
    inputs.user_name = job_text(texts.user_name);
    inputs.document_name = job_text(texts.document_name);
    inputs.computer_name = job_text(texts.computer_name);
    inputs.signature = job_text(texts.signature);
    inputs.system_text = job_text(texts.system_text);
    inputs.renderer_path = texts.renderer_path.data();
    inputs.first_module_path = texts.first_module_path.data();
    inputs.second_module_path = texts.second_module_path.data();
    inputs.four_color_module_path =
        m_custom_items.color4_mode != 0 ? texts.four_color_module_path.data() : nullptr;
    inputs.print_module_folder = texts.print_module_folder.data();
    return inputs;
}

void RASTER_Driver::fill_job_block(Job_Block& block)
{
    Job_Inputs inputs = job_inputs();
    if (HT_Smart_Pointer<HT_Media_Configuration> media = media_configuration(*this)) {
        Printable_Area_Mm& area = inputs.printable_area;
        media->get_printable_area(area.left, area.right, area.top, area.bottom);
        inputs.media_flag = media->get_flag() ? 1 : 0;
    }
    Raster_Job_Texts& texts = raster_job_texts();
    compose_path(texts.renderer_path, kBandRendererModule);
    inputs.renderer_path = texts.renderer_path.data();
    // The job block's page geometry is the same writer's work as fill_page_geometry, over the
    // same inputs: the printable width and length of the area and the media flag.
    m_picture.print_mode_row = write_job_block(block, inputs).row_index;
}

void RASTER_Driver::fill_page_geometry(float printable_width, float printable_length,
                                       int32_t media_flag, Job_Block& block)
{
    write_page_geometry(block,
                        Page_Geometry_Inputs{m_custom_items.device_id, m_picture.paper_source_kind,
                                             m_picture.paper_source_code, m_picture.media_index,
                                             m_configuration.resolution, printable_width,
                                             printable_length, media_flag});
}

void RASTER_Driver::fill_print_mode_block(Print_Mode_Block& block)
{
    write_print_mode_block(block, job_inputs());
}

void RASTER_Driver::fill_job_header(Job_Header& header)
{
    Raster_Job_Texts& texts = raster_job_texts();
    // Each text: in the text code page cut to its limit, then UTF-8 cut to the limit again, then
    // into its own buffer.
    auto place = [this, &texts](std::span<char> buffer, const std::string& text,
                                std::size_t limit) {
        to_utf8(text.c_str());
        truncate_text(texts.converted.data(),
                      static_cast<uint32_t>(std::string_view(raster_converted_text()).size()),
                      static_cast<uint32_t>(limit));
        place_job_text(buffer, raster_converted_text(), limit);
    };

    WCHAR user[kUserNameRoom] = {};
    DWORD user_size = kUserNameRoom;
    place(texts.user_name,
          GetUserNameW(user, &user_size) ? raster_code_page_text(user, kUserNameLimit)
                                         : std::string(),
          kUserNameLimit);

    WCHAR computer[kComputerNameRoom] = {};
    DWORD computer_size = kComputerNameRoom;
    place(texts.computer_name,
          GetComputerNameW(computer, &computer_size)
              ? raster_code_page_text(computer, kComputerNameLimit)
              : std::string(),
          kComputerNameLimit);

    place(texts.signature, std::string(kJobSignature), kSignatureLimit);
    place(texts.system_text, system_text(), kSystemTextLimit);

    // The document name was prepared by the picture start.
    write_job_header(header, job_inputs());
}

void RASTER_Driver::fill_module_block(Module_Block& block, Band_Write_Callback write_callback)
{
    Raster_Job_Texts& texts = raster_job_texts();
    compose_path(texts.first_module_path, kFirstJobModule);
    compose_path(texts.second_module_path, kSecondJobModule);
    // The four-colour module's path exists only in four-colour mode; the third path is otherwise
    // the bare folder.
    if (m_custom_items.color4_mode != 0)
        compose_path(texts.four_color_module_path, kFourColorModule);
    else
        texts.four_color_module_path[0] = '\0';
    // The bare folder: an empty module name (a real empty text, not a null view).
    compose_path(texts.print_module_folder, "");

    Job_Inputs inputs = job_inputs();
    inputs.write_callback = write_callback;
    write_third_path_record(texts.third_path, inputs);
    write_module_block(block, inputs, texts.third_path);
}

void RASTER_Driver::fill_page_block(Page_Block& block)
{
    // The writer chooses the print-mode row as fill_job_block did, from the same inputs.
    write_page_block(block, job_inputs());
}
