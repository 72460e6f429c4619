// The drawing wrappers: GDI objects owned by their wrappers, temporary wrappers of handles, and
// CDC over a recorded device context.
#include <cstring>

#include "mfc_test_support.h"

namespace {

using mfc_test::FrameworkFixture;
using Kind = vorta_win::DrawingRecord::Kind;

// TearDown compares the GDI object count with the count taken at SetUp, so each test must delete
// every brush, palette and context it makes.
class GdiTest : public FrameworkFixture
{
};

TEST_F(GdiTest, BrushBelongsToItsWrapper)
{
    // The count is also taken inside the test, to watch this one brush appear and then go.
    const size_t before = vorta_win::gdi_object_count();
    {
        CBrush brush(RGB(10, 20, 30));
        ASSERT_NE(brush.GetSafeHandle(), nullptr);
        EXPECT_EQ(vorta_win::gdi_object_count(), before + 1);
        // An owned handle is in the permanent map, so both CGdiObject::FromHandle and
        // CBrush::FromHandle answer the wrapper itself.
        EXPECT_EQ(CGdiObject::FromHandle(brush.m_hObject), &brush);
        EXPECT_EQ(CBrush::FromHandle(static_cast<HBRUSH>(brush)), &brush);
        EXPECT_FALSE(brush.CreateSolidBrush(RGB(1, 1, 1))); // it holds one already
    }
    // Leaving the scope ran the wrapper's destructor, which deleted the brush, so the count is
    // back to its start.
    EXPECT_EQ(vorta_win::gdi_object_count(), before);

    CBrush stock;
    ASSERT_TRUE(stock.CreateStockObject(BLACK_BRUSH));
    EXPECT_EQ(stock.m_hObject, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(stock.DeleteObject()); // a stock object: nothing is deleted
    // DeleteObject clears the handle even for a stock object, so the second call has nothing left
    // to delete and fails.
    EXPECT_EQ(stock.m_hObject, nullptr);
    EXPECT_FALSE(stock.DeleteObject());
}

TEST_F(GdiTest, DetachedObjectOutlivesItsWrapper)
{
    HGDIOBJ handle = nullptr;
    {
        CBrush brush;
        ASSERT_TRUE(brush.CreateSolidBrush(RGB(1, 2, 3)));
        // Detach hands the handle out and takes the wrapper out of the map. The brush then
        // outlives the wrapper's scope instead of being deleted with it.
        handle = brush.Detach();
        EXPECT_EQ(CGdiObject::FromHandle(handle) == &brush, false);
    }
    CBrush again;
    ASSERT_TRUE(again.Attach(handle));
    // A wrapper that already holds a handle refuses Attach, even of that same handle.
    EXPECT_FALSE(again.Attach(handle));
    // Deleting through the new wrapper balances the count that TearDown checks.
    EXPECT_TRUE(again.DeleteObject());
}

// A palette of `count` entries with red = index.
struct Palette
{
    // For 16 entries the buffer is sizeof(LOGPALETTE) + 16 * sizeof(PALETTEENTRY) bytes. The
    // vector frees it when the Palette goes.
    explicit Palette(WORD count) : bytes(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY))
    {
        auto* log = reinterpret_cast<LOGPALETTE*>(bytes.data());
        log->palVersion = 0x300;
        log->palNumEntries = count;
        for (WORD i = 0; i < count; ++i) {
            log->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), 0, 0, 0};
        }
    }
    // The pointer stays valid only as long as the vector is not resized.
    LOGPALETTE* get() { return reinterpret_cast<LOGPALETTE*>(bytes.data()); }
    std::vector<BYTE> bytes;
};

TEST_F(GdiTest, PaletteSelectionAnswersThePreviousPaletteAsAnObject)
{
    // TearDown switches palette display back off, so later tests do not see it.
    vorta_win::set_palette_display(true);
    Palette entries(16);
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(entries.get()));
    EXPECT_EQ(palette.GetEntryCount(), 16);
    PALETTEENTRY third{};
    // The answer is the number of entries copied, which is 1 here.
    EXPECT_EQ(palette.GetPaletteEntries(3, 1, &third), 1u);
    EXPECT_EQ(third.peRed, 3);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    AfxLockTempMaps();
    // The default palette has no permanent wrapper, so the previous palette comes back as a
    // temporary object.
    CPalette* previous = dc.SelectPalette(&palette, FALSE);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(static_cast<HPALETTE>(*previous), GetStockObject(DEFAULT_PALETTE));
    // Realizing answers the number of entries mapped, which is all 16.
    EXPECT_EQ(dc.RealizePalette(), 16u);
    // Selecting the default back answers the permanent wrapper of ours.
    EXPECT_EQ(dc.SelectPalette(previous, TRUE), &palette);
    // Selecting null answers null, and it adds no record, since only three records follow.
    EXPECT_EQ(dc.SelectPalette(nullptr, FALSE), nullptr);
    AfxUnlockTempMaps();

    const auto records = vorta_win::drawing_records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kind, Kind::SelectPalette);
    EXPECT_EQ(records[0].palette, static_cast<HPALETTE>(palette));
    EXPECT_EQ(records[1].kind, Kind::RealizePalette);
    EXPECT_EQ(records[2].flags, 1u); // forced into the background
}

