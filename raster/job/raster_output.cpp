// The picture's end: one band renderer job over the band image, then the copies.
//
// In order: the cancel test, the plotter output stream, the row reader, the copy spool, the row
// buffer and the band renderer, InitJob and InitPage, the status dialog, the band loop (two rows
// per BandOut, a last odd row alone), TerminatePage and DestroyJob, the copies replayed from the
// copy spool, and at the end the stream closed and the band image released.
//
// Everything the picture's end opens has an owner in this frame, so that it is closed on every
// path, also when a host error passes: the renderer module, the row reader, the row buffer and the
// status dialog by their owners, the copy spool and the stream by the guards below.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "host_error.h"
#include "mfcdll1.h"
#include "raster.h"
#include "raster_band_renderer.h"
#include "raster_row_reader.h"
#include "raster_spool.h"
#include "raster_status_dialog.h"

namespace {

constexpr const char16_t* kLocation = u"RASTER_Driver::end_picture";

// Runs an action when the frame ends, however it ends.
template <class Action> class Scope_Exit
{
public:
    explicit Scope_Exit(Action action) : m_action(std::move(action)) {}
    ~Scope_Exit() { m_action(); }
    Scope_Exit(const Scope_Exit&) = delete;
    Scope_Exit& operator=(const Scope_Exit&) = delete;

private:
    Action m_action;
};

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

} // namespace

