#include "temp_folder.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace fs = std::filesystem;

Temp_Folder::Temp_Folder()
{
    static std::atomic<int> counter{0};
    // One folder per process, so that programs running side by side never share one.
    const fs::path base = fs::temp_directory_path() / ("vorta-test-" + std::to_string(getpid()));
    // Fixed-width names, so that tests can make paths of an exact length.
    char name[16];
    std::snprintf(name, sizeof name, "%06d", counter++);
    m_path = base / name;
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

Temp_Folder::~Temp_Folder()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}
