// The host's side of a driver module: loading it, creating its class factory through the exported
// constructor (ordinal 1) and destroying the factory through its virtual destructor. Used by the
// host harness and the tests, which both play the host.
#pragma once

#include <memory>
#include <string>

#include "plotcfg.h"
#include "windows.h"

class Driver_Module
{
public:
    // Loads the module with LoadLibraryW; is_loaded() tells whether the load succeeded.
    explicit Driver_Module(const std::u16string& path);
    ~Driver_Module();
    Driver_Module(const Driver_Module&) = delete;
    Driver_Module& operator=(const Driver_Module&) = delete;

    bool is_loaded() const { return m_module != nullptr; }
    HMODULE handle() const { return m_module; }
    DWORD load_error() const { return m_load_error; }
    // Why the module did not load, in words a user reads: the loader's error as its meaning and
    // what the path names, with the error's number.
    std::string load_error_text() const;

    // A new class factory of the module, owned by the caller (delete through the base's virtual
    // destructor). Null when the module exports no factory constructor or the allocation fails.
    // The host allocates the object with the allocator of its interface version (the host's
    // HT_Object operators up to 13, the ordinary heap from 14 on) and constructs it in place: the
    // driver's factory adds no data of its own to the two bases.
    HT_Plotter_Class_Factory* create_class_factory() const;

    // An export by ordinal, or null.
    FARPROC export_by_ordinal(unsigned ordinal) const;

    // Unloads the module now (the destructor does it otherwise).
    void unload();

private:
    std::u16string m_path;
    HMODULE m_module = nullptr;
    DWORD m_load_error = 0;
};

// The stage folder of the running host program (the folder of its executable), with a separator.
std::u16string host_folder();
// The driver module of a deliverable in the host's module folder: <host folder>modules/<name>.hdi
std::u16string staged_module_path(const std::u16string& deliverable);