TEST_F(GdiTest, DeviceContextIsDeletedOnlyByTheWrapperThatMadeIt)
{
    const size_t before = vorta_win::gdi_object_count();
    HDC made = nullptr;
    {
        CDC dc;
        // One creation fills both m_hDC and m_hAttribDC with the same context and adds one GDI
        // object.
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        made = dc.GetSafeHdc();
        EXPECT_EQ(dc.m_hAttribDC, made);
        EXPECT_EQ(CDC::FromHandle(made), &dc);
        EXPECT_EQ(vorta_win::gdi_object_count(), before + 1);
    }
    EXPECT_EQ(vorta_win::gdi_object_count(), before);

    const HDC attached = CreateCompatibleDC(nullptr);
    {
        CDC dc;
        ASSERT_TRUE(dc.Attach(attached));
        // A second Attach of the handle the wrapper already holds fails.
        EXPECT_FALSE(dc.Attach(attached));
    }
    // A wrapper's destructor leaves an attached context alone, so the count is still one over.
    EXPECT_EQ(vorta_win::gdi_object_count(), before + 1);
    AfxLockTempMaps();
    CDC* temporary = CDC::FromHandle(attached);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetSafeHdc(), attached);
    EXPECT_EQ(CDC::FromHandle(attached), temporary);
    AfxUnlockTempMaps();
    // The test deletes the context itself, so the count matches again for TearDown.
    EXPECT_TRUE(DeleteDC(attached));
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
}

// Another module reads the context of a CDC* through the inline GetSafeHdc: m_hDC follows the
// virtual table pointer, m_hAttribDC follows m_hDC.
TEST_F(GdiTest, DeviceContextLayoutIsTheFrameworks)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    HDC fields[2] = {};
    // The test reads the two pointer-sized words that follow the first pointer as HDCs. If a
    // member moved in front of m_hDC, the equalities below would fail.
    std::memcpy(fields, reinterpret_cast<const char*>(&dc) + sizeof(void*), sizeof fields);
    EXPECT_EQ(fields[0], dc.m_hDC);
    EXPECT_EQ(fields[1], dc.m_hAttribDC);
}

TEST_F(GdiTest, DrawingGoesToTheContextWithItsColours)
{
    const HWND window = make_window();
    CWnd w;
    ASSERT_TRUE(w.Attach(window));
    AfxLockTempMaps();
    CDC* dc = w.GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->SetTextColor(RGB(1, 2, 3)), RGB(0, 0, 0)); // the default text colour
    dc->SetBkColor(RGB(200, 201, 202));
    const CRect item(0, 0, 60, 16);
    const CString text(u"Name");
    // ETO_OPAQUE fills the item rectangle with the background colour. That colour, like the text
    // colour, is carried on the text record and not recorded on its own.
    EXPECT_TRUE(dc->ExtTextOut(20, 1, ETO_CLIPPED | ETO_OPAQUE, item, text, nullptr));
    // Every character of the headless font is 6 by 13 pixels.
    EXPECT_EQ(dc->GetTextExtent(text), CSize(24, 13));
    CBrush red(RGB(255, 0, 0));
    CBrush black;
    ASSERT_TRUE(black.CreateStockObject(BLACK_BRUSH));
    const CRect swatch(2, 2, 14, 14);
    dc->FillRect(swatch, &red);
    dc->FrameRect(swatch, &black);
    dc->DrawFocusRect(item);
    // ReleaseDC answers 1 for a context it released.
    EXPECT_EQ(w.ReleaseDC(dc), 1);
    AfxUnlockTempMaps();
    w.Detach();

    const auto records = vorta_win::drawing_records();
    // The setters and GetTextExtent add nothing, so only the text, fill, frame and focus records
    // are left.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, Kind::TextOut);
    EXPECT_EQ(records[0].window, window);
    EXPECT_EQ(records[0].text, u"Name");
    EXPECT_EQ(records[0].x, 20);
    EXPECT_EQ(records[0].flags, static_cast<UINT>(ETO_CLIPPED | ETO_OPAQUE));
    EXPECT_EQ(CRect(records[0].rect), item);
    EXPECT_EQ(records[0].color, RGB(1, 2, 3));
    EXPECT_EQ(records[0].background, RGB(200, 201, 202));
    EXPECT_EQ(records[1].kind, Kind::FillRect);
    EXPECT_EQ(records[1].color, RGB(255, 0, 0));
    EXPECT_EQ(CRect(records[1].rect), swatch);
    EXPECT_EQ(records[2].kind, Kind::FrameRect);
    EXPECT_EQ(records[2].color, RGB(0, 0, 0));
    EXPECT_EQ(records[3].kind, Kind::FocusRect);
}

// Outside any framework call a released context's temporary wrapper goes at once.
TEST_F(GdiTest, ContextsReleasedOutsideADispatchLeaveNothingBehind)
{
    const HWND window = make_window();
    CWnd w;
    ASSERT_TRUE(w.Attach(window));
    // Nothing is locked here, so each GetDC gives a temporary wrapper that ReleaseDC lets go.
    // Three passes show the pair can repeat.
    for (int i = 0; i < 3; ++i) {
        CDC* dc = w.GetDC();
        ASSERT_NE(dc, nullptr);
        // FillSolidRect is recorded as an opaque TextOut whose background is the fill colour, one
        // record per pass.
        dc->FillSolidRect(CRect(0, 0, 4, 4), RGB(9, 9, 9));
        EXPECT_EQ(w.ReleaseDC(dc), 1);
    }
    w.Detach();
    const auto records = vorta_win::drawing_records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].kind, Kind::TextOut);
    EXPECT_EQ(records[2].background, RGB(9, 9, 9));
    EXPECT_EQ(records[2].flags, static_cast<UINT>(ETO_OPAQUE));
}

} // namespace
