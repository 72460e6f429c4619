// The custom properties dialog: construction, data exchange, message map, opening and OK.
#include "custom_settings_dialog.h"

#include <iterator>
#include <memory>

#include "advanced_definitions.h"
#include "build_variant.h"
#include "dialog_state.h"
#include "hpalette.h"
#include "language.h"
#include "print_mode_tables.h"
#include "print_setting_items.h"
#include "rasterpldef.h"
#include "working_file.h"

#define VORTA_COLOR_ROW(name, list, apply, printed)                                                \
    {                                                                                              \
        list, apply, u"RASTER_RGB_" #name "_IndexColor", printed, &CDlgCustomSettings::m_cb##name, \
            &CDlgCustomSettings::m_str##name, &CDlgCustomSettings::m_color##name,                  \
            &CDlgCustomSettings::m_otherItem##name, &CDlgCustomSettings::m_customColor##name,      \
            &CDlgCustomSettings::m_item##name                                                      \
    }
// In the order of the data exchange and of the opening: the screen colours, then the printed ones.
const CDlgCustomSettings::Color_Row CDlgCustomSettings::kColorRows[6] = {
    VORTA_COLOR_ROW(Compare1, IDC_COMPARE_COLOR1, IDC_APPLY_ROW1, false),
    VORTA_COLOR_ROW(Compare2, IDC_COMPARE_COLOR2, IDC_APPLY_ROW2, false),
    VORTA_COLOR_ROW(Compare3, IDC_COMPARE_COLOR3, IDC_APPLY_ROW3, false),
    VORTA_COLOR_ROW(Swap1, IDC_SWAP_COLOR1, IDC_APPLY_ROW1, true),
    VORTA_COLOR_ROW(Swap2, IDC_SWAP_COLOR2, IDC_APPLY_ROW2, true),
    VORTA_COLOR_ROW(Swap3, IDC_SWAP_COLOR3, IDC_APPLY_ROW3, true),
};
#undef VORTA_COLOR_ROW

