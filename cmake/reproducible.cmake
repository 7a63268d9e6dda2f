# Two builds of one commit give the same bytes wherever their clones lie: the source and build
# folders' paths are mapped out of whatever the compilers write into objects (__FILE__, debug
# information). GCC takes the last map that matches, so the build folder, which may lie inside
# the source folder, comes last. The Windows linkers' time stamps are fixed in
# cmake/windows.cmake and cmake/platform_abi_host.cmake, the packages' in scripts/.
set(VELOMARK_PREFIX_MAPS
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
add_compile_options(${VELOMARK_PREFIX_MAPS})
