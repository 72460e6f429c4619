// The colour picker module color.dll, headless. A caller loads it by its bare name, may call
// "InitColorDLL" once after loading it, and opens the picker with "DoColorDialog", which answers
// the index of the colour that the user chose. There is no window: what the user chooses comes
// from the test controls (colorpicker_test.h), exported by the module itself, and every call is
// recorded with the palette that the caller's device context held.
//
// Variants for callers that must cope with an incomplete module: built with
// VORTA_COLORPICKER_OMIT_INIT the module lacks "InitColorDLL", with VORTA_COLORPICKER_OMIT_DIALOG
// it lacks "DoColorDialog"; the test controls are always there.
#include <deque>
#include <mutex>
#include <vector>

#include "afxwin.h"
#include "colorpicker_test.h"

#define PICKER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct PickerState
{
    std::mutex lock;
    std::deque<int> answers;
    std::vector<vorta_colorpicker::Call> calls;
    int init_calls = 0;
};

PickerState& state()
{
    static PickerState s;
    return s;
}

} // namespace

#ifndef VORTA_COLORPICKER_OMIT_INIT
// Prepares the picker; callers ignore the result. Counted for the tests.
PICKER_EXPORT int InitColorDLL()
{
    std::lock_guard<std::mutex> lock(state().lock);
    ++state().init_calls;
    return TRUE;
}
#endif

#ifndef VORTA_COLORPICKER_OMIT_DIALOG
// Opens the picker on `current_index` among `count` colours and answers the index chosen: the next
// queued answer, else `current_index` (closed without a choice). The device context of `dc`
// carries the caller's palette, which the picker would draw its colours with; the two trailing
// arguments are taken as they come.
// NOTE: reads m_hDC itself rather than through the inline GetSafeHdc, with the sanitizers'
// dynamic-type check off: a checked access to a CDC needs the framework's type information for
// it, which lives in the framework, and this module knows the framework only through its headers.
PICKER_EXPORT __attribute__((no_sanitize("vptr"))) int DoColorDialog(CDC* dc, int current_index,
                                                                     int count, int arg4, int arg5)
{
    // Read before the lock: the context belongs to the caller's thread, the GDI has its own lock.
    const HDC hdc = dc != nullptr ? dc->m_hDC : nullptr;
    const HPALETTE palette =
        hdc != nullptr ? static_cast<HPALETTE>(GetCurrentObject(hdc, OBJ_PAL)) : nullptr;

    std::lock_guard<std::mutex> lock(state().lock);
    state().calls.push_back(
        vorta_colorpicker::Call{current_index, count, arg4, arg5, hdc, palette});
    if (state().answers.empty()) {
        return current_index;
    }
    const int answer = state().answers.front();
    state().answers.pop_front();
    return answer;
}
#endif

// ---- Test controls ----

PICKER_EXPORT void VortaPickerQueueAnswer(int index)
{
    std::lock_guard<std::mutex> lock(state().lock);
    state().answers.push_back(index);
}

PICKER_EXPORT int VortaPickerCallCount()
{
    std::lock_guard<std::mutex> lock(state().lock);
    return static_cast<int>(state().calls.size());
}

PICKER_EXPORT BOOL VortaPickerGetCall(int position, vorta_colorpicker::Call* call)
{
    std::lock_guard<std::mutex> lock(state().lock);
    if (call == nullptr || position < 0 || static_cast<size_t>(position) >= state().calls.size()) {
        return FALSE;
    }
    *call = state().calls[static_cast<size_t>(position)];
    return TRUE;
}

PICKER_EXPORT int VortaPickerInitCalls()
{
    std::lock_guard<std::mutex> lock(state().lock);
    return state().init_calls;
}

PICKER_EXPORT void VortaPickerReset()
{
    std::lock_guard<std::mutex> lock(state().lock);
    state().answers.clear();
    state().calls.clear();
    state().init_calls = 0;
}
