// The picture's end: one band renderer job over the band image, then the copies.
//
// In order: the cancel test, the plotter output stream, the row reader, the copy spool, the row
// buffer and the band renderer, InitJob and InitPage, the status dialog, the band loop (two rows
// per BandOut, a last odd row alone), TerminatePage and DestroyJob, the copies replayed from the
// copy spool, and at the end the stream closed and the band image released.
//
// Everything the picture's end opens has an owner in its frame (Picture_Output), so that it is
// closed on every path, also when a host error passes: the renderer module, the row reader, the
// row buffer and the status dialog by their owners, the copy spool and the stream by the guards
// below.
#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "host_error.h"
#include "mfcdll1.h"
#include "raster.h"
#include "raster_band_renderer.h"
#include "raster_row_reader.h"
#include "raster_spool.h"
#include "raster_status_dialog.h"

namespace {

constexpr const char16_t* kLocation = u"RASTER_Driver::end_picture";

[[noreturn]] void raise_output_error(const char16_t* detail)
{
    raise_error(MSG_FILE_WRITER_LOAD_FAILURE, kLocation, detail, kRasterRevision);
}

// The detail of a renderer that lacks an entry point: the module and the first name missing.
std::u16string missing_entry_detail(HMODULE module)
{
    const char* const names[] = {kInitJobName,        kInitPageName,   kBandOutName,
                                 kTerminatePageName,  kDestroyJobName, kResetJobName,
                                 kTerminatePageExName};
    std::u16string detail = u"X_RBM7C4.DLL";
    for (const char* name : names) {
        if (GetProcAddress(module, name) == nullptr) {
            detail += u": ";
            for (const char* c = name; *c; ++c)
                detail += static_cast<char16_t>(*c);
            break;
        }
    }
    return detail;
}

// The plot-to-file name of the device's own shoebox; empty when it gives none.
HT_String plot_to_file_name(const HT_RASTER_Plotter_Definition* definition)
{
    HT_Smart_Pointer<HT_Shoebox> shoebox = definition ? definition->get_shoebox() : nullptr;
    HT_Smart_Pointer<HT_Shoebox_Output_Item> item = shoebox ? shoebox->get_output_item() : nullptr;
    const char16_t* name = item ? item->get_plot_to_file_name() : nullptr;
    return HT_String(name);
}

// A call of the renderer that failed ends the job there: it gets neither TerminatePage nor
// DestroyJob, and the renderer is freed with the rest. An exception of the output stream that the
// write callback kept is raised once the entry point has returned.
void check_renderer_result(int32_t result)
{
    raise_pending_write_error();
    if (result != RBM_RESULT_OK)
        raise_band_renderer_error(result);
}

// Closes the copy spool when the picture's end leaves, however it leaves.
struct Close_Spool
{
    void operator()(Raster_Copy_Spool* spool) const { spool->close(); }
};

} // namespace

// The frame of the picture's end and its steps. Its members are declared in the order the steps
// open them, so that they are closed in the reverse order: the status dialog, the renderer module,
// the row buffer, the copy spool, the row reader and, last, the stream.
class RASTER_Driver::Picture_Output
{
public:
    // Opens the plotter output stream; raises when it cannot be opened.
    explicit Picture_Output(RASTER_Driver& device);
    Picture_Output(const Picture_Output&) = delete;
    Picture_Output& operator=(const Picture_Output&) = delete;

    // Sends the picture and its copies, and closes the stream.
    void send();

private:
    // The plotter output stream, open from the frame's start. The picture ends by closing it where
    // a host error of the close (the last buffered bytes that do not reach the port) passes to the
    // caller; on a path that raises already, the guard closes it, and an error of that close,
    // which cannot join the one under way, is dropped. Either way the cancel-query output object
    // is forgotten and the band image released.
    class Stream_Guard
    {
    public:
        explicit Stream_Guard(RASTER_Driver& device);
        ~Stream_Guard();
        Stream_Guard(const Stream_Guard&) = delete;
        Stream_Guard& operator=(const Stream_Guard&) = delete;
        void close();

