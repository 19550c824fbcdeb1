# Compiler and linker settings that hold for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_COMPILE_WARNING_AS_ERROR ${VORN_WARNINGS_AS_ERRORS})

# Records are filled with designated initializers that leave the other fields at their defaults.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports overlapping copies inside std::string's own concatenation.
    add_compile_options(-Wno-restrict)
endif()

if(VORN_SANITIZERS)
    add_compile_options(-fsanitize=${VORN_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # Asio uses fences, which ThreadSanitizer does not model and GCC warns about.
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-tsan>)
    # Clang 14 cannot compile a coroutine with this check.
    add_compile_options($<$<CXX_COMPILER_ID:Clang>:-fno-sanitize=function>)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${VORN_SANITIZERS})
endif()

find_program(VORN_CCACHE ccache)
if(VORN_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${VORN_CCACHE})
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold VORN_HAVE_MOLD)
if(VORN_HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
