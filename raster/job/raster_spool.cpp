// The write callback, the plotter output write with its failure latch, and the copy spool. See
// raster_spool.h.
#include "raster_spool.h"

#include <limits>
#include <new>
#include <string>

#include "herror.h"
#include "raster.h"

namespace {

bool split_plot_to_file_name(const char16_t* name, std::u16string& drive, std::u16string& folder,
                             std::u16string& file_name)
{
    drive.clear();
    folder.clear();
    file_name.clear();
    if (!name || !*name)
        return true;
    // Every part gets room for the whole name, so that no name is too long to be split.
    const std::size_t room = std::char_traits<char16_t>::length(name) + 1;
    std::vector<char16_t> d(room), f(room), n(room);
    if (_wsplitpath_s(name, d.data(), room, f.data(), room, n.data(), room, nullptr, 0) != 0)
        return false;
    drive = d.data();
    folder = f.data();
    file_name = n.data();
    return true;
}

} // namespace

// ---- Write callback ----

std::exception_ptr& raster_pending_write_error()
{
    static std::exception_ptr error;
    return error;
}

void raise_pending_write_error()
{
    std::exception_ptr& pending = raster_pending_write_error();
    if (!pending)
        return;
    std::exception_ptr error = std::move(pending);
    pending = nullptr;
    std::rethrow_exception(error);
}

void discard_pending_write_error()
{
    try {
        raise_pending_write_error();
    } catch (HT_Exception* error) {
        delete error;
    } catch (...) {
    }
}

int32_t raster_plotter_write_band_data(uint64_t, const void* data, uint32_t length)
{
    RASTER_Driver* device = RASTER_Driver::current_device();
    if (device) {
        try {
            device->write_plot_data(data, length);
        } catch (...) {
            // Only the first one waits: the latch drops every later write of the picture.
            device->latch_write_failure();
            if (!raster_pending_write_error())
                raster_pending_write_error() = std::current_exception();
        }
    }
    Raster_Copy_Spool& spool = raster_copy_spool();
    if (spool.is_open())
        spool.append(data, length);
    return 1;
}

int32_t RASTER_Driver::write_plot_data(const void* data, uint32_t length)
{
    if (m_picture.write_failed)
        return 0;
    const long written = m_plotter_io ? m_plotter_io->write(data, static_cast<long>(length)) : 0;
    if (written == static_cast<long>(length))
        return 0;
    report_short_output();
    return 1;
}

bool RASTER_Driver::report_short_output()
{
    if (m_picture.write_failed)
        return false;
    if (m_cancel_query_output)
        m_cancel_query_output->status(HT_Plotter_IO::STATUS_SHORT_WRITE);
    m_picture.write_failed = true;
    return true;
}

// ---- Copy spool ----

Raster_Copy_Spool& raster_copy_spool()
{
    static Raster_Copy_Spool spool;
    return spool;
}

std::u16string Raster_Copy_Spool::path_for(const char16_t* plot_to_file_name)
{
    std::u16string drive, folder, file_name;
    if (!split_plot_to_file_name(plot_to_file_name, drive, folder, file_name))
        return std::u16string();
    return drive + folder + kCopySpoolFileName;
}

bool Raster_Copy_Spool::names_a_file(const char16_t* plot_to_file_name)
{
    std::u16string drive, folder, file_name;
    // A name that cannot be split is no folder to spool in either: taken as a file.
    if (!split_plot_to_file_name(plot_to_file_name, drive, folder, file_name))
        return true;
    return !file_name.empty();
}

void Raster_Copy_Spool::reset()
{
    close();
    m_failed = false;
    m_band_index = 0;
    m_largest_count = 0;
    m_segment_offset = 0;
}

bool Raster_Copy_Spool::start(const std::u16string& path, uint32_t segments)
{
    reset();
    if (path.empty() || segments == 0) {
        fail();
        return false;
    }
    try {
        m_counts.assign(segments, 0);
    } catch (const std::bad_alloc&) {
        fail();
        return false;
    }
    // NOTE: created fresh for every job, and never through a symbolic link: a link of the name
    // that points elsewhere fails the spool instead of receiving the job (or an old file of
    // another job being replayed).
    m_file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
        fail();
        return false;
    }
    return true;
}

void Raster_Copy_Spool::append(const void* data, uint32_t length)
{
    if (!is_open() || length == 0)
        return;
    if (m_band_index >= m_counts.size()) {
        fail();
        return;
    }
    // Counts are 32-bit: a segment that would pass 4 GiB cannot be replayed.
    uint32_t& entry = m_counts[m_band_index];
    if (length > std::numeric_limits<uint32_t>::max() - entry) {
        fail();
        return;
    }
    DWORD written = 0;
    if (!WriteFile(m_file, data, length, &written, nullptr) || written != length) {
        fail();
        return;
    }
    entry += length;
    if (entry > m_largest_count)
        m_largest_count = entry;
}

void Raster_Copy_Spool::advance_band_index()
{
    const bool counting = has_count_table() && m_band_index < m_counts.size();
    if (counting)
        m_segment_offset += m_counts[m_band_index];
    ++m_band_index;
    if (counting && m_band_index < m_counts.size())
        m_counts[m_band_index] = 0;
    else if (is_open())
        fail(); // more segments than the table has room for
}

void Raster_Copy_Spool::fail()
{
    m_failed = true;
    if (is_open()) {
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
}

void Raster_Copy_Spool::close()
{
    if (is_open()) {
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    m_counts.clear();
    m_counts.shrink_to_fit();
}

std::span<const uint32_t> Raster_Copy_Spool::counts() const
{
    if (m_counts.empty())
        return {};
    const std::size_t entries = std::min<std::size_t>(m_counts.size(), m_band_index + 1u);
    return std::span<const uint32_t>(m_counts.data(), entries);
}

uint64_t Raster_Copy_Spool::total_bytes() const
{
    if (m_band_index >= m_counts.size())
        return m_segment_offset;
    return m_segment_offset + m_counts[m_band_index];
}
