# One library per source folder: every .cpp in the folder belongs to it. A folder that holds
# only headers so far becomes an interface library, so the others can link it already.
function(zelvo_library name)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${ZELVO_SOURCE_ROOT} ${ZELVO_GENERATED_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
        target_compile_options(${name} PRIVATE ${ZELVO_WARNINGS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${ZELVO_SOURCE_ROOT} ${ZELVO_GENERATED_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
    endif()
endfunction()

# One GoogleTest executable per test folder, registered with ctest under the given labels.
function(zelvo_test name)
    cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_options(${name} PRIVATE ${ZELVO_WARNINGS})
    target_compile_definitions(${name} PRIVATE
        ZELVO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        ZELVO_TEST_FIXTURE_DIR="${ZELVO_FIXTURE_DIR}"
        ZELVO_TESTDATA_DIR="${ZELVO_TESTDATA_DIR}")
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" DISCOVERY_TIMEOUT 60)
endfunction()
