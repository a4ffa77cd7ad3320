# What the Windows programs carry beside their code: a manifest (UTF-8 as the code page of the
# narrow texts the system hands them, run as the user who started them, Windows 10 and 11), the
# icon for the window program, and the version shown in the file's properties.
set(ZARN_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
string(REPLACE . , ZARN_VERSION_COMMAS ${ZARN_VERSION_QUAD})
set(ZARN_MANIFEST ${CMAKE_BINARY_DIR}/windows/zarn.manifest)
configure_file(${CMAKE_SOURCE_DIR}/data/windows/zarn.manifest ${ZARN_MANIFEST} @ONLY)

function(zarn_windows_resources target description)
  cmake_parse_arguments(RES "WITH_ICON" "" "" ${ARGN})
  set(ZARN_PROGRAM ${target})
  set(ZARN_DESCRIPTION ${description})
  set(ZARN_ICON_LINE "")
  set(rc ${CMAKE_BINARY_DIR}/windows/${target}.rc)
  if(RES_WITH_ICON)
    # The name the toolkit looks for as the windows' own icon.
    set(ZARN_ICON_LINE "IDI_ICON1 ICON \"${ZARN_ICON_ICO}\"")
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ZARN_ICON_ICO})
    add_dependencies(${target} icon)
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/data/windows/zarn.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

set_target_properties(zarn PROPERTIES WIN32_EXECUTABLE ON)
zarn_windows_resources(zarn "Zarn — dessin et simulation de schémas pneumatiques" WITH_ICON)
zarn_windows_resources(zarn-cli "Zarn en ligne de commande — conversion, images, simulation")
