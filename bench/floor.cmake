# The module compiled into executables that run against the no-op host, and the test that the
# floors make exactly the module's host calls: built by the benchmarks' build (bench/) and by the
# ordinary test build, so that a change of the module's calls without its floor fails at once.
# Needs nothing of Google Benchmark.

# The module's sources compiled straight into the benchmark executables, with the module's own
# flags, so that OnPresent, MainLoop and LoadSettings are called directly and every host call
# lands in the no-op host. The module's profile reader is built under another name: the no-op
# host's GetPrivateProfileStringA counts each lookup and hands it on to it.
set(velomark_bench_module_sources ${VELOMARK_MODULE_SOURCES})
list(REMOVE_ITEM velomark_bench_module_sources platform/profile_reader.cpp)
list(TRANSFORM velomark_bench_module_sources PREPEND ${PROJECT_SOURCE_DIR}/)

add_library(velomark_bench_module OBJECT ${velomark_bench_module_sources})
target_include_directories(velomark_bench_module PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(velomark_bench_module PRIVATE -ffp-contract=off)
velomark_warnings(velomark_bench_module)

add_library(velomark_bench_profile_file OBJECT ${PROJECT_SOURCE_DIR}/platform/profile_reader.cpp)
target_include_directories(velomark_bench_profile_file PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(velomark_bench_profile_file PRIVATE
  GetPrivateProfileStringA=ReadProfileFile)
velomark_warnings(velomark_bench_profile_file)

# The no-op host, the floors and the module started in a busy state.
add_library(velomark_bench_host OBJECT
  ${CMAKE_CURRENT_LIST_DIR}/busy_hud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/floor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/noop_game_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/noop_host_framework.cpp)
target_include_directories(velomark_bench_host PUBLIC ${PROJECT_SOURCE_DIR})
velomark_warnings(velomark_bench_host)

# The settings file is read from the current folder when the process starts: every executable
# here runs in the default game folder.
set(velomark_game_folder ${PROJECT_SOURCE_DIR}/assets)

# The floors make exactly the module's host calls.
if(NOT TARGET GTest::gtest_main)
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
add_executable(velomark_floor_test ${CMAKE_CURRENT_LIST_DIR}/floor_test.cpp)
target_link_libraries(velomark_floor_test PRIVATE
  velomark_bench_module velomark_bench_profile_file velomark_bench_host
  GTest::gmock GTest::gtest_main)
velomark_warnings(velomark_floor_test)
gtest_discover_tests(velomark_floor_test WORKING_DIRECTORY ${velomark_game_folder}
  DISCOVERY_TIMEOUT 60)
