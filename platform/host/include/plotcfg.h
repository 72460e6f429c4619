// Host plot-configuration library: plotter definitions, capabilities, configurations and their
// parts, custom data items, shoeboxes, plotter output objects and the standard class factory.
//
// Ownership, as drivers rely on it:
// - getters hand out counted references (HT_Smart_Pointer) to the parts an object holds;
// - HT_Plotter_Definition's set_meta_capabilities, set_plotter_capabilities and
//   set_plotter_configuration take over the object they are given;
// - set_shoebox and the part setters of capabilities and configurations keep a copy of their
//   argument, so the caller still owns (and deletes) what it passed;
// - clone() gives a new object that the caller owns;
// - every HD_Create_ operation of a class factory gives a new object that the caller owns, or null
//   for object kinds this host does not provide.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "herror.h"
#include "hobject.h"
#include "hpalette.h"
#include "hstring.h"
#include "windows.h"

// Declared ahead because HT_Plotter_IO takes a definition pointer and the definition hands out a
// factory reference before either class is defined further down.
class HT_Plotter_Definition;
class HT_Plotter_Class_Factory;

// ---- Small value types ----

struct HT_Feature_Pair
{
    // A feature is matched on both numbers together: operator== compares category and feature, so
    // the same feature number under another category is a different pair.
    int category;
    int feature;
    friend bool operator==(const HT_Feature_Pair& a, const HT_Feature_Pair& b)
    {
        return a.category == b.category && a.feature == b.feature;
    }
};

// A rectangle in the units of its media description: left, right, top, bottom.
struct HT_Media_Area
{
    // Every edge starts at zero, so an area that nobody has set spans nothing.
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// ---- Meta capabilities: what the driver is ----

class HT_Family
{
public:
    virtual ~HT_Family();
    virtual HT_Family* clone() const;

    void set_family_attributes(long value) { m_attributes = value; }
    long family_attributes() const { return m_attributes; }
    void set_descriptor(const HT_String& text) { m_descriptor = text; }
    const HT_String& descriptor() const { return m_descriptor; }
    void set_info(const HT_String& text) { m_info = text; }
    const HT_String& info() const { return m_info; }

private:
    // Stays -1 until set_family_attributes stores a value, so a driver that never sets it hands
    // the host -1.
    long m_attributes = -1;
    HT_String m_descriptor;
    HT_String m_info;
};

class HT_Model
{
public:
    // These counts size the property vectors below, so numeric indexes run from 0 to 2 and text
    // indexes from 0 to 5.
    static constexpr int numeric_properties = 3;
    static constexpr int text_properties = 6;

    virtual ~HT_Model();
    virtual HT_Model* clone() const;

    // Properties whose meaning is the host's; a driver sets the values its model needs.
    void set_numeric_property(int index, long value) { m_numeric.at(index) = value; }
    // Getters and setters both index through at(), so an index outside 0 to numeric_properties - 1
    // (or 0 to text_properties - 1 for texts) throws std::out_of_range rather than reaching past
    // the vector.
    long numeric_property(int index) const { return m_numeric.at(index); }
    void set_text_property(int index, const HT_String& text) { m_text.at(index) = text; }
    // The text vector never changes size, so the returned reference stays valid for the model's
    // lifetime, although a later set_text_property changes the text it refers to.
    const HT_String& text_property(int index) const { return m_text.at(index); }
    void set_boolean_property(bool value) { m_boolean = value; }
    bool boolean_property() const { return m_boolean; }

    void set_os_text(const HT_String& text) { m_os_text = text; }
    const HT_String& os_text() const { return m_os_text; }
    void set_driver_locale(const HT_String& text) { m_locale = text; }
    const HT_String& driver_locale() const { return m_locale; }
    // Appends without looking for an equal pair, so adding the same numbers twice lists that
    // feature twice; features() gives the pairs in the order they were added.
    void add_feature(int category, int feature) { m_features.push_back({category, feature}); }
    const std::vector<HT_Feature_Pair>& features() const { return m_features; }

    void set_descriptor(const HT_String& text) { m_descriptor = text; }
    const HT_String& descriptor() const { return m_descriptor; }
    void set_info(const HT_String& text) { m_info = text; }
    const HT_String& info() const { return m_info; }

private:
    // Three slots, each -1 until set_numeric_property writes it.
    std::vector<long> m_numeric = std::vector<long>(numeric_properties, -1);
    // Six empty texts, filled through set_text_property.
    std::vector<HT_String> m_text = std::vector<HT_String>(text_properties);
    bool m_boolean = false;
    HT_String m_os_text;
    HT_String m_locale;
    std::vector<HT_Feature_Pair> m_features;
    HT_String m_descriptor;
    HT_String m_info;
};

class HT_Meta_Capabilities
{
public:
    virtual ~HT_Meta_Capabilities();
    virtual HT_Meta_Capabilities* clone() const;

    void set_driver_version(const HT_String& text) { m_version = text; }
    const HT_String& driver_version() const { return m_version; }
    void set_driver_attributes(long value) { m_attributes = value; }
    long driver_attributes() const { return m_attributes; }
    void set_driver_path(const HT_String& path) { m_path = path; }
    const HT_String& driver_path() const { return m_path; }
    void set_description(const HT_String& text) { m_description = text; }
    const HT_String& description() const { return m_description; }

    // Keep their own copies.
    void add_family(const HT_Family& family);
    void add_model(const HT_Model& model);
    int family_count() const { return static_cast<int>(m_families.size()); }
    int model_count() const { return static_cast<int>(m_models.size()); }
    // The index must be below family_count() or at() throws std::out_of_range. Each entry lives in
    // its own heap object, so the returned reference stays valid when later additions grow the
    // vector.
    const HT_Family& family(int index) const { return *m_families.at(index); }
    const HT_Model& model(int index) const { return *m_models.at(index); }

private:
    HT_String m_version;
    // Starts at -1 until set_driver_attributes stores a value.
    long m_attributes = -1;
    HT_String m_path;
    HT_String m_description;
    // Entries are held by unique_ptr, which makes the implicit copy constructor unavailable;
    // clone() cannot rely on copying the vectors and has to copy every family and model itself.
    std::vector<std::unique_ptr<HT_Family>> m_families;
    std::vector<std::unique_ptr<HT_Model>> m_models;
};

// ---- Custom data ----

enum HT_Custom_Data_Type
{
    // Each concrete custom data class answers type() with one of these tags, so the tag tells
    // which class an HT_Custom_Data can be converted down to before its value is read.
    HT_CUSTOM_LONG,
    HT_CUSTOM_DOUBLE,
    HT_CUSTOM_BOOLEAN,
    HT_CUSTOM_STRING,
    HT_CUSTOM_RAW
};

// Holds no value itself; only the Std classes below store one, and clone() is pure so that each of
// them copies itself as its own kind.
class HT_Custom_Data
{
public:
    virtual ~HT_Custom_Data();
    virtual HT_Custom_Data_Type type() const = 0;
    virtual HT_Custom_Data* clone() const = 0;
};

// Fixes the tag to HT_CUSTOM_LONG and leaves storage to a derived class, so the factory's long
// creator can return this interface without naming the Std class.
class HT_Long_Custom_Data : public HT_Custom_Data
{
public:
    HT_Custom_Data_Type type() const override { return HT_CUSTOM_LONG; }
    // The value is int32_t rather than long, so it keeps 32 bits whatever width long has on the
    // platform.
    virtual int32_t get_value() const = 0;
    virtual void set_value(int32_t value) = 0;
};

// explicit, so a bare integer never turns into custom data by itself; with no argument the value
// is 0.
class HT_Std_Long_Custom_Data : public HT_Long_Custom_Data
{
public:
    explicit HT_Std_Long_Custom_Data(int32_t value = 0) : m_value(value) {}
    // The copy carries only the value, which is the whole state of this class.
    HT_Custom_Data* clone() const override { return new HT_Std_Long_Custom_Data(m_value); }
    int32_t get_value() const override { return m_value; }
    void set_value(int32_t value) override { m_value = value; }

private:
    int32_t m_value;
};

// Same split as the long interface: the tag is fixed here and the Std class below holds the value.
class HT_Boolean_Custom_Data : public HT_Custom_Data
{
public:
    HT_Custom_Data_Type type() const override { return HT_CUSTOM_BOOLEAN; }
    virtual bool get_value() const = 0;
    virtual void set_value(bool value) = 0;
};

class HT_Std_Boolean_Custom_Data : public HT_Boolean_Custom_Data
{
public:
    // With no argument the value is false.
    explicit HT_Std_Boolean_Custom_Data(bool value = false) : m_value(value) {}
    HT_Custom_Data* clone() const override { return new HT_Std_Boolean_Custom_Data(m_value); }
    bool get_value() const override { return m_value; }
    void set_value(bool value) override { m_value = value; }

private:
    bool m_value;
};

// Unlike long and boolean data this kind has no abstract layer: get_value and set_value are not
// virtual, so a caller must hold this exact class, after checking type() against HT_CUSTOM_DOUBLE.
class HT_Std_Double_Custom_Data : public HT_Custom_Data
{
public:
    // With no argument the value is 0.0.
    explicit HT_Std_Double_Custom_Data(double value = 0) : m_value(value) {}
    HT_Custom_Data_Type type() const override { return HT_CUSTOM_DOUBLE; }
    HT_Custom_Data* clone() const override { return new HT_Std_Double_Custom_Data(m_value); }
    double get_value() const { return m_value; }
    void set_value(double value) { m_value = value; }

private:
    double m_value;
};

class HT_Std_String_Custom_Data : public HT_Custom_Data
{
public:
    explicit HT_Std_String_Custom_Data(const HT_String& value = HT_String()) : m_value(value) {}
    HT_Custom_Data_Type type() const override { return HT_CUSTOM_STRING; }
    HT_Custom_Data* clone() const override { return new HT_Std_String_Custom_Data(m_value); }
    // The reference lives as long as this object, and the text it shows changes when set_value
    // replaces it.
    const HT_String& get_value() const { return m_value; }
    void set_value(const HT_String& value) { m_value = value; }

private:
    HT_String m_value;
};

class HT_Std_Raw_Custom_Data : public HT_Custom_Data
{
public:
    HT_Custom_Data_Type type() const override { return HT_CUSTOM_RAW; }
    // The copy constructor copies the byte vector, so the clone shares no storage with this
    // object.
    HT_Custom_Data* clone() const override { return new HT_Std_Raw_Custom_Data(*this); }
    const std::vector<uint8_t>& get_value() const { return m_value; }
    // Copies the bytes, so the caller's vector can change or go away afterwards.
    void set_value(const std::vector<uint8_t>& value) { m_value = value; }

private:
    // Empty until set_value is called; size() of the vector is the length of the raw data.
    std::vector<uint8_t> m_value;
};

// A named value of the custom configuration.
class HT_Custom_Config_Item
{
public:
    // Pairs a key with its data; the key is fixed from here on, since the class has no key setter.
    HT_Custom_Config_Item(const HT_String& key, const HT_Custom_Data& data);
    virtual ~HT_Custom_Config_Item();
    virtual HT_Custom_Config_Item* clone() const;

