// Test controls of the colour picker module color.dll: what the user would choose in its window,
// and what the module was asked. The picker is headless; these functions reach the module through
// exports of its own, so a test talks to the very module that the code under test loaded.
//
// Each function works on `picker` when it is given, else on the picker that the bare name finds:
// the module already loaded as "color.dll" (GetModuleHandleW), else the one that
// LoadLibraryW(u"color.dll") loads from the application or the system folder. A picker loaded
// here stays loaded for the rest of the process, so that answers queued before the code under
// test loads the module are still there when it does (it then gets the same module, counted once
// more). State lives in the module: it starts empty at each load.
#pragma once

#include <vector>

#include "windows.h"

namespace vorta_colorpicker {

// One call of "DoColorDialog", with its arguments as received.
struct Call
{
    int current_index; // the index the picker opens on
    int count;         // the number of colours offered
    int arg4;
    int arg5;
    HDC dc;                 // the device context of the device-context object (null for none)
    HPALETTE palette_in_dc; // the palette selected into it at the call (null without a context)
};

// The module's own exports that carry the controls, with C linkage.
#define VORTA_PICKER_QUEUE_ANSWER "VortaPickerQueueAnswer"
#define VORTA_PICKER_CALL_COUNT "VortaPickerCallCount"
#define VORTA_PICKER_GET_CALL "VortaPickerGetCall"
#define VORTA_PICKER_INIT_CALLS "VortaPickerInitCalls"
#define VORTA_PICKER_RESET "VortaPickerReset"
typedef void (*VortaPickerQueueAnswerFn)(int index);
typedef int (*VortaPickerCallCountFn)();
typedef BOOL (*VortaPickerGetCallFn)(int position, Call* call);
typedef int (*VortaPickerInitCallsFn)();
typedef void (*VortaPickerResetFn)();

// The picker that the bare name finds; null when there is none.
inline HMODULE find_picker()
{
    const HMODULE loaded = GetModuleHandleW(u"color.dll");
    return loaded != nullptr ? loaded : LoadLibraryW(u"color.dll");
}

template <typename Function> Function picker_export(HMODULE picker, const char* name)
{
    if (picker == nullptr) {
        picker = find_picker();
    }
    if (picker == nullptr) {
        return nullptr;
    }
    // Through void (*)(), the generic function pointer type.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(picker, name)));
}

// Queues what the user chooses in the next "DoColorDialog" calls, one answer per call in order;
// answers are returned as they are queued, valid index or not. With none queued the picker
// answers the index it was opened on (the user closed it without a choice). False when there is
// no picker.
inline bool queue_answer(int index, HMODULE picker = nullptr)
{
    const auto queue = picker_export<VortaPickerQueueAnswerFn>(picker, VORTA_PICKER_QUEUE_ANSWER);
    if (queue == nullptr) {
        return false;
    }
    queue(index);
    return true;
}

// The "DoColorDialog" calls since the module was loaded or reset, oldest first.
inline std::vector<Call> calls(HMODULE picker = nullptr)
{
    std::vector<Call> out;
    const auto count = picker_export<VortaPickerCallCountFn>(picker, VORTA_PICKER_CALL_COUNT);
    const auto get = picker_export<VortaPickerGetCallFn>(picker, VORTA_PICKER_GET_CALL);
    if (count == nullptr || get == nullptr) {
        return out;
    }
    const int n = count();
    for (int i = 0; i < n; ++i) {
        Call call{};
        if (get(i, &call)) {
            out.push_back(call);
        }
    }
    return out;
}

// The "InitColorDLL" calls since the module was loaded or reset; -1 when there is no picker.
inline int init_calls(HMODULE picker = nullptr)
{
    const auto get = picker_export<VortaPickerInitCallsFn>(picker, VORTA_PICKER_INIT_CALLS);
    return get != nullptr ? get() : -1;
}

// Forgets the calls, the "InitColorDLL" count and the answers still queued. False when there is
// no picker.
inline bool reset(HMODULE picker = nullptr)
{
    const auto clear = picker_export<VortaPickerResetFn>(picker, VORTA_PICKER_RESET);
    if (clear == nullptr) {
        return false;
    }
    clear();
    return true;
}

} // namespace vorta_colorpicker
