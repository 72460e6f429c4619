// The driver module's own resources, read from the loaded module through the resource functions,
// as the custom properties and paper configuration dialogs read them.
//
// Invariants, for the deliverable of this build key whatever its language:
//  1. Templates 101 and 133 are dialog resources of the module: a modal frame with caption and
//     system menu, font 9 "MS Sans Serif", 323 x 243 and 219 x 362 dialog units, a caption.
//  2. Every control of the two layouts stands in tab order at its position and size, with its
//     id, its class and its key styles; none is disabled; the numbers read the same in every
//     language.
//  3. The templates make dialogs: every control is created where the template puts it.
//  4. Strings 3 to 11 and 20 to 34 exist and are not empty: nine colour names, each found by
//     itself in a list of all nine; messages with their line breaks; a filter whose finished text
//     is its format with the working file's name.
//  5. Every staged driver module of this key (one per language) satisfies 1 to 4 with the same
//     resource ids, and its colour names, captions and messages differ from the English ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "build_variant.h"
#include "commctrl.h"
#include "driver_module.h"
#include "host_test.h"
#include "module_folder.h"
#include "resource.h"
#include "win_test.h"
#include "winres.h"

using namespace vorta_test;

namespace {

// ---- The expected layouts ----
// Positions and sizes in dialog units, in tab order, as the design of the two dialogs gives them;
// typed here from that design, not from the resource header.
enum class Kind
{
    Group,
    Check,
    Label,
    SunkenLabel,
    List,
    ColorList,
    Button,
    DefaultButton,
    Edit,
    Slider,      // with automatic tick marks
    PlainSlider, // without
};

struct Expected_Control
{
    int id;
    Kind kind;
    short x, y, cx, cy;
    // Language-independent texts: the whole text, or how it must begin and end (null: no rule).
    const char16_t* exact = nullptr;
    const char16_t* starts = nullptr;
    const char16_t* ends = nullptr;
};

const Expected_Control kCustomSettingsLayout[] = {
    {-1, Kind::Group, 6, 5, 309, 103},
    {1001, Kind::Check, 65, 15, 85, 10},
    {1005, Kind::Check, 175, 15, 85, 10},
    {-1, Kind::Group, 15, 25, 250, 77},
    {-1, Kind::Label, 60, 35, 70, 10},
    {-1, Kind::Label, 168, 36, 70, 10},
    {1021, Kind::Check, 20, 48, 33, 10},
    {1004, Kind::ColorList, 54, 45, 80, 70},
    {-1, Kind::Label, 146, 48, 12, 8, u"->"},
    {1008, Kind::ColorList, 164, 46, 80, 70},
    {1022, Kind::Check, 20, 64, 33, 10},
    {1006, Kind::ColorList, 54, 62, 80, 70},
    {-1, Kind::Label, 146, 64, 12, 8, u"->"},
    {1009, Kind::ColorList, 164, 62, 80, 70},
    {1023, Kind::Check, 20, 80, 33, 10},
    {1007, Kind::ColorList, 54, 78, 80, 70},
    {-1, Kind::Label, 146, 82, 12, 8, u"->"},
    {1010, Kind::ColorList, 164, 78, 80, 70},
    {-1, Kind::Group, 6, 114, 309, 38},
    {1026, Kind::Label, 11, 128, 42, 8},
    {1002, Kind::List, 59, 126, 167, 83},
    {1028, Kind::Check, 233, 126, 78, 10},
    {1035, Kind::Group, 6, 158, 196, 50},
    {1031, Kind::SunkenLabel, 23, 171, 84, 10},
    {1011, Kind::List, 23, 187, 104, 51},
    {1032, Kind::Button, 139, 171, 54, 14},
    {1027, Kind::Label, 212, 164, 29, 8},
    {1012, Kind::List, 244, 162, 65, 50},
    {1033, Kind::Button, 10, 220, 41, 14},
    {1034, Kind::Button, 65, 220, 41, 14},
    {IDOK, Kind::DefaultButton, 128, 220, 50, 14},
    {IDCANCEL, Kind::Button, 193, 220, 50, 14},
    {1003, Kind::Button, 258, 220, 50, 14},
};

const Expected_Control kDetailSettingLayout[] = {
    {-1, Kind::Group, 7, 5, 206, 49},
    {1034, Kind::Slider, 50, 15, 95, 23},
    {-1, Kind::Label, 53, 41, 12, 8, u"-50"},
    {-1, Kind::Label, 134, 41, 12, 8, u"50"},
    {1036, Kind::Edit, 155, 20, 20, 12},
    {-1, Kind::Label, 180, 23, 10, 8, u"(%)"},
    {-1, Kind::Group, 7, 60, 207, 48},
    {1043, Kind::PlainSlider, 51, 70, 95, 21},
    {-1, Kind::Label, 58, 96, 8, 8, u"0"},
    {-1, Kind::Label, 135, 96, 11, 8, u"60"},
    {1044, Kind::Edit, 155, 76, 20, 12},
    // The unit of the drying time: one second, in the language's words.
    {-1, Kind::Label, 181, 78, 31, 8, nullptr, u"(1", u")"},
    {-1, Kind::Group, 7, 114, 206, 49},
    {1039, Kind::Slider, 51, 124, 95, 23},
    {-1, Kind::Label, 54, 150, 12, 8, u"-70"},
    {-1, Kind::Label, 135, 150, 12, 8, u"70"},
    {1035, Kind::Edit, 155, 128, 20, 12},
    {-1, Kind::Label, 179, 130, 28, 8, u"(0.01%)"},
    {-1, Kind::Group, 7, 168, 206, 30},
    {1033, Kind::Edit, 63, 180, 20, 12},
    {-1, Kind::Label, 87, 182, 37, 8, u"(0.1mm)"},
    {-1, Kind::Group, 7, 204, 206, 50},
    {1040, Kind::Slider, 51, 214, 95, 25},
    // The suction steps under the slider's ticks: the word for the standard step, then the four
    // steps spaced as in every language.
    {-1, Kind::Label, 43, 242, 106, 8, nullptr, nullptr, u"   -1     -2     -3      -4"},
    {-1, Kind::Group, 7, 258, 206, 32},
    {1032, Kind::List, 71, 270, 82, 71},
    {-1, Kind::Group, 7, 296, 206, 32},
    {1041, Kind::List, 71, 308, 82, 73},
    {1031, Kind::Button, 11, 340, 69, 14},
    {IDOK, Kind::DefaultButton, 95, 340, 50, 14},
    {IDCANCEL, Kind::Button, 159, 340, 50, 14},
};

struct Expected_Dialog
{
    int id;
    short cx, cy;
    const Expected_Control* controls;
    std::size_t count;
};

const Expected_Dialog kDialogs[] = {
    {IDD_CUSTOM_SETTINGS, 323, 243, kCustomSettingsLayout, std::size(kCustomSettingsLayout)},
    {IDD_DETAIL_SETTING, 219, 362, kDetailSettingLayout, std::size(kDetailSettingLayout)},
};

const int kColorNames[] = {IDS_COLOR_WHITE,   IDS_COLOR_RED,   IDS_COLOR_YELLOW,
                           IDS_COLOR_GREEN,   IDS_COLOR_CYAN,  IDS_COLOR_BLUE,
                           IDS_COLOR_MAGENTA, IDS_COLOR_BLACK, IDS_COLOR_OTHER};
const int kMessages[] = {IDS_CUSTOM_ERROR_TITLE,    IDS_DEFINITIONS_INCORRECT,
                         IDS_IMPORT_SELECTED_FILE,  IDS_IMPORT_FILE_KIND,
                         IDS_IMPORT_CANNOT_READ,    IDS_IMPORT_INCORRECT,
                         IDS_EXPORT_NOT_SAVED,      IDS_EXPORT_FOLDER,
                         IDS_FILTER_FORMAT,         IDS_FILTER_TEXT,
                         IDS_IMPORT_TITLE,          IDS_EXPORT_TITLE,
                         IDS_NO_WORKING_FOLDER,     IDS_IMPORT_WRITE_FAILED,
                         IDS_EXPORT_COPY_FAILED,    IDS_DEFINITIONS_UNREADABLE,
                         IDS_DEFINITIONS_NOT_SAVED, IDS_EXPORT_SAVE_FAILED,
                         IDS_EXPORT_UNREADABLE};

// The working file's name and the pattern of the file dialogs, the same in every language.
constexpr std::u16string_view kWorkingFileName = u"vortaPLW8800.rz_";
constexpr std::u16string_view kFilterEnd = u"|*.rz_||";

std::u16string text_of(LPCWSTR text)
{
    return text == nullptr ? std::u16string() : std::u16string(text);
}

bool same_class(LPCWSTR actual, const char16_t* expected)
{
    std::u16string a = text_of(actual), e = expected;
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    return a.size() == e.size() &&
           std::equal(a.begin(), a.end(), e.begin(),
                      [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

const char16_t* class_of(Kind kind)
{
    switch (kind) {
    case Kind::Label:
    case Kind::SunkenLabel:
        return u"Static";
    case Kind::List:
    case Kind::ColorList:
        return u"ComboBox";
    case Kind::Edit:
        return u"Edit";
    case Kind::Slider:
    case Kind::PlainSlider:
        return TRACKBAR_CLASSW;
    default:
        return u"Button";
    }
}

std::size_t count_of(std::u16string_view text, std::u16string_view part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// ---- Reading a module's resources ----
const VORTA_DIALOG_TEMPLATE* find_template(HMODULE module, int id)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
    if (found == nullptr)
        return nullptr;
    EXPECT_EQ(SizeofResource(module, found), sizeof(VORTA_DIALOG_TEMPLATE));
    HGLOBAL loaded = LoadResource(module, found);
    return loaded == nullptr ? nullptr
                             : static_cast<const VORTA_DIALOG_TEMPLATE*>(LockResource(loaded));
}

std::u16string load_string(HMODULE module, int id)
{
    WCHAR buffer[2048] = {};
    const int length = LoadStringW(module, static_cast<UINT>(id), buffer, 2048);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_STRING);
    // The resource's size (without a terminator) agrees with what LoadStringW copies.
    if (found != nullptr) {
        EXPECT_EQ(SizeofResource(module, found), length * sizeof(char16_t)) << "string " << id;
    }
    return std::u16string(buffer, static_cast<std::size_t>(length));
}

// Checks invariants 1 and 2 for one template of the module.
void check_template(HMODULE module, const Expected_Dialog& expected)
{
    SCOPED_TRACE("template " + std::to_string(expected.id));
    const VORTA_DIALOG_TEMPLATE* dialog = find_template(module, expected.id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->magic, VORTA_DIALOG_MAGIC);
    const DWORD frame = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    EXPECT_EQ(dialog->style & frame, frame);
    EXPECT_EQ(dialog->style & (WS_CHILD | WS_DISABLED | WS_THICKFRAME), 0u);
    EXPECT_EQ(dialog->cx, expected.cx);
    EXPECT_EQ(dialog->cy, expected.cy);
    EXPECT_FALSE(text_of(dialog->caption).empty());
    EXPECT_EQ(dialog->point_size, 9);
    EXPECT_EQ(text_of(dialog->font_name), u"MS Sans Serif");
    ASSERT_EQ(dialog->control_count, expected.count);

    for (std::size_t i = 0; i < expected.count; ++i) {
        const Expected_Control& e = expected.controls[i];
        const VORTA_DIALOG_CONTROL& c = dialog->controls[i];
        SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(e.id));
        EXPECT_EQ(c.id, static_cast<WORD>(e.id));
        EXPECT_TRUE(same_class(c.class_name, class_of(e.kind)))
            << vorta_win::to_utf8(text_of(c.class_name));
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, e.y);
        EXPECT_EQ(c.cx, e.cx);
        EXPECT_EQ(c.cy, e.cy);
        EXPECT_EQ(c.style & WS_VISIBLE, static_cast<DWORD>(WS_VISIBLE));
        EXPECT_EQ(c.style & WS_DISABLED, 0u);

        const std::u16string text = text_of(c.text);
        const bool tab_stop = (c.style & WS_TABSTOP) != 0;
        switch (e.kind) {
        case Kind::Group:
            EXPECT_EQ(c.style & BS_TYPEMASK, static_cast<DWORD>(BS_GROUPBOX));
            EXPECT_FALSE(tab_stop);
            break;
        case Kind::Check:
            EXPECT_EQ(c.style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTOCHECKBOX));
            EXPECT_TRUE(tab_stop);
            break;
        case Kind::Button:
        case Kind::DefaultButton:
            EXPECT_EQ(c.style & BS_TYPEMASK,
                      static_cast<DWORD>(e.kind == Kind::DefaultButton ? BS_DEFPUSHBUTTON
                                                                       : BS_PUSHBUTTON));
            EXPECT_TRUE(tab_stop);
            break;
        case Kind::Label:
        case Kind::SunkenLabel:
            EXPECT_EQ(c.style & SS_TYPEMASK, static_cast<DWORD>(SS_LEFT));
            EXPECT_EQ((c.style & SS_SUNKEN) != 0, e.kind == Kind::SunkenLabel);
            break;
        case Kind::List:
        case Kind::ColorList: {
            EXPECT_EQ(c.style & 0x3u, static_cast<DWORD>(CBS_DROPDOWNLIST));
            EXPECT_EQ(c.style & WS_VSCROLL, static_cast<DWORD>(WS_VSCROLL));
            const DWORD owner_drawn = CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
            EXPECT_EQ(c.style & owner_drawn, e.kind == Kind::ColorList ? owner_drawn : 0u);
            EXPECT_TRUE(tab_stop);
            EXPECT_TRUE(text.empty());
            break;
        }
        case Kind::Edit:
            EXPECT_EQ(c.style & (WS_BORDER | ES_AUTOHSCROLL),
                      static_cast<DWORD>(WS_BORDER | ES_AUTOHSCROLL));
            EXPECT_EQ(c.style & ES_READONLY, 0u);
            EXPECT_TRUE(tab_stop);
            EXPECT_TRUE(text.empty());
            break;
        case Kind::Slider:
        case Kind::PlainSlider:
            EXPECT_EQ((c.style & TBS_AUTOTICKS) != 0, e.kind == Kind::Slider);
            EXPECT_EQ(c.style & (TBS_VERT | TBS_NOTICKS), 0u);
            EXPECT_TRUE(tab_stop);
            break;
        }
        // Every label, group and button has a text of its language; the numbers have theirs.
        if (e.kind != Kind::List && e.kind != Kind::ColorList && e.kind != Kind::Edit &&
            e.kind != Kind::Slider && e.kind != Kind::PlainSlider) {
            EXPECT_FALSE(text.empty());
        }
        if (e.exact != nullptr) {
            EXPECT_EQ(vorta_win::to_utf8(text), vorta_win::to_utf8(e.exact));
        }
        if (e.starts != nullptr) {
            EXPECT_TRUE(std::u16string_view(text).starts_with(e.starts))
                << vorta_win::to_utf8(text);
        }
        if (e.ends != nullptr) {
            EXPECT_TRUE(std::u16string_view(text).ends_with(e.ends)) << vorta_win::to_utf8(text);
        }
    }
}

