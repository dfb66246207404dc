# Installs the build into a fresh prefix and checks what a Linux desktop expects there,
# then starts the installed command against a device (the e2e test of the program, run
# from a folder without a language file, so the program must find its own).
# cmake -DBUILD=<build dir> -DPREFIX=<empty folder to install into> -DE2E=<e2e_tests>
#       [-DVALIDATE=<desktop-file-validate>] -P InstallCheck.cmake
foreach(var BUILD PREFIX E2E)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

include(GNUInstallDirs)
set(program "${PREFIX}/${CMAKE_INSTALL_LIBDIR}/gwx7300/gwx7300")
set(expected
  "${PREFIX}/${CMAKE_INSTALL_BINDIR}/gwx7300"
  "${program}"
  "${PREFIX}/${CMAKE_INSTALL_LIBDIR}/gwx7300/gsm.ini"
  "${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/gwx7300.desktop"
  "${PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/gwx7300.svg")
# The wave player, where the build has one, beside the program that loads it.
if(SOUND_MODULE)
  list(APPEND expected "${PREFIX}/${CMAKE_INSTALL_LIBDIR}/gwx7300/${SOUND_MODULE}")
endif()
foreach(size 16 32 48 64 128 256)
  list(APPEND expected "${PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps/gwx7300.png")
endforeach()
foreach(f ${expected})
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The command in bin/ is a link the program resolves to its own folder, where its
# language file is.
file(REAL_PATH "${PREFIX}/${CMAKE_INSTALL_BINDIR}/gwx7300" resolved)
file(REAL_PATH "${program}" real_program)
if(NOT resolved STREQUAL real_program)
  message(FATAL_ERROR "bin/gwx7300 leads to ${resolved}, not ${real_program}")
endif()
if(NOT IS_SYMLINK "${PREFIX}/${CMAKE_INSTALL_BINDIR}/gwx7300")
  message(FATAL_ERROR "bin/gwx7300 is not a link to the program's folder")
endif()

file(READ "${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/gwx7300.desktop" entry)
foreach(line "Exec=gwx7300" "Icon=gwx7300" "Type=Application")
  string(FIND "${entry}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/gwx7300.desktop"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate (${rc}):\n${out}")
  endif()
endif()

set(run "${PREFIX}/run-here")
file(MAKE_DIRECTORY "${run}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "GWX_TOOL_PROGRAM=${PREFIX}/${CMAKE_INSTALL_BINDIR}/gwx7300"
  "${E2E}" "--gtest_filter=ToolProgramTest.*"
  WORKING_DIRECTORY "${run}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program did not read the device (${rc}):\n${out}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
