// The colour picker module color.dll, loaded as a host loads it:
// 1. the bare name finds the picker staged in the system folder of the host's stage, and the test
//    controls reach that very module;
// 2. "DoColorDialog" answers the queued choices in order, then the index it was opened on, and
//    records each call with the device context and the palette selected into it;
// 3. "InitColorDLL" is counted; each variant lacks one entry point and keeps the other.
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "afxwin.h"
#include "colorpicker_test.h"
#include "win_test.h"

namespace {

typedef int (*InitColorDllFn)();
typedef int (*DoColorDialogFn)(CDC* dc, int current_index, int count, int arg4, int arg5);

// Through void (*)(), the generic function pointer type.
template <typename Function> Function export_of(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

std::string module_file(HMODULE module)
{
    WCHAR buffer[4096];
    const DWORD n = GetModuleFileNameW(module, buffer, 4096);
    return vorta_win::to_utf8(std::u16string(buffer, n < 4096 ? n : 0));
}

std::string folder_of(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

// A framework device-context object over a context that the test owns; detached again before it
// is destroyed, so that the object never deletes the test's context.
class DeviceContextObject
{
public:
    explicit DeviceContextObject(HDC dc) { object_.m_hDC = dc; }
    ~DeviceContextObject() { object_.m_hDC = nullptr; }
    DeviceContextObject(const DeviceContextObject&) = delete;
    DeviceContextObject& operator=(const DeviceContextObject&) = delete;

    CDC* get() { return &object_; }

private:
    CDC object_;
};

// A palette of `count` shades of grey.
HPALETTE make_palette(WORD count)
{
    std::vector<BYTE> bytes(offsetof(LOGPALETTE, palPalEntry) + count * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(bytes.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = count;
    for (WORD i = 0; i < count; ++i) {
        const auto grey = static_cast<BYTE>(i);
        const PALETTEENTRY entry{grey, grey, grey, 0};
        std::memcpy(bytes.data() + offsetof(LOGPALETTE, palPalEntry) + i * sizeof entry, &entry,
                    sizeof entry);
    }
    return CreatePalette(palette);
}

class ColorPickerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        picker_ = LoadLibraryW(u"color.dll");
        ASSERT_NE(picker_, nullptr);
        ASSERT_TRUE(vorta_colorpicker::reset());
        do_color_dialog_ = export_of<DoColorDialogFn>(picker_, "DoColorDialog");
        ASSERT_NE(do_color_dialog_, nullptr);
    }
    void TearDown() override
    {
        vorta_win::set_system_folder(u"");
        if (picker_ != nullptr) {
            EXPECT_TRUE(FreeLibrary(picker_));
        }
    }

    HMODULE picker_ = nullptr;
    DoColorDialogFn do_color_dialog_ = nullptr;
};

TEST_F(ColorPickerTest, BareNameFindsThePickerInTheStagesSystemFolder)
{
    // The stage holds the picker in the system32 folder beside the host program, and nowhere else
    // that the bare name would look first.
    const std::string program_folder = folder_of(module_file(nullptr));
    EXPECT_EQ(module_file(picker_), program_folder + "/system32/color.dll");
    WCHAR system[4096];
    ASSERT_GT(GetSystemDirectoryW(system, 4096), 0u);
    EXPECT_EQ(module_file(picker_), vorta_win::native_path(system) + "/color.dll");
    EXPECT_NE(export_of<InitColorDllFn>(picker_, "InitColorDLL"), nullptr);

    // The controls reach the module that the caller loaded: the same handle, the same state.
    EXPECT_EQ(vorta_colorpicker::find_picker(), picker_);
    ASSERT_TRUE(vorta_colorpicker::queue_answer(42));
    const HMODULE again = LoadLibraryW(u"color.dll");
    EXPECT_EQ(again, picker_);
    EXPECT_EQ(export_of<DoColorDialogFn>(again, "DoColorDialog")(nullptr, 3, 256, 0, 0), 42);
    EXPECT_EQ(vorta_colorpicker::calls().size(), 1u);
    EXPECT_TRUE(FreeLibrary(again));
}

TEST_F(ColorPickerTest, AnswersQueuedChoicesInOrderThenTheIndexItOpenedOn)
{
    // Whatever is queued comes back as it is, valid index or not: the caller judges it.
    const std::vector<int> queued = {1, 7, 0, -3, 300};
    for (const int answer : queued) {
        ASSERT_TRUE(vorta_colorpicker::queue_answer(answer));
    }
    std::vector<int> answers;
    for (size_t i = 0; i < queued.size(); ++i) {
        answers.push_back(do_color_dialog_(nullptr, 11, 256, 0, 0));
    }
    EXPECT_EQ(answers, queued);
    // Nothing left: the user closed the picker without a choice.
    EXPECT_EQ(do_color_dialog_(nullptr, 11, 256, 0, 0), 11);
    EXPECT_EQ(do_color_dialog_(nullptr, 250, 16, 5, -6), 250);

    const auto calls = vorta_colorpicker::calls();
    ASSERT_EQ(calls.size(), queued.size() + 2);
    EXPECT_EQ(calls.front().current_index, 11);
    EXPECT_EQ(calls.front().count, 256);
    EXPECT_EQ(calls.front().arg4, 0);
    EXPECT_EQ(calls.front().arg5, 0);
    // The arguments as they came.
    EXPECT_EQ(calls.back().current_index, 250);
    EXPECT_EQ(calls.back().count, 16);
    EXPECT_EQ(calls.back().arg4, 5);
    EXPECT_EQ(calls.back().arg5, -6);

    // A reset forgets the calls and the answers still queued.
    ASSERT_TRUE(vorta_colorpicker::queue_answer(9));
    ASSERT_TRUE(vorta_colorpicker::reset());
    EXPECT_TRUE(vorta_colorpicker::calls().empty());
    EXPECT_EQ(do_color_dialog_(nullptr, 4, 256, 0, 0), 4);
}

TEST_F(ColorPickerTest, RecordsTheDeviceContextAndThePaletteSelectedIntoIt)
{
    const HPALETTE palette = make_palette(256);
    ASSERT_NE(palette, nullptr);
    const HDC with_palette = CreateCompatibleDC(nullptr);
    const HDC plain = CreateCompatibleDC(nullptr);
    const HGDIOBJ stock = GetStockObject(DEFAULT_PALETTE);
    const HPALETTE previous = SelectPalette(with_palette, palette, FALSE);
    vorta_win::clear_drawing_records();
    {
        DeviceContextObject dc_with_palette(with_palette);
        DeviceContextObject dc_plain(plain);
        DeviceContextObject dc_detached(nullptr);
        do_color_dialog_(dc_with_palette.get(), 1, 256, 0, 0);
        do_color_dialog_(dc_plain.get(), 2, 256, 0, 0);
        do_color_dialog_(dc_detached.get(), 3, 256, 0, 0);
        do_color_dialog_(nullptr, 4, 256, 0, 0);
    }
    const auto calls = vorta_colorpicker::calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].dc, with_palette);
    EXPECT_EQ(calls[0].palette_in_dc, palette);
    EXPECT_EQ(calls[1].dc, plain);
    EXPECT_EQ(calls[1].palette_in_dc, stock); // nothing selected: the stock palette
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(calls[i].dc, nullptr);
        EXPECT_EQ(calls[i].palette_in_dc, nullptr);
    }
    // The picker leaves the caller's context as it found it, and draws nothing into it.
    EXPECT_EQ(GetCurrentObject(with_palette, OBJ_PAL), palette);
    EXPECT_TRUE(vorta_win::drawing_records().empty());

