# page.cmake: the program as a web page, for a configure with emcmake. The same sources as the
# native program over the browser back end and the baked glyphs of a native build, linked twice:
# index.html with zarn.js and zarn.wasm for a server, and zarn.html, one file with everything
# inside that also opens from disk.
set(CMAKE_BUILD_TYPE Release)
# NOTE: SIMD (every current browser has it) makes the conversion of each frame to the canvas's
# bytes four times faster.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -msimd128 -DNDEBUG")
set(ZARN_NATIVE_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH
    "The native build whose zarnbake table of glyphs the page draws with")
set(web ${PROJECT_SOURCE_DIR}/src/platform/web)
set(table ${ZARN_NATIVE_BUILD}/glyphs/baked_glyphs.cpp)
if(NOT EXISTS ${table})
  message(FATAL_ERROR "no baked glyphs at ${table}: build the native program first")
endif()

add_library(zarnpage OBJECT ${zarn_page_sources} ${table})
target_include_directories(zarnpage PUBLIC include src/platform)
target_compile_definitions(zarnpage PRIVATE ZARN_GLYPHS=baked_glyphs)

# NOTE: the window layer takes addresses below 0x10000 for resource numbers, as Windows does, so
# the program's data starts above them (GLOBAL_BASE).
# NOTE: only the functions on the browser's list (sleepers.cmake) are made able to sleep
# (ASYNCIFY_ONLY), with the runtime's own functions that call main.
list(TRANSFORM zarn_sleepers APPEND * OUTPUT_VARIABLE sleepers)
list(JOIN sleepers "','" sleepers)
set(sleepers "main','__main_argc_argv','__original_main','${sleepers}")
set(zarn_web_link -O2 -msimd128 "-sASYNCIFY_ONLY=['${sleepers}']" -sGLOBAL_BASE=65536
  -sASYNCIFY -sASYNCIFY_IMPORTS=['zw_wait','zw_refresh']
  -sASYNCIFY_STACK_SIZE=65536 -sMODULARIZE=1 -sEXPORT_NAME=createZarn -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString'] -sINITIAL_MEMORY=33554432
  --js-library ${web}/zarnweb.js
  --embed-file ${PROJECT_SOURCE_DIR}/datfil/zarn.beg@/datfil/zarn.beg)

# zarn.js and zarn.wasm, and the same in one .js for the single file.
add_executable(zarn $<TARGET_OBJECTS:zarnpage>)
add_executable(zarn_single $<TARGET_OBJECTS:zarnpage>)
target_link_options(zarn PRIVATE ${zarn_web_link})
target_link_options(zarn_single PRIVATE ${zarn_web_link} -sSINGLE_FILE=1)
set_target_properties(zarn zarn_single PROPERTIES SUFFIX .js LINK_DEPENDS ${web}/zarnweb.js)

# The pages: index.html beside its scripts, and zarn.html with the scripts written into it.
add_custom_command(OUTPUT index.html page.js zarn.html
  COMMAND ${CMAKE_COMMAND} -E copy ${web}/page.html index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${web}/page.js page.js
  COMMAND ${CMAKE_COMMAND} -DPAGE=${web}/page.html -DPROGRAM=zarn_single.js
          -DSCRIPT=${web}/page.js -DOUT=zarn.html -P ${web}/inline.cmake
  DEPENDS ${web}/page.html ${web}/page.js ${web}/inline.cmake zarn_single
  COMMENT "Writing index.html and zarn.html")
add_custom_target(pages ALL DEPENDS index.html page.js zarn.html zarn)
