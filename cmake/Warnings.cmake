# Every build warns; warnings are errors only where the project asks for it (VORTA_WERROR, which the
# test command and the presets of the project's own builds turn on), so that another compiler
# version's new warnings never stop someone who only builds the driver. Sanitizers are switched on
# for the whole tree at once, because the driver module, the host libraries and the maker's modules
# all live in one process.
option(VORTA_WERROR "Make compiler warnings errors (the test command turns it on)" OFF)
add_compile_options(-Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(VORTA_WERROR)
    add_compile_options(-Werror)
endif()
# Aggregates are initialised with their leading members on purpose (the rest are zero).
add_compile_options(-Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 at -O2 and above reports overlapping copies inside std::basic_string's own operator+
    # where there are none (fixed in GCC 13); it stays a warning there.
    if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        add_compile_options(-Wno-error=restrict)
        # Likewise it reports copies out of bounds inside std::basic_string's constructors from a
        # character pointer, inlined at -O2 (RelWithDebInfo, Release); they stay warnings there.
        add_compile_options(-Wno-error=array-bounds)
    endif()
endif()

if(VORTA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# The test command only runs the suites: it builds without debug information, which takes a good
# part of the compile and link time. Sanitizer builds keep line tables, so that reports name files
# and lines.
if(NOT VORTA_DEBUG_INFO)
    if(VORTA_SANITIZE)
        add_compile_options(-g1)
    else()
        add_compile_options(-g0)
    endif()
endif()
