// The spool-status dialog of a job. See raster_status_dialog.h.
#include "raster_status_dialog.h"

#include "commctrl.h"
#include "language.h"

namespace {

// The progress bars: where they sit in the dialog's client area, in pixels.
constexpr int kBarLeft = 15;
constexpr int kFirstBarTop = 25;
constexpr int kSecondBarTop = 75;
constexpr int kBarWidth = 300;
constexpr int kBarHeight = 20;
constexpr int32_t kCopiesRange = 100;

// NOTE: constant-initialised and trivially destroyed, so that it outlives every destructor that
// runs at exit (the reaper below among them).
constinit Raster_Status_Dialog g_status_dialog{};

// Closes what an earlier job left of the status dialog.
void destroy_status_dialog()
{
    Raster_Status_Dialog& status = g_status_dialog;
    const HWND dialog = status.dialog;
    status.dialog = nullptr;
    status.rows_bar = nullptr;
    status.copies_bar = nullptr;
    if (dialog && IsWindow(dialog))
        DestroyWindow(dialog);
}

// NOTE: the dialog's procedure lives in this module. A dialog still open when the module unloads
// would call into freed code at its next message, so it goes with the module.
struct Status_Dialog_Reaper
{
    ~Status_Dialog_Reaper() { destroy_status_dialog(); }
};
const Status_Dialog_Reaper kReaper;

HWND make_progress_bar(HWND dialog, int top, int32_t range)
{
    const HWND bar = CreateWindowExW(
        0, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, kBarLeft, top, kBarWidth,
        kBarHeight, dialog, nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)), nullptr);
    if (bar) {
        // The 32-bit range: a plot may well be taller than 65535 rows.
        SendMessageW(bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(range));
        SendMessageW(bar, PBM_SETSTEP, 1, 0);
    }
    return bar;
}

} // namespace

Raster_Status_Dialog& raster_status_dialog()
{
    return g_status_dialog;
}

int raster_status_template(bool names_a_file, bool current_device_set)
{
    if (!current_device_set)
        return IDD_SPOOL_STATUS_SPOOL_ONLY;
    return names_a_file ? IDD_SPOOL_STATUS_TO_FILE : IDD_SPOOL_STATUS;
}

void open_status_dialog(HINSTANCE resources, int template_id, int32_t rows, int32_t copy_count)
{
    destroy_status_dialog();
    Raster_Status_Dialog& status = raster_status_dialog();
    status.rows_range = rows;
    status.copies_range = copy_count >= 2 ? kCopiesRange : 0;
    status.copies_step = static_cast<float>(rows) * static_cast<float>(copy_count) / 100.0f;
    status.counter = 0;
    status.template_id = template_id;

    const HWND dialog = CreateDialogParamW(resources, MAKEINTRESOURCEW(template_id),
                                           GetActiveWindow(), spool_status_dialog_proc, 0);
    status.dialog = dialog;
    if (!dialog)
        return;
    if (copy_count >= 2) {
        WCHAR title[256] = {};
        if (swprintf_s(title, 256, kLanguage.status_title_copies, copy_count) > 0)
            SetWindowTextW(dialog, title);
    } else {
        SetDlgItemTextW(dialog, IDC_STATUS_COPIES_LABEL, kLanguage.status_current_page);
        SetDlgItemTextW(dialog, IDC_STATUS_PAGE_LABEL, u"");
    }
    if (status.copies_bar)
        SendMessageW(status.copies_bar, PBM_STEPIT, 0, 0);
}

void step_status_dialog(int32_t copy_count)
{
    Raster_Status_Dialog& status = raster_status_dialog();
    if (status.rows_bar)
        SendMessageW(status.rows_bar, PBM_STEPIT, 0, 0);
    ++status.counter;
    if (static_cast<float>(status.counter) >= status.copies_step) {
        status.counter = 0;
        if (copy_count >= 2 && status.copies_bar)
            SendMessageW(status.copies_bar, PBM_STEPIT, 0, 0);
    }
}

void restart_status_rows(int32_t segments)
{
    Raster_Status_Dialog& status = raster_status_dialog();
    if (status.rows_bar) {
        SendMessageW(status.rows_bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(segments));
        SendMessageW(status.rows_bar, PBM_SETSTEP, 1, 0);
        SendMessageW(status.rows_bar, PBM_SETPOS, 0, 0);
    }
    status.counter = 0;
}

void end_status_dialog()
{
    Raster_Status_Dialog& status = raster_status_dialog();
    if (status.dialog && IsWindow(status.dialog))
        EndDialog(status.dialog, 0);
}

INT_PTR spool_status_dialog_proc(HWND window, UINT message, WPARAM, LPARAM)
{
    Raster_Status_Dialog& status = raster_status_dialog();
    status.dialog = window;
    if (message != WM_INITDIALOG)
        return FALSE;
    if (status.copies_range != 0) {
        status.copies_bar = make_progress_bar(window, kFirstBarTop, status.copies_range);
        status.rows_bar = make_progress_bar(window, kSecondBarTop, status.rows_range);
    } else {
        status.copies_bar = nullptr;
        status.rows_bar = make_progress_bar(window, kFirstBarTop, status.rows_range);
    }
    return TRUE;
}

Raster_Status_Progress::Raster_Status_Progress(HINSTANCE resources, int template_id, int32_t rows,
                                               int32_t copy_count)
    : m_copy_count(copy_count)
{
    open_status_dialog(resources, template_id, rows, copy_count);
}
