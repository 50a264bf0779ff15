# The libraries that the program opens while it runs (libcurl, libzip) are opened by the soname of
# the very files the build found, so the binary interface opened is the one whose headers the code
# is compiled against. The names go to the generated header library_sonames.hpp.

# Sets `variable` to the DT_SONAME of the shared library lib<stem>.so among the files that the
# pkg-config module found with prefix `prefix` links.
function(zelvo_library_soname variable prefix stem)
    foreach(file ${${prefix}_LINK_LIBRARIES})
        cmake_path(GET file FILENAME name)
        if(NOT name MATCHES "^lib${stem}\\.so")
            continue()
        endif()
        execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file}
            OUTPUT_VARIABLE headers RESULT_VARIABLE status ERROR_QUIET)
        if(status EQUAL 0 AND headers MATCHES "SONAME +([^ \n]+)")
            set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "no soname of lib${stem} found among: ${${prefix}_LINK_LIBRARIES}")
endfunction()

zelvo_library_soname(ZELVO_CURL_SONAME CURL curl)
zelvo_library_soname(ZELVO_ZIP_SONAME LIBZIP zip)
configure_file(${CMAKE_SOURCE_DIR}/cmake/library_sonames.hpp.in
    ${ZELVO_GENERATED_DIR}/library_sonames.hpp @ONLY)
