// SPDX-License-Identifier: GPL-3.0-or-later
// search_test.cpp: the bisection for both parities: trial counts, stored energies, the last
// trial's kk and alp, the trace of a search line by line, and the searches that must end.
#include "levels.h"
#include "solver_fixture.h"

#include <cmath>
#include <limits>

namespace {

const double qnan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Energy stored for state ie.
double stored(int ie) {
  return ie == 0 ? eigsol.E1 : eigsol.E2;
}

// A search from well-known brackets, with the results as the trace prints them.
struct Example {
  const char* name;
  double uu, ww, ss, el[2], eu[2], tol;
  int ntrial;
  const char* e[2];
  const char* kk[2]; // last trial's kk and alp, or null when not pinned
  const char* alp[2];
};

const Example examples[] = {
    {"sample file",
     10.0,
     1.0,
     0.2,
     {1.5, 2.0},
     {2.0, 2.5},
     1.0e-6,
     18,
     {"1.818784", "2.152762"},
     {"2.118412", "2.304718"},
     {"4.492921", "4.400260"}},
    // Each bracket also holds a second root of its parity near 9.2 and 9.4.
    {"wide brackets",
     20.0,
     1.0,
     0.3,
     {0.0, 0.0},
     {10.0, 10.0},
     1.0e-4,
     16,
     {"2.381973", "2.419662"},
     {nullptr, nullptr},
     {nullptr, nullptr}},
};

TEST_F(SolverTest, SearchExamples) {
  for (const Example& x : examples) {
    SCOPED_TRACE(x.name);
    wellpar = {};
    wellpar.el[0] = x.el[0], wellpar.el[1] = x.el[1], wellpar.eu[0] = x.eu[0];
    wellpar.eu[1] = x.eu[1], wellpar.tol = x.tol, wellpar.pi = 3.14159265;
    trace_on();
    for (int ie = 0; ie < 2; ie++) {
      double kk = -1.0, alp = -1.0;
      EXPECT_EQ(search(ie, x.uu, x.ww, x.ss, &kk, &alp), x.ntrial) << "ie " << ie;
      EXPECT_EQ(fmt("%f", stored(ie)), x.e[ie]) << "ie " << ie;
      if (x.kk[ie]) {
        EXPECT_EQ(fmt("%f", kk), x.kk[ie]) << "ie " << ie;
        EXPECT_EQ(fmt("%f", alp), x.alp[ie]) << "ie " << ie;
      }
      // kk and alp belong to one trial energy, less than tol from the stored one.
      double etr = std::pow(kk / (wellpar.pi * 0.5), 2);
      EXPECT_NEAR(etr, stored(ie), x.tol);
      EXPECT_NEAR(std::pow(alp / (wellpar.pi * 0.5), 2), x.uu - etr, 1e-9);
    }
    trcclose();
  }
}

TEST_F(SolverTest, WideBracketFirstTrialMovesUpperBound) {
  wellpar.eu[0] = wellpar.eu[1] = 10.0, wellpar.tol = 1.0e-4, wellpar.pi = 3.14159265;
  trace_on();
  double kk, alp;
  zarnsrch(0, 20.0, 1.0, 0.3, &kk, &alp);
  zarnsrch(1, 20.0, 1.0, 0.3, &kk, &alp);
  std::vector<std::string> moves = lines_with("RNEPS: tst,elb,eub=");
  ASSERT_EQ(moves.size(), 32u);
  for (size_t k : {size_t(0), size_t(16)}) {
    EXPECT_EQ(moves[k].substr(0, 20), "RNEPS: tst,elb,eub= ");
    EXPECT_EQ(moves[k][20], '-') << moves[k];
    EXPECT_NE(moves[k].find(" 0.000000 5.000000"), std::string::npos) << moves[k];
  }
}

// The trace of one trial computed in long double, as the search must print it.
std::vector<std::string> one_trial(int ie, long double uu, long double ww, long double ss,
                                   long double elb, long double eub, long double tol) {
  const long double pi = 3.14159265L;
  long double etr = (elb + eub) / 2, kk = sqrtl(etr) * pi / 2, alp = sqrtl(uu - etr) * pi / 2;
  long double a = alp * ss, b = kk * ww;
  long double m1[2][2] = {{coshl(a), sinhl(a) / alp}, {sinhl(a) * alp, coshl(a)}};
  long double m2[2][2] = {{cosl(b), sinl(b) / kk}, {-sinl(b) * kk, cosl(b)}};
  std::vector<std::string> l;
  l.push_back(
      fmt("ZARNEPS start iter:ie,elb,eub,etr,tol= %d %Lf %Lf %Lf %Lf", ie, elb, eub, etr, tol));
  l.push_back(fmt("RNEPS uu,etr,kk,alp= %Lf %Lf %Lf %Lf", uu, etr, kk, alp));
  l.push_back(fmt("RNEPS uu,ww,ss,etr= %Lf %Lf %Lf %Lf", uu, ww, ss, etr));
  l.push_back(fmt("RNEPS m1= %Lf %Lf %Lf %Lf", m1[0][0], m1[0][1], m1[1][0], m1[1][1]));
  l.push_back(fmt("RNEPS m2= %Lf %Lf %Lf %Lf", m2[0][0], m2[0][1], m2[1][0], m2[1][1]));
  long double m3[2][2];
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++) {
      m3[i][j] = m2[i][0] * m1[0][j] + m2[i][1] * m1[1][j];
      l.push_back(fmt("RNEPS: i,j,m3[i][j]= %d %d %Lf", i, j, m3[i][j]));
    }
  long double tst = alp * m3[0][ie] + m3[1][ie];
  if (tst <= 0)
    eub = etr;
  else
    elb = etr;
  l.push_back(fmt("RNEPS: tst,elb,eub= %Lf %Lf %Lf", tst, elb, eub));
  long double e = (elb + eub) / 2;
  l.push_back(
      fmt("ZARNEPS start iter:ie,elb,eub,etr,tol= %d %Lf %Lf %Lf %Lf", ie, elb, eub, e, tol));
  l.push_back(fmt("ZARNEPS ie=%d:converge etr,alp,kk= %Lf %Lf %Lf", ie, e, alp, kk));
  return l;
}

