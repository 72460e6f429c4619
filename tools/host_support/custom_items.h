// The custom data items of a plotter configuration as the host harness shows them: each key with
// its value as text.
#pragma once

#include <string>
#include <vector>

#include "plotcfg.h"

struct Custom_Item_Text
{
    std::string key;   // UTF-8
    std::string value; // see custom_value_text
};

// An item's value: long data in decimal, boolean data as true or false, double data with %g,
// string data in double quotes, raw data as hexadecimal bytes; "(no data)" for an item without
// data.
std::string custom_value_text(const HT_Custom_Config_Item& item);

// Every custom data item of the definition's current configuration, sorted by key (by UTF-8 bytes,
// so the keys of this driver, which are ASCII, sort as a person reads them).
std::vector<Custom_Item_Text> custom_item_texts(HT_Plotter_Definition& definition);