void RASTER_Driver::end_picture()
{
    // Cancelled already: nothing is sent, and no stream is opened.
    if (is_plot_cancelled()) {
        m_cancel_query_output = nullptr;
        m_band_image.release();
        return;
    }

    const HT_String file_name = plot_to_file_name(m_definition.get());

    if (!m_plotter_io || !m_plotter_io->open_stream()) {
        m_band_image.release();
        m_cancel_query_output = nullptr;
        raise_output_error(u"m_plotter_io");
    }
    // The picture ends by closing the stream where a host error of the close (the last buffered
    // bytes that do not reach the port) passes to the caller. On a path that raises already, the
    // guard closes it; an error of that close cannot join the one under way, and is dropped.
    // NOTE: declared first, so that it runs last: the copies are written into the stream.
    bool stream_closed = false;
    const Scope_Exit finish_picture([this, &stream_closed] {
        m_cancel_query_output = nullptr;
        m_band_image.release();
        if (stream_closed)
            return;
        try {
            m_plotter_io->close_stream();
        } catch (HT_Exception* error) {
            delete error;
        } catch (...) {
        }
    });
    auto close_stream = [this, &stream_closed] {
        m_cancel_query_output = nullptr;
        m_band_image.release();
        stream_closed = true;
        m_plotter_io->close_stream();
    };

    // A band image that a cancelled drawing action released gives no rows: the stream is opened
    // and closed, and nothing is sent. A band image whose pixels are not of the colour system's
    // kind cannot be read: that is an error, never an empty job.
    const int32_t bit_depth = raster_bit_depth(m_configuration.color_system);
    std::unique_ptr<Raster_Row_Reader> reader =
        Raster_Row_Reader::open(m_band_image.image(), bit_depth, raster_rgb_table());
    if (!reader) {
        if (m_band_image.image() != nullptr)
            raise_output_error(u"band image");
        close_stream();
        return;
    }

    // The job's height as it starts: the status dialog's rows and the count table's room. The
    // borderless shortening below is the job's own row count; the device keeps its band-image
    // height for the pictures that follow.
    const int32_t job_height = m_configuration.band_height;
    const bool borderless = m_picture.paper_source_kind == PAPER_SOURCE_BORDERLESS_ROLL;
    const int32_t rows = std::max<int32_t>(0, borderless ? job_height - 1 : job_height);

    // The copy spool: copies 2 to n are spooled only when the output is no named file.
    discard_pending_write_error();
    Raster_Copy_Spool& spool = raster_copy_spool();
    spool.reset();
    const Scope_Exit close_spool([&spool] { spool.close(); });
    const bool to_named_file = Raster_Copy_Spool::names_a_file(file_name.str());
    if (m_picture.copy_count >= 2) {
        if (to_named_file)
            m_picture.copy_count = 1;
        else
            spool.start(Raster_Copy_Spool::path_for(file_name.str()),
                        static_cast<uint32_t>(job_height) + 10u);
    }

    // Two converted rows: the first at byte 0, the second at the output row width, over the nine
    // spare pixels of the first (a row is converted at the band-image width, nine pixels wider
    // than the output row width): band-image width x 8 + 8 bytes.
    const std::size_t row_buffer_size =
        static_cast<std::size_t>(m_configuration.band_width) * 8u + 8u;
    std::unique_ptr<uint8_t[]> row_buffer(new (std::nothrow) uint8_t[row_buffer_size]);
    if (!row_buffer)
        raise_output_error(u"row buffer");
    uint8_t* const first_row = row_buffer.get();
    uint8_t* const second_row =
        first_row + static_cast<std::size_t>(m_configuration.output_row_width) * 4u;

    // begin_picture found the renderer; it is looked for again, as it may have gone since.
    Band_Renderer_Module renderer;
    if (!renderer.load(raster_print_module_folder()))
        raise_output_error(u"X_RBM7C4.DLL");
    if (!renderer.look_up_entry_points())
        raise_output_error(missing_entry_detail(renderer.handle()).c_str());
    const Band_Renderer_Entry_Points& entry = renderer.entry_points();

    // NOTE: the records point at each other; they stay in this frame until the job is destroyed.
    Job_Records records;
    fill_job_block(records.job_block);
    fill_print_mode_block(records.print_mode_block);
    fill_job_header(records.job_header);
    write_borderless_record(records.borderless);
    link_job_block(records.job_block, &records.print_mode_block, &records.job_header,
                   borderless ? &records.borderless : nullptr);
    fill_module_block(records.module_block, raster_plotter_write_band_data);
    const Raster_Greys_Flags& greys = raster_greys_flags();
    if (greys.rgb_picture || greys.indexed_picture || bit_depth == RASTER_BIT_DEPTH_BITONAL)
        store_i32<job_block::kColorCode>(records.job_block, 0);

    // A failed call ends the job here: it gets neither TerminatePage nor DestroyJob, and the
    // renderer is freed with the rest. An exception of the output stream that the write callback
    // kept is raised once the entry point has returned.
    auto check = [](int32_t result) {
        raise_pending_write_error();
        if (result != RBM_RESULT_OK)
            raise_band_renderer_error(result);
    };
    void* job = nullptr;
    check(entry.init_job(&job, records.job_block.data(), records.module_block.data()));
    fill_page_block(records.page_block);
    check(entry.init_page(job, records.page_block.data()));

    Raster_Status_Progress status(
        CMfcdll1App::get_resource_module(),
        raster_status_template(to_named_file, current_device() != nullptr), job_height,
        m_picture.copy_count);
    spool.advance_band_index();

    // One BandOut: `band_rows` rows (2, or 1 for a last odd row) from `top` on.
    auto send_band = [&](int32_t top, int32_t band_rows) {
        Band_Records band;
        write_band_records(band, m_configuration.output_row_width, top, band_rows, first_row);
        check(entry.band_out(job, band.descriptor.data(), band.buffer.data(), nullptr,
                             band.rectangle.data(), band.extra.data()));
    };

    const bool rgb_greys = greys.rgb_picture;
    int32_t top = 0;          // first row of the next band
    bool row_pending = false; // the first row of a pair waits in the row buffer
    bool ran_to_end = true;
    for (int32_t y = 0; y < rows; ++y) {
        status.row_done();
        if (is_plot_cancelled()) {
            // The pending row is not sent; the job still ends normally, with one copy.
            m_picture.copy_count = 1;
            ran_to_end = false;
            break;
        }
        if (!row_pending) {
            if (!reader->read_row(bit_depth, rgb_greys, y, m_configuration.band_width, first_row)) {
                ran_to_end = false;
                break;
            }
            row_pending = true;
        } else {
            if (!reader->read_row(bit_depth, rgb_greys, y, m_configuration.band_width,
                                  second_row)) {
                ran_to_end = false;
                break;
            }
            send_band(top, 2);
            top += 2;
            row_pending = false;
        }
        spool.advance_band_index();
    }
    if (ran_to_end && row_pending) {
        send_band(top, 1);
        spool.advance_band_index();
    }

    row_buffer.reset();
    entry.terminate_page(job);
    entry.destroy_job(job);
    raise_pending_write_error();
    renderer.unload();
    reader.reset();

    if (m_picture.copy_count >= 2)
        replay_copies(spool, status);
    close_stream();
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
