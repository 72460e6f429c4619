// The driver's side of the host's object factory: the class factory, the plotter capabilities and
// configuration it makes, and the model-file capabilities loader.
#pragma once

#include "build_variant.h"
#include "hdi_export.h"
#include "plotcfg.h"
#include "pmutil.h"

// The host's standard factory with four object kinds replaced by the driver's own.
class HT_RASTER_Plotter_Class_Factory : public HT_Std_Plotter_Class_Factory, public HT_Object
{
    RASTER_HOST_OBJECT_ALLOCATION()

public:
    VORTA_HDI_EXPORT HT_RASTER_Plotter_Class_Factory();
    VORTA_HDI_EXPORT ~HT_RASTER_Plotter_Class_Factory() override;

    VORTA_HDI_EXPORT HT_Caps_Loader*
    HD_Create_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler) const override;
    VORTA_HDI_EXPORT HT_Plotter_Capabilities*
    HD_Create_Plotter_Capabilities(const char16_t* a, const char16_t* b,
                                   const char16_t* c) const override;
    VORTA_HDI_EXPORT HT_Plotter_Configuration*
    HD_Create_Plotter_Configuration(const char16_t* a, const char16_t* b,
                                    const char16_t* c) const override;
    VORTA_HDI_EXPORT HT_Plotter_Definition*
    HD_Create_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> error_handler) const override;
};

// Capabilities whose constructor fills all eight standard parts.
class HT_RASTER_Plotter_Capabilities : public HT_Std_Plotter_Capabilities, public HT_Object
{
    RASTER_HOST_OBJECT_ALLOCATION()

public:
    HT_RASTER_Plotter_Capabilities();
    ~HT_RASTER_Plotter_Capabilities() override;
};

// A configuration whose constructor fills all six standard parts.
class HT_RASTER_Plotter_Configuration : public HT_Std_Plotter_Configuration, public HT_Object
{
    RASTER_HOST_OBJECT_ALLOCATION()

public:
    HT_RASTER_Plotter_Configuration();
    ~HT_RASTER_Plotter_Configuration() override;
};

// The host's model-file loader, which also marks the IO capabilities with the feature (5, 4) the
// driver needs once a load has succeeded.
class RASTER_DRC_Caps_Loader : public PM_DRC_Caps_Loader, public HT_Object
{
    RASTER_HOST_OBJECT_ALLOCATION()

public:
    VORTA_HDI_EXPORT explicit RASTER_DRC_Caps_Loader(
        HT_Smart_Pointer<HT_Error_Handler> error_handler);
    VORTA_HDI_EXPORT RASTER_DRC_Caps_Loader();
    ~RASTER_DRC_Caps_Loader() override;

    VORTA_HDI_EXPORT bool Load(HT_Smart_Pointer<HT_Plotter_Definition> definition,
                               Load_Policy policy) override;
};
