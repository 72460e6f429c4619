// The "Paper Config" dialog.
//
// The value members always hold the last accepted value of each setting; the controls show them.
// Sliders and edits follow each other: a slider that is drawn or released writes its position into
// its edit, and an edit whose text changes (EN_UPDATE) is checked, corrected in place and moves its
// slider. Setting an edit's text raises its EN_UPDATE, so every text the dialog writes passes the
// same check. detail_values is read when the dialog opens and written only by OK.
#include "detail_setting_dialog.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "default_settings_table.h"
#include "dialog_state.h"
#include "language.h"
#include "paper_settings.h"

namespace {

struct Value_Range
{
    int low;
    int high;
};

// The ranges the dialog offers. The slider ranges, the edits' corrections and the clamping of the
// values it is handed all use these.
constexpr Value_Range kDensityRange{-50, 50};
constexpr Value_Range kDryingRange{0, 60};
constexpr Value_Range kFeedRange{-70, 70};
constexpr Value_Range kThicknessRange{1, 15};
constexpr Value_Range kSuctionRange{0, 4};

// The names of the two lists, in list order, from the language data.
std::span<const char16_t* const> roll_tension_names()
{
    return kLanguage.roll_tension_names;
}
std::span<const char16_t* const> platen_gap_names()
{
    return kLanguage.platen_gap_names;
}
constexpr Value_Range list_range(std::size_t count)
{
    return {0, static_cast<int>(count) - 1};
}

int clamp_to(int value, Value_Range range)
{
    return std::clamp(value, range.low, range.high);
}

bool is_digit(WCHAR c)
{
    return c >= u'0' && c <= u'9';
}

CString decimal(int value)
{
    CString text;
    text.Format(u"%d", value);
    return text;
}

// The digits of `text` from `first` on, read as a decimal number. The edits hold at most three
// characters, but a longer text must not overflow: the number stops growing past any limit.
long long read_digits(const CString& text, int first)
{
    constexpr long long kSaturation = 1000000000LL;
    long long value = 0;
    for (int i = first; i < text.GetLength(); ++i)
        value = std::min(value * 10 + (text.GetAt(i) - u'0'), kSaturation);
    return value;
}

void setup_slider(CSliderCtrl& slider, Value_Range range, int tick_frequency, int position)
{
    slider.SetRange(range.low, range.high);
    slider.SetTicFreq(tick_frequency);
    slider.SetPageSize(1);
    slider.SetPos(position);
}

// Empties a list, inserts the names at positions 0, 1, 2 ... (up to a missing name) and selects
// row `selection`.
void fill_list(HWND dialog, int id, std::span<const char16_t* const> names, int selection)
{
    ::SendDlgItemMessageW(dialog, id, CB_RESETCONTENT, 0, 0);
    for (std::size_t i = 0; i < names.size() && names[i] != nullptr; ++i)
        ::SendDlgItemMessageW(dialog, id, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(names[i]));
    ::SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

// The value member of each setting the dialog edits.
struct Setting_Member
{
    Paper_Setting setting;
    int CDlgDetailSetting::*value;
};
constexpr Setting_Member kSettingMembers[] = {
    {Paper_Setting::roll_tension, &CDlgDetailSetting::m_nBackTension},
    {Paper_Setting::feed_adjustment, &CDlgDetailSetting::m_nFeedAdjustment},
    {Paper_Setting::color_density, &CDlgDetailSetting::m_nColorDensity},
    {Paper_Setting::drying_time, &CDlgDetailSetting::m_nDryingTime},
    {Paper_Setting::paper_thickness, &CDlgDetailSetting::m_nPaperThickness},
    {Paper_Setting::paper_suction, &CDlgDetailSetting::m_nPaperSuction},
    {Paper_Setting::platen_gap, &CDlgDetailSetting::m_nPlatenGap},
};

constexpr bool one_member_per_setting()
{
    if (std::size(kSettingMembers) != kPaperConfigSettings.size())
        return false;
    for (Paper_Setting setting : kPaperConfigSettings) {
        std::size_t members = 0;
        for (const Setting_Member& member : kSettingMembers)
            members += member.setting == setting;
        if (members != 1)
            return false;
    }
    return true;
}
static_assert(one_member_per_setting(), "one value member per paper configuration setting");

} // namespace

// One numeric edit and what its EN_UPDATE check needs.
struct CDlgDetailSetting::Numeric_Edit
{
    int id;
    CString CDlgDetailSetting::*text;
    int CDlgDetailSetting::*value;
    CSliderCtrl CDlgDetailSetting::*slider; // null: no slider
    Value_Range range;
    bool accepts_sign; // a leading "+" or "-" is part of the number
    bool moves_caret;  // the caret goes to the end of an accepted text
};

CDlgDetailSetting::CDlgDetailSetting(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgDetailSetting::~CDlgDetailSetting() = default;

INT_PTR CDlgDetailSetting::DoModal()
{
    return CDialog::DoModal();
}

void CDlgDetailSetting::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FEED_ADJUSTMENT_EDIT, m_strFeedAdjustment);
    DDV_MaxChars(pDX, m_strFeedAdjustment, 3);
    DDX_Text(pDX, IDC_DRYING_TIME_EDIT, m_strDryingTime);
    DDV_MaxChars(pDX, m_strDryingTime, 2);
    DDX_Text(pDX, IDC_PAPER_THICKNESS_EDIT, m_strPaperThickness);
    DDV_MaxChars(pDX, m_strPaperThickness, 2);
    DDX_CBString(pDX, IDC_BACK_TENSION, m_strBackTension);
    DDX_CBString(pDX, IDC_PLATEN_GAP, m_strPlatenGap);
    DDX_Control(pDX, IDC_COLOR_DENSITY_SLIDER, m_sliderColorDensity);
    DDX_Control(pDX, IDC_DRYING_TIME_SLIDER, m_sliderDryingTime);
    DDX_Control(pDX, IDC_FEED_ADJUSTMENT_SLIDER, m_sliderFeedAdjustment);
    DDX_Control(pDX, IDC_PAPER_SUCTION_SLIDER, m_sliderPaperSuction);
    DDX_Text(pDX, IDC_COLOR_DENSITY_EDIT, m_strColorDensity);
    DDV_MaxChars(pDX, m_strColorDensity, 3);
}

