// search.cpp: bisection for the even and the odd eigenvalue of the double well, on the sign of a
// transfer-matrix test at the outer well edge, and the solve of both states.
#include "zarn.h"

eigsol_t eigsol;

// Square root with a negative argument taken as 0; a NaN stays NaN.
static double sqrt0(double v) {
  return v < 0.0 ? 0.0 : std::sqrt(v);
}

// Evaluates one trial energy: wave number, decay constant, matrices and the test value.
static double zarntrial(int ie, double uu, double ww, double ss, double etr, double* kk,
                        double* alp) {
  double pi = wellpar.pi;
  *kk = sqrt0(etr) * pi * 0.5;
  *alp = sqrt0(uu - etr) * pi * 0.5;
  trcline("RNEPS uu,etr,kk,alp= %f %f %f %f\n", uu, etr, *kk, *alp);
  double a = *alp * ss, b = *kk * ww;
  double cha = std::cosh(a), sha = std::sinh(a), cb = std::cos(b), sb = std::sin(b);
  double m1[2][2] = {{cha, sha / *alp}, {sha * *alp, cha}};
  double m2[2][2] = {{cb, sb / *kk}, {sb * (-*kk), cb}};
  trcline("RNEPS uu,ww,ss,etr= %f %f %f %f\n", uu, ww, ss, etr);
  trcline("RNEPS m1= %f %f %f %f\n", m1[0][0], m1[0][1], m1[1][0], m1[1][1]);
  trcline("RNEPS m2= %f %f %f %f\n", m2[0][0], m2[0][1], m2[1][0], m2[1][1]);
  double m3[2][2];
  for (int i = 0; i < 2; i++) {
    for (int j = 0; j < 2; j++) {
      m3[i][j] = m2[i][1] * m1[1][j] + m2[i][0] * m1[0][j];
      trcline("RNEPS: i,j,m3[i][j]= %d %d %f\n", i, j, m3[i][j]);
    }
  }
  return *alp * m3[0][ie] + m3[1][ie];
}

// Bisects the bracket of state ie; stores E1 or E2 and leaves kk and alp of the last trial.
int zarnsrch(int ie, double uu, double ww, double ss, double* kk, double* alp) {
  double elb = wellpar.el[ie], eub = wellpar.eu[ie], tol = wellpar.tol;
  int ntrial = 0;
  for (;;) {
    double etr = (eub + elb) * 0.5;
    trcline("ZARNEPS start iter:ie,elb,eub,etr,tol= %d %f %f %f %f\n", ie, elb, eub, etr, tol);
    // NOTE: a midpoint equal to a bound ends the search too, so a tol of 0, below 0, NaN or
    // below the spacing of doubles cannot hang; a NaN midpoint fails the first test and ends.
    if (!(etr - elb >= tol) || etr == elb || etr == eub) {
      // NOTE: with no trial evaluated (narrow or reversed bracket, NaN tol) the state gets the
      // wave number and decay constant of its stored energy.
      if (ntrial == 0) {
        *kk = sqrt0(etr) * wellpar.pi * 0.5;
        *alp = sqrt0(uu - etr) * wellpar.pi * 0.5;
      }
      (ie == 0 ? eigsol.E1 : eigsol.E2) = etr;
      trcline("ZARNEPS ie=%d:converge etr,alp,kk= %f %f %f\n", ie, etr, *alp, *kk);
      return 0;
    }
    double tst = zarntrial(ie, uu, ww, ss, etr, kk, alp);
    ntrial++;
    if (tst <= 0.0) {
      eub = etr;
    } else {
      elb = etr;
    }
    trcline("RNEPS: tst,elb,eub= %f %f %f\n", tst, elb, eub);
  }
}

// Searches and samples the even state, then the odd one.
int zarnsolve(double uu, double ww, double ss, int32_t* psi1sqpix, int32_t* psi2sqpix) {
  for (int ie = 0; ie < 2; ie++) {
    double kk = 0.0, alp = 0.0;
    zarnsrch(ie, uu, ww, ss, &kk, &alp);
    zarnwvfn(ie, kk, alp, ww, ss, ie == 0 ? psi1sqpix : psi2sqpix);
  }
  return 0;
}
