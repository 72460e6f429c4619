// Resource ids of the driver module's own resources: the custom properties and paper configuration
// dialogs and their controls, the colour names of the colour lists and the texts these dialogs
// show. Every language build carries the same ids with its own texts
// (resources/<language>/dialogs.cpp).
#pragma once

// ---- Dialog templates ----
#define IDD_CUSTOM_SETTINGS 101 // "VORTA Custom Properties"
#define IDD_DETAIL_SETTING 133  // "Paper Config"

// ---- Controls of the custom properties dialog (IDD_CUSTOM_SETTINGS) ----
// Each template numbers its controls on its own, so 1031 to 1035 stand for one control in each
// template; every control has a name of its own, and code names the control it means.
#define IDC_APPLY_CONVERSION 1001     // check box "Apply Color Conversion"
#define IDC_PAPER_TYPE 1002           // paper type list
#define IDC_HELP_BUTTON 1003          // "Help"
#define IDC_COMPARE_COLOR1 1004       // screen colour of substitution row 1
#define IDC_CONVERT_ALL_TO_BLACK 1005 // check box "Convert all to black"
#define IDC_COMPARE_COLOR2 1006       // screen colour of row 2
#define IDC_COMPARE_COLOR3 1007       // screen colour of row 3
#define IDC_SWAP_COLOR1 1008          // printed colour of row 1
#define IDC_SWAP_COLOR2 1009          // printed colour of row 2
#define IDC_SWAP_COLOR3 1010          // printed colour of row 3
#define IDC_COLOR_CORRECT 1011        // colour-correction list
#define IDC_GAMMA 1012                // gamma list
#define IDC_APPLY_ROW1 1021           // check box "Apply" of row 1
#define IDC_APPLY_ROW2 1022           // check box "Apply" of row 2
#define IDC_APPLY_ROW3 1023           // check box "Apply" of row 3
#define IDC_PAPER_TYPE_LABEL 1026     // "Paper Type"
#define IDC_GAMMA_LABEL 1027          // "Gamma"
#define IDC_BIDIRECTIONAL 1028        // check box "Bidirectional Printing"
#define IDC_QUALITY_SELECTION 1031    // sunken text "Quality Selection: ..."
#define IDC_PAPER_CONFIG 1032         // "Paper Config..."
#define IDC_IMPORT 1033               // "Import..."
#define IDC_EXPORT 1034               // "Export..."
#define IDC_MODE_SETTINGS_GROUP 1035  // group box "Mode Settings"

// ---- Controls of the paper configuration dialog (IDD_DETAIL_SETTING) ----
#define IDC_RESET_TO_DEFAULTS 1031      // "Reset To Defaults"
#define IDC_BACK_TENSION 1032           // roll paper back tension list
#define IDC_PAPER_THICKNESS_EDIT 1033   // paper thickness in 0.1 mm, 1 to 15
#define IDC_COLOR_DENSITY_SLIDER 1034   // colour density in %, -50 to 50
#define IDC_FEED_ADJUSTMENT_EDIT 1035   // paper feed adjustment in 0.01 %, -70 to 70
#define IDC_COLOR_DENSITY_EDIT 1036     // colour density
#define IDC_FEED_ADJUSTMENT_SLIDER 1039 // paper feed adjustment
#define IDC_PAPER_SUCTION_SLIDER 1040   // paper suction: 0 standard, 1 to 4 for the steps -1 to -4
#define IDC_PLATEN_GAP 1041             // platen gap list
#define IDC_DRYING_TIME_SLIDER 1043     // drying time per page in s, 0 to 60
#define IDC_DRYING_TIME_EDIT 1044       // drying time per page

// ---- Colour names, in the order of the colour lists ----
#define IDS_COLOR_WHITE 3
#define IDS_COLOR_RED 4
#define IDS_COLOR_YELLOW 5
#define IDS_COLOR_GREEN 6
#define IDS_COLOR_CYAN 7
#define IDS_COLOR_BLUE 8
#define IDS_COLOR_MAGENTA 9
#define IDS_COLOR_BLACK 10
#define IDS_COLOR_OTHER 11 // "Other Colors"

// ---- Messages and titles ----
// The title of every message box of the custom properties dialog.
#define IDS_CUSTOM_ERROR_TITLE 20 // "Custom Properties Error"
#define IDS_DEFINITIONS_INCORRECT 21
// "The contents of the definition file are incorrect.\nDefaults will be used."
#define IDS_IMPORT_SELECTED_FILE 22 // "You cannot import the selected file."
#define IDS_IMPORT_FILE_KIND 23     // "You cannot import this kind of file."
#define IDS_IMPORT_CANNOT_READ 24   // "The selected file cannot be read."
#define IDS_IMPORT_INCORRECT 25     // "Contents of the selected file are incorrect."
#define IDS_EXPORT_NOT_SAVED 26
// "You cannot export until the Custom Properties settings have been set.\n\nPush the OK button to
// close Custom Properties,\nthen re-open Custom Properties to export."
#define IDS_EXPORT_FOLDER 27 // "The selected folder cannot be used for export."
// The file dialogs' filter: the format (builds for host interface 14 and 15 put the file name in)
// and the finished text (the older builds hold it as it is).
#define IDS_FILTER_FORMAT 28 // "Advanced Definitions (%s)|*.rz_||"
#define IDS_FILTER_TEXT 29   // "Advanced Definitions (vortaPLW8800.rz_)|*.rz_||"
#define IDS_IMPORT_TITLE 30  // "Select Advanced Definitions File to Import"
#define IDS_EXPORT_TITLE 31  // "Select Folder"
// Failures that the dialog reports so that nothing is lost silently.
#define IDS_NO_WORKING_FOLDER 32
// "The temporary folder cannot be used. The advanced definitions cannot be imported or exported."
#define IDS_IMPORT_WRITE_FAILED 33
// "The advanced definitions cannot be saved. Nothing was imported."
#define IDS_EXPORT_COPY_FAILED 34
// "The advanced definitions cannot be copied to the selected folder."
#define IDS_DEFINITIONS_UNREADABLE 35
// "The definition file cannot be read.\nDefaults will be used; the file is left unchanged."
#define IDS_DEFINITIONS_NOT_SAVED 36
// "The definition file cannot be saved.\nThe settings have been applied, but the advanced
// definitions were not saved."
#define IDS_EXPORT_SAVE_FAILED 37
// "You cannot export because the advanced definitions could not be saved."
#define IDS_EXPORT_UNREADABLE 38
// "You cannot export because the definition file cannot be read."
