// The host harness: a small host program that loads a driver module the way the CAD host does and
// shows what the host would show of it, plots with it, or runs its custom properties dialog.
//
//   vorta_host describe [--module NAME|PATH] [--language CODE]
//   vorta_host plot --out FILE [--module NAME|PATH] [--language CODE] [--media NAME]
//                   [--source P0..P9] [--color rgb|indexed|greys|mono] [--dpi 360|720]
//                   [--copies N] [--picture FILE] [--document NAME] [--cancel-after N]
//                   [--temp-folder DIR] [--quiet]
//   vorta_host configure --script FILE [--module NAME|PATH] [--language CODE] [--media NAME]
//                        [--source P0..P9] [--color rgb|indexed|greys|mono] [--dpi 360|720]
//                        [--temp-folder DIR] [--quiet]
//                        [--then-plot FILE [--copies N] [--picture FILE] [--document NAME]
//                         [--cancel-after N]]
//
// NAME is a deliverable staged in this host's modules folder (default: this build's English
// deliverable); PATH is a driver module file. CODE is the host's user-interface language, the
// language sub-folder the driver looks in (default: the deliverable's). `plot` renders the built-in
// test chart (or a PNG or binary PPM picture) through the driver's raster device and writes the
// printer data that the band renderer produces to FILE; further copies are spooled beside it.
// FILE is opened for writing before anything is drawn (a FILE that cannot be opened ends the run
// at once with the system's reason); after a failed plot it is removed only when this run made it.
// --cancel-after cancels the plot once the driver has asked that many times whether it was; a first
// SIGINT (Ctrl-C) or SIGTERM cancels it the same way, a second one ends the run at once.
// --temp-folder sets the user's temporary folder that the host reports (GetTempPathW), where the
// driver keeps its advanced definitions.
//
// `configure` builds the configuration as `plot` does, prints its custom data items, runs the
// driver's custom properties dialog (CustomConfigure) with a main window of the host as the parent
// while the dialog script FILE (tools/host_support/dialog_script.h) plays the user, and prints the
// items afterwards, what changed, whether the dialog ended with OK, and the message boxes and file
// dialogs shown.
// --then-plot then plots with the changed configuration of the same plotter definition, as `plot
// --out FILE` does. A fault of the script (named by its line) dismisses the dialogs with Escape,
// plots nothing and ends the harness with status 1.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command_line.h"
#include "commctrl.h"
#include "custom_items.h"
#include "dialog_script.h"
#include "dialog_script_player.h"
#include "driver_module.h"
#include "host_test.h"
#include "host_variant.h"
#include "plot_session.h"
#include "plotcfg.h"
#include "pmutil.h"
#include "test_chart.h"
#include "win_test.h"