// clang-format off
BEGIN_MESSAGE_MAP(CDlgDetailSetting, CDialog)
    ON_BN_CLICKED(IDC_RESET_TO_DEFAULTS, &CDlgDetailSetting::OnResetToDefaults)
    ON_CBN_EDITCHANGE(IDC_BACK_TENSION, &CDlgDetailSetting::OnEditchangeBackTension)
    ON_CBN_EDITUPDATE(IDC_BACK_TENSION, &CDlgDetailSetting::OnEditupdateBackTension)
    ON_CBN_SELCHANGE(IDC_BACK_TENSION, &CDlgDetailSetting::OnSelchangeBackTension)
    ON_NOTIFY(NM_OUTOFMEMORY, IDC_COLOR_DENSITY_SLIDER,
              &CDlgDetailSetting::OnOutofmemoryDensitySlider)
    ON_NOTIFY(NM_OUTOFMEMORY, IDC_DRYING_TIME_SLIDER, &CDlgDetailSetting::OnOutofmemoryDryingSlider)
    ON_NOTIFY(NM_OUTOFMEMORY, IDC_FEED_ADJUSTMENT_SLIDER,
              &CDlgDetailSetting::OnOutofmemoryFeedSlider)
    ON_NOTIFY(NM_OUTOFMEMORY, IDC_PAPER_SUCTION_SLIDER,
              &CDlgDetailSetting::OnOutofmemorySuctionSlider)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_COLOR_DENSITY_SLIDER,
              &CDlgDetailSetting::OnReleasedcaptureDensitySlider)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_DRYING_TIME_SLIDER,
              &CDlgDetailSetting::OnReleasedcaptureDryingSlider)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_FEED_ADJUSTMENT_SLIDER,
              &CDlgDetailSetting::OnReleasedcaptureFeedSlider)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_PAPER_SUCTION_SLIDER,
              &CDlgDetailSetting::OnReleasedcaptureSuctionSlider)
    ON_EN_UPDATE(IDC_COLOR_DENSITY_EDIT, &CDlgDetailSetting::OnUpdateColorDensity)
    ON_EN_UPDATE(IDC_DRYING_TIME_EDIT, &CDlgDetailSetting::OnUpdateDryingTime)
    ON_EN_UPDATE(IDC_FEED_ADJUSTMENT_EDIT, &CDlgDetailSetting::OnUpdateFeedAdjustment)
    ON_EN_UPDATE(IDC_PAPER_THICKNESS_EDIT, &CDlgDetailSetting::OnUpdatePaperThickness)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_COLOR_DENSITY_SLIDER,
              &CDlgDetailSetting::OnCustomdrawDensitySlider)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_DRYING_TIME_SLIDER, &CDlgDetailSetting::OnCustomdrawDryingSlider)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_FEED_ADJUSTMENT_SLIDER, &CDlgDetailSetting::OnCustomdrawFeedSlider)
    ON_CBN_EDITCHANGE(IDC_PLATEN_GAP, &CDlgDetailSetting::OnEditchangePlatenGap)
    ON_CBN_EDITUPDATE(IDC_PLATEN_GAP, &CDlgDetailSetting::OnEditupdatePlatenGap)
    ON_CBN_SELCHANGE(IDC_PLATEN_GAP, &CDlgDetailSetting::OnSelchangePlatenGap)
