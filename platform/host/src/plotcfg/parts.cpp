// The parts of plotter capabilities and configurations, custom data and meta capabilities.
#include <cwchar>

#include "plotcfg.h"
#include "test_controls.h"

// ---- Meta capabilities ----

HT_Family::~HT_Family() = default;
HT_Family* HT_Family::clone() const
{
    return new HT_Family(*this);
}
HT_Model::~HT_Model() = default;
HT_Model* HT_Model::clone() const
{
    return new HT_Model(*this);
}
HT_Meta_Capabilities::~HT_Meta_Capabilities() = default;

// The copy is deep: families and models are cloned one by one through add_family and add_model, so
// the copy shares none of them with the original.
HT_Meta_Capabilities* HT_Meta_Capabilities::clone() const
{
    auto* copy = new HT_Meta_Capabilities;
    copy->m_version = m_version;
    copy->m_attributes = m_attributes;
    copy->m_path = m_path;
    copy->m_description = m_description;
    for (const auto& family : m_families)
        copy->add_family(*family);
    for (const auto& model : m_models)
        copy->add_model(*model);
    return copy;
}

void HT_Meta_Capabilities::add_family(const HT_Family& family)
{
    // A clone is stored, so the caller's family stays its own.
    m_families.emplace_back(family.clone());
}

void HT_Meta_Capabilities::add_model(const HT_Model& model)
{
    m_models.emplace_back(model.clone());
}

// ---- Custom data ----

namespace {

// A null key never matches, so every lookup below finds nothing for null.
bool same_key(const HT_String& key, const char16_t* other)
{
    return other && key.text() == other;
}

} // namespace

HT_Custom_Data::~HT_Custom_Data() = default;

// The item owns its own clone of the data, not the caller's object.
HT_Custom_Config_Item::HT_Custom_Config_Item(const HT_String& key, const HT_Custom_Data& data)
    : m_key(key), m_data(data.clone())
{
}

HT_Custom_Config_Item::~HT_Custom_Config_Item() = default;

// Building through the constructor clones the data again, so a copy never shares data with its
// source.
HT_Custom_Config_Item* HT_Custom_Config_Item::clone() const
{
    return new HT_Custom_Config_Item(m_key, *m_data);
}

void HT_Custom_Config_Item::set_data(const HT_Custom_Data& data)
{
    // The check can raise before m_data is replaced, so a set that fails keeps the previous data.
    plotcfg_internal::check_part_setter(u"HT_Custom_Config_Item::set_data");
    m_data = data.clone();
}

bool HT_Custom_Config_Item::get_long_value(int32_t& value) const
{
    // The type is checked before the static_cast; a missing value or another type answers false
    // and leaves value untouched.
    if (!m_data || m_data->type() != HT_CUSTOM_LONG)
        return false;
    value = static_cast<const HT_Long_Custom_Data*>(m_data.get())->get_value();
    return true;
}

bool HT_Custom_Config_Item::get_boolean_value(bool& value) const
{
    if (!m_data || m_data->type() != HT_CUSTOM_BOOLEAN)
        return false;
    value = static_cast<const HT_Boolean_Custom_Data*>(m_data.get())->get_value();
    return true;
}

HT_Custom_Config_Item_List::~HT_Custom_Config_Item_List() = default;

HT_Custom_Config_Item_List* HT_Custom_Config_Item_List::clone() const
{
    auto* copy = new HT_Custom_Config_Item_List;
    for (const auto& item : m_items)
        copy->add(*item);
    return copy;
}

// An item whose key equals an existing one replaces it in place, keeping its position; otherwise
// it is appended. Adding b2 with key b to the list a, b gives a, b2.
void HT_Custom_Config_Item_List::add(const HT_Custom_Config_Item& item)
{
    HT_Smart_Pointer<HT_Custom_Config_Item> copy(item.clone());
    for (auto& existing : m_items) {
        if (existing->get_key() == item.get_key()) {
            existing = copy;
            return;
        }
    }
    m_items.push_back(copy);
}

// The stored pointer itself is returned, shared with the list rather than copied.
HT_Smart_Pointer<HT_Custom_Config_Item> HT_Custom_Config_Item_List::find(const char16_t* key) const
{
    for (const auto& item : m_items) {
        if (same_key(item->get_key(), key))
            return item;
    }
    return nullptr;
}

// Items are re-added through add, which clones each one again.
HT_Custom_Configurations* HT_Custom_Configurations::clone() const
{
    auto* copy = new HT_Custom_Configurations;
    for (int i = 0; i < count(); ++i)
        copy->add(*item(i));
    return copy;
}

HT_Custom_Capability_Value::~HT_Custom_Capability_Value() = default;
HT_Custom_Capability_Value_List::~HT_Custom_Capability_Value_List() = default;
HT_Custom_Capability::~HT_Custom_Capability() = default;

// An empty value list gives an empty string, and an index out of range falls back to the first
// value: with 3 values, index 5 gives value 0.
HT_String HT_Custom_Capability::get_value(int index) const
{
    if (m_values.count() == 0)
        return HT_String();
    if (index < 0 || index >= m_values.count())
        index = 0;
    return m_values.value(index).get_value();
}

HT_Custom_Capability_List::~HT_Custom_Capability_List() = default;

// Same replace-or-append rule as the config item list, matched by key.
void HT_Custom_Capability_List::add(const HT_Custom_Capability& capability)
{
    HT_Smart_Pointer<HT_Custom_Capability> copy(capability.clone());
    for (auto& existing : m_items) {
        if (existing->get_key() == capability.get_key()) {
            existing = copy;
            return;
        }
    }
    m_items.push_back(copy);
}

