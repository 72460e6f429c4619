# cmake --install: every host interface build laid out as its host installs it, one folder a key
# under ${VORTA_INSTALL_DIR}:
#   <key>/                 the harness (vorta_host) and every shared library it and the modules need
#   <key>/drv/             the maker's band renderer X_RBM7C4.DLL
#   <key>/system32/        the colour picker color.dll
#   <key>/modules/         the driver modules; their resource modules and model files in the
#                          language sub-folder modules/<lang>/ from 11 on, beside them before
# Relocatable: each file finds the libraries of its key folder relative to itself ($ORIGIN), never
# through the build tree, so the installed folder can be moved as a whole.
set(VORTA_INSTALL_DIR "vorta_plw8800" CACHE STRING
    "Folder below the install prefix that holds one folder per host interface build")

# Libraries shared by every key: a copy in each key's folder.
set(_shared_libraries vorta_win32 vorta_imaging)
set_target_properties(${_shared_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(vorta_bandrenderer vorta_colorpicker PROPERTIES INSTALL_RPATH "$ORIGIN/..")

foreach(_key IN LISTS VORTA_KEYS)
    set(_dest ${VORTA_INSTALL_DIR}/${_key})
    set(_host_libraries "")
    foreach(_lib hrender plotcfg pm pmutil hcreg)
        list(APPEND _host_libraries vorta_${_lib}_${_key})
    endforeach()
    set_target_properties(${_host_libraries} vorta_host_${_key}_harness PROPERTIES
                          INSTALL_RPATH "$ORIGIN")
    install(TARGETS vorta_host_${_key}_harness RUNTIME DESTINATION ${_dest})
    install(TARGETS ${_host_libraries} ${_shared_libraries} LIBRARY DESTINATION ${_dest})
    install(TARGETS vorta_bandrenderer LIBRARY DESTINATION ${_dest}/drv)
    install(TARGETS vorta_colorpicker LIBRARY DESTINATION ${_dest}/system32)
endforeach()

vorta_deliverable_rows(_built BUILT)
foreach(_name _key _lang IN ZIP_LISTS _built_NAMES _built_KEYS _built_LANGUAGES)
    vorta_key_info(${_key} _iface _build)
    set(_modules ${VORTA_INSTALL_DIR}/${_key}/modules)
    if(_iface GREATER_EQUAL 11)
        set(_resdir ${_modules}/${_lang})
        set(_res_rpath "$ORIGIN/../..")
    else()
        set(_resdir ${_modules})
        set(_res_rpath "$ORIGIN/..")
    endif()
    set_target_properties(${_name} PROPERTIES INSTALL_RPATH "$ORIGIN/..")
    set_target_properties(${_name}Res PROPERTIES INSTALL_RPATH "${_res_rpath}")
    install(TARGETS ${_name} LIBRARY DESTINATION ${_modules})
    install(TARGETS ${_name}Res LIBRARY DESTINATION ${_resdir})
    install(FILES ${PROJECT_SOURCE_DIR}/resources/${_lang}/VORTA_PLW8800.DRC DESTINATION ${_resdir}
            RENAME ${_name}.DRC)
endforeach()
