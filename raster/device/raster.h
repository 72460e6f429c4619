// The raster device: the plotting side of the driver. The host creates it with the exported
// HD_Create_Plotter_Device, hands it an error handler (set_error_handler, which creates the plotter
// output object) and a plotter definition (set_plotter_definition, which builds the device's own
// definition, reads the custom data items, computes the print-module folder and builds the
// palette), asks it to establish its configuration, and then renders each plot through the drawing
// actions the device installs in the renderer's action records.
//
// Process-wide state beside the device: the current device (the device that last ran a drawing
// action), the RGB table and the print-module folder. One plot at a time per process.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "build_variant.h"
#include "hdi_export.h"
#include "hrender.h"
#include "job_records.h"
#include "plotcfg.h"
#include "raster_buffer.h"
#include "rasterpldef.h"

// One row of the RGB table: red, green and blue, 0 to 255 each.
struct Raster_RGB
{
    int32_t red;
    int32_t green;
    int32_t blue;
};
using Raster_RGB_Table = std::array<Raster_RGB, 256>;

// The process-wide RGB table: row i mirrors palette entry i of the indexed colour system.
Raster_RGB_Table& raster_rgb_table();

// The process-wide print-module folder: the host executable's drive and folder followed by "drv\".
// Empty while unknown (no intake yet, or the executable's folder could not be determined).
const HT_String& raster_print_module_folder();
// Replaces it: the intake sets the folder it computed; tests put the band renderer elsewhere.
void raster_set_print_module_folder(const HT_String& folder);

// The greys flags of the plot, cleared by every picture start: a 32-bit RGB picture whose rows are
// converted to greys at output, an indexed picture whose RGB table was built in greys. Either one
// sends the job block's colour code as 0.
struct Raster_Greys_Flags
{
    bool rgb_picture = false;
    bool indexed_picture = false;
};
Raster_Greys_Flags& raster_greys_flags();

// What keeps a band image from being drawn on, as a string-table text: no image
// (TEXT_IMAGE_CREATION_FAILURE), an image without storage or an invalid one (TEXT_IMAGE_INVALID),
// no write context (TEXT_WRITE_CONTEXT_FAILURE); 0 when it can be drawn on.
int32_t raster_band_image_fault(const Img::Image* image, const Img::ImageContext* context);

// A colour of the colour substitutions, as red, green and blue bytes.
struct Raster_Color_Bytes
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const Raster_Color_Bytes&, const Raster_Color_Bytes&) = default;
};

// The nine print settings that exist once for exactly 360 dpi and once for every other resolution:
// the job records' own description of them (job_records.h), so that the device hands the job what
// it took in without a copy field by field.
using Raster_Print_Settings = Job_Print_Settings;

// The custom data items that the intake reads from the configuration of each plotter definition
// it is handed, kept until the next intake. An item that the configuration lacks keeps its value;
// the back colour and the colour substitutions follow their own rules (see the intake).
struct Raster_Custom_Items
{
    uint32_t back_color = 0; // 0x00BBGGRR with the top byte set
    // Colour substitution: everything to black, or up to three sets of a compare and a swap colour
    // (a set counts where its conversion flag is 1).
    int32_t change_color = 0;
    int32_t draw_to_black = 0;
    std::array<int32_t, 3> convert_color{0, 0, 0};
    std::array<Raster_Color_Bytes, 3> compare_color{};
    std::array<Raster_Color_Bytes, 3> swap_color{};
    int32_t device_id = 0;
    // Paper kinds of the matte and the photo ink, for colour and for monochrome output.
    int32_t paper_kind_mk_color = 0;
    int32_t paper_kind_mk_mono = 0;
    int32_t paper_kind_pk_color = 0;
    int32_t paper_kind_pk_mono = 0;
    int32_t color_correct_mode = 0;
    int32_t cartridge_option = 0;
    int32_t color4_mode = 0;
    Raster_Print_Settings settings_360;
    Raster_Print_Settings settings_720;
};

