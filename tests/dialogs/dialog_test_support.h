// Test support for the custom properties dialogs: plotter definitions as the host hands them to
// CustomConfigure, a user played through the Windows stand-in's modal-dialog hook, and a fresh
// temporary folder (the home of the working file) for every test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host_fixture.h"
#include "plotcfg.h"
#include "raster_test_support.h"
#include "rasterpldef.h"
#include "windows.h"

namespace dialog_test {

using raster_test::boolean_item;
using raster_test::Custom_Item;
using raster_test::long_item;

// What the dialog is opened on. The defaults: colour output (256 colours) at 360 dpi with the
// model file's capabilities and default custom configuration (which holds every item the dialog
// reads).
struct Dialog_Setup
{
    float x_resolution = 360;
    float y_resolution = 360;
    long color_count = 256; // 4 or 256: colour; anything else: monochrome
    // Items set on top of the defaults (an item of the same key is replaced).
    std::vector<Custom_Item> changes;
    // Keys of configuration items and of custom capabilities to remove.
    std::vector<std::u16string> without_items;
    std::vector<std::u16string> without_capabilities;
};

HT_Smart_Pointer<HT_RASTER_Plotter_Definition>
dialog_definition(const Dialog_Setup& setup, const HT_Smart_Pointer<HT_Error_Handler>& errors);

// The value of a configuration item: a long value, or 0 / 1 for a boolean; none when absent.
std::optional<std::int32_t> item_value(const HT_Plotter_Definition& definition,
                                       const char16_t* key);

// A message box that a case expects while its dialog runs. The driver's own boxes are known by
// their text (from the language data); a question that the system's file dialog asks itself is in
// the system's words and is known by its caption, the title the driver gave that file dialog.
struct Expected_Box
{
    // A box with this text (any caption).
    Expected_Box(std::u16string box_text) : text(std::move(box_text)) {}
    // A box with this caption (any text).
    static Expected_Box titled(std::u16string caption);

    std::optional<std::u16string> text;
    std::optional<std::u16string> caption;

private:
    Expected_Box() = default;
};
// The boxes a case expects, in the order they are shown; none by default.
using Expected_Boxes = std::vector<Expected_Box>;

// Plays a user in each modal dialog that a call opens. A test that plays a user fails when the user
// never acted (no dialog ran, so the checks inside the user never ran either) or when the message
// boxes shown meanwhile are not exactly the ones the case expects. The hook is removed on every
// path; when the call raises, nothing is checked (the test looks at what it caught).
using User = std::function<void(HWND dialog)>;
class Played_User
{
public:
    explicit Played_User(User user);
    ~Played_User();
    Played_User(const Played_User&) = delete;
    Played_User& operator=(const Played_User&) = delete;

    // Fails the test unless the user acted and exactly `expected` were shown since construction.
    void check(const Expected_Boxes& expected) const;

private:
    User m_user;
    int m_dialogs = 0;
    std::size_t m_boxes_before = 0;
};

// Runs `open` (which opens a modal dialog and returns its result) with `user` playing in it, and
// checks as Played_User::check does: the case expects the message boxes `expected`, or none.
// Returns what `open` returned.
template <typename Open>
auto play_user(const Expected_Boxes& expected, const User& user, Open&& open) -> decltype(open())
{
    Played_User played(user);
    auto result = open();
    played.check(expected);
    return result;
}
template <typename Open> auto play_user(const User& user, Open&& open) -> decltype(open())
{
    return play_user(Expected_Boxes{}, user, open);
}

// Runs CustomConfigure; `user` plays the custom properties dialog (and is called again for each
// modal dialog it opens, with that dialog), and the case expects the message boxes `expected`, or
// none. Returns what CustomConfigure returned.
bool run_dialog(HT_RASTER_Plotter_Definition& definition, const Expected_Boxes& expected,
                const User& user, HWND parent = nullptr);
bool run_dialog(HT_RASTER_Plotter_Definition& definition, const User& user, HWND parent = nullptr);

// A text of this program's own string table (the driver module's strings, standing in).
std::u16string module_text(UINT id);

// The dialog's controls and their state.
HWND control(HWND dialog, int id);
bool is_checked(HWND dialog, int id);
bool is_enabled(HWND dialog, int id);
int selection(HWND dialog, int id);
std::vector<std::u16string> list_items(HWND dialog, int id);
std::u16string window_text(HWND dialog, int id);
// Clicks, checks (when the state differs), selects the entry with this text, and the like; each
// fails the test when a user could not do it.
void click(HWND dialog, int id);
void select_text(HWND dialog, int id, const std::u16string& text);
void select_index(HWND dialog, int id, int index);

// The texts of message boxes shown since the test began.
std::vector<std::u16string> message_texts();

// Common set-up: the program stands in for the driver module; the temporary folder is a fresh
// folder of the test's own; the dialogs' process-wide state is as a newly loaded module has it.
class Dialog_Test : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The working file in this test's temporary folder.
    vorta_test::fs::path working_file() const;
    vorta_test::fs::path temp_folder() const { return m_temp->path(); }

    HT_Smart_Pointer<HT_Error_Handler> m_errors{new HT_Error_Handler};
    std::unique_ptr<vorta_test::Temp_Folder> m_temp;
};

} // namespace dialog_test
