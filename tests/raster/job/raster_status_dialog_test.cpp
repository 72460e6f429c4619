// The spool-status dialog, on its own (the picture end's use of it is in raster_output_test.cpp):
//  1. the template follows the output and the current device: 116 for a named file, 112 for the
//     plotter, 117 whenever no current device is set;
//  2. the bars take ranges beyond 16 bits; the copies bar steps once as the dialog opens, then
//     once every rows x copies / 100 rows;
//  3. a job's progress opens the dialog when made, steps it per row, restarts the rows bar per
//     replayed copy, and ends it when it goes, also when an exception passes;
//  4. without the template the job goes on without a dialog.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "mfcdll1.h"
#include "raster_status_dialog.h"
#include "raster_test_support.h"
#include "win_test.h"

namespace {

TEST(StatusTemplateTest, ByOutputAndCurrentDevice)
{
    // The template numbers of the resource module, typed from its design rather than taken from its
    // ids header, so that a renumbering there fails here.
    const struct
    {
        const char* output;
        bool names_a_file;
        bool current_device_set;
        int template_id;
    } cases[] = {
        {"to the plotter", false, true, 112},
        {"to a named file", true, true, 116},
        {"to the plotter, no current device", false, false, 117},
        {"to a named file, no current device", true, false, 117},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(raster_status_template(c.names_a_file, c.current_device_set), c.template_id);
    }
}

class StatusDialogTest : public raster_test::Raster_Test
{
protected:
    static int bar_position(HWND bar)
    {
        const std::optional<vorta_win::ProgressState> state = vorta_win::progress_state(bar);
        return state ? state->position : -1;
    }
};

TEST_F(StatusDialogTest, RangesBeyond16Bits)
{
    open_status_dialog(CMfcdll1App::get_resource_module(), IDD_SPOOL_STATUS, 70000, 3);
    Raster_Status_Dialog& status = raster_status_dialog();
    ASSERT_TRUE(IsWindow(status.dialog));
    EXPECT_TRUE(IsWindowVisible(status.dialog));
    EXPECT_EQ(status.copies_range, 100);
    EXPECT_FLOAT_EQ(status.copies_step, 2100.0f);
    std::optional<vorta_win::ProgressState> rows = vorta_win::progress_state(status.rows_bar);
    std::optional<vorta_win::ProgressState> copies = vorta_win::progress_state(status.copies_bar);
    ASSERT_TRUE(rows && copies);
    EXPECT_EQ(rows->high, 70000);
    EXPECT_EQ(rows->position, 0);
    // The copies bar stepped once when the dialog opened.
    EXPECT_EQ(copies->high, 100);
    EXPECT_EQ(copies->position, 1);

    // Every copies step rows, the copies bar moves on.
    for (int row = 0; row < 2100; ++row)
        step_status_dialog(3);
    EXPECT_EQ(vorta_win::progress_state(status.rows_bar)->position, 2100);
    EXPECT_EQ(vorta_win::progress_state(status.copies_bar)->position, 2);

    restart_status_rows(123456);
    rows = vorta_win::progress_state(status.rows_bar);
    EXPECT_EQ(rows->high, 123456);
    EXPECT_EQ(rows->position, 0);
    EXPECT_EQ(status.counter, 0);

    end_status_dialog();
    EXPECT_TRUE(vorta_win::dialog_state(status.dialog)->ended);
    EXPECT_FALSE(IsWindowVisible(status.dialog));

    // The next job's dialog takes its place.
    const HWND previous = status.dialog;
    open_status_dialog(CMfcdll1App::get_resource_module(), IDD_SPOOL_STATUS_SPOOL_ONLY, 5, 1);
    EXPECT_FALSE(IsWindow(previous));
    EXPECT_TRUE(IsWindow(status.dialog));
    EXPECT_EQ(status.copies_bar, nullptr);
    end_status_dialog();
}

TEST_F(StatusDialogTest, WithoutTheTemplateTheJobGoesOn)
{
    // A resource module without such a template.
    open_status_dialog(CMfcdll1App::get_resource_module(), 999, 10, 2);
    Raster_Status_Dialog& status = raster_status_dialog();
    EXPECT_EQ(status.dialog, nullptr);
    step_status_dialog(2);
    restart_status_rows(3);
    end_status_dialog();
    EXPECT_EQ(status.rows_bar, nullptr);

    // The same through a job's progress: nothing to step, nothing to end.
    {
        Raster_Status_Progress progress(CMfcdll1App::get_resource_module(), 999, 10, 2);
        progress.row_done();
        progress.copy_started(4);
    }
    EXPECT_EQ(status.dialog, nullptr);
    EXPECT_EQ(status.rows_bar, nullptr);
    EXPECT_EQ(status.copies_bar, nullptr);
}

TEST_F(StatusDialogTest, ProgressFollowsTheRowsAndCopiesOfAJob)
{
    // The copies bar steps once as the dialog opens and then every rows x copies / 100 rows done
    // (the counter is compared with that float step and starts again at 0 each time it moves).
    const struct
    {
        int32_t rows;
        int32_t copies;
        int rows_done;
        int copies_position; // expected after `rows_done` rows; -1: no copies bar (one copy)
    } cases[] = {
        {10, 1, 4, -1},      // one copy: the rows bar alone
        {7, 2, 3, 4},        // step 0.14: the copies bar moves with every row, 1 + 3
        {200, 3, 12, 3},     // step 6: moves after rows 6 and 12, 1 + 2
        {200, 3, 11, 2},     // step 6: row 11 has not reached the second step, 1 + 1
        {70000, 2, 1399, 1}, // step 1400: not reached yet
        {70000, 2, 1400, 2}, // step 1400: reached
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rows " + std::to_string(c.rows) + ", copies " + std::to_string(c.copies) +
                     ", rows done " + std::to_string(c.rows_done));
        const Raster_Status_Dialog& status = raster_status_dialog();
        HWND dialog = nullptr;
        {
            Raster_Status_Progress progress(CMfcdll1App::get_resource_module(), IDD_SPOOL_STATUS,
                                            c.rows, c.copies);
            dialog = status.dialog;
            ASSERT_TRUE(IsWindow(dialog));
            EXPECT_TRUE(IsWindowVisible(dialog));
            EXPECT_EQ(status.template_id, IDD_SPOOL_STATUS);
            EXPECT_EQ(vorta_win::progress_state(status.rows_bar)->high, c.rows);
            for (int row = 0; row < c.rows_done; ++row)
                progress.row_done();
            EXPECT_EQ(bar_position(status.rows_bar), c.rows_done);
            if (c.copies_position < 0) {
                EXPECT_EQ(status.copies_bar, nullptr);
            } else {
                EXPECT_EQ(bar_position(status.copies_bar), c.copies_position);
            }

            // A replayed copy counts its segments on the rows bar from 0; the copies bar keeps
            // its place.
            progress.copy_started(5);
            EXPECT_EQ(vorta_win::progress_state(status.rows_bar)->high, 5);
            EXPECT_EQ(bar_position(status.rows_bar), 0);
            if (c.copies_position >= 0) {
                EXPECT_EQ(bar_position(status.copies_bar), c.copies_position);
            }
            EXPECT_FALSE(vorta_win::dialog_state(dialog)->ended);
        }
        // Gone with the job: ended with 0 and hidden, until the next job opens its own.
        ASSERT_TRUE(IsWindow(dialog));
        EXPECT_TRUE(vorta_win::dialog_state(dialog)->ended);
        EXPECT_EQ(vorta_win::dialog_state(dialog)->result, 0);
        EXPECT_FALSE(IsWindowVisible(dialog));
    }
}

TEST_F(StatusDialogTest, ProgressEndsTheDialogWhenAnErrorPasses)
{
    HWND dialog = nullptr;
    try {
        Raster_Status_Progress progress(CMfcdll1App::get_resource_module(),
                                        IDD_SPOOL_STATUS_TO_FILE, 20, 1);
        dialog = raster_status_dialog().dialog;
        progress.row_done();
        throw std::runtime_error("the job fails");
    } catch (const std::runtime_error&) {
    }
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_EQ(raster_status_dialog().template_id, IDD_SPOOL_STATUS_TO_FILE);
    EXPECT_TRUE(vorta_win::dialog_state(dialog)->ended);
    EXPECT_FALSE(IsWindowVisible(dialog));
}

} // namespace
