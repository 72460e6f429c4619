// CWnd: the module's handle maps (permanent and temporary objects), subclassing, creation and
// destruction, the owner rule, and the thin wrappers over the window functions.
#include <memory>

#include "afxcmn.h"
#include "mfc_test_support.h"

namespace {

using mfc_test::FrameworkFixture;

// TearDown destroys every top-level window still open, so tests may leave the windows they make.
class WindowTest : public FrameworkFixture
{
};

TEST_F(WindowTest, AttachTiesOneObjectToOneWindowUntilDetach)
{
    const HWND window = make_window();
    const HWND other = make_window(u"Other");
    CWnd first;
    CWnd second;
    // A null handle is refused, and m_hWnd stays null.
    EXPECT_FALSE(first.Attach(nullptr));
    EXPECT_EQ(first.m_hWnd, nullptr);

    ASSERT_TRUE(first.Attach(window));
    EXPECT_EQ(first.GetSafeHwnd(), window);
    // Attach enters the object in the permanent map, which FromHandle consults before making any
    // temporary object.
    EXPECT_EQ(CWnd::FromHandlePermanent(window), &first);
    EXPECT_EQ(CWnd::FromHandle(window), &first);
    // One object per window, one window per object.
    EXPECT_FALSE(second.Attach(window));
    // The first object already holds a window, so it refuses a second.
    EXPECT_FALSE(first.Attach(other));
    EXPECT_EQ(CWnd::FromHandlePermanent(other), nullptr);

    EXPECT_EQ(first.Detach(), window);
    EXPECT_EQ(first.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
    EXPECT_TRUE(IsWindow(window)); // detaching never destroys
    // Once detached, the window is free for another object.
    EXPECT_TRUE(second.Attach(window));
    EXPECT_EQ(second.Detach(), window);
}

TEST_F(WindowTest, HandleThatNamesNoWindowHasNoTemporaryObject)
{
    const HWND window = make_window();
    ASSERT_TRUE(DestroyWindow(window));
    // FromHandle makes no temporary for a handle that no longer names a window, nor for null.
    EXPECT_EQ(CWnd::FromHandle(window), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    // Attach takes the handle as it is.
    CWnd w;
    // The permanent map is consulted first, so FromHandle answers w for the dead handle on the
    // next line.
    EXPECT_TRUE(w.Attach(window));
    EXPECT_EQ(CWnd::FromHandle(window), &w);
    EXPECT_EQ(w.Detach(), window);
}

TEST_F(WindowTest, DestructorOfAnAttachedObjectLeavesTheWindow)
{
    const HWND window = make_window();
    {
        CWnd w;
        ASSERT_TRUE(w.Attach(window));
    }
    // The destructor removed the map entry but did not destroy the window.
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST_F(WindowTest, TemporaryObjectIsShadowedByAPermanentOne)
{
    const HWND window = make_window();
    // Temporary objects made while the maps are locked live until the unlock.
    AfxLockTempMaps();
    CWnd* temporary = CWnd::FromHandle(window);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hWnd, window);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
    EXPECT_EQ(CWnd::FromHandle(window), temporary); // one temporary per window
    {
        CWnd permanent;
        ASSERT_TRUE(permanent.Attach(window));
        EXPECT_EQ(CWnd::FromHandle(window), &permanent);
        permanent.Detach();
    }
    EXPECT_EQ(CWnd::FromHandle(window), temporary);
    EXPECT_FALSE(AfxUnlockTempMaps());
}

// A temporary object is of the class that fits the window, so that the usual downcast of
// GetDlgItem's answer is sound.
TEST_F(WindowTest, TemporaryObjectHasTheControlsClass)
{
    const HWND parent = make_window();
    struct Case
    {
        const char16_t* class_name;
        DWORD style;
        bool combo, slider, button, edit;
    };
    // Each row expects at most one class to match, and the Static row expects none.
    const Case cases[] = {
        {u"ComboBox", CBS_DROPDOWNLIST, true, false, false, false},
        {TRACKBAR_CLASSW, 0, false, true, false, false},
        {u"Button", BS_AUTOCHECKBOX, false, false, true, false},
        {u"Edit", 0, false, false, false, true},
        {u"Static", 0, false, false, false, false},
    };
    // The lock keeps each of the five temporaries alive for its dynamic_casts.
    AfxLockTempMaps();
    // The pre-increment gives the controls ids 101 to 105.
    int id = 100;
    for (const Case& c : cases) {
        const HWND control = make_control(parent, c.class_name, c.style, ++id);
        CWnd* object = CWnd::FromHandle(control);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(dynamic_cast<CComboBox*>(object) != nullptr, c.combo);
        EXPECT_EQ(dynamic_cast<CSliderCtrl*>(object) != nullptr, c.slider);
        EXPECT_EQ(dynamic_cast<CButton*>(object) != nullptr, c.button);
        EXPECT_EQ(dynamic_cast<CEdit*>(object) != nullptr, c.edit);
    }
    AfxUnlockTempMaps();
}

// A window class whose map answers one private message and counts its last message.
class CCountingWnd : public CWnd
{
public:
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM lParam)
    {
        ++pings;
        return static_cast<LRESULT>(wParam + static_cast<WPARAM>(lParam));
    }
    // The destroy tests expect exactly one call here.
    void PostNcDestroy() override { ++final_messages; }

    int pings = 0;
    int final_messages = 0;

    DECLARE_MESSAGE_MAP()
};

constexpr UINT kPing = WM_USER + 77;

BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
ON_MESSAGE(kPing, &CCountingWnd::OnPing)
END_MESSAGE_MAP()

TEST_F(WindowTest, SubclassedWindowRunsThroughTheMapAndFallsBackToItsProcedure)
{
    const HWND window = make_window(u"Label");
    const auto original = GetWindowLongPtrW(window, GWLP_WNDPROC);
    CCountingWnd w;
    ASSERT_TRUE(w.SubclassWindow(window));
    EXPECT_NE(GetWindowLongPtrW(window, GWLP_WNDPROC), original);

    EXPECT_EQ(SendMessageW(window, kPing, 40, 2), 42);
    EXPECT_EQ(w.pings, 1);
    // Not in the map: the static's own procedure still keeps the text.
    EXPECT_TRUE(SetWindowTextW(window, u"Changed"));
    EXPECT_EQ(mfc_test::text_of(window), u"Changed");

    // The original procedure is restored and the object detached. After that kPing reaches only
    // the static, which answers 0.
    EXPECT_EQ(w.UnsubclassWindow(), window);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), original);
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(SendMessageW(window, kPing, 40, 2), 0);
    EXPECT_EQ(w.pings, 1);
}