    const HT_String& get_key() const { return m_key; }
    // Returns a counted reference to the data the item holds, not a copy, so changes made through
    // it show in the item; set_data is the way to put other data in its place.
    HT_Smart_Pointer<HT_Custom_Data> get_data() const { return m_data; }
    // Keeps its own copy.
    void set_data(const HT_Custom_Data& data);

    // The value of long and boolean data; false when the data is of another kind.
    bool get_long_value(int32_t& value) const;
    bool get_boolean_value(bool& value) const;

private:
    HT_String m_key;
    // Shared with every reference that get_data has handed out.
    HT_Smart_Pointer<HT_Custom_Data> m_data;
};

class HT_Custom_Config_Item_List
{
public:
    virtual ~HT_Custom_Config_Item_List();
    virtual HT_Custom_Config_Item_List* clone() const;

    // Keeps its own copy; an item of the same key is replaced.
    void add(const HT_Custom_Config_Item& item);
    int count() const { return static_cast<int>(m_items.size()); }
    // Throws std::out_of_range for an index outside 0 to count() - 1, unlike find, which answers
    // an empty reference when no key matches.
    HT_Smart_Pointer<HT_Custom_Config_Item> item(int index) const { return m_items.at(index); }
    // The item of this key (wide characters compared exactly), or an empty reference.
    HT_Smart_Pointer<HT_Custom_Config_Item> find(const char16_t* key) const;

private:
    // Counted references: a reference a caller takes from item() or find() keeps that item alive
    // for as long as the caller holds it.
    std::vector<HT_Smart_Pointer<HT_Custom_Config_Item>> m_items;
};

// The custom part of a plotter configuration.
class HT_Custom_Configurations : public HT_Custom_Config_Item_List
{
public:
    // Covariant override, so cloning through this type needs no conversion back from the base
    // list's pointer.
    HT_Custom_Configurations* clone() const override;
};

class HT_Custom_Capability_Value
{
public:
    explicit HT_Custom_Capability_Value(const HT_String& text = HT_String()) : m_text(text) {}
    virtual ~HT_Custom_Capability_Value();
    const HT_String& get_value() const { return m_text; }

private:
    HT_String m_text;
};

class HT_Custom_Capability_Value_List
{
public:
    virtual ~HT_Custom_Capability_Value_List();
    // Builds the value in place from the text; nothing checks for a repeated text, so the same
    // value can be listed twice.
    void add(const HT_String& text) { m_values.emplace_back(text); }
    int count() const { return static_cast<int>(m_values.size()); }
    // The reference points into the vector, so a later add may move the values and leave it
    // dangling; copy the value if it must outlive further additions.
    const HT_Custom_Capability_Value& value(int index) const { return m_values.at(index); }

private:
    std::vector<HT_Custom_Capability_Value> m_values;
};

// A named capability of the custom capabilities: the values the item may take, as texts.
class HT_Custom_Capability
{
public:
    // explicit, so a bare HT_String never converts into a capability by accident.
    explicit HT_Custom_Capability(const HT_String& key) : m_key(key) {}
    virtual ~HT_Custom_Capability();
    // The copy constructor copies the key and the whole value list, so the clone and this
    // capability can be changed independently.
    virtual HT_Custom_Capability* clone() const { return new HT_Custom_Capability(*this); }

    const HT_String& get_key() const { return m_key; }
    // Non-const access lets a driver fill the value list in place after constructing the
    // capability with its key.
    HT_Custom_Capability_Value_List& values() { return m_values; }
    const HT_Custom_Capability_Value_List& values() const { return m_values; }
    // The text of value `index` (the first when out of range); empty when there is none.
    HT_String get_value(int index = 0) const;

private:
    HT_String m_key;
    HT_Custom_Capability_Value_List m_values;
};

class HT_Custom_Capability_List
{
public:
    virtual ~HT_Custom_Capability_List();
    void add(const HT_Custom_Capability& capability);
    int count() const { return static_cast<int>(m_items.size()); }
    // Indexes through at(), so an index outside 0 to count() - 1 throws std::out_of_range.
    HT_Smart_Pointer<HT_Custom_Capability> item(int index) const { return m_items.at(index); }
    HT_Smart_Pointer<HT_Custom_Capability> find(const char16_t* key) const;

private:
    std::vector<HT_Smart_Pointer<HT_Custom_Capability>> m_items;
};

class HT_Custom_Capabilities : public HT_Custom_Capability_List
{
public:
    // The base list declares no clone, so this starts a new virtual function instead of overriding
    // one, unlike HT_Custom_Configurations::clone.
    virtual HT_Custom_Capabilities* clone() const;
};

// ---- Media ----

// How a media size's measures are given: unit value 1 is millimetres, anything else device dots.
class HT_Media_Description
{
public:
    // With no arguments a description has an empty name and unit 1, the millimetre case of the
    // class comment.
    HT_Media_Description(const HT_String& name = HT_String(), int unit = 1)
        : m_name(name), m_unit(unit)
    {
    }
    virtual ~HT_Media_Description();
    virtual HT_Media_Description* clone() const { return new HT_Media_Description(*this); }
    const HT_String& get_name() const { return m_name; }
    // Only the value 1 means millimetres; every other value means device dots, so compare with 1
    // rather than with any one dots value.
    int get_unit() const { return m_unit; }

private:
    HT_String m_name;
    int m_unit;
};

// A list of named objects with a default entry (which may be empty).
class HT_Media_Description_List
{
public:
    virtual ~HT_Media_Description_List();
    void add(const HT_Media_Description& description);
    int count() const { return static_cast<int>(m_items.size()); }
    // Indexes through at(), so an out-of-range index throws std::out_of_range.
    HT_Smart_Pointer<HT_Media_Description> item(int index) const { return m_items.at(index); }
    HT_Smart_Pointer<HT_Media_Description> get_default() const { return m_default; }
    void set_default(const HT_Media_Description* description);

private:
    std::vector<HT_Smart_Pointer<HT_Media_Description>> m_items;
    HT_Smart_Pointer<HT_Media_Description> m_default;
};

// A media size that the plotter offers: its name, the media description its measures use, its
// paper size and printable area, and the paper sources that offer it.
class HT_Media_Size
{
public:
    // Fields are public and are filled directly; get_name and get_media_description_name only
    // return name and description_name.
    virtual ~HT_Media_Size();
    virtual HT_Media_Size* clone() const { return new HT_Media_Size(*this); }