    SelectPalette(with_palette, previous, FALSE);
    EXPECT_TRUE(DeleteDC(with_palette));
    EXPECT_TRUE(DeleteDC(plain));
    EXPECT_TRUE(DeleteObject(palette));
}

TEST_F(ColorPickerTest, InitColorDllIsCounted)
{
    const auto init = export_of<InitColorDllFn>(picker_, "InitColorDLL");
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(vorta_colorpicker::init_calls(), 0);
    init();
    init();
    EXPECT_EQ(vorta_colorpicker::init_calls(), 2);
    // The dialog entry point does not count as an initialisation.
    do_color_dialog_(nullptr, 0, 256, 0, 0);
    EXPECT_EQ(vorta_colorpicker::init_calls(), 2);
    ASSERT_TRUE(vorta_colorpicker::reset());
    EXPECT_EQ(vorta_colorpicker::init_calls(), 0);
}

TEST_F(ColorPickerTest, EachVariantLacksOneEntryPoint)
{
    const struct
    {
        const char* path;
        const char* missing;
        const char* present;
    } variants[] = {
        {PICKER_NO_INIT_PATH, "InitColorDLL", "DoColorDialog"},
        {PICKER_NO_DIALOG_PATH, "DoColorDialog", "InitColorDLL"},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.path);
        const HMODULE variant = LoadLibraryW(vorta_win::from_utf8(v.path).c_str());
        ASSERT_NE(variant, nullptr);
        EXPECT_NE(variant, picker_);
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(variant, v.missing), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
        ASSERT_NE(GetProcAddress(variant, v.present), nullptr);

        // The present entry point works, and is seen by the variant's own controls only.
        ASSERT_TRUE(vorta_colorpicker::queue_answer(17, variant));
        if (std::string(v.present) == "DoColorDialog") {
            EXPECT_EQ(export_of<DoColorDialogFn>(variant, v.present)(nullptr, 2, 256, 0, 0), 17);
            EXPECT_EQ(vorta_colorpicker::calls(variant).size(), 1u);
        } else {
            export_of<InitColorDllFn>(variant, v.present)();
            EXPECT_EQ(vorta_colorpicker::init_calls(variant), 1);
        }
        EXPECT_TRUE(vorta_colorpicker::calls().empty());
        EXPECT_EQ(vorta_colorpicker::init_calls(), 0);

        // Unloaded and loaded again, the module starts afresh.
        EXPECT_TRUE(FreeLibrary(variant));
        const HMODULE reloaded = LoadLibraryW(vorta_win::from_utf8(v.path).c_str());
        ASSERT_NE(reloaded, nullptr);
        EXPECT_TRUE(vorta_colorpicker::calls(reloaded).empty());
        EXPECT_EQ(vorta_colorpicker::init_calls(reloaded), 0);
        EXPECT_TRUE(FreeLibrary(reloaded));
    }
}

TEST_F(ColorPickerTest, SystemFolderDecidesWhichPickerTheBareNameFinds)
{
    // A machine whose system folder holds the picker without its dialog entry point.
    const std::string variant_folder = folder_of(PICKER_NO_DIALOG_PATH);
    vorta_win::set_system_folder(vorta_win::from_utf8(variant_folder));
    const HMODULE variant = LoadLibraryW(u"color.dll");
    ASSERT_NE(variant, nullptr);
    EXPECT_NE(variant, picker_);
    EXPECT_EQ(module_file(variant), std::string(PICKER_NO_DIALOG_PATH));
    EXPECT_EQ(GetProcAddress(variant, "DoColorDialog"), nullptr);
    EXPECT_TRUE(FreeLibrary(variant));

    // Without any picker there, the bare name finds none.
    vorta_win::set_system_folder(
        vorta_win::from_utf8(folder_of(variant_folder) + "/no-such-folder"));
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"color.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

} // namespace
