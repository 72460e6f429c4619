// The plotter definition and its model file.
#include "rasterpldef.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "custom_settings_dialog.h"
#include "hcreg.h"
#include "host_error.h"
#include "language.h"
#include "mfcdll1.h"
#include "pm.h"
#include "pmutil.h"

namespace {

constexpr const char16_t* kUnit = u"rasterpldef";
constexpr const char16_t* kInitMetaCaps = u"HT_RASTER_Plotter_Definition::initMetaCaps";

// The text of the maker that the description names.
constexpr const char16_t* kMakerText = u"VORTA";

// Property sizes come from the model file: a descriptor or info text beyond this is not a text this
// driver would show, and is refused before any buffer is made for it.
constexpr long kMaxPropertyBytes = 64 * 1024;

// Longest module file name asked for (the longest path the platform knows, in characters).
constexpr DWORD kMaxModuleNameCapacity = 32768;

// A buffer of `count` wide characters, allocated as the build allocates driver buffers: the host's
// allocator (null on failure) in builds 9 to 13, the ordinary heap (std::bad_alloc) in 14 and 15.
struct Wide_Buffer
{
    explicit Wide_Buffer(size_t count)
    {
        if constexpr (kBuild.host_object_allocation)
            data = static_cast<WCHAR*>(HT_Object::operator new(count * sizeof(WCHAR)));
        else
            data = static_cast<WCHAR*>(::operator new(count * sizeof(WCHAR)));
    }
    ~Wide_Buffer()
    {
        if constexpr (kBuild.host_object_allocation)
            HT_Object::operator delete(data);
        else
            ::operator delete(data);
    }
    Wide_Buffer(const Wide_Buffer&) = delete;
    Wide_Buffer& operator=(const Wide_Buffer&) = delete;

    WCHAR* data;
};

// The description: TEXT_DESCRIPTION_BY with its first "%s" replaced by the maker text. The string
// comes from a resource module, so it is never used as a format: any other "%" stays as it is.
HT_String make_description()
{
    std::u16string text = load_resource_text(TEXT_DESCRIPTION_BY).text();
    size_t at = text.find(u"%s");
    if (at != std::u16string::npos)
        text.replace(at, 2, kMakerText);
    return HT_String(text);
}

// "%d,%d,%d" of the platform identifier, major and minor version.
HT_String make_os_text()
{
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    GetVersionExW(&info);
    WCHAR text[64] = {};
    swprintf_s(text, 64, u"%d,%d,%d", static_cast<int>(info.dwPlatformId),
               static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion));
    return HT_String(text);
}

// The model file: drive + directory + language + "\" + file name + ".DRC" (builds for 11 and later,
// the backslash following even an empty language), or drive + directory + file name + ".DRC"
// (builds 9 and 10). Empty when the driver path does not split or the path does not fit.
std::u16string model_file_path(const HT_String& driver_path)
{
    WCHAR drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME];
    if (_wsplitpath_s(driver_path.str(), drive, _MAX_DRIVE, dir, _MAX_DIR, fname, _MAX_FNAME,
                      nullptr, 0) != 0)
        return std::u16string();
    std::u16string path = std::u16string(drive) + dir;
    if constexpr (kBuild.language_subfolder) {
        CString language = GetLanguage();
        if (is_usable_language_folder(language))
            path += static_cast<LPCWSTR>(language);
        path += u"\\";
    }
    path += fname;
    path += u".DRC";
    if (path.size() >= MAX_PATH)
        return std::u16string();
    return path;
}

// Reads a text property of the model file into `text`; false when the property is missing, its
// size is out of range or it cannot be read.
bool read_text_property(PM_Object& pm, const std::u16string& path, std::u16string& text)
{
    long size = pm.getPropertySize(path.c_str(), -1);
    if (size < 0 || size > kMaxPropertyBytes)
        return false;
    size_t characters = static_cast<size_t>(size) / 2;
    Wide_Buffer buffer(characters + 1);
    if (!buffer.data)
        return false;
    if (!pm.GetProperty(path.c_str(), buffer.data, size, -1))
        return false;
    buffer.data[characters] = u'\0';
    text.assign(buffer.data);
    return true;
}

} // namespace

HT_RASTER_Plotter_Definition::HT_RASTER_Plotter_Definition(
    HT_Smart_Pointer<HT_Error_Handler> error_handler)
    : HT_Std_Plotter_Definition(error_handler)
{
    m_cf = new HT_RASTER_Plotter_Class_Factory;
    if (!m_cf)
        raise_error(MSG_MEMORY_ALLOCATION, kUnit, u"m_cf", kRasterPlDefRevision);

    initMetaCaps();
    initPlotterCaps();
    initPlotterConfig();

    std::unique_ptr<HT_Host_Shoebox> host_shoebox(m_cf->HD_Create_Host_Shoebox());
    std::unique_ptr<HT_Shoebox> shoebox(m_cf->HD_Create_Shoebox());
    if (!host_shoebox || !shoebox)
        raise_error(MSG_MEMORY_ALLOCATION, kUnit, u"shoebox", kRasterPlDefRevision);
    host_shoebox->set_folder(u"c:\\");
    shoebox->set_host_shoebox(host_shoebox.get());
    set_shoebox(shoebox.get());
}

