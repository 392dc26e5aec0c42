// SPDX-License-Identifier: GPL-3.0-or-later
// export.cpp: the picture and the samples written to numbered files in the working directory; the
// note on the result names the folder as kfolder says.
#include "zarnunits.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// The first NNN from n on for which neither zarn-NNN.png nor zarn-NNN.csv exists; 0 when all up
// to 999 are taken.
static int zarnfree(int n) {
  char png[32], csv[32];
  for (; n <= 999; ++n) {
    snprintf(png, sizeof png, "zarn-%03d.png", n);
    snprintf(csv, sizeof csv, "zarn-%03d.csv", n);
    if (access(png, F_OK) != 0 && access(csv, F_OK) != 0) return n;
  }
  return 0;
}

// Writes an export as zarn-NNN.ext with the first free number through write, which opens the
// file exclusively and fails with errno EEXIST when it is there; a file that has appeared since
// its number was chosen makes the next free number be tried. Notes the result in the readout,
// what names the kind of export.
static void zarnexport(const char* ext, const char* what,
                       bool (*write)(const char* name, char* err, size_t len)) {
  char name[32], err[128], where[PATH_MAX];
  if (!readout.ksolved) {
    snprintf(readout.note, sizeof readout.note, "nothing to save yet: choose Get E and PSI first");
    zarnread();
    return;
  }
  int n = 0;
  while ((n = zarnfree(n + 1)) > 0) {
    snprintf(name, sizeof name, "zarn-%03d.%s", n, ext);
    errno = 0;
    if (write(name, err, sizeof err)) {
      snprintf(readout.note, sizeof readout.note, "wrote %s",
               zarnname(name, true, where, sizeof where));
      break;
    }
    if (errno != EEXIST) {
      snprintf(readout.note, sizeof readout.note, "cannot write %s: %s",
               zarnname(name, true, where, sizeof where), err);
      break;
    }
  }
  if (n == 0)
    snprintf(readout.note, sizeof readout.note, "cannot save %s: %s to zarn-999 are taken", what,
             zarnname("zarn-001", true, where, sizeof where));
  zarnread();
}

// Writes the client area as a PNG file, never over another.
static bool zarnpng(const char* name, char* err, size_t len) {
  return SaveDCPngA(drawobj.hdc, name, err, (int)len);
}

void zarnsave(void) {
  zarnexport("png", "the picture", zarnpng);
}

// Appends "name = v" to s, v with nine digits, after sep when s holds something already.
static void zarnadd(char* s, size_t len, const char* sep, const char* name, double v) {
  size_t n = strlen(s);
  snprintf(s + n, len - n, "%s%s = %.9g", n ? sep : "", name, v);
}

// The header's line on state ie (0 even, 1 odd) when the search found no level of its parity
// below U (its columns are then empty); 0 when it has a level, else the result of fprintf.
static int zarnnone(FILE* f, int ie) {
  if (eigsol.find.kfound[ie] != 2) return 0;
  const char* name = ie == 0 ? "even" : "odd";
  if (eigsol.find.kedge[ie])
    return fprintf(f,
                   "# psi%d: an %s level may lie just below U, but none was found; its columns "
                   "are empty\n",
                   ie + 1, name);
  return fprintf(f, "# psi%d: no %s level below U; its columns are empty\n", ie + 1, name);
}