// Checks invariant 4 for the strings of the module.
void check_strings(HMODULE module)
{
    std::map<int, std::u16string> texts;
    for (int id : kColorNames)
        texts[id] = load_string(module, id);
    for (int id : kMessages)
        texts[id] = load_string(module, id);
    for (const auto& [id, text] : texts)
        EXPECT_FALSE(text.empty()) << "string " << id;

    // Nine different names, each of one line.
    std::set<std::u16string> names;
    for (int id : kColorNames) {
        names.insert(texts[id]);
        EXPECT_EQ(texts[id].find(u'\n'), std::u16string::npos) << "string " << id;
    }
    EXPECT_EQ(names.size(), std::size(kColorNames));

    // The messages: 21, 35 and 36 in two lines, 26 in two paragraphs of which the second has two
    // lines, the others one line each; all different.
    std::set<std::u16string> messages;
    for (int id : kMessages) {
        const std::u16string& text = texts[id];
        messages.insert(text);
        const std::size_t breaks = count_of(text, u"\n");
        SCOPED_TRACE("string " + std::to_string(id) + ": " + vorta_win::to_utf8(text));
        if (id == IDS_DEFINITIONS_INCORRECT || id == IDS_DEFINITIONS_UNREADABLE ||
            id == IDS_DEFINITIONS_NOT_SAVED) {
            EXPECT_EQ(breaks, 1u);
        } else if (id == IDS_EXPORT_NOT_SAVED) {
            EXPECT_EQ(breaks, 3u);
            EXPECT_EQ(count_of(text, u"\n\n"), 1u);
            EXPECT_LT(text.find(u"\n\n"), text.rfind(u'\n') - 1);
        } else {
            EXPECT_EQ(breaks, 0u);
        }
        if (breaks > 0) {
            EXPECT_NE(text.front(), u'\n');
            EXPECT_NE(text.back(), u'\n');
        }
    }
    EXPECT_EQ(messages.size(), std::size(kMessages));

    // The filter: a description, then the one pattern; the format holds the file name's place,
    // the finished text the file name in it.
    const std::u16string& format = texts[IDS_FILTER_FORMAT];
    const std::u16string& finished = texts[IDS_FILTER_TEXT];
    EXPECT_TRUE(std::u16string_view(format).ends_with(kFilterEnd)) << vorta_win::to_utf8(format);
    EXPECT_EQ(count_of(format, u"|"), 3u);
    EXPECT_EQ(count_of(format, u"%"), 1u);
    const std::size_t at = format.find(u"%s");
    ASSERT_NE(at, std::u16string::npos) << vorta_win::to_utf8(format);
    EXPECT_LT(at, format.size() - kFilterEnd.size());
    std::u16string expected_finished = format;
    expected_finished.replace(at, 2, kWorkingFileName);
    EXPECT_EQ(vorta_win::to_utf8(finished), vorta_win::to_utf8(expected_finished));
}

