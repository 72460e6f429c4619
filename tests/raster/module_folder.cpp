/*
 * Builds a driver module's installed layout inside a temporary folder. The constructor copies the
 * staged module in under its chosen name, and the add_ methods place a copy of the staged resource
 * module, or a written model file, either beside it or in a language sub-folder. Free helpers read
 * the staged model text, ask whether a path is loaded in the process, and load a definition's
 * capabilities through a class factory.
 */
#include "module_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace vorta_test {

// m_temp is declared before m_folder, so its path already exists when m_folder is built from it.
Module_Folder::Module_Folder(const std::string& module_name, const std::string& sub_path)
    : m_folder(m_temp.path() / sub_path),
      m_module_name(module_name.empty() ? deliverable() + ".hdi" : module_name)
{
    fs::create_directories(m_folder);
    fs::copy_file(staged_module(), module());
}

fs::path Module_Folder::resource_module_path(const std::string& language) const
{
    fs::path folder = language.empty() ? m_folder : m_folder / language;
    return folder / (stem() + "Res.dll");
}

fs::path Module_Folder::model_file_path(const std::string& language) const
{
    fs::path folder = language.empty() ? m_folder : m_folder / language;
    return folder / (stem() + ".DRC");
}

fs::path Module_Folder::add_resource_module(const std::string& language)
{
    fs::path path = resource_module_path(language);
    fs::create_directories(path.parent_path());
    // Overwriting lets a test add the same file twice, or replace a language's copy.
    fs::copy_file(staged_resource_module(), path, fs::copy_options::overwrite_existing);
    return path;
}

fs::path Module_Folder::add_model_file(const std::string& language, const std::string& text)
{
    fs::path path = model_file_path(language);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // An empty text means the staged model text, so this cannot write an empty model file.
    out << (text.empty() ? staged_model_text() : text);
    return path;
}

std::string staged_model_text()
{
    std::ifstream in(staged_model_file(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool is_loaded(const fs::path& path)
{
    return GetModuleHandleW(wide(path.string()).c_str()) != nullptr;
}

void load_model_definition(HT_Plotter_Class_Factory& factory,
                           const HT_Smart_Pointer<HT_Error_Handler>& errors,
                           HT_Smart_Pointer<HT_Plotter_Definition>& definition)
{
    definition = factory.HD_Create_Plotter_Definition(errors);
    ASSERT_TRUE(definition);
    std::unique_ptr<HT_Caps_Loader> loader(factory.HD_Create_Caps_Loader(errors));
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->Load(definition, HT_Caps_Loader::LOAD_ALL));
}

} // namespace vorta_test