// One trial per parity, every line in its order: the even test rises, the odd one falls.
TEST_F(SolverTest, SearchTraceLineByLine) {
  sample_records();
  wellpar.tol = 0.2;
  trace_on();
  double kk, alp;
  zarnsrch(0, 10.0, 1.0, 0.2, &kk, &alp);
  zarnsrch(1, 10.0, 1.0, 0.2, &kk, &alp);
  std::vector<std::string> want = one_trial(0, 10, 1, 0.2L, 1.5, 2.0, 0.2L);
  std::vector<std::string> odd = one_trial(1, 10, 1, 0.2L, 2.0, 2.5, 0.2L);
  want.insert(want.end(), odd.begin(), odd.end());
  EXPECT_EQ(trace(), want);
  EXPECT_EQ(eigsol.E1, 1.875);
  EXPECT_EQ(eigsol.E2, 2.125);
}

// A search that ends by a rule other than the tolerance, or after a trial with a special test.
// kfound says how the level was found: 0 in the file's interval, 1 by the widened search after
// the interval held none (the energy is then the independent level within tol), 2 not at all
// (the energy is the file's search result).
struct Edge {
  const char* name;
  int ie;
  double uu, ww, ss, el, eu, tol;
  int ntrial;           // trials of the search in the file's interval
  double e;             // stored energy for kfound 0 and 2; NaN expects NaN
  const char* lastmove; // expected last bound-move line of that search, or null
  int kfound;
};

