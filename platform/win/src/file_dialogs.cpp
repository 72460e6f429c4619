// The common file dialogs, headless: the harness queues what the user picks, and every dialog
// shown is recorded (see commdlg.h for what the system checks before it accepts an answer).
#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>

#include "commdlg.h"
#include "win_test.h"

namespace {

// Shared between the harness and the dialogs: answers waiting to be picked and a record of every
// dialog shown, both guarded by the one mutex.
struct FileDialogState
{
    std::mutex lock;
    // A queued nullopt answers as Cancel, and so does an empty queue.
    std::deque<std::optional<std::u16string>> answers;
    std::vector<vorta_win::FileDialogRecord> shown;
};

FileDialogState& state()
{
    // Allocated once and never deleted, so it stays usable even while other statics are being
    // destroyed.
    static auto& s = *new FileDialogState;
    return s;
}

// Per thread, and read back by CommDlgExtendedError; 0 after a success or a cancel.
thread_local DWORD t_error = 0;

BOOL fail(DWORD error)
{
    t_error = error;
    return FALSE;
}

// The filter's pairs joined with '|'.
std::u16string joined_filter(LPCWSTR filter)
{
    std::u16string joined;
    if (filter == nullptr) {
        return joined;
    }
    // The filter is a list of strings that ends at an empty one. For example, "Text\0*.txt\0\0"
    // becomes "Text|*.txt".
    for (const WCHAR* part = filter; *part != u'\0';) {
        const std::u16string text(part);
        if (!joined.empty()) {
            joined += u'|';
        }
        joined += text;
        part += text.size() + 1;
    }
    return joined;
}

std::u16string text_or_empty(LPCWSTR text)
{
    return text != nullptr ? std::u16string(text) : std::u16string();
}

// The initial content of the file buffer (at most nMaxFile characters, up to its terminator).
std::u16string initial_file(const OPENFILENAMEW& ofn)
{
    std::u16string text;
    // Stops at nMaxFile even when the buffer holds no terminator within it.
    for (DWORD i = 0; i < ofn.nMaxFile && ofn.lpstrFile[i] != u'\0'; ++i) {
        text += ofn.lpstrFile[i];
    }
    return text;
}

size_t file_name_start(const std::u16string& path)
{
    // The offset just past the last '\\' or '/'. For "C:\a\b.txt" it is 5; a path ending in a
    // separator gives its own length, meaning no file name.
    const size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? 0 : separator + 1;
}

bool file_exists(const std::u16string& path)
{
    // GetFileAttributesW sets the last error when it fails, so the caller's value is saved and put
    // back.
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    SetLastError(error);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<std::u16string> next_answer()
{
    FileDialogState& s = state();
    std::lock_guard<std::mutex> lock(s.lock);
    if (s.answers.empty()) {
        return std::nullopt;
    }
    std::optional<std::u16string> answer = std::move(s.answers.front());
    s.answers.pop_front();
    return answer;
}

BOOL run_file_dialog(LPOPENFILENAMEW ofn, bool save)
{
    if (ofn == nullptr || ofn->lStructSize != sizeof(OPENFILENAMEW)) {
        return fail(CDERR_STRUCTSIZE);
    }
    if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
        return fail(CDERR_INITIALIZATION);
    }
    if (ofn->hwndOwner != nullptr && !IsWindow(ofn->hwndOwner)) {
        return fail(CDERR_DIALOGFAILURE);
    }
    // The record's last field is true only when neither a usable hook nor a template is in use.
    const bool hooked = (ofn->Flags & OFN_ENABLEHOOK) != 0 && ofn->lpfnHook != nullptr;
    const bool templated = (ofn->Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) != 0;
    {
        vorta_win::FileDialogRecord record{save,
                                           ofn->hwndOwner,
                                           text_or_empty(ofn->lpstrTitle),
                                           text_or_empty(ofn->lpstrInitialDir),
                                           initial_file(*ofn),
                                           text_or_empty(ofn->lpstrDefExt),
                                           joined_filter(ofn->lpstrFilter),
                                           ofn->Flags,
                                           (ofn->Flags & OFN_EXPLORER) != 0,
                                           !hooked && !templated};
        FileDialogState& s = state();
        std::lock_guard<std::mutex> lock(s.lock);
        s.shown.push_back(std::move(record));
    }
    // Used as the title of the message boxes below.
    const std::u16string caption = ofn->lpstrTitle != nullptr
                                       ? std::u16string(ofn->lpstrTitle)
                                       : std::u16string(save ? u"Save As" : u"Open");

    // The user answers until the system accepts an answer, or cancels.
    for (;;) {
        // Each pass takes one queued answer, so an answer that is refused is used up and the next
        // one is tried.
        std::optional<std::u16string> answer = next_answer();
        if (!answer) {
            return fail(0);
        }
        std::u16string path = std::move(*answer);
        const size_t name_start = file_name_start(path);
        if (name_start == path.size()) {
            continue; // no file name: OK does nothing
        }
        // The default extension is added only when the file name part has no dot. For example,
        // "dir.x\report" with "txt" becomes "dir.x\report.txt", because the dot in the folder part
        // lies before name_start.
        if (path.find(u'.', name_start) == std::u16string::npos && ofn->lpstrDefExt != nullptr &&
            ofn->lpstrDefExt[0] != u'\0') {
            path += u'.';
            path += ofn->lpstrDefExt;
        }
        // The not-found box is shown and the next queued answer is tried.
        if (!save && (ofn->Flags & OFN_FILEMUSTEXIST) != 0 && !file_exists(path)) {
            const std::u16string text =
                path + u"\nFile not found.\nCheck the file name and try again.";
            MessageBoxW(ofn->hwndOwner, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // Any reply but IDYES goes on to the next queued answer.
        if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) != 0 && file_exists(path)) {
            const std::u16string text = path + u" already exists.\nDo you want to replace it?";
            if (MessageBoxW(ofn->hwndOwner, text.c_str(), caption.c_str(),
                            MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
                continue;
            }
        }
        // The path needs room for its terminator: 10 characters need nMaxFile of at least 11. The
        // size needed is capped at 0xFFFF to fit in one WCHAR.
        if (path.size() + 1 > ofn->nMaxFile) {
            // The size needed, in the buffer's first character.
            ofn->lpstrFile[0] = static_cast<WCHAR>(std::min<size_t>(path.size() + 1, 0xFFFF));
            return fail(FNERR_BUFFERTOOSMALL);
        }
        path.copy(ofn->lpstrFile, path.size());
        ofn->lpstrFile[path.size()] = u'\0';
        const size_t name = file_name_start(path);
        ofn->nFileOffset = static_cast<WORD>(name);
        // A name with no dot points nFileExtension at the terminator, and a trailing dot gives 0.
        // Otherwise it is the index after the dot: "C:\a\b.txt" has its dot at 6, so the value is
        // 7.
        const size_t dot = path.rfind(u'.');
        if (dot == std::u16string::npos || dot < name) {
            ofn->nFileExtension = static_cast<WORD>(path.size());
        } else if (dot + 1 == path.size()) {
            ofn->nFileExtension = 0;
        } else {
            ofn->nFileExtension = static_cast<WORD>(dot + 1);
        }
        // The bare name is copied only when it fits with its terminator; otherwise the title
        // buffer is left untouched.
        if (ofn->lpstrFileTitle != nullptr && ofn->nMaxFileTitle > path.size() - name) {
            path.copy(ofn->lpstrFileTitle, path.size() - name, name);
            ofn->lpstrFileTitle[path.size() - name] = u'\0';
        }
        // A success clears any error earlier calls on this thread left behind.
        t_error = 0;
        return TRUE;
    }
}

} // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn)
{
    return run_file_dialog(ofn, false);
}

BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn)
{
    return run_file_dialog(ofn, true);
}

DWORD CommDlgExtendedError()
{
    return t_error;
}

namespace vorta_win {

// Passing nullopt queues a Cancel.
void queue_file_dialog_answer(std::optional<std::u16string> path)
{
    FileDialogState& s = state();
    std::lock_guard<std::mutex> lock(s.lock);
    s.answers.push_back(std::move(path));
}

// A copy is returned, taken under the lock, so later dialogs do not change it.
std::vector<FileDialogRecord> file_dialogs()
{
    FileDialogState& s = state();
    std::lock_guard<std::mutex> lock(s.lock);
    return s.shown;
}

// Drops unused answers as well as the records, so no answer carries over.
void clear_file_dialogs()
{
    FileDialogState& s = state();
    std::lock_guard<std::mutex> lock(s.lock);
    s.shown.clear();
    s.answers.clear();
}

} // namespace vorta_win
