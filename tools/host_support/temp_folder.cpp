#include "temp_folder.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace fs = std::filesystem;

namespace {

// One folder per process, so that programs running side by side never share one. It is removed
// with whatever is left in it when the process ends, so that runs do not pile up folders in the
// system's temporary folder. A child the process forks keeps the object but not the folder: only
// the process that made it removes it.
struct Process_Temp_Base
{
    pid_t owner = getpid();
    fs::path path = fs::temp_directory_path() / ("vorta-test-" + std::to_string(owner));

    ~Process_Temp_Base()
    {
        std::error_code ignored;
        if (getpid() == owner)
            fs::remove_all(path, ignored);
    }
};

const fs::path& process_temp_base()
{
    static const Process_Temp_Base base;
    return base.path;
}

} // namespace

Temp_Folder::Temp_Folder()
{
    static std::atomic<int> counter{0};
    // Fixed-width names, so that tests can make paths of an exact length.
    char name[16];
    std::snprintf(name, sizeof name, "%06d", counter++);
    m_path = process_temp_base() / name;
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

Temp_Folder::~Temp_Folder()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}
