# Warnings are errors everywhere; sanitizers are switched on for the whole tree at once, because the
# driver module, the host libraries and the maker's modules all live in one process.
add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter)
# Aggregates are initialised with their leading members on purpose (the rest are zero).
add_compile_options(-Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 at -O2 and above reports overlapping copies inside std::basic_string's own operator+
    # where there are none (fixed in GCC 13); it stays a warning there.
    if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        add_compile_options(-Wno-error=restrict)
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
