# Shared build rules. Each folder of src/ is one static library whose sources are
# the .cpp files of that folder (and its subfolders where asked), so adding a page
# or a unit is adding a file.

set(GWX_WARNINGS -Wall -Wextra -Werror)

# A fuzzing build (clang): everything compiled here, the libraries the fuzz targets
# link included, carries libFuzzer's coverage instrumentation and the sanitizers, so
# the fuzzer sees the code under test; only the fuzz targets link libFuzzer itself.
if(GWX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(gwx_warnings target)
  target_compile_options(${target} PRIVATE ${GWX_WARNINGS})
endfunction()

# gwx_library(<name> <folder> [RECURSE] [DEPS <targets>...])
function(gwx_library name folder)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h ${folder}/*.qrc)
  else()
    file(GLOB files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h ${folder}/*.qrc)
  endif()
  set(units ${files})
  list(FILTER units INCLUDE REGEX "\\.(cpp|qrc)$")
  if(NOT units)
    # A folder whose units are not written yet still gives a target to link against.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${files})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  gwx_warnings(${name})
endfunction()

# gwx_tests(<name> <folder> [DEPS <targets>...]): one GoogleTest program per test folder.
function(gwx_tests name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE gwx_testmain ${ARG_DEPS})
  gwx_warnings(${name})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()

# gwx_fuzzer(<name> <source> <corpus folder> [DEPS ...]): with GWX_FUZZ and clang a
# libFuzzer binary; otherwise a replay program that ctest runs over the corpus.
function(gwx_fuzzer name source corpus)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(GWX_FUZZ)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  gwx_warnings(${name})
  add_test(NAME ${name}.corpus COMMAND ${name} ${corpus})
endfunction()
