# The script reader: the text-mode file and the executor's line rules, both compiled
# straight into the target so it links QtCore only.
gwx_fuzzer(script_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/script_fuzz.cpp ${CMAKE_CURRENT_SOURCE_DIR}/corpus/script_fuzz
  DEPS Qt6::Core)
target_sources(script_fuzz PRIVATE
  ${PROJECT_SOURCE_DIR}/src/platform/StdioFile.cpp
  ${PROJECT_SOURCE_DIR}/src/app/ScriptLines.cpp)
target_include_directories(script_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/src)
