// Where the band renderer's printer data go: the write callback and the copy-spool file from which
// copies 2 to n are replayed. File and byte bookkeeping only: what the user sees meanwhile is the
// status dialog's (raster_status_dialog.h), which the picture's end keeps up to date.
//
// The renderer hands every byte to raster_plotter_write_band_data, inside the entry point that made
// it. The callback sends the bytes to the plotter output stream of the current device and, while a
// job spools copies, appends them to the copy-spool file "vorta.cpy" and counts them toward the
// current segment. A segment is everything received while the band index has one value: segment 0
// holds InitJob's and InitPage's output, each BandOut's output lies in the segment current at that
// call, and the last segment holds TerminatePage's and DestroyJob's. Copies are replayed segment by
// segment, so a cancel during a copy can still end it with the last segment.
//
// NOTE: all of this is process-wide; one picture is output at a time per process.
#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "windows.h"

// The file name of the copy spool, in the folder of the plot-to-file name (else the current one).
inline constexpr const char16_t* kCopySpoolFileName = u"vorta.cpy";

// ---- Write callback ----

// The callback the module block hands to the band renderer. Returns 1 always.
//
// NOTE: no exception may unwind through the renderer's frames. One that the output stream raises is
// caught here, the current device's write-failure latch is set (later writes are dropped), and the
// exception waits in raster_pending_write_error() until the picture's end raises it after the
// entry point has returned.
int32_t raster_plotter_write_band_data(uint64_t context, const void* data, uint32_t length);

// The exception caught by the callback, or none.
std::exception_ptr& raster_pending_write_error();
// Throws the waiting exception, if any (and forgets it).
void raise_pending_write_error();
// Drops a waiting exception without raising it; a host error in it is deleted.
void discard_pending_write_error();

// ---- Copy spool ----

class Raster_Copy_Spool
{
public:
    Raster_Copy_Spool() = default;
    ~Raster_Copy_Spool() { close(); }
    Raster_Copy_Spool(const Raster_Copy_Spool&) = delete;
    Raster_Copy_Spool& operator=(const Raster_Copy_Spool&) = delete;

    // The copy-spool path of a plot-to-file name: its drive and folder followed by "vorta.cpy";
    // "vorta.cpy" alone (the current folder) without a name. Empty when the name cannot be split.
    static std::u16string path_for(const char16_t* plot_to_file_name);
    // True when the plot-to-file name has a file-name part: the output is a named file, and copies
    // are not spooled.
    static bool names_a_file(const char16_t* plot_to_file_name);

    // Forgets the previous job: closes its file, frees its count table, and clears the failure,
    // the band index, the largest count and the segment offset.
    void reset();
    // Forgets the previous job and starts a new one: creates the file fresh
    // (never through a symbolic link, replacing a plain file of the name) and a count table with
    // room for `segments` entries, band index, largest count and segment offset 0. False, with the
    // spool failed, when the file or the table cannot be made.
    bool start(const std::u16string& path, uint32_t segments);
    // Appends data of the current segment. A write that does not go through whole, or a count that
    // no longer fits its 32-bit entry, fails the spool: the file is closed and nothing more is
    // spooled.
    void append(const void* data, uint32_t length);
    // Closes the current segment and starts the next one.
    void advance_band_index();
    // Closes the file, if open, and frees the count table. Safe to call at any time.
    void close();

    bool is_open() const { return m_file != INVALID_HANDLE_VALUE; }
    HANDLE file() const { return m_file; }
    // True once starting or writing failed: the file does not hold the whole job.
    bool failed() const { return m_failed; }
    bool has_count_table() const { return !m_counts.empty(); }
    uint32_t band_index() const { return m_band_index; }
    uint32_t largest_count() const { return m_largest_count; }
    // Where the current segment starts in the file: the sum of the earlier entries.
    uint64_t segment_offset() const { return m_segment_offset; }
    // The entries up to and including the band index.
    std::span<const uint32_t> counts() const;
    // Bytes spooled in all: the segment offset and the current segment.
    uint64_t total_bytes() const;

private:
    void fail();

    HANDLE m_file = INVALID_HANDLE_VALUE;
    bool m_failed = false;
    std::vector<uint32_t> m_counts;
    uint32_t m_band_index = 0;
    uint32_t m_largest_count = 0;
    uint64_t m_segment_offset = 0;
};

Raster_Copy_Spool& raster_copy_spool();
