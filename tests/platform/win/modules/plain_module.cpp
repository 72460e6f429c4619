// A module without an entry point, resources or export table of its own; the library it links
// against has all three.
#include "winres.h"

extern "C" int DependencyOnlyFunction();

extern "C" VORTA_EXPORT int PlainFunction()
{
    return DependencyOnlyFunction() + 1;
}
