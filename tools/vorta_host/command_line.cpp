#include "command_line.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <CLI/CLI.hpp>

namespace vorta_host {

namespace {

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
    command.add_option("--module", line.module,
                       "a deliverable in this host's modules folder, or a driver module file "
                       "(default " +
                           default_deliverable + ")");
    command.add_option("--language", line.language,
                       "the host's user-interface language, the driver's language sub-folder "
                       "(default: the deliverable's)");
}

void add_configuration_options(CLI::App& command, Command_Line& line)
{
    command.add_option("--media", line.media, "media size name (default: the model file's)");
    command.add_option("--source", line.source, "paper source P0 to P9")
        ->check(CLI::IsMember({"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}));
    command.add_option("--color,--colour", line.color, "colour choice")
        ->check(CLI::IsMember({"rgb", "indexed", "greys", "mono"}));
    command.add_option("--dpi", line.dpi, "resolution the plotter offers (360 or 720)")
        ->check(CLI::Number)
        ->check(CLI::Range(1, kMaxDpi));
    command
        .add_option("--temp-folder", line.temp_folder,
                    "the user's temporary folder the host reports, where the driver keeps "
                    "its advanced definitions (a relative folder is taken from the current "
                    "folder)")
        ->check(CLI::ExistingDirectory);
}

void add_plot_options(CLI::App& command, Command_Line& line, CLI::Option* needs)
{
    std::vector<CLI::Option*> added{
        command.add_option("--copies", line.copies, "copies to plot (1 to 999)")
            ->check(CLI::Number)
            ->check(CLI::Range(1, kMaxCopies)),
        command
            .add_option("--picture", line.picture,
                        "a PNG or binary PPM picture to plot "
                        "instead of the test chart")
            ->check(CLI::ExistingFile),
        command.add_option("--document", line.document, "document name the job carries"),
        command
            .add_option("--cancel-after", line.cancel_after,
                        "cancel once the driver has asked that many times whether to")
            ->check(CLI::Number)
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
    plot->add_option("--out", line.out, "the printer-data file (copies are spooled beside it)")
        ->required();
    add_module_options(*plot, line, default_deliverable);
    add_configuration_options(*plot, line);
    add_plot_options(*plot, line, nullptr);
    plot->add_flag("--quiet", line.quiet, "no progress; losses are still reported");

    CLI::App* configure = app.add_subcommand(
        "configure", "run the custom properties dialog with a script playing the user, then "
                     "optionally plot with the changed configuration");
    configure->add_option("--script", line.script, "the dialog script (grammar below)")
        ->required()
        ->check(CLI::ExistingFile);
    add_module_options(*configure, line, default_deliverable);
    add_configuration_options(*configure, line);
    CLI::Option* then_plot = configure->add_option(
        "--then-plot", line.then_plot, "plot to this printer-data file afterwards, as plot --out");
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
                     argv[1]);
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
    // harness was started in.
    if (!line.temp_folder.empty())
        line.temp_folder = std::filesystem::absolute(line.temp_folder).lexically_normal().string();
    return -1;
}

} // namespace vorta_host
