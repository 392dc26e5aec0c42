// SPDX-License-Identifier: GPL-3.0-or-later
// zarnscript.h: the actions of zarnshot as a script of the headless back end, from one table of
// them, which the help and the usage line are made from too (zarnscript.cpp).
#pragma once
#include <string>

// Turns the actions argv[1..argc-1] into steps of the headless script. Returns 0, or 2 after a
// line on stderr on what is wrong and the usage line, for an unknown action or a missing or bad
// argument.
int zarnscript(int argc, char** argv);
// Set when a png or preset action could not do what it was asked.
extern int zarnfailed;
// Prints zarnshot's help on stdout: every action with what it does, then the options.
void zarnshothelp(void);
// Action i of the table as the help names it, its name with the words that follow ("press X
// Y"); empty past the last.
std::string zarnshotaction(int i);
