// Plotter output objects and shoeboxes.
#include <cstdio>

#include "herror.h"
#include "plotcfg.h"
#include "win_test.h"

HT_Plotter_IO::HT_Plotter_IO(HT_Smart_Pointer<HT_Error_Handler> error_handler)
    : m_error_handler(std::move(error_handler))
{
}

HT_Plotter_IO::~HT_Plotter_IO()
{
    // The destructor closes without raising, ignoring the result, unlike close_stream.
    close_quietly();
}

// Answers true when no stream is open; otherwise false if fclose failed or m_raise_at_close is
// set, and m_file is cleared in both cases, so a second call answers true.
bool HT_Plotter_IO::close_quietly()
{
    if (!m_file)
        return true;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return closed && !m_raise_at_close;
}

void HT_Plotter_IO::set_plotter_definition(HT_Plotter_Definition* definition)
{
    // The target is worked out now, from the definition's shoebox and IO configuration; the
    // definition itself is not kept (its owner may delete it before this object goes).
    m_has_definition = definition != nullptr;
    // The previous target is cleared first, so a null definition leaves neither an output item nor
    // a port.
    m_shoebox_output = nullptr;
    m_port = HT_String();
    if (!definition)
        return;
    HT_String port;
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        definition->get_plotter_configuration();
    if (configuration) {
        HT_Smart_Pointer<HT_Plotter_IO_Configuration> io = configuration->get_io_configuration();
        if (io)
            port = io->get_port();
    }
    HT_Smart_Pointer<HT_Shoebox> shoebox = definition->get_shoebox();
    m_shoebox_output = shoebox ? shoebox->get_output_item() : nullptr;
    // The port stays empty when the definition has no configuration or no IO configuration.
    m_port = port;
}

void HT_Plotter_IO::set_document_info(const HT_Document_Info* info)
{
    // A null info clears the document name.
    m_document_name = info ? info->get_document_name() : HT_String();
}

bool HT_Plotter_IO::open_stream()
{
    // Any stream still open is closed first, so reopening never leaves the earlier FILE open.
    close_quietly();
    // A plot-to-file name with a file-name part is the target; otherwise the port's file.
    HT_String target = m_port;
    if (m_shoebox_output) {
        const char16_t* name = m_shoebox_output->get_plot_to_file_name();
        // Only the file-name part of the plot-to-file name decides: a name ending in a backslash
        // has an empty part and falls back to the port, while a name ending in a.plt gives the
        // part a and becomes the target.
        char16_t fname[_MAX_FNAME] = {};
        if (name &&
            _wsplitpath_s(name, nullptr, 0, nullptr, 0, fname, _MAX_FNAME, nullptr, 0) == 0 &&
            fname[0])
            target = name;
    }
    // m_fail_open refuses before any file is touched; an empty target, meaning no port and no
    // usable name, also fails.
    if (m_fail_open || target.empty())
        return false;
    m_file = std::fopen(vorta_win::native_path(target.str()).c_str(), "wb");
    if (!m_file)
        return false;
    // The byte count restarts with each open, so m_write_limit applies to each stream separately.
    m_output_path = target;
    m_bytes_written = 0;
    return true;
}

long HT_Plotter_IO::write(const void* data, long length)
{
    // With nothing open, null data or a length of zero or less, nothing is written and the count
    // is unchanged.
    if (!m_file || !data || length <= 0)
        return 0;
    // The thrown value is a pointer to a new HT_Error, which the catcher must delete.
    if (m_raise_at_write)
        throw new HT_Error(nullptr, 0, u"HT_Plotter_IO::write", u"port lost", u"");
    // A negative m_write_limit means no limit. With a limit of 10, 8 bytes written and a length of
    // 5, room is 2 and 2 is returned; past the limit room is negative and nothing is written.
    long long room = m_write_limit < 0 ? length : m_write_limit - m_bytes_written;
    long wanted = room < length ? static_cast<long>(room < 0 ? 0 : room) : length;
    size_t written = wanted > 0 ? std::fwrite(data, 1, static_cast<size_t>(wanted), m_file) : 0;
    // Only what fwrite reports as written is counted, which can be less than wanted.
    m_bytes_written += static_cast<long long>(written);
    return static_cast<long>(written);
}

