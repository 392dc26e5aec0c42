// SPDX-License-Identifier: GPL-3.0-or-later
// measured.h: the measured period as the band prints it, its ends against the bounds they round,
// and the true period of the shape solved, for the tests of the period measured from a run.
#pragma once
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "../solver/levels.h"
#include "zarnunits.h"

namespace {

// The range printed after "T measured ": its ends, the unit of each end's last digit and the
// unit's symbol; form '+' for "v +/- u", '.' for "lo..hi", 0 when the band has none.
struct mrange {
  int form = 0;
  double lo = NAN, hi = NAN, qlo = NAN, qhi = NAN;
  std::string unit;
};

// The unit of the last digit of a number as printed: 10^-decimals, or for a whole number the
// place of its last digit that is not 0 (its last digit may be a 0 it holds, so no less).
double lastdigit(const std::string& a) {
  size_t dot = a.find('.');
  if (dot != std::string::npos) return pow(10.0, -(double)(a.size() - dot - 1));
  double q = 1;
  for (size_t k = a.size(); k > 1 && a[k - 1] == '0'; --k) q *= 10;
  return q;
}

mrange measuredrange(const std::string& band) {
  mrange r;
  size_t at = band.find("T measured ");
  if (at == std::string::npos) return r;
  std::string p = band.substr(at + 11);
  size_t sp = p.find(' ');
  std::string a = p.substr(0, sp), rest = p.substr(sp + 1);
  if (size_t dots = a.find(".."); dots != std::string::npos) {
    std::string b = a.substr(dots + 2);
    a = a.substr(0, dots);
    r.form = '.', r.lo = atof(a.c_str()), r.hi = atof(b.c_str());
    r.qlo = lastdigit(a), r.qhi = lastdigit(b);
  } else if (rest.rfind("+/- ", 0) == 0) {
    rest = rest.substr(4);
    sp = rest.find(' ');
    std::string b = rest.substr(0, sp);
    rest = rest.substr(sp + 1);
    double v = atof(a.c_str()), u = atof(b.c_str());
    r.form = '+', r.lo = v - u, r.hi = v + u;
    r.qlo = r.qhi = fmin(lastdigit(a), lastdigit(b));
  } else {
    return r;
  }
  r.unit = rest.substr(0, rest.find(','));
  return r;
}

// The printed range r holds [lo, hi] and is no wider than rounding outward makes it: each end of
// "lo..hi" is its bound rounded down or up at its last digit; "v +/- u" (u from v to the upper
// bound, the farther one) passes the upper bound by less than two units of its last digit, one
// for rounding v and one for rounding u up.
void checkrounded(const mrange& r, double lo, double hi, const std::string& band) {
  ASSERT_NE(r.form, 0) << band;
  EXPECT_LE(r.lo, lo) << band;
  EXPECT_GE(r.hi, hi) << band;
  if (r.form == '.') {
    EXPECT_GT(r.lo + r.qlo, lo) << band;
    EXPECT_LT(r.hi - r.qhi, hi) << band;
  } else {
    EXPECT_LT(r.hi - 2 * r.qhi, hi) << band;
  }
}

// The true tunnelling period in steps at the run's speed, for the shape solved: from the levels
// found on their own, with the phase turning by dE dph radians a step.
long double trueperiod(void) {
  const wellpar_t& w = wellpar;
  ld uu = eigsol.uu, ww = eigsol.ww, ss = eigsol.ss;
  ld de = level(1, 0, uu, ww, ss, w.pi) - level(0, 0, uu, ww, ss, w.pi);
  return 2 * 3.14159265358979323846264338L / (de * w.dph * speed.f);
}

// The bounds of the true period from the motion's period measured, in steps, for a run whose
// crossings' own error is far below a tenth of a step (periods of tens of steps and more): the
// fit's uncertainty, at least a tenth of a step, widened by dE's, 2 tol and the rounding at the
// levels, as the motion turns with the dE found.
void truebounds(double* lo, double* hi) {
  double d = eigsol.E2 - eigsol.E1, e = fmax(0.1, permeas.dtm);
  double u = 2 * wellpar.tol + 8 * DBL_EPSILON * fmax(fabs(eigsol.E1), fabs(eigsol.E2));
  *lo = (permeas.tm - e) * d / (d + u);
  *hi = (permeas.tm + e) * d / (d - u);
}

} // namespace
