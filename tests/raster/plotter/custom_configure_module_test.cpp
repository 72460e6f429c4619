// The custom properties dialog of every driver module of this build key, each loaded from its stage
// folder as a host installs it: CustomConfigure opens the module's own dialog in its language, and
// a user who changes nothing leaves the configuration as it was, whether the dialog ends with OK or
// with Cancel, on the first run (no working file yet) and on the next (the file written by the
// first).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "custom_items.h"
#include "driver_module.h"
#include "host_fixture.h"
#include "host_test.h"
#include "module_folder.h"
#include "resource.h"
#include "win_test.h"
#include "winres.h"

using namespace vorta_test;

namespace {

struct Staged_Deliverable
{
    fs::path module;
    std::string language;
};

// The driver modules of every language of this key, from the list the build hands the suite
// ("name=language" pairs separated by commas).
std::vector<Staged_Deliverable> staged_deliverables()
{
    std::vector<Staged_Deliverable> staged;
    std::string_view list = VORTA_TEST_KEY_DELIVERABLES;
    while (!list.empty()) {
        const std::string_view item = list.substr(0, list.find(','));
        list.remove_prefix(std::min(list.size(), item.size() + 1));
        const std::size_t equals = item.find('=');
        EXPECT_NE(equals, item.npos) << item;
        if (equals == item.npos)
            continue;
        staged.push_back(
            {stage_folder() / "modules" / (std::string(item.substr(0, equals)) + ".hdi"),
             std::string(item.substr(equals + 1))});
    }
    return staged;
}

// The caption of the custom properties template in the module's own resources.
std::u16string template_caption(HMODULE module)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDD_CUSTOM_SETTINGS), RT_DIALOG);
    if (found == nullptr)
        return std::u16string();
    const auto* dialog_template =
        static_cast<const VORTA_DIALOG_TEMPLATE*>(LockResource(LoadResource(module, found)));
    if (dialog_template == nullptr || dialog_template->caption == nullptr)
        return std::u16string();
    return dialog_template->caption;
}

std::u16string window_text(HWND window)
{
    WCHAR text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// Every custom data item as "key=value", in key order.
std::vector<std::string> item_lines(HT_Plotter_Definition& definition)
{
    std::vector<std::string> lines;
    for (const Custom_Item_Text& item : custom_item_texts(definition))
        lines.push_back(item.key + "=" + item.value);
    return lines;
}

class CustomConfigureModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        vorta_win::set_temp_path(wide(m_temp.path().string()));
        vorta_win::clear_message_boxes();
    }
    void TearDown() override
    {
        vorta_win::set_modal_dialog_hook(nullptr);
        vorta_win::set_temp_path(u"");
        use_deliverable_language();
    }

    Temp_Folder m_temp;
};

TEST_F(CustomConfigureModuleTest, EveryDeliverableOpensItsDialogAndKeepsTheConfiguration)
{
    const std::vector<Staged_Deliverable> staged = staged_deliverables();
    // The deliverable that the other suites load is one of them.
    ASSERT_TRUE(std::any_of(staged.begin(), staged.end(),
                            [](const auto& d) { return d.module == staged_module(); }));
    const fs::path working_file = m_temp.path() / "vortaPLW8800.rz_";

    for (const Staged_Deliverable& deliverable : staged) {
        SCOPED_TRACE(deliverable.module.filename().string());
        // Each module starts without a working file: the first run writes the default text.
        fs::remove(working_file);
        // The host's language leads the module to its own resource module and model file.
        ht_test::set_language(wide(deliverable.language));
        Driver_Module module(wide(deliverable.module.string()));
        ASSERT_TRUE(module.is_loaded()) << module.load_error();
        const std::u16string caption = template_caption(module.handle());
        ASSERT_FALSE(caption.empty());
        {
            std::unique_ptr<HT_Plotter_Class_Factory> factory(module.create_class_factory());
            ASSERT_NE(factory, nullptr);
            HT_Smart_Pointer<HT_Error_Handler> errors(new HT_Error_Handler);
            HT_Smart_Pointer<HT_Plotter_Definition> definition;
            ASSERT_NO_FATAL_FAILURE(load_model_definition(*factory, errors, definition));
            const std::vector<std::string> before = item_lines(*definition);
            // The model file supplies the items; the dialog only replaces their data.
            ASSERT_FALSE(before.empty());

            for (int button : {IDOK, IDOK, IDCANCEL}) {
                SCOPED_TRACE(button == IDOK ? "OK" : "Cancel");
                std::vector<std::u16string> captions;
                vorta_win::set_modal_dialog_hook([&](HWND dialog) {
                    captions.push_back(window_text(dialog));
                    EXPECT_TRUE(vorta_win::click_button(GetDlgItem(dialog, button)));
                });
                const bool ok = definition->CustomConfigure(nullptr);
                vorta_win::set_modal_dialog_hook(nullptr);
                EXPECT_EQ(ok, button == IDOK);
                // One dialog, the module's own, and nothing else asked of the user.
                EXPECT_EQ(captions, std::vector<std::u16string>{caption});
                EXPECT_TRUE(vorta_win::message_boxes().empty());
                EXPECT_EQ(item_lines(*definition), before);
                EXPECT_TRUE(vorta_win::top_level_windows().empty());
                EXPECT_TRUE(fs::is_regular_file(working_file));
            }
        }
        use_deliverable_language();
    }
}

} // namespace
