// SPDX-License-Identifier: GPL-3.0-or-later
// zarnmenu.h: the commands of the program's menu bar, for the program, its tools and its tests.
#pragma once
#include "winapi.h"

// Command identifiers of the menu items (14 is not used).
enum zarncmd : WORD { IDM_GET = 11, IDM_RUN = 12, IDM_STOP = 13, IDM_RESET = 15, IDM_QUIT = 16 };
