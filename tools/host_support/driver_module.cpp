#include "driver_module.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "host_variant.h"
#include "win_test.h"

Driver_Module::Driver_Module(const std::u16string& path) : m_path(path)
{
    m_module = LoadLibraryW(path.c_str());
    if (!m_module)
        m_load_error = GetLastError();
}

Driver_Module::~Driver_Module()
{
    unload();
}

void Driver_Module::unload()
{
    if (m_module) {
        FreeLibrary(m_module);
        m_module = nullptr;
    }
}

std::string Driver_Module::load_error_text() const
{
    // The platform has no text for its error numbers; the loader's few are named here. It reports
    // a module it cannot find or cannot load alike, so the file itself tells which.
    std::string meaning;
    if (m_load_error == ERROR_DLL_INIT_FAILED) {
        meaning = "its entry point refused to start it";
    } else if (m_load_error == ERROR_MOD_NOT_FOUND) {
        const std::string path = vorta_win::native_path(m_path.c_str());
        struct stat found
        {
        };
        if (::stat(path.c_str(), &found) != 0)
            meaning = std::strerror(errno);
        else if (S_ISDIR(found.st_mode))
            meaning = "it is a folder";
        else if (!S_ISREG(found.st_mode))
            meaning = "it is not a regular file";
        else if (::access(path.c_str(), R_OK) != 0)
            meaning = std::string("it cannot be read: ") + std::strerror(errno);
        else
            meaning = "the file is no module this system can load";
    } else {
        meaning = "it could not be loaded";
    }
    return meaning + " (error " + std::to_string(m_load_error) + ")";
}

FARPROC Driver_Module::export_by_ordinal(unsigned ordinal) const
{
    return m_module ? GetProcAddress(m_module, MAKEINTRESOURCEA(ordinal)) : nullptr;
}

HT_Plotter_Class_Factory* Driver_Module::create_class_factory() const
{
    using Constructor = void (*)(void* self);
    // Through void (*)(): the generic function pointer type, from which any function type may be
    // cast.
    auto construct =
        reinterpret_cast<Constructor>(reinterpret_cast<void (*)()>(export_by_ordinal(1)));
    if (!construct)
        return nullptr;
    // Two polymorphic bases and no data of its own (see above).
    const std::size_t size = sizeof(HT_Std_Plotter_Class_Factory) + sizeof(HT_Object);
    void* memory = host_variant().host_object_allocation ? HT_Object::operator new(size)
                                                         : ::operator new(size, std::nothrow);
    if (!memory)
        return nullptr;
    construct(memory);
    return static_cast<HT_Plotter_Class_Factory*>(memory);
}

std::u16string host_folder()
{
    WCHAR path[4096] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    std::u16string text(path, length);
    size_t slash = text.find_last_of(u"/\\");
    return slash == std::u16string::npos ? std::u16string() : text.substr(0, slash + 1);
}

std::u16string staged_module_path(const std::u16string& deliverable)
{
    return host_folder() + u"modules/" + deliverable + u".hdi";
}
