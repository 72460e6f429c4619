/*
 * Turns the custom data items of a plotter definition's current configuration into pairs of key
 * and value text for the host harness. custom_item_texts walks the items in index order, converts
 * each key to UTF-8 and each value through custom_value_text, and then sorts the pairs by key.
 */
#include "custom_items.h"

#include <algorithm>
#include <cstdio>

#include "win_test.h"

std::string custom_value_text(const HT_Custom_Config_Item& item)
{
    int32_t number = 0;
    bool flag = false;
    // The long form is asked for first and the boolean form second; only when neither gives a
    // value does the kind of the data object decide the text.
    if (item.get_long_value(number))
        return std::to_string(number);
    if (item.get_boolean_value(flag))
        return flag ? "true" : "false";
    const HT_Smart_Pointer<HT_Custom_Data> data = item.get_data();
    if (!data)
        return "(no data)";
    if (const auto* d = dynamic_cast<const HT_Std_Double_Custom_Data*>(data.get())) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", d->get_value());
        return text;
    }
    if (const auto* s = dynamic_cast<const HT_Std_String_Custom_Data*>(data.get()))
        return "\"" + vorta_win::to_utf8(s->get_value().text()) + "\"";
    if (const auto* r = dynamic_cast<const HT_Std_Raw_Custom_Data*>(data.get())) {
        std::string text = "raw";
        // Each byte becomes a blank and two upper-case hex digits, so the bytes 0x0A 0xFF give
        // "raw 0A FF" and an empty buffer gives just "raw"; hex holds the three characters and the
        // terminating NUL.
        for (const uint8_t byte : r->get_value()) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", byte);
            text += hex;
        }
        return text;
    }
    // Any other kind of data shows only the number of its type.
    return "(data of kind " + std::to_string(static_cast<int>(data->type())) + ")";
}

std::vector<Custom_Item_Text> custom_item_texts(HT_Plotter_Definition& definition)
{
    std::vector<Custom_Item_Text> texts;
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        definition.get_plotter_configuration();
    HT_Smart_Pointer<HT_Custom_Configurations> custom = configuration->get_custom_configuration();
    // A configuration without custom data gives an empty list rather than an error.
    if (!custom)
        return texts;
    for (int i = 0; i < custom->count(); ++i) {
        HT_Smart_Pointer<HT_Custom_Config_Item> item = custom->item(i);
        texts.push_back({vorta_win::to_utf8(item->get_key().text()), custom_value_text(*item)});
    }
    // stable_sort keeps items with equal keys in their index order; the comparison is byte by byte
    // on the UTF-8 strings.
    std::stable_sort(
        texts.begin(), texts.end(),
        [](const Custom_Item_Text& a, const Custom_Item_Text& b) { return a.key < b.key; });
    return texts;
}
