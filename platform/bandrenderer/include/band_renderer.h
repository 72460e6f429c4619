// The binary interface of the maker's band renderer X_RBM7C4.DLL, declared once for both sides:
// the driver, which loads the module from the print-module folder and calls it (raster/job), and
// the stand-in module of this tree, which exports it. The entry points are looked up by name; 0 is
// success, and the result codes below stand for fixed texts; the renderer hands back printer data
// through the write callback.
//
// The records the entry points receive (job block, print-mode block, job header, module block, page
// block, band descriptor, buffer descriptor, band rectangle, band extra record) are fixed
// little-endian byte layouts; they are passed as untyped addresses here on purpose, so that each
// side reads and writes them by offset and neither relies on the other's structure definitions.
#pragma once

#include <cstdint>

// ---- Entry points ----

// Fills *job_handle (8 bytes) with the handle of a new job. The job block leads to the print-mode
// block (0x88) and the job header (0x90); the module block carries the write callback (0x20).
using RBM_Init_Job = int32_t (*)(void** job_handle, const void* job_block,
                                 const void* module_block);
using RBM_Init_Page = int32_t (*)(void* job_handle, const void* page_block);
// The fourth argument is always null; the rows are consumed before it returns.
using RBM_Band_Out = int32_t (*)(void* job_handle, const void* band_descriptor,
                                 const void* buffer_descriptor, void* reserved,
                                 const void* band_rectangle, const void* band_extra);
using RBM_Terminate_Page = int32_t (*)(void* job_handle);
using RBM_Destroy_Job = int32_t (*)(void* job_handle);
// Exported, and looked up by the driver with the others, but never called by it.
using RBM_Reset_Job = int32_t (*)(void* job_handle);
using RBM_Terminate_Page_Ex = int32_t (*)(void* job_handle, uint32_t flags);

// The names the entry points are exported and looked up by.
inline constexpr const char* kInitJobName = "InitJob";
inline constexpr const char* kInitPageName = "InitPage";
inline constexpr const char* kBandOutName = "BandOut";
inline constexpr const char* kTerminatePageName = "TerminatePage";
inline constexpr const char* kDestroyJobName = "DestroyJob";
inline constexpr const char* kResetJobName = "ResetJob";
inline constexpr const char* kTerminatePageExName = "TerminatePageEx";

// ---- Result codes ----

// Codes with a text of their own (the driver shows it in the deliverable's language); any other
// non-zero code is "Other Error".
enum RBM_Result : int32_t
{
    RBM_RESULT_OK = 0,
    RBM_RESULT_SPOOLER_ERROR = -15,           // "Spooler Error"
    RBM_RESULT_UNIDENTIFIED_ERROR = -10,      // "An error has occurred. The cause cannot be..."
    RBM_RESULT_INCORRECT_HANDLE = -5,         // "Incorrect handle used."
    RBM_RESULT_MEMORY_WRITE_FAILURE = -4,     // "Failed to write to memory."
    RBM_RESULT_CALL_PROCEDURE_VIOLATION = -2, // "API Call Procedure Violation"
};

// ---- Write callback ----

// Called synchronously inside the entry point that produced the data, which may be any of them:
// a 64-bit value of the renderer's choice (the driver ignores it), the data and their length in
// bytes. It returns 1. NOTE: the module block's field has the same type under the same name
// (raster/print/job_records.h, which includes nothing outside its folder); a unit that sees both
// declarations does not compile when they differ.
using Band_Write_Callback = std::int32_t (*)(std::uint64_t context, const void* data,
                                             std::uint32_t length);
