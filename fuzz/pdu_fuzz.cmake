gwx_fuzzer(pdu_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/pdu_fuzz.cpp ${CMAKE_CURRENT_SOURCE_DIR}/corpus/pdu_fuzz DEPS gwx_link)
