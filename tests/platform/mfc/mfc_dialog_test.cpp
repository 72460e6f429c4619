// CDialog: modal and modeless runs, the object's attachment to its window, the owner, nested modal
// dialogs, exceptions from handlers, and the dispatch of every kind of message-map entry
// (commands, notifications with their answer, help, owner drawing reflected to the control).
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "afxcmn.h"
#include "mfc_test_support.h"

namespace {

using mfc_test::FrameworkFixture;
using mfc_test::kButton;
using mfc_test::kControlsDialog;
using mfc_test::kDropDown;
using mfc_test::kEdit;
using mfc_test::kInnerDialog;
using mfc_test::kList;
using mfc_test::kOwnerDrawn;
using mfc_test::kSecondEdit;
using mfc_test::kSlider;

// A dialog on kControlsDialog that records what reaches its handlers.
class CRecordingDialog : public CDialog
{
public:
    // The resource id can be swapped per test, including ids that make no dialog; the parent is
    // optional.
    explicit CRecordingDialog(UINT id = kControlsDialog, CWnd* parent = nullptr)
        : CDialog(id, parent)
    {
    }

    BOOL OnInitDialog() override
    {
        // Both are recorded before CDialog::OnInitDialog, so a test can tell whether the object
        // was already the window's permanent object when init began.
        init_window = m_hWnd;
        attached_at_init = m_hWnd != nullptr && CWnd::FromHandlePermanent(m_hWnd) == this;
        // kList and kOwnerDrawn get the same three entries, so selections by index mean the same
        // thing in both.
        for (const char16_t* text : {u"Alpha", u"Beta", u"Gamma"}) {
            SendDlgItemMessage(kList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            SendDlgItemMessage(kOwnerDrawn, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        return CDialog::OnInitDialog();
    }

    // on_button lets each test choose what the button does beyond recording it, such as ending
    // with 42, running a nested dialog or throwing.
    afx_msg void OnButton()
    {
        events.push_back("button");
        if (on_button) {
            on_button(*this);
        }
    }
    afx_msg void OnListSelChange() { events.push_back("list selchange"); }
    afx_msg void OnListCloseUp() { events.push_back("list closeup"); }
    afx_msg void OnOwnerDrawnSelChange() { events.push_back("owner-drawn selchange"); }
    afx_msg void OnDropDownEditChange() { events.push_back("dropdown editchange"); }
    afx_msg void OnDropDownEditUpdate() { events.push_back("dropdown editupdate"); }
    afx_msg void OnEditUpdate() { events.push_back("edit update"); }
    // Records idFrom so the test can check that the notification came from kSlider.
    afx_msg void OnSliderReleased(NMHDR* header, LRESULT* result)
    {
        events.push_back("slider released " + std::to_string(header->idFrom));
        *result = 0;
    }
    // The CDDS_ITEM bit separates item stages from the whole-control stages. The answer returned
    // here decides which later stages the trackbar sends.
    afx_msg void OnSliderCustomDraw(NMHDR* header, LRESULT* result)
    {
        const auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
        events.push_back((draw->dwDrawStage & CDDS_ITEM) != 0 ? "slider draw item" : "slider draw");
        *result = custom_draw_answer;
    }
    // iCtrlId names the control the help request is for; the test expects it to be the focused
    // kCheck. TRUE marks the request as handled.
    afx_msg BOOL OnHelpInfo(HELPINFO* info)
    {
        events.push_back("help " + std::to_string(info->iCtrlId));
        return TRUE;
    }

    // Kept in arrival order with duplicates, so tests can check both counts and order.
    std::vector<std::string> events;
    std::function<void(CRecordingDialog&)> on_button;
    // CDRF_DODEFAULT asks for no further custom-draw stages until a test changes it.
    LRESULT custom_draw_answer = CDRF_DODEFAULT;
    HWND init_window = nullptr;
    bool attached_at_init = false;

    // Counts exact matches only: "slider draw" does not count "slider draw item".
    size_t count(const std::string& event) const
    {
        return static_cast<size_t>(std::count(events.begin(), events.end(), event));
    }

    DECLARE_MESSAGE_MAP()
};

// kList has two entries, for selection change and close-up. kOwnerDrawn has only the selection
// change, and kSecondEdit has none at this level.
BEGIN_MESSAGE_MAP(CRecordingDialog, CDialog)
ON_BN_CLICKED(kButton, &CRecordingDialog::OnButton)
ON_CBN_SELCHANGE(kList, &CRecordingDialog::OnListSelChange)
ON_CBN_CLOSEUP(kList, &CRecordingDialog::OnListCloseUp)
ON_CBN_SELCHANGE(kOwnerDrawn, &CRecordingDialog::OnOwnerDrawnSelChange)
ON_CBN_EDITCHANGE(kDropDown, &CRecordingDialog::OnDropDownEditChange)
ON_CBN_EDITUPDATE(kDropDown, &CRecordingDialog::OnDropDownEditUpdate)
ON_EN_UPDATE(kEdit, &CRecordingDialog::OnEditUpdate)
ON_NOTIFY(NM_RELEASEDCAPTURE, kSlider, &CRecordingDialog::OnSliderReleased)
ON_NOTIFY(NM_CUSTOMDRAW, kSlider, &CRecordingDialog::OnSliderCustomDraw)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

HWND item(HWND dialog, int id)
{
    // Reports a missing control against its id but still returns the null handle, so the case goes
    // on and fails at its next check.
    const HWND control = GetDlgItem(dialog, id);
    EXPECT_NE(control, nullptr) << id;
    return control;
}

class DialogTest : public FrameworkFixture
{
};

struct ModalCase
{
    const char* name;
    // A null hook lets the dialog run with nobody acting on it.
    std::function<void(HWND)> user; // null: no hook
    INT_PTR expected;
};

TEST_F(DialogTest, DoModalReturnsWhatEndedTheDialog)
{
    const ModalCase cases[] = {
        {"OK button", [](HWND d) { vorta_win::click_button(item(d, IDOK)); }, IDOK},
        {"Cancel button", [](HWND d) { vorta_win::click_button(item(d, IDCANCEL)); }, IDCANCEL},
        {"Enter key", [](HWND d) { vorta_win::press_enter(d); }, IDOK},
        {"Escape key", [](HWND d) { vorta_win::press_escape(d); }, IDCANCEL},
        {"close box", [](HWND d) { SendMessageW(d, WM_CLOSE, 0, 0); }, IDCANCEL},
        {"nobody acts", nullptr, IDCANCEL},
        {"handler ends with 42", [](HWND d) { vorta_win::click_button(item(d, kButton)); }, 42},
    };
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDialog dialog;
        // Set for every case, but only the last case clicks kButton, which then ends the dialog
        // with 42.
        dialog.on_button = [](CRecordingDialog& d) { d.EndDialog(42); };
        vorta_win::set_modal_dialog_hook(c.user);
        EXPECT_EQ(dialog.DoModal(), c.expected);
        // After every way of ending, the object is detached and no top-level window remains.
        EXPECT_EQ(dialog.m_hWnd, nullptr);
        EXPECT_TRUE(vorta_win::top_level_windows().empty());
    }
}

TEST_F(DialogTest, DoModalAnswersMinusOneWhenTheDialogCannotBeMade)
{
    // Neither id yields a dialog, so OnInitDialog never runs and the hook is never called.
    for (const UINT id : {mfc_test::kMissingDialog, mfc_test::kBrokenDialog}) {
        SCOPED_TRACE(id);
        CRecordingDialog dialog(id);
        int hook_calls = 0;
        vorta_win::set_modal_dialog_hook([&](HWND) { ++hook_calls; });
        EXPECT_EQ(dialog.DoModal(), -1);
        EXPECT_EQ(hook_calls, 0);
        EXPECT_EQ(dialog.init_window, nullptr);
        EXPECT_EQ(dialog.m_hWnd, nullptr);
        EXPECT_TRUE(vorta_win::top_level_windows().empty());
    }
}

TEST_F(DialogTest, ParentWhoseWindowIsGoneMakesNoDialog)
{
    // The parent's handle names a destroyed window. The live "Active" window must not be used in
    // its place: DoModal fails with -1 instead.
    const HWND gone = make_window(u"Gone");
    ASSERT_TRUE(DestroyWindow(gone));
    make_window(u"Active"); // not taken instead
    CWnd parent;
    ASSERT_TRUE(parent.Attach(gone));
    CRecordingDialog dialog(kControlsDialog, &parent);
    int hook_calls = 0;
    vorta_win::set_modal_dialog_hook([&](HWND) { ++hook_calls; });
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(hook_calls, 0);
    EXPECT_EQ(dialog.init_window, nullptr);
    // The handle is given back before the CWnd leaves scope.
    parent.Detach();
}

TEST_F(DialogTest, ObjectIsAttachedBeforeOnInitDialogAndDetachedWhenTheWindowGoes)
{
    CRecordingDialog dialog;
    HWND seen = nullptr;
    vorta_win::set_modal_dialog_hook([&](HWND d) {
        seen = d;
        EXPECT_EQ(CWnd::FromHandlePermanent(d), &dialog);
        EXPECT_EQ(dialog.m_hWnd, d);
        vorta_win::click_button(item(d, IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The object was already the permanent object of the window when OnInitDialog ran.
    EXPECT_TRUE(dialog.attached_at_init);
    EXPECT_EQ(dialog.init_window, seen);
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_EQ(CWnd::FromHandlePermanent(seen), nullptr);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // The object runs again.
    vorta_win::set_modal_dialog_hook([](HWND d) { vorta_win::click_button(item(d, IDCANCEL)); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, OwnerIsTheParentsTopLevelWindowElseTheActiveWindow)
{
    const HWND active = make_window(u"Active");
    const HWND other = make_window(u"Other");
    // A child control of "Other" serves as the parent. The owner must be its top-level window, not
    // the control itself.
    const HWND other_child = make_control(other, u"Button", BS_PUSHBUTTON, 5);
    SetActiveWindow(active);
    struct Case
    {
        const char* name;
        bool with_parent;
        HWND expected_owner;
    };
    for (const Case& c : {Case{"no parent", false, active}, Case{"parent", true, other}}) {
        SCOPED_TRACE(c.name);
        SetActiveWindow(active);
        CWnd parent;
        ASSERT_TRUE(parent.Attach(other_child));
        CRecordingDialog dialog(kControlsDialog, c.with_parent ? &parent : nullptr);
        HWND owner = nullptr;
        bool owner_enabled = true;
        vorta_win::set_modal_dialog_hook([&](HWND d) {
            owner = vorta_win::window_info(d)->owner;
            // Checked from inside the modal run: the owner is disabled then and enabled again
            // after DoModal returns.
            owner_enabled = IsWindowEnabled(c.expected_owner) != FALSE;
            vorta_win::click_button(item(d, IDOK));
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(owner, c.expected_owner);
        EXPECT_FALSE(owner_enabled);
        EXPECT_TRUE(IsWindowEnabled(c.expected_owner));
        parent.Detach();
    }
}

TEST_F(DialogTest, HandlerRunsANestedModalDialog)
{
    CRecordingDialog outer;
    INT_PTR inner_result = 0;
    HWND inner_owner = nullptr;
    outer.on_button = [&](CRecordingDialog& d) {
        // The inner dialog runs modally inside the outer's button handler; its owner must be the
        // outer dialog.
        CRecordingDialog inner(kInnerDialog);
        inner_result = inner.DoModal();
        // Back in the outer dialog, which is enabled again.
        EXPECT_TRUE(d.IsWindowEnabled());
    };
    std::vector<std::u16string> hooked;
    // The hook runs once for each modal dialog, and the caption tells which one is up.
    vorta_win::set_modal_dialog_hook([&](HWND d) {
        hooked.push_back(mfc_test::text_of(d));
        if (hooked.back() == u"Inner") {
            inner_owner = vorta_win::window_info(d)->owner;
            EXPECT_FALSE(IsWindowEnabled(outer.m_hWnd));
            vorta_win::click_button(item(d, IDOK));
            return;
        }
        // Clicking kButton returns only after the whole inner run; OK then ends the outer dialog.
        vorta_win::click_button(item(d, kButton));
        vorta_win::click_button(item(d, IDOK));
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(inner_result, IDOK);
    EXPECT_EQ(inner_owner, outer.init_window);
    EXPECT_EQ(hooked, (std::vector<std::u16string>{u"Controls", u"Inner"}));
    EXPECT_EQ(outer.count("button"), 1u);
}

TEST_F(DialogTest, ExceptionFromAHandlerReachesTheCallerWithTheDialogGone)
{
    const HWND owner = make_window(u"Owner");
    SetActiveWindow(owner);
    CRecordingDialog dialog;
    // The exception must pass out of DoModal. By then the window is destroyed, the owner is
    // enabled again, and "Owner" is the only top-level window left.
    dialog.on_button = [](CRecordingDialog&) { throw std::runtime_error("handler failed"); };
    vorta_win::set_modal_dialog_hook([](HWND d) { vorta_win::click_button(item(d, kButton)); });
    EXPECT_THROW(dialog.DoModal(), std::runtime_error);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(dialog.init_window));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(vorta_win::top_level_windows(), std::vector<HWND>{owner});
    // Nothing of the failed run sticks: the object runs again.
    vorta_win::set_modal_dialog_hook([](HWND d) { vorta_win::click_button(item(d, IDOK)); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(DialogTest, EachKindOfMapEntryReachesItsHandler)
{
    CRecordingDialog dialog;
    vorta_win::set_modal_dialog_hook([](HWND d) {
        vorta_win::click_button(item(d, kButton));
        vorta_win::select_combo_item(item(d, kList), 1);
        // What a drop-down combo box's edit field sends while the user types.
        const HWND drop_down = item(d, kDropDown);
        // Sent straight to the dialog, with the control's handle as lParam, as the control would
        // send them.
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(kDropDown, CBN_EDITUPDATE),
                     reinterpret_cast<LPARAM>(drop_down));
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(kDropDown, CBN_EDITCHANGE),
                     reinterpret_cast<LPARAM>(drop_down));
        vorta_win::type_text(item(d, kEdit), u"ab");
        // The drag raises NM_RELEASEDCAPTURE once. Custom draw arrives at least once, as the count
        // is only bounded below.
        vorta_win::drag_trackbar(item(d, kSlider), 30);
        SetFocus(item(d, mfc_test::kCheck));
        vorta_win::press_f1(d);
        vorta_win::click_button(item(d, IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.count("button"), 1u);
    EXPECT_EQ(dialog.count("list selchange"), 1u);
    EXPECT_EQ(dialog.count("list closeup"), 1u);
    EXPECT_EQ(dialog.count("dropdown editupdate"), 1u);
    EXPECT_EQ(dialog.count("dropdown editchange"), 1u);
    EXPECT_EQ(dialog.count("edit update"), 2u); // one per typed character
    EXPECT_EQ(dialog.count("slider released " + std::to_string(kSlider)), 1u);
    EXPECT_GE(dialog.count("slider draw"), 1u);
    EXPECT_EQ(dialog.count("help " + std::to_string(mfc_test::kCheck)), 1u);
    // The owner-drawn combo is never touched here, so its handler must stay silent.
    EXPECT_EQ(dialog.count("owner-drawn selchange"), 0u);
    // The selection handler ran before the close-up, as the list sends them.
    const auto sel = std::find(dialog.events.begin(), dialog.events.end(), "list selchange");
    const auto close = std::find(dialog.events.begin(), dialog.events.end(), "list closeup");
    EXPECT_LT(sel, close);
}

TEST_F(DialogTest, NotifyAnswerGoesBackThroughTheMessageAndDwlpMsgResult)
{
    CRecordingDialog dialog;
    ASSERT_TRUE(dialog.Create(kControlsDialog));
    const HWND slider = item(dialog.m_hWnd, kSlider);
    ShowWindow(dialog.m_hWnd, SW_SHOW);

    // The answer asks the trackbar for its item stages: they arrive only if it got back.
    dialog.custom_draw_answer = CDRF_NOTIFYITEMDRAW;
    // Painting asks for custom draw afresh, with the current answer.
    vorta_win::paint_window(slider);
    EXPECT_GE(dialog.count("slider draw item"), 1u);

    dialog.events.clear();
    // CDRF_SKIPDEFAULT stops the control after its pre-paint stage: one "slider draw" and no item
    // stages.
    dialog.custom_draw_answer = CDRF_SKIPDEFAULT;
    vorta_win::paint_window(slider);
    EXPECT_EQ(dialog.count("slider draw"), 1u);
    EXPECT_EQ(dialog.count("slider draw item"), 0u);

    // A hand-made pre-paint notification sent straight to the dialog. The handler's answer must
    // come back both as SendMessage's result and in DWLP_MSGRESULT.
    NMCUSTOMDRAW draw{};
    draw.hdr = NMHDR{slider, static_cast<UINT_PTR>(kSlider), NM_CUSTOMDRAW};
    draw.dwDrawStage = CDDS_PREPAINT;
    dialog.custom_draw_answer = CDRF_NOTIFYPOSTPAINT;
    EXPECT_EQ(SendMessageW(dialog.m_hWnd, WM_NOTIFY, kSlider, reinterpret_cast<LPARAM>(&draw)),
              CDRF_NOTIFYPOSTPAINT);
    EXPECT_EQ(GetWindowLongPtrW(dialog.m_hWnd, DWLP_MSGRESULT), CDRF_NOTIFYPOSTPAINT);
}

// An owner-drawn combo box class, as a driver's colour list would be.
class CSwatchComboBox : public CComboBox
{
public:
    // The test expects the dialog's WM_DRAWITEM for kOwnerDrawn to reach this object once
    // DDX_Control has bound the combo.
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        drawn.push_back(static_cast<int>(item->itemID));
        EXPECT_EQ(item->hwndItem, m_hWnd);
        EXPECT_EQ(item->CtlType, static_cast<UINT>(ODT_COMBOBOX));
    }
    void MeasureItem(LPMEASUREITEMSTRUCT item) override
    {
        measured.push_back(static_cast<int>(item->itemID));
        // 21 replaces whatever height the sender put in the structure.
        item->itemHeight = 21;
    }
    std::vector<int> drawn;
    std::vector<int> measured;
};

class CSwatchDialog : public CRecordingDialog
{
public:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CRecordingDialog::DoDataExchange(pDX);
        // Binding kOwnerDrawn here is what lets owner drawing reach m_swatches.
        DDX_Control(pDX, kOwnerDrawn, m_swatches);
    }
    CSwatchComboBox m_swatches;
};

TEST_F(DialogTest, OwnerDrawingReachesTheControlsObjectAndTheParentStillGetsItsCommands)
{
    CSwatchDialog dialog;
    ASSERT_TRUE(dialog.Create(kControlsDialog));
    ShowWindow(dialog.m_hWnd, SW_SHOW);
    const HWND combo = item(dialog.m_hWnd, kOwnerDrawn);
    ASSERT_EQ(dialog.m_swatches.m_hWnd, combo);

    ASSERT_TRUE(vorta_win::select_combo_item(combo, 2));
    // The list's three items, then the selection field (item 2 again).
    ASSERT_GE(dialog.m_swatches.drawn.size(), 4u);
    // The first three draws are items 0, 1 and 2 in order; the last draw is the chosen item 2.
    EXPECT_EQ(
        std::vector<int>(dialog.m_swatches.drawn.begin(), dialog.m_swatches.drawn.begin() + 3),
        (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(dialog.m_swatches.drawn.back(), 2);
    // The parent's selection-change entry still fires although drawing went to the control's
    // object.
    EXPECT_EQ(dialog.count("owner-drawn selchange"), 1u);

    // The fields in order are control type, control id, item 0, width 0, height 13 and data 0; the
    // handler must turn 13 into 21.
    MEASUREITEMSTRUCT measure{ODT_COMBOBOX, static_cast<UINT>(kOwnerDrawn), 0, 0, 13, 0};
    EXPECT_EQ(SendMessageW(dialog.m_hWnd, WM_MEASUREITEM, kOwnerDrawn,
                           reinterpret_cast<LPARAM>(&measure)),
              TRUE);
    EXPECT_EQ(dialog.m_swatches.measured, std::vector<int>{0});
    EXPECT_EQ(measure.itemHeight, 21u);
}

TEST_F(DialogTest, OwnerDrawingWithoutAControlObjectGoesToTheDefault)
{
    CRecordingDialog dialog;
    ASSERT_TRUE(dialog.Create(kControlsDialog));
    ShowWindow(dialog.m_hWnd, SW_SHOW);
    const HWND combo = item(dialog.m_hWnd, kOwnerDrawn);
    // No object is bound to kOwnerDrawn in this dialog. The dialog answers the draw request with 0
    // and still receives the combo's commands.
    DRAWITEMSTRUCT draw{ODT_COMBOBOX,
                        static_cast<UINT>(kOwnerDrawn),
                        0,
                        ODA_DRAWENTIRE,
                        0,
                        combo,
                        nullptr,
                        RECT{0, 0, 10, 10},
                        0};
    EXPECT_EQ(
        SendMessageW(dialog.m_hWnd, WM_DRAWITEM, kOwnerDrawn, reinterpret_cast<LPARAM>(&draw)), 0);
    EXPECT_TRUE(vorta_win::select_combo_item(combo, 1));
    EXPECT_EQ(dialog.count("owner-drawn selchange"), 1u);
}

// A derived dialog whose own map comes before its base's.
class CDerivedDialog : public CRecordingDialog
{
public:
    afx_msg void OnDerivedButton() { events.push_back("derived button"); }
    afx_msg void OnSecondEditUpdate() { events.push_back("second edit update"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedDialog, CRecordingDialog)
ON_BN_CLICKED(kButton, &CDerivedDialog::OnDerivedButton)
ON_EN_UPDATE(kSecondEdit, &CDerivedDialog::OnSecondEditUpdate)
END_MESSAGE_MAP()

TEST_F(DialogTest, MapsAreSearchedFromTheClassToItsBases)
{
    CDerivedDialog dialog;
    vorta_win::set_modal_dialog_hook([](HWND d) {
        vorta_win::click_button(item(d, kButton));
        vorta_win::type_text(item(d, kSecondEdit), u"1");
        vorta_win::select_combo_item(item(d, kList), 0);
        vorta_win::press_escape(d); // CDialog's own entry
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.count("derived button"), 1u);
    EXPECT_EQ(dialog.count("button"), 0u);
    EXPECT_EQ(dialog.count("second edit update"), 1u);
    EXPECT_EQ(dialog.count("list selchange"), 1u);
}

TEST_F(DialogTest, ModelessDialogBelongsToItsObject)
{
    HWND window = nullptr;
    {
        // kVisibleDialog is shown on creation, unlike kControlsDialog, which other tests show by
        // hand.
        CRecordingDialog dialog(mfc_test::kVisibleDialog);
        ASSERT_TRUE(dialog.Create(mfc_test::kVisibleDialog));
        window = dialog.m_hWnd;
        EXPECT_TRUE(dialog.attached_at_init);
        EXPECT_TRUE(IsWindowVisible(window));
        // Create refuses while the object already has a window.
        EXPECT_FALSE(dialog.Create(mfc_test::kVisibleDialog)); // it has its window
        // OK ends a modeless dialog without destroying it.
        vorta_win::click_button(item(window, IDOK));
        EXPECT_TRUE(vorta_win::dialog_state(window)->ended);
        EXPECT_EQ(vorta_win::dialog_state(window)->result, IDOK);
        EXPECT_TRUE(IsWindow(window));
    }
    // The dialog's window is gone once its object has left scope.
    EXPECT_FALSE(IsWindow(window));

    CRecordingDialog missing;
    // A resource that cannot be found gives FALSE and leaves no window attached.
    EXPECT_FALSE(missing.Create(mfc_test::kMissingDialog));
    EXPECT_EQ(missing.m_hWnd, nullptr);
}

// A temporary object that a handler got stays good until the outermost dispatch ends, whatever
// runs in between (under the address sanitizer a deletion too early is an error).
TEST_F(DialogTest, TemporaryObjectsOutliveNestedDispatch)
{
    CRecordingDialog dialog;
    dialog.on_button = [](CRecordingDialog& d) {
        // The edit has no bound object, so GetDlgItem gives a temporary object that must survive
        // the nested message below.
        CWnd* edit = d.GetDlgItem(kEdit);
        ASSERT_NE(edit, nullptr);
        // A nested message through the framework's window procedure.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(kList, CBN_CLOSEUP),
                      reinterpret_cast<LPARAM>(GetDlgItem(d.m_hWnd, kList)));
        edit->SetWindowText(u"still here");
        // Asking again inside the same dispatch gives the same temporary object.
        EXPECT_EQ(d.GetDlgItem(kEdit), edit);
    };
    ASSERT_TRUE(dialog.Create(kControlsDialog));
    ShowWindow(dialog.m_hWnd, SW_SHOW);
    // Made outside any dispatch: kept across one.
    CWnd* list = dialog.GetDlgItem(kList);
    ASSERT_NE(list, nullptr);
    vorta_win::click_button(item(dialog.m_hWnd, kButton));
    EXPECT_EQ(mfc_test::text_of(item(dialog.m_hWnd, kEdit)), u"still here");
    EXPECT_EQ(dialog.count("list closeup"), 1u);
    EXPECT_EQ(list->GetDlgCtrlID(), kList);
    EXPECT_EQ(dialog.GetDlgItem(kList), list);
}

} // namespace
