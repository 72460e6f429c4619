// The harness's command line: its commands and options, checked as they are read. The same for
// every build key, so it is compiled once and every key's harness links it.
#pragma once

#include <string>

namespace vorta_host {

// The most copies one plot may ask for: every copy replays the whole job, so a count beyond the
// plotter's copy counter is a typing error rather than a wish.
constexpr int kMaxCopies = 999;
// Resolutions the harness accepts at all; which of them the plotter offers is the model file's
// business and is checked against it.
constexpr int kMaxDpi = 9600;

// The command line's values as they come; empty or 0 where the option was not given. Every text is
// valid UTF-8 that the platform's wide text takes unchanged (any other is refused, never changed),
// every number is read in decimal digits only. The temporary folder is made absolute.
struct Command_Line
{
    std::string command; // "describe", "plot" or "configure"
    std::string module, language, out, media, source, color, document, temp_folder;
    std::string picture;   // plot: a PNG or binary PPM picture instead of the test chart
    std::string script;    // configure: the dialog script
    std::string then_plot; // configure: the file to plot to afterwards
    int dpi = 0;
    int copies = 0;
    long cancel_after = -1;
    bool quiet = false;
};

// Reads the command line into `line`; `default_deliverable` is named in the help. Returns -1 to go
// on, or the exit status: 0 after --help, 2 after a usage error (with the error and a hint on
// stderr).
int parse_command_line(int argc, char** argv, const std::string& default_deliverable,
                       Command_Line& line);

} // namespace vorta_host
