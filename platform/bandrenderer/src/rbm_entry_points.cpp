// The exported entry points of X_RBM7C4.DLL. Everything else in the module is hidden; the variant
// built with VORTA_RBM_OMIT_TERMINATE_PAGE keeps TerminatePage hidden too, for callers that must
// cope with a module lacking an entry point.
#include <type_traits>

#include "band_renderer.h"
#include "rbm_job.h"

#define RBM_EXPORT extern "C" __attribute__((visibility("default")))

#ifdef VORTA_RBM_OMIT_TERMINATE_PAGE
#define RBM_EXPORT_TERMINATE_PAGE extern "C" __attribute__((visibility("hidden")))
#else
#define RBM_EXPORT_TERMINATE_PAGE RBM_EXPORT
#endif

RBM_EXPORT int32_t InitJob(void** job_handle, const void* job_block, const void* module_block)
{
    return rbm::init_job(job_handle, job_block, module_block);
}

RBM_EXPORT int32_t InitPage(void* job_handle, const void* page_block)
{
    return rbm::init_page(job_handle, page_block);
}

RBM_EXPORT int32_t BandOut(void* job_handle, const void* band_descriptor,
                           const void* buffer_descriptor, void* reserved,
                           const void* band_rectangle, const void* band_extra)
{
    return rbm::band_out(job_handle, band_descriptor, buffer_descriptor, reserved, band_rectangle,
                         band_extra);
}

RBM_EXPORT_TERMINATE_PAGE int32_t TerminatePage(void* job_handle)
{
    return rbm::terminate_page(job_handle);
}

RBM_EXPORT int32_t DestroyJob(void* job_handle)
{
    return rbm::destroy_job(job_handle);
}

RBM_EXPORT int32_t ResetJob(void* job_handle)
{
    return rbm::reset_job(job_handle);
}

RBM_EXPORT int32_t TerminatePageEx(void* job_handle, uint32_t flags)
{
    return rbm::terminate_page_ex(job_handle, flags);
}

// Each export has the type the driver calls it through.
static_assert(std::is_same_v<decltype(&InitJob), RBM_Init_Job>);
static_assert(std::is_same_v<decltype(&InitPage), RBM_Init_Page>);
static_assert(std::is_same_v<decltype(&BandOut), RBM_Band_Out>);
static_assert(std::is_same_v<decltype(&TerminatePage), RBM_Terminate_Page>);
static_assert(std::is_same_v<decltype(&DestroyJob), RBM_Destroy_Job>);
static_assert(std::is_same_v<decltype(&ResetJob), RBM_Reset_Job>);
static_assert(std::is_same_v<decltype(&TerminatePageEx), RBM_Terminate_Page_Ex>);
