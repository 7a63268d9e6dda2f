# Run at every build (cmake/version.cmake): writes velomark_version.h and velomark-version.txt
# into OUTPUT_DIR for the version VERSION (x.y.z) and the commit of SOURCE_DIR's checkout, each
# only if its text changed. Sources that differ from the commit are marked "modified"; sources
# outside a git checkout have the commit "unknown". The date is SOURCE_DATE_EPOCH's if the
# environment sets one, else the commit's (0 outside a checkout), never the clock's.
find_package(Git QUIET)
set(commit unknown)
set(modified "")
set(epoch 0)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} log -1 --format=%H%n%ct
                  OUTPUT_VARIABLE head RESULT_VARIABLE status ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 0 AND head MATCHES "^([0-9a-f]+)\n([0-9]+)$")
    set(commit ${CMAKE_MATCH_1})
    set(epoch ${CMAKE_MATCH_2})
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} status --porcelain
                            --untracked-files=no
                    OUTPUT_VARIABLE changes ERROR_QUIET)
    if(NOT changes STREQUAL "")
      set(modified ", modified")
    endif()
  endif()
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(epoch $ENV{SOURCE_DATE_EPOCH})
endif()

string(SUBSTRING ${commit} 0 12 short_commit)
string(REPLACE "." "," numbers "${VERSION},0")
set(built_from "${commit}${modified}")
set(product_version "${VERSION} (commit ${short_commit}${modified})")

file(MAKE_DIRECTORY ${OUTPUT_DIR})
file(WRITE ${OUTPUT_DIR}/velomark_version.h.new
"// Made at build time by cmake/version/stamp.cmake; do not edit.
#pragma once
#define VELOMARK_VERSION \"${VERSION}\"
#define VELOMARK_VERSION_NUMBERS ${numbers}
#define VELOMARK_PRODUCT_VERSION \"${product_version}\"
#define VELOMARK_COMMIT \"${built_from}\"
#define VELOMARK_BUILT_FROM \"Built from commit ${built_from}\"
")
file(WRITE ${OUTPUT_DIR}/velomark-version.txt.new
"VERSION=${VERSION}
COMMIT=${built_from}
PRODUCT_VERSION=${product_version}
SOURCE_DATE_EPOCH=${epoch}
")
foreach(file velomark_version.h velomark-version.txt)
  file(COPY_FILE ${OUTPUT_DIR}/${file}.new ${OUTPUT_DIR}/${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUTPUT_DIR}/${file}.new)
endforeach()