// Writes the header and one row per grid point over the whole axis, the odd state
// sign-reversed on the left; a state without a level (see zarnnone) has no numbers in the
// header and empty fields in the rows. 0, or the errno of the first write that failed.
static int zarnrows(FILE* f) {
  const plotpar_t& p = plotpar;
  bool has[2] = {eigsol.find.kfound[0] != 2, eigsol.find.kfound[1] != 2};
  double at[2], sq[2], e[2] = {eigsol.E1, eigsol.E2};
  // The levels, and what the rescaling makes of the start values and the integrals.
  char es[80] = "", scale[128] = "", sqs[128] = "", at0[64] = "", name[16];
  for (int ie = 0; ie < 2; ++ie) {
    zarnnorm(ie, e[ie], &at[ie], &sq[ie]);
    snprintf(name, sizeof name, "E%d", ie + 1);
    if (!has[ie]) {
      snprintf(es + strlen(es), sizeof es - strlen(es), "%sE%d: none", ie ? ", " : "", ie + 1);
      continue;
    }
    zarnadd(es, sizeof es, ", ", name, e[ie]);
    zarnadd(scale, sizeof scale, " and ", ie ? "psi2'(0)" : "psi1(0)", at[ie]);
    zarnadd(sqs, sizeof sqs, ", ", ie ? "int psi2^2 dx" : "int psi1^2 dx", sq[ie]);
    snprintf(at0 + strlen(at0), sizeof at0 - strlen(at0), "%s", at0[0] ? " and E2" : name);
  }
  bool both = has[0] && has[1];
  if (fprintf(f, "# zarn: the even state psi1 and the odd state psi2 of the double well\n") < 0 ||
      fprintf(f, "# U = %.9g, w = %.9g, s = %.9g\n", eigsol.uu, eigsol.ww, eigsol.ss) < 0 ||
      fprintf(f, "# %s\n", es) < 0 || zarnnone(f, 0) < 0 || zarnnone(f, 1) < 0 ||
      zarnunithead(f) < 0 ||
      fprintf(f,
              "# scale: the search starts from psi1(0) = 1, psi1'(0) = 0 and psi2(0) = 0, "
              "psi2'(0) = 1; the samples are these solutions rescaled so that the sinusoid in "
              "each well has amplitude 1%s%s; they are not normalised\n",
              scale[0] ? ", which makes " : "", scale) < 0 ||
      (sqs[0] && fprintf(f,
                         "# %s over the whole axis: exact, from the formulas of the samples with "
                         "the walls out to infinity, at %s (the samples use the search's last "
                         "trial, within tol of %s)\n",
                         sqs, at0, both ? "them" : "it") < 0) ||
      fprintf(f,
              "# xsc = %.9g px per unit length, yscp = %.9g px per unit energy, ysce = %.9g px "
              "per unit amplitude, yscp2 = %.9g px per unit density, dxp = %d px, nxp = %d (%d "
              "used)\n",
              p.xsc, p.yscp, p.ysce, p.yscp2, p.dxp, p.nxp, ngrid()) < 0 ||
      fprintf(f, "x,psi1,psi2,psi1^2,psi2^2\n") < 0)
    return errno;
  int32_t n = ngrid();
  for (int32_t j = 0; j < 2 * n - 1; ++j) {
    int side = j < n - 1 ? -1 : 1;
    int32_t i = side < 0 ? n - 1 - j : j - (n - 1);
    double x = side * zarngridx(i), v[2] = {eigsol.psi1[i], side * eigsol.psi2[i]};
    char c[2][32] = {"", ""}, q[2][32] = {"", ""};
    for (int ie = 0; ie < 2; ++ie) {
      if (!has[ie]) continue;
      snprintf(c[ie], sizeof c[ie], "%.12g", v[ie]);
      snprintf(q[ie], sizeof q[ie], "%.12g", v[ie] * v[ie]);
    }
    if (fprintf(f, "%.12g,%s,%s,%s,%s\n", x, c[0], c[1], q[0], q[1]) < 0) return errno;
  }
  return 0;
}

// Writes the samples to a new file; a file that could not be written whole is removed.
static bool zarncsv(const char* name, char* err, size_t len) {
  FILE* f = fopen(name, "wx");
  if (!f) {
    int e = errno;
    snprintf(err, len, "%s", strerror(e));
    errno = e;
    return false;
  }
  // NOTE: fclose flushes what the stream still holds, so its result covers the last rows.
  int e = zarnrows(f);
  if (fclose(f) != 0 && e == 0) e = errno;
  if (e == 0) return true;
  remove(name);
  snprintf(err, len, "%s", strerror(e));
  errno = e;
  return false;
}

void zarndata(void) {
  zarnexport("csv", "the samples", zarncsv);
}