    HT_String name;
    // Names an HT_Media_Description of the capabilities' description list; width, length and
    // printable_area are in that description's unit, for example millimetres when its unit is 1.
    HT_String description_name;
    // Both measures start at zero until a driver sets them.
    float width = 0;
    float length = 0;
    HT_Media_Area printable_area;
    // Names of the paper sources that offer this size; empty when none is listed.
    std::vector<HT_String> sources;

    const HT_String& get_name() const { return name; }
    const HT_String& get_media_description_name() const { return description_name; }
    bool offered_by(const char16_t* source) const;
};

class HT_Media_Source
{
public:
    // Both names default to empty and are fixed at construction, since the class has no setters.
    HT_Media_Source(const HT_String& name = HT_String(),
                    const HT_String& display_name = HT_String())
        : m_name(name), m_display_name(display_name)
    {
    }
    virtual ~HT_Media_Source();
    const HT_String& get_name() const { return m_name; }
    const HT_String& get_display_name() const { return m_display_name; }

private:
    HT_String m_name;
    HT_String m_display_name;
};

class HT_Media_Capabilities
{
public:
    virtual ~HT_Media_Capabilities();
    virtual HT_Media_Capabilities* clone() const;

    void add_media_size(const HT_Media_Size& size);
    int media_size_count() const { return static_cast<int>(m_sizes.size()); }
    // Indexes through at(), so an out-of-range index throws std::out_of_range, whereas
    // get_media_size looks a size up by name and answers an empty reference when none matches.
    HT_Smart_Pointer<HT_Media_Size> media_size(int index) const { return m_sizes.at(index); }
    // The media size of this name, or an empty reference.
    HT_Smart_Pointer<HT_Media_Size> get_media_size(const char16_t* name) const;

    // Non-const access lets a driver add descriptions and set the default directly on the list
    // these capabilities hold.
    HT_Media_Description_List& media_descriptions() { return m_descriptions; }
    const HT_Media_Description_List& media_descriptions() const { return m_descriptions; }

    // push_back stores a copy of the source.
    void add_media_source(const HT_Media_Source& source) { m_sources.push_back(source); }
    int media_source_count() const { return static_cast<int>(m_sources.size()); }
    // The reference points into the vector, so a later add_media_source may move the sources and
    // leave it dangling.
    const HT_Media_Source& media_source(int index) const { return m_sources.at(index); }

private:
    std::vector<HT_Smart_Pointer<HT_Media_Size>> m_sizes;
    HT_Media_Description_List m_descriptions;
    std::vector<HT_Media_Source> m_sources;
};

class HT_Media_Configuration
{
public:
    virtual ~HT_Media_Configuration();
    // The copy constructor copies every field, so the clone keeps the size and source names, the
    // area, the copies and the flag.
    virtual HT_Media_Configuration* clone() const { return new HT_Media_Configuration(*this); }

    const HT_String& get_media_size_name() const { return m_size_name; }
    // Stores the name alone; select() sets the name together with the size's printable area.
    void set_media_size_name(const HT_String& name) { m_size_name = name; }
    const HT_String& get_media_source_name() const { return m_source_name; }
    void set_media_source_name(const HT_String& name) { m_source_name = name; }
    // Left, right, top and bottom of the printable area, in the unit of the size's description.
    void get_printable_area(float& left, float& right, float& top, float& bottom) const;
    // Replaces the whole area; select() sets it as well, so whichever of the two runs last decides
    // the area.
    void set_printable_area(const HT_Media_Area& area) { m_area = area; }
    int get_copies() const { return m_copies; }
    void set_copies(int copies) { m_copies = copies; }
    // The media flag handed to the band renderer's paper feed (for example, automatic cutting).
    bool get_flag() const { return m_flag; }
    void set_flag(bool flag) { m_flag = flag; }

    // Selects a media size of the capabilities: its name and printable area.
    void select(const HT_Media_Size& size);

private:
    HT_String m_size_name;
    HT_String m_source_name;
    HT_Media_Area m_area;
    // One copy unless set_copies changes it.
    int m_copies = 1;
    bool m_flag = false;
};

// ---- Resolution, colour and memory ----

struct HT_Resolution
{
    // An aggregate with no default values: initialize both fields, for example as {x, y}, when
    // creating one.
    float x;
    float y;
};

// One entry of the resolution/colour/memory capabilities.
class HT_ResColorMem
{
public:
    virtual ~HT_ResColorMem();
    // The copy constructor copies the name, the numbers and the whole resolution list.
    virtual HT_ResColorMem* clone() const { return new HT_ResColorMem(*this); }

    HT_String name;
    int color_system = 1; // 0 indexed 8-bit, 1 RGB 32-bit, 2 bitonal
    long greys_value = 0; // negative: the entry prints in greys
    // HT_ResColorMem_Configuration::select copies this count into the configuration when it
    // selects the entry.
    long color_count = 16777216;
    // Indexed by the resolution argument of HT_ResColorMem_Configuration::select and by
    // get_resolution; an entry with an empty list makes every select of it fail.
    std::vector<HT_Resolution> resolutions;

    int get_color_system() const { return color_system; }
    long get_greys_value() const { return greys_value; }
    // The resolution at `index`; false when there is none.
    bool get_resolution(int index, float& x, float& y) const;
};

class HT_ResColorMem_Capabilities
{
public:
    virtual ~HT_ResColorMem_Capabilities();
    virtual HT_ResColorMem_Capabilities* clone() const;

    void add_entry(const HT_ResColorMem& entry);
    int entry_count() const { return static_cast<int>(m_entries.size()); }
    // The entry at `index`, or an empty reference.
    HT_Smart_Pointer<HT_ResColorMem> get_entry(int index) const;

private:
    // The entry argument of HT_ResColorMem_Configuration::select and of get_entry is a position in
    // this vector.
    std::vector<HT_Smart_Pointer<HT_ResColorMem>> m_entries;
};

class HT_ResColorMem_Configuration
{
public:
    virtual ~HT_ResColorMem_Configuration();
    virtual HT_ResColorMem_Configuration* clone() const
    {
        return new HT_ResColorMem_Configuration(*this);
    }

    // Position of the selected entry in the capabilities' list; starts at 0.
    int get_current_entry() const { return m_entry; }
    // Position of the selected resolution within that entry's resolution list; starts at 0.
    int get_current_resolution() const { return m_resolution; }
    long get_color_count() const { return m_color_count; }
    float get_x_resolution() const { return m_x; }
    float get_y_resolution() const { return m_y; }

    // Selects entry `entry` of the capabilities at its resolution `resolution`: takes the entry's
    // colour count and the resolution's values. False (nothing changed) when either is missing.
    bool select(const HT_ResColorMem_Capabilities& capabilities, int entry, int resolution);
    // Overrides the count that select took from the entry; a later select replaces it again with
    // the entry's count.
    void set_color_count(long count) { m_color_count = count; }

private:
    int m_entry = 0;
    int m_resolution = 0;
    // Zero until select or set_color_count stores a count.
    long m_color_count = 0;
    float m_x = 0;
    // x and y stay 0 until a select succeeds, since a failing select changes nothing.
    float m_y = 0;
};

// ---- Plotter IO and the other standard parts ----

class HT_Plotter_IO_Capabilities
{
public:
    virtual ~HT_Plotter_IO_Capabilities();
    virtual HT_Plotter_IO_Capabilities* clone() const
    {
        return new HT_Plotter_IO_Capabilities(*this);
    }
    // Appends without a duplicate check; features() lists the pairs in the order added.
    void add_feature(int category, int feature) { m_features.push_back({category, feature}); }
    const std::vector<HT_Feature_Pair>& features() const { return m_features; }

private:
    std::vector<HT_Feature_Pair> m_features;
};

class HT_Plotter_IO_Configuration
{
public:
    virtual ~HT_Plotter_IO_Configuration();
    // The copy constructor copies both the keep flag and the port.
    virtual HT_Plotter_IO_Configuration* clone() const
    {
        return new HT_Plotter_IO_Configuration(*this);
    }