namespace {

constexpr float kResolution360 = 360.0f;
constexpr float kResolution720 = 720.0f;

// Custom data that the dialog hands to an item, allocated as the build allocates host objects:
// in builds whose host allocator can fail, a failed allocation skips the item.
class Dialog_Long_Data : public HT_Std_Long_Custom_Data
{
    RASTER_HOST_OBJECT_ALLOCATION()
public:
    using HT_Std_Long_Custom_Data::HT_Std_Long_Custom_Data;
};
class Dialog_Boolean_Data : public HT_Std_Boolean_Custom_Data
{
    RASTER_HOST_OBJECT_ALLOCATION()
public:
    using HT_Std_Boolean_Custom_Data::HT_Std_Boolean_Custom_Data;
};

// Replaces an item's data with a new data object of the dialog's own (`Data` takes `value`);
// nothing when the item was not found or the object could not be made.
template <class Data, class Value>
void write_item(const HT_Smart_Pointer<HT_Custom_Config_Item>& item, Value value)
{
    if (!item)
        return;
    std::unique_ptr<Data> data(new Data(value));
    if (data)
        item->set_data(*data);
}
void write_long(const HT_Smart_Pointer<HT_Custom_Config_Item>& item, std::int32_t value)
{
    write_item<Dialog_Long_Data>(item, value);
}
void write_boolean(const HT_Smart_Pointer<HT_Custom_Config_Item>& item, BOOL value)
{
    write_item<Dialog_Boolean_Data>(item, value != 0);
}

// The custom data items of a paper setting: the row of the table the device reads them by, whose
// rows are in the order of Paper_Setting.
static_assert(kPrintSettingItemCount == kPaperSettingCount);
const Print_Setting_Item& paper_setting_items(Paper_Setting setting)
{
    return kPrintSettingItems[static_cast<std::size_t>(setting)];
}

constexpr const char16_t* kNamesEnd = nullptr;

// Adds the names of a value list to a list control, up to its first empty name.
template <std::size_t N> void add_names(HWND list, const char16_t* const (&names)[N])
{
    for (const char16_t* name : names) {
        if (name == kNamesEnd || !name[0])
            break;
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
}

} // namespace

CDlgCustomSettings::CDlgCustomSettings(HT_Smart_Pointer<HT_RASTER_Plotter_Definition> definition,
                                       CWnd* parent)
    : CDialog(IDD, parent), m_hColorModule(nullptr), m_bApplyColorConversion(FALSE),
      m_bConvertAllToBlack(FALSE), m_bApplyRow1(FALSE), m_bApplyRow2(FALSE), m_bApplyRow3(FALSE),
      m_colorCompare1(0), m_otherItemCompare1(0), m_colorCompare2(0), m_otherItemCompare2(0),
      m_colorCompare3(0), m_otherItemCompare3(0), m_colorSwap1(0), m_otherItemSwap1(0),
      m_colorSwap2(0), m_otherItemSwap2(0), m_colorSwap3(0), m_otherItemSwap3(0),
      m_bColorMode(TRUE), m_nColorCorrect(0), m_nGamma(0), m_nPaperKindMatte(0),
      m_nPaperKindPhoto(0), m_nBidirectional(0), m_nCartridge(0), m_nColor4Mode(0), m_nDeviceId(0),
      m_bResolution720(FALSE), m_nPrintModeRow(0),
      m_bColorCorrectAllowed(FALSE), m_resolution{0, 0}, m_customColor(-1),
      m_customColorCompare1(-1), m_customColorCompare2(-1), m_customColorCompare3(-1),
      m_customColorSwap1(-1), m_customColorSwap2(-1), m_customColorSwap3(-1),
      m_definition(std::move(definition))
{
    const CString white = load_text(IDS_COLOR_WHITE);
    for (const Color_Row& row : kColorRows)
        this->*row.text = white;
}

CDlgCustomSettings::~CDlgCustomSettings()
{
    // The item references go in reverse declaration order, then the definition; the colour
    // picker module stays loaded (other dialogs of the process may use it).
    Item* const items[] = {&m_itemRollTensionMode, &m_itemPlatenGapMode,
                           &m_itemPageDryingTime,  &m_itemColor4Mode,
                           &m_itemCartrigeOpt,     &m_itemVacuumIndex,
                           &m_itemPaperThick,      &m_itemInkDensity,
                           &m_itemFeedOffset,      &m_itemColorCorrectMode,
                           &m_itemBothSideProcess, &m_itemPaperKindPhoto,
                           &m_itemPaperKindMatte,  &m_itemGammaMode,
                           &m_itemDeviceId,        &m_itemSwap3,
                           &m_itemSwap2,           &m_itemSwap1,
                           &m_itemCompare3,        &m_itemCompare2,
                           &m_itemCompare1,        &m_itemConvertColor3,
                           &m_itemConvertColor2,   &m_itemConvertColor1,
                           &m_itemDraw2Black,      &m_itemChangeColor};
    for (Item* item : items)
        item->release();
    m_definition.release();
}

BOOL CDlgCustomSettings::Create(LPCWSTR, LPCWSTR, DWORD, const RECT&, CWnd* parent, UINT,
                                CCreateContext*)
{
    return CDialog::Create(IDD, parent);
}

BOOL CDlgCustomSettings::PreCreateWindow(CREATESTRUCTW& cs)
{
    return CWnd::PreCreateWindow(cs);
}

INT_PTR CDlgCustomSettings::DoModal()
{
    return CDialog::DoModal();
}

BEGIN_MESSAGE_MAP(CDlgCustomSettings, CDialog)
ON_BN_CLICKED(IDC_HELP_BUTTON, &CDlgCustomSettings::OnHelp)
ON_WM_HELPINFO()
ON_BN_CLICKED(IDC_APPLY_CONVERSION, &CDlgCustomSettings::OnApplyColorConversion)
ON_BN_CLICKED(IDC_CONVERT_ALL_TO_BLACK, &CDlgCustomSettings::OnConvertAllToBlack)
ON_BN_CLICKED(IDC_APPLY_ROW1, &CDlgCustomSettings::OnApplyRow1)
ON_BN_CLICKED(IDC_APPLY_ROW2, &CDlgCustomSettings::OnApplyRow2)
ON_BN_CLICKED(IDC_APPLY_ROW3, &CDlgCustomSettings::OnApplyRow3)
ON_CBN_CLOSEUP(IDC_COMPARE_COLOR1, &CDlgCustomSettings::OnCloseupCompare1)
ON_CBN_CLOSEUP(IDC_COMPARE_COLOR2, &CDlgCustomSettings::OnCloseupCompare2)
ON_CBN_CLOSEUP(IDC_COMPARE_COLOR3, &CDlgCustomSettings::OnCloseupCompare3)
ON_CBN_CLOSEUP(IDC_SWAP_COLOR1, &CDlgCustomSettings::OnCloseupSwap1)
ON_CBN_CLOSEUP(IDC_SWAP_COLOR2, &CDlgCustomSettings::OnCloseupSwap2)
ON_CBN_CLOSEUP(IDC_SWAP_COLOR3, &CDlgCustomSettings::OnCloseupSwap3)
ON_CBN_EDITCHANGE(IDC_COLOR_CORRECT, &CDlgCustomSettings::OnEditchangeColorCorrect)
ON_CBN_EDITUPDATE(IDC_COLOR_CORRECT, &CDlgCustomSettings::OnEditupdateColorCorrect)
ON_CBN_SELCHANGE(IDC_COLOR_CORRECT, &CDlgCustomSettings::OnSelchangeColorCorrect)
ON_CBN_EDITCHANGE(IDC_GAMMA, &CDlgCustomSettings::OnEditchangeGamma)
ON_CBN_EDITUPDATE(IDC_GAMMA, &CDlgCustomSettings::OnEditupdateGamma)
ON_CBN_SELCHANGE(IDC_GAMMA, &CDlgCustomSettings::OnSelchangeGamma)
ON_CBN_EDITCHANGE(IDC_PAPER_TYPE, &CDlgCustomSettings::OnEditchangePaperType)
ON_CBN_EDITUPDATE(IDC_PAPER_TYPE, &CDlgCustomSettings::OnEditupdatePaperType)
ON_CBN_SELCHANGE(IDC_PAPER_TYPE, &CDlgCustomSettings::OnSelchangePaperType)
ON_BN_CLICKED(IDC_PAPER_CONFIG, &CDlgCustomSettings::OnPaperConfig)
ON_BN_CLICKED(IDC_EXPORT, &CDlgCustomSettings::OnExport)
ON_BN_CLICKED(IDC_IMPORT, &CDlgCustomSettings::OnImport)
ON_BN_CLICKED(IDC_BIDIRECTIONAL, &CDlgCustomSettings::OnBidirectional)
END_MESSAGE_MAP()

void CDlgCustomSettings::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_APPLY_CONVERSION, m_bApplyColorConversion);
    DDX_Check(pDX, IDC_CONVERT_ALL_TO_BLACK, m_bConvertAllToBlack);
    DDX_Check(pDX, IDC_APPLY_ROW1, m_bApplyRow1);
    DDX_Check(pDX, IDC_APPLY_ROW2, m_bApplyRow2);
    DDX_Check(pDX, IDC_APPLY_ROW3, m_bApplyRow3);
    for (const Color_Row& row : kColorRows) {
        DDX_Control(pDX, row.list_id, this->*row.box);
        DDX_CBString(pDX, row.list_id, this->*row.text);
    }
    DDX_CBString(pDX, IDC_COLOR_CORRECT, m_strColorCorrect);
    DDX_CBString(pDX, IDC_GAMMA, m_strGamma);
    DDX_CBString(pDX, IDC_PAPER_TYPE, m_strPaperType);
    // A colour that is no named colour but one of the picker's shows as the swatch of "Other
    // Colors". Entry 0 is not searched: it is black, whose code is the named "Black".
    for (const Color_Row& row : kColorRows) {
        const std::int32_t code = this->*row.color;
        if (is_named_color_code(code))
            continue;
        for (int i = 1; i < 256; ++i) {
            if (color_index_table[i] == code) {
                (this->*row.box).m_otherColor = code;
                break;
            }
        }
    }
}