    private:
        RASTER_Driver& m_device;
        bool m_closed = false;
    };

    // The steps, in their order.
    bool open_row_reader();
    void start_copy_spool();
    void allocate_row_buffer();
    void load_renderer();
    void fill_records();
    void start_job();
    void open_status();
    void send_rows();
    void send_band(int32_t top, int32_t band_rows);
    void end_job();

    RASTER_Driver& m_device;
    const HT_String m_file_name;
    // NOTE: declared before everything the steps open, so that it closes last: the copies are
    // written into the stream.
    Stream_Guard m_stream;
    const int32_t m_bit_depth;
    // The job's height as it starts: the status dialog's rows and the count table's room. The
    // borderless shortening is the job's own row count; the device keeps its band-image height
    // for the pictures that follow.
    const int32_t m_job_height;
    const bool m_borderless;
    bool m_to_named_file = false;

    std::unique_ptr<Raster_Row_Reader> m_reader;
    std::unique_ptr<Raster_Copy_Spool, Close_Spool> m_spool;
    std::unique_ptr<uint8_t[]> m_row_buffer;
    uint8_t* m_first_row = nullptr;
    uint8_t* m_second_row = nullptr;
    Band_Renderer_Module m_renderer;
    // NOTE: the records point at each other; they stay in this frame until the job is destroyed.
    Job_Records m_records;
    void* m_job = nullptr;
    std::optional<Raster_Status_Progress> m_status;
};

RASTER_Driver::Picture_Output::Stream_Guard::Stream_Guard(RASTER_Driver& device) : m_device(device)
{
    if (!m_device.m_plotter_io || !m_device.m_plotter_io->open_stream()) {
        m_device.m_band_image.release();
        m_device.m_cancel_query_output = nullptr;
        raise_output_error(u"m_plotter_io");
    }
}

RASTER_Driver::Picture_Output::Stream_Guard::~Stream_Guard()
{
    m_device.m_cancel_query_output = nullptr;
    m_device.m_band_image.release();
    if (m_closed)
        return;
    try {
        m_device.m_plotter_io->close_stream();
    } catch (HT_Exception* error) {
        delete error;
    } catch (...) {
    }
}

void RASTER_Driver::Picture_Output::Stream_Guard::close()
{
    m_device.m_cancel_query_output = nullptr;
    m_device.m_band_image.release();
    m_closed = true;
    m_device.m_plotter_io->close_stream();
}

RASTER_Driver::Picture_Output::Picture_Output(RASTER_Driver& device)
    : m_device(device), m_file_name(plot_to_file_name(device.m_definition.get())), m_stream(device),
      m_bit_depth(raster_bit_depth(device.m_configuration.color_system)),
      m_job_height(device.m_configuration.band_height),
      m_borderless(device.m_picture.paper_source_kind == PAPER_SOURCE_BORDERLESS_ROLL)
{
}

void RASTER_Driver::Picture_Output::send()
{
    if (!open_row_reader()) {
        m_stream.close();
        return;
    }
    start_copy_spool();
    allocate_row_buffer();
    load_renderer();
    fill_records();
    start_job();
    open_status();
    send_rows();
    end_job();
    if (m_device.m_picture.copy_count >= 2)
        m_device.replay_copies(*m_spool, *m_status);
    m_stream.close();
}

// A band image that a cancelled drawing action released gives no rows: the stream is opened and
// closed, and nothing is sent. A band image whose pixels are not of the colour system's kind
// cannot be read: that is an error, never an empty job.
bool RASTER_Driver::Picture_Output::open_row_reader()
{
    Img::Image* const image = m_device.m_band_image.image();
    m_reader = Raster_Row_Reader::open(image, m_bit_depth, raster_rgb_table());
    if (!m_reader && image != nullptr)
        raise_output_error(u"band image");
    return m_reader != nullptr;
}

