gwx_fuzzer(wave_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/wave_fuzz.cpp ${CMAKE_CURRENT_SOURCE_DIR}/corpus/wave_fuzz DEPS gwx_platform)