END_MESSAGE_MAP()
// clang-format on

BOOL CDlgDetailSetting::OnInitDialog()
{
    CDialog::OnInitDialog();

    for (const Setting_Member& member : kSettingMembers)
        this->*member.value = detail_values.*facts(member.setting).detail;
    // A stored record can hold any value (an imported file is not range-checked). The dialog shows
    // and keeps the nearest value it offers, so that every text it writes fits its edit and OK
    // never fails on a text the user did not type.
    clamp_values();
    show_values();
    return TRUE;
}

void CDlgDetailSetting::clamp_values()
{
    m_nColorDensity = clamp_to(m_nColorDensity, kDensityRange);
    m_nDryingTime = clamp_to(m_nDryingTime, kDryingRange);
    m_nFeedAdjustment = clamp_to(m_nFeedAdjustment, kFeedRange);
    m_nPaperThickness = clamp_to(m_nPaperThickness, kThicknessRange);
    m_nPaperSuction = clamp_to(m_nPaperSuction, kSuctionRange);
    m_nBackTension = clamp_to(m_nBackTension, list_range(roll_tension_names().size()));
    m_nPlatenGap = clamp_to(m_nPlatenGap, list_range(platen_gap_names().size()));
}

void CDlgDetailSetting::show_values()
{
    setup_slider(m_sliderColorDensity, kDensityRange, 50, m_nColorDensity);
    m_strColorDensity = decimal(m_nColorDensity);
    ::SetDlgItemTextW(m_hWnd, IDC_COLOR_DENSITY_EDIT, m_strColorDensity);

    setup_slider(m_sliderDryingTime, kDryingRange, 1, m_nDryingTime);
    m_strDryingTime = decimal(m_nDryingTime);
    ::SetDlgItemTextW(m_hWnd, IDC_DRYING_TIME_EDIT, m_strDryingTime);

    setup_slider(m_sliderFeedAdjustment, kFeedRange, 70, m_nFeedAdjustment);
    m_strFeedAdjustment = decimal(m_nFeedAdjustment);
    ::SetDlgItemTextW(m_hWnd, IDC_FEED_ADJUSTMENT_EDIT, m_strFeedAdjustment);

    setup_slider(m_sliderPaperSuction, kSuctionRange, 1, m_nPaperSuction);

    fill_list(m_hWnd, IDC_BACK_TENSION, roll_tension_names(), m_nBackTension);

    m_strPaperThickness = decimal(m_nPaperThickness);
    ::SetDlgItemTextW(m_hWnd, IDC_PAPER_THICKNESS_EDIT, m_strPaperThickness);

    fill_list(m_hWnd, IDC_PLATEN_GAP, platen_gap_names(), m_nPlatenGap);
}

void CDlgDetailSetting::select_list_rows()
{
    ::SendDlgItemMessageW(m_hWnd, IDC_BACK_TENSION, CB_SETCURSEL,
                          static_cast<WPARAM>(m_nBackTension), 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_PLATEN_GAP, CB_SETCURSEL, static_cast<WPARAM>(m_nPlatenGap),
                          0);
}

// ---- Edits ----

