// The test program's own resources: the dialog templates of the framework suites, and its
// application object.
#include "mfc_test_support.h"

#include "commctrl.h"
#include "winres.h"

namespace {

// The controls of kControlsDialog take their ids from the support header. Positions and sizes are
// given as x, y, width, height.
const VORTA_DIALOG_CONTROL kControls[] = {
    VORTA_EDITTEXT(mfc_test::kEdit, 10, 10, 60, 12, ES_AUTOHSCROLL),
    VORTA_AUTOCHECKBOX(u"Apply", mfc_test::kCheck, 10, 26, 60, 10),
    VORTA_COMBOBOX(mfc_test::kList, 80, 10, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
    VORTA_COMBOBOX(mfc_test::kOwnerDrawn, 80, 26, 80, 60,
                   CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL),
    VORTA_COMBOBOX(mfc_test::kDropDown, 80, 42, 80, 60, CBS_DROPDOWN | WS_VSCROLL),
    VORTA_CONTROL(u"Slider1", mfc_test::kSlider, TRACKBAR_CLASSW, TBS_AUTOTICKS | WS_TABSTOP, 10,
                  60, 95, 23),
    VORTA_PUSHBUTTON(u"Inner...", mfc_test::kButton, 10, 90, 50, 14),
    VORTA_EDITTEXT(mfc_test::kSecondEdit, 80, 90, 60, 12, ES_AUTOHSCROLL),
    VORTA_DEFPUSHBUTTON(u"OK", IDOK, 60, 110, 50, 14),
    VORTA_PUSHBUTTON(u"Cancel", IDCANCEL, 120, 110, 50, 14),
};
// This is a modal popup of 180 by 130 with the 9-point font named. It holds every control the
// exchange and dispatch tests reach.
const VORTA_DIALOG_TEMPLATE kControlsTemplate =
    VORTA_DIALOG(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 180, 130, u"Controls", 9,
                 u"MS Sans Serif", kControls);

// These controls are shared by the inner and the visible templates.
const VORTA_DIALOG_CONTROL kInnerControls[] = {
    VORTA_PUSHBUTTON(u"Action", mfc_test::kInnerButton, 10, 10, 50, 14),
    VORTA_DEFPUSHBUTTON(u"OK", IDOK, 10, 30, 50, 14),
    VORTA_PUSHBUTTON(u"Cancel", IDCANCEL, 70, 30, 50, 14),
};
const VORTA_DIALOG_TEMPLATE kInnerTemplate =
    VORTA_DIALOG(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 130, 50, u"Inner", 9,
                 u"MS Sans Serif", kInnerControls);
// It has the same controls as kInnerTemplate, but WS_VISIBLE and no DS_MODALFRAME, for the
// modeless tests.
const VORTA_DIALOG_TEMPLATE kVisibleTemplate =
    VORTA_DIALOG(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 130, 50, u"Modeless", 9,
                 u"MS Sans Serif", kInnerControls);

// The second control names a class that does not exist, so building a dialog from kBrokenTemplate
// can fail.
const VORTA_DIALOG_CONTROL kBrokenControls[] = {
    VORTA_PUSHBUTTON(u"OK", IDOK, 10, 30, 50, 14),
    VORTA_CONTROL(u"Broken", 2000, u"NoSuchClass", 0, 10, 10, 10, 8),
};
const VORTA_DIALOG_TEMPLATE kBrokenTemplate =
    VORTA_DIALOG(WS_POPUP, 0, 0, 80, 50, u"Broken", 9, u"MS Sans Serif", kBrokenControls);

// Each resource pairs a dialog id with its template. kMissingDialog has no entry, so loading it
// finds nothing.
const VORTA_RESOURCE kResources[] = {
    VORTA_DIALOG_RESOURCE(mfc_test::kControlsDialog, kControlsTemplate),
    VORTA_DIALOG_RESOURCE(mfc_test::kInnerDialog, kInnerTemplate),
    VORTA_DIALOG_RESOURCE(mfc_test::kBrokenDialog, kBrokenTemplate),
    VORTA_DIALOG_RESOURCE(mfc_test::kVisibleDialog, kVisibleTemplate),
};

} // namespace

// The table is registered as this module's resources, so templates can be found by id.
VORTA_DECLARE_MODULE_RESOURCES(kResources);

// The application's name is the caption message boxes get when none is given, and its m_pMainWnd
// is consulted by GetSafeOwner.
CWinApp theApp(mfc_test::kAppName);