// ---- Opening ----

BOOL CDlgCustomSettings::OnInitDialog()
{
    open_definitions();
    m_customColor = -1;
    CDialog::OnInitDialog();
    make_dialog_palette();

    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        m_definition ? m_definition->get_plotter_configuration() : nullptr;
    HT_Smart_Pointer<HT_ResColorMem_Configuration> res_color_mem =
        configuration ? configuration->get_res_color_mem_configuration() : nullptr;
    if (res_color_mem) {
        const long colors = res_color_mem->get_color_count();
        m_bColorMode = colors == 4 || colors == 256;
        m_resolution = {res_color_mem->get_x_resolution(), res_color_mem->get_y_resolution()};
    }

    Item* const conversion_items[] = {
        &m_itemChangeColor,   &m_itemDraw2Black, &m_itemConvertColor1, &m_itemConvertColor2,
        &m_itemConvertColor3, &m_itemCompare1,   &m_itemCompare2,      &m_itemCompare3,
        &m_itemSwap1,         &m_itemSwap2,      &m_itemSwap3};
    for (Item* item : conversion_items)
        item->release();

    read_color_rows();
    read_check_boxes();
    enable_color_controls();

    m_nDeviceId = read_checked_item(u"Device_ID", m_itemDeviceId, 0);
    m_nCartridge = read_checked_item(u"CartrigeOpt", m_itemCartrigeOpt, 0);
    m_nColor4Mode = read_checked_item(u"Color4Mode", m_itemColor4Mode, 0);
    m_nPaperKindMatte =
        read_checked_item(m_bColorMode ? u"PaperKindMode_mk_color" : u"PaperKindMode_mk_mono",
                          m_itemPaperKindMatte, 0);
    m_nPaperKindPhoto =
        read_checked_item(m_bColorMode ? u"PaperKindMode_pk_color" : u"PaperKindMode_pk_mono",
                          m_itemPaperKindPhoto, 0);
    fill_paper_types();

    m_bResolution720 = m_resolution.x != kResolution360;
    m_nPrintModeRow = print_mode_row(current_paper_index());
    m_nColorCorrect = read_checked_item(u"ColorCorrectMode", m_itemColorCorrectMode, 0);
    update_color_correction(false);

    SetDlgItemText(IDC_QUALITY_SELECTION, m_resolution.x == kResolution360
                                              ? kLanguage.quality_fast
                                              : kLanguage.quality_high);
    read_resolution_settings();
    detail_values.default_row =
        default_row_index(current_paper_index(), m_resolution.x, m_nCartridge != 0, m_bColorMode);

    UpdateData(FALSE);
    // What each colour list shows now, so that OK can tell a list the user left alone.
    for (int i = 0; i < 6; ++i)
        m_openSelection[i] = (this->*kColorRows[i].box).GetCurSel();
    return TRUE;
}