void HT_Plotter_IO::close_stream()
{
    // The host's stream raises when its last bytes do not reach the port, as its write does.
    if (!close_quietly())
        throw new HT_Error(nullptr, 0, u"HT_Plotter_IO::close_stream", u"port lost", u"");
}

// STATUS_CANCELLED answers 1 once cancelled and 0 before; STATUS_SHORT_WRITE is only counted;
// every other request answers 0.
int HT_Plotter_IO::status(int request)
{
    if (request == STATUS_CANCELLED) {
        // Asked once per dot of a plot: without a test's countdown or hook, a count and a flag.
        ++m_cancel_queries;
        if (!m_query_actions)
            return m_cancelled.load(std::memory_order_relaxed) ? 1 : 0;
        return answer_cancel_query_with_actions();
    }
    if (request == STATUS_SHORT_WRITE)
        ++m_short_write_reports;
    return 0;
}

// The hook sees the query count including this query. A negative countdown is off. A countdown of
// 2 lets two queries answer 0 and sets the flag on the third; the countdown then stays 0, so every
// later query answers 1.
int HT_Plotter_IO::answer_cancel_query_with_actions()
{
    if (m_query_hook)
        m_query_hook(m_cancel_queries);
    if (m_cancel_countdown >= 0) {
        if (m_cancel_countdown == 0)
            m_cancelled.store(true, std::memory_order_relaxed);
        else
            --m_cancel_countdown;
    }
    return m_cancelled.load(std::memory_order_relaxed) ? 1 : 0;
}

// ---- Shoeboxes ----

HT_Host_Shoebox::~HT_Host_Shoebox() = default;

// Each output item owns a fresh HT_Plotter_IO with no error handler.
HT_Shoebox_Output_Item::HT_Shoebox_Output_Item() : m_output(new HT_Plotter_IO(nullptr)) {}

// The copy takes the name and folder but gets its own new HT_Plotter_IO, so an open stream is
// never shared between copies.
HT_Shoebox_Output_Item::HT_Shoebox_Output_Item(const HT_Shoebox_Output_Item& other)
    : m_has_name(other.m_has_name), m_name(other.m_name), m_has_folder(other.m_has_folder),
      m_folder(other.m_folder), m_output(new HT_Plotter_IO(nullptr))
{
}

// Assignment copies only the name and folder fields and keeps this item's own IO object.
HT_Shoebox_Output_Item& HT_Shoebox_Output_Item::operator=(const HT_Shoebox_Output_Item& other)
{
    m_has_name = other.m_has_name;
    m_name = other.m_name;
    m_has_folder = other.m_has_folder;
    m_folder = other.m_folder;
    return *this;
}

HT_Shoebox_Output_Item::~HT_Shoebox_Output_Item() = default;

const char16_t* HT_Shoebox_Output_Item::get_plot_to_file_name() const
{
    // m_has_name separates a name set to null from an empty name: after a null set the getter
    // answers null.
    return m_has_name ? m_name.str() : nullptr;
}

void HT_Shoebox_Output_Item::set_plot_to_file_name(const char16_t* name)
{
    m_has_name = name != nullptr;
    m_name = name;
}

const char16_t* HT_Shoebox_Output_Item::get_output_folder() const
{
    return m_has_folder ? m_folder.str() : nullptr;
}

void HT_Shoebox_Output_Item::set_output_folder(const char16_t* folder)
{
    m_has_folder = folder != nullptr;
    m_folder = folder;
}

HT_Shoebox::HT_Shoebox() : m_host(new HT_Host_Shoebox), m_output(new HT_Shoebox_Output_Item) {}

// The host part is cloned, so each shoebox owns its own; m_output is copied by its member type's
// own copy.
HT_Shoebox::HT_Shoebox(const HT_Shoebox& other)
    : m_host(other.m_host ? other.m_host->clone() : nullptr), m_output(other.m_output)
{
}

HT_Shoebox::~HT_Shoebox() = default;

void HT_Shoebox::set_host_shoebox(const HT_Host_Shoebox* host)
{
    // Null clears the host part; otherwise a clone is kept, and the caller keeps ownership of its
    // argument.
    m_host = host ? host->clone() : nullptr;
}
