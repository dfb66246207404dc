gwx_fuzzer(textcoding_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/textcoding_fuzz.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/corpus/textcoding_fuzz DEPS gwx_link)
