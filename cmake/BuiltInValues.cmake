# Refuses built-in values that cannot work, before anything is compiled. The two addresses are
# checked with the program's own URL parser, built once into a small checking tool together with
# the text module the parser uses.

file(GLOB url_sources ${CMAKE_SOURCE_DIR}/src/platform/url/*.cpp ${CMAKE_SOURCE_DIR}/src/platform/text/*.cpp)
try_compile(url_check_built ${CMAKE_BINARY_DIR}/url_check_build
    SOURCES ${CMAKE_SOURCE_DIR}/src/platform/url/tools/url_check.cpp ${url_sources}
    CMAKE_FLAGS -DINCLUDE_DIRECTORIES=${CMAKE_SOURCE_DIR}/src
    CXX_STANDARD 23 CXX_STANDARD_REQUIRED ON
    LINK_LIBRARIES PkgConfig::ICU fmt::fmt
    OUTPUT_VARIABLE url_check_output
    COPY_FILE ${CMAKE_BINARY_DIR}/url_check)
if(NOT url_check_built)
    message(FATAL_ERROR "could not build the URL checking tool:\n${url_check_output}")
endif()

function(zelvo_require_url variable)
    execute_process(COMMAND ${CMAKE_BINARY_DIR}/url_check "${${variable}}"
        RESULT_VARIABLE status ERROR_VARIABLE reason ERROR_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${variable} is not a valid URL (${reason}): '${${variable}}'")
    endif()
    string(TOLOWER "${${variable}}" lowered)
    if(NOT lowered MATCHES "^https?://")
        message(FATAL_ERROR "${variable} must be an http or https address: '${${variable}}'")
    endif()
endfunction()

zelvo_require_url(ZELVO_START_URL)
zelvo_require_url(ZELVO_UPDATE_ENDPOINT)

string(LENGTH "${ZELVO_UPDATE_PUBKEY}" pubkey_length)
if(NOT pubkey_length EQUAL 152 OR NOT ZELVO_UPDATE_PUBKEY MATCHES "^[A-Za-z0-9+/]+=*$")
    message(FATAL_ERROR "ZELVO_UPDATE_PUBKEY must be 152 characters of Base64 (a minisign public key file)")
endif()
if(ZELVO_EXTRA_CA_FILE AND NOT EXISTS "${ZELVO_EXTRA_CA_FILE}")
    message(FATAL_ERROR "ZELVO_EXTRA_CA_FILE names a file that does not exist: '${ZELVO_EXTRA_CA_FILE}'")
endif()
