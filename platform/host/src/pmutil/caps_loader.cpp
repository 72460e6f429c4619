// The model-file capabilities loader (sections: see pmutil.h).
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hcreg.h"
#include "pmutil.h"
#include "win_test.h"

namespace {

using Text = std::u16string;

std::optional<Text> property(PM_Object& pm, const Text& path)
{
    // A missing property gives -1, and an odd size cannot be whole UTF-16 units, so both count as
    // absent.
    long size = pm.getPropertySize(path.c_str(), -1);
    if (size < 0 || size % 2 != 0)
        return std::nullopt;
    // The buffer holds exactly size / 2 units: a value of 12 has size 4 and fills 2 units.
    Text value(static_cast<size_t>(size / 2), u'\0');
    if (!pm.GetProperty(path.c_str(), value.data(), size, -1))
        return std::nullopt;
    return value;
}

// Names of the child nodes of a node, in file order.
std::vector<Text> child_nodes(PM_Object& pm, const Text& path)
{
    std::vector<Text> names;
    // A missing node gives a null iterator and so an empty list, which makes a missing section
    // read as empty.
    std::unique_ptr<PM_Iterator> it(pm.newIterator(path.c_str(), 1));
    if (!it)
        return names;
    int kind = 0;
    while (const char16_t* name = it->nextNode(kind)) {
        // Property entries are skipped; only child nodes are listed.
        if (kind == PM_Object::NODE)
            names.emplace_back(name);
    }
    return names;
}

Text trim(const Text& text)
{
    size_t begin = text.find_first_not_of(u" \t");
    if (begin == Text::npos)
        return Text();
    size_t end = text.find_last_not_of(u" \t");
    return text.substr(begin, end - begin + 1);
}

// Parts are trimmed and empty ones dropped: "a, ,b," gives a and b. Testing pos <= size reads the
// part after the last separator.
std::vector<Text> split_list(const Text& text, char16_t separator = u',')
{
    std::vector<Text> parts;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find(separator, pos);
        if (end == Text::npos)
            end = text.size();
        Text part = trim(text.substr(pos, end - pos));
        if (!part.empty())
            parts.push_back(part);
        pos = end + 1;
    }
    return parts;
}

bool parse_long(const Text& text, long& value)
{
    std::string bytes = vorta_win::to_utf8(trim(text));
    if (bytes.empty())
        return false;
    char* end = nullptr;
    // errno is cleared first because strtol only sets it on error, so ERANGE from an overflow
    // answers false.
    errno = 0;
    long v = std::strtol(bytes.c_str(), &end, 10);
    // The whole trimmed text must be consumed: "12 " gives 12, while "12a" fails.
    if (errno != 0 || *end != '\0')
        return false;
    value = v;
    return true;
}

bool parse_float(const Text& text, float& value)
{
    std::string bytes = vorta_win::to_utf8(trim(text));
    if (bytes.empty())
        return false;
    char* end = nullptr;
    float v = std::strtof(bytes.c_str(), &end);
    // Trailing characters fail here too, so "1.5mm" is rejected.
    if (*end != '\0')
        return false;
    value = v;
    return true;
}

bool parse_yes_no(const Text& text, bool& value)
{
    // Only lowercase yes and no, matched exactly, are accepted.
    if (text == u"yes")
        value = true;
    else if (text == u"no")
        value = false;
    else
        return false;
    return true;
}

// Everything a load reads, built before anything is installed so that a failed load changes
// nothing.
struct Loaded
{
    HT_Media_Capabilities media;
    HT_ResColorMem_Capabilities rcm;
    HT_Custom_Capabilities custom;
    HT_Media_Configuration media_config;
    HT_ResColorMem_Configuration rcm_config;
    HT_Plotter_IO_Configuration io_config;
    HT_Custom_Configurations custom_config;
};

