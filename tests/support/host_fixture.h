// Test support for the driver: the test program plays the host.
//
// Two ways to reach the driver:
// - module tests load a staged driver module (or a copy of it in a folder of the test's own)
//   through LoadLibraryW, exactly as a host does; `Module_Folder` lays such folders out;
// - unit tests link the driver's objects into the test program itself. The program then stands in
//   for the driver module: its own file is the "driver path", so `install_driver_files()` places
//   the resource module and the model file where the driver looks for them beside the program, and
//   loads the resource module into the application object.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "driver_files.h"
#include "herror.h"
#include "temp_folder.h"
#include "windows.h"

namespace vorta_test {

namespace fs = std::filesystem;

// The stage folder of this test program (where a host of its build key installs everything).
fs::path stage_folder();
// The deliverable of this build key that the tests use, for example "VORTA_PLW8800_en19_64_15".
std::string deliverable();
// Its language code, for example "en".
std::string deliverable_language();
// The staged driver module, resource module and model file of the deliverable.
fs::path staged_module();
fs::path staged_resource_module();
fs::path staged_model_file();

// A fresh folder below the test's temporary folder, removed when the object goes.
using ::Temp_Folder;

// Makes the host's language the deliverable's again (it is so when each test program starts).
void use_deliverable_language();

// Unit tests: makes this program stand in for the driver module (see above, and
// tools/host_support/driver_files.h). Idempotent.
void install_driver_files();

// Runs `action` and expects it to raise a host error with these values; the error is deleted.
// `severe` tells which of HT_Error and HT_Severe_Error is expected.
void expect_host_error(const std::function<void()>& action, int message,
                       const std::u16string& location, const std::u16string& detail,
                       const std::u16string& revision, bool severe = false);

std::string utf8(const std::u16string& text);
std::u16string wide(const std::string& text);

} // namespace vorta_test
