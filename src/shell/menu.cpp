// SPDX-License-Identifier: GPL-3.0-or-later
// menu.cpp: the menu resource ZARN: five commands directly on the menu bar, each with the letter
// that chooses it with Alt.
#include "zarnmenu.h"

static const MENUITEMRES zarnmenu[] = {{IDM_GET, "Get E and PSI", 'G'},
                                       {IDM_RUN, "Run Time Dependence", 'R'},
                                       {IDM_STOP, "Stop", 'S'},
                                       {IDM_RESET, "Reset", 'E'},
                                       {IDM_QUIT, "QUIT", 'Q'}};

const MENURES menures[] = {{"ZARN", zarnmenu, 5}, {nullptr, nullptr, 0}};
