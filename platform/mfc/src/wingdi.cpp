// Drawing wrappers of the framework: CGdiObject, CBrush, CPalette and CDC over the system's GDI.
#include "afximpl.h"
#include "afxwin.h"

using afx_detail::GdiKind;

// ---- CGdiObject ----

CGdiObject::~CGdiObject()
{
    // Detach runs first and removes the handle's entry from afx_detail's map before the object is
    // deleted, so no mapping outlives the handle.
    if (m_hObject != nullptr) {
        ::DeleteObject(Detach());
    }
}

// A permanent wrapper registered by Attach wins. Otherwise afx_detail hands out a temporary
// wrapper of the generic kind, built by the lambda when it needs a new one.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (CGdiObject* permanent = afx_detail::permanent_gdi(hObject)) {
        return permanent;
    }
    return afx_detail::temporary_gdi(hObject, GdiKind::Any,
                                     []() -> CGdiObject* { return new CGdiObject; });
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // A null handle is refused, and so is a wrapper already holding one, so each wrapper holds at
    // most one handle.
    if (hObject == nullptr || m_hObject != nullptr) {
        return FALSE;
    }
    // If afx_detail refuses the pairing, m_hObject stays null and the caller still owns hObject.
    if (!afx_detail::attach_gdi(hObject, this)) {
        return FALSE;
    }
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    // The handle is unregistered and handed back, and the caller then owns it. An empty wrapper
    // returns null.
    const HGDIOBJ object = m_hObject;
    if (object != nullptr) {
        afx_detail::detach_gdi(object, this);
    }
    m_hObject = nullptr;
    return object;
}

// Returns FALSE for an empty wrapper. Otherwise the handle is detached before deletion, so the map
// never holds a deleted handle.
BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr) {
        return FALSE;
    }
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    const HGDIOBJ object = GetStockObject(nIndex);
    // Fails when there is no stock object for nIndex, or when Attach refuses it.
    return object != nullptr && Attach(object);
}

// ---- CBrush ----

CBrush::CBrush(COLORREF crColor)
{
    // The result is ignored; if creation fails, the brush stays empty (m_hObject null).
    CreateSolidBrush(crColor);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    // Refuses to replace a brush already held; DeleteObject must run first.
    if (m_hObject != nullptr) {
        return FALSE;
    }
    const HBRUSH brush = ::CreateSolidBrush(crColor);
    if (brush == nullptr) {
        return FALSE;
    }
    // When Attach refuses the new brush, it is deleted here, so a failed call leaves no object
    // behind.
    if (!Attach(brush)) {
        ::DeleteObject(brush);
        return FALSE;
    }
    return TRUE;
}

CBrush* CBrush::FromHandle(HBRUSH hBrush)
{
    // The dynamic_cast keeps a permanent wrapper of another class from being returned as a CBrush;
    // in that case a temporary CBrush of the Brush kind is used.
    if (auto* permanent = dynamic_cast<CBrush*>(afx_detail::permanent_gdi(hBrush))) {
        return permanent;
    }
    return static_cast<CBrush*>(afx_detail::temporary_gdi(
        hBrush, GdiKind::Brush, []() -> CGdiObject* { return new CBrush; }));
}

// ---- CPalette ----

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette)
{
    if (m_hObject != nullptr) {
        return FALSE;
    }
    const HPALETTE palette = ::CreatePalette(lpLogPalette);
    if (palette == nullptr) {
        return FALSE;
    }
    // Same pattern as CreateSolidBrush: a palette that Attach refuses is deleted at once.
    if (!Attach(palette)) {
        ::DeleteObject(palette);
        return FALSE;
    }
    return TRUE;
}

CPalette* CPalette::FromHandle(HPALETTE hPalette)
{
    // As in CBrush::FromHandle, only a permanent wrapper that really is a CPalette is returned.
    if (auto* permanent = dynamic_cast<CPalette*>(afx_detail::permanent_gdi(hPalette))) {
        return permanent;
    }
    return static_cast<CPalette*>(afx_detail::temporary_gdi(
        hPalette, GdiKind::Palette, []() -> CGdiObject* { return new CPalette; }));
}