// Descriptions need a unit and take an optional default flag; sources take an optional display
// name; sizes need all five properties; ResColorMem entries need color_system, color_count and
// resolutions, with greys optional. Any malformed value fails the whole read.
bool read_capabilities(PM_Object& pm, Loaded& out)
{
    const Text media = u"\\Capabilities\\Media";
    for (const Text& name : child_nodes(pm, media + u"\\Descriptions")) {
        Text base = media + u"\\Descriptions\\" + name;
        long unit = 0;
        auto unit_text = property(pm, base + u"\\unit");
        if (!unit_text || !parse_long(*unit_text, unit))
            return false;
        HT_Media_Description description(name, static_cast<int>(unit));
        // The description is added before its default flag is read, and set_default stores its own
        // clone. A bad flag returns false with out half filled, but the caller then drops it.
        out.media.media_descriptions().add(description);
        bool is_default = false;
        if (auto d = property(pm, base + u"\\default")) {
            if (!parse_yes_no(*d, is_default))
                return false;
        }
        if (is_default)
            out.media.media_descriptions().set_default(&description);
    }
    for (const Text& name : child_nodes(pm, media + u"\\Sources"))
        out.media.add_media_source(HT_Media_Source(
            name, property(pm, media + u"\\Sources\\" + name + u"\\display").value_or(name)));
    for (const Text& name : child_nodes(pm, media + u"\\Sizes")) {
        Text base = media + u"\\Sizes\\" + name;
        HT_Media_Size size;
        size.name = name;
        auto description = property(pm, base + u"\\description");
        auto width = property(pm, base + u"\\width");
        auto length = property(pm, base + u"\\length");
        auto printable = property(pm, base + u"\\printable");
        auto sources = property(pm, base + u"\\sources");
        if (!description || !width || !length || !printable || !sources)
            return false;
        size.description_name = *description;
        if (!parse_float(*width, size.width) || !parse_float(*length, size.length))
            return false;
        // printable lists left, right, top and bottom, such as "0.2, 0.2, 0.3, 0.3"; any count
        // other than four fails.
        std::vector<Text> area = split_list(*printable);
        if (area.size() != 4 || !parse_float(area[0], size.printable_area.left) ||
            !parse_float(area[1], size.printable_area.right) ||
            !parse_float(area[2], size.printable_area.top) ||
            !parse_float(area[3], size.printable_area.bottom))
            return false;
        for (const Text& source : split_list(*sources))
            size.sources.emplace_back(source);
        out.media.add_media_size(size);
    }

    for (const Text& name : child_nodes(pm, u"\\Capabilities\\ResColorMem")) {
        Text base = u"\\Capabilities\\ResColorMem\\" + name;
        HT_ResColorMem entry;
        entry.name = name;
        long color_system = 0, greys = 0, count = 0;
        auto cs = property(pm, base + u"\\color_system");
        auto gr = property(pm, base + u"\\greys");
        auto cc = property(pm, base + u"\\color_count");
        auto res = property(pm, base + u"\\resolutions");
        if (!cs || !parse_long(*cs, color_system) || !cc || !parse_long(*cc, count) || !res)
            return false;
        // greys is optional and stays 0 when absent.
        if (gr && !parse_long(*gr, greys))
            return false;
        entry.color_system = static_cast<int>(color_system);
        entry.greys_value = greys;
        entry.color_count = count;
        for (const Text& r : split_list(*res)) {
            // Each resolution is x and y split on 'x': "600x300" gives x 600 and y 300, while a
            // lone "600" fails.
            std::vector<Text> xy = split_list(r, u'x');
            HT_Resolution resolution{};
            if (xy.size() != 2 || !parse_float(xy[0], resolution.x) ||
                !parse_float(xy[1], resolution.y))
                return false;
            entry.resolutions.push_back(resolution);
        }
        out.rcm.add_entry(entry);
    }

    for (const Text& key : child_nodes(pm, u"\\Capabilities\\Custom")) {
        HT_Custom_Capability capability(key);
        // values is optional; without it the capability has an empty value list.
        if (auto values = property(pm, u"\\Capabilities\\Custom\\" + key + u"\\values")) {
            for (const Text& v : split_list(*values))
                capability.values().add(v);
        }
        out.custom.add(capability);
    }
    return true;
}

// This needs out.media and out.rcm already filled by read_capabilities, because the size and the
// ResColorMem indices are checked against them.
bool read_configuration(PM_Object& pm, Loaded& out)
{
    const Text media = u"\\Configuration\\Media";
    auto size_name = property(pm, media + u"\\size");
    auto source_name = property(pm, media + u"\\source");
    if (!size_name || !source_name)
        return false;
    HT_Smart_Pointer<HT_Media_Size> size = out.media.get_media_size(size_name->c_str());
    // The selected size must exist and must list the selected source among its sources.
    if (!size || !size->offered_by(source_name->c_str()))
        return false;
    out.media_config.select(*size);
    out.media_config.set_media_source_name(*source_name);
    // copies and flag are optional; when absent, the media configuration keeps its own defaults.
    if (auto copies = property(pm, media + u"\\copies")) {
        long n = 0;
        if (!parse_long(*copies, n))
            return false;
        out.media_config.set_copies(static_cast<int>(n));
    }
    if (auto flag = property(pm, media + u"\\flag")) {
        bool f = false;
        if (!parse_yes_no(*flag, f))
            return false;
        out.media_config.set_flag(f);
    }

    long entry = 0, resolution = 0;
    auto e = property(pm, u"\\Configuration\\ResColorMem\\entry");
    auto r = property(pm, u"\\Configuration\\ResColorMem\\resolution");
    // Both indices must parse and be valid in the loaded capabilities, or the load fails.
    if (!e || !r || !parse_long(*e, entry) || !parse_long(*r, resolution) ||
        !out.rcm_config.select(out.rcm, static_cast<int>(entry), static_cast<int>(resolution)))
        return false;

    // When absent, the IO configuration keeps its own setting.
    if (auto keep = property(pm, u"\\Configuration\\IO\\keep_plot_to_file_name")) {
        bool k = true;
        if (!parse_yes_no(*keep, k))
            return false;
        out.io_config.set_keep_plot_to_file_name(k);
    }

    // Each property of the Custom node must read "long:N" or "bool:true" / "bool:false": "long:42"
    // gives a long item of 42, while "bool:yes" fails. Child nodes are skipped, and a missing node
    // gives a null iterator, so the loop never runs.
    std::unique_ptr<PM_Iterator> it(pm.newIterator(u"\\Configuration\\Custom", 1));
    int kind = 0;
    while (it) {
        const char16_t* key = it->nextNode(kind);
        if (!key)
            break;
        if (kind != PM_Object::PROPERTY)
            continue;
        // A value that cannot be read becomes empty and fails below, as any value without a known
        // prefix does.
        Text value = property(pm, Text(u"\\Configuration\\Custom\\") + key).value_or(Text());
        if (value.rfind(u"long:", 0) == 0) {
            long v = 0;
            if (!parse_long(value.substr(5), v))
                return false;
            out.custom_config.add(
                HT_Custom_Config_Item(key, HT_Std_Long_Custom_Data(static_cast<int32_t>(v))));
        } else if (value.rfind(u"bool:", 0) == 0) {
            Text b = value.substr(5);
            if (b != u"true" && b != u"false")
                return false;
            out.custom_config.add(
                HT_Custom_Config_Item(key, HT_Std_Boolean_Custom_Data(b == u"true")));
        } else {
            return false;
        }
    }
    return true;
}

