# The kinds of target that the project is made of.

# vorn_library(<name> SOURCES <file>... [PUBLIC <library>...] [PRIVATE <library>...])
#
# One folder's library, known as vorn::<name> in the build and in the installed package.
function(vorn_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PUBLIC;PRIVATE")
    set(target vorn_${name})
    add_library(${target} STATIC ${arg_SOURCES})
    add_library(vorn::${name} ALIAS ${target})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE} fmt::fmt)
    install(TARGETS ${target} EXPORT vorn)
endfunction()

# vorn_internal_library(<name> SOURCES <file>... [PUBLIC <library>...] [PRIVATE <library>...])
#
# A library that is not installed: the application's vorn_app_<folder>, or the tests' test_support_<folder>.
function(vorn_internal_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PUBLIC;PRIVATE")
    add_library(${name} STATIC ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE} fmt::fmt)
endfunction()

# vorn_check_leaks(<program>)
#
# Under AddressSanitizer, has a program report our own leaks and not those of the system's drivers.
function(vorn_check_leaks name)
    if(VORN_SANITIZERS MATCHES address)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/leak_checking.cpp)
    endif()
endfunction()

# vorn_program(<name> SOURCES <file>... LIBRARIES <library>...)
#
# A program in the build's bin/ folder.
function(vorn_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} fmt::fmt)
    vorn_check_leaks(${name})
endfunction()

# vorn_test(<name> [THREADED] SOURCES <file>... LIBRARIES <library>...)
#
# The GoogleTest program <name>_tests, each of whose cases is a CTest test. THREADED ones also run under
# ThreadSanitizer.
function(vorn_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "THREADED" "" "SOURCES;LIBRARIES")
    set(target ${name}_tests)
    vorn_program(${target} SOURCES ${arg_SOURCES} LIBRARIES ${arg_LIBRARIES} test_support GTest::gmock_main)
    set(label ${name})
    if(arg_THREADED)
        add_dependencies(threaded_tests ${target})
        set(label ${name}-threaded)
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES LABELS ${label})
endfunction()

# vorn_benchmark(<name> SOURCES <file>... LIBRARIES <library>...)
#
# The Google Benchmark program <name>_bench. CTest runs it briefly, to show that it works and not how fast.
function(vorn_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    set(target ${name}_bench)
    vorn_program(${target} SOURCES ${arg_SOURCES} LIBRARIES ${arg_LIBRARIES} test_support benchmark::benchmark_main)
    add_test(NAME ${target} COMMAND ${target} --benchmark_min_time=0.001)
    set_tests_properties(${target} PROPERTIES LABELS bench FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
endfunction()

# vorn_fuzzer(<name> SOURCES <file>... LIBRARIES <library>...)
#
# The libFuzzer program <name>_fuzzer. CTest runs it for VORN_FUZZ_SECONDS, from its seeds and from what earlier runs
# have gathered in the build folder, where an input that fails is saved too.
function(vorn_fuzzer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    set(target ${name}_fuzzer)
    vorn_program(${target} SOURCES ${arg_SOURCES} LIBRARIES ${arg_LIBRARIES} fuzz_support -fsanitize=fuzzer)
    add_dependencies(fuzzers ${target})
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
    add_test(NAME ${target} COMMAND ${target} -max_total_time=${VORN_FUZZ_SECONDS} -timeout=120 -max_len=4096
        -dict=${CMAKE_CURRENT_SOURCE_DIR}/words.dict -artifact_prefix=${name}- -print_funcs=0
        corpus/${name} ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name})
    math(EXPR limit "${VORN_FUZZ_SECONDS} + 300")
    set_tests_properties(${target} PROPERTIES LABELS fuzz TIMEOUT ${limit})
endfunction()
