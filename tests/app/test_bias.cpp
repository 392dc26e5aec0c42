// SPDX-License-Identifier: GPL-3.0-or-later
// test_bias.cpp: the biased well in the program: the levels the band prints against the levels
// solved here on their own, the step and the refusals of the bias keys, the start of a run and
// the transfer it measures against the two states' motion worked out here, the trace, the
// samples' file, the crossing chart's points and the lesson's biased presets.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "../model/biasref.h"
#include "jsonread.h"
#include "measured.h"
#include "runprog.h"
#include "scratch.h"
#include "zarnunits.h"

namespace {

class Bias : public Scratch {
protected:
  static std::string band(int i) { return readout.band[i]; }
  static std::string all(void) { return band(0) + band(1) + band(2); }
};

// The number printed after what in text, NaN where text has none; its last digit's unit in *q.
double after(const std::string& text, const std::string& what, double* q = nullptr) {
  size_t at = text.find(what);
  if (at == std::string::npos) return NAN;
  std::string v = text.substr(at + what.size());
  v = v.substr(0, v.find_first_of(" %,)"));
  if (q) {
    size_t dot = v.find('.');
    *q = dot == std::string::npos ? 1 : pow(10.0, -(double)(v.size() - dot - 1));
  }
  return atof(v.c_str());
}

// A parameter file of the default one with the shape uu, ww, ss and the trace level kprlv.
std::string shape(double uu, double ww, double ss, int kprlv = 0) {
  char l2[120], l1[8];
  snprintf(l2, sizeof l2, "%.17g %.17g %.17g 1.5 2.0 2.0 2.5", uu, ww, ss);
  snprintf(l1, sizeof l1, "%d", kprlv);
  return params({{1, l1}, {2, l2}, {14, l1}});
}

// The bias as zarnshot's word, with all its digits.
std::string bias(double e) {
  char b[64];
  snprintf(b, sizeof b, " bias %.17g", e);
  return b;
}

// Both levels the band prints hold the true ones within their range: the search's tol and the
// rounding of the biased well's phase (16 units of the doubles' spacing in e + U), and half a
// unit of the last digit printed; E1 below E2. Over random wells, eps of both signs, the levels
// below the raised floor (the right well evanescent at E2: a wide well with eps above its second
// level) and eps < 0 against its mirror, levels(U, -e) = levels(U + e, e) - e.
TEST_F(Bias, TheBandsLevelsHoldTheTrueOnes) {
  struct well {
    double uu, ww, ss, eps, mirror; // mirror: the reference is taken at U + e, e, less e
  };
  std::vector<well> cases = {{10, 1, 0.2, 0.2, 0},     {10, 2, 0.2, 3, 0},
                             {10, 1, 0, 0.4, 0},       {10, 1, 0.2, -0.5, 1},
                             {17.8177, 1, 0.15, 1, 0}, {30, 1.5, 0.6, -8, 1}};
  std::mt19937 rng(30);
  std::uniform_real_distribution<double> u(4, 30), w(0.5, 2), s(0, 0.6), f(-0.8, 0.8);
  while (cases.size() < 40)
    cases.push_back({u(rng), w(rng), s(rng), 0, 0}), cases.back().eps = f(rng) * cases.back().uu;
  int evanescent = 0, shown = 0;
  for (const well& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uu << " " << c.ww << " " << c.ss << " " << c.eps);
    std::vector<ld> ref = c.mirror ? biaslevels(c.uu - c.eps, c.ww, c.ss, -c.eps, 3.14159265L)
                                   : biaslevels(c.uu, c.ww, c.ss, c.eps, 3.14159265L);
    if (c.mirror)
      for (ld& e : ref) e += c.eps;
    write_params(shape(c.uu, c.ww, c.ss));
    ASSERT_EQ(runprog("get" + bias(c.eps)), 0);
    std::string b = all();
    if (ref.size() < 2) {
      EXPECT_NE(b.find("is refused"), std::string::npos) << b;
      continue;
    }
    ++shown;
    EXPECT_NE(b.find("eps = "), std::string::npos) << b;
    double q[2], e[2] = {after(b, "E1 = ", &q[0]), after(b, "E2 = ", &q[1])};
    for (int i = 0; i < 2; ++i) {
      double r = 1e-6 + 16 * DBL_EPSILON * (fabs(e[i]) + c.uu) + 0.5 * q[i];
      EXPECT_NEAR(e[i], (double)ref[i], r) << b;
    }
    EXPECT_LT(e[0], e[1]) << b;
    evanescent += c.eps > 0 && ref[1] < c.eps;
  }
  EXPECT_GE(evanescent, 1);
  EXPECT_GE(shown, 30);
}

