// A driver module laid out in a folder of the test's own, as a host installs it: the module, its
// resource module in the language sub-folder and/or beside it, its model file likewise.
#pragma once

#include <string>

#include "host_fixture.h"
#include "plotcfg.h"

namespace vorta_test {

class Module_Folder
{
public:
    // `module_name` is the file name the module gets (default: the deliverable's own name +
    // ".hdi"); `sub_path` is a path below the temporary folder for the module folder.
    explicit Module_Folder(const std::string& module_name = std::string(),
                           const std::string& sub_path = "modules");

    const fs::path& folder() const { return m_folder; }
    fs::path module() const { return m_folder / m_module_name; }
    // The file name without its extension: what the resource module and model file are named after.
    std::string stem() const { return fs::path(m_module_name).stem().string(); }

    // Copies the staged resource module / model file into the language sub-folder `language`, or
    // into the module folder itself when `language` is empty; answers the path.
    fs::path add_resource_module(const std::string& language);
    fs::path add_model_file(const std::string& language, const std::string& text = std::string());
    fs::path resource_module_path(const std::string& language) const;
    fs::path model_file_path(const std::string& language) const;

    std::u16string module_path() const { return wide(module().string()); }

private:
    Temp_Folder m_temp;
    fs::path m_folder;
    std::string m_module_name;
};

// The staged model file's text.
std::string staged_model_text();

// Whether a module of this path is loaded in the process.
bool is_loaded(const fs::path& path);

// The plotter definition of a loaded module's class factory, with the model file's capabilities
// and default configuration loaded as a host does before it configures or plots. A step that does
// not go so fails the test: call it under ASSERT_NO_FATAL_FAILURE.
void load_model_definition(HT_Plotter_Class_Factory& factory,
                           const HT_Smart_Pointer<HT_Error_Handler>& errors,
                           HT_Smart_Pointer<HT_Plotter_Definition>& definition);

} // namespace vorta_test
