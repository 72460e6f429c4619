// MFC stand-in: the common controls' classes the driver's dialogs use (the slider), over the
// trackbar messages of commctrl.h.
#pragma once

#include "afxwin.h"
#include "commctrl.h"

class CSliderCtrl : public CWnd
{
public:
    CSliderCtrl() = default;
    ~CSliderCtrl() override;

    // A trackbar child window (TRACKBAR_CLASSW) with the control id; the object owns it.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    int GetPos() const;
    // TBM_SETPOS with redraw; the trackbar keeps the position inside its range.
    void SetPos(int nPos);
    // Both limits (through TBM_SETRANGEMIN and TBM_SETRANGEMAX, so 32-bit limits stay whole).
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void GetRange(int& nMin, int& nMax) const;
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetTicFreq(int nFreq);
    // Return the previous size.
    int SetPageSize(int nSize);
    int GetPageSize() const;
    int SetLineSize(int nSize);
    int GetLineSize() const;
};