HT_RASTER_Plotter_Definition::~HT_RASTER_Plotter_Definition() = default;

void HT_RASTER_Plotter_Definition::initMetaCaps()
{
    std::unique_ptr<HT_Meta_Capabilities> meta(m_cf->HD_Create_Meta_Capabilities());
    std::unique_ptr<HT_Model> model(m_cf->HD_Create_Model());
    std::unique_ptr<HT_Family> family(m_cf->HD_Create_Family());
    if (!meta || !model || !family)
        raise_error(MSG_MEMORY_ALLOCATION, kInitMetaCaps, u"pmeta_pmodel_pfamily",
                    kRasterPlDefRevision);

    meta->set_driver_version(kBuild.driver_version);
    meta->set_driver_attributes(0);

    HT_String driver_path;
    if (!getDriverPathName(driver_path) || driver_path.empty())
        raise_error(MSG_DRIVER_INIT_FAILURE, kInitMetaCaps, u"driverPathName",
                    kRasterPlDefRevision);
    meta->set_driver_path(driver_path);
    meta->set_description(make_description());

    family->set_family_attributes(0);

    model->set_numeric_property(0, 0);
    model->set_numeric_property(1, 0);
    for (int i = 0; i < HT_Model::text_properties; ++i)
        model->set_text_property(i, HT_String());
    model->set_os_text(make_os_text());
    HT_String locale;
    if (!getDriverLocale(driver_path.str(), locale))
        raise_error(MSG_DRIVER_INIT_FAILURE, kInitMetaCaps, u"driverlocale", kRasterPlDefRevision);
    model->set_driver_locale(locale);
    model->set_boolean_property(true);
    model->set_numeric_property(2, 0);
    model->add_feature(5, 3);
    model->add_feature(5, 4);
    model->add_feature(5, 7);
    model->add_feature(5, 8);

    // The model file must exist where this build looks for it; there is no other folder to try.
    std::u16string model_file = model_file_path(driver_path);
    FILE* probe = nullptr;
    if (model_file.empty() || _wfopen_s(&probe, model_file.c_str(), u"r") != 0 || !probe)
        raise_error(MSG_DRIVER_INIT_FAILURE, kInitMetaCaps, u"DRC File", kRasterPlDefRevision);
    std::fclose(probe);

    PM_Object pm(get_error_handler());
    try {
        pm.load(model_file.c_str(), PM_Object::FILE_TYPE_DRC, u"\\");
    } catch (HT_Exception* error) {
        error->add_to_call_trace(kInitMetaCaps);
        throw;
    }

    std::unique_ptr<PM_Iterator> iterator(pm.newIterator(u"\\DPIA_directory", 1));
    if (!iterator)
        raise_error(MSG_MEMORY_ALLOCATION, kUnit, u"pIter", kRasterPlDefRevision);
    int kind = 0;
    const char16_t* node_name = iterator->nextNode(kind);
    if (!node_name || kind == PM_Object::PROPERTY)
        raise_error(MSG_DRIVER_INIT_FAILURE, kInitMetaCaps, u"node_name", kRasterPlDefRevision);

    const std::u16string node = std::u16string(u"\\DPIA_directory\\") + node_name;
    std::u16string descriptor, info;
    if (!read_text_property(pm, node + u"\\descriptor", descriptor) ||
        !read_text_property(pm, node + u"\\info", info))
        raise_error(MSG_DRIVER_INIT_FAILURE, kInitMetaCaps, u"descriptor", kRasterPlDefRevision);

    HT_String descriptor_first, descriptor_second, info_first, info_second;
    if (!extract_compound_str_ex(descriptor.c_str(), descriptor_first, descriptor_second) ||
        !extract_compound_str_ex(info.c_str(), info_first, info_second))
        raise_error(MSG_DRIVER_INIT_FAILURE, kInitMetaCaps, u"descriptor", kRasterPlDefRevision);

    family->set_descriptor(descriptor_first);
    model->set_descriptor(descriptor_second);
    family->set_info(info_first);
    model->set_info(info_second);

    meta->add_family(*family);
    meta->add_model(*model);
    set_meta_capabilities(meta.release());
}

void HT_RASTER_Plotter_Definition::initPlotterCaps()
{
    // NOTE: made directly, not through the factory. With the host's allocator a failure is a null
    // object, which is raised rather than installed: every reader of the capabilities relies on
    // them.
    HT_RASTER_Plotter_Capabilities* capabilities = new HT_RASTER_Plotter_Capabilities;
    if (!capabilities)
        raise_error(MSG_MEMORY_ALLOCATION, kUnit, u"plotter_caps", kRasterPlDefRevision);
    set_plotter_capabilities(capabilities);
}