namespace {

std::string utf8(const char16_t* text)
{
    return vorta_win::to_utf8(text ? text : u"");
}
std::string utf8(const HT_String& text)
{
    return vorta_win::to_utf8(text.text());
}

struct Options
{
    std::string command;
    std::u16string module;
    std::u16string language; // empty: the deliverable's own
    Plot_Options plot;
    std::string picture;
    long cancel_after = -1;
    bool quiet = false;
    std::u16string temp_folder; // empty: the user's own
    std::string script;         // configure: the dialog script
    std::u16string then_plot;   // configure: the file to plot to afterwards
};

// The session's options from the command line's values.
Options options_from(const vorta_host::Command_Line& line)
{
    Options options;
    options.command = line.command;
    options.module = vorta_win::from_utf8(line.module);
    options.language = vorta_win::from_utf8(line.language);
    options.plot.output =
        vorta_win::from_utf8(line.command == "configure" ? line.then_plot : line.out);
    options.plot.media = vorta_win::from_utf8(line.media);
    options.plot.source = vorta_win::from_utf8(line.source);
    options.plot.color = line.color;
    options.plot.dpi = line.dpi;
    options.plot.copies = line.copies;
    if (!line.document.empty())
        options.plot.document = vorta_win::from_utf8(line.document);
    options.picture = line.picture;
    options.cancel_after = line.cancel_after;
    options.quiet = line.quiet;
    options.temp_folder = vorta_win::from_utf8(line.temp_folder);
    options.script = line.script;
    options.then_plot = vorta_win::from_utf8(line.then_plot);
    return options;
}

std::u16string module_path(const std::u16string& module)
{
    std::u16string name = module.empty() ? vorta_win::from_utf8(VORTA_DEFAULT_DELIVERABLE) : module;
    if (name.find_first_of(u"/\\") != std::u16string::npos)
        return name;
    return staged_module_path(name);
}

// A host error as a user reads it: its number, its text from the resource module that raised it
// (its meaning), where it was raised and the calls it passed through.
void print_error(const char* what, const HT_Exception& error)
{
    const std::string meaning = utf8(error.message_text());
    std::fprintf(stderr, "%s: host error %d%s\n", what, error.message_number(),
                 error.is_severe() ? " (severe)" : "");
    std::fprintf(stderr, "  meaning:  %s\n",
                 meaning.empty() ? "(the module that raised it has no text for this number)"
                                 : meaning.c_str());
    std::fprintf(stderr, "  where:    %s\n", utf8(error.location()).c_str());
    if (!utf8(error.detail()).empty())
        std::fprintf(stderr, "  detail:   %s\n", utf8(error.detail()).c_str());
    if (!utf8(error.revision()).empty())
        std::fprintf(stderr, "  revision: %s\n", utf8(error.revision()).c_str());
    for (int i = 0; i < error.call_trace_count(); ++i)
        std::fprintf(stderr, "  called from %s\n", utf8(error.call_trace(i)).c_str());
}

std::string area_text(const HT_Media_Area& a)
{
    char text[128];
    std::snprintf(text, sizeof text, "%g, %g, %g, %g", a.left, a.right, a.top, a.bottom);
    return text;
}

void describe(HT_Plotter_Definition& definition, const std::u16string& model_file)
{
    HT_Smart_Pointer<HT_Meta_Capabilities> meta = definition.get_meta_capabilities();
    std::printf("Driver module:   %s\n", utf8(meta->driver_path()).c_str());
    std::printf("Model file:      %s\n", utf8(model_file.c_str()).c_str());
    std::printf("Driver version:  %s\n", utf8(meta->driver_version()).c_str());
    std::printf("Description:     %s\n", utf8(meta->description()).c_str());
    for (int i = 0; i < meta->family_count(); ++i)
        std::printf("Family:          %s | %s\n", utf8(meta->family(i).descriptor()).c_str(),
                    utf8(meta->family(i).info()).c_str());
    for (int i = 0; i < meta->model_count(); ++i) {
        const HT_Model& model = meta->model(i);
        std::printf("Model:           %s | %s\n", utf8(model.descriptor()).c_str(),
                    utf8(model.info()).c_str());
        std::printf("Driver locale:   %s\n", utf8(model.driver_locale()).c_str());
        std::printf("Operating system: %s\n", utf8(model.os_text()).c_str());
        std::printf("Features:       ");
        for (const HT_Feature_Pair& f : model.features())
            std::printf(" (%d, %d)", f.category, f.feature);
        std::printf("\n");
    }
    HT_String help_file, topic;
    if (definition.get_driver_hints_helpfile(help_file, topic))
        std::printf("Help:            %s, topic %s\n", utf8(help_file).c_str(),
                    utf8(topic).c_str());
    std::printf("Custom properties dialog: %s\n",
                definition.Custom_Config_UI_Available() ? "yes" : "no");

    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = definition.get_plotter_capabilities();
    HT_Smart_Pointer<HT_Media_Capabilities> media = capabilities->get_media_capabilities();
    std::printf("\nPaper sources:\n");
    for (int i = 0; i < media->media_source_count(); ++i)
        std::printf("  %-4s %s\n", utf8(media->media_source(i).get_name()).c_str(),
                    utf8(media->media_source(i).get_display_name()).c_str());
    std::printf("\nMedia sizes (%d):\n", media->media_size_count());
    for (int i = 0; i < media->media_size_count(); ++i) {
        HT_Smart_Pointer<HT_Media_Size> size = media->media_size(i);
        std::string sources;
        for (const HT_String& s : size->sources)
            sources += (sources.empty() ? "" : " ") + utf8(s);
        std::printf("  %-34s %7g x %-7g %s  printable %s  sources %s\n", utf8(size->name).c_str(),
                    size->width, size->length, utf8(size->description_name).c_str(),
                    area_text(size->printable_area).c_str(), sources.c_str());
    }
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> rcm =
        capabilities->get_res_color_mem_capabilities();
    std::printf("\nResolution, colour and memory:\n");
    static const char* const kSystems[] = {"indexed 8-bit", "RGB 32-bit", "bitonal"};
    for (int i = 0; i < rcm->entry_count(); ++i) {
        HT_Smart_Pointer<HT_ResColorMem> entry = rcm->get_entry(i);
        int system = entry->get_color_system();
        std::printf("  %d %-22s %-14s colours %-6ld greys %-3ld resolutions", i,
                    utf8(entry->name).c_str(), system >= 0 && system <= 2 ? kSystems[system] : "?",
                    entry->color_count, entry->greys_value);
        for (const HT_Resolution& r : entry->resolutions)
            std::printf(" %gx%g", r.x, r.y);
        std::printf("\n");
    }

    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        definition.get_plotter_configuration();
    HT_Smart_Pointer<HT_Media_Configuration> media_config =
        configuration->get_media_configuration();
    HT_Smart_Pointer<HT_ResColorMem_Configuration> rcm_config =
        configuration->get_res_color_mem_configuration();
    float l = 0, r = 0, t = 0, b = 0;
    media_config->get_printable_area(l, r, t, b);
    std::printf("\nDefault configuration:\n");
    std::printf("  media size %s, source %s, printable %g, %g, %g, %g, copies %d\n",
                utf8(media_config->get_media_size_name()).c_str(),
                utf8(media_config->get_media_source_name()).c_str(), l, r, t, b,
                media_config->get_copies());
    std::printf("  resolution/colour/memory entry %d at %gx%g dpi, %ld colours\n",
                rcm_config->get_current_entry(), rcm_config->get_x_resolution(),
                rcm_config->get_y_resolution(), rcm_config->get_color_count());
    HT_Smart_Pointer<HT_Custom_Configurations> custom = configuration->get_custom_configuration();
    HT_Smart_Pointer<HT_Custom_Capabilities> custom_caps = capabilities->get_custom_capabilities();
    std::printf("  custom data items (%d):\n", custom->count());
    for (int i = 0; i < custom->count(); ++i) {
        HT_Smart_Pointer<HT_Custom_Config_Item> item = custom->item(i);
        std::printf("    %-32s %-10s%s\n", utf8(item->get_key()).c_str(),
                    custom_value_text(*item).c_str(),
                    custom_caps->find(item->get_key().str()) ? "" : "  (no capability)");
    }
}

// The language of a deliverable, from its name ("VORTA_PLW8800_fr19_64_15" is French).
std::u16string deliverable_language(const std::u16string& path)
{
    const std::u16string prefix = u"VORTA_PLW8800_";
    size_t at = path.rfind(prefix);
    if (at == std::u16string::npos || path.size() < at + prefix.size() + 2)
        return u"en";
    return path.substr(at + prefix.size(), 2);
}

int describe_command(Driver_Module& module)
{
    std::unique_ptr<HT_Plotter_Class_Factory> factory(module.create_class_factory());
    if (!factory) {
        std::fprintf(stderr, "vorta_host: the driver module has no class factory\n");
        return 1;
    }
    HT_Smart_Pointer<HT_Error_Handler> error_handler(new HT_Error_Handler);
    HT_Smart_Pointer<HT_Plotter_Definition> definition(
        factory->HD_Create_Plotter_Definition(error_handler));
    std::unique_ptr<HT_Caps_Loader> loader(factory->HD_Create_Caps_Loader(error_handler));
    if (!definition || !loader) {
        std::fprintf(stderr, "vorta_host: the driver made no plotter definition or loader\n");
        return 1;
    }
    if (!loader->Load(definition, HT_Caps_Loader::LOAD_ALL)) {
        std::fprintf(stderr,
                     "vorta_host: the model file could not be loaded into the definition\n");
        return 1;
    }
    auto* pm_loader = dynamic_cast<PM_DRC_Caps_Loader*>(loader.get());
    describe(*definition, pm_loader ? pm_loader->model_file().text() : std::u16string());
    return 0;
}

// Follows the plot on stderr: on a terminal in one line, rewritten as it advances; elsewhere (a
// log, a pipe) in a line of its own for the drawing and for each tenth of each copy sent, so that a
// log holds no carriage returns. It shows the drawing phase, then the spool-status dialog's bars
// while the band loop sends the first copy and the spool replays the others. The rows bar is the
// one that steps most (once a row; the copies bar steps once per hundredth of the whole plot); its
// range is set again when the replay of a further copy starts. The host sees each step as it is
// sent to a bar, just before the bar takes it.
class Progress_Line
{
public:
    // Quiet, it shows nothing but still follows which copy is sent.
    Progress_Line(bool quiet, int copies)
        : m_quiet(quiet), m_copies(std::max(1, copies)), m_log(::isatty(STDERR_FILENO) == 0)
    {
        vorta_win::set_message_observer([this](HWND window, UINT message, WPARAM, LPARAM) {
            if (message == PBM_STEPIT)
                step(window);
            else if (message == PBM_SETRANGE32 && window == m_rows_bar && m_rows_stepped)
                next_copy();
        });
    }
    ~Progress_Line()
    {
        vorta_win::set_message_observer(nullptr);
        end_line();
    }
    Progress_Line(const Progress_Line&) = delete;
    Progress_Line& operator=(const Progress_Line&) = delete;

