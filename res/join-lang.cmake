# Joins the language-file fragments (res/lang/*.ini, in name order) into one gsm.ini.
# Usage: cmake -DOUT=<file> -DFRAGMENTS=<dir> -P join-lang.cmake
file(GLOB fragments ${FRAGMENTS}/*.ini)
list(SORT fragments)
set(text "; Language file of the GWX7300 configuration tool, built from res/lang/*.ini.\n")
foreach(f ${fragments})
  file(READ ${f} part)
  string(APPEND text "\n${part}")
endforeach()
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