INT_PTR quiet_dialog_proc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// ---- The deliverable of this key ----
// The folder where this build looks for the resource module.
std::string files_language()
{
    return kBuild.language_subfolder ? deliverable_language() : std::string();
}

class DriverResourcesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder.add_resource_module(files_language());
        m_module = std::make_unique<Driver_Module>(m_folder.module_path());
        ASSERT_TRUE(m_module->is_loaded());
    }

    HMODULE module() const { return m_module->handle(); }

private:
    Module_Folder m_folder;
    std::unique_ptr<Driver_Module> m_module;
};

TEST_F(DriverResourcesTest, TemplatesHoldEveryControlWhereTheLayoutPutsIt)
{
    for (const Expected_Dialog& dialog : kDialogs)
        check_template(module(), dialog);
    // The custom properties dialog names the product in every language.
    const VORTA_DIALOG_TEMPLATE* custom = find_template(module(), IDD_CUSTOM_SETTINGS);
    ASSERT_NE(custom, nullptr);
    EXPECT_NE(text_of(custom->caption).find(u"VORTA"), std::u16string::npos);
}

TEST_F(DriverResourcesTest, TemplatesMakeDialogsWithEveryControl)
{
    for (const Expected_Dialog& expected : kDialogs) {
        SCOPED_TRACE("template " + std::to_string(expected.id));
        const VORTA_DIALOG_TEMPLATE* dialog_template = find_template(module(), expected.id);
        ASSERT_NE(dialog_template, nullptr);
        HWND dialog = CreateDialogParamW(module(), MAKEINTRESOURCEW(expected.id), nullptr,
                                         quiet_dialog_proc, 0);
        ASSERT_NE(dialog, nullptr) << GetLastError();
        const std::vector<HWND> controls = vorta_win::child_windows(dialog);
        ASSERT_EQ(controls.size(), dialog_template->control_count);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const VORTA_DIALOG_CONTROL& c = dialog_template->controls[i];
            SCOPED_TRACE("control " + std::to_string(i));
            const auto info = vorta_win::window_info(controls[i]);
            ASSERT_TRUE(info.has_value());
            EXPECT_TRUE(same_class(c.class_name, info->class_name.c_str()));
            EXPECT_EQ(static_cast<WORD>(info->id), c.id);
            EXPECT_EQ(info->text, text_of(c.text));
            // Position and size convert to pixels each on its own.
            RECT where = {c.x, c.y, c.cx, c.cy};
            ASSERT_TRUE(MapDialogRect(dialog, &where));
            EXPECT_EQ(info->rect.left, where.left);
            EXPECT_EQ(info->rect.top, where.top);
            EXPECT_EQ(info->rect.right - info->rect.left, where.right);
            // A combo box is as high as its selection field; the template gives the dropped list.
            if (!same_class(c.class_name, u"ComboBox")) {
                EXPECT_EQ(info->rect.bottom - info->rect.top, where.bottom);
            }
        }
        EXPECT_TRUE(DestroyWindow(dialog));
    }
}

