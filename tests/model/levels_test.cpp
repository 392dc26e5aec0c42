// SPDX-License-Identifier: GPL-3.0-or-later
// levels_test.cpp: the model's program alone (model_levels) solves the shipped parameter file to
// the levels and the splitting that the phase conditions give in long double, within the file's
// tol.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "../solver/levels.h"

namespace {

// The numbers of line n (from 1) of the shipped parameter file.
std::vector<ld> fileline(int n) {
  std::ifstream f(ZARN_SOURCE_DIR "/datfil/zarn.beg");
  std::string line;
  for (int i = 0; i < n; ++i) std::getline(f, line);
  std::istringstream in(line);
  std::vector<ld> v;
  for (ld x; in >> x;) v.push_back(x);
  return v;
}

// What the program prints after "name = ".
double printed(const std::string& out, const std::string& name) {
  size_t at = out.find(name + " = ");
  return at == std::string::npos ? NAN : std::stod(out.substr(at + name.size() + 3));
}

TEST(Model, TheProgramOfTheModelAloneSolvesTheShippedFile) {
  FILE* p = popen(MODEL_LEVELS " " ZARN_SOURCE_DIR, "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  ASSERT_EQ(pclose(p), 0) << out;
  // Line 2: U, w, s and the intervals; line 4: pi, dph, tol.
  std::vector<ld> shape = fileline(2), num = fileline(4);
  ASSERT_GE(shape.size(), 3u);
  ASSERT_GE(num.size(), 3u);
  ld uu = shape[0], ww = shape[1], ss = shape[2], pi = num[0], tol = num[2];
  ld e1 = level(0, 0, uu, ww, ss, pi), e2 = level(1, 0, uu, ww, ss, pi);
  ASSERT_LT(e2, uu);
  EXPECT_NEAR(printed(out, "E1"), (double)e1, (double)tol) << out;
  EXPECT_NEAR(printed(out, "E2"), (double)e2, (double)tol) << out;
  EXPECT_NEAR(printed(out, "dE"), (double)(e2 - e1), (double)(2 * tol)) << out;
  // The splitting is resolved: far above its uncertainty.
  EXPECT_GT(e2 - e1, 100 * tol);
}

} // namespace