TEST_F(WindowTest, DestroyedWindowDetachesItsObjectAfterTheLastMessage)
{
    const HWND window = make_window();
    CCountingWnd w;
    ASSERT_TRUE(w.SubclassWindow(window));
    // Destroying the window detaches the object after PostNcDestroy has run once.
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(w.final_messages, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST_F(WindowTest, DestructorOfASubclassingObjectGivesTheProcedureBack)
{
    const HWND window = make_window();
    const auto original = GetWindowLongPtrW(window, GWLP_WNDPROC);
    {
        // The destructor of a subclassing object restores the procedure but leaves the window
        // alive.
        CCountingWnd w;
        ASSERT_TRUE(w.SubclassWindow(window));
    }
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), original);
    EXPECT_EQ(SendMessageW(window, kPing, 1, 1), 0);
}

TEST_F(WindowTest, DetachedButStillSubclassedWindowKeepsWorking)
{
    const HWND window = make_window(u"Before");
    CCountingWnd w;
    ASSERT_TRUE(w.SubclassWindow(window));
    w.Detach(); // without giving the procedure back
    // No object is in the map any more, so kPing is answered 0, yet text changes still reach the
    // static's own procedure.
    EXPECT_EQ(SendMessageW(window, kPing, 1, 1), 0);
    EXPECT_TRUE(SetWindowTextW(window, u"After"));
    EXPECT_EQ(mfc_test::text_of(window), u"After");
    // Another object takes it over, with the original procedure behind it.
    CCountingWnd next;
    // The new object routes kPing through its map, 2 + 3 = 5, and other messages still fall back
    // to the static's own procedure.
    ASSERT_TRUE(next.SubclassWindow(window));
    EXPECT_EQ(SendMessageW(window, kPing, 2, 3), 5);
    EXPECT_TRUE(SetWindowTextW(window, u"Again"));
    EXPECT_EQ(mfc_test::text_of(window), u"Again");
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(next.final_messages, 1);
}