const Edge edges[] = {
    {"narrow even bracket", 0, 10.0, 1.0, 0.2, 1.8187829, 1.8187831, 1.0e-6, 0, 1.818783, nullptr,
     0},
    {"narrow odd bracket", 1, 10.0, 1.0, 0.2, 2.1527, 2.1528, 1.0e-3, 0, 2.15275, nullptr, 0},
    {"reversed odd bracket", 1, 10.0, 1.0, 0.2, 2.5, 2.0, 1.0e-6, 0, 0, nullptr, 1},
    {"NaN tolerance", 0, 10.0, 1.0, 0.2, 1.5, 2.0, qnan, 0, 1.75, nullptr, 0},
    {"NaN bound", 0, 10.0, 1.0, 0.2, qnan, 2.0, 1.0e-6, 0, 0, nullptr, 1},
    // ww = 0 and a trial above uu: alp = 0 and sin(0) = 0 make the even test exactly 0. With no
    // well there is no level at all.
    {"zero test moves upper bound", 0, 1.0, 0.0, 0.2, 2.0, 4.0, 0.6, 1, 2.5,
     "RNEPS: tst,elb,eub= 0.000000 2.000000 3.000000", 2},
    // A trial below 0 has kk = 0, sin(0)/0 is NaN and counts as positive.
    {"NaN test below zero energy", 0, 10.0, 1.0, 0.2, -4.0, -2.0, 0.8, 1, 0, nullptr, 1},
    // A trial above uu has alp = 0; the odd test is NaN and raises the lower bound.
    {"odd trial above uu", 1, 1.0, 1.0, 0.2, 2.0, 4.0, 0.6, 1, 0, nullptr, 1},
    // The midpoint of an infinite bound is that bound: the search ends at once.
    {"infinite upper bound", 0, 10.0, 1.0, 0.2, 0.0, inf, 1.0e-6, 0, 0, nullptr, 1},
};

TEST_F(SolverTest, SearchEdges) {
  for (const Edge& x : edges) {
    SCOPED_TRACE(x.name);
    wellpar = {};
    eigsol = {};
    wellpar.el[x.ie] = x.el, wellpar.eu[x.ie] = x.eu, wellpar.tol = x.tol;
    wellpar.pi = 3.14159265;
    trace_on();
    double kk = -1.0, alp = -1.0;
    search(x.ie, x.uu, x.ww, x.ss, &kk, &alp);
    EXPECT_EQ(eigsol.find.kfound[x.ie], x.kfound);
    std::vector<std::string> t = trace();
    // The search in the file's interval: everything up to the line that widens it.
    size_t nfile = t.size();
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i].find(":no level in ") != std::string::npos) nfile = i;
    EXPECT_EQ(nfile < t.size(), x.kfound == 1);
    t.resize(nfile);
    int nfiletrials = 0;
    for (const std::string& l : t) nfiletrials += l.rfind("RNEPS uu,etr,kk,alp=", 0) == 0;
    EXPECT_EQ(nfiletrials, x.ntrial);
    if (x.kfound == 1) {
      ld want = level(x.ie, 0, x.uu, x.ww, x.ss, wellpar.pi);
      ASSERT_LT(want, x.uu);
      EXPECT_LE(fabsl(stored(x.ie) - want), x.tol);
    } else if (std::isnan(x.e)) {
      EXPECT_TRUE(std::isnan(stored(x.ie)));
    } else {
      EXPECT_DOUBLE_EQ(stored(x.ie), x.e);
    }
    EXPECT_EQ(stored(1 - x.ie), 0.0);
    if (x.ntrial == 0 && x.kfound != 1) {
      // No trial: kk and alp come from the stored energy (NaN stays NaN, negatives give 0).
      double e = stored(x.ie);
      double wk = (e < 0 ? 0 : std::sqrt(e)) * wellpar.pi * 0.5;
      double wa = (x.uu - e < 0 ? 0 : std::sqrt(x.uu - e)) * wellpar.pi * 0.5;
      if (std::isnan(e)) {
        EXPECT_TRUE(std::isnan(kk) && std::isnan(alp));
      } else {
        EXPECT_EQ(kk, wk);
        EXPECT_EQ(alp, wa);
      }
      ASSERT_EQ(t.size(), 2u);
      EXPECT_EQ(t[0], fmt("ZARNEPS start iter:ie,elb,eub,etr,tol= %d %f %f %f %f", x.ie, x.el, x.eu,
                          e, x.tol));
      EXPECT_EQ(t[1], fmt("ZARNEPS ie=%d:converge etr,alp,kk= %f %f %f", x.ie, e, wa, wk));
    }
    if (x.lastmove) {
      std::string last;
      for (const std::string& l : t)
        if (l.rfind("RNEPS: tst,elb,eub=", 0) == 0) last = l;
      EXPECT_EQ(last, x.lastmove);
    }
    trcclose();
  }
}

