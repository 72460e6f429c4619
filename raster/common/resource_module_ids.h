// Resource ids of the resource module, the language's module that the driver loads at start-up:
// its string table (the host errors' message numbers and the texts the driver quotes), the three
// spool-status dialogs, their labels and their bitmaps. The driver asks for them by these names and
// every language's resource module (resources/resource_module_texts.h, resources/spool_status.h) is
// built from the same names, so the two cannot disagree on a number.
#pragma once

// ---- String table ----
// The host finds a host error's text by its message number in this table, so a message number
// means the same text in every language and every build.
enum Resource_Module_String : int
{
    TEXT_DESCRIPTION_BY = 2, // " - by %s": the plotter description, completed by the maker's name

    // Message numbers of host errors; also quoted as detail texts.
    MSG_MEMORY_ALLOCATION = 100,        // "INTERNAL ERROR - Memory allocation"
    MSG_UNEXPECTED_NULL = 101,          // "INTERNAL ERROR - Unexpected NULL pointer"
    MSG_DEVICE_INIT_FAILURE = 102,      // "INTERNAL ERROR - Device initialization failure"
    MSG_DRIVER_INIT_FAILURE = 103,      // "INTERNAL ERROR - Driver initialization failure"
    MSG_FILE_WRITER_LOAD_FAILURE = 104, // "Image Engine File Writer DLL load failure"

    // Texts the device quotes as detail texts.
    TEXT_IMAGE_CREATION_FAILURE = 107,  // "Image Engine main image creation failure"
    TEXT_IMAGE_INVALID = 108,           // "Image Engine: Image is invalid"
    TEXT_WRITE_CONTEXT_FAILURE = 109,   // "Image Engine make write context failure"
    TEXT_PALETTE_INSTALL_FAILURE = 115, // "Renderer palette install failure"
    TEXT_INVALID_COLOR_SYSTEM = 116,    // "Invalid color system or palette depth"
};

// ---- Spool-status dialogs, their controls and bitmaps ----
enum Resource_Module_Status : int
{
    IDD_SPOOL_STATUS = 112,            // output to the plotter
    IDD_SPOOL_STATUS_TO_FILE = 116,    // output to a named file
    IDD_SPOOL_STATUS_SPOOL_ONLY = 117, // no current device: the data reach the spool file only
    IDC_STATUS_COPIES_LABEL = 1041,    // "Number of Copies"
    IDC_STATUS_PAGE_LABEL = 1042,      // "Current Page"
    IDB_STATUS_PRINTER = 138,          // bottom left of every status dialog
    IDB_STATUS_TO_PLOTTER = 139,       // right of IDD_SPOOL_STATUS
    IDB_STATUS_TO_FILE = 140,          // right of IDD_SPOOL_STATUS_TO_FILE
    IDB_STATUS_SPOOL_ONLY = 141,       // right of IDD_SPOOL_STATUS_SPOOL_ONLY
};
