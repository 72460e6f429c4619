# Configuring a build folder again leaves the files that the configuration generates for the build
# untouched when their text is the same (linker maps, export tables, deliverable sources), so that
# nothing is recompiled or relinked for it.
#
#   cmake -DSOURCE=<dir> -DBINARY=<dir> -DSETTINGS=<as configure_check.cmake> -P reconfigure_check.cmake
file(REMOVE_RECURSE ${BINARY})
file(MAKE_DIRECTORY ${BINARY})
set(_cache "")
string(REPLACE "," ";" _settings "${SETTINGS}")
foreach(_setting IN LISTS _settings)
    string(REGEX MATCH "^([A-Za-z_]+)=(.*)$" _m "${_setting}")
    set(_name "${CMAKE_MATCH_1}")
    set(_value "${CMAKE_MATCH_2}")
    if(_name MATCHES "^VORTA_")
        string(REPLACE "+" ";" _value "${_value}")
    endif()
    string(APPEND _cache "set(${_name} \"${_value}\" CACHE STRING \"\")\n")
endforeach()
file(WRITE ${BINARY}-settings.cmake "${_cache}")

function(configure)
    execute_process(COMMAND ${CMAKE_COMMAND} -C ${BINARY}-settings.cmake -S ${SOURCE} -B ${BINARY}
                            -G Ninja
                    RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "configuration failed:\n${_out}${_err}")
    endif()
endfunction()

function(generated_files out_var)
    file(GLOB_RECURSE _files ${BINARY}/*.map ${BINARY}/generated/* ${BINARY}/deliverables/*)
    # Scratch copies that the configuration compares against the real files.
    list(FILTER _files EXCLUDE REGEX "\\.tmp$")
    set(${out_var} ${_files} PARENT_SCOPE)
endfunction()

configure()
generated_files(_files)
# The band renderer's and the colour picker's maps and the driver module's export map at least.
list(FILTER _files INCLUDE REGEX "vorta_bandrenderer\\.map$|hdi_exports\\.map$|vorta_colorpicker\\.map$")
list(LENGTH _files _count)
generated_files(_all)
set(_before "")
foreach(_file IN LISTS _all)
    file(TIMESTAMP ${_file} _stamp "%s")
    list(APPEND _before "${_file}=${_stamp}")
endforeach()
# Timestamps have whole seconds: wait until a rewrite would show.
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
configure()
set(_changed "")
foreach(_entry IN LISTS _before)
    string(REGEX MATCH "^(.*)=([0-9]+)$" _m "${_entry}")
    file(TIMESTAMP ${CMAKE_MATCH_1} _stamp "%s")
    if(NOT _stamp STREQUAL CMAKE_MATCH_2)
        list(APPEND _changed ${CMAKE_MATCH_1})
    endif()
endforeach()
file(REMOVE_RECURSE ${BINARY} ${BINARY}-settings.cmake)
if(_count LESS 3)
    message(FATAL_ERROR "expected the band renderer's, the colour picker's and the driver module's "
                        "linker maps among the generated files: ${_all}")
endif()
if(_changed)
    list(JOIN _changed "\n  " _changed)
    message(FATAL_ERROR "configuring again rewrote:\n  ${_changed}")
endif()
