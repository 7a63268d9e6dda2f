# The Windows host framework DLL, SAMPFUNCS.dll, built the platform's way: the host's members
# (sim/host/framework_members.cpp) compiled by clang for the *-pc-windows-msvc target, so in
# Microsoft's C++ ABI (decorated names, __thiscall members, its tables of virtual operations),
# and linked by lld-link without any C runtime: no entry point, no default libraries. It hands
# every call on to velomark-sim.exe (MinGW) through the table of sim/host/host_calls.h.
#
# It lands beside velomark-sim.exe, which loads it by its full path (sim/host/framework_dll.h):
# no program imports it, and the import library lld-link always writes is left in its work
# folder, unused. Included from cmake/windows.cmake, which
# sets VELOMARK_WINDOWS_ARCH.

find_program(VELOMARK_MSVC_CLANG clang++-14 REQUIRED)
find_program(VELOMARK_LLD_LINK NAMES lld-link-14 lld-link REQUIRED)

if(VELOMARK_WINDOWS_ARCH STREQUAL "i686")
  set(velomark_lld_machine x86)
else()
  set(velomark_lld_machine x64)
endif()

set(velomark_host_source ${PROJECT_SOURCE_DIR}/sim/host/framework_members.cpp)
set(velomark_host_work ${CMAKE_BINARY_DIR}/platform-abi-host)
set(velomark_host_object ${velomark_host_work}/framework_members.obj)
set(VELOMARK_PLATFORM_ABI_HOST_DLL ${CMAKE_BINARY_DIR}/sim/SAMPFUNCS.dll)

set(velomark_host_flags
  --target=${VELOMARK_WINDOWS_ARCH}-pc-windows-msvc -std=c++20 -O2
  -ffreestanding -nostdinc++ -isystem ${PROJECT_SOURCE_DIR}/cmake/msvc-freestanding
  -I ${PROJECT_SOURCE_DIR} -fno-exceptions -fno-rtti ${VELOMARK_PREFIX_MAPS}
  -DVELOMARK_BUILDING_HOST -DVELOMARK_BUILDING_PLATFORM_HOST
  # cmake/warnings.cmake's, which cannot be attached to a custom command
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(VELOMARK_WERROR)
  list(APPEND velomark_host_flags -Werror)
endif()

file(MAKE_DIRECTORY ${velomark_host_work} ${CMAKE_BINARY_DIR}/sim)
add_custom_command(
  OUTPUT ${velomark_host_object}
  COMMAND ${VELOMARK_MSVC_CLANG} ${velomark_host_flags} -MD -MF ${velomark_host_object}.d
          -c ${velomark_host_source} -o ${velomark_host_object}
  DEPENDS ${velomark_host_source}
  DEPFILE ${velomark_host_object}.d
  COMMENT "Compiling the platform-ABI host (clang, ${VELOMARK_WINDOWS_ARCH}-pc-windows-msvc)"
  VERBATIM)
# Its version resource, compiled by MinGW's windres into a .res file, which lld-link takes as is.
velomark_version_script(velomark_host_rc SAMPFUNCS.dll DLL
  "Velomark tools: the simulated host framework velomark-sim.exe loads the plug-in into")
set(velomark_host_res ${velomark_host_work}/SAMPFUNCS.res)
add_custom_command(
  OUTPUT ${velomark_host_res}
  COMMAND ${CMAKE_RC_COMPILER} -O res ${velomark_host_rc} ${velomark_host_res}
  DEPENDS ${velomark_host_rc} ${VELOMARK_VERSION_HEADER} velomark_version
  COMMENT "Compiling the platform-ABI host's version resource"
  VERBATIM)
# /Brepro: a time stamp derived from the contents instead of the clock.
add_custom_command(
  OUTPUT ${VELOMARK_PLATFORM_ABI_HOST_DLL}
  COMMAND ${VELOMARK_LLD_LINK} /nologo /dll /noentry /nodefaultlib /Brepro
          /machine:${velomark_lld_machine} /out:${VELOMARK_PLATFORM_ABI_HOST_DLL}
          /implib:${velomark_host_work}/unused-SAMPFUNCS.lib
          ${velomark_host_object} ${velomark_host_res}
  DEPENDS ${velomark_host_object} ${velomark_host_res}
  COMMENT "Linking the platform-ABI host sim/SAMPFUNCS.dll (lld-link, no C runtime)"
  VERBATIM)
add_custom_target(velomark_platform_abi_host_dll ALL DEPENDS ${VELOMARK_PLATFORM_ABI_HOST_DLL})