// The working file into the record store: read it, or write the defaults where it is missing or
// damaged. A working file that exists but cannot be read is reported and left as it is, also by
// OK: it may hold the records of every paper, which no text built from the defaults may replace.
// A temporary folder that cannot be used leaves the dialog on the defaults in memory.
void CDlgCustomSettings::open_definitions()
{
    const Working_File_State state =
        locate_working_file() ? read_working_file() : Working_File_State::no_folder;
    m_keepWorkingFile = state == Working_File_State::unreadable;
    if (state == Working_File_State::invalid)
        show_error(IDS_DEFINITIONS_INCORRECT);
    else if (state == Working_File_State::unreadable)
        show_error(IDS_DEFINITIONS_UNREADABLE);
    if (state != Working_File_State::valid)
        build_default_definitions();
    if (state == Working_File_State::missing || state == Working_File_State::invalid)
        write_working_file();
    extract_all_records(definitions_text);
}

// On a 256-colour display: the host's 6 x 6 x 6 cube in entries 10 to 225 and 20 greys in 226 to
// 245 over the system palette, made into the dialogs' palette once per process.
void CDlgCustomSettings::make_dialog_palette()
{
    struct Log_Palette_256
    {
        WORD version;
        WORD entries;
        PALETTEENTRY entry[256];
    } log_palette{};
    log_palette.version = 0x300;
    log_palette.entries = 256;

    CDC screen;
    if (!screen.CreateCompatibleDC(nullptr))
        return;
    const UINT read = GetSystemPaletteEntries(screen.GetSafeHdc(), 0, 256, log_palette.entry);
    screen.DeleteDC();
    if (read < 256)
        return;

    HT_Color_Cube cube(HT_Int_RGB{2, 2, 2}, 1.0f, 0);
    cube.set_levels(HT_Int_RGB{6, 6, 6});
    cube.validate();
    cube.set_start_index(10);
    HT_Palette* palette = new HT_Palette;
    palette->install(cube);
    const int greys = 236 - cube.entries();
    for (int k = 0; k < greys; ++k) {
        const auto v = static_cast<std::uint8_t>(255 * k / (greys - 1));
        HT_RGBA& entry = kBuild.inline_palette_entries ? palette->entry_inline(226 + k)
                                                       : palette->entry_helper(226 + k);
        entry = HT_RGBA{v, v, v, 255};
    }
    for (int i = 10; i <= 225 + greys; ++i) {
        const HT_RGBA& entry = palette->entry(i);
        log_palette.entry[i] = PALETTEENTRY{entry.r, entry.g, entry.b, PC_NOCOLLAPSE};
    }
    if (!dialog_palette) {
        CPalette* made = new CPalette;
        if (made->CreatePalette(reinterpret_cast<LPLOGPALETTE>(&log_palette)))
            dialog_palette = made;
        else
            delete made;
    }
    delete palette;
}

