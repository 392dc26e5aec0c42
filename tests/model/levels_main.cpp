// SPDX-License-Identifier: GPL-3.0-or-later
// levels_main.cpp: the model alone, without the plot, the shell or any window: reads the
// parameter file of the folder it is given (datfil/zarn.beg there), solves the file's shape and
// prints its two levels and their splitting, all digits. It links the model's library only.
#include <cstdio>
#include <unistd.h>

#include "zarnmodel.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: model_levels FOLDER\n");
    return 2;
  }
  if (chdir(argv[1]) != 0) {
    perror(argv[1]);
    return 2;
  }
  if (zarnbeg() != 0) return 1;
  const wellpar_t& w = wellpar;
  zarnsolve(w.uu0, w.ww0, w.ss0, 0);
  printf("E1 = %.17g\nE2 = %.17g\ndE = %.17g\n", eigsol.E1, eigsol.E2, eigsol.E2 - eigsol.E1);
  trcclose();
  return 0;
}
