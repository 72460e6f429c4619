// Standard plotter capabilities and configurations: a slot per part, each setter keeping a copy.
#include "plotcfg.h"
#include "test_controls.h"

namespace {

// A setter keeps a copy of `part` (null clears the slot).
template <class T> void keep_copy(HT_Smart_Pointer<T>& slot, const T* part, const char16_t* setter)
{
    // check_part_setter receives the setter's name before the slot changes.
    plotcfg_internal::check_part_setter(setter);
    // Cloning leaves the caller owning part. The slot's previous content is replaced, and null
    // empties it.
    slot = part ? part->clone() : nullptr;
}

// A copy of an object shares nothing with it: every part is cloned.
template <class T> HT_Smart_Pointer<T> copy_of(const HT_Smart_Pointer<T>& part)
{
    // An empty slot stays empty in the copy.
    return part ? HT_Smart_Pointer<T>(part->clone()) : HT_Smart_Pointer<T>();
}

} // namespace

HT_Plotter_Capabilities::~HT_Plotter_Capabilities() = default;
HT_Std_Plotter_Capabilities::HT_Std_Plotter_Capabilities() = default;
HT_Std_Plotter_Capabilities::~HT_Std_Plotter_Capabilities() = default;

// Each slot is cloned through copy_of, so the copy and other share no part. The base part is
// copied by its own copy constructor.
HT_Std_Plotter_Capabilities::HT_Std_Plotter_Capabilities(const HT_Std_Plotter_Capabilities& other)
    : HT_Plotter_Capabilities(other), m_media(copy_of(other.m_media)), m_io(copy_of(other.m_io)),
      m_pens(copy_of(other.m_pens)), m_raster(copy_of(other.m_raster)),
      m_linetypes(copy_of(other.m_linetypes)), m_rcm(copy_of(other.m_rcm)),
      m_init_term(copy_of(other.m_init_term)), m_custom(copy_of(other.m_custom))
{
}

void HT_Std_Plotter_Capabilities::set_media_capabilities(const HT_Media_Capabilities* part)
{
    // Each setter differs only in its slot and the name given to check_part_setter. All go through
    // keep_copy.
    keep_copy(m_media, part, u"HT_Std_Plotter_Capabilities::set_media_capabilities");
}
void HT_Std_Plotter_Capabilities::set_io_capabilities(const HT_Plotter_IO_Capabilities* part)
{
    keep_copy(m_io, part, u"HT_Std_Plotter_Capabilities::set_io_capabilities");
}
void HT_Std_Plotter_Capabilities::set_phys_pen_capabilities(const HT_Pen_Capabilities* part)
{
    keep_copy(m_pens, part, u"HT_Std_Plotter_Capabilities::set_phys_pen_capabilities");
}
void HT_Std_Plotter_Capabilities::set_raster_capabilities(const HT_Raster_Capabilities* part)
{
    keep_copy(m_raster, part, u"HT_Std_Plotter_Capabilities::set_raster_capabilities");
}
void HT_Std_Plotter_Capabilities::set_linetype_capabilities(const HT_Linetype_Capabilities* part)
{
    keep_copy(m_linetypes, part, u"HT_Std_Plotter_Capabilities::set_linetype_capabilities");
}
void HT_Std_Plotter_Capabilities::set_res_color_mem_capabilities(
    const HT_ResColorMem_Capabilities* part)
{
    keep_copy(m_rcm, part, u"HT_Std_Plotter_Capabilities::set_res_color_mem_capabilities");
}
void HT_Std_Plotter_Capabilities::set_init_term_capabilities(const HT_InitTerm_Capabilities* part)
{
    keep_copy(m_init_term, part, u"HT_Std_Plotter_Capabilities::set_init_term_capabilities");
}
void HT_Std_Plotter_Capabilities::set_custom_capabilities(const HT_Custom_Capabilities* part)
{
    keep_copy(m_custom, part, u"HT_Std_Plotter_Capabilities::set_custom_capabilities");
}

HT_Plotter_Capabilities* HT_Std_Plotter_Capabilities::clone() const
{
    // Returns a new deep copy made by the copy constructor. The caller owns it.
    return new HT_Std_Plotter_Capabilities(*this);
}

HT_Plotter_Configuration::~HT_Plotter_Configuration() = default;
HT_Std_Plotter_Configuration::HT_Std_Plotter_Configuration() = default;
HT_Std_Plotter_Configuration::~HT_Std_Plotter_Configuration() = default;

HT_Std_Plotter_Configuration::HT_Std_Plotter_Configuration(
    const HT_Std_Plotter_Configuration& other)
    : HT_Plotter_Configuration(other), m_media(copy_of(other.m_media)), m_io(copy_of(other.m_io)),
      m_rcm(copy_of(other.m_rcm)), m_init_term(copy_of(other.m_init_term)),
      m_pens(copy_of(other.m_pens)), m_custom(copy_of(other.m_custom)),
      m_validated(other.m_validated), m_default(other.m_default)
{
}

void HT_Std_Plotter_Configuration::set_media_configuration(const HT_Media_Configuration* part)
{
    keep_copy(m_media, part, u"HT_Std_Plotter_Configuration::set_media_configuration");
}
void HT_Std_Plotter_Configuration::set_io_configuration(const HT_Plotter_IO_Configuration* part)
{
    keep_copy(m_io, part, u"HT_Std_Plotter_Configuration::set_io_configuration");
}
void HT_Std_Plotter_Configuration::set_res_color_mem_configuration(
    const HT_ResColorMem_Configuration* part)
{
    keep_copy(m_rcm, part, u"HT_Std_Plotter_Configuration::set_res_color_mem_configuration");
}
void HT_Std_Plotter_Configuration::set_init_term_configuration(
    const HT_InitTerm_Configuration* part)
{
    keep_copy(m_init_term, part, u"HT_Std_Plotter_Configuration::set_init_term_configuration");
}
void HT_Std_Plotter_Configuration::set_phys_pen_configuration(const HT_Pen_Configuration* part)
{
    keep_copy(m_pens, part, u"HT_Std_Plotter_Configuration::set_phys_pen_configuration");
}
void HT_Std_Plotter_Configuration::set_custom_configuration(const HT_Custom_Configurations* part)
{
    keep_copy(m_custom, part, u"HT_Std_Plotter_Configuration::set_custom_configuration");
}

HT_Plotter_Configuration* HT_Std_Plotter_Configuration::clone() const
{
    // As for capabilities, the result is a new deep copy owned by the caller.
    return new HT_Std_Plotter_Configuration(*this);
}
