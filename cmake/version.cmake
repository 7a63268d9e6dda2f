# The project's version has one home, project() in the top-level CMakeLists.txt. From it and
# from the commit the sources come from, each build writes into BUILD/version/ (only when they
# change, so that nothing is rebuilt for nothing):
#   velomark_version.h      VELOMARK_VERSION "1.2.3", VELOMARK_VERSION_NUMBERS 1,2,3,0, the
#                           commit, for velomark-sim --version and the version resources;
#   velomark-version.txt    VERSION=, COMMIT=, SOURCE_DATE_EPOCH= (the commit's date), which
#                           the packing scripts read.
# The commit is looked up at every build, not at configure time, so that a build folder reused
# across commits never names an old one (cmake/version/stamp.cmake).
#
#   velomark_version_header(TARGET)                  TARGET includes velomark_version.h
#   velomark_version_resource(TARGET FILE TYPE DESCRIPTION)   Windows: TARGET's version
#       resource, FILE the file's name, TYPE APP or DLL (cmake/version/resource.rc.in)
#   velomark_version_script(OUT_VARIABLE FILE TYPE DESCRIPTION)   the same resource's script,
#       for a file linked outside CMake's rules

# Windows' version resource holds four numbers: MAJOR.MINOR.PATCH and a 0.
if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "project()'s VERSION must be MAJOR.MINOR.PATCH, not ${PROJECT_VERSION}")
endif()

set(VELOMARK_VERSION_DIR ${CMAKE_BINARY_DIR}/version)
set(VELOMARK_VERSION_HEADER ${VELOMARK_VERSION_DIR}/velomark_version.h)
add_custom_target(velomark_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT_DIR=${VELOMARK_VERSION_DIR}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/version/stamp.cmake
  BYPRODUCTS ${VELOMARK_VERSION_HEADER} ${VELOMARK_VERSION_DIR}/velomark-version.txt
  COMMENT "Stamping the version ${PROJECT_VERSION} and the commit"
  VERBATIM)

function(velomark_version_header target)
  add_dependencies(${target} velomark_version)
  target_include_directories(${target} PRIVATE ${VELOMARK_VERSION_DIR})
endfunction()

# The resource script is made at configure time beside the header it includes, where the
# resource compiler's preprocessor finds it first; its path in OUT_VARIABLE.
function(velomark_version_script out_variable file type description)
  set(VELOMARK_FILE_NAME ${file})
  set(VELOMARK_FILE_DESCRIPTION ${description})
  if(type STREQUAL "APP")
    set(VELOMARK_FILE_TYPE 1)  # VFT_APP
  else()
    set(VELOMARK_FILE_TYPE 2)  # VFT_DLL
  endif()
  set(script ${VELOMARK_VERSION_DIR}/${file}.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version/resource.rc.in ${script} @ONLY)
  set(${out_variable} ${script} PARENT_SCOPE)
endfunction()

# For a target compiled by CMake's resource compiler (MinGW's windres).
function(velomark_version_resource target file type description)
  velomark_version_script(script ${file} ${type} "${description}")
  add_dependencies(${target} velomark_version)
  target_sources(${target} PRIVATE ${script})
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS ${VELOMARK_VERSION_HEADER})
endfunction()
