// Where a host installs a deliverable's files, and how a program that links the driver's objects
// stands in for the driver module.
//
// A host of this build installs each deliverable under its stage folder: the module in modules/,
// its resource module and model file in modules/<language>/ where the driver looks in the language
// sub-folder (host_variant().language_subfolder), beside the module otherwise.
//
// A program that links the driver's objects (a unit suite, a tool, a benchmark) is itself the
// module the driver code runs in: its own file is the "driver path". install_driver_files() puts
// the deliverable's model file where the driver looks for it beside the program and loads the
// resource module for the application object, as the module's start-up would.
#pragma once

#include <filesystem>
#include <string>

#include "windows.h"

// The folder of the running program (the stage folder of its build key).
std::filesystem::path program_folder();

// The folder below `stage` that holds the resource module and model file of a deliverable in
// `language`: modules/<language> or modules.
std::filesystem::path staged_files_folder(const std::filesystem::path& stage,
                                          const std::string& language);

// Makes the running program stand in for the driver module of `deliverable` (staged in this
// program's folder) in `language`: sets the host's language, places the staged model file beside
// the program under the program's own name (in the language sub-folder where the driver looks
// there) and, when `resource_module` holds none, loads the staged resource module into it. False,
// with `error` set, when a file cannot be put in place or the resource module does not load.
bool install_driver_files(const std::string& deliverable, const std::string& language,
                          HMODULE& resource_module, std::string& error);