CDlgCustomSettings::Item CDlgCustomSettings::find_item(const char16_t* key) const
{
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        m_definition ? m_definition->get_plotter_configuration() : nullptr;
    HT_Smart_Pointer<HT_Custom_Configurations> items =
        configuration ? configuration->get_custom_configuration() : nullptr;
    return items ? items->find(key) : nullptr;
}

std::int32_t CDlgCustomSettings::read_checked_item(const char16_t* key, Item& reference,
                                                   std::int32_t fallback)
{
    reference = find_item(key);
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities =
        m_definition ? m_definition->get_plotter_capabilities() : nullptr;
    HT_Smart_Pointer<HT_Custom_Capabilities> custom =
        capabilities ? capabilities->get_custom_capabilities() : nullptr;
    if (!reference || !custom || !custom->find(key))
        return fallback;
    std::int32_t value = 0;
    return reference->get_long_value(value) ? value : fallback;
}

void CDlgCustomSettings::read_color_rows()
{
    const CString white = load_text(IDS_COLOR_WHITE);
    for (const Color_Row& row : kColorRows) {
        CColorComboBox& box = this->*row.box;
        this->*row.other_item = 0;
        this->*row.text = white;
        m_customColor = -1;
        box.m_otherColor = -1;
        box.EnableWindow(FALSE);
        Item item = find_item(row.key);
        if (item) {
            box.EnableWindow(TRUE);
            this->*row.item = item;
            std::int32_t code = 0;
            item->get_long_value(code);
            this->*row.color = code;
            if (row.printed)
                fill_swap_color_combo(box.GetSafeHwnd(), code, this->*row.text);
            else
                fill_compare_color_combo(box.GetSafeHwnd(), code, this->*row.text);
            this->*row.other_item = 8;
        }
        this->*row.custom_color = m_customColor;
    }
}

void CDlgCustomSettings::read_check_boxes()
{
    struct Check
    {
        const char16_t* key;
        BOOL CDlgCustomSettings::*value;
        Item CDlgCustomSettings::*item;
    };
    static const Check kChecks[] = {
        {u"RASTER_ChangeColor", &CDlgCustomSettings::m_bApplyColorConversion,
         &CDlgCustomSettings::m_itemChangeColor},
        {u"RASTER_Draw2Black", &CDlgCustomSettings::m_bConvertAllToBlack,
         &CDlgCustomSettings::m_itemDraw2Black},
        {u"RASTER_ConvertColor1", &CDlgCustomSettings::m_bApplyRow1,
         &CDlgCustomSettings::m_itemConvertColor1},
        {u"RASTER_ConvertColor2", &CDlgCustomSettings::m_bApplyRow2,
         &CDlgCustomSettings::m_itemConvertColor2},
        {u"RASTER_ConvertColor3", &CDlgCustomSettings::m_bApplyRow3,
         &CDlgCustomSettings::m_itemConvertColor3},
    };
    for (const Check& check : kChecks) {
        Item item = find_item(check.key);
        if (!item)
            continue;
        this->*check.item = item;
        bool value = false;
        std::int32_t number = 0;
        if (item->get_boolean_value(value))
            this->*check.value = value ? TRUE : FALSE;
        else if (item->get_long_value(number))
            this->*check.value = number != 0;
    }
}