    // Whether the plot-to-file name of the shoebox is kept.
    bool get_keep_plot_to_file_name() const { return m_keep_name; }
    void set_keep_plot_to_file_name(bool keep) { m_keep_name = keep; }
    // The port the plotter is connected to. This host's ports are files: the output stream of a
    // plot that is not plotted to a named file goes to the port's file.
    const HT_String& get_port() const { return m_port; }
    void set_port(const HT_String& port) { m_port = port; }

private:
    // True, so a new configuration keeps the shoebox's plot-to-file name until
    // set_keep_plot_to_file_name(false) is called.
    bool m_keep_name = true;
    HT_String m_port;
};

// Holds no data in this host, like the other pen, raster, linetype and init/term parts below;
// clone gives a new empty object.
class HT_Pen_Capabilities
{
public:
    virtual ~HT_Pen_Capabilities();
    virtual HT_Pen_Capabilities* clone() const { return new HT_Pen_Capabilities(*this); }
};

class HT_Pen_Configuration
{
public:
    virtual ~HT_Pen_Configuration();
    virtual HT_Pen_Configuration* clone() const { return new HT_Pen_Configuration(*this); }
};

class HT_Raster_Capabilities
{
public:
    virtual ~HT_Raster_Capabilities();
    virtual HT_Raster_Capabilities* clone() const { return new HT_Raster_Capabilities(*this); }
};

class HT_Linetype_Capabilities
{
public:
    virtual ~HT_Linetype_Capabilities();
    virtual HT_Linetype_Capabilities* clone() const { return new HT_Linetype_Capabilities(*this); }
};

class HT_InitTerm_Capabilities
{
public:
    virtual ~HT_InitTerm_Capabilities();
    virtual HT_InitTerm_Capabilities* clone() const { return new HT_InitTerm_Capabilities(*this); }
};

class HT_InitTerm_Configuration
{
public:
    virtual ~HT_InitTerm_Configuration();
    virtual HT_InitTerm_Configuration* clone() const
    {
        return new HT_InitTerm_Configuration(*this);
    }
};

// ---- Plotter capabilities and configuration ----

class HT_Plotter_Capabilities
{
public:
    virtual ~HT_Plotter_Capabilities();
    // A getter returns the held part itself as a counted reference, so edits made through it
    // change these capabilities directly.
    virtual HT_Smart_Pointer<HT_Media_Capabilities> get_media_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_IO_Capabilities> get_io_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Pen_Capabilities> get_phys_pen_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Raster_Capabilities> get_raster_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Linetype_Capabilities> get_linetype_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_ResColorMem_Capabilities>
    get_res_color_mem_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_InitTerm_Capabilities> get_init_term_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Custom_Capabilities> get_custom_capabilities() const = 0;
    virtual void set_media_capabilities(const HT_Media_Capabilities* part) = 0;
    virtual void set_io_capabilities(const HT_Plotter_IO_Capabilities* part) = 0;
    virtual void set_phys_pen_capabilities(const HT_Pen_Capabilities* part) = 0;
    virtual void set_raster_capabilities(const HT_Raster_Capabilities* part) = 0;
    virtual void set_linetype_capabilities(const HT_Linetype_Capabilities* part) = 0;
    virtual void set_res_color_mem_capabilities(const HT_ResColorMem_Capabilities* part) = 0;
    virtual void set_init_term_capabilities(const HT_InitTerm_Capabilities* part) = 0;
    virtual void set_custom_capabilities(const HT_Custom_Capabilities* part) = 0;
    virtual HT_Plotter_Capabilities* clone() const = 0;
};

// The standard capabilities. A setter keeps a copy of the part it is given (null clears the part)
// and raises HT_Error when the copy cannot be made.
class HT_Std_Plotter_Capabilities : public HT_Plotter_Capabilities
{
public:
    HT_Std_Plotter_Capabilities();
    // A defaulted copy would make both objects share every part through the counted references;
    // this constructor is declared by hand instead.
    HT_Std_Plotter_Capabilities(const HT_Std_Plotter_Capabilities& other);
    ~HT_Std_Plotter_Capabilities() override;

    // Hands out the held part, not a copy: a driver can change media settings through it without
    // calling the setter again, whereas a setter always stores a copy.
    HT_Smart_Pointer<HT_Media_Capabilities> get_media_capabilities() const override
    {
        return m_media;
    }
    HT_Smart_Pointer<HT_Plotter_IO_Capabilities> get_io_capabilities() const override
    {
        return m_io;
    }
    HT_Smart_Pointer<HT_Pen_Capabilities> get_phys_pen_capabilities() const override
    {
        return m_pens;
    }
    HT_Smart_Pointer<HT_Raster_Capabilities> get_raster_capabilities() const override
    {
        return m_raster;
    }
    HT_Smart_Pointer<HT_Linetype_Capabilities> get_linetype_capabilities() const override
    {
        return m_linetypes;
    }
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> get_res_color_mem_capabilities() const override
    {
        return m_rcm;
    }
    HT_Smart_Pointer<HT_InitTerm_Capabilities> get_init_term_capabilities() const override
    {
        return m_init_term;
    }
    HT_Smart_Pointer<HT_Custom_Capabilities> get_custom_capabilities() const override
    {
        return m_custom;
    }
    void set_media_capabilities(const HT_Media_Capabilities* part) override;
    void set_io_capabilities(const HT_Plotter_IO_Capabilities* part) override;
    void set_phys_pen_capabilities(const HT_Pen_Capabilities* part) override;
    void set_raster_capabilities(const HT_Raster_Capabilities* part) override;
    void set_linetype_capabilities(const HT_Linetype_Capabilities* part) override;
    void set_res_color_mem_capabilities(const HT_ResColorMem_Capabilities* part) override;
    void set_init_term_capabilities(const HT_InitTerm_Capabilities* part) override;
    void set_custom_capabilities(const HT_Custom_Capabilities* part) override;
    HT_Plotter_Capabilities* clone() const override;

private:
    HT_Smart_Pointer<HT_Media_Capabilities> m_media;
    HT_Smart_Pointer<HT_Plotter_IO_Capabilities> m_io;
    HT_Smart_Pointer<HT_Pen_Capabilities> m_pens;
    HT_Smart_Pointer<HT_Raster_Capabilities> m_raster;
    HT_Smart_Pointer<HT_Linetype_Capabilities> m_linetypes;
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> m_rcm;
    HT_Smart_Pointer<HT_InitTerm_Capabilities> m_init_term;
    HT_Smart_Pointer<HT_Custom_Capabilities> m_custom;
};

class HT_Plotter_Configuration
{
public:
    virtual ~HT_Plotter_Configuration();
    virtual HT_Smart_Pointer<HT_Media_Configuration> get_media_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_IO_Configuration> get_io_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_ResColorMem_Configuration>
    get_res_color_mem_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_InitTerm_Configuration> get_init_term_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_Pen_Configuration> get_phys_pen_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_Custom_Configurations> get_custom_configuration() const = 0;
    virtual bool get_validated() const = 0;
    virtual bool get_default() const = 0;
    virtual void set_media_configuration(const HT_Media_Configuration* part) = 0;
    virtual void set_io_configuration(const HT_Plotter_IO_Configuration* part) = 0;
    virtual void set_res_color_mem_configuration(const HT_ResColorMem_Configuration* part) = 0;
    virtual void set_init_term_configuration(const HT_InitTerm_Configuration* part) = 0;
    virtual void set_phys_pen_configuration(const HT_Pen_Configuration* part) = 0;
    virtual void set_custom_configuration(const HT_Custom_Configurations* part) = 0;
    virtual HT_Plotter_Configuration* clone() const = 0;
};

class HT_Std_Plotter_Configuration : public HT_Plotter_Configuration
{
public:
    HT_Std_Plotter_Configuration();
    HT_Std_Plotter_Configuration(const HT_Std_Plotter_Configuration& other);
    ~HT_Std_Plotter_Configuration() override;

    // As with the capabilities, the getters hand out the held configuration parts, so changes made
    // through them are seen by everyone holding this configuration; a setter copies instead.
    HT_Smart_Pointer<HT_Media_Configuration> get_media_configuration() const override
    {
        return m_media;
    }
    HT_Smart_Pointer<HT_Plotter_IO_Configuration> get_io_configuration() const override
    {
        return m_io;
    }
    HT_Smart_Pointer<HT_ResColorMem_Configuration> get_res_color_mem_configuration() const override
    {
        return m_rcm;
    }
    HT_Smart_Pointer<HT_InitTerm_Configuration> get_init_term_configuration() const override
    {
        return m_init_term;
    }
    HT_Smart_Pointer<HT_Pen_Configuration> get_phys_pen_configuration() const override
    {
        return m_pens;
    }
    HT_Smart_Pointer<HT_Custom_Configurations> get_custom_configuration() const override
    {
        return m_custom;
    }
    bool get_validated() const override { return m_validated; }
    bool get_default() const override { return m_default; }
    void set_media_configuration(const HT_Media_Configuration* part) override;
    void set_io_configuration(const HT_Plotter_IO_Configuration* part) override;
    void set_res_color_mem_configuration(const HT_ResColorMem_Configuration* part) override;
    void set_init_term_configuration(const HT_InitTerm_Configuration* part) override;
    void set_phys_pen_configuration(const HT_Pen_Configuration* part) override;
    void set_custom_configuration(const HT_Custom_Configurations* part) override;
    HT_Plotter_Configuration* clone() const override;