void CDlgDetailSetting::correct_edit(const Numeric_Edit& edit)
{
    // The edit's text into its member. A failed exchange has told the user why; nothing changes.
    if (!UpdateData(TRUE))
        return;
    CString& text = this->*edit.text;
    const int length = text.GetLength();
    if (length == 0)
        return;
    const WCHAR first = text.GetAt(0);
    const bool sign = edit.accepts_sign && (first == u'+' || first == u'-');
    // A lone sign is a number being typed: the value keeps the last accepted one.
    if (sign && length == 1)
        return;
    if (!sign && !is_digit(first)) {
        text.Empty();
        UpdateData(FALSE);
        // Towards the controls a list selects the first entry that begins with its text, which is
        // another entry when one name begins with another ("Wide" and "Wider"): the lists show
        // the rows of their values again.
        select_list_rows();
        return;
    }
    for (int i = 1; i < length; ++i) {
        if (!is_digit(text.GetAt(i))) {
            // The shortened text raises EN_UPDATE again and is checked there.
            ::SetDlgItemTextW(m_hWnd, edit.id, text.Left(i));
            return;
        }
    }

    const long long digits = read_digits(text, sign ? 1 : 0);
    const long long number = first == u'-' ? -digits : digits;
    const int value =
        static_cast<int>(std::clamp<long long>(number, edit.range.low, edit.range.high));
    if (value != number) {
        // Replaced by the limit; the new text passes through this check again on its way.
        text = decimal(value);
        ::SetDlgItemTextW(m_hWnd, edit.id, text);
    }
    this->*edit.value = value;
    if (edit.slider != nullptr)
        (this->*edit.slider).SetPos(value);
    if (edit.moves_caret) {
        const int end = text.GetLength();
        ::SendDlgItemMessageW(m_hWnd, edit.id, EM_SETSEL, static_cast<WPARAM>(end), end);
        ::SendDlgItemMessageW(m_hWnd, edit.id, EM_SCROLLCARET, 0, 0);
    }
}

void CDlgDetailSetting::OnUpdateColorDensity()
{
    correct_edit({IDC_COLOR_DENSITY_EDIT, &CDlgDetailSetting::m_strColorDensity,
                  &CDlgDetailSetting::m_nColorDensity, &CDlgDetailSetting::m_sliderColorDensity,
                  kDensityRange, true, true});
}

void CDlgDetailSetting::OnUpdateDryingTime()
{
    correct_edit({IDC_DRYING_TIME_EDIT, &CDlgDetailSetting::m_strDryingTime,
                  &CDlgDetailSetting::m_nDryingTime, &CDlgDetailSetting::m_sliderDryingTime,
                  kDryingRange, false, true});
}

void CDlgDetailSetting::OnUpdateFeedAdjustment()
{
    correct_edit({IDC_FEED_ADJUSTMENT_EDIT, &CDlgDetailSetting::m_strFeedAdjustment,
                  &CDlgDetailSetting::m_nFeedAdjustment, &CDlgDetailSetting::m_sliderFeedAdjustment,
                  kFeedRange, true, true});
}

void CDlgDetailSetting::OnUpdatePaperThickness()
{
    correct_edit({IDC_PAPER_THICKNESS_EDIT, &CDlgDetailSetting::m_strPaperThickness,
                  &CDlgDetailSetting::m_nPaperThickness, nullptr, kThicknessRange, false, false});
}

// ---- Sliders ----

void CDlgDetailSetting::show_slider_value(CSliderCtrl& slider, int& value, CString& text,
                                          int edit_id)
{
    value = slider.GetPos();
    text = decimal(value);
    ::SetDlgItemTextW(m_hWnd, edit_id, text);
}

void CDlgDetailSetting::OnCustomdrawDensitySlider(NMHDR*, LRESULT* pResult)
{
    show_slider_value(m_sliderColorDensity, m_nColorDensity, m_strColorDensity,
                      IDC_COLOR_DENSITY_EDIT);
    *pResult = 0;
}

void CDlgDetailSetting::OnCustomdrawDryingSlider(NMHDR*, LRESULT* pResult)
{
    show_slider_value(m_sliderDryingTime, m_nDryingTime, m_strDryingTime, IDC_DRYING_TIME_EDIT);
    *pResult = 0;
}

