// SPDX-License-Identifier: GPL-3.0-or-later
// The levels over both handles' whole range, pixel by pixel, against the levels found on their
// own.
#include "../solver/levels.h"
#include "backend.h"
#include "runprog.h"
#include "scratch.h"

namespace {

class Levels : public Scratch {};

// What one drag step left: the shape and how its levels were found.
struct Level {
  double uu, ss, e[2];
  int kfound[2];
};

// Both handles dragged pixel by pixel over their whole range and beyond: at every step both
// energies lie within tol of the levels found on their own, and the search is widened exactly
// where the file's interval holds no level.
TEST_F(Levels, RightWhereverTheHandlesGo) {
  write_params(params({}));
  headless_reset();
  zarnzero();
  std::vector<Level> got;
  auto record = [&got] {
    got.push_back({wellpar.uu,
                   wellpar.ss,
                   {eigsol.E1, eigsol.E2},
                   {eigsol.find.kfound[0], eigsol.find.kfound[1]}});
  };
  headless_push_msg(WM_COMMAND, IDM_GET, 0);
  headless_push_call([] { user_press(580, 80 + MENU_H); });
  for (int x = 730; x >= 540; --x) {
    headless_push_call([x] { user_move(x, 80 + MENU_H); });
    headless_push_call(record);
  }
  headless_push_call([] { user_release(540, 80 + MENU_H); });
  headless_push_msg(WM_COMMAND, IDM_GET, 0);
  headless_push_call([] { user_press(740, 50 + MENU_H); });
  for (int y = 20; y <= 100; ++y) {
    headless_push_call([y] { user_move(740, y + MENU_H); });
    headless_push_call(record);
  }
  ASSERT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT), 0);
  ASSERT_EQ(got.size(), 191u + 81u);
  int widened = 0;
  for (const Level& l : got) {
    SCOPED_TRACE("uu " + std::to_string(l.uu) + " ss " + std::to_string(l.ss));
    for (int ie = 0; ie < 2; ++ie) {
      ld want = level(ie, 0, l.uu, 1.0, l.ss, wellpar.pi);
      ASSERT_LT(want, l.uu) << "a level of parity " << ie;
      EXPECT_LE(fabsl(l.e[ie] - want), wellpar.tol) << "ie " << ie;
      bool inside = wellpar.el[ie] < want && want < wellpar.eu[ie];
      EXPECT_EQ(l.kfound[ie], inside ? 0 : 1) << "ie " << ie << " level " << (double)want;
      widened += l.kfound[ie] == 1;
    }
  }
  EXPECT_GT(widened, 100) << "most of both ranges lie outside the file's intervals";
}

} // namespace
