# SPDX-License-Identifier: GPL-3.0-or-later
# package.cmake: what the install adds to the program and its launcher for a desktop and a
# software centre (zarnshot, the icon at the sizes a menu uses, the manual pages, the AppStream
# entry, the user's README, the copyright and the changelog). The Debian package is this install
# under /usr (debian/rules; ./run.sh --package).
set(pk ${PROJECT_SOURCE_DIR}/packaging)
set(out ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${out})

# The changelog's entries are the releases, and its first entry is the version being built.
set(CHANGELOG ${PROJECT_SOURCE_DIR}/debian/changelog)
include(${pk}/releases.cmake)
if(NOT ZARN_RELEASE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog begins with ${ZARN_RELEASE_VERSION}, not with zarn's "
    "version ${PROJECT_VERSION}: add an entry for it")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CHANGELOG})
set(zarn_id io.github.zarn.zarn)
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

# The manual pages, the changelog and the user's README gzipped as Debian keeps them (-n: no name
# or time inside, so the same sources give the same bytes). zarn-start's page is a link to zarn's, which is its
# page too: man -l follows a link, not a .so request.
file(CREATE_LINK zarn.1.gz ${out}/zarn-start.1.gz SYMBOLIC)
set(gzs "")
foreach(in ${out}/zarn.1 ${out}/zarnshot.1 ${CHANGELOG} ${pk}/README)
  get_filename_component(f ${in} NAME)
  add_custom_command(OUTPUT ${out}/${f}.gz
    COMMAND sh -c "gzip -9n <\"$0\" >\"$1\"" ${in} ${out}/${f}.gz DEPENDS ${in}
    COMMENT "Compressing ${f}" VERBATIM)
  list(APPEND gzs ${out}/${f}.gz)
endforeach()
add_custom_target(zarnpackfiles ALL DEPENDS ${pngs} ${gzs})

# The folders these go into, for the list of what an install made (installed.cmake).
set(zarn_pack_dirs ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DATADIR}/metainfo
  ${CMAKE_INSTALL_DOCDIR})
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
  install(FILES ${out}/README.gz ${PROJECT_SOURCE_DIR}/debian/copyright ${out}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
endfunction()
