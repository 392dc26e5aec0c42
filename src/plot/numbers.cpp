// SPDX-License-Identifier: GPL-3.0-or-later
// numbers.cpp: how the program prints its numbers: a value to the digits its uncertainty leaves,
// a value with its range, a range, a bound; and in the unit system chosen, with the unit each
// reads best in. The band, the charts, the CSV header and the page all print through these.
#include "zarnunits.h"

#include <climits>
#include <cmath>
#include <cstdio>

const char* zarnnum(char* buf, size_t len, double v, int prec) {
  if (fabs(v) < 1e6 || v != v)
    snprintf(buf, len, "%.*f", prec, v);
  else
    snprintf(buf, len, "%.4g", v);
  return buf;
}

// The place of the leading digit of u > 0, as a power of ten.
// NOTE: an infinite or not-a-number u (an overflowed sum) is held at the doubles' range, so that
// no conversion to int is undefined.
static int zarnplace(double u) {
  double p = floor(log10(u));
  return p == p ? (int)fmin(fmax(p, -400), 400) : 400;
}

// Rounds v to a multiple of 10^p: to the nearest when dir is 0, down when below 0, up when above;
// a zero comes out without its sign.
static double zarnround(double v, int p, int dir) {
  double q = pow(10.0, p), r = v / q;
  r = dir < 0 ? floor(r) : dir > 0 ? ceil(r) : round(r);
  return r * q + 0.0;
}

// Prints v, a multiple of 10^p, with the decimals that place needs (at most 17) up to 10^15,
// and above that with the significant digits it needs (at most 17), trailing zeros kept.
static void zarnplain(char* buf, size_t len, double v, int p) {
  if (!std::isfinite(v)) {
    snprintf(buf, len, "-");
  } else if (fabs(v) < 1e15) {
    snprintf(buf, len, "%.*f", p >= 0 ? 0 : -p > 17 ? 17 : -p, v);
  } else {
    int sig = zarnplace(fabs(v)) - p + 1;
    snprintf(buf, len, "%.*e", sig < 1 ? 0 : sig > 17 ? 16 : sig - 1, v);
  }
}

const char* zarnknown(char* buf, size_t len, double v, double u) {
  int p = u > 0 && std::isfinite(u) ? zarnplace(u) : -6;
  zarnplain(buf, len, std::isfinite(v) ? zarnround(v, p, 0) : v, p);
  return buf;
}

const char* zarnpm(char* buf, size_t len, double v, double u, int sig, int pmin) {
  if (!std::isfinite(v) || !(u > 0) || !std::isfinite(u)) return zarnknown(buf, len, v, u);
  int p0 = zarnplace(u) - (sig < 1 ? 0 : sig - 1);
  for (int p = p0 < pmin ? pmin : p0;; ++p) {
    double vq = zarnround(v, p, 0), uq = zarnround(u + fabs(vq - v), p, 1);
    // A rounding up that carries into one more digit is made again at the next place.
    if (zarnplace(uq) - p >= (sig < 1 ? 1 : sig) && p < 400) continue;
    char a[64], b[64];
    zarnplain(a, sizeof a, vq, p);
    zarnplain(b, sizeof b, uq, p);
    snprintf(buf, len, "%s +/- %s", a, b);
    return buf;
  }
}

const char* zarnspan(char* buf, size_t len, double lo, double hi, int sig) {
  char a[64], b[64];
  int s = sig < 1 ? 0 : sig - 1;
  int pl = lo != 0 ? zarnplace(fabs(lo)) - s : 0, ph = hi != 0 ? zarnplace(fabs(hi)) - s : 0;
  zarnplain(a, sizeof a, std::isfinite(lo) ? zarnround(lo, pl, -1) : lo, pl);
  zarnplain(b, sizeof b, std::isfinite(hi) ? zarnround(hi, ph, 1) : hi, ph);
  snprintf(buf, len, "%s..%s", a, b);
  return buf;
}

