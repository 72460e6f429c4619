// Windows stand-in: the common controls the driver uses, the progress bar and the trackbar
// (slider), headless like the windows of winuser.h. Their classes are always available, as when
// the common controls library is loaded with the process; InitCommonControlsEx only checks its
// argument.
#pragma once

#include "windows.h"

typedef struct tagINITCOMMONCONTROLSEX
{
    DWORD dwSize; // sizeof(INITCOMMONCONTROLSEX)
    DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

#define ICC_BAR_CLASSES 0x00000004
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_WIN95_CLASSES 0x000000FF

// FALSE (ERROR_INVALID_PARAMETER) for a null argument or a wrong size.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// ---- Notifications (WM_NOTIFY) ----
#define NM_FIRST 0U
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CUSTOMDRAW (NM_FIRST - 12)
#define NM_RELEASEDCAPTURE (NM_FIRST - 16)

// Custom drawing: at every paint the control sends NM_CUSTOMDRAW with CDDS_PREPAINT; the answer
// asks for the items (CDRF_NOTIFYITEMDRAW) and for a final CDDS_POSTPAINT (CDRF_NOTIFYPOSTPAINT),
// or skips the rest (CDRF_SKIPDEFAULT). A dialog answers through DWLP_MSGRESULT.
#define CDDS_PREPAINT 0x00000001
#define CDDS_POSTPAINT 0x00000002
#define CDDS_ITEM 0x00010000
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT (CDDS_ITEM | CDDS_POSTPAINT)
#define CDRF_DODEFAULT 0x00000000
#define CDRF_SKIPDEFAULT 0x00000004
#define CDRF_NOTIFYPOSTPAINT 0x00000010
#define CDRF_NOTIFYITEMDRAW 0x00000020
#define CDIS_SELECTED 0x0001
#define CDIS_DISABLED 0x0004
#define CDIS_FOCUS 0x0010

typedef struct tagNMCUSTOMDRAWINFO
{
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;
    RECT rc;
    DWORD_PTR dwItemSpec; // a trackbar part (TBCD_) at the item stages
    UINT uItemState;
    LPARAM lItemlParam;
} NMCUSTOMDRAW, *LPNMCUSTOMDRAW;

// ---- Progress bar ("msctls_progress32") ----
// Range 0 to 100, position 0, step 10 when created. Setting a range or a position keeps the
// position inside the range. PBM_STEPIT past the end of the range wraps: the position starts over
// from the other end with what the step went beyond it. PBM_SETRANGE takes two unsigned 16-bit
// limits; it and PBM_SETRANGE32 answer the previous range as two 16-bit values. PBM_SETPOS,
// PBM_DELTAPOS and PBM_STEPIT answer the previous position, PBM_SETSTEP the previous step.
#define PROGRESS_CLASSW u"msctls_progress32"
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)

typedef struct
{
    int iLow;
    int iHigh;
} PBRANGE, *PPBRANGE;

// ---- Trackbar ("msctls_trackbar32") ----
// Range 0 to 100, position 0, line size 1, tick frequency 1 when created; the page size is a fifth
// of the range until TBM_SETPAGESIZE sets one. Positions stay inside the range (a new range moves
// the position into it). TBM_SETRANGE takes two signed 16-bit limits. The TBM_ messages send no
// notification, and TBM_SETPOS with redraw (wparam TRUE) does not paint at once: as the system
// marks the trackbar for drawing, its NM_CUSTOMDRAW comes with the next paint (WM_PAINT,
// vorta_win::paint_window), never from inside the call, so a parent that moves the thumb while it
// handles the trackbar's own notifications is not called back in the middle.
// Each paint sends NM_CUSTOMDRAW. The user moves the thumb three ways (win_test.h); each sends the
// parent WM_HSCROLL (WM_VSCROLL with TBS_VERT) and paints the trackbar after a move:
// - dragging it: TB_THUMBTRACK with the position, and on release TB_THUMBPOSITION, TB_ENDTRACK and
//   NM_RELEASEDCAPTURE (the mouse capture ends);
// - keys (WM_KEYDOWN): VK_LEFT and VK_UP one line towards the minimum (TB_LINEUP), VK_RIGHT and
//   VK_DOWN one line towards the maximum (TB_LINEDOWN), VK_PRIOR and VK_NEXT one page (TB_PAGEUP,
//   TB_PAGEDOWN), VK_HOME and VK_END to the minimum and the maximum (TB_TOP, TB_BOTTOM); a key
//   that cannot move the thumb any further sends nothing. Releasing any of these keys (WM_KEYUP)
//   sends TB_ENDTRACK. No NM_RELEASEDCAPTURE: the keyboard takes no capture;
// - the mouse wheel (WM_MOUSEWHEEL): each notch (WHEEL_DELTA, partial distances add up) moves the
//   thumb three lines, the system's default wheel setting, rolled forward towards the minimum
//   (TB_LINEUP), backward towards the maximum (TB_LINEDOWN); a wheel message that moves it sends
//   the line code, paints and then sends TB_ENDTRACK. No NM_RELEASEDCAPTURE either.
// The line and page codes carry no position; the parent reads it with TBM_GETPOS.
#define TRACKBAR_CLASSW u"msctls_trackbar32"
#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
#define TBS_HORZ 0x0000
#define TBS_NOTICKS 0x0010
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)

// Scroll codes in the low word of WM_HSCROLL's wparam (the position in the high word with
// TB_THUMBTRACK and TB_THUMBPOSITION); lparam is the trackbar.
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// Parts of a trackbar at the custom-draw item stages.
#define TBCD_TICS 0x0001
#define TBCD_THUMB 0x0002
#define TBCD_CHANNEL 0x0003
