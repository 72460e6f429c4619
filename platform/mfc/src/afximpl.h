// Shared by the framework's sources: the module's handle maps and the temporary-object lock.
// Not part of the public interface.
#pragma once

#include "afxwin.h"

namespace afx_detail {

// Holds the temporary maps for the lifetime of a framework call (a dispatched message, a modal
// dialog, a modeless creation): temporary objects made meanwhile are deleted when the outermost
// lock ends.
class TempMapLock
{
public:
    TempMapLock() { AfxLockTempMaps(); }
    ~TempMapLock() { AfxUnlockTempMaps(TRUE); }
    TempMapLock(const TempMapLock&) = delete;
    TempMapLock& operator=(const TempMapLock&) = delete;
};

// GDI object kinds of the temporary map (a handle can have one temporary object per kind).
enum class GdiKind
{
    Any,
    Brush,
    Palette,
};

// Permanent GDI and DC objects.
bool attach_gdi(HGDIOBJ handle, CGdiObject* object);
void detach_gdi(HGDIOBJ handle, CGdiObject* object);
CGdiObject* permanent_gdi(HGDIOBJ handle);
// The temporary object of the kind for the handle, made by `make` when there is none.
CGdiObject* temporary_gdi(HGDIOBJ handle, GdiKind kind, CGdiObject* (*make)());
bool attach_dc(HDC handle, CDC* object);
void detach_dc(HDC handle, CDC* object);
CDC* permanent_dc(HDC handle);
CDC* temporary_dc(HDC handle);
// Deletes the temporary object of a context just released, unless a framework call runs (it is
// then deleted when that call ends).
void release_temporary_dc(HDC handle);

// The top-level window that owns a modal window or message box: that of `parent`, else of the main
// window, else the active window.
HWND safe_owner(HWND parent);

} // namespace afx_detail
