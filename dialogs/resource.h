// Resource ids of the driver module's own resources: the custom properties and paper configuration
// dialogs, the colour names of the colour lists and the texts these dialogs show. Every language
// build carries the same ids with its own texts (resources/<language>/dialogs.cpp).
#pragma once

// ---- Dialog templates ----
#define IDD_CUSTOM_SETTINGS 101 // "VORTA Custom Properties"
#define IDD_DETAIL_SETTING 133  // "Paper Config"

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