TEST_F(DriverResourcesTest, StringsHoldTheNamesMessagesAndFilter)
{
    check_strings(module());
}

TEST_F(DriverResourcesTest, EachColourNameSelectsItselfInTheColourList)
{
    // The dialog selects a list entry by its text, taking the first entry that begins with it
    // (without regard to case): no name may begin another.
    HWND dialog = CreateDialogParamW(module(), MAKEINTRESOURCEW(IDD_CUSTOM_SETTINGS), nullptr,
                                     quiet_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, 1008);
    ASSERT_NE(list, nullptr);
    std::vector<std::u16string> names;
    for (int id : kColorNames) {
        names.push_back(load_string(module(), id));
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names.back().c_str()));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(vorta_win::to_utf8(names[i]));
        EXPECT_EQ(SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(names[i].c_str())),
                  static_cast<LRESULT>(i));
        EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), static_cast<LRESULT>(i));
    }
    EXPECT_TRUE(DestroyWindow(dialog));
}

// ---- Every language of this key ----
// What a module holds, copied out before it is unloaded.
struct Module_Resources
{
    std::string language;
    std::vector<std::pair<WORD, WORD>> ids; // (type, id), in table order
    std::map<int, std::u16string> strings;
    std::map<int, std::u16string> captions;
};

// The resource ids of a module as its exported table lists them.
std::vector<std::pair<WORD, WORD>> table_ids(HMODULE module)
{
    std::vector<std::pair<WORD, WORD>> ids;
    const auto* table = reinterpret_cast<const VORTA_RESOURCE_TABLE*>(
        GetProcAddress(module, VORTA_RESOURCE_TABLE_NAME));
    if (table == nullptr)
        return ids;
    for (DWORD i = 0; i < table->count; ++i)
        ids.emplace_back(table->entries[i].type, table->entries[i].id);
    return ids;
}

