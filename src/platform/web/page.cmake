# SPDX-License-Identifier: GPL-3.0-or-later
# page.cmake: the program as a web page, for a configure with emcmake. The same sources as the
# native program over the browser back end and the baked glyphs of a native build, linked twice:
# index.html with zarn.js and zarn.wasm for a server, and zarn.html, one file with everything
# inside that also opens from disk.
set(CMAKE_BUILD_TYPE Release)
# NOTE: SIMD (every current browser has it) makes the conversion of each frame to the canvas's
# bytes four times faster; bulk memory (as common) keeps a large copy or fill inside the module
# instead of a call out to the page's script for each.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -msimd128 -mbulk-memory -DNDEBUG")
set(ZARN_NATIVE_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH
    "The native build whose zarnbake table of glyphs the page draws with")
set(web ${PROJECT_SOURCE_DIR}/src/platform/web)
set(table ${ZARN_NATIVE_BUILD}/glyphs/baked_glyphs.cpp)
if(NOT EXISTS ${table})
  message(FATAL_ERROR "no baked glyphs at ${table}: build the native program first")
endif()

add_library(zarnpage OBJECT ${zarn_page_sources} ${table})
target_include_directories(zarnpage PUBLIC include src/plot src/platform PRIVATE ${zarn_version_dir})
# The page draws in the canvas's byte order, which its canvas then takes as it is.
target_compile_definitions(zarnpage PRIVATE ZARN_GLYPHS=web_glyphs ZARN_PIXEL_RGBA)

# The fonts the browser draws the text with at scales other than 1: the program's two faces cut
# down to the characters the text code can ask for (Latin-1, the Symbol font's Greek, and the
# minus that the superscript minus is drawn with).
# NOTE: Debian's python3 runs it, which python3-fonttools is installed for.
set(fontdir /usr/share/fonts/truetype/liberation2)
set(fonts ${CMAKE_BINARY_DIR}/fonts)
set(chars "U+0020-007E,U+00A0-00FF,U+0391-03A9,U+03B1-03C9,U+03D1,U+03D5,U+03D6,U+2212")
add_custom_command(OUTPUT ${fonts}/regular.ttf ${fonts}/bold.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
  COMMAND /usr/bin/python3 -m fontTools.subset ${fontdir}/LiberationSans-Regular.ttf --unicodes=${chars}
          --layout-features= --no-hinting --output-file=${fonts}/regular.ttf
  COMMAND /usr/bin/python3 -m fontTools.subset ${fontdir}/LiberationSans-Bold.ttf --unicodes=${chars}
          --layout-features= --no-hinting --output-file=${fonts}/bold.ttf
  DEPENDS ${fontdir}/LiberationSans-Regular.ttf ${fontdir}/LiberationSans-Bold.ttf
  COMMENT "Cutting the fonts down to the program's characters")
add_custom_target(pagefonts DEPENDS ${fonts}/regular.ttf ${fonts}/bold.ttf)