    void drawing(const char* what)
    {
        if (!m_quiet)
            show(std::string("drawing ") + what);
    }
    // The copy being sent when the plot ended (1 before any copy was replayed).
    int copy() const { return m_copy; }

private:
    void next_copy()
    {
        ++m_copy;
        m_rows_stepped = false;
        m_last_percent = -1;
        m_logged_tenth = -1;
    }

    void step(HWND bar)
    {
        if (!m_rows_bar) {
            // With several copies the copies bar takes the first step; the rows bar passes it by
            // the second row.
            const int i = m_bars[0] == nullptr || m_bars[0] == bar ? 0 : 1;
            m_bars[i] = bar;
            ++m_steps[i];
            if (m_copies >= 2 && m_steps[i] < m_steps[1 - i] + 2)
                return;
            m_rows_bar = bar;
        }
        if (bar != m_rows_bar)
            return;
        m_rows_stepped = true;
        auto state = vorta_win::progress_state(bar);
        if (!state || state->high <= state->low)
            return;
        const int64_t range = int64_t{state->high} - state->low;
        const int64_t done =
            std::min<int64_t>(int64_t{state->position} - state->low + state->step, range);
        const int percent = static_cast<int>(100 * done / range);
        if (percent == m_last_percent)
            return;
        m_last_percent = percent;
        if (m_quiet || (m_log && percent / 10 == m_logged_tenth))
            return;
        m_logged_tenth = percent / 10;
        char text[96];
        std::snprintf(text, sizeof text, "sending copy %d of %d: %3d%%", m_copy, m_copies, percent);
        show(text);
    }

