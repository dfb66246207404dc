gwx_fuzzer(textcoding_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/textcoding_fuzz.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/corpus/textcoding_fuzz DEPS gwx_link)
if(GWX_FUZZ)
  # The library itself is built without coverage; compiling the code under test into the
  # fuzzer gives libFuzzer its coverage (these objects take the place of the archive's).
  target_sources(textcoding_fuzz PRIVATE
    ${PROJECT_SOURCE_DIR}/src/link/TextCoding.cpp
    ${PROJECT_SOURCE_DIR}/src/link/Gbk.cpp
    ${PROJECT_SOURCE_DIR}/src/link/Numbers.cpp)
  target_include_directories(textcoding_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/src)
endif()