int CPalette::GetEntryCount()
{
    WORD count = 0;
    // For a palette, GetObjectW writes the entry count as one WORD. A failed query gives 0.
    if (GetObjectW(m_hObject, sizeof count, &count) == 0) {
        return 0;
    }
    return count;
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                                 LPPALETTEENTRY lpPaletteColors) const
{
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries,
                               lpPaletteColors);
}

// ---- CDC ----

CDC::~CDC()
{
    // m_bOwnsDC is read before Detach, which clears it. Only a context this object created
    // (CreateCompatibleDC) is deleted; an attached one is only released from the map.
    if (m_hDC != nullptr) {
        const bool owns = m_bOwnsDC;
        const HDC dc = Detach();
        if (owns) {
            ::DeleteDC(dc);
        }
    }
}

CDC* CDC::FromHandle(HDC hDC)
{
    if (CDC* permanent = afx_detail::permanent_dc(hDC)) {
        return permanent;
    }
    return afx_detail::temporary_dc(hDC);
}

BOOL CDC::Attach(HDC hDC)
{
    if (hDC == nullptr || m_hDC != nullptr) {
        return FALSE;
    }
    if (!afx_detail::attach_dc(hDC, this)) {
        return FALSE;
    }
    m_hDC = hDC;
    // The output and attribute contexts are the same handle, and Detach clears both.
    m_hAttribDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    const HDC dc = m_hDC;
    if (dc != nullptr) {
        afx_detail::detach_dc(dc, this);
    }
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    // Ownership ends with Detach, so the returned handle is the caller's to delete.
    m_bOwnsDC = false;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC != nullptr) {
        return FALSE;
    }
    // A null pDC makes the context compatible with the screen.
    const HDC dc = ::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr);
    if (dc == nullptr) {
        return FALSE;
    }
    if (!Attach(dc)) {
        ::DeleteDC(dc);
        return FALSE;
    }
    // Set after Attach, which leaves ownership false; this marks the context for deletion by the
    // destructor.
    m_bOwnsDC = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr) {
        return FALSE;
    }
    // Deletes the handle whether or not this object created it.
    return ::DeleteDC(Detach());
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    if (pPalette == nullptr) {
        return nullptr;
    }
    // The previous palette comes back through CPalette::FromHandle, as a permanent or temporary
    // wrapper. A null pPalette returns null without touching the context.
    return CPalette::FromHandle(
        ::SelectPalette(m_hDC, static_cast<HPALETTE>(pPalette->m_hObject), bForceBackground));
}

UINT CDC::RealizePalette()
{
    return ::RealizePalette(m_hDC);
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    if (pBrush == nullptr) {
        return nullptr;
    }
    // Same as SelectPalette: the brush selected before comes back wrapped, and a null pBrush
    // leaves the context unchanged.
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, pBrush->m_hObject)));
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return ::SetTextColor(m_hDC, crColor);
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return ::SetBkColor(m_hDC, crColor);
}

int CDC::SetBkMode(int nBkMode)
{
    return ::SetBkMode(m_hDC, nBkMode);
}

int CDC::GetDeviceCaps(int nIndex) const
{
    return ::GetDeviceCaps(m_hDC, nIndex);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCWSTR lpszString, UINT nCount,
                     LPINT lpDxWidths)
{
    return ::ExtTextOutW(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str,
                     LPINT lpDxWidths)
{
    // The count comes from GetLength, so exactly the CString's characters are drawn.
    return ::ExtTextOutW(m_hDC, x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()),
                         lpDxWidths);
}

CSize CDC::GetTextExtent(LPCWSTR lpszString, int nCount) const
{
    // Zeroed first, so a failed measurement returns 0 by 0.
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hDC, lpszString, nCount, &size);
    return CSize(size);
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(str, str.GetLength());
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FillRect(m_hDC, lpRect, pBrush != nullptr ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FrameRect(m_hDC, lpRect,
                pBrush != nullptr ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    ::DrawFocusRect(m_hDC, lpRect);
}

// ETO_OPAQUE with empty text fills lpRect with the background colour. The new background colour
// stays set on the context afterwards.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, u"", 0, nullptr);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    // The length is passed explicitly, so DrawTextW does not scan for a terminator.
    return ::DrawTextW(m_hDC, str, str.GetLength(), lpRect, nFormat);
}
