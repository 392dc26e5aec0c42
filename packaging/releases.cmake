# SPDX-License-Identifier: GPL-3.0-or-later
# releases.cmake: the releases the changelog CHANGELOG (debian/changelog) lists, newest first, for
# the AppStream entry and the manual pages: ZARN_RELEASES, a <release> element for each entry with
# its date and its items; ZARN_RELEASE_VERSION and ZARN_RELEASE_DATE, the first entry's. A date is
# the day the entry's closing line gives, as written there. Run as a script, cmake
# -DCHANGELOG=FILE -DOUT=FILE -P releases.cmake writes the first entry's version and date on a
# line, then the elements.
file(READ "${CHANGELOG}" text)
# NOTE: the lines become a list's elements, so their ; [ and ] are kept aside meanwhile; the
# text is escaped for XML first.
string(REPLACE ";" "@semi@" text "${text}")
string(REPLACE "&" "&amp@semi@" text "${text}")
string(REPLACE "<" "&lt@semi@" text "${text}")
string(REPLACE ">" "&gt@semi@" text "${text}")
string(REPLACE "[" "@lb@" text "${text}")
string(REPLACE "]" "@rb@" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(ZARN_RELEASES "")
unset(ZARN_RELEASE_DATE)
set(item "")
foreach(line IN LISTS lines)
  # An item ends where the next begins or the entry closes.
  if(item AND NOT line MATCHES "^    +[^ ]")
    string(APPEND items "          <li>${item}</li>\n")
    set(item "")
  endif()
  if(line MATCHES "^zarn \\(([^)]+)\\) ")
    set(version ${CMAKE_MATCH_1})
    set(items "")
  elseif(line MATCHES "^  \\* (.*)$")
    set(item "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    +(.*)$" AND item)
    string(APPEND item " ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(year ${CMAKE_MATCH_3})
    list(FIND months ${CMAKE_MATCH_2} month)
    if(month LESS 0)
      message(FATAL_ERROR "${CHANGELOG}: no month is called ${CMAKE_MATCH_2}: ${line}")
    endif()
    # list(FIND) counts from 0, the calendar from 1.
    math(EXPR month "${month} + 1")
    math(EXPR day "${CMAKE_MATCH_1}")
    foreach(n month day)
      if(${n} LESS 10)
        set(${n} 0${${n}})
      endif()
    endforeach()
    set(date ${year}-${month}-${day})
    if(NOT DEFINED ZARN_RELEASE_DATE)
      set(ZARN_RELEASE_VERSION ${version})
      set(ZARN_RELEASE_DATE ${date})
    endif()
    string(APPEND ZARN_RELEASES "    <release version=\"${version}\" date=\"${date}\">\n"
      "      <description>\n        <ul>\n${items}        </ul>\n      </description>\n"
      "    </release>\n")
  endif()
endforeach()
if(NOT DEFINED ZARN_RELEASE_DATE)
  message(FATAL_ERROR "${CHANGELOG}: no entry with a date on its closing line")
endif()
string(REPLACE "@semi@" ";" ZARN_RELEASES "${ZARN_RELEASES}")
string(REPLACE "@lb@" "[" ZARN_RELEASES "${ZARN_RELEASES}")
string(REPLACE "@rb@" "]" ZARN_RELEASES "${ZARN_RELEASES}")
if(CMAKE_SCRIPT_MODE_FILE)
  file(WRITE "${OUT}" "${ZARN_RELEASE_VERSION} ${ZARN_RELEASE_DATE}\n${ZARN_RELEASES}")
endif()
