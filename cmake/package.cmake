# Installs the headers and the package for find_package(vorn).

include(CMakePackageConfigHelpers)

set(package_directory ${CMAKE_INSTALL_LIBDIR}/cmake/vorn)
write_basic_package_version_file(vorn-config-version.cmake COMPATIBILITY SameMinorVersion)

# The headers that need a library's own types are internal to their folders.
install(DIRECTORY src/vorn TYPE INCLUDE FILES_MATCHING PATTERN "*.h"
    REGEX "/engine/graphics/gl/gl_(name|resources|scene_painter|shaders)" EXCLUDE
    REGEX "/engine/webrtc/transport" EXCLUDE
    REGEX "/engine/xr/openxr/(openxr_api|session|tracking/actions|tracking/origins)" EXCLUDE
    REGEX "/vorn/server/io" EXCLUDE)
install(EXPORT vorn NAMESPACE vorn:: FILE vorn-targets.cmake DESTINATION ${package_directory})
install(FILES cmake/vorn-config.cmake cmake/dependencies.cmake ${PROJECT_BINARY_DIR}/vorn-config-version.cmake
    DESTINATION ${package_directory})
