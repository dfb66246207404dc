# The whole receive path of the main window, with every page present.
gwx_fuzzer(dispatch_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/dispatch_fuzz.cpp ${CMAKE_CURRENT_SOURCE_DIR}/corpus/dispatch_fuzz
  DEPS gwx_app gwx_tools gwx_pages)
