# Build variants and deliverables.
#
# A build key names one build for one host interface version: 9, 10a (first build of 10), 10b
# (second build of 10), 11a, 11b, 12, 13a, 13b, 14 and 15. The driver sources are compiled once per
# key with VORTA_HOST_INTERFACE and VORTA_HOST_BUILD set; raster/common/build_variant.h turns the
# two macros into the compile-time description that every variant difference reads. Languages differ
# only in data (texts, media names, model file, resources), so a deliverable is the objects of its
# key plus the objects of its language, linked into a module of its own name.
#
# Everything a host of one key needs is staged under stage/<key>/ the way a host installs it:
#   stage/<key>/                 host executable (harness, test programs) and host libraries
#   stage/<key>/drv/             the maker's modules (X_RBM7C4.DLL, ...)
#   stage/<key>/system32/        the machine's system folder (GetSystemDirectoryW): color.dll
#   stage/<key>/modules/         the driver modules (*.hdi); for 11 and later the resource module
#                                and model file in the language sub-folder modules/<lang>/, for 9
#                                and 10 beside the driver module.

set(VORTA_ALL_KEYS 9 10a 10b 11a 11b 12 13a 13b 14 15)

# name-suffix;key;language, in the order of the deliverable list.
set(VORTA_DELIVERABLE_TABLE
    "en19_64_15;15;en" "fr19_64_15;15;fr" "ge19_64_15;15;ge" "it19_64_15;15;it"
    "ko19_64_15;15;ko" "sc19_64_15;15;sc" "sp19_64_15;15;sp" "tc19_64_15;15;tc"
    "en18_64_14;14;en" "fr18_64_14;14;fr" "ge18_64_14;14;ge" "it18_64_14;14;it"
    "ko18_64_14;14;ko" "sp18_64_14;14;sp" "tc18_64_14;14;tc"
    "en17_64_13;13a;en" "fr17_64_13;13b;fr" "ko17_64_13;13b;ko" "sp17_64_13;13b;sp"
    "en15_64_12;12;en" "ge15_64_12;12;ge" "it15_64_12;12;it" "sc15_64_12;12;sc"
    "sp15_64_12;12;sp" "tc15_64_12;12;tc"
    "en13_64_11;11a;en" "en14_64_11;11b;en" "fr13_64_11;11a;fr" "fr14_64_11;11b;fr"
    "ge14_64_11;11b;ge" "it13_64_11;11a;it" "ko13_64_11;11a;ko" "sc13_64_11;11a;sc"
    "sc14_64_11;11b;sc" "sp13_64_11;11a;sp" "sp14_64_11;11b;sp" "tc13_64_11;11a;tc"
    "tc14_64_11;11b;tc"
    "en11_64_10;10b;en" "fr_64_10;10a;fr" "it11_64_10;10b;it" "sc_64_10;10a;sc"
    "sp11_64_10;10b;sp" "sp_64_10;10a;sp" "tc11_64_10;10b;tc" "tc_64_10;10a;tc"
    "en_64_9;9;en" "it_64_9;9;it" "sc_64_9;9;sc" "sp_64_9;9;sp" "tc_64_9;9;tc")

# The language that the suites of each key run in (its deliverable of that language is the one they
# load). Spread over the languages, so that no suite can lean on English texts or folder names; 15
# stays English, the harness's default.
set(VORTA_TEST_LANGUAGE_TABLE "9=sp;10a=fr;10b=it;11a=ko;11b=ge;12=sc;13a=en;13b=fr;14=tc;15=en"
    CACHE STRING "key=language: the deliverable whose language each key's suites run in")