# NOTE: the memory grows with the frame, of up to 4028 x 2840 pixels.
# NOTE: SHELL: keeps CMake from dropping the second --embed-file as a repeated option.
# NOTE: the window layer takes addresses below 0x10000 for resource numbers, as Windows does, so
# the program's data starts above them (GLOBAL_BASE).
# NOTE: only the functions on the browser's list (zarn_sleepers: the program's with the layer's,
# sleepers.cmake) are made able to sleep (ASYNCIFY_ONLY), with the runtime's own functions that
# call main.
# The shipped parameter files, every datfil/*.beg, as the install takes them: the default one and
# the lesson's presets (datfil/NAME.beg for each of the program's table).
file(GLOB zarn_web_begs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/datfil/*.beg)
set(zarn_web_files)
foreach(b ${zarn_web_begs})
  get_filename_component(name ${b} NAME)
  list(APPEND zarn_web_files "SHELL:--embed-file ${b}@/datfil/${name}")
endforeach()
list(TRANSFORM zarn_sleepers APPEND * OUTPUT_VARIABLE sleepers)
list(JOIN sleepers "','" sleepers)
set(sleepers "main','__main_argc_argv','__original_main','${sleepers}")
set(zarn_web_link -O2 -msimd128 -mbulk-memory "-sASYNCIFY_ONLY=['${sleepers}']" -sGLOBAL_BASE=65536
  -sASYNCIFY -sASYNCIFY_IMPORTS=['zw_wait','zw_refresh']
  -sASYNCIFY_STACK_SIZE=65536 -sMODULARIZE=1 -sEXPORT_NAME=createZarn -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','allocateUTF8','callMain'] -sINITIAL_MEMORY=33554432 -sALLOW_MEMORY_GROWTH=1
  --js-library ${web}/zarnweb.js
  ${zarn_web_files}
  "SHELL:--embed-file ${fonts}@/fonts")

# zarn.js and zarn.wasm, and the same in one .js for the single file.
add_executable(zarn $<TARGET_OBJECTS:zarnpage>)
add_executable(zarn_single $<TARGET_OBJECTS:zarnpage>)
target_link_options(zarn PRIVATE ${zarn_web_link})
target_link_options(zarn_single PRIVATE ${zarn_web_link} -sSINGLE_FILE=1)
set_target_properties(zarn zarn_single PROPERTIES SUFFIX .js
  LINK_DEPENDS "${web}/zarnweb.js;${fonts}/regular.ttf;${fonts}/bold.ttf;${zarn_web_begs}")
add_dependencies(zarn pagefonts)
add_dependencies(zarn_single pagefonts)

# The pages: index.html beside its scripts, and zarn.html with the scripts written into it. The
# page's scripts, in the order page.html names them (page.js, which starts the program, comes
# last); a script added to the page is added here too.
# The page carries the program's version (@PROJECT_VERSION@ in page.html). The served index.html
# is also an installable web app that opens without a network: its manifest and icons, and a
# worker (sw.js) that keeps every file it needs, in a cache named for the version and their
# contents (webapp.cmake); zarn.html, opened from disk, has neither.
# The page's own interface, its worker and its manifest lie apart from this back end, in page/.
set(pagedir ${web}/page)
set(page_scripts controls.js input.js address.js lesson.js page.js)
list(TRANSFORM page_scripts PREPEND ${pagedir}/ OUTPUT_VARIABLE page_sources)
set(page ${CMAKE_BINARY_DIR}/pagesrc/page.html)
configure_file(${pagedir}/page.html ${page} @ONLY)
configure_file(${pagedir}/zarn.webmanifest.in zarn.webmanifest @ONLY)
set(icon ${PROJECT_SOURCE_DIR}/packaging/zarn.svg)
find_program(RSVG rsvg-convert REQUIRED)
set(app_files index.html ${page_scripts} zarn.js zarn.wasm zarn.webmanifest zarn-192.png
  zarn-512.png zarn.svg)
list(JOIN app_files ";" app_list)
add_custom_command(OUTPUT index.html ${page_scripts} zarn.html sw.js zarn-192.png zarn-512.png
    zarn.svg
  COMMAND ${CMAKE_COMMAND} -E copy ${page_sources} ${icon} .
  COMMAND ${RSVG} -w 192 -h 192 ${icon} -o zarn-192.png
  COMMAND ${RSVG} -w 512 -h 512 ${icon} -o zarn-512.png
  COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DPROGRAM=zarn_single.js
          -DSCRIPTS=${pagedir} -DOUT=zarn.html -P ${pagedir}/inline.cmake
  COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DOUT=index.html -DDIR=${CMAKE_BINARY_DIR}
          -DVERSION=${PROJECT_VERSION} "-DFILES=${app_list}" -P ${pagedir}/webapp.cmake
  DEPENDS ${page} ${page_sources} ${pagedir}/inline.cmake ${pagedir}/webapp.cmake
          ${pagedir}/sw.js.in
          ${icon} zarn.webmanifest zarn_single zarn
  COMMENT "Writing index.html with its worker and manifest, and zarn.html" VERBATIM)
add_custom_target(pages ALL DEPENDS index.html ${page_scripts} zarn.html zarn sw.js)
