// The standard class factory. Every creator counts its creations and can be told to fail (see
// host_test.h); the standard objects are allocated on the ordinary heap.
#include "plotcfg.h"
#include "test_controls.h"

namespace {

template <class T, class... Args> T* create(const char* kind, Args&&... args)
{
    // factory_creation_fails is asked about the kind name first. If it reports failure, null is
    // returned and nothing is allocated. Otherwise the object is built from the forwarded
    // arguments and the caller owns it.
    if (plotcfg_internal::factory_creation_fails(kind))
        return nullptr;
    return new T(std::forward<Args>(args)...);
}

} // namespace

HT_Plotter_Class_Factory::~HT_Plotter_Class_Factory() = default;
HT_Std_Plotter_Class_Factory::HT_Std_Plotter_Class_Factory() = default;
HT_Std_Plotter_Class_Factory::~HT_Std_Plotter_Class_Factory() = default;

// The standard factory has no capabilities loader: loaders come with the property-model library.
HT_Caps_Loader*
HT_Std_Plotter_Class_Factory::HD_Create_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler>) const
{
    // factory_creation_fails is still consulted under "Caps_Loader", as for the other creators,
    // but its answer is ignored: the result is null either way.
    plotcfg_internal::factory_creation_fails("Caps_Loader");
    return nullptr;
}

