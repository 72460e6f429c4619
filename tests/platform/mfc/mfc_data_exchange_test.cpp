// Dialog data exchange: DDX_Text, DDX_Check, DDX_CBString, DDX_Control and DDV_MaxChars in both
// directions, UpdateData's failure path, the edit-unchanged rule and the notifications that an
// exchange raises.
#include <string>

#include "afxcmn.h"
#include "mfc_test_support.h"

namespace {

using mfc_test::FrameworkFixture;
using mfc_test::kCheck;
using mfc_test::kControlsDialog;
using mfc_test::kDropDown;
using mfc_test::kEdit;
using mfc_test::kList;
using mfc_test::kSecondEdit;
using mfc_test::str;
using mfc_test::text_of;

// The framework's own message for a text over its limit (fixed text of the framework, the same in
// every language build), with the limit of these tests.
constexpr const char16_t* kTooLongFor3 = u"Please enter no more than 3 characters.";

class CExchangeDialog : public CDialog
{
public:
    CExchangeDialog() : CDialog(kControlsDialog) {}

    BOOL OnInitDialog() override
    {
        for (const char16_t* text : {u"Alpha", u"Beta", u"Gamma"}) {
            SendDlgItemMessage(kList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        for (const char16_t* text : {u"One", u"Two"}) {
            SendDlgItemMessage(kDropDown, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        return CDialog::OnInitDialog();
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, kEdit, m_text);
        DDV_MaxChars(pDX, m_text, 3);
        DDX_Check(pDX, kCheck, m_check);
        DDX_CBString(pDX, kList, m_list);
        DDX_CBString(pDX, kDropDown, m_dropDown);
        DDX_Text(pDX, kSecondEdit, m_digits);
        if (m_missingControl) {
            DDX_Text(pDX, 4242, m_text);
        }
    }

    // Keeps only the digits of the second edit, through the exchange in both directions.
    afx_msg void OnDigitsUpdate()
    {
        ++m_updates;
        if (!UpdateData(TRUE)) {
            return;
        }
        CString digits;
        for (int i = 0; i < m_digits.GetLength(); ++i) {
            if (m_digits.GetAt(i) >= u'0' && m_digits.GetAt(i) <= u'9') {
                digits += m_digits.GetAt(i);
            }
        }
        m_digits = digits;
        UpdateData(FALSE);
    }

    CString m_text;
    BOOL m_check = FALSE;
    CString m_list;
    CString m_dropDown;
    CString m_digits;
    bool m_missingControl = false;
    int m_updates = 0;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CExchangeDialog, CDialog)
ON_EN_UPDATE(kSecondEdit, &CExchangeDialog::OnDigitsUpdate)
END_MESSAGE_MAP()

class DataExchangeTest : public FrameworkFixture
{
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        ASSERT_TRUE(dialog_.Create(kControlsDialog));
        ShowWindow(dialog_.m_hWnd, SW_SHOW);
        vorta_win::clear_message_boxes();
    }
    void TearDown() override
    {
        vorta_win::set_message_observer(nullptr); // it may see the locals of the test
        dialog_.DestroyWindow();
        FrameworkFixture::TearDown();
    }

    HWND control(int id) const { return GetDlgItem(dialog_.m_hWnd, id); }
    int selection(int id) const
    {
        return static_cast<int>(SendMessageW(control(id), CB_GETCURSEL, 0, 0));
    }

    CExchangeDialog dialog_;
};

// Each expectation is read back from the control's own state, through its text or its messages,
// rather than from the dialog's members.
TEST_F(DataExchangeTest, TowardsTheControls)
{
    dialog_.m_text = u"ab";
    dialog_.m_check = BST_CHECKED;
    dialog_.m_list = u"ga"; // the first entry that begins with it, whatever the case
    dialog_.m_dropDown = u"Zed";
    // FALSE writes every member into its control, in the order DoDataExchange lists them.
    ASSERT_TRUE(dialog_.UpdateData(FALSE));
    EXPECT_EQ(text_of(control(kEdit)), u"ab");
    EXPECT_EQ(SendMessageW(control(kCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
    // "ga" matches "Gamma", the third entry, so the selection index is 2.
    EXPECT_EQ(selection(kList), 2);
    // No entry: a combo box with an edit field shows the text itself.
    EXPECT_EQ(text_of(control(kDropDown)), u"Zed");
    // -1 is what CB_GETCURSEL gives when no entry is selected.
    EXPECT_EQ(selection(kDropDown), -1);
    // "t" is a prefix of "Two" (index 1) but not of "One", so the exchange now selects an entry.
    dialog_.m_dropDown = u"t";
    ASSERT_TRUE(dialog_.UpdateData(FALSE));
    EXPECT_EQ(selection(kDropDown), 1);
}

TEST_F(DataExchangeTest, FromTheControls)
{
    SetWindowTextW(control(kEdit), u"xy");
    SendMessageW(control(kCheck), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(control(kList), CB_SETCURSEL, 1, 0);
    SetWindowTextW(control(kDropDown), u"typed");
    // TRUE reads every control back into its member.
    ASSERT_TRUE(dialog_.UpdateData(TRUE));
    EXPECT_EQ(str(dialog_.m_text), u"xy");
    EXPECT_EQ(dialog_.m_check, BST_CHECKED);
    EXPECT_EQ(str(dialog_.m_list), u"Beta");
    EXPECT_EQ(str(dialog_.m_dropDown), u"typed");

    // A WPARAM of -1 clears the list's selection. Reading then yields an empty m_list rather than
    // the text of the last entry.
    SendMessageW(control(kList), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ASSERT_TRUE(dialog_.UpdateData()); // TRUE is the default direction
    EXPECT_TRUE(dialog_.m_list.IsEmpty());
}

// BOOL can hold any int, but only BST_UNCHECKED, BST_CHECKED and BST_INDETERMINATE are button
// states.
TEST_F(DataExchangeTest, CheckValueOutsideTheStatesBecomesUnchecked)
{
    SendMessageW(control(kCheck), BM_SETCHECK, BST_CHECKED, 0);
    // 7 is none of the three states, and the box starts out checked. The exchange resets both the
    // member and the box to unchecked.
    dialog_.m_check = 7;
    ASSERT_TRUE(dialog_.UpdateData(FALSE));
    EXPECT_EQ(dialog_.m_check, 0);
    EXPECT_EQ(SendMessageW(control(kCheck), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// A drop-down list has no edit field to show unmatched text, so an empty or unknown m_list leaves
// the current "Beta" selection in place.
TEST_F(DataExchangeTest, DropDownListKeepsItsSelectionWhenTheTextFindsNoEntry)
{
    for (const char16_t* text : {u"", u"Delta"}) {
        SCOPED_TRACE(vorta_win::to_utf8(text));
        SendMessageW(control(kList), CB_SETCURSEL, 1, 0);
        dialog_.m_list = text;
        ASSERT_TRUE(dialog_.UpdateData(FALSE));
        EXPECT_EQ(selection(kList), 1);
        EXPECT_EQ(text_of(control(kList)), u"Beta");
    }
}

// Writing a text that the edit already shows must not send WM_SETTEXT. The observer counts only
// the WM_SETTEXT messages aimed at kEdit.
TEST_F(DataExchangeTest, EditThatShowsTheTextAlreadyIsLeftUntouched)
{
    int set_texts = 0;
    const HWND edit = control(kEdit);
    vorta_win::set_message_observer([&](HWND window, UINT message, WPARAM, LPARAM) {
        if (window == edit && message == WM_SETTEXT) {
            ++set_texts;
        }
    });
    dialog_.m_text = u"abc";
    ASSERT_TRUE(dialog_.UpdateData(FALSE));
    EXPECT_EQ(set_texts, 1);
    // Same "abc" again: the count stays at 1.
    ASSERT_TRUE(dialog_.UpdateData(FALSE));
    EXPECT_EQ(set_texts, 1);
    // One changed character is enough to make the exchange set the text again.
    dialog_.m_text = u"abd";
    ASSERT_TRUE(dialog_.UpdateData(FALSE));
    EXPECT_EQ(set_texts, 2);
    EXPECT_EQ(text_of(edit), u"abd");
}

// The handler runs the exchange both ways; the text it puts back raises no new run of itself.
TEST_F(DataExchangeTest, UpdateHandlerThatRunsTheExchangeComesToAnEnd)
{
    const HWND digits = control(kSecondEdit);
    // Each typed character raises one EN_UPDATE run. The second run strips 'a', and writing "1"
    // back raises no third run.
    ASSERT_TRUE(vorta_win::type_text(digits, u"1a"));
    EXPECT_EQ(text_of(digits), u"1");
    EXPECT_EQ(str(dialog_.m_digits), u"1");
    EXPECT_EQ(dialog_.m_updates, 2); // one per typed character

    // A text set from outside the exchange is a change the handler sees.
    SetWindowTextW(digits, u"x9");
    // "x9" reaches the handler once, which keeps only '9'.
    EXPECT_EQ(dialog_.m_updates, 3);
    EXPECT_EQ(text_of(digits), u"9");
    // The exchange itself raises no handler.
    dialog_.m_digits = u"77";
    ASSERT_TRUE(dialog_.UpdateData(FALSE));
    EXPECT_EQ(text_of(digits), u"77");
    EXPECT_EQ(dialog_.m_updates, 3);
}

// Writing towards the controls turns DDV_MaxChars's 3 into the edit's typing limit, and no box
// appears because nothing is checked in that direction.
TEST_F(DataExchangeTest, MaxCharsLimitsTheEditTowardsTheControls)
{
    ASSERT_TRUE(dialog_.UpdateData(FALSE));
    EXPECT_EQ(vorta_win::edit_state(control(kEdit))->limit, 3u);
    EXPECT_TRUE(vorta_win::message_boxes().empty());
}

TEST_F(DataExchangeTest, LongerTextFailsTheExchangeWithTheFrameworksMessage)
{
    const HWND edit = control(kEdit);
    SetWindowTextW(edit, u"1234"); // the limit holds only for typing
    // Focus is moved away so the test can see the failed check put it back on kEdit.
    SetFocus(control(kCheck));
    EXPECT_FALSE(dialog_.UpdateData(TRUE));
    const auto boxes = vorta_win::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kTooLongFor3);
    EXPECT_EQ(boxes[0].caption, mfc_test::kAppName);
    // The box owner is the dialog and the caption is the application name.
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes[0].owner, dialog_.m_hWnd);
    // The focus is back on the edit, its whole text selected.
    EXPECT_EQ(GetFocus(), edit);
    // The whole of "1234" is selected, from 0 to 4, so the user can retype it.
    EXPECT_EQ(vorta_win::edit_state(edit)->selection_start, 0u);
    EXPECT_EQ(vorta_win::edit_state(edit)->selection_end, 4u);

    // Back within the limit, the read succeeds. The box count stays at the one earlier box.
    SetWindowTextW(edit, u"123");
    EXPECT_TRUE(dialog_.UpdateData(TRUE));
    EXPECT_EQ(vorta_win::message_boxes().size(), 1u);
}

TEST_F(DataExchangeTest, MissingControlFailsTheExchangeInBothDirections)
{
    dialog_.m_missingControl = true;
    // Both directions fail on the unknown id, and neither shows a message box, unlike the DDV
    // failure.
    EXPECT_FALSE(dialog_.UpdateData(FALSE));
    EXPECT_FALSE(dialog_.UpdateData(TRUE));
    EXPECT_TRUE(vorta_win::message_boxes().empty());
}

// With no OnInitDialog override, DDX_Control runs first during the exchange that
// CDialog::OnInitDialog starts. That exchange subclasses kList into m_list before the test sees
// the dialog.
class CControlDialog : public CDialog
{
public:
    CControlDialog() : CDialog(kControlsDialog) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        // No base DoDataExchange call and no data members: this exchange only binds control
        // objects.
        DDX_Control(pDX, kList, m_list);
        if (m_second) {
            // Binding a second object to a control that already has one is what makes the exchange
            // fail when m_second is set.
            DDX_Control(pDX, kList, m_other);
        }
    }
    CComboBox m_list;
    CComboBox m_other;
    bool m_second = false;
};

TEST_F(DataExchangeTest, ControlIsSubclassedOnceByOneObject)
{
    CControlDialog dialog;
    ASSERT_TRUE(dialog.Create(kControlsDialog));
    const HWND list = GetDlgItem(dialog.m_hWnd, kList);
    EXPECT_EQ(dialog.m_list.m_hWnd, list);
    EXPECT_EQ(CWnd::FromHandlePermanent(list), &dialog.m_list);
    // Later exchanges, in either direction, keep m_list as the control's permanent object; they do
    // not bind it again.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(CWnd::FromHandlePermanent(list), &dialog.m_list);
    // A second object for the same control fails the exchange.
    dialog.m_second = true;
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    // The failed bind leaves m_other without a window.
    EXPECT_EQ(dialog.m_other.m_hWnd, nullptr);
    // The wrapper works through the control's messages.
    EXPECT_EQ(dialog.m_list.AddString(u"First"), 0);
    // Inserting at 0 moves "First" to index 1.
    EXPECT_EQ(dialog.m_list.InsertString(0, u"Zero"), 0);
    EXPECT_EQ(dialog.m_list.GetCount(), 2);
    // CB_OKAY is 0, the answer of a successful CB_SETITEMDATA.
    EXPECT_EQ(dialog.m_list.SetItemData(1, 0x1234), CB_OKAY);
    EXPECT_EQ(dialog.m_list.GetItemData(1), 0x1234u);
    EXPECT_EQ(dialog.m_list.SetCurSel(1), 1);
    EXPECT_EQ(dialog.m_list.GetCurSel(), 1);
    CString text;
    dialog.m_list.GetLBText(1, text);
    EXPECT_EQ(str(text), u"First");
    // "Zero" has 4 characters.
    EXPECT_EQ(dialog.m_list.GetLBTextLen(0), 4);
    // A start of -1 searches from the top, matching by prefix without regard to case: "fi" finds
    // "First" at index 1.
    EXPECT_EQ(dialog.m_list.FindString(-1, u"fi"), 1);
    EXPECT_EQ(dialog.m_list.SelectString(-1, u"ze"), 0);
    // DeleteString answers with the count that remains, 1.
    EXPECT_EQ(dialog.m_list.DeleteString(0), 1);
    dialog.m_list.ResetContent();
    EXPECT_EQ(dialog.m_list.GetCount(), 0);
    dialog.DestroyWindow();
    // Destroying the dialog also detaches the bound control object.
    EXPECT_EQ(dialog.m_list.m_hWnd, nullptr);
}

class CSliderDialog : public CDialog
{
public:
    CSliderDialog() : CDialog(kControlsDialog) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The slider is reached only through m_slider, bound during the first exchange.
        DDX_Control(pDX, mfc_test::kSlider, m_slider);
    }
    CSliderCtrl m_slider;
};

// Expected values follow the trackbar's rules (commctrl.h): range 0 to 100 and line size 1 when
// created, the page a fifth of the range until one is set, positions kept inside the range.
TEST_F(DataExchangeTest, SliderWrapperWorksThroughTheTrackbarMessages)
{
    CSliderDialog dialog;
    ASSERT_TRUE(dialog.Create(kControlsDialog));
    const HWND slider = GetDlgItem(dialog.m_hWnd, mfc_test::kSlider);
    ASSERT_EQ(dialog.m_slider.m_hWnd, slider);
    CSliderCtrl& s = dialog.m_slider;
    EXPECT_EQ(s.GetRangeMin(), 0);
    EXPECT_EQ(s.GetRangeMax(), 100);
    // The range now spans 140: from -70 to 70.
    s.SetRange(-70, 70, TRUE);
    int low = 0;
    int high = 0;
    s.GetRange(low, high);
    EXPECT_EQ(low, -70);
    EXPECT_EQ(high, 70);
    s.SetTicFreq(70);
    // SetPageSize answers with the old page, 140 / 5 = 28, because no page had been set before.
    EXPECT_EQ(s.SetPageSize(1), 28); // a fifth of 140
    EXPECT_EQ(s.GetPageSize(), 1);
    EXPECT_EQ(s.SetLineSize(5), 1);
    EXPECT_EQ(s.GetLineSize(), 5);
    // -75 lies below the range, so it is clamped to -70.
    s.SetPos(-75);
    EXPECT_EQ(s.GetPos(), -70);
    s.SetPos(12);
    EXPECT_EQ(s.GetPos(), 12);
    // Lowering the maximum to 10 pulls the position of 12 down to 10.
    s.SetRangeMax(10);
    EXPECT_EQ(s.GetPos(), 10);
    s.SetRangeMin(-100000); // 32-bit limits stay whole
    EXPECT_EQ(s.GetRangeMin(), -100000);
    const auto state = vorta_win::trackbar_state(slider);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->tic_frequency, 70);
    EXPECT_EQ(state->range_max, 10);
    dialog.DestroyWindow();
}

// No dialog is made in SetUp; each test runs its own CExchangeDialog through DoModal.
class ModalExchangeTest : public FrameworkFixture
{
};

TEST_F(ModalExchangeTest, OkStaysOpenWhileTheExchangeFails)
{
    CExchangeDialog dialog;
    bool open_after_failure = false;
    // The hook runs while the modal dialog is up, with its window handle.
    vorta_win::set_modal_dialog_hook([&](HWND d) {
        const HWND edit = GetDlgItem(d, kEdit);
        // Seven characters break the limit of 3. Enter runs OK, whose exchange fails, so the
        // dialog must stay open with one box shown.
        SetWindowTextW(edit, u"toolong");
        vorta_win::press_enter(d);
        open_after_failure = !vorta_win::dialog_state(d)->ended;
        // "ok" passes, so the second Enter ends the dialog with IDOK and reads "ok" into m_text.
        SetWindowTextW(edit, u"ok");
        vorta_win::press_enter(d);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(open_after_failure);
    EXPECT_EQ(str(dialog.m_text), u"ok");
    ASSERT_EQ(vorta_win::message_boxes().size(), 1u);
    EXPECT_EQ(vorta_win::message_boxes()[0].text, kTooLongFor3);
}

TEST_F(ModalExchangeTest, FailedFirstExchangeEndsTheDialogWithMinusOne)
{
    CExchangeDialog dialog;
    // The first exchange, started by CDialog::OnInitDialog, fails on the unknown id. DoModal then
    // returns -1 before the hook ever runs, and the window is gone.
    dialog.m_missingControl = true;
    int hook_calls = 0;
    vorta_win::set_modal_dialog_hook([&](HWND) { ++hook_calls; });
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(hook_calls, 0);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

} // namespace