    void show(const std::string& text)
    {
        if (m_log) {
            std::fprintf(stderr, "vorta_host: %s\n", text.c_str());
            return;
        }
        // Pad over a longer line shown before.
        const size_t width = std::max(text.size(), m_width);
        std::fprintf(stderr, "\rvorta_host: %-*s", static_cast<int>(width), text.c_str());
        m_width = text.size();
        m_shown = true;
    }
    void end_line()
    {
        if (m_shown)
            std::fprintf(stderr, "\n");
        m_shown = false;
    }

    bool m_quiet;
    int m_copies;
    bool m_log; // stderr is no terminal
    int m_copy = 1;
    bool m_shown = false;
    size_t m_width = 0;
    HWND m_bars[2] = {nullptr, nullptr};
    int m_steps[2] = {0, 0};
    HWND m_rows_bar = nullptr;
    bool m_rows_stepped = false;
    int m_last_percent = -1;
    int m_logged_tenth = -1; // in a log: the tenth of the copy shown last
};

// The session options of the command line: copies are spooled in the folder of the output file
// (the plot-to-file name names only it).
Plot_Options session_options(const Options& options)
{
    Plot_Options plot = options.plot;
    if (plot.output.empty())
        return plot;
    std::u16string folder = plot.output;
    size_t slash = folder.find_last_of(u"/\\");
    folder = slash == std::u16string::npos ? std::u16string(u"./") : folder.substr(0, slash + 1);
    plot.spool_folder = folder;
    return plot;
}

// The picture to plot instead of the test chart, when one is named: read at most at the size it is
// placed on the session's page.
bool load_picture(const Options& options, const Plot_Session& session, Chart_Picture& picture)
{
    if (options.picture.empty())
        return true;
    std::string error;
    const Chart_Geometry page{session.chart_width(), session.chart_height(), session.color_system(),
                              host_variant().device_image_kind};
    if (!read_picture(options.picture, picture, error, &page)) {
        std::fprintf(stderr, "vorta_host: %s: %s\n", options.picture.c_str(), error.c_str());
        return false;
    }
    return true;
}

using File_Status = struct stat;

// The printer-data file as this run found it and made it, from which it tells later whether the
// path still names the file this run made, or a file that was there before the run unchanged. Only
// lstat and stat are used: a signal handler may ask too.
struct Output_Identity
{
    bool made = false; // this run made the file
    dev_t device{};
    ino_t inode{};
    bool found = false; // a file was there before the run
    File_Status found_as{};

    bool still_ours(const char* path) const
    {
        File_Status now{};
        return made && ::lstat(path, &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == device &&
               now.st_ino == inode;
    }
    // Whether a file that was there before the run still has the size and time it had then.
    bool left_as_found(const char* path) const
    {
        File_Status now{};
        return found && ::stat(path, &now) == 0 && now.st_ino == found_as.st_ino &&
               now.st_size == found_as.st_size && now.st_mtim.tv_sec == found_as.st_mtim.tv_sec &&
               now.st_mtim.tv_nsec == found_as.st_mtim.tv_nsec;
    }
};

// The printer-data file of a plot, as this run finds and leaves it. It is opened for writing before
// anything is drawn, as the host's port will open it at the picture's end, so that a file that
// cannot be written is named at once. A failed plot removes it only when this run made it and the
// path still names that file: a file or folder the user had under that name is never removed. The
// file this run made goes with the object unless keep() was called, so that no path out of the
// plot (a host error raised while the device is made, say) leaves an empty file behind.
class Plot_Output
{
public:
    explicit Plot_Output(std::string path) : m_path(std::move(path)) {}
    ~Plot_Output()
    {
        std::error_code ignored;
        if (!m_kept && still_ours())
            std::filesystem::remove(m_path, ignored);
    }
    Plot_Output(const Plot_Output&) = delete;
    Plot_Output& operator=(const Plot_Output&) = delete;

    // The file stays, whoever made it.
    void keep() { m_kept = true; }
    const Output_Identity& identity() const { return m_identity; }

