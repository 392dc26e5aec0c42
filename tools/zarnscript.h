// zarnscript.h: the actions of zarnshot as a script of the headless back end.
#pragma once

// Turns the actions argv[1..argc-1] into steps of the headless script: get run stop reset quit,
// press X Y, move X Y, release, close, abort-at N, at N EVENT, key K, scale F, png FILE. Returns 0,
// or 2 after a usage line on stderr for an unknown action or a missing or bad argument.
int zarnscript(int argc, char** argv);
// Set when a png action could not write its file.
extern int zarnfailed;
