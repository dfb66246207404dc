# The kit's line readers and formatter are compiled into the target, so it links no
# widgets (and libFuzzer sees their coverage).
gwx_fuzzer(kit_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/kit_fuzz.cpp ${CMAKE_CURRENT_SOURCE_DIR}/corpus/kit_fuzz DEPS gwx_link)
target_sources(kit_fuzz PRIVATE
  ${PROJECT_SOURCE_DIR}/src/pages/kit/Readers.cpp
  ${PROJECT_SOURCE_DIR}/src/pages/kit/Wire.cpp)
target_include_directories(kit_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/src)
