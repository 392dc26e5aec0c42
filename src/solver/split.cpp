// split.cpp: the splitting of the two levels against the barrier half-width, for the chart that
// shows how fast it falls as the barrier widens.
#include "zarn.h"

int zarnsplit(double uu, double ww, const double* ss, int n, double* de) {
  int32_t k = kprlv;
  eigfind_t f = eigfind;
  kprlv = 0;
  for (int i = 0; i < n; ++i) {
    double kk, alp, e[2];
    int found = 1;
    for (int ie = 0; ie < 2; ++ie) {
      e[ie] = zarnlevel(ie, uu, ww, ss[i], &kk, &alp);
      found = found && eigfind.kfound[ie] != 2;
    }
    de[i] = found ? e[1] - e[0] : NAN;
  }
  eigfind = f;
  kprlv = k;
  return 0;
}