    // Makes the file when there is none (nothing else is changed: the port empties it when it
    // opens it); opens a file that is there without changing it. False, with the system's reason,
    // when it cannot be opened for writing.
    bool open_ahead(std::string& reason)
    {
        int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            File_Status made{};
            m_identity.made = ::fstat(fd, &made) == 0;
            m_identity.device = made.st_dev;
            m_identity.inode = made.st_ino;
            ::close(fd);
            return true;
        }
        if (errno == EEXIST) {
            // NOTE: O_NONBLOCK: a named pipe without a reader is refused (ENXIO), not waited on.
            fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd >= 0) {
                m_identity.found = ::fstat(fd, &m_identity.found_as) == 0;
                ::close(fd);
                return true;
            }
        }
        reason = std::strerror(errno);
        return false;
    }

    // Whether the path still names the file this run made.
    bool still_ours() const { return m_identity.still_ours(m_path.c_str()); }

    // After a failed plot: removes the file when it is this run's own, so that no half-written job
    // looks like a plot; says what became of it.
    void discard_incomplete()
    {
        m_kept = true; // what is left here stays as said
        std::error_code error;
        if (!std::filesystem::exists(m_path, error)) {
            std::fprintf(stderr, "vorta_host: no printer data written\n");
        } else if (!still_ours() && left_as_found()) {
            std::fprintf(stderr, "vorta_host: %s was left as it was\n", m_path.c_str());
        } else if (!still_ours()) {
            std::fprintf(stderr,
                         "vorta_host: the printer data file %s is INCOMPLETE (kept: it was there "
                         "before this run)\n",
                         m_path.c_str());
        } else if (std::filesystem::remove(m_path, error)) {
            std::fprintf(stderr, "vorta_host: removed the incomplete printer data file %s\n",
                         m_path.c_str());
        } else {
            std::fprintf(stderr, "vorta_host: the printer data file %s is INCOMPLETE (%s)\n",
                         m_path.c_str(), error.message().c_str());
        }
    }

    bool left_as_found() const { return m_identity.left_as_found(m_path.c_str()); }

private:
    std::string m_path;
    Output_Identity m_identity;
    bool m_kept = false;
};

using Signal_Action = struct sigaction;

const char* signal_name(int signal)
{
    return signal == SIGINT ? "SIGINT" : "SIGTERM";
}

// Ctrl-C (SIGINT) and SIGTERM while a plot runs. The first is a cancel: the handler sets the host's
// cancel flag, which the driver reads at its next cancel query, as it reads a cancel of
// --cancel-after, so the plot ends as a cancelled job and is reported as one. A second ends the run
// at once: the handler removes the printer-data file when the path still names the one this run
// made (else names it INCOMPLETE, or left as it was), says so and that the copy spool may hold part
// of the plot, and ends the process by the signal, as the shell expects of an interrupted program.
// Once the driver is done, a signal is ignored: the report of the plot follows at once.
//
// The handler makes only calls that are safe in a signal handler: a lock-free atomic store (the
// cancel flag), write, lstat, stat, unlink, sigaction, sigprocmask and raise. What it says is
// ready before the plot starts.
class Plot_Interrupts
{
public:
    Plot_Interrupts(HT_Plotter_IO& cancel_control, const std::string& output, int copies)
    {
        static_assert(std::atomic<bool>::is_always_lock_free,
                      "the cancel flag is set in a handler");
        s_state.control = &cancel_control;
        s_state.output = output;
        s_state.spooled = copies >= 2;
        // On a terminal a note starts a line of its own, off the progress line.
        s_state.line_start = ::isatty(STDERR_FILENO) ? "\nvorta_host: " : "vorta_host: ";
        s_state.first_signal = 0;
        s_state.plot_over = 0;
        Signal_Action action{};
        action.sa_handler = handle;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        // A signal the run was started to ignore (a background job of a shell) stays ignored.
        for (auto [number, old] :
             {std::pair{SIGINT, &m_old_interrupt}, std::pair{SIGTERM, &m_old_terminate}})
            if (sigaction(number, &action, old) == 0 && old->sa_handler == SIG_IGN)
                sigaction(number, old, nullptr);
    }
    ~Plot_Interrupts()
    {
        sigaction(SIGINT, &m_old_interrupt, nullptr);
        sigaction(SIGTERM, &m_old_terminate, nullptr);
        s_state.control = nullptr;
    }
    Plot_Interrupts(const Plot_Interrupts&) = delete;
    Plot_Interrupts& operator=(const Plot_Interrupts&) = delete;

    // The printer-data file as it was opened, for a second signal to tell what became of it.
    void watch(const Output_Identity& identity)
    {
        Blocked blocked;
        s_state.identity = identity;
    }
    // The driver is done: what the file holds is the plot's, and the report follows.
    void plot_over() { s_state.plot_over = 1; }
    // The signal that asked for the cancel (0: none).
    int signal() const { return s_state.first_signal; }

private:
    // SIGINT and SIGTERM wait while the handler's state changes.
    class Blocked
    {
    public:
        Blocked()
        {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGINT);
            sigaddset(&set, SIGTERM);
            sigprocmask(SIG_BLOCK, &set, &m_old);
        }
        ~Blocked() { sigprocmask(SIG_SETMASK, &m_old, nullptr); }
        Blocked(const Blocked&) = delete;
        Blocked& operator=(const Blocked&) = delete;