TEST_F(WindowTest, CreatedWindowIsDestroyedWithItsObject)
{
    HWND window = nullptr;
    {
        CCountingWnd w;
        const CRect rect(0, 0, 50, 20);
        // The window is created from the built-in Static class. The object is in the map from
        // creation on, so kPing already answers 1 + 2 = 3.
        ASSERT_TRUE(w.Create(u"Static", u"Made", WS_POPUP, rect, nullptr, 0));
        window = w.m_hWnd;
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(CWnd::FromHandlePermanent(window), &w);
        EXPECT_EQ(SendMessageW(window, kPing, 1, 2), 3);
        EXPECT_EQ(mfc_test::text_of(window), u"Made");
    }
    // Unlike an attached window, a window the object created is destroyed with it.
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, CreateOfAnUnknownClassFails)
{
    CWnd w;
    EXPECT_FALSE(w.Create(u"NoSuchClass", u"x", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST_F(WindowTest, ExplicitDestroyWindowOfAnAttachedWindowDetaches)
{
    const HWND window = make_window();
    CWnd w;
    ASSERT_TRUE(w.Attach(window));
    // DestroyWindow through the object also detaches it, so the second call, with no handle,
    // fails.
    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
    EXPECT_FALSE(w.DestroyWindow());
}

TEST_F(WindowTest, SafeOwnerIsTheTopLevelWindowOfParentElseMainElseActive)
{
    const HWND top = make_window(u"Top");
    const HWND child = make_control(top, u"Button", BS_PUSHBUTTON, 7);
    const HWND active = make_window(u"Active");
    ASSERT_EQ(GetActiveWindow(), active);
    AfxLockTempMaps();
    CWnd parent;
    ASSERT_TRUE(parent.Attach(child));
    HWND reported = nullptr;
    // The parent is a child button, so the owner is its top-level window, and reported receives
    // the same handle.
    CWnd* owner = CWnd::GetSafeOwner(&parent, &reported);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->m_hWnd, top);
    EXPECT_EQ(reported, top);
    parent.Detach();

    // No parent, no main window: the active window.
    EXPECT_EQ(CWnd::GetSafeOwner(nullptr, &reported)->m_hWnd, active);
    EXPECT_EQ(reported, active);

    // The application's main window comes before the active one.
    CWnd main;
    ASSERT_TRUE(main.Attach(top));
    theApp.m_pMainWnd = &main;
    EXPECT_EQ(AfxGetMainWnd(), &main);
    EXPECT_EQ(CWnd::GetSafeOwner()->m_hWnd, top);
    theApp.m_pMainWnd = nullptr;
    main.Detach();

    SetActiveWindow(nullptr);
    // With no parent, no main window and no active window, there is no owner.
    EXPECT_EQ(CWnd::GetSafeOwner(nullptr, &reported), nullptr);
    EXPECT_EQ(reported, nullptr);
    AfxUnlockTempMaps();
}

TEST_F(WindowTest, MessageBoxesAreOwnedAndCaptionedAsTheFrameworkDoes)
{
    const HWND window = make_window();
    CWnd w;
    ASSERT_TRUE(w.Attach(window));
    // The first box takes the queued answer.
    vorta_win::queue_message_box_answer(IDNO);
    EXPECT_EQ(w.MessageBox(u"Question?", nullptr, MB_YESNO), IDNO);
    w.MessageBox(u"Plain", u"Own Caption");
    SetActiveWindow(window);
    ASSERT_EQ(GetActiveWindow(), window);
    AfxMessageBox(u"From the framework", MB_ICONEXCLAMATION);
    const auto boxes = vorta_win::message_boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].owner, window);
    // A null caption is replaced by the application's name.
    EXPECT_EQ(boxes[0].caption, mfc_test::kAppName);
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(boxes[1].caption, u"Own Caption");
    EXPECT_EQ(boxes[2].owner, window); // the active window
    EXPECT_EQ(boxes[2].caption, mfc_test::kAppName);
    EXPECT_EQ(boxes[2].type, static_cast<UINT>(MB_ICONEXCLAMATION));
    w.Detach();
}

TEST_F(WindowTest, WrappersReachTheWindowAndItsItems)
{
    const HWND top = make_window(u"Top");
    const HWND check = make_control(top, u"Button", BS_AUTOCHECKBOX, 11, u"Check");
    const HWND edit = make_control(top, u"Edit", 0, 12);
    AfxLockTempMaps();
    // The lock keeps the temporaries from GetDlgItem, GetParent and GetFocus alive.
    CWnd w;
    ASSERT_TRUE(w.Attach(top));

    w.SetWindowText(u"Title");
    CString text;
    w.GetWindowText(text);
    EXPECT_EQ(mfc_test::str(text), u"Title");
    EXPECT_EQ(w.GetWindowTextLength(), 5);

    w.SetDlgItemText(12, u"typed");
    EXPECT_EQ(mfc_test::text_of(edit), u"typed");
    // The answer is the text length, 5. For an id with no control it answers 0 and empties the
    // string.
    EXPECT_EQ(w.GetDlgItemText(12, text), 5);
    EXPECT_EQ(mfc_test::str(text), u"typed");
    EXPECT_EQ(w.GetDlgItemText(99, text), 0);
    EXPECT_TRUE(text.IsEmpty());

    w.CheckDlgButton(11, BST_CHECKED);
    EXPECT_EQ(w.IsDlgButtonChecked(11), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(w.SendDlgItemMessage(11, BM_GETCHECK), BST_CHECKED);

    CWnd* item = w.GetDlgItem(11);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_hWnd, check);
    EXPECT_EQ(item->GetDlgCtrlID(), 11);
    // GetParent answers the permanent object w, not a temporary.
    EXPECT_EQ(item->GetParent(), &w);
    EXPECT_EQ(w.GetDlgItem(99), nullptr);

    // EnableWindow answers whether the window was disabled before, so FALSE here and TRUE on
    // re-enabling.
    EXPECT_FALSE(item->EnableWindow(FALSE)); // was enabled
    EXPECT_FALSE(item->IsWindowEnabled());
    EXPECT_TRUE(item->EnableWindow(TRUE));
    CWnd* edit_object = w.GetDlgItem(12);
    edit_object->SetFocus();
    EXPECT_EQ(GetFocus(), edit);
    // With the maps locked, CWnd::GetFocus answers the same temporary that GetDlgItem gave.
    EXPECT_EQ(CWnd::GetFocus(), edit_object);
    w.Detach();
    AfxUnlockTempMaps();
}

} // namespace