const char* zarnbelow(char* buf, size_t len, double d, double u) {
  // NOTE: the odd level lies above the even one, so the splitting is above 0 and at most d + u.
  double p = floor(log10(u)), top = (floor((d + u) / pow(10.0, p)) + 1) * pow(10.0, p);
  return zarnknown(buf, len, top, pow(10.0, p));
}

// The largest of the n units (the smallest first) that v reaches, the smallest when none.
static scale_t zarnscale(double v, const scale_t* sc, int n) {
  int i = n - 1;
  while (i > 0 && !(fabs(v) >= sc[i].per)) --i;
  return sc[i];
}

scale_t zarnescale(double e) {
  if (unitsys[kunits].kcm) return {WAVENUM, CM1};
  return fabs(e) >= 0.1 * EV ? scale_t{EV, "eV"} : scale_t{1e-3 * EV, "meV"};
}

scale_t zarnfscale(double f) {
  static const scale_t sc[] = {{1, "Hz"}, {1e3, "kHz"}, {1e6, "MHz"}, {1e9, "GHz"}, {1e12, "THz"}};
  return zarnscale(f, sc, 5);
}

scale_t zarntscale(double t) {
  static const scale_t sc[] = {{1e-15, "fs"}, {1e-12, "ps"}, {1e-9, "ns"},
                               {1e-6, "us"},  {1e-3, "ms"},  {1, "s"}};
  return zarnscale(t, sc, 6);
}

const char* zarnin(char* buf, size_t len, double v, double u, int sig, scale_t sc) {
  char a[100];
  v /= sc.per, u /= sc.per;
  if (!(u > 0) && v != 0 && std::isfinite(v)) u = pow(10.0, floor(log10(fabs(v))) - 3);
  if (sig > 0)
    zarnpm(a, sizeof a, v, u, sig, INT_MIN);
  else
    zarnknown(a, sizeof a, v, u);
  snprintf(buf, len, "%.60s %s", a, sc.sym);
  return buf;
}

const char* zarnshowe(char* buf, size_t len, double e, double u, int sig) {
  double j = zarneunit(kunits);
  return zarnin(buf, len, e * j, u * j, sig, zarnescale(e * j));
}

double zarneshown(double e, const char** sym) {
  double j = zarneunit(kunits);
  scale_t sc = kunits > 0 ? zarnescale(e * j) : scale_t{1, ""};
  *sym = sc.sym;
  return kunits > 0 ? j / sc.per : 1;
}

// Drops the zeros that end the decimals of each number in s, and a point left with none.
static void zarntrim(char* s) {
  char* w = s;
  for (const char* r = s; *r;) {
    // A decimal point has a digit on each side; the points of ".." have not.
    bool digit = r > s && r[-1] >= '0' && r[-1] <= '9';
    const char* end = r + 1;
    while (digit && *r == '.' && *end >= '0' && *end <= '9') ++end;
    if (end == r + 1) {
      *w++ = *r++;
      continue;
    }
    const char* last = end;
    while (last > r + 1 && last[-1] == '0') --last;
    if (last > r + 1)
      while (r < last) *w++ = *r++;
    r = end;
  }
  *w = 0;
}

const char* zarnshowspan(char* buf, size_t len, double lo, double hi) {
  double j = kunits > 0 ? zarneunit(kunits) : 1;
  scale_t sc = kunits > 0 ? zarnescale(fmax(fabs(lo), fabs(hi)) * j) : scale_t{1, ""};
  char a[160];
  zarnspan(a, sizeof a, lo * j / sc.per, hi * j / sc.per, 4);
  zarntrim(a);
  snprintf(buf, len, "%s%s%s", a, sc.sym[0] ? " " : "", sc.sym);
  return buf;
}

const char* zarnshowt(char* buf, size_t len, double t, double u, int sig) {
  return zarnin(buf, len, t, u, sig, zarntscale(t));
}

const char* zarnshowl(char* buf, size_t len, double x) {
  return zarnin(buf, len, x * unitsys[kunits].lper, 0, 0, {1, unitsys[kunits].lsym});
}
