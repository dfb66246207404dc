# The whole receive path of the main window, with every page present.
gwx_fuzzer(dispatch_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/dispatch_fuzz.cpp ${CMAKE_CURRENT_SOURCE_DIR}/corpus/dispatch_fuzz
  DEPS gwx_app gwx_tools gwx_pages)
if(GWX_FUZZ)
  # Coverage for the code under test: these objects take the place of the archive's.
  target_sources(dispatch_fuzz PRIVATE
    ${PROJECT_SOURCE_DIR}/src/app/VarnexDlgReceive.cpp
    ${PROJECT_SOURCE_DIR}/src/app/RoutingTables.cpp)
endif()