// The copy spool: copies 2 to n are spooled only when the output is no named file.
void RASTER_Driver::Picture_Output::start_copy_spool()
{
    discard_pending_write_error();
    Raster_Copy_Spool& spool = raster_copy_spool();
    spool.reset();
    m_spool.reset(&spool);
    m_to_named_file = Raster_Copy_Spool::names_a_file(m_file_name.str());
    int32_t& copy_count = m_device.m_picture.copy_count;
    if (copy_count >= 2) {
        if (m_to_named_file)
            copy_count = 1;
        else
            spool.start(Raster_Copy_Spool::path_for(m_file_name.str()),
                        static_cast<uint32_t>(m_job_height) + 10u);
    }
}

// Two converted rows: the first at byte 0, the second at the output row width, over the nine spare
// pixels of the first (a row is converted at the band-image width, nine pixels wider than the
// output row width): band-image width x 8 + 8 bytes.
void RASTER_Driver::Picture_Output::allocate_row_buffer()
{
    const Raster_Device_Configuration& configuration = m_device.m_configuration;
    const std::size_t size = static_cast<std::size_t>(configuration.band_width) * 8u + 8u;
    m_row_buffer.reset(new (std::nothrow) uint8_t[size]);
    if (!m_row_buffer)
        raise_output_error(u"row buffer");
    m_first_row = m_row_buffer.get();
    m_second_row = m_first_row + static_cast<std::size_t>(configuration.output_row_width) * 4u;
}

// begin_picture found the renderer; it is looked for again, as it may have gone since.
void RASTER_Driver::Picture_Output::load_renderer()
{
    if (!m_renderer.load(raster_print_module_folder()))
        raise_output_error(u"X_RBM7C4.DLL");
    if (!m_renderer.look_up_entry_points())
        raise_output_error(missing_entry_detail(m_renderer.handle()).c_str());
}

// The job's records, linked; the page block follows once the job has started.
void RASTER_Driver::Picture_Output::fill_records()
{
    m_device.fill_job_block(m_records.job_block);
    m_device.fill_print_mode_block(m_records.print_mode_block);
    m_device.fill_job_header(m_records.job_header);
    write_borderless_record(m_records.borderless);
    link_job_block(m_records.job_block, &m_records.print_mode_block, &m_records.job_header,
                   m_borderless ? &m_records.borderless : nullptr);
    m_device.fill_module_block(m_records.module_block, raster_plotter_write_band_data);
    const Raster_Greys_Flags& greys = raster_greys_flags();
    if (greys.rgb_picture || greys.indexed_picture || m_bit_depth == RASTER_BIT_DEPTH_BITONAL)
        store_i32<job_block::kColorCode>(m_records.job_block, 0);
}

// InitJob and InitPage.
void RASTER_Driver::Picture_Output::start_job()
{
    const Band_Renderer_Entry_Points& entry = m_renderer.entry_points();
    check_renderer_result(
        entry.init_job(&m_job, m_records.job_block.data(), m_records.module_block.data()));
    m_device.fill_page_block(m_records.page_block);
    check_renderer_result(entry.init_page(m_job, m_records.page_block.data()));
}

void RASTER_Driver::Picture_Output::open_status()
{
    m_status.emplace(CMfcdll1App::get_resource_module(),
                     raster_status_template(m_to_named_file, current_device() != nullptr),
                     m_job_height, m_device.m_picture.copy_count);
    m_spool->advance_band_index();
}

// The band loop: two rows per band, a last odd row alone. A cancel drops the pending row and
// ends the job normally, with one copy; a row that cannot be read ends it without the last band.
void RASTER_Driver::Picture_Output::send_rows()
{
    const int32_t rows = std::max<int32_t>(0, m_borderless ? m_job_height - 1 : m_job_height);
    const int32_t band_width = m_device.m_configuration.band_width;
    const bool rgb_greys = raster_greys_flags().rgb_picture;
    int32_t top = 0;          // first row of the next band
    bool row_pending = false; // the first row of a pair waits in the row buffer
    for (int32_t y = 0; y < rows; ++y) {
        m_status->row_done();
        if (m_device.is_plot_cancelled()) {
            m_device.m_picture.copy_count = 1;
            return;
        }
        uint8_t* const row = row_pending ? m_second_row : m_first_row;
        if (!m_reader->read_row(m_bit_depth, rgb_greys, y, band_width, row))
            return;
        if (row_pending) {
            send_band(top, 2);
            top += 2;
        }
        row_pending = !row_pending;
        m_spool->advance_band_index();
    }
    if (row_pending) {
        send_band(top, 1);
        m_spool->advance_band_index();
    }
}