void CDlgCustomSettings::set_row_lists(int row, BOOL enable)
{
    const int lists[3][2] = {{IDC_COMPARE_COLOR1, IDC_SWAP_COLOR1},
                             {IDC_COMPARE_COLOR2, IDC_SWAP_COLOR2},
                             {IDC_COMPARE_COLOR3, IDC_SWAP_COLOR3}};
    for (int id : lists[row])
        if (CWnd* list = GetDlgItem(id))
            list->EnableWindow(enable);
}

void CDlgCustomSettings::enable_rows_by_apply()
{
    const BOOL apply[3] = {m_bApplyRow1, m_bApplyRow2, m_bApplyRow3};
    for (int row = 0; row < 3; ++row)
        set_row_lists(row, apply[row] != 0);
}

void CDlgCustomSettings::enable_color_controls()
{
    auto enable = [this](int id, BOOL on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on);
    };
    if (!m_bApplyColorConversion) {
        for (int row = 0; row < 3; ++row)
            set_row_lists(row, FALSE);
        enable(IDC_CONVERT_ALL_TO_BLACK, FALSE);
        for (int id : {IDC_APPLY_ROW1, IDC_APPLY_ROW2, IDC_APPLY_ROW3})
            enable(id, FALSE);
        return;
    }
    enable(IDC_CONVERT_ALL_TO_BLACK, TRUE);
    if (m_bConvertAllToBlack) {
        for (int id : {IDC_APPLY_ROW1, IDC_APPLY_ROW2, IDC_APPLY_ROW3})
            enable(id, FALSE);
        for (int row = 0; row < 3; ++row)
            set_row_lists(row, FALSE);
        return;
    }
    for (int id : {IDC_APPLY_ROW1, IDC_APPLY_ROW2, IDC_APPLY_ROW3})
        enable(id, TRUE);
    enable_rows_by_apply();
}

void CDlgCustomSettings::fill_paper_types()
{
    HWND list = GetDlgItem(IDC_PAPER_TYPE) ? GetDlgItem(IDC_PAPER_TYPE)->GetSafeHwnd() : nullptr;
    if (!list)
        return;
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    if (m_nCartridge != 0) {
        // Photo black ink offers no paper types: the selection selects nothing in the empty list.
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(m_nPaperKindPhoto), 0);
        return;
    }
    if (m_bColorMode)
        add_names(list, kLanguage.color_paper_types);
    else
        add_names(list, kLanguage.mono_paper_types);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(m_nPaperKindMatte), 0);
}

// The colour-correction list is offered in colour mode with photo black ink, or with matte black
// ink for a paper whose print mode takes the user's colour correction. A paper kind outside the
// table (only a configuration written elsewhere can hold one) is not offered the list.
void CDlgCustomSettings::update_color_correction(bool reset_list)
{
    m_bColorCorrectAllowed = FALSE;
    if (m_bColorMode) {
        if (m_nCartridge != 0) {
            m_bColorCorrectAllowed = TRUE;
        } else {
            const Print_Mode_Row* row =
                find_print_mode_row(Print_Mode_Table::matte_black_color, m_nPrintModeRow);
            m_bColorCorrectAllowed = row && row->color_correction_mode == kUserColorCorrection;
        }
    }
    CWnd* list = GetDlgItem(IDC_COLOR_CORRECT);
    if (!list)
        return;
    if (m_bColorCorrectAllowed || reset_list)
        list->SendMessage(CB_RESETCONTENT);
    if (m_bColorCorrectAllowed) {
        add_names(list->GetSafeHwnd(), kLanguage.color_correction_names);
        list->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_nColorCorrect));
    }
    list->EnableWindow(m_bColorCorrectAllowed);
}

