# SPDX-License-Identifier: GPL-3.0-or-later
# zarnbake runs the program headless and writes the table of its fonts' glyphs; zarnbaked is the
# baked glyph source over that table, for the native tests that compare it with FreeType.
add_executable(zarnbake tools/zarnbake.cpp tools/zarnscript.cpp)
target_include_directories(zarnbake PRIVATE tools)
target_link_libraries(zarnbake PRIVATE zarnheadlessapp)

set(ZARN_BAKED_TABLE ${CMAKE_BINARY_DIR}/glyphs/baked_glyphs.cpp)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/glyphs/datfil)
add_custom_command(OUTPUT ${ZARN_BAKED_TABLE}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/datfil/zarn.beg
          ${CMAKE_BINARY_DIR}/glyphs/datfil/zarn.beg
  COMMAND zarnbake ${ZARN_BAKED_TABLE}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/glyphs
  DEPENDS zarnbake ${PROJECT_SOURCE_DIR}/datfil/zarn.beg
  COMMENT "Baking the glyphs of the program's fonts")

add_library(zarnbaked STATIC src/platform/gdi/baked.cpp ${ZARN_BAKED_TABLE})
target_include_directories(zarnbaked PUBLIC src/platform include)