// What the device is configured with: the colour system that the palette set-up of the intake
// reads, and everything establish_configuration fixes from the configuration. A refused
// configuration changes nothing but the media unit. Kept until the next intake or establishing.
struct Raster_Device_Configuration
{
    int32_t color_system = HT_COLOR_SYSTEM_INDEXED_8;
    uint8_t media_unit = 0;   // unit value of the media description (1: millimetres)
    int32_t resolution = 0;   // dots per inch
    float printable_left = 0; // printable area in dots
    float printable_right = 0;
    float printable_top = 0;
    float printable_bottom = 0;
    int32_t band_width = 0;  // printable width + 10
    int32_t band_height = 0; // printable height + 1
    int32_t x_offset = 0;    // drawing offset, always 0
    int32_t y_offset = 0;
    int32_t output_row_width = 0; // printable width + 1
    // The print settings of the established resolution, chosen from the custom items.
    Raster_Print_Settings settings;
};

// What one picture sets: the picture start, its queries and the picture's end write these. Each
// is written where the picture needs it, never all at once, so a field that a picture leaves
// alone keeps the value of the picture before (the media index of an unmatched size name, the
// swap indexes when everything goes to black).
struct Raster_Picture_State
{
    // Band-image format codes of the picture's colour system: kind, unused, data type.
    std::array<int32_t, 3> band_format_codes{3, 3, 3};
    bool write_failed = false; // write-failure latch of the picture output
    int32_t color_output = 0;
    int32_t copy_count = 1;
    // The paper kinds of the picture, chosen from the custom items by its colour output.
    int32_t paper_kind_matte = 0;
    int32_t paper_kind_photo = 0;
    // The job's paper source and media.
    int32_t paper_source_kind = 0;
    int32_t paper_source_code = 0;
    // Before the first size name that matches a row the index is none, which the page geometry
    // takes as the list's "UserDefined" row.
    int32_t media_index = kNoMediaIndex;
    int32_t print_mode_row = 0;
    // Index substitutions of the picture (-1: none).
    std::array<int32_t, 3> compare_index{-1, -1, -1};
    std::array<int32_t, 3> swap_index{-1, -1, -1};
    int32_t black_index = 1;
};

// Where the dots of one dot path go when they can be stored straight into the band image: the dots
// (x, y) with x from x_first on (x_count of them) and y from y_first on (y_count of them) put their
// pixel, or their whole block, inside both the band and the band image, whose pixels are of the
// colour system's kind. Every other dot, and every dot of a window whose counts are 0 (no band
// image, an image of another pixel kind, the bitonal or an unknown colour system), takes the
// checked path. Worked out from the configuration and the band image whenever either changes, so
// that a dot reads one small block instead of both.
struct Raster_Dot_Window
{
    // The address of the pixel (or the block's top left pixel) of dot (0, 0): dot (x, y) is at
    // origin + x * pixel bytes - y * stride. An integer, since for a dot outside the window the
    // sum may lie outside the image; it is formed only for dots inside.
    uintptr_t origin = 0;
    std::size_t stride = 0;
    int64_t x_first = 0;
    uint64_t x_count = 0;
    int64_t y_first = 0;
    uint64_t y_count = 0;
    int32_t color_system = -1;
    int32_t block = 1; // pixels per side of what a dot of the path writes: 1, 2 or 4
    // The last colour value of a 32-bit dot and its pixel (black and white exchanged, red and blue
    // swapped), which the dots of a run share; the dot action keeps them.
    mutable uint32_t last_value = 0;
    mutable uint32_t last_pixel = 0x00FFFFFFu;
};

// The windows of the one-pixel dot and of the block dot of the configured resolution.
struct Raster_Dot_State
{
    Raster_Dot_Window pixel;
    Raster_Dot_Window block;
};

class Raster_Copy_Spool;
class Raster_Status_Progress;
// Test programs set state that a picture start would set through this seam
// (tests/raster/raster_driver_test_access.h); the driver module never contains it.
struct Raster_Driver_Test_Access;