HT_Smart_Pointer<HT_Custom_Capability> HT_Custom_Capability_List::find(const char16_t* key) const
{
    for (const auto& item : m_items) {
        if (same_key(item->get_key(), key))
            return item;
    }
    return nullptr;
}

HT_Custom_Capabilities* HT_Custom_Capabilities::clone() const
{
    auto* copy = new HT_Custom_Capabilities;
    for (int i = 0; i < count(); ++i)
        copy->add(*item(i));
    return copy;
}

// ---- Media ----

HT_Media_Description::~HT_Media_Description() = default;
HT_Media_Description_List::~HT_Media_Description_List() = default;

// Descriptions are cloned and appended with no key check, so duplicates are kept.
void HT_Media_Description_List::add(const HT_Media_Description& description)
{
    m_items.emplace_back(description.clone());
}

// Null clears the default; otherwise the default is its own clone, separate from the list entries.
void HT_Media_Description_List::set_default(const HT_Media_Description* description)
{
    m_default = description ? description->clone() : nullptr;
}

HT_Media_Size::~HT_Media_Size() = default;

// Linear search of this size's sources; a null source never matches.
bool HT_Media_Size::offered_by(const char16_t* source) const
{
    for (const auto& s : sources) {
        if (same_key(s, source))
            return true;
    }
    return false;
}

HT_Media_Source::~HT_Media_Source() = default;
HT_Media_Capabilities::~HT_Media_Capabilities() = default;

// Sizes and descriptions are cloned one by one and the default is cloned separately; the sources
// container is copied by assignment.
HT_Media_Capabilities* HT_Media_Capabilities::clone() const
{
    auto* copy = new HT_Media_Capabilities;
    for (const auto& size : m_sizes)
        copy->add_media_size(*size);
    for (int i = 0; i < m_descriptions.count(); ++i)
        copy->m_descriptions.add(*m_descriptions.item(i));
    // With no default, get() gives null and set_default clears the copy's default.
    copy->m_descriptions.set_default(m_descriptions.get_default().get());
    copy->m_sources = m_sources;
    return copy;
}

void HT_Media_Capabilities::add_media_size(const HT_Media_Size& size)
{
    m_sizes.emplace_back(size.clone());
}

// The first size with that name is returned, shared with this object; a null or unknown name gives
// null.
HT_Smart_Pointer<HT_Media_Size> HT_Media_Capabilities::get_media_size(const char16_t* name) const
{
    for (const auto& size : m_sizes) {
        if (same_key(size->name, name))
            return size;
    }
    return nullptr;
}

HT_Media_Configuration::~HT_Media_Configuration() = default;

void HT_Media_Configuration::get_printable_area(float& left, float& right, float& top,
                                                float& bottom) const
{
    left = m_area.left;
    right = m_area.right;
    top = m_area.top;
    bottom = m_area.bottom;
}

// Selecting copies only the size's name and printable area; the media source is set separately.
void HT_Media_Configuration::select(const HT_Media_Size& size)
{
    m_size_name = size.name;
    m_area = size.printable_area;
}

// ---- Resolution, colour and memory ----

HT_ResColorMem::~HT_ResColorMem() = default;

// Out-of-range indices answer false and leave x and y untouched.
bool HT_ResColorMem::get_resolution(int index, float& x, float& y) const
{
    if (index < 0 || index >= static_cast<int>(resolutions.size()))
        return false;
    x = resolutions[index].x;
    y = resolutions[index].y;
    return true;
}

HT_ResColorMem_Capabilities::~HT_ResColorMem_Capabilities() = default;

HT_ResColorMem_Capabilities* HT_ResColorMem_Capabilities::clone() const
{
    auto* copy = new HT_ResColorMem_Capabilities;
    for (const auto& entry : m_entries)
        copy->add_entry(*entry);
    return copy;
}

void HT_ResColorMem_Capabilities::add_entry(const HT_ResColorMem& entry)
{
    m_entries.emplace_back(entry.clone());
}

// An index out of range gives null rather than failing.
HT_Smart_Pointer<HT_ResColorMem> HT_ResColorMem_Capabilities::get_entry(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return nullptr;
    return m_entries[index];
}

HT_ResColorMem_Configuration::~HT_ResColorMem_Configuration() = default;

// Both indices are checked through get_entry and get_resolution before any member is written, so a
// failed select keeps the previous selection; for an entry with two resolutions, resolution 2
// fails.
bool HT_ResColorMem_Configuration::select(const HT_ResColorMem_Capabilities& capabilities,
                                          int entry, int resolution)
{
    HT_Smart_Pointer<HT_ResColorMem> e = capabilities.get_entry(entry);
    float x = 0, y = 0;
    if (!e || !e->get_resolution(resolution, x, y))
        return false;
    m_entry = entry;
    m_resolution = resolution;
    m_color_count = e->color_count;
    m_x = x;
    m_y = y;
    return true;
}

// ---- The other standard parts ----

HT_Plotter_IO_Capabilities::~HT_Plotter_IO_Capabilities() = default;
HT_Plotter_IO_Configuration::~HT_Plotter_IO_Configuration() = default;
HT_Pen_Capabilities::~HT_Pen_Capabilities() = default;
HT_Pen_Configuration::~HT_Pen_Configuration() = default;
HT_Raster_Capabilities::~HT_Raster_Capabilities() = default;
HT_Linetype_Capabilities::~HT_Linetype_Capabilities() = default;
HT_InitTerm_Capabilities::~HT_InitTerm_Capabilities() = default;
HT_InitTerm_Configuration::~HT_InitTerm_Configuration() = default;
HT_Document_Info::~HT_Document_Info() = default;
HT_Caps_Loader::~HT_Caps_Loader() = default;