// The nine settings of the current resolution; the other resolution's items are not read.
void CDlgCustomSettings::read_resolution_settings()
{
    const bool at_360 = m_resolution.x == kResolution360;
    for (Paper_Setting setting : kItemOrder)
        value_of(setting) = read_checked_item(paper_setting_items(setting).key(at_360),
                                              item_of(setting), facts(setting).absent);
    show_gamma();
    show_bidirectional();
}

// ---- OK and Cancel ----

void CDlgCustomSettings::OnOK()
{
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        m_definition ? m_definition->get_plotter_configuration() : nullptr;
    if (!UpdateData(TRUE))
        return;

    // A list the user left alone keeps the code read at open, also one that is no named colour
    // (the list can only show such a code as "White" or "Other Colors"); a list the user changed
    // gives the code of its entry.
    for (int i = 0; i < 6; ++i) {
        const Color_Row& row = kColorRows[i];
        CColorComboBox& box = this->*row.box;
        const int selection = box.GetCurSel();
        std::int32_t code = this->*row.color;
        if (selection != m_openSelection[i])
            code = selection == CB_ERR ? -1 : static_cast<std::int32_t>(box.GetItemData(selection));
        write_long(this->*row.item, code);
    }
    write_boolean(m_itemChangeColor, m_bApplyColorConversion);
    write_boolean(m_itemDraw2Black, m_bConvertAllToBlack);
    write_boolean(m_itemConvertColor1, m_bApplyRow1);
    write_boolean(m_itemConvertColor2, m_bApplyRow2);
    write_boolean(m_itemConvertColor3, m_bApplyRow3);
    write_long(m_itemDeviceId, m_nDeviceId);
    write_long(m_itemPaperKindMatte, m_nPaperKindMatte);
    write_long(m_itemPaperKindPhoto, m_nPaperKindPhoto);
    write_setting(Paper_Setting::gamma);
    write_long(m_itemColorCorrectMode, m_nColorCorrect);
    write_setting(Paper_Setting::bidirectional);
    write_long(m_itemCartrigeOpt, m_nCartridge);
    write_long(m_itemColor4Mode, m_nColor4Mode);
    write_paper_settings();

    store_current_record(current_paper_index());
    // A working file that could not be read at opening is not rewritten (its reader was told).
    const bool saved = !m_keepWorkingFile && compose_definitions_text() && write_working_file();

    // The other resolution's items take the stored record of the same paper type there. Where the
    // store has none (photo black ink, a paper kind outside its list) they stay as they were.
    const bool at_360 = m_resolution.x == kResolution360;
    const float other = at_360 ? kResolution720 : kResolution360;
    if (m_nCartridge == 0 && find_record_text(other, 0, m_nPaperKindMatte, m_bColorMode) &&
        load_record(m_nPaperKindMatte, other)) {
        for (Paper_Setting setting : kRetargetOrder) {
            Item& item = item_of(setting);
            item.release();
            item = find_item(paper_setting_items(setting).key(!at_360));
        }
        for (Paper_Setting setting : kItemOrder)
            write_setting(setting);
    }

    // Export copies the working file: it is permitted only once that file holds what was confirmed.
    settings_saved = saved ? 1 : 0;
    definitions_save_failed = saved ? 0 : 1;
    // The items are written and the dialog ends with OK all the same; the user learns that the
    // per-paper settings did not reach the working file.
    if (!saved && !m_keepWorkingFile)
        show_error(IDS_DEFINITIONS_NOT_SAVED);
    EndDialog(IDOK);
}

void CDlgCustomSettings::OnCancel()
{
    settings_saved = 0;
    CDialog::OnCancel();
}

// ---- Shared helpers ----

// Each row in its setting's place, and a value member exactly where detail_values holds none.
constexpr bool CDlgCustomSettings::setting_members_agree()
{
    for (std::size_t i = 0; i < kPaperSettingCount; ++i) {
        const Setting_Members& members = kSettingMembers[i];
        if (static_cast<std::size_t>(members.setting) != i ||
            (members.value == nullptr) != (facts(members.setting).detail != nullptr))
            return false;
    }
    return true;
}

