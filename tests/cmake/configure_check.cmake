# Configures the project (or a small project) in a fresh folder and checks the outcome.
#
#   cmake -DSOURCE=<dir> -DBINARY=<dir> -DEXPECT=fail|pass [-DMESSAGE=<regex>]
#         [-DSETTINGS=<VAR=value,VAR=value,...>] [-DREMOVE=<file>] -P configure_check.cmake
#
# REMOVE: configure a copy of SOURCE without that file (a path relative to SOURCE); the copy takes
# every top-level entry but build folders, out/ and hidden ones.
#
# SETTINGS are cache entries; "+" in the value of a VORTA_ setting stands for the list separator
# (compiler paths such as g++ keep theirs). EXPECT=fail: the
# configuration must stop and its output must match MESSAGE. EXPECT=pass: it must succeed (and its
# output match MESSAGE when given).
file(REMOVE_RECURSE ${BINARY})
file(MAKE_DIRECTORY ${BINARY})
set(_cache "")
if(SETTINGS)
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
endif()
file(WRITE ${BINARY}-settings.cmake "${_cache}")
set(_source ${SOURCE})
if(REMOVE)
    if(NOT EXISTS ${SOURCE}/${REMOVE})
        message(FATAL_ERROR "${SOURCE}/${REMOVE} does not exist: the check would prove nothing")
    endif()
    set(_source ${BINARY}-source)
    file(REMOVE_RECURSE ${_source})
    file(GLOB _entries RELATIVE ${SOURCE} ${SOURCE}/*)
    list(FILTER _entries EXCLUDE REGEX "^(build.*|out|\\..*)$")
    list(TRANSFORM _entries PREPEND ${SOURCE}/)
    file(COPY ${_entries} DESTINATION ${_source})
    file(REMOVE ${_source}/${REMOVE})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -C ${BINARY}-settings.cmake -S ${_source} -B ${BINARY}
                        -G Ninja
                RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
file(REMOVE_RECURSE ${BINARY} ${BINARY}-settings.cmake ${BINARY}-source)
set(_all "${_out}${_err}")
# CMake wraps its messages at its own width: the match sees every run of white space as one space.
string(REGEX REPLACE "[ \t\r\n]+" " " _flat "${_all}")
if(EXPECT STREQUAL "fail" AND _result EQUAL 0)
    message(FATAL_ERROR "configuration with ${SETTINGS} succeeded; expected it to stop:\n${_all}")
elseif(EXPECT STREQUAL "pass" AND NOT _result EQUAL 0)
    message(FATAL_ERROR "configuration with ${SETTINGS} failed:\n${_all}")
endif()
if(DEFINED MESSAGE AND NOT _flat MATCHES "${MESSAGE}")
    message(FATAL_ERROR "configuration output does not match \"${MESSAGE}\":\n${_all}")
endif()
