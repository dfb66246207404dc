# The assembler is compiled straight into the target so the fuzzer links no Qt.
gwx_fuzzer(linecut_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/linecut_fuzz.cpp ${CMAKE_CURRENT_SOURCE_DIR}/corpus/linecut_fuzz)
target_sources(linecut_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/src/app/LineAssembler.cpp)
target_include_directories(linecut_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/src)
