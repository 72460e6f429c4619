// Host property-model utilities: compound texts and the model-file capabilities loader.
#pragma once

#include "plotcfg.h"
#include "pm.h"

// A compound text holds two texts as "{first}{second}"; white space between and around the two
// groups is allowed, braces inside a group are not. False (outputs untouched) for any other text.
bool extract_compound_str_ex(const char16_t* text, HT_String& first, HT_String& second);

// Loads a definition's capabilities, and its default configuration, from the model file of the
// driver named by the definition's meta capabilities: the driver path with the extension ".DRC",
// looked for first in the sub-folder named by the host's language (GetLanguage) of the driver's
// folder, then in the driver's folder.
//
// Sections of the model file that the loader reads (see pm.h for the file format):
//   [\Capabilities\Media\Descriptions\<name>]  unit = <int> (1: millimetres); default = yes|no
//   [\Capabilities\Media\Sources\<name>]       display = <text>
//   [\Capabilities\Media\Sizes\<name>]         description = <name>; width = <f>; length = <f>;
//                                              printable = <left>, <right>, <top>, <bottom>;
//                                              sources = <source>, <source>, ...
//   [\Capabilities\ResColorMem\<name>]         color_system = 0|1|2; greys = <int>;
//                                              color_count = <int>; resolutions = <x>x<y>, ...
//   [\Capabilities\Custom\<key>]               values = <text>, <text>, ...
//   [\Configuration\Media]                     size = <name>; source = <name>; copies = <int>;
//                                              flag = yes|no
//   [\Configuration\ResColorMem]               entry = <index>; resolution = <index>
//   [\Configuration\IO]                        keep_plot_to_file_name = yes|no
//   [\Configuration\Custom]                    <key> = long:<int> | bool:true|false
// A value that does not parse, or a configuration that names a size, source or entry the
// capabilities lack, makes the load fail (false); the definition then keeps what it had.
class PM_DRC_Caps_Loader : public HT_Caps_Loader
{
public:
    PM_DRC_Caps_Loader();
    explicit PM_DRC_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler);
    ~PM_DRC_Caps_Loader() override;

    bool Load(HT_Smart_Pointer<HT_Plotter_Definition> definition, Load_Policy policy) override;

    // The model file that the last Load read (empty before).
    const HT_String& model_file() const { return m_model_file; }

private:
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
    HT_String m_model_file;
};
