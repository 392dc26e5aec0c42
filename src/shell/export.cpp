// export.cpp: the picture and the samples written to numbered files in the working directory.
#include "zarnwin.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// Finds the first NNN from 001 for which neither zarn-NNN.png nor zarn-NNN.csv exists and puts
// the name with the given extension into name; false when all 999 are taken.
static bool zarnname(char* name, size_t len, const char* ext) {
  char png[32], csv[32];
  for (int n = 1; n <= 999; ++n) {
    snprintf(png, sizeof png, "zarn-%03d.png", n);
    snprintf(csv, sizeof csv, "zarn-%03d.csv", n);
    if (access(png, F_OK) != 0 && access(csv, F_OK) != 0) {
      snprintf(name, len, "zarn-%03d.%s", n, ext);
      return true;
    }
  }
  return false;
}

void zarnsave(void) {
  char name[32], err[128];
  if (!readout.ksolved)
    snprintf(readout.note, sizeof readout.note, "nothing to save yet: choose Get E and PSI first");
  else if (!zarnname(name, sizeof name, "png"))
    snprintf(readout.note, sizeof readout.note,
             "cannot save the picture: zarn-001 to zarn-999 are taken");
  else if (SaveDCPngA(drawobj.hdc, name, err, sizeof err))
    snprintf(readout.note, sizeof readout.note, "wrote %s", name);
  else
    snprintf(readout.note, sizeof readout.note, "cannot write %s: %s", name, err);
  zarnread();
}

// Writes the header and one row per grid point over the whole axis, the odd state
// sign-reversed on the left; false when a write failed.
static bool zarnrows(FILE* f) {
  const plotpar_t& p = plotpar;
  fprintf(f, "# zarn: the even state psi1 and the odd state psi2 of the double well\n");
  fprintf(f, "# U = %.9g, w = %.9g, s = %.9g\n", readout.uu, readout.ww, readout.ss);
  fprintf(f, "# E1 = %.9g, E2 = %.9g\n", eigsol.E1, eigsol.E2);
  fprintf(f,
          "# xsc = %.9g px per unit length, yscp = %.9g px per unit energy, ysce = %.9g px "
          "per unit amplitude, yscp2 = %.9g px per unit density, dxp = %d px, nxp = %d (%d used)\n",
          p.xsc, p.yscp, p.ysce, p.yscp2, p.dxp, p.nxp, ngrid());
  fprintf(f, "x,psi1,psi2,psi1^2,psi2^2\n");
  int32_t n = ngrid();
  for (int32_t j = 0; j < 2 * n - 1; ++j) {
    int side = j < n - 1 ? -1 : 1;
    int32_t i = side < 0 ? n - 1 - j : j - (n - 1);
    double x = side * ((double)((int64_t)i * p.dxp) / p.xsc);
    double a = eigsol.psi1[i], b = eigsol.psi2[i];
    fprintf(f, "%.12g,%.12g,%.12g,%.12g,%.12g\n", x, a, side * b, a * a, b * b);
  }
  return !ferror(f);
}

void zarndata(void) {
  char name[32];
  FILE* f = nullptr;
  if (!readout.ksolved)
    snprintf(readout.note, sizeof readout.note, "nothing to save yet: choose Get E and PSI first");
  else if (!zarnname(name, sizeof name, "csv"))
    snprintf(readout.note, sizeof readout.note,
             "cannot save the samples: zarn-001 to zarn-999 are taken");
  else if (!(f = fopen(name, "wx")))
    snprintf(readout.note, sizeof readout.note, "cannot write %s: %s", name, strerror(errno));
  else {
    bool ok = zarnrows(f);
    int e = errno;
    if (fclose(f) != 0 || !ok)
      snprintf(readout.note, sizeof readout.note, "cannot write %s: %s", name,
               strerror(ok ? errno : e));
    else
      snprintf(readout.note, sizeof readout.note, "wrote %s", name);
  }
  zarnread();
}
