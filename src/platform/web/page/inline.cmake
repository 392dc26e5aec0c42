# SPDX-License-Identifier: GPL-3.0-or-later
# inline.cmake: writes the page with every script it names inside it (cmake -P, with PAGE,
# PROGRAM, SCRIPTS and OUT set: zarn.js is PROGRAM, the page's own scripts are read from the
# folder SCRIPTS), so that one file holds the whole program.
# NOTE: the page is read from its start to each tag in turn, so that a script's text is never
# searched for the tags that follow.
file(READ ${PAGE} rest)
set(page "")
while(rest MATCHES "<script src=\"([a-z]+\\.js)\"></script>")
  set(tag "${CMAKE_MATCH_0}")
  set(name "${CMAKE_MATCH_1}")
  string(FIND "${rest}" "${tag}" at)
  string(SUBSTRING "${rest}" 0 ${at} head)
  string(LENGTH "${tag}" n)
  math(EXPR at "${at} + ${n}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
  if(name STREQUAL "zarn.js")
    file(READ ${PROGRAM} script)
  else()
    file(READ ${SCRIPTS}/${name} script)
  endif()
  string(APPEND page "${head}<script>\n${script}\n</script>")
endwhile()
file(WRITE ${OUT} "${page}${rest}")
