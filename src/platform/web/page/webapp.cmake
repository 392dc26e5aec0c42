# SPDX-License-Identifier: GPL-3.0-or-later
# webapp.cmake: the served page as an installable web app (cmake -P, with PAGE, OUT, DIR, VERSION
# and FILES set): writes OUT (index.html) from the page with the manifest, the theme's colour and
# the icon in its head, then DIR/sw.js from sw.js.in with FILES, the files the page needs, named
# in its cache with the version and the first 12 digits of their contents' SHA-256, so that any
# change of a file makes a new worker and a new cache.
file(READ ${PAGE} page)
set(head "<link rel=\"manifest\" href=\"zarn.webmanifest\">
<meta name=\"theme-color\" content=\"#000000\">
<link rel=\"apple-touch-icon\" href=\"zarn-192.png\">
</head>")
string(REPLACE "</head>" "${head}" page "${page}")
file(WRITE ${OUT} "${page}")

set(all "")
set(names "")
foreach(f IN LISTS FILES)
  file(SHA256 ${DIR}/${f} h)
  string(APPEND all "${f} ${h}\n")
  list(APPEND names "'${f}'")
endforeach()
string(SHA256 sum "${all}")
string(SUBSTRING ${sum} 0 12 sum)
set(ZARN_CACHE "zarn-${VERSION}-${sum}")
list(JOIN names ", " ZARN_FILES)
get_filename_component(here ${CMAKE_SCRIPT_MODE_FILE} DIRECTORY)
configure_file(${here}/sw.js.in ${DIR}/sw.js @ONLY)
