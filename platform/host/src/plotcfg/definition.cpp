// The standard plotter definition.
#include "plotcfg.h"

HT_Plotter_Definition::~HT_Plotter_Definition() = default;

HT_Std_Plotter_Definition::HT_Std_Plotter_Definition(
    HT_Smart_Pointer<HT_Error_Handler> error_handler)
    : m_error_handler(std::move(error_handler))
{
}

HT_Std_Plotter_Definition::~HT_Std_Plotter_Definition() = default;

HT_Smart_Pointer<HT_Bidi_Capabilities> HT_Std_Plotter_Definition::get_bidi_capabilities() const
{
    // The standard definition supplies no bidi capabilities, bidi configuration, validator or
    // class factory. Each of these getters returns an empty pointer.
    return nullptr;
}

HT_Smart_Pointer<HT_Bidi_Configuration> HT_Std_Plotter_Definition::get_bidi_configuration() const
{
    return nullptr;
}

HT_Smart_Pointer<HT_Plotter_Validator> HT_Std_Plotter_Definition::get_plotter_validator() const
{
    return nullptr;
}

HT_Smart_Pointer<HT_Plotter_Class_Factory> HT_Std_Plotter_Definition::get_class_factory() const
{
    return nullptr;
}

void HT_Std_Plotter_Definition::set_meta_capabilities(HT_Meta_Capabilities* meta)
{
    // The pointer is stored as given, with no clone, unlike set_shoebox. The definition and the
    // caller then refer to the same object, and the same holds for capabilities and configuration.
    m_meta = meta;
}

void HT_Std_Plotter_Definition::set_plotter_capabilities(HT_Plotter_Capabilities* capabilities)
{
    m_capabilities = capabilities;
}

void HT_Std_Plotter_Definition::set_plotter_configuration(HT_Plotter_Configuration* configuration)
{
    m_configuration = configuration;
}

void HT_Std_Plotter_Definition::set_shoebox(const HT_Shoebox* shoebox)
{
    // The shoebox is cloned, so the caller keeps its own, and null clears it.
    m_shoebox = shoebox ? shoebox->clone() : nullptr;
}
