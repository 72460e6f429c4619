/*
 * Sets up plotter definitions for the custom properties dialog tests, plays a user through the
 * modal dialogs that opens, and reads and drives the dialog's controls. dialog_definition starts
 * from the model definition and gives it a single resolution and colour entry. It then rebuilds
 * the custom configuration and capabilities without the listed keys and adds the requested
 * changes. Played_User holds the modal-dialog hook from construction to destruction, and check
 * compares only the message boxes recorded during that span. Dialog_Test's SetUp and TearDown
 * reset the process-wide state that these helpers and the dialog share: the temporary path,
 * recorded boxes and save counters.
 */
#include "dialog_test_support.h"

#include <algorithm>

#include "dialog_state.h"
#include "win_test.h"
#include "working_file.h"

namespace dialog_test {

namespace {

// A linear search comparing the key's text with each entry; an empty list matches nothing.
bool listed(const std::vector<std::u16string>& keys, const HT_String& key)
{
    return std::find(keys.begin(), keys.end(), key.text()) != keys.end();
}

} // namespace

HT_Smart_Pointer<HT_RASTER_Plotter_Definition>
dialog_definition(const Dialog_Setup& setup, const HT_Smart_Pointer<HT_Error_Handler>& errors)
{
    HT_Smart_Pointer<HT_Plotter_Definition> model = raster_test::model_definition(errors);
    // When the model is not a raster definition the cast yields null, and the caller receives that
    // null definition untouched.
    HT_Smart_Pointer<HT_RASTER_Plotter_Definition> definition(
        dynamic_cast<HT_RASTER_Plotter_Definition*>(model.get()));
    if (!definition)
        return definition;
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = definition->get_plotter_capabilities();
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        definition->get_plotter_configuration();

    // Only one entry with one resolution is offered, so selection indices 0 and 0 below pick
    // exactly the setup's resolution and colour count.
    HT_ResColorMem_Capabilities rcm;
    HT_ResColorMem entry;
    entry.name = u"dialog case";
    entry.color_system = 1;
    entry.color_count = setup.color_count;
    entry.resolutions = {HT_Resolution{setup.x_resolution, setup.y_resolution}};
    rcm.add_entry(entry);
    capabilities->set_res_color_mem_capabilities(&rcm);
    HT_ResColorMem_Configuration rcm_configuration;
    // EXPECT rather than ASSERT, so a failed selection is reported but the definition is still
    // built.
    EXPECT_TRUE(rcm_configuration.select(rcm, 0, 0));
    configuration->set_res_color_mem_configuration(&rcm_configuration);

    HT_Smart_Pointer<HT_Custom_Configurations> old_items =
        configuration->get_custom_configuration();
    HT_Custom_Configurations items;
    // With no existing configuration the loop is skipped, and only the changes below end up in the
    // new list.
    for (int i = 0; old_items && i < old_items->count(); ++i) {
        HT_Smart_Pointer<HT_Custom_Config_Item> item = old_items->item(i);
        if (!listed(setup.without_items, item->get_key()))
            items.add(*item);
    }
    // Changes are added after the kept defaults; for a boolean item any nonzero value becomes
    // true, so 2 and 1 both give true.
    for (const Custom_Item& change : setup.changes) {
        if (change.is_boolean)
            items.add(HT_Custom_Config_Item(change.key.c_str(),
                                            HT_Std_Boolean_Custom_Data(change.value != 0)));
        else
            items.add(
                HT_Custom_Config_Item(change.key.c_str(), HT_Std_Long_Custom_Data(change.value)));
    }
    configuration->set_custom_configuration(&items);

    // Capabilities are rebuilt only when some are to be removed; otherwise the model's own list is
    // left in place.
    if (!setup.without_capabilities.empty()) {
        HT_Smart_Pointer<HT_Custom_Capabilities> old_caps = capabilities->get_custom_capabilities();
        HT_Custom_Capabilities caps;
        for (int i = 0; old_caps && i < old_caps->count(); ++i) {
            HT_Smart_Pointer<HT_Custom_Capability> capability = old_caps->item(i);
            if (!listed(setup.without_capabilities, capability->get_key()))
                caps.add(*capability);
        }
        capabilities->set_custom_capabilities(&caps);
    }
    return definition;
}

std::optional<std::int32_t> item_value(const HT_Plotter_Definition& definition, const char16_t* key)
{
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        definition.get_plotter_configuration();
    HT_Smart_Pointer<HT_Custom_Configurations> items =
        configuration ? configuration->get_custom_configuration() : nullptr;
    HT_Smart_Pointer<HT_Custom_Config_Item> item = items ? items->find(key) : nullptr;
    if (!item)
        return std::nullopt;
    std::int32_t value = 0;
    bool flag = false;
    // The long value is tried first, then the boolean; an item of any other kind gives no value,
    // just like an absent one.
    if (item->get_long_value(value))
        return value;
    if (item->get_boolean_value(flag))
        return flag ? 1 : 0;
    return std::nullopt;
}

Expected_Box Expected_Box::titled(std::u16string caption)
{
    Expected_Box box;
    box.caption = std::move(caption);
    return box;
}

// The box count at construction marks where this user's boxes begin in the process-wide record.
Played_User::Played_User(User user)
    : m_user(std::move(user)), m_boxes_before(vorta_win::message_boxes().size())
{
    // The hook captures this, so the object must outlive every dialog opened while it exists;
    // copying is deleted and the destructor clears the hook.
    vorta_win::set_modal_dialog_hook([this](HWND dialog) {
        ++m_dialogs;
        m_user(dialog);
    });
}

Played_User::~Played_User()
{
    vorta_win::set_modal_dialog_hook(nullptr);
}

void Played_User::check(const Expected_Boxes& expected) const
{
    EXPECT_GT(m_dialogs, 0) << "the dialog did not open: the user never acted";
    const std::vector<vorta_win::MessageBoxRecord> all = vorta_win::message_boxes();
    // The min keeps the start inside the record: if fewer boxes exist now than at construction,
    // every recorded box counts as shown.
    const std::vector<vorta_win::MessageBoxRecord> shown(
        all.begin() + static_cast<std::ptrdiff_t>(std::min(m_boxes_before, all.size())), all.end());
    bool same = shown.size() == expected.size();
    for (std::size_t i = 0; same && i < shown.size(); ++i) {
        // An unset field matches anything, so an expected box with text "A" matches a shown box
        // "A" whatever its caption; the order must agree too.
        same = (!expected[i].text || *expected[i].text == shown[i].text) &&
               (!expected[i].caption || *expected[i].caption == shown[i].caption);
    }
    if (!same) {
        testing::Message message;
        message << "message boxes shown: " << shown.size() << ", expected: " << expected.size();
        for (const vorta_win::MessageBoxRecord& box : shown)
            message << "\n  shown \"" << vorta_win::to_utf8(box.text) << "\" ("
                    << vorta_win::to_utf8(box.caption) << ")";
        for (const Expected_Box& box : expected)
            message << "\n  expected "
                    << (box.text ? "\"" + vorta_win::to_utf8(*box.text) + "\"" : "any text") << " ("
                    << (box.caption ? vorta_win::to_utf8(*box.caption) : "any caption") << ")";
        // One failure lists both sides in full rather than the first mismatch.
        ADD_FAILURE() << message;
    }
}

bool run_dialog(HT_RASTER_Plotter_Definition& definition, const Expected_Boxes& expected,
                const User& user, HWND parent)
{
    // CustomConfigure runs inside play_user, so the hook is in place while the dialog is modal.
    return play_user(expected, user, [&] { return definition.CustomConfigure(parent); });
}

bool run_dialog(HT_RASTER_Plotter_Definition& definition, const User& user, HWND parent)
{
    return run_dialog(definition, Expected_Boxes{}, user, parent);
}

std::u16string module_text(UINT id)
{
    WCHAR buffer[1024] = {};
    // LoadStringW gives 0 for an unknown id, which yields an empty string; longer texts are cut to
    // 1023 characters.
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, buffer, 1024);
    return std::u16string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

HWND control(HWND dialog, int id)
{
    HWND window = GetDlgItem(dialog, id);
    EXPECT_NE(window, nullptr) << "control " << id;
    return window;
}

bool is_checked(HWND dialog, int id)
{
    // An indeterminate check box counts as unchecked.
    return SendMessageW(control(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool is_enabled(HWND dialog, int id)
{
    return IsWindowEnabled(control(dialog, id)) != FALSE;
}

int selection(HWND dialog, int id)
{
    // With nothing selected this is CB_ERR, that is -1.
    return static_cast<int>(SendMessageW(control(dialog, id), CB_GETCURSEL, 0, 0));
}

std::vector<std::u16string> list_items(HWND dialog, int id)
{
    std::optional<vorta_win::ComboBoxState> state = vorta_win::combo_box_state(control(dialog, id));
    // A control without combo box state gives an empty list, which select_text then reports as a
    // missing entry.
    return state ? state->items : std::vector<std::u16string>{};
}

std::u16string window_text(HWND dialog, int id)
{
    WCHAR buffer[1024] = {};
    const int length = GetWindowTextW(control(dialog, id), buffer, 1024);
    return std::u16string(buffer, static_cast<size_t>(length));
}

void click(HWND dialog, int id)
{
    EXPECT_TRUE(vorta_win::click_button(control(dialog, id))) << "click " << id;
}

void select_index(HWND dialog, int id, int index)
{
    EXPECT_TRUE(vorta_win::select_combo_item(control(dialog, id), index))
        << "select " << index << " in " << id;
}

void select_text(HWND dialog, int id, const std::u16string& text)
{
    const std::vector<std::u16string> items = list_items(dialog, id);
    auto found = std::find(items.begin(), items.end(), text);
    // ASSERT only leaves this function; the calling user goes on after the failure is recorded.
    ASSERT_NE(found, items.end()) << "no entry " << vorta_win::to_utf8(text) << " in " << id;
    select_index(dialog, id, static_cast<int>(found - items.begin()));
}

std::vector<std::u16string> message_texts()
{
    std::vector<std::u16string> texts;
    for (const vorta_win::MessageBoxRecord& box : vorta_win::message_boxes())
        texts.push_back(box.text);
    return texts;
}

void Dialog_Test::SetUp()
{
    vorta_test::install_driver_files();
    m_temp = std::make_unique<vorta_test::Temp_Folder>();
    // Points the temporary path at this test's own folder, so the working file and any exports
    // land there.
    vorta_win::set_temp_path(vorta_win::from_utf8(m_temp->path().string()));
    vorta_win::clear_message_boxes();
    settings_saved = 0;
    definitions_save_failed = 0;
    detail_values = Detail_Values{};
}

void Dialog_Test::TearDown()
{
    // Clears the hook even if a case left it set, so no later dialog calls a dead user.
    vorta_win::set_modal_dialog_hook(nullptr);
    vorta_win::set_temp_path(u"");
    m_temp.reset();
    // Process-wide: a failed save in one case must not change what the next case's Export says.
    definitions_save_failed = 0;
}

vorta_test::fs::path Dialog_Test::working_file() const
{
    // The working file has a fixed name inside the test's folder.
    return m_temp->path() / "vortaPLW8800.rz_";
}

} // namespace dialog_test
