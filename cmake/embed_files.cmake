# Writes a C++ source that holds files as byte arrays and lists them for WebFiles
# (sim/editor/web_files.h). Run as a script: cmake -DOUTPUT=file.cpp -DBASE=folder
# -DFILES="a;b" -P embed_files.cmake; each file is served at "/" + its path below BASE.
# -DHEADER=h -DSTRUCT=s -DFUNCTION=f list them for another function of the same shape (the
# bundled HUD, sim/pack/bundled_hud.h).
if(NOT HEADER)
  set(HEADER sim/editor/web_files.h)
  set(FUNCTION WebFiles)
  set(STRUCT WebFile)
endif()
set(arrays "")
set(entries "")
set(index 0)
foreach(file ${FILES})
  file(RELATIVE_PATH name ${BASE} ${file})
  file(READ ${file} bytes HEX)
  string(LENGTH "${bytes}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  get_filename_component(extension ${file} LAST_EXT)
  if(extension STREQUAL ".html")
    set(type "text/html; charset=utf-8")
  elseif(extension STREQUAL ".js")
    set(type "text/javascript; charset=utf-8")
  elseif(extension STREQUAL ".css")
    set(type "text/css; charset=utf-8")
  elseif(extension STREQUAL ".png")
    set(type "image/png")
  elseif(extension STREQUAL ".ini")
    set(type "text/plain")
  else()
    message(FATAL_ERROR "embed_files: no content type for ${file}")
  endif()
  string(APPEND arrays "constexpr char kFile${index}[] = {${bytes}'\\0'};\n")
  string(APPEND entries "    {\"/${name}\", \"${type}\", {kFile${index}, ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Made by cmake/embed_files.cmake from ${BASE}; do not edit.
#include \"${HEADER}\"

namespace {
${arrays}
constexpr ${STRUCT} kFiles[] = {
${entries}};
}  // namespace

std::span<const ${STRUCT}> ${FUNCTION}() { return kFiles; }
")
# Only a changed source is rebuilt.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
