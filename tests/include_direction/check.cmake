cmake_minimum_required(VERSION 3.20)
# Fails, naming each offending line, when a file of the module includes a file of a layer above
# its own. The layers, bottom up: platform/, core/, then standard/ and widgets/ side by side
# (neither includes the other), then spine/ at the top. Among the widgets a file includes only
# its own header: what two widgets share lives in core/.
#   cmake -DROOT=<source tree> -P check.cmake
set(may_include_platform platform)
set(may_include_core core platform)
set(may_include_standard standard core platform)
set(may_include_widgets widgets core platform)
set(may_include_spine spine widgets standard core platform)

set(violations 0)
set(checked 0)
foreach(layer platform core standard widgets spine)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  list(LENGTH files count)
  math(EXPR checked "${checked} + ${count}")
  foreach(file IN LISTS files)
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      string(REGEX MATCH "^[^/]*/" folder "${included}")
      string(REGEX REPLACE "/$" "" folder "${folder}")
      get_filename_component(stem ${file} NAME_WE)
      if(NOT folder IN_LIST may_include_${layer})
        string(REPLACE ";" "/, " allowed "${may_include_${layer}}/")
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
  message(FATAL_ERROR "no module files under ${ROOT}")
endif()
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the direction of the layers")
endif()
message("${checked} files: includes run one way, spine -> widgets, standard -> core -> platform")