// The square root of a negative number is 0, not NaN: a trial below 0 prints kk as 0.
TEST_F(SolverTest, NegativeEnergyTrialHasZeroWaveNumber) {
  wellpar.el[0] = -4.0, wellpar.eu[0] = -2.0, wellpar.tol = 0.8, wellpar.pi = 3.14159265;
  trace_on();
  double kk, alp;
  zarnsrch(0, 10.0, 1.0, 0.2, &kk, &alp);
  EXPECT_EQ(lines_with("RNEPS uu,etr,kk,alp=").at(0),
            fmt("RNEPS uu,etr,kk,alp= 10.000000 -3.000000 0.000000 %f",
                std::sqrt(13.0) * 3.14159265 * 0.5));
}

// A NaN height gives NaN decay constants (not 0); every test counts as positive.
TEST_F(SolverTest, NaNHeightKeepsNaN) {
  sample_records();
  trace_on();
  double kk, alp;
  EXPECT_EQ(search(0, qnan, 1.0, 0.2, &kk, &alp), 18);
  EXPECT_TRUE(std::isnan(alp));
  EXPECT_GT(eigsol.E1, 2.0 - 1.0e-6);
  EXPECT_LT(eigsol.E1, 2.0);
}

// A tolerance of 0, below 0, or below the spacing of doubles ends when the midpoint meets a bound.
TEST_F(SolverTest, TolerancesThatUsedToHang) {
  sample_records();
  double kk, alp;
  zarnsrch(0, 10.0, 1.0, 0.2, &kk, &alp);
  double e6 = eigsol.E1;
  int n0 = -1;
  double e0 = 0.0;
  for (double tol : {0.0, -1.0, 1.0e-300, -inf}) {
    SCOPED_TRACE(tol);
    wellpar.tol = tol;
    eigsol = {};
    trace_on();
    int n = search(0, 10.0, 1.0, 0.2, &kk, &alp);
    trcclose();
    EXPECT_GE(n, 45);
    EXPECT_LE(n, 60);
    EXPECT_NEAR(eigsol.E1, e6, 1.0e-6);
    if (n0 < 0) n0 = n, e0 = eigsol.E1;
    EXPECT_EQ(n, n0);
    EXPECT_EQ(eigsol.E1, e0);
    // The final bracket is two neighbouring doubles around the stored energy.
    EXPECT_LE(std::fabs(std::pow(kk / (wellpar.pi * 0.5), 2) - e0), 1.0e-14);
  }
}

// A reversed bracket with a negative tolerance still halves toward an end, and the widened
// search after it ends too, at the odd level.
TEST_F(SolverTest, ReversedBracketNegativeTolEnds) {
  sample_records();
  wellpar.el[1] = 2.5, wellpar.eu[1] = 2.0, wellpar.tol = -1.0;
  double kk, alp;
  trace_on();
  int n = search(1, 10.0, 1.0, 0.2, &kk, &alp);
  EXPECT_GT(n, 0);
  EXPECT_LE(n, 120);
  EXPECT_EQ(eigsol.find.kfound[1], 1);
  EXPECT_NEAR(eigsol.E2, (double)level(1, 0, 10.0, 1.0, 0.2, wellpar.pi), 1e-12);
}

// With a narrow odd bracket the odd samples use the odd energy, not the even search's values.
TEST_F(SolverTest, NarrowOddBracketSamplesAtStoredEnergy) {
  sample_records();
  wellpar.el[1] = 2.1527628, wellpar.eu[1] = 2.1527629;
  zarnsolve(10.0, 1.0, 0.2);
  eigsol_t got = eigsol;
  double e2 = (2.1527628 + 2.1527629) * 0.5;
  EXPECT_EQ(got.E2, e2);
  zarnwvfn(1, std::sqrt(e2) * wellpar.pi * 0.5, std::sqrt(10.0 - e2) * wellpar.pi * 0.5, 1.0, 0.2);
  for (int i = 0; i < 180; i++) {
    ASSERT_EQ(got.psi2[i], eigsol.psi2[i]) << i;
  }
  EXPECT_NEAR(got.psi2[90], 0.463980, 1e-4); // the sample file's odd state
}

} // namespace