// One BandOut: `band_rows` rows (2, or 1 for a last odd row) from `top` on.
void RASTER_Driver::Picture_Output::send_band(int32_t top, int32_t band_rows)
{
    Band_Records band;
    write_band_records(band, m_device.m_configuration.output_row_width, top, band_rows,
                       m_first_row);
    check_renderer_result(
        m_renderer.entry_points().band_out(m_job, band.descriptor.data(), band.buffer.data(),
                                           nullptr, band.rectangle.data(), band.extra.data()));
}

// TerminatePage and DestroyJob, and what the job alone needed goes.
void RASTER_Driver::Picture_Output::end_job()
{
    m_row_buffer.reset();
    m_renderer.entry_points().terminate_page(m_job);
    m_renderer.entry_points().destroy_job(m_job);
    raise_pending_write_error();
    m_renderer.unload();
    m_reader.reset();
}

void RASTER_Driver::end_picture()
{
    // Cancelled already: nothing is sent, and no stream is opened.
    if (is_plot_cancelled()) {
        m_cancel_query_output = nullptr;
        m_band_image.release();
        return;
    }
    Picture_Output output(*this);
    output.send();
}

void RASTER_Driver::replay_copies(Raster_Copy_Spool& spool, Raster_Status_Progress& status)
{
    // NOTE: the copies are read back through the handle they were written with, so no other file
    // can take the spool's place between the job and its copies. A spool that does not hold the
    // whole job replays nothing: the missing copies are reported as output that did not reach the
    // printer, never sent short or mixed with another job's bytes.
    if (spool.failed() || !spool.is_open() || !spool.has_count_table()) {
        report_short_output();
        return;
    }
    const HANDLE file = spool.file();
    const std::span<const uint32_t> counts = spool.counts();
    const uint32_t last = spool.band_index();
    LARGE_INTEGER size{};
    if (counts.size() != static_cast<std::size_t>(last) + 1u || !GetFileSizeEx(file, &size) ||
        static_cast<uint64_t>(size.QuadPart) != spool.total_bytes()) {
        report_short_output();
        return;
    }
    const std::size_t buffer_size = std::max<std::size_t>(1, spool.largest_count());
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[buffer_size]);
    if (!buffer) {
        report_short_output();
        return;
    }

    auto seek = [file](uint64_t offset) {
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(offset);
        return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != FALSE;
    };
    // Reads one segment whole, and writes it through this device while a current device is set
    // (without one the data are read and dropped). False when the read comes out short.
    auto replay_segment = [&](uint32_t count) {
        DWORD read = 0;
        if (count > 0 && (!ReadFile(file, buffer.get(), count, &read, nullptr) || read != count))
            return false;
        if (current_device())
            write_plot_data(buffer.get(), count);
        return true;
    };

    for (int32_t copy = 2; copy <= m_picture.copy_count; ++copy) {
        if (!seek(0)) {
            report_short_output();
            return;
        }
        status.copy_started(static_cast<int32_t>(last));
        for (uint32_t j = 0; j <= last; ++j) {
            if (is_plot_cancelled()) {
                // The partial copy ends with the last segment, so the printer receives the end of
                // the job.
                if (!seek(spool.segment_offset()) || !replay_segment(counts[last]))
                    report_short_output();
                return;
            }
            status.row_done();
            if (!replay_segment(counts[j])) {
                report_short_output();
                return;
            }
        }
    }
}