CDlgCustomSettings::Item& CDlgCustomSettings::item_of(Paper_Setting setting)
{
    static_assert(setting_members_agree());
    return this->*kSettingMembers[static_cast<std::size_t>(setting)].item;
}

std::int32_t& CDlgCustomSettings::value_of(Paper_Setting setting)
{
    const Setting_Members& members = kSettingMembers[static_cast<std::size_t>(setting)];
    return members.value != nullptr ? this->*members.value : detail_values.*facts(setting).detail;
}

// A setting's value into the item its per-resolution reference holds.
void CDlgCustomSettings::write_setting(Paper_Setting setting)
{
    write_long(item_of(setting), value_of(setting));
}

// The seven paper configuration values into the items the per-resolution references hold.
void CDlgCustomSettings::write_paper_settings()
{
    for (Paper_Setting setting : kPaperConfigSettings)
        write_setting(setting);
}

PaperRecordValues CDlgCustomSettings::shown_record()
{
    PaperRecordValues record{};
    for (const Paper_Setting_Facts& row : kPaperSettings)
        record.*row.record = value_of(row.setting);
    return record;
}

std::int32_t CDlgCustomSettings::current_paper_index() const
{
    return m_nCartridge != 0 ? m_nPaperKindPhoto : m_nPaperKindMatte;
}

// The paper kind comes from the host's configuration and may hold anything: it is checked against
// the papers of the largest print-mode table before the multiplication, so that no value can
// overflow the row.
std::int32_t CDlgCustomSettings::print_mode_row(std::int32_t paper_index) const
{
    const std::size_t papers = print_mode_table(Print_Mode_Table::matte_black_color).size() / 2;
    if (paper_index < 0 || static_cast<std::size_t>(paper_index) >= papers)
        return kNoPrintModeRow;
    return 2 * paper_index + (m_bResolution720 ? 1 : 0);
}

bool CDlgCustomSettings::store_current_record(std::int32_t paper_index)
{
    const PaperRecordValues v = shown_record();
    return store_record_values(paper_index, m_resolution.x, m_nCartridge, v.gamma, v.bothway,
                               v.inkdensity, v.feedoffset, v.vacuum, v.rolltension, v.paperthick,
                               v.gap, v.pagedrying, m_bColorMode) != 0;
}

bool CDlgCustomSettings::load_record(std::int32_t paper_index, float resolution)
{
    // Read into a copy first, so that a record that cannot be read completely changes nothing.
    PaperRecordValues v = shown_record();
    if (!load_record_values(paper_index, resolution, m_nCartridge, v.gamma, v.bothway, v.inkdensity,
                            v.feedoffset, v.vacuum, v.rolltension, v.paperthick, v.gap,
                            v.pagedrying, m_bColorMode))
        return false;
    for (const Paper_Setting_Facts& row : kPaperSettings)
        value_of(row.setting) = v.*row.record;
    return true;
}

void CDlgCustomSettings::show_gamma()
{
    CWnd* list = GetDlgItem(IDC_GAMMA);
    if (!list)
        return;
    list->SendMessage(CB_RESETCONTENT);
    add_names(list->GetSafeHwnd(), kLanguage.gamma_names);
    list->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_nGamma));
}

// The check box shows 0 and 1; any other value leaves it as it is.
void CDlgCustomSettings::show_bidirectional()
{
    if (m_nBidirectional == 0 || m_nBidirectional == 1)
        SendDlgItemMessage(IDC_BIDIRECTIONAL, BM_SETCHECK,
                           m_nBidirectional ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CDlgCustomSettings::show_error(UINT text_id)
{
    MessageBox(load_text(text_id), load_text(IDS_CUSTOM_ERROR_TITLE), MB_OK | MB_ICONERROR);
}

CString CDlgCustomSettings::load_text(UINT id) const
{
    CString text;
    text.LoadString(id);
    return text;
}

CString CDlgCustomSettings::file_filter() const
{
    if constexpr (kBuild.filter_is_finished_text)
        return load_text(IDS_FILTER_TEXT);
    CString filter;
    filter.Format(load_text(IDS_FILTER_FORMAT), static_cast<const char16_t*>(kWorkingFileName));
    return filter;
}