    // Only the Std class has these setters, so code holding the base interface can read the
    // validated and default flags but not change them.
    void set_validated(bool validated) { m_validated = validated; }
    void set_default(bool is_default) { m_default = is_default; }

private:
    HT_Smart_Pointer<HT_Media_Configuration> m_media;
    HT_Smart_Pointer<HT_Plotter_IO_Configuration> m_io;
    HT_Smart_Pointer<HT_ResColorMem_Configuration> m_rcm;
    HT_Smart_Pointer<HT_InitTerm_Configuration> m_init_term;
    HT_Smart_Pointer<HT_Pen_Configuration> m_pens;
    HT_Smart_Pointer<HT_Custom_Configurations> m_custom;
    // A new configuration starts unvalidated and counts as the default one.
    bool m_validated = false;
    bool m_default = true;
};

// ---- Plot output ----

// Information about the document being plotted.
class HT_Document_Info
{
public:
    // Not explicit, so an HT_String converts to a document info wherever one is expected.
    HT_Document_Info(const HT_String& document_name = HT_String()) : m_name(document_name) {}
    virtual ~HT_Document_Info();
    const HT_String& get_document_name() const { return m_name; }
    void set_document_name(const HT_String& name) { m_name = name; }

private:
    HT_String m_name;
};

// Declared ahead because HT_Plotter_IO keeps a reference to an output item before the item's class
// is defined.
class HT_Shoebox_Output_Item;

// A plotter output object. Its status operation answers the host's questions: status(0) is
// non-zero when the plot was cancelled; status(2) tells the host that a write came out short.
// Its stream goes to the plot-to-file name of the definition's shoebox when that names a file,
// else to the port of the definition's IO configuration.
class HT_Plotter_IO
{
public:
    enum
    {
        STATUS_CANCELLED = 0,
        STATUS_SHORT_WRITE = 2
    };

    explicit HT_Plotter_IO(HT_Smart_Pointer<HT_Error_Handler> error_handler);
    virtual ~HT_Plotter_IO();

    // The definition's shoebox and IO configuration decide where the stream goes, so the
    // definition has to be set before open_stream is called.
    virtual void set_plotter_definition(HT_Plotter_Definition* definition);
    virtual void set_document_info(const HT_Document_Info* info);
    virtual bool open_stream();
    // The number of bytes written.
    virtual long write(const void* data, long length);
    virtual void close_stream();
    // When a countdown or hook is set, the cancel query also runs them through
    // answer_cancel_query_with_actions before answering; otherwise it only reads the atomic flag.
    virtual int status(int request);

    // Host side: what a user, the spooler or the port does to the plot.
    // A user's cancel may come from another thread than the plot's: the flag is atomic, and the
    // cancel query reads it without a lock.
    void request_cancel(bool cancel) { m_cancelled.store(cancel, std::memory_order_relaxed); }
    // The stream accepts at most this many bytes in all (-1: no limit); later writes come out
    // short.
    void limit_writes(long long total_bytes) { m_write_limit = total_bytes; }
    void fail_open(bool fail) { m_fail_open = fail; }
    // The port goes away: every later write raises a host error, as the host's stream does.
    void raise_at_write(bool raise) { m_raise_at_write = raise; }
    // Closing the stream fails (its last bytes do not reach the port): close_stream raises.
    void raise_at_close(bool raise) { m_raise_at_close = raise; }
    // Cancels the plot once `queries` more cancel queries have been answered (-1: never).
    void cancel_after_queries(long queries)
    {
        // Any negative value switches the countdown off, not only -1, since only
        // m_cancel_countdown >= 0 counts below.
        m_cancel_countdown = queries;
        // Recomputed by both setters because either one alone can turn the extra work on or off;
        // for example cancel_after_queries(-1) with a hook still set keeps it true.
        m_query_actions = m_cancel_countdown >= 0 || m_query_hook;
    }
    // Called with the number of each cancel query before it is answered: a test's way to act at a
    // chosen moment of the plot (an empty function removes it).
    void on_cancel_query(std::function<void(long query)> hook)
    {
        // An empty std::function tests false, which is how removing the hook clears
        // m_query_actions when no countdown is running.
        m_query_hook = std::move(hook);
        m_query_actions = m_cancel_countdown >= 0 || m_query_hook;
    }
    // How many short writes the driver has reported through status(2).
    int short_write_reports() const { return m_short_write_reports; }
    // Number of cancel queries answered so far; the hook receives each query's number.
    long cancel_queries() const { return m_cancel_queries; }
    const HT_String& document_name() const { return m_document_name; }
    bool has_definition() const { return m_has_definition; }
    bool is_open() const { return m_file != nullptr; }
    const HT_String& output_path() const { return m_output_path; }
    // long long, so totals past the range of a 32-bit long are still counted correctly.
    long long bytes_written() const { return m_bytes_written; }

private:
    // Closes the file without raising; false when its close failed.
    bool close_quietly();
    // The cancel query's countdown and hook, then its answer.
    int answer_cancel_query_with_actions();

    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
    HT_Smart_Pointer<HT_Shoebox_Output_Item> m_shoebox_output;
    HT_String m_port;
    HT_String m_output_path;
    HT_String m_document_name;
    bool m_has_definition = false;
    std::FILE* m_file = nullptr;
    // Counted over the whole stream and compared with m_write_limit, which has the same long long
    // type.
    long long m_bytes_written = 0;
    long long m_write_limit = -1;
    // Host-side failure switches, set through fail_open, raise_at_write and raise_at_close.
    bool m_fail_open = false;
    bool m_raise_at_write = false;
    bool m_raise_at_close = false;
    // Atomic because request_cancel may run on another thread; relaxed order is used since no
    // other data is published together with the flag.
    std::atomic<bool> m_cancelled{false};
    // A countdown or a hook is set: the cancel query has more to do than read the flag.
    bool m_query_actions = false;
    // Negative means no countdown.
    long m_cancel_countdown = -1;
    std::function<void(long)> m_query_hook;
    long m_cancel_queries = 0;
    int m_short_write_reports = 0;
};

// The host's side of the plot output: the folder it starts in.
class HT_Host_Shoebox
{
public:
    virtual ~HT_Host_Shoebox();
    virtual HT_Host_Shoebox* clone() const { return new HT_Host_Shoebox(*this); }
    const HT_String& get_folder() const { return m_folder; }
    void set_folder(const HT_String& folder) { m_folder = folder; }

private:
    HT_String m_folder;
};

// The output item of a shoebox: where the plot goes and the output object that the host asks
// about cancelling. The output object belongs to the item.
class HT_Shoebox_Output_Item
{
public:
    HT_Shoebox_Output_Item();
    HT_Shoebox_Output_Item(const HT_Shoebox_Output_Item& other);
    HT_Shoebox_Output_Item& operator=(const HT_Shoebox_Output_Item& other);
    virtual ~HT_Shoebox_Output_Item();

    // Null when no plot-to-file name is set.
    const char16_t* get_plot_to_file_name() const;
    void set_plot_to_file_name(const char16_t* name);
    const char16_t* get_output_folder() const;
    void set_output_folder(const char16_t* folder);
    // Returns a plain pointer without a counted reference, so it stays valid only while this item
    // keeps its output object.
    HT_Plotter_IO* get_output_object() const { return m_output.get(); }

private:
    // HT_String turns null into empty text and so cannot tell no name from an empty one; this flag
    // carries that difference, which the null answer of get_plot_to_file_name rests on.
    bool m_has_name = false;
    HT_String m_name;
    // The same flag for the output folder.
    bool m_has_folder = false;
    HT_String m_folder;
    // The output object the item owns; get_output_object hands out its raw pointer.
    HT_Smart_Pointer<HT_Plotter_IO> m_output;
};

class HT_Shoebox
{
public:
    HT_Shoebox();
    HT_Shoebox(const HT_Shoebox& other);
    virtual ~HT_Shoebox();
    // clone goes through the copy constructor, so a cloned shoebox shares its output item with
    // this one.
    virtual HT_Shoebox* clone() const { return new HT_Shoebox(*this); }

