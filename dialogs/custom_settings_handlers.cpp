// The custom properties dialog's handlers: colour substitution, paper type, gamma, colour
// correction, bidirectional printing, help, Paper Config, Import and Export.
#include <string>

#include "advanced_definitions.h"
#include "afxdlgs.h"
#include "build_variant.h"
#include "custom_settings_dialog.h"
#include "detail_setting_dialog.h"
#include "dialog_state.h"
#include "hcreg.h"
#include "language.h"
#include "rasterpldef.h"
#include "working_file.h"

namespace {

// The colour picker's entry points.
using Init_Color_Dll = int (*)();
using Do_Color_Dialog = int (*)(CDC* dc, int current_index, int count, int reserved1,
                                int reserved2);

// An entry point of a loaded module, through the generic function pointer type.
template <typename Function> Function entry_point(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The picker's palette has 256 entries; entry 0 is never a choice (it is the named "Black").
constexpr int kPickerEntries = 256;

} // namespace

// ---- Colour substitution ----

// A close-up of a colour list takes the code of the chosen entry; "Other Colors" lets the user pick
// a colour in the colour picker first. Then the list shows the row's code again.
void CDlgCustomSettings::close_up(const Color_Row& row)
{
    // The row changes only while the definition has its capabilities and configuration (held
    // until the handler ends) and the row has its list and its item.
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities =
        m_definition ? m_definition->get_plotter_capabilities() : nullptr;
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        m_definition ? m_definition->get_plotter_configuration() : nullptr;
    CColorComboBox& box = this->*row.box;
    if (!capabilities || !configuration || !box.GetSafeHwnd() || !(this->*row.item))
        return;

    m_customColor = this->*row.custom_color;
    const int selection = box.GetCurSel();
    if (selection == CB_ERR)
        return;
    this->*row.color = static_cast<std::int32_t>(box.GetItemData(selection));
    if (selection == this->*row.other_item)
        choose_other_color(row);
    show_row_code(row);
    this->*row.custom_color = m_customColor;
}

// "Other Colors": the picker starts on the row's code; a new choice becomes the row's code, the
// swatch of its "Other Colors" entry and the dialog's working colour. Without the picker nothing
// changes.
void CDlgCustomSettings::choose_other_color(const Color_Row& row)
{
    std::int32_t& code = this->*row.color;
    load_color_picker();
    const int current = color_code_to_palette_index(code);
    const int chosen = run_color_picker(current);
    if (chosen > 0 && chosen < kPickerEntries && chosen != current) {
        code = color_index_table[chosen];
        (this->*row.box).m_otherColor = code;
        m_customColor = code;
    }
}

// color.dll once per dialog, by its bare name: the system's safe search (application folder, then
// system folder) decides where it comes from. A load that failed is tried again next time.
void CDlgCustomSettings::load_color_picker()
{
    if (m_hColorModule)
        return;
    m_hColorModule = LoadLibraryW(u"color.dll");
    if (m_hColorModule) {
        if (auto init = entry_point<Init_Color_Dll>(m_hColorModule, "InitColorDLL"))
            init();
    }
}

// The picker's answer for a start at `current_index`, on a memory device context that holds the
// dialogs' palette; 0 (no choice) without the picker or a device context.
int CDlgCustomSettings::run_color_picker(int current_index)
{
    auto pick =
        m_hColorModule ? entry_point<Do_Color_Dialog>(m_hColorModule, "DoColorDialog") : nullptr;
    if (!pick)
        return 0;
    CDC memory;
    CDC* window_dc = GetDC();
    const BOOL made = memory.CreateCompatibleDC(window_dc);
    ReleaseDC(window_dc);
    if (!made)
        return 0;
    CPalette* previous = dialog_palette ? memory.SelectPalette(dialog_palette, FALSE) : nullptr;
    const int chosen = pick(&memory, current_index, kPickerEntries, 0, 0);
    if (previous)
        memory.SelectPalette(previous, FALSE);
    memory.DeleteDC();
    return chosen;
}

// "Other Colors" always carries the row's last code, also after a named colour was chosen; a named
// code moves the selection to its name.
void CDlgCustomSettings::show_row_code(const Color_Row& row)
{
    CColorComboBox& box = this->*row.box;
    const std::int32_t code = this->*row.color;
    if (row.printed)
        box.SetItemData(this->*row.other_item,
                        static_cast<DWORD_PTR>(static_cast<std::uint32_t>(code)));
    select_color_code(box.GetSafeHwnd(), code);
}

void CDlgCustomSettings::OnCloseupCompare1()
{
    close_up(kColorRows[0]);
}
void CDlgCustomSettings::OnCloseupCompare2()
{
    close_up(kColorRows[1]);
}
void CDlgCustomSettings::OnCloseupCompare3()
{
    close_up(kColorRows[2]);
}
void CDlgCustomSettings::OnCloseupSwap1()
{
    close_up(kColorRows[3]);
}
void CDlgCustomSettings::OnCloseupSwap2()
{
    close_up(kColorRows[4]);
}
void CDlgCustomSettings::OnCloseupSwap3()
{
    close_up(kColorRows[5]);
}

namespace {

void set_check(CWnd& dialog, int id, BOOL checked)
{
    dialog.SendDlgItemMessage(id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void enable(CWnd& dialog, int id, BOOL on)
{
    if (CWnd* control = dialog.GetDlgItem(id))
        control->EnableWindow(on);
}

} // namespace

void CDlgCustomSettings::OnApplyRow1()
{
    m_bApplyRow1 = !m_bApplyRow1;
    set_check(*this, IDC_APPLY_ROW1, m_bApplyRow1);
    set_row_lists(0, m_bApplyRow1);
}
void CDlgCustomSettings::OnApplyRow2()
{
    m_bApplyRow2 = !m_bApplyRow2;
    set_check(*this, IDC_APPLY_ROW2, m_bApplyRow2);
    set_row_lists(1, m_bApplyRow2);
}
void CDlgCustomSettings::OnApplyRow3()
{
    m_bApplyRow3 = !m_bApplyRow3;
    set_check(*this, IDC_APPLY_ROW3, m_bApplyRow3);
    set_row_lists(2, m_bApplyRow3);
}

void CDlgCustomSettings::OnApplyColorConversion()
{
    m_bApplyColorConversion = !m_bApplyColorConversion;
    set_check(*this, IDC_APPLY_CONVERSION, m_bApplyColorConversion);
    enable_color_controls();
}

void CDlgCustomSettings::OnConvertAllToBlack()
{
    m_bConvertAllToBlack = !m_bConvertAllToBlack;
    set_check(*this, IDC_CONVERT_ALL_TO_BLACK, m_bConvertAllToBlack);
    if (m_bConvertAllToBlack) {
        for (int row = 0; row < 3; ++row)
            set_row_lists(row, FALSE);
        for (int id : {IDC_APPLY_ROW1, IDC_APPLY_ROW2, IDC_APPLY_ROW3})
            enable(*this, id, FALSE);
        return;
    }
    for (int id : {IDC_APPLY_ROW1, IDC_APPLY_ROW2, IDC_APPLY_ROW3})
        enable(*this, id, TRUE);
    enable_rows_by_apply();
}

void CDlgCustomSettings::OnBidirectional()
{
    m_nBidirectional = IsDlgButtonChecked(IDC_BIDIRECTIONAL) != 0 ? 1 : 0;
    UpdateData(TRUE);
    settings_saved = 0;
}

// ---- Paper type, gamma, colour correction ----

void CDlgCustomSettings::OnSelchangePaperType()
{
    const int selection = static_cast<int>(SendDlgItemMessage(IDC_PAPER_TYPE, CB_GETCURSEL, 0, 0));
    if (selection == CB_ERR)
        return;
    const std::int32_t current = current_paper_index();
    if (selection != current)
        store_current_record(current);
    (m_nCartridge != 0 ? m_nPaperKindPhoto : m_nPaperKindMatte) = selection;
    // Also when the same paper type is chosen again: it returns to its stored values.
    load_record(selection, m_resolution.x);
    show_gamma();
    m_nPrintModeRow = print_mode_row(selection);
    update_color_correction(true);
    show_bidirectional();
    settings_saved = 0;
}

void CDlgCustomSettings::OnSelchangeGamma()
{
    const int selection = static_cast<int>(SendDlgItemMessage(IDC_GAMMA, CB_GETCURSEL, 0, 0));
    if (selection != CB_ERR)
        m_nGamma = selection;
    settings_saved = 0;
}

void CDlgCustomSettings::OnSelchangeColorCorrect()
{
    const int selection =
        static_cast<int>(SendDlgItemMessage(IDC_COLOR_CORRECT, CB_GETCURSEL, 0, 0));
    if (selection != CB_ERR)
        m_nColorCorrect = selection;
}

// Drop-down lists without an edit field never send these; they are answered all the same.
void CDlgCustomSettings::OnEditchangePaperType()
{
    UpdateData(TRUE);
    settings_saved = 0;
}
void CDlgCustomSettings::OnEditupdatePaperType()
{
    UpdateData(TRUE);
    settings_saved = 0;
}
void CDlgCustomSettings::OnEditchangeGamma()
{
    UpdateData(TRUE);
    settings_saved = 0;
}
void CDlgCustomSettings::OnEditupdateGamma()
{
    UpdateData(TRUE);
    settings_saved = 0;
}
void CDlgCustomSettings::OnEditchangeColorCorrect()
{
    UpdateData(TRUE);
}
void CDlgCustomSettings::OnEditupdateColorCorrect()
{
    UpdateData(TRUE);
}

// ---- Help ----

void CDlgCustomSettings::OnHelp()
{
    _DoHtmlHelp(kLanguage.help_file, u"html/menu02", 0);
}

// F1 opens nothing in this dialog: the request is answered as handled.
BOOL CDlgCustomSettings::OnHelpInfo(HELPINFO*)
{
    return TRUE;
}

// ---- Paper Config ----

void CDlgCustomSettings::OnPaperConfig()
{
    CDlgDetailSetting dialog(nullptr);
    detail_values.default_row =
        default_row_index(current_paper_index(), m_resolution.x, m_nCartridge != 0, m_bColorMode);
    if (dialog.DoModal() == IDOK)
        settings_saved = 0;
}

// ---- Import and Export ----

void CDlgCustomSettings::OnImport()
{
    if (!working_file_path[0]) {
        show_error(IDS_NO_WORKING_FOLDER);
        return;
    }
    const CString filter = file_filter();
    const CString title = load_text(IDS_IMPORT_TITLE);
    CFileDialog dialog(TRUE, u"rz_", u"*.rz_", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter,
                       nullptr, 0, !kBuild.classic_file_dialogs);
    dialog.m_ofn.lpstrInitialDir = u"c:\\";
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();

    switch (check_import_path(path)) {
    case Import_Check::working_file:
        show_error(IDS_IMPORT_SELECTED_FILE);
        return;
    case Import_Check::wrong_name:
        show_error(IDS_IMPORT_FILE_KIND);
        return;
    case Import_Check::ok:
        break;
    }
    std::string text;
    switch (read_import_file(path, text)) {
    case Import_Read::cannot_read:
        show_error(IDS_IMPORT_CANNOT_READ);
        return;
    case Import_Read::too_large:
        show_error(IDS_IMPORT_INCORRECT);
        return;
    case Import_Read::ok:
        break;
    }
    if (!validate_definitions(text)) {
        show_error(IDS_IMPORT_INCORRECT);
        return;
    }
    // The bytes that were validated are what the working file receives; when that fails, the
    // store keeps its records and the working file its text.
    if (!write_working_text(text)) {
        show_error(IDS_IMPORT_WRITE_FAILED);
        return;
    }
    extract_all_records(text);
    // The working file now holds the text the store was filled from: OK may rewrite it again.
    m_keepWorkingFile = false;
    load_record(current_paper_index(), m_resolution.x);
    SendDlgItemMessage(IDC_GAMMA, CB_SETCURSEL, static_cast<WPARAM>(m_nGamma), 0);
    show_bidirectional();
}

void CDlgCustomSettings::OnExport()
{
    // The working file that could not be read at opening is what Export would copy; OK leaves it
    // as it is, so pushing OK cannot help.
    if (m_keepWorkingFile) {
        show_error(IDS_EXPORT_UNREADABLE);
        return;
    }
    if (!settings_saved) {
        // After an OK that could not save the definitions, OK again is no answer.
        show_error(definitions_save_failed ? IDS_EXPORT_SAVE_FAILED : IDS_EXPORT_NOT_SAVED);
        return;
    }
    if (!working_file_path[0]) {
        show_error(IDS_NO_WORKING_FOLDER);
        return;
    }
    const CString filter = file_filter();
    const CString title = load_text(IDS_EXPORT_TITLE);
    CFileDialog dialog(FALSE, u"rz_", kWorkingFileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       filter, nullptr, 0, !kBuild.classic_file_dialogs);
    dialog.m_ofn.lpstrInitialDir = u"c:\\";
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    switch (export_working_file(dialog.GetPathName())) {
    case Export_Result::temp_folder:
    case Export_Result::bad_folder:
        show_error(IDS_EXPORT_FOLDER);
        return;
    case Export_Result::copy_failed:
        show_error(IDS_EXPORT_COPY_FAILED);
        return;
    case Export_Result::copied:
        return;
    }
}
