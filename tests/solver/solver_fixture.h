// SPDX-License-Identifier: GPL-3.0-or-later
// solver_fixture.h: fresh records per test, the sample shape and layout, and trace reading.
#pragma once
#include "zarnmodel.h"
#include "scratch.h"

#include <cstdarg>
#include <string>
#include <vector>

// Each solver test starts from zeroed records in its own directory, with no trace open.
class SolverTest : public Scratch {
protected:
  void SetUp() override {
    Scratch::SetUp();
    wellpar = {};
    plotpar = {};
    eigsol = {};
    kprlv = 0;
  }
  void TearDown() override {
    trcclose();
    kprlv = 0;
    Scratch::TearDown();
  }
  // The shape, brackets and layout of the sample parameter file.
  static void sample_records() {
    wellpar.uu0 = 10.0, wellpar.ww0 = 1.0, wellpar.ss0 = 0.2;
    wellpar.el[0] = 1.5, wellpar.eu[0] = 2.0, wellpar.el[1] = 2.0, wellpar.eu[1] = 2.5;
    wellpar.pi = 3.14159265, wellpar.tol = 1.0e-6;
    plotpar.xsc = 150.0, plotpar.ysce = 60.0, plotpar.dxp = 2, plotpar.nxp = 180;
  }
  // Opens zarn.out in the scratch directory with tracing on.
  static void trace_on() {
    kprlv = 7;
    ASSERT_EQ(trcopen(), 0);
  }
  // The trace lines written so far.
  static std::vector<std::string> trace() { return read_lines("zarn.out"); }
  // The trace lines that begin with prefix.
  static std::vector<std::string> lines_with(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : trace())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  // Runs the search of state ie; returns the number of trials it traced.
  static int search(int ie, double uu, double ww, double ss, double* kk, double* alp) {
    size_t before = lines_with("RNEPS uu,etr,kk,alp=").size();
    zarnsrch(ie, uu, ww, ss, kk, alp);
    return (int)(lines_with("RNEPS uu,etr,kk,alp=").size() - before);
  }
};

// printf into a string, for expected trace text and %f renderings.
inline std::string fmt(const char* f, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, f);
  vsnprintf(buf, sizeof buf, f, ap);
  va_end(ap);
  return buf;
}
