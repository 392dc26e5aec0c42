// menu.cpp: the program's menu bar, its five commands, for the layer's test programs.
#include "winapi.h"

namespace {
const MENUITEMRES items[] = {
    {11, "Get E and PSI"}, {12, "Run Time Dependence"}, {13, "Stop"}, {15, "Reset"}, {16, "QUIT"}};
} // namespace

const MENURES menures[] = {{"ZARN", items, 5}, {nullptr, nullptr, 0}};
