# One library per source folder: every .cpp in the folder belongs to it, and every .cpp in the
# sub-folders named in FOLDERS. A folder that holds only headers so far becomes an interface
# library, so the others can link it already.
function(zelvo_library name)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;FOLDERS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(folder ${ARG_FOLDERS})
        file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
        list(APPEND sources ${folder_sources})
    endforeach()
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

# One GoogleTest executable per test folder, registered with ctest under the given labels. The
# sources named in FIXTURE_SOURCES need the test tree's fixtures and the built-in values made from
# them: they form a second executable, <name>_with_fixtures, registered only in a tree that has
# them (ZELVO_TEST_FIXTURES).
function(zelvo_test name)
    cmake_parse_arguments(ARG "" "" "LIBS;LABELS;FIXTURE_SOURCES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(TRANSFORM ARG_FIXTURE_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    if(ARG_FIXTURE_SOURCES)
        list(REMOVE_ITEM sources ${ARG_FIXTURE_SOURCES})
    endif()
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    if(sources)
        zelvo_test_executable(${name} "${sources}" "${ARG_LIBS}" "${ARG_LABELS}")
    endif()
    if(ARG_FIXTURE_SOURCES AND ZELVO_TEST_FIXTURES)
        zelvo_test_executable(${name}_with_fixtures "${ARG_FIXTURE_SOURCES}" "${ARG_LIBS}" "${ARG_LABELS}")
    endif()
endfunction()

function(zelvo_test_executable name sources libs labels)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${libs} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_options(${name} PRIVATE ${ZELVO_WARNINGS})
    target_compile_definitions(${name} PRIVATE
        ZELVO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        ZELVO_TEST_FIXTURE_DIR="${ZELVO_FIXTURE_DIR}"
        ZELVO_TESTDATA_DIR="${ZELVO_TESTDATA_DIR}")
    gtest_discover_tests(${name} PROPERTIES LABELS "${labels}" DISCOVERY_TIMEOUT 60)
endfunction()

# Link options that supply main() to the fuzz harnesses for coverage-guided fuzzing (scripts/fuzz
# sets them). When empty, each harness gets the replay driver and replays its seed corpus as a
# unit test.
set(ZELVO_FUZZ_ENGINE "" CACHE STRING "Link options of the fuzzing engine for the fuzz harnesses")

# One fuzz harness: the LLVMFuzzerTestOneInput source of tests/fuzz/<name>/, linked with the
# libraries of the reader it drives; its folder holds its seed corpus in corpus/.
function(zelvo_fuzz_harness name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    set(folder ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    add_executable(fuzz_${name} ${sources})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_options(fuzz_${name} PRIVATE ${ZELVO_WARNINGS})
    target_compile_definitions(fuzz_${name} PRIVATE ZELVO_FUZZ_DATA_DIR="${folder}")
    if(ZELVO_FUZZ_ENGINE)
        target_link_options(fuzz_${name} PRIVATE ${ZELVO_FUZZ_ENGINE})
        return()
    endif()
    target_link_libraries(fuzz_${name} PRIVATE zelvo_fuzz_replay)
    add_test(NAME fuzz.${name} COMMAND fuzz_${name} ${folder}/corpus)
    set_tests_properties(fuzz.${name} PROPERTIES LABELS unit)
endfunction()