HT_Long_Custom_Data* HT_Std_Plotter_Class_Factory::HD_Create_Long_Custom_Data() const
{
    // The double, string and raw creators return their standard objects through the common
    // HT_Custom_Data pointer. The long and boolean creators return their own types.
    return create<HT_Std_Long_Custom_Data>("Long_Custom_Data");
}
HT_Custom_Data* HT_Std_Plotter_Class_Factory::HD_Create_Double_Custom_Data() const
{
    return create<HT_Std_Double_Custom_Data>("Double_Custom_Data");
}
HT_Boolean_Custom_Data* HT_Std_Plotter_Class_Factory::HD_Create_Boolean_Custom_Data() const
{
    return create<HT_Std_Boolean_Custom_Data>("Boolean_Custom_Data");
}
HT_Custom_Data* HT_Std_Plotter_Class_Factory::HD_Create_String_Custom_Data() const
{
    return create<HT_Std_String_Custom_Data>("String_Custom_Data");
}
HT_Custom_Data* HT_Std_Plotter_Class_Factory::HD_Create_Raw_Custom_Data() const
{
    return create<HT_Std_Raw_Custom_Data>("Raw_Custom_Data");
}
HT_Custom_Capability_Value* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Capability_Value() const
{
    return create<HT_Custom_Capability_Value>("Custom_Capability_Value");
}
HT_Custom_Capability_Value_List*
HT_Std_Plotter_Class_Factory::HD_Create_Custom_Capability_Value_List() const
{
    return create<HT_Custom_Capability_Value_List>("Custom_Capability_Value_List");
}
HT_Custom_Capability* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Capability() const
{
    // A custom capability starts with an empty name.
    return create<HT_Custom_Capability>("Custom_Capability", HT_String());
}
HT_Custom_Capability_List* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Capability_List() const
{
    return create<HT_Custom_Capability_List>("Custom_Capability_List");
}
HT_Custom_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Capabilities() const
{
    return create<HT_Custom_Capabilities>("Custom_Capabilities");
}
HT_Custom_Config_Item* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Config_Item() const
{
    // A config item starts with an empty name and a long value of 0.
    return create<HT_Custom_Config_Item>("Custom_Config_Item", HT_String(),
                                         HT_Std_Long_Custom_Data(0));
}
HT_Custom_Config_Item_List* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Config_Item_List() const
{
    return create<HT_Custom_Config_Item_List>("Custom_Config_Item_List");
}
HT_Custom_Configurations* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Configurations() const
{
    return create<HT_Custom_Configurations>("Custom_Configurations");
}
HT_InitTerm_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_InitTerm_Capabilities() const
{
    return create<HT_InitTerm_Capabilities>("InitTerm_Capabilities");
}
HT_InitTerm_Configuration* HT_Std_Plotter_Class_Factory::HD_Create_InitTerm_Configuration() const
{
    return create<HT_InitTerm_Configuration>("InitTerm_Configuration");
}
HT_Plotter_IO_Configuration*
HT_Std_Plotter_Class_Factory::HD_Create_Plotter_IO_Configuration() const
{
    return create<HT_Plotter_IO_Configuration>("Plotter_IO_Configuration");
}
HT_Plotter_IO_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Plotter_IO_Capabilities() const
{
    return create<HT_Plotter_IO_Capabilities>("Plotter_IO_Capabilities");
}
HT_Plotter_IO* HT_Std_Plotter_Class_Factory::HD_Create_Plotter_IO(
    HT_Smart_Pointer<HT_Error_Handler> error_handler) const
{
    // The error handler is moved into the new IO object. The definition creator below does the
    // same.
    return create<HT_Plotter_IO>("Plotter_IO", std::move(error_handler));
}
HT_Linetype_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Linetype_Capabilities() const
{
    return create<HT_Linetype_Capabilities>("Linetype_Capabilities");
}
HT_Media_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Media_Capabilities() const
{
    return create<HT_Media_Capabilities>("Media_Capabilities");
}
HT_Media_Configuration* HT_Std_Plotter_Class_Factory::HD_Create_Media_Configuration() const
{
    return create<HT_Media_Configuration>("Media_Configuration");
}
HT_Media_Description* HT_Std_Plotter_Class_Factory::HD_Create_Media_Description() const
{
    return create<HT_Media_Description>("Media_Description");
}
HT_Media_Description_List* HT_Std_Plotter_Class_Factory::HD_Create_Media_Description_List() const
{
    return create<HT_Media_Description_List>("Media_Description_List");
}
HT_Media_Size* HT_Std_Plotter_Class_Factory::HD_Create_Media_Size() const
{
    return create<HT_Media_Size>("Media_Size");
}
HT_Media_Source* HT_Std_Plotter_Class_Factory::HD_Create_Media_Source() const
{
    return create<HT_Media_Source>("Media_Source");
}
HT_Model* HT_Std_Plotter_Class_Factory::HD_Create_Model() const
{
    return create<HT_Model>("Model");
}
HT_Family* HT_Std_Plotter_Class_Factory::HD_Create_Family() const
{
    return create<HT_Family>("Family");
}
HT_Meta_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Meta_Capabilities() const
{
    return create<HT_Meta_Capabilities>("Meta_Capabilities");
}
HT_Pen_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Pen_Capabilities() const
{
    return create<HT_Pen_Capabilities>("Pen_Capabilities");
}
HT_Pen_Configuration* HT_Std_Plotter_Class_Factory::HD_Create_Pen_Configuration() const
{
    return create<HT_Pen_Configuration>("Pen_Configuration");
}
HT_Raster_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Raster_Capabilities() const
{
    return create<HT_Raster_Capabilities>("Raster_Capabilities");
}
HT_ResColorMem* HT_Std_Plotter_Class_Factory::HD_Create_ResColorMem() const
{
    return create<HT_ResColorMem>("ResColorMem");
}
HT_ResColorMem_Capabilities*
HT_Std_Plotter_Class_Factory::HD_Create_ResColorMem_Capabilities() const
{
    return create<HT_ResColorMem_Capabilities>("ResColorMem_Capabilities");
}
HT_ResColorMem_Configuration*
HT_Std_Plotter_Class_Factory::HD_Create_ResColorMem_Configuration() const
{
    return create<HT_ResColorMem_Configuration>("ResColorMem_Configuration");
}
HT_Plotter_Capabilities*
HT_Std_Plotter_Class_Factory::HD_Create_Plotter_Capabilities(const char16_t*, const char16_t*,
                                                             const char16_t*) const
{
    // The three string arguments are ignored, so every call returns a fresh standard object. The
    // configuration creator below does the same.
    return create<HT_Std_Plotter_Capabilities>("Plotter_Capabilities");
}
HT_Plotter_Configuration*
HT_Std_Plotter_Class_Factory::HD_Create_Plotter_Configuration(const char16_t*, const char16_t*,
                                                              const char16_t*) const
{
    return create<HT_Std_Plotter_Configuration>("Plotter_Configuration");
}
HT_Plotter_Definition* HT_Std_Plotter_Class_Factory::HD_Create_Plotter_Definition(
    HT_Smart_Pointer<HT_Error_Handler> error_handler) const
{
    return create<HT_Std_Plotter_Definition>("Plotter_Definition", std::move(error_handler));
}
HT_Shoebox* HT_Std_Plotter_Class_Factory::HD_Create_Shoebox() const
{
    return create<HT_Shoebox>("Shoebox");
}
HT_Host_Shoebox* HT_Std_Plotter_Class_Factory::HD_Create_Host_Shoebox() const
{
    // Like every creator above, this returns null without allocating when factory_creation_fails
    // reports failure for "Host_Shoebox".
    return create<HT_Host_Shoebox>("Host_Shoebox");
}
