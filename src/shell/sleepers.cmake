# SPDX-License-Identifier: GPL-3.0-or-later
# sleepers.cmake: the program's functions that are on the stack whenever it waits: the message
# loop (WinMain), and the window procedure with the run it starts, whose button poll and delay
# between frames wait too (zarnmn, zarncommand, zarnrun, zarnpoll, zarndel). A back end that can
# sleep only in the functions it is told of takes them with the window layer's own; a function
# of the program that comes to be on the stack of a wait is added here.
# Each name stands for every function whose name starts with it.
set(zarn_app_sleepers WinMain zarnmn zarncommand zarnrun zarnpoll zarndel)
