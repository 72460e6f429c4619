# The parts of the tree. Every part named is required: a folder that is missing (a partial checkout,
# a misspelt name) stops the configuration instead of quietly leaving a piece and its tests out.

# vorta_add_part(<dir>): adds <dir>, relative to the folder that calls it.
function(vorta_add_part dir)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
        message(FATAL_ERROR "part folder ${CMAKE_CURRENT_SOURCE_DIR}/${dir} is missing "
                            "(no CMakeLists.txt there)")
    endif()
    add_subdirectory(${dir})
endfunction()
