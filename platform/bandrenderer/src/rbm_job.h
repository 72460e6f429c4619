// The renderer's jobs: one open job at a time per process, addressed by an opaque handle, with the
// checks of the call order and of every band, the stream output and the per-job report.
#pragma once

#include <cstdint>

namespace rbm {

int32_t init_job(void** job_handle, const void* job_block, const void* module_block);
int32_t init_page(void* job_handle, const void* page_block);
int32_t band_out(void* job_handle, const void* band_descriptor, const void* buffer_descriptor,
                 void* reserved, const void* band_rectangle, const void* band_extra);
int32_t terminate_page(void* job_handle);
int32_t destroy_job(void* job_handle);
int32_t reset_job(void* job_handle);
int32_t terminate_page_ex(void* job_handle, uint32_t flags);

} // namespace rbm
