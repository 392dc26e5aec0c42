# SPDX-License-Identifier: GPL-3.0-or-later
# entry.cmake: writes the desktop entry with the path of the installed launcher. It runs at
# install time, as the prefix may be given only then (cmake --install build --prefix DIR).
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
file(READ "${ZARN_ENTRY_IN}" entry)
string(REPLACE "@LAUNCHER@" "${prefix}/${ZARN_BINDIR}/zarn-start" entry "${entry}")
file(WRITE "${ZARN_ENTRY}" "${entry}")
