# The Windows build: the plug-in DLL bound to the host framework by the platform's own names,
# the platform-ABI host framework DLL (cmake/platform_abi_host.cmake), and velomark-sim.exe,
# which drives that host. Included from the top-level CMakeLists.txt after sim/, whose targets
# it shapes.

string(REGEX MATCH "^[^-]+" VELOMARK_WINDOWS_ARCH "${MINGW_TRIPLE}")  # i686 or x86_64
if(VELOMARK_WINDOWS_ARCH STREQUAL "i686")
  set(velomark_dlltool_machine i386)
else()
  set(velomark_dlltool_machine i386:x86-64)
endif()

# The host framework loads its plug-ins from its own SAMPFUNCS\ folder as .sf files.
set_target_properties(velomark PROPERTIES OUTPUT_NAME Velomark SUFFIX ".sf")

# Every file a player gets says in its version resource (Explorer's Properties) what it is,
# which version and from which commit (cmake/version.cmake).
enable_language(RC)
velomark_version_resource(velomark Velomark.sf DLL "Velomark HUD plug-in")

# The plug-in links only against this import library, made by GNU dlltool from the .def file of
# the host's names (platform/abi/, scripts/tools/host_import_names.py): each name GCC gives a host
# member is imported under the name a host built with Microsoft's compiler exports. (LLVM's
# dlltool turns those entries into weak aliases that GNU ld leaves unresolved.)
find_program(VELOMARK_DLLTOOL ${MINGW_TRIPLE}-dlltool REQUIRED)
function(velomark_host_import_library target def library)
  add_custom_command(
    OUTPUT ${library}
    COMMAND ${VELOMARK_DLLTOOL} -m ${velomark_dlltool_machine} -d ${def} -l ${library}
            -D SAMPFUNCS.dll
    DEPENDS ${def}
    COMMENT "Making the host's import library ${library}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${library})
endfunction()

set(velomark_host_def ${PROJECT_SOURCE_DIR}/platform/abi/SAMPFUNCS-${VELOMARK_WINDOWS_ARCH}.def)
set(velomark_host_imports ${CMAKE_BINARY_DIR}/libSAMPFUNCS-imports.a)
velomark_host_import_library(velomark_host_imports ${velomark_host_def} ${velomark_host_imports})
add_dependencies(velomark velomark_host_imports)
target_link_libraries(velomark PRIVATE ${velomark_host_imports})

include(${CMAKE_CURRENT_LIST_DIR}/platform_abi_host.cmake)

# The negative control of scripts/tools/check_dll.sh: the same objects bound by GCC's names, as a
# plug-in built without the .def would be; no host built the platform's way exports them.
set(velomark_gcc_def ${CMAKE_BINARY_DIR}/SAMPFUNCS-gcc-names.def)
add_custom_command(
  OUTPUT ${velomark_gcc_def}
  COMMAND sh -c "sed 's/ == .*//' \"$0\" >\"$1\"" ${velomark_host_def} ${velomark_gcc_def}
  DEPENDS ${velomark_host_def}
  VERBATIM)
set(velomark_gcc_imports ${CMAKE_BINARY_DIR}/libSAMPFUNCS-gcc-names.a)
velomark_host_import_library(velomark_gcc_imports ${velomark_gcc_def} ${velomark_gcc_imports})
add_library(velomark_gcc_names MODULE EXCLUDE_FROM_ALL $<TARGET_OBJECTS:velomark>)
set_target_properties(velomark_gcc_names PROPERTIES
  LINKER_LANGUAGE CXX PREFIX "" OUTPUT_NAME VelomarkGccNames SUFFIX ".sf")
add_dependencies(velomark_gcc_names velomark_gcc_imports)
target_link_libraries(velomark_gcc_names PRIVATE ${velomark_gcc_imports})

# The C++ runtime and libgcc are linked in, so no program or DLL needs a MinGW runtime DLL
# beside it. The linker writes no time stamp into them (0 instead of the clock's), so that two
# builds of one commit give the same bytes.
set(VELOMARK_WINDOWS_TARGETS velomark velomark_gcc_names)

if(TARGET velomark-sim)
  list(APPEND VELOMARK_WINDOWS_TARGETS velomark-sim velomark_sim_program)
  velomark_version_resource(velomark-sim velomark-sim.exe APP
    "Velomark tools: checks, previews and edits the HUD's settings")
  velomark_version_resource(velomark_sim_program velomark-sim-program.dll DLL
    "Velomark tools: the program velomark-sim.exe starts")
  target_sources(velomark-sim PRIVATE
    ${PROJECT_SOURCE_DIR}/sim/cli/game_image_windows.cpp
    ${PROJECT_SOURCE_DIR}/sim/cli/velomark-sim.rc)
  # Arguments in UTF-16 through wmain (sim/cli/program_start_windows.cpp), so that no path is lost
  # to a code page.
  target_link_options(velomark-sim PRIVATE -municode)

  # The game's fixed addresses lie in the program's own image, as in the game's: it loads at the
  # game's base and cannot be moved, and its reserved section (sim/cli/game_image_windows.cpp)
  # starts at the page below the lowest address. The linker places the executable's code and
  # data below it and fails if they would reach into it; that is why the program proper is a DLL
  # (sim/CMakeLists.txt). Debugging sections, which the linker would place across it unchecked,
  # are left out.
  target_link_options(velomark-sim PRIVATE
    -Wl,--image-base,0x400000 -Wl,--disable-dynamicbase -Wl,--section-start,.gamemem=0x58D000
    -Wl,--strip-debug)

  # The header-only JSON library of the build machine, /usr/include/nlohmann. The toolchain looks
  # for packages in the MinGW tree only, and /usr/include itself must stay off the include path,
  # where its C library headers would come before MinGW's: its nlohmann folder is linked alone
  # into a folder of the build's.
  find_path(VELOMARK_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(VELOMARK_JSON_LINK_DIR ${CMAKE_BINARY_DIR}/json-include)
  file(MAKE_DIRECTORY ${VELOMARK_JSON_LINK_DIR})
  file(CREATE_LINK ${VELOMARK_JSON_INCLUDE_DIR}/nlohmann ${VELOMARK_JSON_LINK_DIR}/nlohmann
       SYMBOLIC)
  target_include_directories(velomark_play SYSTEM PUBLIC ${VELOMARK_JSON_LINK_DIR})
  # The simulator's pieces call the host's driver functions, imported from its DLL; the preview
  # asks the shell for the player's pictures folder.
  target_link_libraries(velomark_play PUBLIC velomark_host shell32)

  # The layout editor's server: the build machine's header-only Boost.Beast and Asio, linked in
  # alone in the same way. Boost 1.74 under C++20 uses std::exchange without including <utility>
  # itself; Asio needs Windows 7's socket calls, from Winsock's DLLs.
  find_path(VELOMARK_BOOST_INCLUDE_DIR boost/beast.hpp PATHS /usr/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(CREATE_LINK ${VELOMARK_BOOST_INCLUDE_DIR}/boost ${VELOMARK_JSON_LINK_DIR}/boost SYMBOLIC)
  target_compile_options(velomark_sim_program PRIVATE -include utility)
  target_compile_definitions(velomark_sim_program PRIVATE _WIN32_WINNT=0x0601)
  target_link_libraries(velomark_sim_program PRIVATE ws2_32 mswsock shell32)
endif()

foreach(target ${VELOMARK_WINDOWS_TARGETS})
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++
                                         -Wl,--no-insert-timestamp)
endforeach()
