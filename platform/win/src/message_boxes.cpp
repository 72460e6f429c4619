// Message boxes, headless: each box is recorded and answered at once.
#include <deque>
#include <mutex>

#include "win_internal.h"
#include "win_test.h"

namespace {

constexpr UINT kButtonMask = 0x0000000F;
constexpr UINT kAbortRetryIgnore = 0x00000002;
constexpr UINT kRetryCancel = 0x00000005;

struct MessageBoxState
{
    std::mutex lock;
    std::vector<vorta_win::MessageBoxRecord> shown;
    std::deque<int> answers;
};

MessageBoxState& state()
{
    static auto& s = *new MessageBoxState;
    return s;
}

// The answer of a user who takes the first button of the box.
int first_button(UINT type)
{
    switch (type & kButtonMask) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    case kAbortRetryIgnore:
        return IDABORT;
    case kRetryCancel:
        return IDRETRY;
    default:
        return IDOK;
    }
}

} // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    std::lock_guard<std::mutex> lock(state().lock);
    // Windows shows "Error" as the caption of a box that has none.
    state().shown.push_back({owner, text != nullptr ? std::u16string(text) : std::u16string(),
                             caption != nullptr ? std::u16string(caption) : u"Error", type});
    if (!state().answers.empty()) {
        const int answer = state().answers.front();
        state().answers.pop_front();
        return answer;
    }
    return first_button(type);
}

namespace vorta_win {

std::vector<MessageBoxRecord> message_boxes()
{
    std::lock_guard<std::mutex> lock(state().lock);
    return state().shown;
}

void clear_message_boxes()
{
    std::lock_guard<std::mutex> lock(state().lock);
    state().shown.clear();
    state().answers.clear();
}

void queue_message_box_answer(int answer)
{
    std::lock_guard<std::mutex> lock(state().lock);
    state().answers.push_back(answer);
}

} // namespace vorta_win
