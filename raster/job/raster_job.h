// The process-wide texts and paths that a band renderer job points at, and the text conversions
// that make them.
//
// Texts reach the renderer as UTF-8 made in two steps: the wide text is first converted into the
// build's text code page (code page 1252 from host interface 10 on, the thread's ANSI code page in
// 9) and cut to its byte limit there, then read back with the same code page into UTF-8 and cut
// again to the limit. Every cut falls on a character boundary.
//
// NOTE: one job at a time per process. The records of a job hold pointers into these buffers, so
// they stay valid until the next job's records are filled.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "build_variant.h"
#include "job_records.h"
#include "windows.h"

// The code page of the texts and paths handed to the band renderer.
inline constexpr UINT kTextCodePage = kBuild.ansi_code_page_texts ? CP_THREAD_ACP : 1252;

// The UTF-8 conversion buffer: a text and its terminator.
inline constexpr std::size_t kConversionBufferSize = 260;

struct Raster_Job_Texts
{
    // Job header texts, UTF-8, each with room for its limit and the terminator.
    std::array<char, kUserNameLimit + 1> user_name{};
    std::array<char, kDocumentNameLimit + 1> document_name{};
    std::array<char, kComputerNameLimit + 1> computer_name{};
    std::array<char, kSignatureLimit + 1> signature{};
    std::array<char, kSystemTextLimit + 1> system_text{};
    // Module paths in the text code page; empty when the path does not fit.
    std::array<char, kModulePathSize> renderer_path{};
    std::array<char, kModulePathSize> first_module_path{};
    std::array<char, kModulePathSize> second_module_path{};
    std::array<char, kModulePathSize> four_color_module_path{};
    std::array<char, kModulePathSize> print_module_folder{};
    // The module block's third path: the four-colour module or the bare folder, then null.
    Third_Path_Record third_path{};
    // The result of RASTER_Driver::to_utf8.
    std::array<char, kConversionBufferSize> converted{};
};

Raster_Job_Texts& raster_job_texts();

// The text of a buffer: its address and its length up to the terminator.
template <std::size_t N> Job_Text job_text(const std::array<char, N>& buffer)
{
    const std::size_t end = std::string_view(buffer.data(), N).find('\0');
    return {buffer.data(), static_cast<std::uint32_t>(end == std::string_view::npos ? N : end)};
}

// The last result of RASTER_Driver::to_utf8.
inline const char* raster_converted_text()
{
    return raster_job_texts().converted.data();
}

// The text in the text code page, cut after the last whole character that fits into `limit` bytes
// (a character the code page lacks becomes its default character). The text ends at its first NUL.
std::string raster_code_page_text(std::u16string_view text, std::size_t limit);
