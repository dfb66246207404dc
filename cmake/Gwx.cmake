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

# gwx_precompile(<target> [<more headers>...]): the target precompiles
# cmake/pch/GwxPrecompiled.h (and the headers given), named through an include path.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without, which shows a unit that leans on
# the precompiled header for an include of its own.
# gcc 12 does not keep the headers' own warning pragmas in a precompiled header, so the
# flow warnings that libstdc++ and Qt switch off for their string code (false alarms there)
# would fire in every target that precompiles; they are off where a target precompiles.
set(GWX_PCH_WARNINGS)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
  set(GWX_PCH_WARNINGS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

function(gwx_precompile target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
  target_precompile_headers(${target} PRIVATE <GwxPrecompiled.h> ${ARGN})
  target_compile_options(${target} PRIVATE ${GWX_PCH_WARNINGS})
endfunction()

# gwx_pch_carrier(<name> DEPS <targets>...): an object library that only builds the
# precompiled header with the macros and options that linking <targets> gives, for the
# libraries compiled with exactly those to reuse (gwx_library PCH_FROM). It waits for no
# library it links. A library whose macros differ from its carrier's fails to build
# (-Winvalid-pch), rather than parsing the headers again unnoticed.
function(gwx_pch_carrier name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/GwxPrecompiled.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  gwx_warnings(${name})
  gwx_precompile(${name})
endfunction()

# gwx_library(<name> <folder> [RECURSE] [PCH_FROM <carrier>] [DEPS <targets>...])
function(gwx_library name folder)
  cmake_parse_arguments(ARG "RECURSE" "PCH_FROM" "DEPS" ${ARGN})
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
  set(qrcs ${files})
  list(FILTER qrcs INCLUDE REGEX "\\.qrc$")
  list(FILTER files EXCLUDE REGEX "\\.qrc$")
  add_library(${name} STATIC ${files})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  gwx_warnings(${name})
  if(ARG_PCH_FROM)
    target_precompile_headers(${name} REUSE_FROM ${ARG_PCH_FROM})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
    target_compile_options(${name} PRIVATE ${GWX_PCH_WARNINGS})
  else()
    gwx_precompile(${name})
  endif()
  if(qrcs)
    gwx_resources(${name} ${qrcs})
  endif()
endfunction()

# gwx_resources(<library> <qrc files>...): the resource files compiled into a library of
# their own that <library> links. A generated source in <library> itself would wait for
# every library that <library> links to be built (and its precompiled header with it),
# which made the libraries of src/ build one after another. The code that uses the
# resources names them with Q_INIT_RESOURCE, which pulls them out of the archive.
function(gwx_resources target)
  add_library(${target}_qrc STATIC ${ARGN})
  set_target_properties(${target}_qrc PROPERTIES AUTORCC ON AUTOMOC OFF)
  target_link_libraries(${target}_qrc PRIVATE Qt6::Core)
  target_link_libraries(${target} PUBLIC ${target}_qrc)
endfunction()

# Every program that ctest runs depends on gwx_test_programs, so a build of that target
# alone (the sanitizer pass of ./test) builds what the tests need and nothing else.
add_custom_target(gwx_test_programs)

# The test programs' own sources are compiled with -Og: their code generation at -O2 was
# half of their compile time and buys nothing, while the code under test keeps the
# build type's flags in its libraries.
set(GWX_TEST_OPTIONS -Og)
# In the sanitizer pass the code under test (the libraries, the tool, the simulator, the
# fuzz targets) carries the sanitizers, and the tests' own sources do not: instrumented,
# their expanded assertions made each test unit four to five times as costly to compile
# as in the first build, over two thirds of the pass, while the faults the pass is for
# are in the code the tests drive. The programs link the sanitizers' runtimes all the
# same, so every allocation goes through them and a leak is found as before.
if(GWX_SANITIZE)
  list(APPEND GWX_TEST_OPTIONS -fno-sanitize=all)
endif()

# Their objects are then the same as in a build without the sanitizers, and ./test links
# the sanitizer pass's test programs from its first build folder's objects
# (-DGWX_TEST_OBJECTS_FROM=<that folder>, configured with the same flags and built
# first) instead of compiling them again. A program whose objects are not all there
# (another layout, a folder not built) is compiled as usual.
set(GWX_TEST_OBJECTS_FROM "" CACHE PATH
  "A build folder of this source tree whose test objects the test programs here are linked from")

# gwx_tests(<name> <folder> [COST <n>] [DEPS <targets>...]): one GoogleTest program per
# test folder. COST starts its tests ahead of the others in a ctest run that has no times
# of an earlier run (a fresh clone), so a long test does not start last and end the run
# alone.
function(gwx_tests name folder)
  cmake_parse_arguments(ARG "" "COST" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  if(NOT srcs)
    return()
  endif()
  # A program whose sources start the simulator or the tool by the path of the build
  # folder they are compiled in is compiled in each folder, so that the sanitizer pass
  # starts its own.
  set(own_folder OFF)
  foreach(src ${srcs})
    file(STRINGS ${src} names REGEX "GWX_(SIM|TOOL)_PROGRAM")
    if(names)
      set(own_folder ON)
    endif()
  endforeach()
  set(objects)
  if(GWX_TEST_OBJECTS_FROM AND NOT own_folder)
    # Where CMake puts a target's objects: <binary dir>/CMakeFiles/<target>.dir/<source
    # relative to the source dir>.o, and the moc output in <target>_autogen.
    file(RELATIVE_PATH bin ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    set(dir ${GWX_TEST_OBJECTS_FROM}/${bin}/CMakeFiles/${name}.dir)
    set(objects ${dir}/${name}_autogen/mocs_compilation.cpp.o)
    foreach(src ${srcs})
      if(src MATCHES "\\.cpp$")
        file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${src})
        list(APPEND objects ${dir}/${rel}.o)
      endif()
    endforeach()
    foreach(object ${objects})
      if(NOT EXISTS ${object})
        set(objects)
        break()
      endif()
    endforeach()
  endif()
  if(objects)
    add_executable(${name} ${objects})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE gwx_testmain ${ARG_DEPS})
  else()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE gwx_testmain ${ARG_DEPS})
    gwx_warnings(${name})
    # All test programs share one precompiled header (tests/CMakeLists.txt), so a test
    # folder added later gets it too.
    target_precompile_headers(${name} REUSE_FROM gwx_testpch)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
    target_compile_options(${name} PRIVATE ${GWX_TEST_OPTIONS} ${GWX_PCH_WARNINGS})
  endif()
  add_dependencies(gwx_test_programs ${name})
  set(properties)
  if(ARG_COST)
    set(properties PROPERTIES COST ${ARG_COST})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    ${properties})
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
  add_dependencies(gwx_test_programs ${name})
  add_test(NAME ${name}.corpus COMMAND ${name} ${corpus})
endfunction()
