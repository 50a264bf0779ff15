# Compiles the executable's resources (resources/zelvo.rc: icon group, manifest, version block)
# into a Windows target. VERSION is the program's version, major.minor.patch.
set(ZELVO_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

function(zelvo_add_windows_resources target)
    cmake_parse_arguments(ARG "" "VERSION;SOURCE_ROOT" "" ${ARGN})
    if(NOT ARG_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
        message(FATAL_ERROR "zelvo_add_windows_resources: VERSION must be major.minor.patch")
    endif()
    set(script ${ZELVO_RESOURCES_DIR}/zelvo.rc)
    target_sources(${target} PRIVATE ${script})
    set_source_files_properties(${script} TARGET_DIRECTORY ${target} PROPERTIES
        COMPILE_DEFINITIONS
            "ZELVO_VERSION_MAJOR=${CMAKE_MATCH_1};ZELVO_VERSION_MINOR=${CMAKE_MATCH_2};ZELVO_VERSION_PATCH=${CMAKE_MATCH_3};ZELVO_VERSION=${ARG_VERSION}"
        INCLUDE_DIRECTORIES "${ZELVO_RESOURCES_DIR};${ARG_SOURCE_ROOT}"
        OBJECT_DEPENDS "${ZELVO_RESOURCES_DIR}/icons/icon.ico;${ZELVO_RESOURCES_DIR}/zelvo.manifest")
endfunction()