# vorta_key_info(<key> <iface-var> <build-var>)
function(vorta_key_info key iface_var build_var)
    string(REGEX MATCH "^([0-9]+)([ab]?)$" _m "${key}")
    if(NOT _m)
        message(FATAL_ERROR "unknown build key ${key}")
    endif()
    set(_build 1)
    if(CMAKE_MATCH_2 STREQUAL "b")
        set(_build 2)
    endif()
    set(${iface_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
    set(${build_var} ${_build} PARENT_SCOPE)
endfunction()

# The host libraries differ between keys only in the host device class: without the transparency
# operations in 9 and the first build of 10 ("a" ABI), with them from the second build of 10 on.
function(vorta_key_abi key out_var)
    if(key STREQUAL "9" OR key STREQUAL "10a")
        set(${out_var} a PARENT_SCOPE)
    else()
        set(${out_var} b PARENT_SCOPE)
    endif()
endfunction()

function(vorta_stage_dir key out_var)
    set(${out_var} ${CMAKE_BINARY_DIR}/stage/${key} PARENT_SCOPE)
endfunction()

# Compile definitions of a key, for any target compiled per key.
function(vorta_key_definitions target scope key)
    vorta_key_info(${key} _iface _build)
    target_compile_definitions(${target} ${scope} VORTA_HOST_INTERFACE=${_iface}
                               VORTA_HOST_BUILD=${_build})
endfunction()

# Keys that are enabled and named by at least one enabled deliverable.
set(VORTA_KEYS "")
foreach(_key IN LISTS VORTA_ALL_KEYS)
    if(_key IN_LIST VORTA_BUILD_KEYS)
        list(APPEND VORTA_KEYS ${_key})
    endif()
endforeach()
foreach(_key IN LISTS VORTA_BUILD_KEYS)
    if(NOT _key IN_LIST VORTA_ALL_KEYS)
        message(FATAL_ERROR "VORTA_BUILD_KEYS names unknown key ${_key}")
    endif()
endforeach()

# Keys whose test suites are built: the enabled ones among VORTA_TEST_KEYS, else the first enabled.
set(VORTA_TESTED_KEYS "")
foreach(_key IN LISTS VORTA_KEYS)
    if(_key IN_LIST VORTA_TEST_KEYS)
        list(APPEND VORTA_TESTED_KEYS ${_key})
    endif()
endforeach()
if(NOT VORTA_TESTED_KEYS AND VORTA_KEYS)
    list(GET VORTA_KEYS 0 VORTA_TESTED_KEYS)
endif()

# A program that acts as the host of one key: linked against that key's host libraries and placed
# in the key's stage folder, so that the print-module folder (its own folder + drv\) is staged.
function(vorta_host_program target key)
    vorta_stage_dir(${key} _stage)
    vorta_key_definitions(${target} PRIVATE ${key})
    target_link_libraries(${target} PRIVATE vorta_host_${key})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${_stage}
                                               BUILD_RPATH "$ORIGIN")
    add_dependencies(${target} vorta_stage_${key})
endfunction()

# vorta_deliverable_rows(<prefix> [KEY <key>] [BUILT]): the rows of the deliverable table, in its
# order, as three lists of one length: <prefix>_NAMES (VORTA_PLW8800_<suffix>), <prefix>_KEYS and
# <prefix>_LANGUAGES. KEY keeps the rows of one build key; BUILT keeps the rows that this
# configuration builds (the key in VORTA_KEYS, the language in VORTA_LANGUAGES). The one reader of
# the table's layout: callers walk the lists together, foreach(... IN ZIP_LISTS ...).
function(vorta_deliverable_rows prefix)
    cmake_parse_arguments(PARSE_ARGV 1 _arg "BUILT" "KEY" "")
    set(_names "")
    set(_keys "")
    set(_langs "")
    # The table is a flat list of (suffix, key, language) triples.
    list(LENGTH VORTA_DELIVERABLE_TABLE _n)
    math(EXPR _last "${_n} - 3")
    foreach(_i RANGE 0 ${_last} 3)
        math(EXPR _k "${_i} + 1")
        math(EXPR _l "${_i} + 2")
        list(GET VORTA_DELIVERABLE_TABLE ${_i} _suffix)
        list(GET VORTA_DELIVERABLE_TABLE ${_k} _key)
        list(GET VORTA_DELIVERABLE_TABLE ${_l} _lang)
        if(DEFINED _arg_KEY AND NOT _key STREQUAL _arg_KEY)
            continue()
        endif()
        if(_arg_BUILT AND (NOT _key IN_LIST VORTA_KEYS OR NOT _lang IN_LIST VORTA_LANGUAGES))
            continue()
        endif()
        list(APPEND _names VORTA_PLW8800_${_suffix})
        list(APPEND _keys ${_key})
        list(APPEND _langs ${_lang})
    endforeach()
    set(${prefix}_NAMES ${_names} PARENT_SCOPE)
    set(${prefix}_KEYS ${_keys} PARENT_SCOPE)
    set(${prefix}_LANGUAGES ${_langs} PARENT_SCOPE)
endfunction()

# A key has a deliverable in two roles: TEST, the one its suites run (VORTA_TEST_LANGUAGE_TABLE,
# else its HARNESS one), and HARNESS, the one its harness, tools and benchmarks load (its English
# one, else its first). vorta_add_deliverables sets them; the two getters below read them, each
# with its language, both empty where the configuration builds none of the key.
function(vorta_set_key_deliverable role key deliverable language)
    set_property(GLOBAL PROPERTY VORTA_KEY_${role}_DELIVERABLE_${key} ${deliverable})
    set_property(GLOBAL PROPERTY VORTA_KEY_${role}_DELIVERABLE_LANG_${key} ${language})
endfunction()
function(vorta_key_deliverable role key deliverable_var language_var)
    get_property(_deliverable GLOBAL PROPERTY VORTA_KEY_${role}_DELIVERABLE_${key})
    get_property(_language GLOBAL PROPERTY VORTA_KEY_${role}_DELIVERABLE_LANG_${key})
    set(${deliverable_var} "${_deliverable}" PARENT_SCOPE)
    set(${language_var} "${_language}" PARENT_SCOPE)
endfunction()
# vorta_key_test_deliverable(<key> <deliverable-var> <language-var>): the key's TEST deliverable.
macro(vorta_key_test_deliverable key deliverable_var language_var)
    vorta_key_deliverable(TEST ${key} ${deliverable_var} ${language_var})
endmacro()
# vorta_key_harness_deliverable(<key> <deliverable-var> <language-var>): its HARNESS deliverable.
macro(vorta_key_harness_deliverable key deliverable_var language_var)
    vorta_key_deliverable(HARNESS ${key} ${deliverable_var} ${language_var})
endmacro()

# Called once every per-key and per-language library exists.
function(vorta_add_deliverables)
    vorta_deliverable_rows(_built BUILT)
    foreach(_name _key _lang IN ZIP_LISTS _built_NAMES _built_KEYS _built_LANGUAGES)
        vorta_add_deliverable(${_name} ${_key} ${_lang})
        # The deliverable whose language the suites of a key run in: the key's entry of
        # VORTA_TEST_LANGUAGE_TABLE when it is built, else the harness's.
        set(_wanted "")
        foreach(_pair IN LISTS VORTA_TEST_LANGUAGE_TABLE)
            if(_pair MATCHES "^${_key}=(.*)$")
                set(_wanted ${CMAKE_MATCH_1})
            endif()
        endforeach()
        if(_lang STREQUAL _wanted)
            vorta_set_key_deliverable(TEST ${_key} ${_name} ${_lang})
        endif()
        # The deliverable that the harness of a key (and the benchmarks) use: its English one, else
        # its first. The suites use their own (VORTA_TEST_LANGUAGE_TABLE).
        vorta_key_harness_deliverable(${_key} _chosen _chosen_lang)
        if(NOT _chosen OR _lang STREQUAL "en")
            if(NOT _chosen OR NOT _chosen_lang STREQUAL "en")
                vorta_set_key_deliverable(HARNESS ${_key} ${_name} ${_lang})
            endif()
        endif()
    endforeach()
    # Requested keys and languages that meet in no deliverable would build an empty tree: say which
    # languages each requested key is delivered in instead.
    if(NOT _built_NAMES)
        set(_offer "")
        foreach(_key IN LISTS VORTA_KEYS)
            vorta_deliverable_rows(_of_key KEY ${_key})
            list(JOIN _of_key_LANGUAGES "," _langs)
            string(APPEND _offer "\n  ${_key}: ${_langs}")
        endforeach()
        message(FATAL_ERROR "VORTA_BUILD_KEYS=\"${VORTA_BUILD_KEYS}\" and "
                "VORTA_LANGUAGES=\"${VORTA_LANGUAGES}\" build no driver module: no deliverable "
                "has one of these keys and one of these languages. Languages of each key:${_offer}")
    endif()
    foreach(_key IN LISTS VORTA_KEYS)
        vorta_key_harness_deliverable(${_key} _chosen _chosen_lang)
        vorta_key_test_deliverable(${_key} _tested _tested_lang)
        if(_chosen AND NOT _tested)
            vorta_set_key_deliverable(TEST ${_key} ${_chosen} ${_chosen_lang})
        endif()
        if(NOT _chosen)
            message(STATUS "Host interface build ${_key}: no driver module in the requested languages")
        endif()
    endforeach()
    add_custom_target(vorta_deliverables ALL DEPENDS ${_built_NAMES})

    # The table as C++ data for the suites that go over every deliverable: each row names one, its
    # key and language, and whether this build folder builds it.
    vorta_deliverable_rows(_all)
    set(_rows "")
    foreach(_name _key _lang IN ZIP_LISTS _all_NAMES _all_KEYS _all_LANGUAGES)
        set(_built false)
        if(_name IN_LIST _built_NAMES)
            set(_built true)
        endif()
        string(APPEND _rows "    {\"${_name}\", \"${_key}\", \"${_lang}\", ${_built}},\n")
    endforeach()
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/deliverables/deliverable_table.inc CONTENT
"// Generated by cmake/Variants.cmake from its deliverable table: name, build key, language, built.
${_rows}")
endfunction()

# One deliverable: the driver module <name>.hdi, its resource module <name>Res.dll and its model
# file <name>.DRC, staged as a host of its key installs them.
function(vorta_add_deliverable name key lang)
    vorta_key_info(${key} _iface _build)
    vorta_stage_dir(${key} _stage)
    set(_modules ${_stage}/modules)
    if(_iface GREATER_EQUAL 11)
        set(_resdir ${_modules}/${lang})
    else()
        set(_resdir ${_modules})
    endif()

    # The build's fixed texts that carry its own name.
    set(_gen ${CMAKE_BINARY_DIR}/deliverables/${name}.cpp)
    file(GENERATE OUTPUT ${_gen} CONTENT
"// Generated by cmake/Variants.cmake: the fixed data of the deliverable ${name}.
#include \"deliverable.h\"

const char16_t kDeliverableName[] = u\"${name}\";
const char16_t kResourceModuleName[] = u\"${name}Res.dll\";
const char16_t kResourceNotFoundText[] = u\"DLL not found: ${name}Res.dll\";
")

    add_library(${name} MODULE ${_gen})
    # Object libraries pass their objects only to the targets that link them directly.
    target_link_libraries(${name} PRIVATE vorta_driver_${key} vorta_mfc vorta_lang_${lang}
                          vorta_hdi_exports vorta_definitions vorta_working_file vorta_print_tables
                          vorta_raster_common_api)
    vorta_key_definitions(${name} PRIVATE ${key})
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".hdi"
        LIBRARY_OUTPUT_DIRECTORY ${_modules}
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${name} PRIVATE -Wl,--no-undefined
                        -Wl,--version-script=${VORTA_HDI_VERSION_SCRIPT})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${VORTA_HDI_VERSION_SCRIPT})

    add_library(${name}Res MODULE $<TARGET_OBJECTS:vorta_res_${lang}>)
    target_link_libraries(${name}Res PRIVATE vorta_win32)
    set_target_properties(${name}Res PROPERTIES PREFIX "" SUFFIX ".dll"
        LIBRARY_OUTPUT_DIRECTORY ${_resdir})
    target_link_options(${name}Res PRIVATE -Wl,--no-undefined)

    add_custom_command(OUTPUT ${_resdir}/${name}.DRC
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/${lang}/VORTA_PLW8800.DRC
                ${_resdir}/${name}.DRC
        DEPENDS ${PROJECT_SOURCE_DIR}/resources/${lang}/VORTA_PLW8800.DRC
        COMMENT "Staging model file ${name}.DRC")
    add_custom_target(${name}_drc DEPENDS ${_resdir}/${name}.DRC)
    add_dependencies(${name} ${name}Res ${name}_drc vorta_stage_${key})
endfunction()