    // Keeps a copy.
    void set_host_shoebox(const HT_Host_Shoebox* host);
    // Returns the held host shoebox, not a copy; set_host_shoebox replaces it with a copy of its
    // argument.
    HT_Smart_Pointer<HT_Host_Shoebox> get_host_shoebox() const { return m_host; }
    // Copies of a shoebox share their output item, so the output object that answers a driver's
    // cancel queries is the one the host controls.
    HT_Smart_Pointer<HT_Shoebox_Output_Item> get_output_item() const { return m_output; }

private:
    HT_Smart_Pointer<HT_Host_Shoebox> m_host;
    HT_Smart_Pointer<HT_Shoebox_Output_Item> m_output;
};

// ---- Plotter definition ----

// Bidirectional communication and validation: this host offers none.
class HT_Bidi_Capabilities
{
public:
    // These three classes carry no data or operations beyond a virtual destructor.
    virtual ~HT_Bidi_Capabilities() = default;
};
class HT_Bidi_Configuration
{
public:
    virtual ~HT_Bidi_Configuration() = default;
};
class HT_Plotter_Validator
{
public:
    virtual ~HT_Plotter_Validator() = default;
};

class HT_Plotter_Definition
{
public:
    virtual ~HT_Plotter_Definition();
    virtual HT_Smart_Pointer<HT_Meta_Capabilities> get_meta_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_Capabilities> get_plotter_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Bidi_Capabilities> get_bidi_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_Configuration> get_plotter_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_Bidi_Configuration> get_bidi_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_Validator> get_plotter_validator() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_Class_Factory> get_class_factory() const = 0;
    virtual HT_Smart_Pointer<HT_Shoebox> get_shoebox() const = 0;
    virtual HT_Smart_Pointer<HT_Error_Handler> get_error_handler() const = 0;
    // Takes a non-const pointer because the definition takes the object over; the caller must
    // neither delete it nor keep using it as its own afterwards.
    virtual void set_meta_capabilities(HT_Meta_Capabilities* meta) = 0;
    virtual void set_plotter_capabilities(HT_Plotter_Capabilities* capabilities) = 0;
    virtual void set_plotter_configuration(HT_Plotter_Configuration* configuration) = 0;
    // A const pointer: the definition keeps a copy, so later changes to the caller's own shoebox
    // do not reach it, except through the output item, which copies of a shoebox share.
    virtual void set_shoebox(const HT_Shoebox* shoebox) = 0;
    virtual bool DevmodeConfigure(HWND parent) = 0;
    virtual bool Custom_Config_UI_Available() = 0;
    virtual bool CustomConfigure(HWND parent) = 0;
    virtual bool Longplot_UI_Available() = 0;
    virtual bool LongplotUI(HWND parent) = 0;
    virtual bool get_driver_hints_helpfile(HT_String& file, HT_String& topic) = 0;
    // Takes a counted reference to a palette the implementation may fill; the Std definition
    // answers false and leaves the palette untouched.
    virtual bool get_true_device_colors(HT_Smart_Pointer<HT_Palette> palette) const = 0;
};

class HT_Std_Plotter_Definition : public HT_Plotter_Definition
{
public:
    // explicit, so an error handler reference never converts into a definition by itself.
    explicit HT_Std_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> error_handler);
    ~HT_Std_Plotter_Definition() override;

    HT_Smart_Pointer<HT_Meta_Capabilities> get_meta_capabilities() const override { return m_meta; }
    HT_Smart_Pointer<HT_Plotter_Capabilities> get_plotter_capabilities() const override
    {
        return m_capabilities;
    }
    HT_Smart_Pointer<HT_Bidi_Capabilities> get_bidi_capabilities() const override;
    HT_Smart_Pointer<HT_Plotter_Configuration> get_plotter_configuration() const override
    {
        return m_configuration;
    }
    HT_Smart_Pointer<HT_Bidi_Configuration> get_bidi_configuration() const override;
    HT_Smart_Pointer<HT_Plotter_Validator> get_plotter_validator() const override;
    HT_Smart_Pointer<HT_Plotter_Class_Factory> get_class_factory() const override;
    HT_Smart_Pointer<HT_Shoebox> get_shoebox() const override { return m_shoebox; }
    HT_Smart_Pointer<HT_Error_Handler> get_error_handler() const override
    {
        return m_error_handler;
    }
    void set_meta_capabilities(HT_Meta_Capabilities* meta) override;
    void set_plotter_capabilities(HT_Plotter_Capabilities* capabilities) override;
    void set_plotter_configuration(HT_Plotter_Configuration* configuration) override;
    void set_shoebox(const HT_Shoebox* shoebox) override;
    // Every dialog and help query answers false here without looking at its arguments, so a driver
    // relying on this class shows no UI and gets no help file.
    bool DevmodeConfigure(HWND parent) override { return false; }
    bool Custom_Config_UI_Available() override { return false; }
    bool CustomConfigure(HWND parent) override { return false; }
    bool Longplot_UI_Available() override { return false; }
    bool LongplotUI(HWND parent) override { return false; }
    bool get_driver_hints_helpfile(HT_String& file, HT_String& topic) override { return false; }
    bool get_true_device_colors(HT_Smart_Pointer<HT_Palette> palette) const override
    {
        return false;
    }

private:
    // Kept for the definition's lifetime and handed out by get_error_handler.
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
    HT_Smart_Pointer<HT_Meta_Capabilities> m_meta;
    HT_Smart_Pointer<HT_Plotter_Capabilities> m_capabilities;
    HT_Smart_Pointer<HT_Plotter_Configuration> m_configuration;
    HT_Smart_Pointer<HT_Shoebox> m_shoebox;
};

// ---- Capabilities loader ----

class HT_Caps_Loader
{
public:
    // How a load treats what the definition already holds.
    enum Load_Policy
    {
        LOAD_ALL = 0,               // capabilities and a default configuration
        LOAD_CAPABILITIES_ONLY = 1, // capabilities; the configuration stays
    };
    virtual ~HT_Caps_Loader();
    // The definition is passed as a counted reference, so it stays alive for the whole load even
    // if the caller drops its own reference meanwhile.
    virtual bool Load(HT_Smart_Pointer<HT_Plotter_Definition> definition, Load_Policy policy) = 0;
};

// ---- Class factory ----

// Object kinds this host names in its factory but does not provide; their creators answer null.
class HT_InitTerm_Validator;
class HT_Custom_Validator;
class HT_Baud_Rate;
class HT_Baud_Rate_List;
class HT_Parity_List;
class HT_Handshake_List;
class HT_Protocol;
class HT_Protocol_List;
class HT_IO_Method;
class HT_IO_Method_List;
class HT_IO_Port;
class HT_IO_Port_List;
class HT_Plotter_IO_Validator;
class HT_Media_Destination;
class HT_Media_Collating;
class HT_Media_Stapling;
class HT_Media_Cutting;
class HT_Media_Folding;
class HT_Media_Settings;
class HT_Media_Collating_List;
class HT_Media_Stapling_List;
class HT_Media_Cutting_List;
class HT_Media_Folding_List;
class HT_Media_Destination_List;
class HT_Media_Size_List;
class HT_Media_Size_In_Source;
class HT_Media_Size_Name_List;
class HT_Media_Source_Entry;
class HT_Media_Source_Entry_List;
class HT_Media_Source_List;
class HT_Media_Validator;
class HT_Media_Type;
class HT_Media_Type_List;
class HT_Model_List;
class HT_Family_List;
class HT_Pen;
class HT_Pen_List;
class HT_Pen_Validator;
class HT_Mem_Area;
class HT_Mem_Area_List;
class HT_Dither_Matrix;
class HT_Dither_Matrix_List;
class HT_Dithering_Method;
class HT_Dithering_List;
class HT_Resolution_Object;
class HT_Resolution_List;
class HT_ResColorMem_List;
class HT_ResColorMem_Settings;
class HT_ResColorMem_Validator;
class HT_Caps_Name_List_Object;
// Only declared: code can pass pointers to these kinds around but cannot create them or use their
// members through this header.
class HT_Caps_Name_List;

