// The driver module exports only the entry points the host binds to by name; everything else is
// hidden (the module is built with hidden visibility).
#pragma once

#define VORTA_HDI_EXPORT __attribute__((visibility("default")))
