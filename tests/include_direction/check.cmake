cmake_minimum_required(VERSION 3.20)
# Fails, naming each offending line, when a file includes a file of a layer above its own.
#
# The module's layers, bottom up: platform/, core/, then standard/ and widgets/ side by side
# (neither includes the other), then spine/ at the top. Among the widgets a file includes only
# its own header: what two widgets share lives in core/.
#
# The simulator's layers, bottom up: sim/base/ (files, folders, text; it includes nothing of the
# project's beyond itself), then sim/render/ and sim/zip/ (the zip container) side by side,
# sim/host/, sim/play/, sim/pack/ (HUD packs: the zip container and what plays a layout),
# sim/editor/, sim/cli/. The folder sim/ itself holds no sources: each lives in its layer. The
# simulator loads the module as a plug-in and reads only its pieces below the widgets: the host
# knows the host framework's and the game's shapes (platform/), what plays and checks a layout
# also the settings (core/, standard/).
#   cmake -DROOT=<source tree> -P check.cmake
set(may_include_platform platform)
set(may_include_core core platform)
set(may_include_standard standard core platform)
set(may_include_widgets widgets core platform)
set(may_include_spine spine widgets standard core platform)
set(module_layers platform core standard widgets spine)

set(may_include_sim_base sim/base)
set(may_include_sim_render sim/render sim/base)
set(may_include_sim_zip sim/zip sim/base)
set(may_include_sim_host sim/host sim/render sim/base platform)
set(may_include_sim_play sim/play sim/host sim/render sim/base standard core platform)
set(may_include_sim_pack sim/pack sim/zip ${may_include_sim_play})
set(may_include_sim_editor sim/editor ${may_include_sim_pack})
set(may_include_sim_cli sim/cli ${may_include_sim_editor})
set(sim_layers sim/base sim/render sim/zip sim/host sim/play sim/pack sim/editor sim/cli)
# Headers the build writes into its own folder (cmake/version.cmake): leaves that include
# nothing, so any layer may include them.
set(generated_headers velomark_version.h)

# The layer an included path belongs to: its first folder, or for the simulator its first two
# ("sim/play"), or "sim" for a file directly in sim/, which is no layer's.
function(layer_of included result)
  string(REGEX MATCH "^[^/]*/" folder "${included}")
  if(folder STREQUAL "sim/")
    string(REGEX MATCH "^sim/[^/]*/" folder "${included}")
    if(NOT folder)
      set(folder "sim/")
    endif()
  endif()
  string(REGEX REPLACE "/$" "" folder "${folder}")
  set(${result} "${folder}" PARENT_SCOPE)
endfunction()

set(violations 0)
set(checked 0)
# A source directly in sim/ belongs to no layer: what lies under all of them is sim/base/'s.
file(GLOB unlayered RELATIVE ${ROOT} ${ROOT}/sim/*.h ${ROOT}/sim/*.cpp)
foreach(file IN LISTS unlayered)
  message("${file} lies in sim/ itself, in no layer: the simulator's base is sim/base/")
  math(EXPR violations "${violations} + 1")
endforeach()
foreach(layer IN LISTS module_layers sim_layers)
  string(REPLACE "/" "_" rules may_include_${layer})
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  list(LENGTH files count)
  math(EXPR checked "${checked} + ${count}")
  foreach(file IN LISTS files)
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      if(included IN_LIST generated_headers)
        continue()
      endif()
      layer_of("${included}" folder)
      get_filename_component(stem ${file} NAME_WE)
      if(NOT folder IN_LIST ${rules})
        string(REPLACE ";" "/, " allowed "${${rules}}/")
        message("${file} includes ${included}: ${layer}/ may include only ${allowed}")
        math(EXPR violations "${violations} + 1")
      elseif(layer STREQUAL "widgets" AND folder STREQUAL "widgets"
             AND NOT included STREQUAL "widgets/${stem}.h")
        message("${file} includes ${included}: a widget includes no other widget; move what "
                "they share to core/")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no module or simulator files under ${ROOT}")
endif()
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the direction of the layers")
endif()
message("${checked} files: includes run one way, spine -> widgets, standard -> core -> platform; "
        "sim/cli -> sim/editor -> sim/pack -> sim/play -> sim/host -> sim/render, sim/zip -> "
        "sim/base")
