// A fresh folder below the system's temporary folder for one piece of work of a host program (a
// test, a benchmark), removed with everything in it when the object goes.
#pragma once

#include <filesystem>

class Temp_Folder
{
public:
    Temp_Folder();
    ~Temp_Folder();
    Temp_Folder(const Temp_Folder&) = delete;
    Temp_Folder& operator=(const Temp_Folder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