class HT_Plotter_Class_Factory
{
public:
    virtual ~HT_Plotter_Class_Factory();
    virtual HT_Caps_Loader*
    HD_Create_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler) const = 0;
    // Long and boolean creators return their abstract interfaces, while double, string and raw
    // return plain HT_Custom_Data, matching the classes above: only long and boolean have an
    // abstract layer, so check type() before converting.
    virtual HT_Long_Custom_Data* HD_Create_Long_Custom_Data() const = 0;
    virtual HT_Custom_Data* HD_Create_Double_Custom_Data() const = 0;
    virtual HT_Boolean_Custom_Data* HD_Create_Boolean_Custom_Data() const = 0;
    virtual HT_Custom_Data* HD_Create_String_Custom_Data() const = 0;
    virtual HT_Custom_Data* HD_Create_Raw_Custom_Data() const = 0;
    virtual HT_Custom_Capability_Value* HD_Create_Custom_Capability_Value() const = 0;
    virtual HT_Custom_Capability_Value_List* HD_Create_Custom_Capability_Value_List() const = 0;
    virtual HT_Custom_Capability* HD_Create_Custom_Capability() const = 0;
    virtual HT_Custom_Capability_List* HD_Create_Custom_Capability_List() const = 0;
    virtual HT_Custom_Capabilities* HD_Create_Custom_Capabilities() const = 0;
    virtual HT_Custom_Config_Item* HD_Create_Custom_Config_Item() const = 0;
    virtual HT_Custom_Config_Item_List* HD_Create_Custom_Config_Item_List() const = 0;
    virtual HT_Custom_Configurations* HD_Create_Custom_Configurations() const = 0;
    virtual HT_Custom_Validator* HD_Create_Custom_Validator() const = 0;
    virtual HT_InitTerm_Capabilities* HD_Create_InitTerm_Capabilities() const = 0;
    virtual HT_InitTerm_Configuration* HD_Create_InitTerm_Configuration() const = 0;
    virtual HT_InitTerm_Validator* HD_Create_InitTerm_Validator() const = 0;
    virtual HT_Baud_Rate* HD_Create_Baud_Rate() const = 0;
    virtual HT_Baud_Rate_List* HD_Create_Baud_Rate_List() const = 0;
    virtual HT_Parity_List* HD_Create_Parity_List() const = 0;
    virtual HT_Handshake_List* HD_Create_Handshake_List() const = 0;
    virtual HT_Protocol* HD_Create_Protocol() const = 0;
    virtual HT_Protocol_List* HD_Create_Protocol_List() const = 0;
    virtual HT_IO_Method* HD_Create_IO_Method() const = 0;
    virtual HT_IO_Method_List* HD_Create_IO_Method_List() const = 0;
    virtual HT_IO_Port* HD_Create_IO_Port() const = 0;
    virtual HT_IO_Port_List* HD_Create_IO_Port_List() const = 0;
    virtual HT_Plotter_IO_Configuration* HD_Create_Plotter_IO_Configuration() const = 0;
    virtual HT_Plotter_IO_Capabilities* HD_Create_Plotter_IO_Capabilities() const = 0;
    virtual HT_Plotter_IO_Validator* HD_Create_Plotter_IO_Validator() const = 0;
    virtual HT_Plotter_IO*
    HD_Create_Plotter_IO(HT_Smart_Pointer<HT_Error_Handler> error_handler) const = 0;
    virtual HT_Linetype_Capabilities* HD_Create_Linetype_Capabilities() const = 0;
    virtual HT_Media_Capabilities* HD_Create_Media_Capabilities() const = 0;
    virtual HT_Media_Configuration* HD_Create_Media_Configuration() const = 0;
    virtual HT_Media_Description* HD_Create_Media_Description() const = 0;
    virtual HT_Media_Description_List* HD_Create_Media_Description_List() const = 0;
    virtual HT_Media_Destination* HD_Create_Media_Destination() const = 0;
    virtual HT_Media_Collating* HD_Create_Media_Collating() const = 0;
    virtual HT_Media_Stapling* HD_Create_Media_Stapling() const = 0;
    virtual HT_Media_Cutting* HD_Create_Media_Cutting() const = 0;
    virtual HT_Media_Folding* HD_Create_Media_Folding() const = 0;
    virtual HT_Media_Settings* HD_Create_Media_Settings() const = 0;
    virtual HT_Media_Collating_List* HD_Create_Media_Collating_List() const = 0;
    virtual HT_Media_Stapling_List* HD_Create_Media_Stapling_List() const = 0;
    virtual HT_Media_Cutting_List* HD_Create_Media_Cutting_List() const = 0;
    virtual HT_Media_Folding_List* HD_Create_Media_Folding_List() const = 0;
    virtual HT_Media_Destination_List* HD_Create_Media_Destination_List() const = 0;
    virtual HT_Media_Size* HD_Create_Media_Size() const = 0;
    virtual HT_Media_Size_List* HD_Create_Media_Size_List() const = 0;
    virtual HT_Media_Size_In_Source* HD_Create_Media_Size_In_Source() const = 0;
    virtual HT_Media_Size_Name_List* HD_Create_Media_Size_Name_List() const = 0;
    virtual HT_Media_Source* HD_Create_Media_Source() const = 0;
    virtual HT_Media_Source_Entry* HD_Create_Media_Source_Entry() const = 0;
    virtual HT_Media_Source_Entry_List* HD_Create_Media_Source_Entry_List() const = 0;
    virtual HT_Media_Source_List* HD_Create_Media_Source_List() const = 0;
    virtual HT_Media_Validator* HD_Create_Media_Validator() const = 0;
    virtual HT_Media_Type* HD_Create_Media_Type() const = 0;
    virtual HT_Media_Type_List* HD_Create_Media_Type_List() const = 0;
    virtual HT_Model* HD_Create_Model() const = 0;
    virtual HT_Model_List* HD_Create_Model_List() const = 0;
    virtual HT_Family* HD_Create_Family() const = 0;
    virtual HT_Family_List* HD_Create_Family_List() const = 0;
    virtual HT_Meta_Capabilities* HD_Create_Meta_Capabilities() const = 0;
    virtual HT_Pen_Capabilities* HD_Create_Pen_Capabilities() const = 0;
    virtual HT_Pen_Configuration* HD_Create_Pen_Configuration() const = 0;
    virtual HT_Pen* HD_Create_Pen() const = 0;
    virtual HT_Pen_List* HD_Create_Pen_List() const = 0;
    virtual HT_Pen_Validator* HD_Create_Pen_Validator() const = 0;
    virtual HT_Raster_Capabilities* HD_Create_Raster_Capabilities() const = 0;
    virtual HT_Mem_Area* HD_Create_Mem_Area() const = 0;
    virtual HT_Mem_Area_List* HD_Create_Mem_Area_List() const = 0;
    virtual HT_Dither_Matrix* HD_Create_Dither_Matrix() const = 0;
    virtual HT_Dither_Matrix_List* HD_Create_Dither_Matrix_List() const = 0;
    virtual HT_Dithering_Method* HD_Create_Dithering_Method() const = 0;
    virtual HT_Dithering_List* HD_Create_Dithering_List() const = 0;
    virtual HT_Resolution_Object* HD_Create_Resolution() const = 0;
    virtual HT_Resolution_List* HD_Create_Resolution_List() const = 0;
    virtual HT_ResColorMem* HD_Create_ResColorMem() const = 0;
    virtual HT_ResColorMem_List* HD_Create_ResColorMem_List() const = 0;
    virtual HT_ResColorMem_Settings* HD_Create_ResColorMem_Settings() const = 0;
    virtual HT_ResColorMem_Capabilities* HD_Create_ResColorMem_Capabilities() const = 0;
    virtual HT_ResColorMem_Configuration* HD_Create_ResColorMem_Configuration() const = 0;
    virtual HT_ResColorMem_Validator* HD_Create_ResColorMem_Validator() const = 0;
    virtual HT_Plotter_Validator* HD_Create_Plotter_Validator() const = 0;
    virtual HT_Plotter_Capabilities* HD_Create_Plotter_Capabilities(const char16_t* a,
                                                                    const char16_t* b,
                                                                    const char16_t* c) const = 0;
    virtual HT_Caps_Name_List_Object* HD_Create_Caps_Name_List_Object() const = 0;
    virtual HT_Caps_Name_List* HD_Create_Caps_Name_List() const = 0;
    virtual HT_Plotter_Configuration* HD_Create_Plotter_Configuration(const char16_t* a,
                                                                      const char16_t* b,
                                                                      const char16_t* c) const = 0;
    virtual HT_Plotter_Definition*
    HD_Create_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> error_handler) const = 0;
    virtual HT_Shoebox* HD_Create_Shoebox() const = 0;
    virtual HT_Host_Shoebox* HD_Create_Host_Shoebox() const = 0;
};