class RASTER_Driver final : public HT_Plotter_Device_Data
{
    RASTER_HOST_OBJECT_ALLOCATION()

public:
    RASTER_Driver();
    ~RASTER_Driver() override;
    RASTER_Driver(const RASTER_Driver&) = delete;
    RASTER_Driver& operator=(const RASTER_Driver&) = delete;

    // ---- Host operations, in the order of the host's virtual table ----
    int32_t answer_host_query(int32_t query) override;
    HT_Renderer_Options& get_renderer_options() override;
    const HT_Renderer_Options& get_renderer_options() const override;
    HT_Option_Table& get_option_table() override;
    int32_t establish_configuration() override;
    void update() override;
    void ignore_host_notice() override;
    // Prepares one picture: everything the drawing actions and the picture's end need.
    void begin_picture(HT_Document_Info* info) override;
    // Sends the picture: one band renderer job over the band image, two rows at a time, then the
    // copies replayed from the copy spool; the band image is released at the end.
    void end_picture() override;
    void set_plotter_definition(HT_Plotter_Definition* definition) override;
    void set_error_handler(HT_Smart_Pointer<HT_Error_Handler> error_handler) override;
    HT_Plotter_Definition* get_plotter_definition() override;

    // ---- The driver's own operations ----
    // Reads the colour system, builds the palette and the RGB table.
    virtual void spd_initialize_palette();
    // True when the cancel-query output object is set and reports the plot cancelled. Every dot
    // asks, so the body is inline: the class is final, and calls through a device pointer bind
    // directly.
    virtual bool is_plot_cancelled()
    {
        return m_cancel_query_output &&
               m_cancel_query_output->status(HT_Plotter_IO::STATUS_CANCELLED) != 0;
    }
    // Makes `device` the process-wide current device.
    virtual void set_current_device(RASTER_Driver* device) { s_current_device = device; }
    // Writes printer data to the plotter output stream: 0 when they went out (or the write-failure
    // latch dropped them), 1 when this write came out short, which is reported once to the
    // cancel-query output object and latches: every later write of the picture is dropped.
    virtual int32_t write_plot_data(const void* data, uint32_t length);
    // The picture's colour output: the current resolution/colour/memory entry has 4 or 256
    // colours.
    virtual void query_color_output();
    // The paper source kind and code of the media configuration's source name.
    virtual void query_paper_source();
    // The media index of the media configuration's size name in the list of the device identifier
    // and paper source kind; unchanged when no row matches.
    virtual void query_media_index();
    // The copy count of the media configuration.
    virtual void query_copies();
    // The job block and the print-mode row index; the three links stay null for the picture's end.
    virtual void fill_job_block(Job_Block& block);
    // The page geometry of the job block (printable width and length in millimetres, the media
    // configuration's flag).
    virtual void fill_page_geometry(float printable_width, float printable_length,
                                    int32_t media_flag, Job_Block& block);
    virtual void fill_print_mode_block(Print_Mode_Block& block);
    // Converts a NUL-terminated text of the build's text code page into UTF-8 in the process-wide
    // conversion buffer (raster_converted_text). Returns the bytes written with the terminator;
    // 0 when the text cannot be converted, which leaves the empty text.
    virtual int32_t to_utf8(const char* text);
    // Cuts the NUL-terminated UTF-8 text of `length` bytes in `buffer` to at most `limit` bytes,
    // on a character boundary.
    virtual void truncate_text(char* buffer, uint32_t length, uint32_t limit);
    // The job header: user, document and computer name, signature and operating-system text.
    virtual void fill_job_header(Job_Header& header);
    // The module block with the module paths and the renderer's write callback.
    virtual void fill_module_block(Module_Block& block, Band_Write_Callback write_callback);
    // The page block; follows the job block of the same job.
    virtual void fill_page_block(Page_Block& block);

    // ---- Non-virtual helpers ----
    // The first description of the list whose name equals `name` exactly (case-sensitive), else the
    // list's default entry (which may be empty).
    static HT_Smart_Pointer<HT_Media_Description>
    find_media_description(const HT_Media_Description_List& list, const char16_t* name);
    // The process-wide current device, or null.
    static RASTER_Driver* current_device() { return s_current_device; }
    // Keeps the output object of the own definition's shoebox as the cancel-query output object
    // (none without a definition, shoebox or output item). A picture's start calls it.
    void take_cancel_query_output();