TEST(DriverResourcesLanguagesTest, EveryLanguageHasTheSameResourcesInItsOwnWords)
{
    // The driver modules of every language of this key, staged as a host installs them.
    std::vector<std::pair<fs::path, std::string>> staged;
    std::string_view list = VORTA_TEST_KEY_DELIVERABLES;
    while (!list.empty()) {
        const std::string_view item = list.substr(0, list.find(','));
        list.remove_prefix(std::min(list.size(), item.size() + 1));
        const std::size_t equals = item.find('=');
        ASSERT_NE(equals, item.npos) << item;
        staged.emplace_back(stage_folder() / "modules" /
                                (std::string(item.substr(0, equals)) + ".hdi"),
                            std::string(item.substr(equals + 1)));
    }
    // The deliverable that the other suites load is one of them.
    ASSERT_TRUE(std::any_of(staged.begin(), staged.end(),
                            [](const auto& module) { return module.first == staged_module(); }));

    std::vector<Module_Resources> all;
    for (const auto& [path, language] : staged) {
        Module_Resources resources;
        resources.language = language;
        SCOPED_TRACE(path.filename().string());
        // The host's language leads the module to its own resource module.
        ht_test::set_language(wide(resources.language));
        Driver_Module module(wide(path.string()));
        use_deliverable_language();
        ASSERT_TRUE(module.is_loaded()) << module.load_error();
        for (const Expected_Dialog& dialog : kDialogs) {
            check_template(module.handle(), dialog);
            if (const VORTA_DIALOG_TEMPLATE* t = find_template(module.handle(), dialog.id))
                resources.captions[dialog.id] = text_of(t->caption);
        }
        check_strings(module.handle());
        resources.ids = table_ids(module.handle());
        for (int id : kColorNames)
            resources.strings[id] = load_string(module.handle(), id);
        for (int id : kMessages)
            resources.strings[id] = load_string(module.handle(), id);
        all.push_back(std::move(resources));
    }

    // The same ids in every language: the two templates and the strings, nothing else.
    const WORD dialog_type = LOWORD(RT_DIALOG);
    const WORD string_type = LOWORD(RT_STRING);
    std::vector<std::pair<WORD, WORD>> expected_ids = {{dialog_type, IDD_CUSTOM_SETTINGS},
                                                       {dialog_type, IDD_DETAIL_SETTING}};
    for (int id : kColorNames)
        expected_ids.emplace_back(string_type, static_cast<WORD>(id));
    for (int id : kMessages)
        expected_ids.emplace_back(string_type, static_cast<WORD>(id));
    std::sort(expected_ids.begin(), expected_ids.end());
    for (Module_Resources& resources : all) {
        SCOPED_TRACE(resources.language);
        std::sort(resources.ids.begin(), resources.ids.end());
        EXPECT_EQ(resources.ids, expected_ids);
    }

    // Texts that every translation words differently from English (names that some languages
    // share with English, such as cyan and magenta, are left out). Some builds have no English
    // deliverable: they have nothing to compare with.
    const auto english = std::find_if(all.begin(), all.end(),
                                      [](const Module_Resources& r) { return r.language == "en"; });
    if (english == all.end())
        return;
    std::vector<int> translated = {IDS_COLOR_WHITE, IDS_COLOR_RED,  IDS_COLOR_YELLOW,
                                   IDS_COLOR_GREEN, IDS_COLOR_BLUE, IDS_COLOR_BLACK,
                                   IDS_COLOR_OTHER};
    translated.insert(translated.end(), std::begin(kMessages), std::end(kMessages));
    for (const Module_Resources& resources : all) {
        if (&resources == &*english)
            continue;
        SCOPED_TRACE(resources.language);
        for (int id : translated)
            EXPECT_NE(resources.strings.at(id), english->strings.at(id)) << "string " << id;
        for (const auto& [id, caption] : resources.captions)
            EXPECT_NE(caption, english->captions.at(id)) << "template " << id;
    }
}

} // namespace