void CDlgDetailSetting::OnCustomdrawFeedSlider(NMHDR*, LRESULT* pResult)
{
    show_slider_value(m_sliderFeedAdjustment, m_nFeedAdjustment, m_strFeedAdjustment,
                      IDC_FEED_ADJUSTMENT_EDIT);
    *pResult = 0;
}

void CDlgDetailSetting::OnReleasedcaptureDensitySlider(NMHDR*, LRESULT* pResult)
{
    show_slider_value(m_sliderColorDensity, m_nColorDensity, m_strColorDensity,
                      IDC_COLOR_DENSITY_EDIT);
    *pResult = 0;
}

void CDlgDetailSetting::OnReleasedcaptureDryingSlider(NMHDR*, LRESULT* pResult)
{
    show_slider_value(m_sliderDryingTime, m_nDryingTime, m_strDryingTime, IDC_DRYING_TIME_EDIT);
    *pResult = 0;
}

void CDlgDetailSetting::OnReleasedcaptureFeedSlider(NMHDR*, LRESULT* pResult)
{
    show_slider_value(m_sliderFeedAdjustment, m_nFeedAdjustment, m_strFeedAdjustment,
                      IDC_FEED_ADJUSTMENT_EDIT);
    *pResult = 0;
}

void CDlgDetailSetting::OnReleasedcaptureSuctionSlider(NMHDR*, LRESULT* pResult)
{
    m_nPaperSuction = m_sliderPaperSuction.GetPos();
    *pResult = 0;
}

void CDlgDetailSetting::OnOutofmemoryDensitySlider(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CDlgDetailSetting::OnOutofmemoryDryingSlider(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CDlgDetailSetting::OnOutofmemoryFeedSlider(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CDlgDetailSetting::OnOutofmemorySuctionSlider(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

// ---- Lists ----

void CDlgDetailSetting::OnSelchangeBackTension()
{
    m_nBackTension =
        static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_BACK_TENSION, CB_GETCURSEL, 0, 0));
}

void CDlgDetailSetting::OnSelchangePlatenGap()
{
    m_nPlatenGap =
        static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_PLATEN_GAP, CB_GETCURSEL, 0, 0));
}

// Drop-down lists have no edit field and never send these two; they are kept for lists that do.
void CDlgDetailSetting::OnEditchangeBackTension()
{
    UpdateData(TRUE);
}

void CDlgDetailSetting::OnEditupdateBackTension()
{
    UpdateData(TRUE);
}

void CDlgDetailSetting::OnEditchangePlatenGap()
{
    UpdateData(TRUE);
}

void CDlgDetailSetting::OnEditupdatePlatenGap()
{
    UpdateData(TRUE);
}

// ---- Buttons ----

void CDlgDetailSetting::OnResetToDefaults()
{
    // A paper type outside its list (a configuration written elsewhere) gives no row of the table:
    // the values stay as they are.
    const std::int32_t row = detail_values.default_row;
    if (row < 0 || static_cast<std::size_t>(row) >= default_settings_table.size())
        return;
    // The row's gamma and bidirectional printing belong to the custom properties dialog.
    const PaperRecordValues& defaults = default_settings_table[static_cast<std::size_t>(row)];
    for (const Setting_Member& member : kSettingMembers)
        this->*member.value = defaults.*facts(member.setting).record;
    // The rows of the photo black ink blocks hold 0 for the thickness, which the dialog does not
    // offer: it shows 1, as the thickness edit would correct it anyway.
    clamp_values();
    show_values();
}

void CDlgDetailSetting::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A slider moved with the keyboard or the mouse wheel sends no NM_RELEASEDCAPTURE, and the
    // suction slider has no custom-draw handler either: its position is read here so that no move
    // is lost. The other three sliders and their value members move together (drawing a slider
    // writes its position into the value, an accepted edit moves the slider), so reading their
    // positions gives the values the user sees.
    m_nColorDensity = m_sliderColorDensity.GetPos();
    m_nDryingTime = m_sliderDryingTime.GetPos();
    m_nFeedAdjustment = m_sliderFeedAdjustment.GetPos();
    m_nPaperSuction = m_sliderPaperSuction.GetPos();

    for (const Setting_Member& member : kSettingMembers)
        detail_values.*facts(member.setting).detail = this->*member.value;
    EndDialog(IDOK);
}

void CDlgDetailSetting::OnCancel()
{
    CDialog::OnCancel();
}
