#include "command_line.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <CLI/CLI.hpp>

#include "input_file.h"
#include "win_test.h"

namespace vorta_host {

namespace {

// Whether a text reaches the platform's wide text and comes back unchanged: the conversion turns
// each byte that is no part of valid UTF-8 into U+FFFD, so such a name would name another file.
bool converts_unchanged(const std::string& text)
{
    return vorta_win::to_utf8(vorta_win::from_utf8(text)) == text;
}

// Names and texts are used as given or refused; first among an option's checks, so that no other
// check sees (or prints) a text that is refused anyway.
const CLI::Validator kAsGiven(
    [](std::string& text) {
        return converts_unchanged(text)
                   ? std::string()
                   : "\"" + shown_bytes(text) + "\" is not valid UTF-8 and cannot be used as given";
    },
    "", "as given");

// Numbers are decimal digits and nothing else: the parser's own reading would take 010 as octal
// and 0x10 as hexadecimal, and accept a sign or spaces. Leading zeros are dropped here (a
// transform, the first of an option's checks), so that the checks and the conversion after it read
// the digits as decimal (010 is ten).
const CLI::Validator kDecimal(
    [](std::string& text) {
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            return "\"" + shown_bytes(text) + "\" is not a number in decimal digits";
        text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
        return std::string();
    },
    "", "decimal");

CLI::Option* add_text_option(CLI::App& command, const std::string& name, std::string& value,
                             const std::string& description)
{
    return command.add_option(name, value, description)->check(kAsGiven);
}

const char* const kScriptGrammar =
    "configure runs the custom properties dialog with FILE playing the user, one action a line\n"
    "(ID: a control id of the open dialog; a line starting with # is a comment):\n"
    "  click ID | check ID 0|1 | select ID TEXT | type ID TEXT | keys ID TEXT\n"
    "  slider ID POS | key ID LEFT|RIGHT|UP|DOWN|PAGEUP|PAGEDOWN|HOME|END | wheel ID N\n"
    "  answer file PATH|cancel | answer message IDOK|IDCANCEL|IDYES|IDNO | answer picker N\n"
    "  open (the dialog again, once the last one has ended)\n";

void add_module_options(CLI::App& command, Command_Line& line,
                        const std::string& default_deliverable)
{
    add_text_option(command, "--module", line.module,
                    "a deliverable in this host's modules folder, or a driver module file "
                    "(default " +
                        default_deliverable + ")");
    add_text_option(command, "--language", line.language,
                    "the host's user-interface language, the driver's language sub-folder "
                    "(default: the deliverable's)");
}

void add_configuration_options(CLI::App& command, Command_Line& line)
{
    add_text_option(command, "--media", line.media, "media size name (default: the model file's)");
    add_text_option(command, "--source", line.source, "paper source P0 to P9")
        ->check(CLI::IsMember({"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}));
    add_text_option(command, "--color,--colour", line.color, "colour choice")
        ->check(CLI::IsMember({"rgb", "indexed", "greys", "mono"}));
    command.add_option("--dpi", line.dpi, "resolution the plotter offers (360 or 720)")
        ->transform(kDecimal)
        ->check(CLI::Range(1, kMaxDpi));
    add_text_option(command, "--temp-folder", line.temp_folder,
                    "the user's temporary folder the host reports, where the driver keeps "
                    "its advanced definitions (a relative folder is taken from the current "
                    "folder)")
        ->check(CLI::ExistingDirectory);
}

void add_plot_options(CLI::App& command, Command_Line& line, CLI::Option* needs)
{
    std::vector<CLI::Option*> added{
        command.add_option("--copies", line.copies, "copies to plot (1 to 999)")
            ->transform(kDecimal)
            ->check(CLI::Range(1, kMaxCopies)),
        add_text_option(command, "--picture", line.picture,
                        "a PNG or binary PPM picture to plot instead of the test chart")
            ->check(CLI::ExistingFile),
        add_text_option(command, "--document", line.document, "document name the job carries"),
        command
            .add_option("--cancel-after", line.cancel_after,
                        "cancel once the driver has asked that many times whether to")
            ->transform(kDecimal)
            ->check(CLI::Range(0L, 2147483647L)),
    };
    if (needs)
        for (CLI::Option* option : added)
            option->needs(needs);
}

} // namespace

int parse_command_line(int argc, char** argv, const std::string& default_deliverable,
                       Command_Line& line)
{
    CLI::App app{"The host harness: loads a driver module the way the CAD host does and shows what "
                 "the host would show of it, plots with it, or runs its custom properties dialog.",
                 "vorta_host"};
    app.require_subcommand(1);
    app.footer(kScriptGrammar);

    CLI::App* describe = app.add_subcommand(
        "describe", "describe the plotter as the host sees it (model, media, resolutions)");
    add_module_options(*describe, line, default_deliverable);

    CLI::App* plot = app.add_subcommand(
        "plot", "plot the test chart (or a picture) through the driver into a printer-data file");
    add_text_option(*plot, "--out", line.out,
                    "the printer-data file (copies are spooled beside it)")
        ->required();
    add_module_options(*plot, line, default_deliverable);
    add_configuration_options(*plot, line);
    add_plot_options(*plot, line, nullptr);
    plot->add_flag("--quiet", line.quiet, "no progress; losses are still reported");

    CLI::App* configure = app.add_subcommand(
        "configure", "run the custom properties dialog with a script playing the user, then "
                     "optionally plot with the changed configuration");
    add_text_option(*configure, "--script", line.script, "the dialog script (grammar below)")
        ->required()
        ->check(CLI::ExistingFile);
    add_module_options(*configure, line, default_deliverable);
    add_configuration_options(*configure, line);
    CLI::Option* then_plot =
        add_text_option(*configure, "--then-plot", line.then_plot,
                        "plot to this printer-data file afterwards, as plot --out");
    add_plot_options(*configure, line, then_plot);
    configure->add_flag("--quiet", line.quiet, "no progress; losses are still reported");

    // A first word that is no command is named as such (the parser would only miss a command).
    const std::vector<CLI::App*> commands = app.get_subcommands([](CLI::App*) { return true; });
    if (argc >= 2 && argv[1][0] != '-' &&
        std::none_of(commands.begin(), commands.end(),
                     [&](CLI::App* command) { return command->get_name() == argv[1]; })) {
        std::fprintf(stderr,
                     "vorta_host: no command \"%s\" (describe, plot or configure)\n"
                     "Run with --help for more information.\n",
                     shown_bytes(argv[1]).c_str());
        return 2;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    line.command = app.get_subcommands().front()->get_name();
    // The host reports its temporary folder as a full path, and the driver keeps no working file in
    // a folder it is given as a relative one: the folder is made absolute here, from the folder the
    // harness was started in, which must itself convert unchanged.
    if (!line.temp_folder.empty()) {
        line.temp_folder = std::filesystem::absolute(line.temp_folder).lexically_normal().string();
        if (!converts_unchanged(line.temp_folder)) {
            std::fprintf(stderr,
                         "--temp-folder: the folder \"%s\" (from the current folder) is not valid "
                         "UTF-8 and cannot be used as given\n"
                         "Run with --help for more information.\n",
                         shown_bytes(line.temp_folder).c_str());
            return 2;
        }
    }
    return -1;
}

} // namespace vorta_host
