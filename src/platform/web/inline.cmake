# inline.cmake: writes the page with its two scripts inside it (cmake -P, with PAGE, PROGRAM,
# SCRIPT and OUT set), so that one file holds the whole program.
file(READ ${PAGE} page)
file(READ ${PROGRAM} program)
file(READ ${SCRIPT} script)
string(REPLACE "<script src=\"zarn.js\"></script>" "<script>\n${program}\n</script>" page "${page}")
string(REPLACE "<script src=\"page.js\"></script>" "<script>\n${script}\n</script>" page "${page}")
file(WRITE ${OUT} "${page}")