// The host's standard factory: the standard object of every kind this host provides.
class HT_Std_Plotter_Class_Factory : public HT_Plotter_Class_Factory
{
public:
    HT_Std_Plotter_Class_Factory();
    ~HT_Std_Plotter_Class_Factory() override;
    HT_Caps_Loader*
    HD_Create_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler) const override;
    HT_Long_Custom_Data* HD_Create_Long_Custom_Data() const override;
    HT_Custom_Data* HD_Create_Double_Custom_Data() const override;
    HT_Boolean_Custom_Data* HD_Create_Boolean_Custom_Data() const override;
    HT_Custom_Data* HD_Create_String_Custom_Data() const override;
    HT_Custom_Data* HD_Create_Raw_Custom_Data() const override;
    HT_Custom_Capability_Value* HD_Create_Custom_Capability_Value() const override;
    HT_Custom_Capability_Value_List* HD_Create_Custom_Capability_Value_List() const override;
    HT_Custom_Capability* HD_Create_Custom_Capability() const override;
    HT_Custom_Capability_List* HD_Create_Custom_Capability_List() const override;
    HT_Custom_Capabilities* HD_Create_Custom_Capabilities() const override;
    HT_Custom_Config_Item* HD_Create_Custom_Config_Item() const override;
    HT_Custom_Config_Item_List* HD_Create_Custom_Config_Item_List() const override;
    HT_Custom_Configurations* HD_Create_Custom_Configurations() const override;
    // Every creator with a body in this class returns nullptr, so a caller must test each result
    // before using it.
    HT_Custom_Validator* HD_Create_Custom_Validator() const override { return nullptr; }
    HT_InitTerm_Capabilities* HD_Create_InitTerm_Capabilities() const override;
    HT_InitTerm_Configuration* HD_Create_InitTerm_Configuration() const override;
    HT_InitTerm_Validator* HD_Create_InitTerm_Validator() const override { return nullptr; }
    HT_Baud_Rate* HD_Create_Baud_Rate() const override { return nullptr; }
    HT_Baud_Rate_List* HD_Create_Baud_Rate_List() const override { return nullptr; }
    HT_Parity_List* HD_Create_Parity_List() const override { return nullptr; }
    HT_Handshake_List* HD_Create_Handshake_List() const override { return nullptr; }
    HT_Protocol* HD_Create_Protocol() const override { return nullptr; }
    HT_Protocol_List* HD_Create_Protocol_List() const override { return nullptr; }
    HT_IO_Method* HD_Create_IO_Method() const override { return nullptr; }
    HT_IO_Method_List* HD_Create_IO_Method_List() const override { return nullptr; }
    HT_IO_Port* HD_Create_IO_Port() const override { return nullptr; }
    HT_IO_Port_List* HD_Create_IO_Port_List() const override { return nullptr; }
    HT_Plotter_IO_Configuration* HD_Create_Plotter_IO_Configuration() const override;
    HT_Plotter_IO_Capabilities* HD_Create_Plotter_IO_Capabilities() const override;
    HT_Plotter_IO_Validator* HD_Create_Plotter_IO_Validator() const override { return nullptr; }
    HT_Plotter_IO*
    HD_Create_Plotter_IO(HT_Smart_Pointer<HT_Error_Handler> error_handler) const override;
    HT_Linetype_Capabilities* HD_Create_Linetype_Capabilities() const override;
    HT_Media_Capabilities* HD_Create_Media_Capabilities() const override;
    HT_Media_Configuration* HD_Create_Media_Configuration() const override;
    HT_Media_Description* HD_Create_Media_Description() const override;
    HT_Media_Description_List* HD_Create_Media_Description_List() const override;
    HT_Media_Destination* HD_Create_Media_Destination() const override { return nullptr; }
    HT_Media_Collating* HD_Create_Media_Collating() const override { return nullptr; }
    HT_Media_Stapling* HD_Create_Media_Stapling() const override { return nullptr; }
    HT_Media_Cutting* HD_Create_Media_Cutting() const override { return nullptr; }
    HT_Media_Folding* HD_Create_Media_Folding() const override { return nullptr; }
    HT_Media_Settings* HD_Create_Media_Settings() const override { return nullptr; }
    HT_Media_Collating_List* HD_Create_Media_Collating_List() const override { return nullptr; }
    HT_Media_Stapling_List* HD_Create_Media_Stapling_List() const override { return nullptr; }
    HT_Media_Cutting_List* HD_Create_Media_Cutting_List() const override { return nullptr; }
    HT_Media_Folding_List* HD_Create_Media_Folding_List() const override { return nullptr; }
    HT_Media_Destination_List* HD_Create_Media_Destination_List() const override { return nullptr; }
    HT_Media_Size* HD_Create_Media_Size() const override;
    HT_Media_Size_List* HD_Create_Media_Size_List() const override { return nullptr; }
    HT_Media_Size_In_Source* HD_Create_Media_Size_In_Source() const override { return nullptr; }
    HT_Media_Size_Name_List* HD_Create_Media_Size_Name_List() const override { return nullptr; }
    HT_Media_Source* HD_Create_Media_Source() const override;
    HT_Media_Source_Entry* HD_Create_Media_Source_Entry() const override { return nullptr; }
    HT_Media_Source_Entry_List* HD_Create_Media_Source_Entry_List() const override
    {
        return nullptr;
    }
    HT_Media_Source_List* HD_Create_Media_Source_List() const override { return nullptr; }
    HT_Media_Validator* HD_Create_Media_Validator() const override { return nullptr; }
    HT_Media_Type* HD_Create_Media_Type() const override { return nullptr; }
    HT_Media_Type_List* HD_Create_Media_Type_List() const override { return nullptr; }
    HT_Model* HD_Create_Model() const override;
    HT_Model_List* HD_Create_Model_List() const override { return nullptr; }
    HT_Family* HD_Create_Family() const override;
    HT_Family_List* HD_Create_Family_List() const override { return nullptr; }
    HT_Meta_Capabilities* HD_Create_Meta_Capabilities() const override;
    HT_Pen_Capabilities* HD_Create_Pen_Capabilities() const override;
    HT_Pen_Configuration* HD_Create_Pen_Configuration() const override;
    HT_Pen* HD_Create_Pen() const override { return nullptr; }
    HT_Pen_List* HD_Create_Pen_List() const override { return nullptr; }
    HT_Pen_Validator* HD_Create_Pen_Validator() const override { return nullptr; }
    HT_Raster_Capabilities* HD_Create_Raster_Capabilities() const override;
    HT_Mem_Area* HD_Create_Mem_Area() const override { return nullptr; }
    HT_Mem_Area_List* HD_Create_Mem_Area_List() const override { return nullptr; }
    HT_Dither_Matrix* HD_Create_Dither_Matrix() const override { return nullptr; }
    HT_Dither_Matrix_List* HD_Create_Dither_Matrix_List() const override { return nullptr; }
    HT_Dithering_Method* HD_Create_Dithering_Method() const override { return nullptr; }
    HT_Dithering_List* HD_Create_Dithering_List() const override { return nullptr; }
    HT_Resolution_Object* HD_Create_Resolution() const override { return nullptr; }
    HT_Resolution_List* HD_Create_Resolution_List() const override { return nullptr; }
    HT_ResColorMem* HD_Create_ResColorMem() const override;
    HT_ResColorMem_List* HD_Create_ResColorMem_List() const override { return nullptr; }
    HT_ResColorMem_Settings* HD_Create_ResColorMem_Settings() const override { return nullptr; }
    HT_ResColorMem_Capabilities* HD_Create_ResColorMem_Capabilities() const override;
    HT_ResColorMem_Configuration* HD_Create_ResColorMem_Configuration() const override;
    HT_ResColorMem_Validator* HD_Create_ResColorMem_Validator() const override { return nullptr; }
    HT_Plotter_Validator* HD_Create_Plotter_Validator() const override { return nullptr; }
    HT_Plotter_Capabilities* HD_Create_Plotter_Capabilities(const char16_t* a, const char16_t* b,
                                                            const char16_t* c) const override;
    HT_Caps_Name_List_Object* HD_Create_Caps_Name_List_Object() const override { return nullptr; }
    HT_Caps_Name_List* HD_Create_Caps_Name_List() const override { return nullptr; }
    HT_Plotter_Configuration* HD_Create_Plotter_Configuration(const char16_t* a, const char16_t* b,
                                                              const char16_t* c) const override;
    HT_Plotter_Definition*
    HD_Create_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> error_handler) const override;
    HT_Shoebox* HD_Create_Shoebox() const override;
    HT_Host_Shoebox* HD_Create_Host_Shoebox() const override;
};
