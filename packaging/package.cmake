# package.cmake: what the install adds to the program and its launcher for a desktop and a
# software centre (zarnshot, the icon at the sizes a menu uses, the manual pages, the AppStream
# entry, the README, the copyright and the changelog), and the Debian package of it all:
# cmake --build build --target package, or ./run.sh --package, writes build/zarn_X.Y.Z_amd64.deb.
set(pk ${PROJECT_SOURCE_DIR}/packaging)
set(out ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${out})

# The changelog's first entry is the version being built, and gives the release's date.
file(STRINGS ${pk}/changelog log)
list(GET log 0 head)
if(NOT head MATCHES "^zarn \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with '${head}', not with zarn's version "
    "${PROJECT_VERSION}: add an entry for it")
endif()
foreach(line IN LISTS log)
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1")
    break()
  endif()
endforeach()
if(NOT DEFINED day)
  message(FATAL_ERROR "packaging/changelog: no date on the first entry's closing line")
endif()
string(LENGTH ${day} n)
if(n EQUAL 1)
  set(day 0${day})
endif()
if(month LESS 10)
  set(month 0${month})
endif()
set(ZARN_RELEASE_DATE ${year}-${month}-${day})
set(zarn_id io.github.zarn.Zarn)
configure_file(${pk}/zarn.metainfo.xml.in ${out}/${zarn_id}.metainfo.xml @ONLY)
configure_file(${pk}/zarn.1.in ${out}/zarn.1 @ONLY)
configure_file(${pk}/zarnshot.1.in ${out}/zarnshot.1 @ONLY)

# The icon as PNG at the sizes menus and software centres ask for, drawn from the SVG.
find_program(RSVG rsvg-convert REQUIRED)
set(zarn_icon_sizes 16 24 32 48 64 128 256)
set(pngs "")
foreach(n IN LISTS zarn_icon_sizes)
  add_custom_command(OUTPUT ${out}/zarn-${n}.png
    COMMAND ${RSVG} -w ${n} -h ${n} ${pk}/zarn.svg -o ${out}/zarn-${n}.png
    DEPENDS ${pk}/zarn.svg COMMENT "Drawing the icon at ${n} x ${n}")
  list(APPEND pngs ${out}/zarn-${n}.png)
endforeach()

# The manual pages and the changelog gzipped as Debian keeps them (-n: no name or time inside,
# so the same sources give the same bytes). zarn-start's page is a link to zarn's, which is its
# page too: man -l follows a link, not a .so request.
file(CREATE_LINK zarn.1.gz ${out}/zarn-start.1.gz SYMBOLIC)
set(gzs "")
foreach(f zarn.1 zarnshot.1 changelog)
  if(f MATCHES "^zarn(shot)?\\.1$")
    set(in ${out}/${f})
  else()
    set(in ${pk}/${f})
  endif()
  add_custom_command(OUTPUT ${out}/${f}.gz
    COMMAND sh -c "gzip -9n <\"$0\" >\"$1\"" ${in} ${out}/${f}.gz DEPENDS ${in}
    COMMENT "Compressing ${f}" VERBATIM)
  list(APPEND gzs ${out}/${f}.gz)
endforeach()
add_custom_target(zarnpackfiles ALL DEPENDS ${pngs} ${gzs})

# The folders these go into, for the list of what an install made (installed.cmake).
set(zarn_pack_dirs ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DATADIR}/metainfo
  ${CMAKE_INSTALL_DOCDIR}/docs)
foreach(n IN LISTS zarn_icon_sizes)
  list(APPEND zarn_pack_dirs ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${n}x${n}/apps)
endforeach()

# The install of these files; called after the first of the install's rules (the list's).
function(zarn_install_pack)
  install(TARGETS zarnshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(n IN LISTS zarn_icon_sizes)
    install(FILES ${out}/zarn-${n}.png RENAME zarn.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${n}x${n}/apps)
  endforeach()
  install(FILES ${out}/zarn.1.gz ${out}/zarnshot.1.gz ${out}/zarn-start.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${out}/${zarn_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES README.md ${pk}/copyright ${out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(DIRECTORY docs DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.png")
endfunction()

# The Debian package: the install under /usr, without the list of installed files (component
# "list"), which dpkg keeps itself. Its dependencies come from the shared libraries the programs
# link (dpkg-shlibdeps), the fonts from their package: the program opens them by their paths.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The zarn developers <maintainers@users.noreply.c-seed-617d397f.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "particle in a double well: its two lowest states and tunnelling")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A teaching program for one-dimensional quantum mechanics. It finds the two
lowest states of a particle in a symmetric finite double well and draws the
potential, both levels, both wave functions and their squares. Dragging two
handles reshapes the barrier and solves again at once; an animation shows the
particle tunnelling from one well to the other with the period the splitting
of the two levels predicts.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};zarn;Unspecified;/")
include(CPack)
