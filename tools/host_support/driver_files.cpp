/*
 * Makes a program that links the driver's objects stand in for the driver module: it finds the
 * program's own file, copies the deliverable's staged model file beside it and loads the staged
 * resource module. staged_files_folder() is shared by the installer and its callers, so both agree
 * on where a deliverable's files lie.
 */
#include "driver_files.h"

#include <unistd.h>

#include "host_test.h"
#include "host_variant.h"
#include "win_test.h"

namespace fs = std::filesystem;

namespace {

fs::path program_file()
{
    WCHAR path[4096] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    // Zero means the call failed, and a length that fills the buffer means the path was cut off;
    // both give an empty path, which install_driver_files() reports.
    if (length == 0 || length >= 4096)
        return {};
    return fs::path(vorta_win::to_utf8(std::u16string(path, length)));
}

} // namespace

fs::path program_folder()
{
    return program_file().parent_path();
}

fs::path staged_files_folder(const fs::path& stage, const std::string& language)
{
    fs::path folder = stage / "modules";
    if (host_variant().language_subfolder)
        folder /= language;
    return folder;
}

bool install_driver_files(const std::string& deliverable, const std::string& language,
                          HMODULE& resource_module, std::string& error)
{
    // The language is set before anything can fail, so the host runs in `language` even when the
    // install returns false.
    ht_test::set_language(vorta_win::from_utf8(language));
    const fs::path program = program_file();
    if (program.empty()) {
        error = "the program's own path is unknown";
        return false;
    }
    const fs::path staged = staged_files_folder(program.parent_path(), language);
    fs::path beside = program.parent_path();
    if (host_variant().language_subfolder)
        beside /= language;
    std::error_code failed;
    // A failure of any step is kept in `failed`, and each later step runs only while it is clear,
    // so the one report below names the first step that failed.
    fs::create_directories(beside, failed);
    // Programs of one build key run side by side and share this folder: the model file is put in
    // place under a name of this process's own and renamed over the old one, so that no program
    // ever reads a half-written file.
    const fs::path model = beside / (program.stem().string() + ".DRC");
    const fs::path staging =
        beside / (program.stem().string() + ".DRC." + std::to_string(getpid()));
    if (!failed)
        fs::copy_file(staged / (deliverable + ".DRC"), staging,
                      fs::copy_options::overwrite_existing, failed);
    if (!failed)
        fs::rename(staging, model, failed);
    if (failed) {
        error = "cannot install the model file " + model.string() + ": " + failed.message();
        return false;
    }
    // A module the caller already holds is kept and not loaded a second time; on a later failure
    // the handle set here stays in the caller's variable.
    if (!resource_module) {
        const fs::path resources = staged / (deliverable + "Res.dll");
        resource_module = LoadLibraryW(vorta_win::from_utf8(resources.string()).c_str());
        if (!resource_module) {
            error = "cannot load the resource module " + resources.string();
            return false;
        }
    }
    return true;
}