    private:
        sigset_t m_old;
    };

    struct State
    {
        volatile std::sig_atomic_t first_signal = 0;
        volatile std::sig_atomic_t plot_over = 0;
        HT_Plotter_IO* control = nullptr;
        std::string output;
        bool spooled = false;
        const char* line_start = "";
        Output_Identity identity;
    };

    static void say(const char* text)
    {
        if (::write(STDERR_FILENO, text, std::strlen(text)) < 0)
            return; // nowhere left to say it
    }

    static void handle(int signal)
    {
        if (s_state.plot_over || !s_state.control)
            return;
        if (!s_state.first_signal) {
            s_state.first_signal = signal;
            s_state.control->request_cancel(true);
            say(s_state.line_start);
            say(signal_name(signal));
            say(": cancelling the plot (a second signal stops at once)\n");
            return;
        }
        const char* path = s_state.output.c_str();
        say(s_state.line_start);
        say("a second signal (");
        say(signal_name(signal));
        say("): stopped at once\nvorta_host: ");
        File_Status there{};
        if (s_state.identity.still_ours(path) && ::unlink(path) == 0) {
            say("removed the incomplete printer data file ");
            say(path);
        } else if (s_state.identity.left_as_found(path)) {
            say(path);
            say(" was left as it was");
        } else if (::lstat(path, &there) != 0) {
            say("no printer data written");
        } else {
            say("the printer data file ");
            say(path);
            say(s_state.identity.found ? " is INCOMPLETE (kept: it was there before this run)"
                                       : " is INCOMPLETE");
        }
        say("\n");
        if (s_state.spooled)
            say("vorta_host: the copy spool vorta.cpy beside it may hold part of the plot\n");
        // Ended by the signal itself, which the handler holds back until it is let through.
        Signal_Action default_action{};
        default_action.sa_handler = SIG_DFL;
        sigemptyset(&default_action.sa_mask);
        sigaction(signal, &default_action, nullptr);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        raise(signal);
        _exit(128 + signal);
    }

    static State s_state;
    Signal_Action m_old_interrupt{};
    Signal_Action m_old_terminate{};
};

Plot_Interrupts::State Plot_Interrupts::s_state;

// One plot through the session's definition as it is configured now: the device, the picture and
// its end, which sends the printer data. 0 when every copy reached the file whole; 1 when anything
// was lost (cancel, short write, a failure of the driver or renderer), said even with --quiet.
int plot_session(Plot_Session& session, const Options& options, const Chart_Picture& picture)
{
    const std::string output = vorta_win::native_path(options.plot.output.c_str());
    const int copies = session.copies();
    HT_Plotter_IO& control = session.cancel_control();
    // NOTE: before the file is made, and gone after it: no signal finds a file it does not know.
    Plot_Interrupts interrupts(control, output, copies);
    Plot_Output file(output);
    std::string reason;
    if (!file.open_ahead(reason)) {
        std::fprintf(stderr,
                     "vorta_host: the printer data file %s cannot be opened for writing: %s\n",
                     output.c_str(), reason.c_str());
        return 1;
    }
    interrupts.watch(file.identity());
    if (options.cancel_after >= 0)
        control.cancel_after_queries(options.cancel_after);

    session.create_device();
    if (!session.ok()) {
        std::fprintf(stderr, "vorta_host: %s\n", session.error().c_str());
        return 1;
    }
    const Chart_Geometry geometry{session.chart_width(), session.chart_height(),
                                  session.color_system(), host_variant().device_image_kind};
    if (!options.quiet)
        std::fprintf(stderr,
                     "vorta_host: plotting %d x %d dots at %g dpi, colour system %d, %d %s\n",
                     geometry.width + 1, geometry.height + 1, session.resolution(),
                     geometry.color_system, copies, copies == 1 ? "copy" : "copies");
    int sending_copy = 1;
    try {
        Progress_Line progress(options.quiet, copies);
        session.begin_picture();
        progress.drawing(options.picture.empty() ? "the test chart" : "the picture");
        if (options.picture.empty())
            draw_test_chart(session.device(), geometry);
        else
            draw_picture(session.device(), geometry, picture);
        try {
            session.end_picture();
        } catch (...) {
            sending_copy = progress.copy();
            throw;
        }
        sending_copy = progress.copy();
    } catch (HT_Exception* error) {
        session.delete_device();
        interrupts.plot_over();
        print_error("vorta_host: the plot failed", *error);
        delete error;
        for (const auto& box : vorta_win::message_boxes())
            std::fprintf(stderr, "  message box \"%s\": %s\n", utf8(box.caption.c_str()).c_str(),
                         utf8(box.text.c_str()).c_str());
        std::fprintf(stderr, "vorta_host: copy %d of %d was not sent whole\n", sending_copy,
                     copies);
        file.discard_incomplete();
        return 1;
    }
    session.delete_device();
    interrupts.plot_over();

    const bool cancelled = control.status(HT_Plotter_IO::STATUS_CANCELLED) != 0;
    const int short_writes = control.short_write_reports();
    std::error_code error;
    // Printer data of this run: a file that was there before and was not touched holds none.
    const bool written = std::filesystem::is_regular_file(output, error) &&
                         std::filesystem::file_size(output, error) > 0 && !error &&
                         !file.left_as_found();
    if (written)
        file.keep();
    if (written && !cancelled && short_writes == 0) {
        if (!options.quiet)
            std::fprintf(stderr, "vorta_host: printer data written to %s\n", output.c_str());
        return 0;
    }
    // Something was lost: the file holds less than the plot asked for, or nothing. A file is kept
    // (a cancelled job still ends as a job), but named as incomplete, and the status says so.
    if (cancelled)
        std::fprintf(stderr,
                     "vorta_host: the plot was cancelled while copy %d of %d was %s%s%s%s\n",
                     sending_copy, copies, sending_copy == 1 && !written ? "drawn" : "sent",
                     interrupts.signal() ? " (" : "",
                     interrupts.signal() ? signal_name(interrupts.signal()) : "",
                     interrupts.signal() ? ")" : "");
    if (short_writes)
        std::fprintf(stderr,
                     "vorta_host: the driver reported %d short write%s: printer data or "
                     "copies were lost\n",
                     short_writes, short_writes == 1 ? "" : "s");
    if (written) {
        std::fprintf(stderr, "vorta_host: the printer data in %s are INCOMPLETE\n", output.c_str());
    } else {
        // The empty file that this run made before drawing goes with the object.
        std::fprintf(stderr, "vorta_host: no printer data written to %s%s\n", output.c_str(),
                     file.left_as_found() ? " (it was left as it was)" : "");
    }
    return 1;
}