void HT_RASTER_Plotter_Definition::initPlotterConfig()
{
    if (!m_cf)
        raise_error(MSG_MEMORY_ALLOCATION, kUnit, u"pCF", kRasterPlDefRevision);
    HT_Plotter_Configuration* configuration = m_cf->HD_Create_Plotter_Configuration(u"", u"", u"");
    if (!configuration)
        raise_error(MSG_MEMORY_ALLOCATION, kUnit, u"plotter_config", kRasterPlDefRevision);
    set_plotter_configuration(configuration);
}

bool HT_RASTER_Plotter_Definition::getDriverPathName(HT_String& text)
{
    text = HT_String();
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HINSTANCE instance = AfxGetInstanceHandle();
    if (!instance)
        raise_error(MSG_MEMORY_ALLOCATION, kUnit, u"procmodule", kRasterPlDefRevision);

    // The name may be longer than any first guess: the capacity doubles until the name fits with
    // room to spare (a result of capacity - 1 may be a cut name).
    std::unique_ptr<Wide_Buffer> buffer;
    DWORD result = 0;
    for (DWORD capacity = 64; capacity <= kMaxModuleNameCapacity; capacity *= 2) {
        auto next = std::make_unique<Wide_Buffer>(capacity);
        if (!next->data)
            raise_error(MSG_MEMORY_ALLOCATION, kUnit, u"buffer", kRasterPlDefRevision);
        buffer = std::move(next);
        result = GetModuleFileNameW(instance, buffer->data, capacity);
        if (result == 0 || result < capacity - 1)
            break;
        result = 0; // still too long at the largest capacity: no name
    }
    if (result == 0)
        return false;
    text = HT_String(buffer->data);
    return true;
}

bool HT_RASTER_Plotter_Definition::getDriverLocale(const char16_t* path, HT_String& text)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0)
        return false;
    std::unique_ptr<BYTE[]> block(new BYTE[size]);
    if (!GetFileVersionInfoW(path, handle, size, block.get()))
        return false;
    LPVOID translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.get(), u"\\VarFileInfo\\Translation", &translations, &length))
        return false;
    const BYTE* entries = static_cast<const BYTE*>(translations);
    for (UINT i = 0; i < length / 4; ++i) {
        DWORD entry = 0;
        std::memcpy(&entry, entries + 4 * i, 4);
        WCHAR hex[16] = {};
        swprintf_s(hex, 16, i == 0 ? u"%X" : u",%X", static_cast<unsigned>(entry));
        text += hex;
    }
    return true;
}

bool HT_RASTER_Plotter_Definition::Custom_Config_UI_Available()
{
    return true;
}

bool HT_RASTER_Plotter_Definition::CustomConfigure(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The host's window, wrapped for the dialog's lifetime and given back untouched on every path
    // (the framework never destroys a window it only attached).
    struct Host_Window
    {
        CWnd window;
        bool attached = false;
        ~Host_Window()
        {
            if (attached)
                window.Detach();
        }
    } host;
    host.attached = parent != nullptr && host.window.Attach(parent);
    INT_PTR result = IDCANCEL;
    {
        // The dialog holds a counted reference to this definition, as the host does: it must hold
        // the definition through one itself.
        CDlgCustomSettings dialog(HT_Smart_Pointer<HT_RASTER_Plotter_Definition>(this),
                                  host.attached ? &host.window : nullptr);
        result = dialog.DoModal();
    }
    return result == IDOK;
}

bool HT_RASTER_Plotter_Definition::get_driver_hints_helpfile(HT_String& file, HT_String& topic)
{
    file = kLanguage.help_file;
    topic = u"html/menu01";
    return true;
}

bool HT_RASTER_Plotter_Definition::get_true_device_colors(
    HT_Smart_Pointer<HT_Palette> palette) const
{
    if (!palette)
        return false;
    HT_Smart_Pointer<HT_ResColorMem> entry = current_res_color_mem_entry(this);
    if (!entry || entry->get_color_system() != 2)
        return false;
    const HT_RGBA black{0, 0, 0, 255};
    if constexpr (kBuild.inline_palette_entries)
        palette->entry_inline(0) = black;
    else
        palette->entry_helper(0) = black;
    return true;
}

HT_Smart_Pointer<HT_ResColorMem>
current_res_color_mem_entry(const HT_Plotter_Definition* definition)
{
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        definition ? definition->get_plotter_configuration() : nullptr;
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities =
        definition ? definition->get_plotter_capabilities() : nullptr;
    HT_Smart_Pointer<HT_ResColorMem_Configuration> rcm_configuration =
        configuration ? configuration->get_res_color_mem_configuration() : nullptr;
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> rcm_capabilities =
        capabilities ? capabilities->get_res_color_mem_capabilities() : nullptr;
    return rcm_configuration && rcm_capabilities
               ? rcm_capabilities->get_entry(rcm_configuration->get_current_entry())
               : nullptr;
}
