// The spool-status dialog: what the user sees while a job goes out. One of three templates of the
// resource module (to the plotter, to a named file, to the copy spool only) with a rows bar and,
// with two or more copies, a copies bar above it.
//
// The picture's end holds a Raster_Status_Progress for the job and tells it of every row sent and
// every copy replayed; the write callback and the copy spool know nothing of it.
//
// NOTE: the dialog is process-wide, as the picture output is: one job at a time per process.
#pragma once

#include <cstdint>

#include "resource_module_ids.h"
#include "windows.h"

struct Raster_Status_Dialog
{
    HWND dialog = nullptr;
    HWND rows_bar = nullptr;
    HWND copies_bar = nullptr; // only with two or more copies
    int32_t rows_range = 0;    // the band-image height of the job
    int32_t copies_range = 0;  // 100 with two or more copies, else 0
    float copies_step = 0;     // rows per step of the copies bar: height x copies / 100
    int32_t counter = 0;       // rows since the copies bar last moved
    int template_id = 0;       // of the dialog last opened
};

Raster_Status_Dialog& raster_status_dialog();

// The template for a job: 116 when the plot goes to a named file, 112 otherwise, and 117 whenever
// no current device is set.
int raster_status_template(bool names_a_file, bool current_device_set);

// Opens the status dialog of a job from the resource module, owned by the active window: rows
// range `rows` and, with two or more copies, the copies bar and the title with the copy count;
// with one copy the only bar is labelled "Current Page". A dialog left from an earlier job is
// destroyed first. Without the template the job goes on without a dialog.
void open_status_dialog(HINSTANCE resources, int template_id, int32_t rows, int32_t copy_count);
// One row (or one replayed segment) done: the rows bar steps, and the copies bar every copies step.
void step_status_dialog(int32_t copy_count);
// A replayed copy starts: the rows bar counts `segments` steps from 0.
void restart_status_rows(int32_t segments);
// Ends the dialog (EndDialog with 0). The ended dialog stays hidden until the next job opens its
// own, or the driver unloads.
void end_status_dialog();

// The dialog procedure of the status dialogs: makes the progress bars at WM_INITDIALOG.
INT_PTR spool_status_dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The progress of one job, as the picture's end reports it: the status dialog opens when the
// object is made and ends when it goes, on every path out of the picture's end.
class Raster_Status_Progress
{
public:
    // Opens the job's dialog (open_status_dialog) for `rows` rows and `copy_count` copies.
    Raster_Status_Progress(HINSTANCE resources, int template_id, int32_t rows, int32_t copy_count);
    ~Raster_Status_Progress() { end_status_dialog(); }
    Raster_Status_Progress(const Raster_Status_Progress&) = delete;
    Raster_Status_Progress& operator=(const Raster_Status_Progress&) = delete;

    // A row of the job, or a segment of a replayed copy, is done.
    void row_done() { step_status_dialog(m_copy_count); }
    // A replayed copy of `segments` segments starts.
    void copy_started(int32_t segments) { restart_status_rows(segments); }

private:
    int32_t m_copy_count; // the job's copies, as the dialog was opened with
};