// The keys' step is the largest of 1, 2 or 5 times a power of ten not above a tenth of the
// splitting at eps = 0 (0.02 for 0.3339798); . and , step it, ten with Shift, 0 puts eps back
// and the band as it was; a refused eps leaves the last one and the band says why.
TEST_F(Bias, TheKeysStepAndTheRefusals) {
  write_params(params({}));
  std::vector<ld> e0 = biaslevels(10, 1, 0.2, 0, 3.14159265L);
  double d = (double)(e0[1] - e0[0]) / 10, p = pow(10.0, floor(log10(d)));
  double step = p * (d / p >= 5 ? 5 : d / p >= 2 ? 2 : 1);
  ASSERT_EQ(runprog("get band"), 0);
  const std::string plain = all();
  const struct {
    const char* keys;
    double eps;
  } cases[] = {{"key .", 1},
               {"key ,", -1},
               {"key SHIFT+.", 10},
               {"key . key . key ,", 1},
               {"key SHIFT+, key .", -9},
               {"key . key 0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(runprog(std::string("get ") + c.keys), 0);
    EXPECT_NEAR(epsbias, c.eps * step, 1e-12);
    EXPECT_EQ(eigsol.eps, epsbias);
  }
  EXPECT_EQ(all(), plain) << "eps = 0 is the well of before";
  // Thinner barriers, wider splittings: steps of 0.05 and 0.2 at s = 0.1 and 0.
  for (double ss : {0.1, 0.0}) {
    SCOPED_TRACE(ss);
    write_params(shape(10, 1, ss));
    std::vector<ld> z = biaslevels(10, 1, ss, 0, 3.14159265L);
    double dz = (double)(z[1] - z[0]) / 10, pz = pow(10.0, floor(log10(dz)));
    ASSERT_EQ(runprog("get key ."), 0);
    EXPECT_NEAR(epsbias, pz * (dz / pz >= 5 ? 5 : dz / pz >= 2 ? 2 : 1), 1e-12);
  }
  // |eps| at U, and a narrow well left with one level, are refused; eps stays as it was.
  ASSERT_EQ(runprog("get bias 0.2 bias 10"), 0);
  EXPECT_EQ(epsbias, 0.2);
  EXPECT_NE(std::string(readout.note).find("eps = 10 is refused: |eps| must stay below U = 10"),
            std::string::npos)
      << readout.note;
  // Before the first solve the file's shape refuses it.
  ASSERT_EQ(runprog("bias 12"), 0);
  EXPECT_EQ(epsbias, 0);
  EXPECT_NE(std::string(readout.note).find("eps = 12 is refused: |eps| must stay below U = 10"),
            std::string::npos)
      << readout.note;
  write_params(shape(10, 0.4, 0.2));
  ASSERT_EQ(biaslevels(10, 0.4, 0.2, 9, 3.14159265L).size(), 1u);
  ASSERT_EQ(runprog("get bias 9"), 0);
  EXPECT_EQ(epsbias, 0);
  EXPECT_NE(std::string(readout.note).find("fewer than two levels below U; eps stays 0"),
            std::string::npos)
      << readout.note;
  // A well reshaped under its eps: the band says so, and nothing is drawn of the levels.
  write_params(shape(10, 1, 0.2));
  ASSERT_EQ(runprog("get bias 9.9 key SHIFT+DOWN key SHIFT+DOWN"), 0);
  EXPECT_NE(all().find("is refused: |eps| must stay below U"), std::string::npos) << all();
  EXPECT_EQ(eigsol.find.kfound[0], 2);
}

// The two states' integrals over the whole axis and left of the centre, by Simpson's rule on
// the solutions solved here (refpsi), out to where the walls leave nothing: 00, 11, 01.
struct refsums {
  ld all[3], lft[3];
};

refsums integrals(double uu, double ww, double ss, double eps) {
  std::vector<ld> e = biaslevels(uu, ww, ss, eps, 3.14159265L);
  ld h = 3.14159265L / 2, kap = h * sqrtl(uu - e[1]), x1 = ss + ww + 30 / kap;
  const int n = 20000;
  refsums r = {};
  for (int i = 0; i <= 2 * n; ++i) {
    ld x = -x1 + x1 * i / n, wt = (i == 0 || i == 2 * n ? 1 : i % 2 ? 4 : 2) * x1 / n / 3;
    ld a = refpsi(uu, ww, ss, eps, 3.14159265L, e[0], x);
    ld b = refpsi(uu, ww, ss, eps, 3.14159265L, e[1], x);
    ld v[3] = {a * a, b * b, a * b};
    for (int k = 0; k < 3; ++k) {
      r.all[k] += wt * v[k];
      if (i <= n) r.lft[k] += wt * v[k] * (i == n ? 0.5L : 1);
    }
  }
  return r;
}

// The largest share right of the centre of a normalised combination of the two states, and the
// most that combination's motion then carries left: the top eigenvalue of the share's 2 x 2
// matrix and the share at the phase a half turn on.
void refstart(const refsums& r, ld* right, ld* transfer) {
  ld n0 = sqrtl(r.all[0]), n1 = sqrtl(r.all[1]);
  ld p00 = 1 - r.lft[0] / r.all[0], p11 = 1 - r.lft[1] / r.all[1], p01 = -r.lft[2] / (n0 * n1);
  ld m = (p00 + p11) / 2, top = m + sqrtl((p00 - p11) * (p00 - p11) / 4 + p01 * p01);
  ld c0 = p01, c1 = top - p00, cn = sqrtl(c0 * c0 + c1 * c1);
  c0 /= cn, c1 /= cn;
  *right = top;
  // At a half turn the cross term changes sign: the right share is then top - 4 c0 c1 p01.
  *transfer = 1 - (top - 4 * c0 * c1 * p01);
}

// The run starts with nearly all of the particle on the right, as the combination that holds
// most there does (the frames' grid sum within 2e-3 of it); the share chart's top and the
// transfer the band measures hold the true transfer; the crossings' middle lies between the
// swing's ends, and the period measured from the crossings of that middle holds the true one.
// At eps = 0.2 the true transfer is 76.23 %.
TEST_F(Bias, TheStartAndTheTransferMeasured) {
  const struct {
    double uu, ww, ss, eps;
    double speed; // frames far apart against the period miss more of the top
  } cases[] = {{10, 1, 0.2, 0.2, 2},
               {10, 1, 0.2, -0.5, 2},
               {17.8177, 1, 0.15, 0.3, 2},
               {10, 1, 0.1, 1.5, 2},
               {10, 1, 0.2, 0.2, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eps);
    refsums r = integrals(c.uu, c.ww, c.ss, c.eps);
    ld right, transfer;
    refstart(r, &right, &transfer);
    if (c.eps == 0.2) EXPECT_NEAR((double)transfer, 0.7623, 1e-4);
    write_params(shape(c.uu, c.ww, c.ss));
    ASSERT_EQ(runprog("get" + bias(c.eps)), 0);
    EXPECT_NEAR(1 - zarnleft(0), (double)right, 2e-3);
    EXPECT_NEAR(eigsol.bias.start.right, (double)right, 1e-6);
    EXPECT_NEAR(eigsol.bias.start.transfer, (double)transfer, 1e-6);
    EXPECT_GT(eigsol.lmid, zarnleft(0));
    EXPECT_LT(eigsol.lmid, zarnleftc(-1));
    ASSERT_EQ(runprog("get" + bias(c.eps) + " speed " + std::to_string(c.speed) + " run"), 0);
    std::string b = all();
    size_t at = b.find("transfer ");
    ASSERT_NE(at, std::string::npos) << b;
    std::string t = b.substr(at + 9);
    double lo = atof(t.c_str()), hi = atof(t.substr(t.find("..") + 2).c_str());
    EXPECT_LE(lo, 100 * transfer) << b;
    EXPECT_GE(hi, 100 * transfer) << b;
    EXPECT_LT(hi - lo, 0.5) << b;
    // The period measured from the crossings of the middle holds the true one, h / (E2 - E1).
    std::vector<ld> e = biaslevels(c.uu, c.ww, c.ss, c.eps, 3.14159265L);
    ld period = 2 * 3.14159265L / ((e[1] - e[0]) * wellpar.dph * speed.f);
    mrange m = measuredrange(b);
    ASSERT_NE(m.form, 0) << b;
    EXPECT_LE(m.lo, (double)period) << b;
    EXPECT_GE(m.hi, (double)period) << b;
    EXPECT_LT(m.hi - m.lo, 2.0) << b;
  }
}

// Frames far apart may all miss the swing's top by half a gap: the largest share they reach is
// then the share half a gap from the top, and the range still holds the true transfer.
TEST_F(Bias, TheTransfersRangeHoldsATopTheFramesMissed) {
  refsums r = integrals(10, 1, 0.2, 0.2);
  ld right, transfer;
  refstart(r, &right, &transfer);
  write_params(params({}));
  for (int gap : {1, 4, 10}) {
    SCOPED_TRACE(gap);
    ASSERT_EQ(runprog("get bias 0.2"), 0);
    double t = zarnperiod();
    permeas.gap = gap, permeas.ncross = 2;
    permeas.lmax = zarnleftc(-cos(M_PI * gap / t));
    double lo, hi;
    ASSERT_TRUE(zarntransrange(&lo, &hi));
    EXPECT_LE(lo, (double)transfer);
    EXPECT_GE(hi, (double)transfer);
  }
  // At eps = 0 nothing is said of a transfer.
  ASSERT_EQ(runprog("get"), 0);
  permeas.ncross = 2, permeas.lmax = 0.99;
  double lo, hi;
  EXPECT_FALSE(zarntransrange(&lo, &hi));
}

// The splitting chart is the symmetric well's at every eps: its points and the splitting against
// the law at s stay as at eps = 0.
TEST_F(Bias, TheSplittingChartStaysTheSymmetricWells) {
  write_params(params({}));
  ASSERT_EQ(runprog("get"), 0);
  const readout_t plain = readout;
  // A bias brings the crossing chart up; C puts the splitting chart back in its place.
  ASSERT_EQ(runprog("get bias 0.5 key C"), 0);
  EXPECT_STREQ(readout.splitsay[0], plain.splitsay[0]);
  EXPECT_STREQ(readout.splitsay[1], plain.splitsay[1]);
  for (int i = 0; i < NSPLIT; ++i) EXPECT_EQ(readout.splitde[i], plain.splitde[i]) << i;
}

// The trace writes eps and the levels found on lines of their own, only where eps is not 0.
TEST_F(Bias, TheTraceWritesEpsAndTheLevels) {
  write_params(shape(10, 1, 0.2, 7));
  ASSERT_EQ(runprog("get bias 0.2"), 0);
  auto lines = read_lines("zarn.out");
  auto has = [&](const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
  };
  EXPECT_TRUE(has("ZARNEPS bias eps= 0.200000"));
  EXPECT_TRUE(has("ZARNEPS bias E1,E2= 1.886838 2.272146"));
  ASSERT_EQ(runprog("get"), 0);
  lines = read_lines("zarn.out");
  for (const auto& l : lines) EXPECT_EQ(l.find("bias"), std::string::npos) << l;
}

// The samples' file holds both halves of each state from the record: every row, left of the
// centre too, is the state solved here scaled by one factor, and the header names eps.
TEST_F(Bias, TheSamplesFileHoldsBothHalves) {
  write_params(params({}));
  ASSERT_EQ(runprog("get bias 0.5 key D"), 0);
  auto lines = read_lines("zarn-001.csv");
  std::vector<ld> e = biaslevels(10, 1, 0.2, 0.5, 3.14159265L);
  int rows = 0;
  double f[2] = {NAN, NAN};
  bool header = false;
  for (const auto& l : lines) {
    if (l.find("eps = 0.5") != std::string::npos) header = true;
    if (l.empty() || l[0] == '#' || l[0] == 'x') continue;
    double x = atof(l.c_str());
    size_t c1 = l.find(','), c2 = l.find(',', c1 + 1);
    double v[2] = {atof(l.c_str() + c1 + 1), atof(l.c_str() + c2 + 1)};
    for (int i = 0; i < 2; ++i) {
      double r = (double)refpsi(10, 1, 0.2, 0.5, 3.14159265L, e[i], x);
      if (fabs(v[i]) < 0.05) continue;
      if (f[i] != f[i]) f[i] = v[i] / r;
      EXPECT_NEAR(v[i] / r, f[i], 1e-5 * fabs(f[i])) << l;
    }
    ++rows;
  }
  EXPECT_EQ(rows, 2 * 180 - 1);
  EXPECT_TRUE(header);
}

// The crossing chart's points zarnshot prints: eps from where eps_eff is -5 delta0 to +5 delta0,
// the levels against the ones solved here (to 1e-4 of delta0 and the doubles' rounding), and
// the two-level splitting from the wells' own levels solved here.
TEST_F(Bias, TheCrossingPointsAgainstTheLevelsSolvedHere) {
  write_params(params({}));
  testing::internal::CaptureStdout();
  ASSERT_EQ(runprog("get crossing"), 0);
  std::string out = testing::internal::GetCapturedStdout();
  std::vector<ld> e0 = biaslevels(10, 1, 0.2, 0, 3.14159265L);
  ld d0 = e0[1] - e0[0], wl = wellref(10, 1, 3.14159265L, 0);
  std::istringstream in(out);
  int n = 0;
  double first = NAN, last = NAN;
  for (std::string l; std::getline(in, l); ++n) {
    double v[4];
    ASSERT_EQ(sscanf(l.c_str(), "%lf,%lf,%lf,%lf", &v[0], &v[1], &v[2], &v[3]), 4) << l;
    if (n % 5 != 0) continue;
    std::vector<ld> e = biaslevels(10, 1, 0.2, v[0], 3.14159265L);
    ld eff = wellref(10, 1, 3.14159265L, v[0]) - wl;
    EXPECT_NEAR(v[1], (double)e[0], 1e-4 * d0 + 1e-12) << l;
    EXPECT_NEAR(v[2], (double)e[1], 1e-4 * d0 + 1e-12) << l;
    EXPECT_NEAR(v[3], (double)sqrtl(d0 * d0 + eff * eff), 1e-4 * d0) << l;
    if (n == 0) first = (double)(eff / d0);
    if (n == 40) last = (double)(eff / d0);
  }
  EXPECT_EQ(n, 41);
  EXPECT_NEAR(first, -5, 1e-3);
  EXPECT_NEAR(last, 5, 1e-3);
}

// The lesson's biased presets against their figures worked out here: ammonia-field's eps gives
// the wells' levels 2 mu E = 0.4942895 cm^-1 apart (mu = 1.4718 D, E = 10 kV/cm) and E2 - E1 =
// 0.93742 cm^-1, 28.103 GHz; gaas-biased's the splitting at eps = 0, a period of 0.6678 ps and
// 50.77 % carried across.
TEST_F(Bias, TheBiasedPresetsFigures) {
  write_params(params({}));
  for (const char* p : {"ammonia-field", "gaas-biased"}) copy_shipped(p);
  const ld H = 6.62607015e-34L, C = 299792458, WAVENUM = H * C * 100;
  ASSERT_EQ(runprog("preset ammonia-field"), 0);
  ld uu = eigsol.uu, ww = eigsol.ww, ss = eigsol.ss, eps = eigsol.eps, pi = wellpar.pi;
  ld cm = zarneunit(kunits) / WAVENUM; // cm^-1 in an energy unit
  ld eff = (wellref(uu, ww, pi, eps) - wellref(uu, ww, pi, 0)) * cm;
  EXPECT_NEAR((double)eff, 2 * 1.4718 * 1e-21 / C * 1e6 / WAVENUM, 1e-6);
  EXPECT_NEAR((double)eff, 0.4942895, 1e-7);
  EXPECT_NEAR((double)(eps * cm), 0.50673, 1e-5);
  std::vector<ld> e = biaslevels(uu, ww, ss, eps, pi);
  EXPECT_NEAR((double)((e[1] - e[0]) * cm), 0.93742, 1e-5);
  EXPECT_NEAR(after(all(), "dE/h = "), (double)((e[1] - e[0]) * cm * C * 100 / 1e9), 2e-5);
  ASSERT_EQ(runprog("preset gaas-biased"), 0);
  uu = eigsol.uu, ww = eigsol.ww, ss = eigsol.ss, eps = eigsol.eps;
  std::vector<ld> z = biaslevels(uu, ww, ss, 0, pi);
  eff = wellref(uu, ww, pi, eps) - wellref(uu, ww, pi, 0);
  EXPECT_NEAR((double)(eff / (z[1] - z[0])), 1, 1e-4); // delta0 known to 1e-4 of itself
  e = biaslevels(uu, ww, ss, eps, pi);
  ld t = H / ((e[1] - e[0]) * zarneunit(kunits)) * 1e12;
  EXPECT_NEAR((double)t, 0.6678, 1e-4);
  EXPECT_NEAR(after(all(), "T = ") / 1000, (double)t, 1e-6) << all();
  ld right, transfer;
  refstart(integrals((double)uu, (double)ww, (double)ss, (double)eps), &right, &transfer);
  EXPECT_NEAR((double)transfer, 0.5077, 1e-4);
  EXPECT_NEAR(after(all(), "transfer exact "), 100 * (double)transfer, 0.05) << all();
}

// The page and the screen reader: the lesson's state holds eps, its step and the crossing chart's
// reach, and the transfer the band gives; the picture's states, which no longer have a parity,
// are the lower one, mostly in the left well (the lower floor) with no node, and the upper one,
// mostly in the right well with one; the description says so, with eps and the transfer.
TEST_F(Bias, ThePageAndTheScreenReaderSayTheBias) {
  write_params(params({}));
  ASSERT_EQ(runprog("get bias 0.2"), 0);
  jval les = jsonread(zarnpagestate(PAGELESSON, 20)),
       pic = jsonread(zarnpagestate(PAGEPICTURE, 20));
  EXPECT_EQ(les["eps"].num(), 0.2);
  EXPECT_NEAR(les["epsstep"].num(), 0.02, 1e-15);
  EXPECT_LE(les["epsmin"].num(), -1);
  EXPECT_GE(les["epsmax"].num(), 1);
  EXPECT_EQ(les["epssay"].s, "eps = 0.2");
  EXPECT_EQ(les["transfer"].s.rfind("transfer exact 76.2%, two-level 76.0%", 0), 0u)
      << les["transfer"].s;
  const jval& lower = pic["states"].at(0);
  const jval& upper = pic["states"].at(1);
  EXPECT_GT(lower["leftwell"].num(), lower["rightwell"].num());
  EXPECT_GT(upper["rightwell"].num(), upper["leftwell"].num());
  EXPECT_EQ(lower["nodes"].num(), 0);
  EXPECT_EQ(upper["nodes"].num(), 1);
  jval say = jsonread(zarnpagesay(20));
  EXPECT_EQ(say["names"]["eps"].s, "bias eps");
  EXPECT_NE(say["well"].s.find("floor raised by the bias eps = 0.2"), std::string::npos)
      << say["well"].s;
  EXPECT_EQ(say["states"].at(0).s.rfind("The lower state, E1 = 1.886838", 0), 0u)
      << say["states"].at(0).s;
  EXPECT_NE(say["lesson"].s.find("transfer exact 76.2%, two-level 76.0%"), std::string::npos)
      << say["lesson"].s;
  EXPECT_EQ(say["leads"]["eps"].s, "Bias eps = 0.2");
  // At eps = 0 the states are the even and the odd one, and no transfer is said.
  ASSERT_EQ(runprog("get"), 0);
  say = jsonread(zarnpagesay(20));
  EXPECT_EQ(say["states"].at(0).s.rfind("The even state", 0), 0u);
  EXPECT_EQ(say["lesson"].s.find("transfer"), std::string::npos);
}

} // namespace