// A session that could not be set up: status 2 when an option asked for what the plotter does not
// offer (the error lists what it offers), else 1.
int session_failure(const Plot_Session& session)
{
    std::fprintf(stderr, "vorta_host: %s\n", session.error().c_str());
    return session.refused() ? 2 : 1;
}

int plot_command(Driver_Module& module, const Options& options)
{
    Plot_Session session(module, session_options(options));
    if (!session.ok())
        return session_failure(session);
    Chart_Picture picture;
    if (!load_picture(options, session, picture))
        return 1;
    return plot_session(session, options, picture);
}

// The host's main window, the parent of the dialogs that the host opens; gone with the object.
class Host_Window
{
public:
    Host_Window()
        : m_window(CreateWindowExW(0, u"Static", u"VORTA host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                   0, 1280, 960, nullptr, nullptr, nullptr, nullptr))
    {
    }
    ~Host_Window()
    {
        if (m_window && IsWindow(m_window))
            DestroyWindow(m_window);
    }
    Host_Window(const Host_Window&) = delete;
    Host_Window& operator=(const Host_Window&) = delete;
    HWND handle() const { return m_window; }

private:
    HWND m_window;
};

// A text on one line: line breaks and tabs as the escapes a C string writes, quotes escaped.
std::string one_line(const std::u16string& text)
{
    std::string out;
    for (char c : vorta_win::to_utf8(text)) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out;
}

void print_items(const char* title, const std::vector<Custom_Item_Text>& items)
{
    std::printf("%s (%zu):\n", title, items.size());
    for (const Custom_Item_Text& item : items)
        std::printf("  %s = %s\n", item.key.c_str(), item.value.c_str());
}

// The items whose value the dialog changed, added or removed, in key order.
void print_changes(const std::vector<Custom_Item_Text>& before,
                   const std::vector<Custom_Item_Text>& after)
{
    std::vector<std::string> lines;
    size_t b = 0;
    size_t a = 0;
    while (b < before.size() || a < after.size()) {
        if (a == after.size() || (b < before.size() && before[b].key < after[a].key)) {
            lines.push_back(before[b].key + ": " + before[b].value + " -> (removed)");
            ++b;
        } else if (b == before.size() || after[a].key < before[b].key) {
            lines.push_back(after[a].key + ": (added) -> " + after[a].value);
            ++a;
        } else {
            if (before[b].value != after[a].value)
                lines.push_back(before[b].key + ": " + before[b].value + " -> " + after[a].value);
            ++a;
            ++b;
        }
    }
    std::printf("Changed by the dialog (%zu):\n", lines.size());
    for (const std::string& line : lines)
        std::printf("  %s\n", line.c_str());
}

int configure_command(Driver_Module& module, const Options& options)
{
    Dialog_Script script;
    std::vector<Script_Error> script_errors;
    if (!read_dialog_script(options.script, script, script_errors)) {
        for (const Script_Error& error : script_errors)
            std::fprintf(stderr, "vorta_host: %s: %s\n", options.script.c_str(),
                         script_error_text(error).c_str());
        return 1;
    }
    Plot_Session session(module, session_options(options));
    if (!session.ok())
        return session_failure(session);
    Chart_Picture picture;
    if (!options.then_plot.empty() && !load_picture(options, session, picture))
        return 1;
    HT_Plotter_Definition& definition = session.definition();
    if (!definition.Custom_Config_UI_Available()) {
        std::fprintf(stderr, "vorta_host: the driver offers no custom properties dialog\n");
        return 1;
    }

    const std::vector<Custom_Item_Text> before = custom_item_texts(definition);
    print_items("Custom data items before the dialog", before);
    std::fflush(stdout);

    Host_Window host;
    if (!host.handle()) {
        std::fprintf(stderr, "vorta_host: the host window cannot be made\n");
        return 1;
    }
    Dialog_Script_Player player(script);
    player.name_window(host.handle(), "the host window");
    // The dialog once, and again for each `open` line of the script once the last one has ended,
    // in this process, on the same definition and temporary folder.
    std::vector<bool> endings{definition.CustomConfigure(host.handle())};
    while (player.open_again())
        endings.push_back(definition.CustomConfigure(host.handle()));
    const bool accepted = endings.back();
    const std::vector<vorta_win::MessageBoxRecord> boxes = vorta_win::message_boxes();
    const std::vector<vorta_win::FileDialogRecord> file_dialogs = vorta_win::file_dialogs();
    player.finish();

    std::printf("Script played (%zu actions):\n", player.log().size());
    for (const std::string& line : player.log())
        std::printf("  %s\n", line.c_str());
    const std::vector<Custom_Item_Text> after = custom_item_texts(definition);
    print_items("Custom data items after the dialog", after);
    print_changes(before, after);
    if (endings.size() > 1) {
        std::printf("Dialog opened %zu times, ended with OK:", endings.size());
        for (size_t i = 0; i < endings.size(); ++i)
            std::printf("%s %s", i == 0 ? "" : ",", endings[i] ? "yes" : "no");
        std::printf("\n");
    }
    std::printf("Dialog ended with OK: %s\n", accepted ? "yes" : "no");
    std::printf("Message boxes shown (%zu):\n", boxes.size());
    for (const vorta_win::MessageBoxRecord& box : boxes)
        std::printf("  owner %s, caption \"%s\", text \"%s\"\n",
                    player.window_name(box.owner).c_str(), one_line(box.caption).c_str(),
                    one_line(box.text).c_str());
    std::printf("File dialogs shown (%zu):\n", file_dialogs.size());
    for (const vorta_win::FileDialogRecord& dialog : file_dialogs)
        std::printf("  %s, owner %s, title \"%s\", file name \"%s\"\n",
                    dialog.save ? "save" : "open", player.window_name(dialog.owner).c_str(),
                    one_line(dialog.title).c_str(), one_line(dialog.file_name).c_str());
    std::fflush(stdout);

    if (!player.ok()) {
        for (const Script_Error& error : player.errors())
            std::fprintf(stderr, "vorta_host: %s: %s\n", options.script.c_str(),
                         script_error_text(error).c_str());
        return 1;
    }
    if (options.then_plot.empty())
        return 0;
    return plot_session(session, options, picture);
}

} // namespace

int main(int argc, char** argv)
{
    vorta_host::Command_Line line;
    if (const int status =
            vorta_host::parse_command_line(argc, argv, VORTA_DEFAULT_DELIVERABLE, line);
        status >= 0)
        return status;
    const Options options = options_from(line);
    std::u16string path = module_path(options.module);
    if (!options.temp_folder.empty())
        vorta_win::set_temp_path(options.temp_folder);
    ht_test::set_language(options.language.empty() ? deliverable_language(path) : options.language);

    Driver_Module module(path);
    if (!module.is_loaded()) {
        std::fprintf(stderr, "vorta_host: the driver module %s did not load: %s\n",
                     utf8(path.c_str()).c_str(), module.load_error_text().c_str());
        for (const auto& box : vorta_win::message_boxes())
            std::fprintf(stderr, "  message box \"%s\": %s\n", utf8(box.caption.c_str()).c_str(),
                         utf8(box.text.c_str()).c_str());
        return 1;
    }
    try {
        if (options.command == "plot")
            return plot_command(module, options);
        if (options.command == "configure")
            return configure_command(module, options);
        return describe_command(module);
    } catch (HT_Exception* error) {
        print_error("vorta_host", *error);
        for (const auto& box : vorta_win::message_boxes())
            std::fprintf(stderr, "  message box \"%s\": %s\n", utf8(box.caption.c_str()).c_str(),
                         utf8(box.text.c_str()).c_str());
        delete error;
        return 1;
    }
}