// The model file of a driver: in the language sub-folder of its folder, else in its folder.
Text model_file_of(const HT_String& driver_path)
{
    // For a driver at C:\drv\pl.hdi and language X, C:\drv\X\pl.DRC is tried first, then
    // C:\drv\pl.DRC; a path that cannot be split gives an empty result.
    char16_t drive[_MAX_DRIVE] = {}, dir[_MAX_DIR] = {}, fname[_MAX_FNAME] = {};
    if (_wsplitpath_s(driver_path.str(), drive, _MAX_DRIVE, dir, _MAX_DIR, fname, _MAX_FNAME,
                      nullptr, 0) != 0)
        return Text();
    CString language = GetLanguage();
    std::vector<Text> candidates;
    if (!language.IsEmpty())
        candidates.push_back(Text(drive) + dir + static_cast<const char16_t*>(language) + u"\\" +
                             fname + u".DRC");
    candidates.push_back(Text(drive) + dir + fname + u".DRC");
    for (const Text& candidate : candidates) {
        DWORD attributes = GetFileAttributesW(candidate.c_str());
        // An entry of that name that is a directory is skipped; when neither candidate is found,
        // the result is empty.
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return candidate;
    }
    return Text();
}

} // namespace

PM_DRC_Caps_Loader::PM_DRC_Caps_Loader() = default;

PM_DRC_Caps_Loader::PM_DRC_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler)
    : m_error_handler(std::move(error_handler))
{
}

PM_DRC_Caps_Loader::~PM_DRC_Caps_Loader() = default;

bool PM_DRC_Caps_Loader::Load(HT_Smart_Pointer<HT_Plotter_Definition> definition,
                              Load_Policy policy)
{
    // A null definition, missing meta or capabilities, or a missing configuration under LOAD_ALL
    // fail before any file is touched.
    if (!definition)
        return false;
    HT_Smart_Pointer<HT_Meta_Capabilities> meta = definition->get_meta_capabilities();
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = definition->get_plotter_capabilities();
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        definition->get_plotter_configuration();
    if (!meta || !capabilities || (policy == LOAD_ALL && !configuration))
        return false;
    Text path = model_file_of(meta->driver_path());
    if (path.empty())
        return false;
    // The model file is recorded before parsing, so it names the file even when the load fails.
    m_model_file = path;

    PM_Object pm(m_error_handler);
    try {
        pm.load(path.c_str(), PM_Object::FILE_TYPE_DRC, u"\\");
    } catch (HT_Exception* error) {
        // The caught error is a heap object: it goes to the handler when one exists and is deleted
        // either way.
        if (m_error_handler)
            m_error_handler->report(*error);
        delete error;
        return false;
    }

    Loaded loaded;
    // The configuration is read only under LOAD_ALL and after the capabilities, since it is
    // checked against them.
    if (!read_capabilities(pm, loaded) || (policy == LOAD_ALL && !read_configuration(pm, loaded)))
        return false;

    // Nothing is installed until every read has succeeded, so a failed load leaves the definition
    // as it was.
    capabilities->set_media_capabilities(&loaded.media);
    capabilities->set_res_color_mem_capabilities(&loaded.rcm);
    capabilities->set_custom_capabilities(&loaded.custom);
    // Capabilities are installed under every policy; configuration parts only under LOAD_ALL.
    if (policy == LOAD_ALL) {
        configuration->set_media_configuration(&loaded.media_config);
        configuration->set_res_color_mem_configuration(&loaded.rcm_config);
        configuration->set_io_configuration(&loaded.io_config);
        configuration->set_custom_configuration(&loaded.custom_config);
    }
    return true;
}
