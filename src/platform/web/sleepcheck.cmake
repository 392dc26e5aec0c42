# SPDX-License-Identifier: GPL-3.0-or-later
# sleepcheck.cmake: fails, naming them, when names of the browser's list of functions that may
# sleep have no definition in the given sources.
# Usage: cmake -DNAMES=a,b -DSOURCES=x.cpp,y.cpp -P sleepcheck.cmake
string(REPLACE "," ";" names "${NAMES}")
string(REPLACE "," ";" sources "${SOURCES}")
set(text "")
foreach(f ${sources})
  file(READ ${f} t)
  string(APPEND text "\n${t}")
endforeach()
# A definition starts a line with its type, and its parameters run to a brace with no semicolon
# between; declarations end at a semicolon, calls are indented.
set(missing "")
foreach(n ${names})
  if(NOT text MATCHES "\n[A-Za-z_][^\n;({]*[ *&]${n}\\([^;{]*{")
    list(APPEND missing ${n})
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "the browser's list of functions that may sleep "
    "(src/shell/sleepers.cmake, src/platform/web/sleepers.cmake) names functions the page's "
    "sources do not define: "
    "${missing}")
endif()