    // ---- State, for the drawing actions, the picture output and tests ----
    // The owned objects and the page counter are members; the rest is grouped by lifetime: the
    // custom items of the last intake, the configuration, and the state of the current picture.
    HT_RASTER_Plotter_Definition* own_definition() const { return m_definition.get(); }
    HT_Plotter_IO* plotter_io() const { return m_plotter_io.get(); }
    HT_Plotter_IO* cancel_query_output() const { return m_cancel_query_output; }
    Raster_Buffer& band_image() { return m_band_image; }
    const Raster_Buffer& band_image() const { return m_band_image; }
    const HT_Palette& palette() const { return m_palette; }
    const Raster_Custom_Items& custom_items() const { return m_custom_items; }
    const Raster_Device_Configuration& device_configuration() const { return m_configuration; }
    const Raster_Picture_State& picture_state() const { return m_picture; }
    const Raster_Dot_State& dot_state() const { return m_dot; }
    int32_t page_counter() const { return m_page_counter; }

    // Latches the write failure of a write that raised: every later write of the picture is
    // dropped.
    void latch_write_failure() { m_picture.write_failed = true; }

    // Advances the page counter by one, a result of 0 becoming 1, and returns the new value.
    int32_t advance_page_counter()
    {
        // Wraps like the 32-bit counter it is: all bits set is followed by 0, which is skipped.
        m_page_counter = static_cast<int32_t>(static_cast<uint32_t>(m_page_counter) + 1u);
        if (m_page_counter == 0)
            m_page_counter = 1;
        return m_page_counter;
    }

private:
    // The device that last ran a drawing action; not owned.
    inline static RASTER_Driver* s_current_device = nullptr;

    // Works the dot state out anew from the configuration and the band image: called whenever
    // either of them changes (the band image calls it through its change hook).
    void refresh_dot_state();
    static void band_image_changed(void* device);

    // The intake's custom data items.
    void read_custom_items();
    void compute_print_module_folder();
    // The steps of a picture start.
    void prepare_document_name(const HT_Document_Info* info);
    void build_rgb_table(bool greys);
    void create_band_image();
    void check_band_renderer();
    void find_index_substitutions();
    // What the records of a job are made of: the device's print mode, paper and settings and the
    // process-wide texts and paths as they stand.
    Job_Inputs job_inputs() const;
    // The picture's end: its frame, which owns what the end opens, and its steps
    // (job/raster_output.cpp).
    class Picture_Output;
    void replay_copies(Raster_Copy_Spool& spool, Raster_Status_Progress& status);
    // Output that will not reach the printer whole (a short write, copies that cannot be
    // replayed): reported once per picture to the cancel-query output object, and latched. False
    // when it was reported already.
    bool report_short_output();

    // NOTE: declared in the reverse of the destruction order the device needs: the own definition
    // goes first, then the band image, the palette and the plotter output object; the error handler
    // goes last, with the host base part.
    HT_Smart_Pointer<HT_Plotter_IO> m_plotter_io;
    HT_Palette m_palette;
    Raster_Buffer m_band_image;
    std::unique_ptr<HT_RASTER_Plotter_Definition> m_definition;

    // The shoebox's output object, which answers the cancel queries; not owned.
    HT_Plotter_IO* m_cancel_query_output = nullptr;
    // Counts pages over the device's whole life: every picture start and every image request of
    // the drawing actions advance it.
    int32_t m_page_counter = 1;

    Raster_Custom_Items m_custom_items;
    Raster_Device_Configuration m_configuration;
    Raster_Picture_State m_picture;
    Raster_Dot_State m_dot;

    friend struct Raster_Driver_Test_Access;
};

// Creates a raster device for the host, which owns it (null when it cannot be allocated).
extern "C" VORTA_HDI_EXPORT HT_Plotter_Device_Data* HD_Create_Plotter_Device();
