// SPDX-License-Identifier: GPL-3.0-or-later
// test_erase.cpp: an erase paints only where the picture drew since the client area was last
// black, and leaves exactly the pixels that painting the whole area gives: after every drag step
// of both handles, every frame of a run with the Re/Im panel, and a drag after the run, at the
// picture's own scale and at 1.5 and 3.
#include <array>
#include <cstdint>
#include <set>

#include "backend.h"
#include "runprog.h"
#include "scratch.h"

namespace {

class Erase : public Scratch {
protected:
  void SetUp() override {
    Scratch::SetUp();
    write_params(params({}));
  }
  void TearDown() override {
    gdi_set_whole_erase(false);
    Scratch::TearDown();
  }
};

// A hash of the client area's pixels, row by row.
uint64_t pichash(void) {
  const zsurface* s = gdi_dc_surface(drawobj.hdc);
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < s->h; y++)
    for (int x = 0; x < s->w; x++) h = (h ^ s->px[(size_t)y * s->stride + x]) * 1099511628211ull;
  return h;
}

// The pointer at client pixel (x, y) as a device pixel gives it: 1 press, 2 move, 3 release.
std::function<void()> pointer(int x, int y, int kind) {
  return [=] {
    int dx, dy, wx, wy;
    user_device(x, y + MENU_H, &dx, &dy);
    user_point(dx, dy, &wx, &wy);
    if (kind == 1) user_press(wx, wy);
    if (kind == 2) user_move(wx, wy);
    if (kind == 3) user_release(wx, wy);
  };
}

// The pictures of a session at the scale, each erase painting its whole area or not: "Get E and
// PSI", a drag of each handle, the panel shown, a run of 30 frames ended by a press, a drag
// again; one hash after each step and at each poll of the run.
std::vector<uint64_t> session(const std::string& scale, bool whole) {
  gdi_set_whole_erase(whole);
  std::vector<uint64_t> pics;
  auto snap = [&pics] { pics.push_back(pichash()); };
  const std::vector<std::array<int, 3>> before = {
      {580, 80, 1}, {560, 80, 2}, {537, 81, 2}, {611, 80, 2}, {640, 80, 2}, {640, 80, 3},
      {740, 50, 1}, {741, 57, 2}, {740, 31, 2}, {740, 96, 2}, {740, 96, 3}};
  const std::vector<std::array<int, 3>> after = {{640, 80, 1}, {620, 80, 2}, {590, 81, 2},
                                                 {590, 81, 3}, {740, 96, 1}, {740, 80, 2},
                                                 {740, 70, 2}, {740, 70, 3}};
  std::vector<std::function<void()>> calls = {snap};
  auto drag = [&](const std::vector<std::array<int, 3>>& steps) {
    for (const auto& d : steps) {
      calls.push_back(pointer(d[0], d[1], d[2]));
      calls.push_back(snap);
    }
  };
  drag(before);
  calls.push_back([] { user_key('P', 0); });
  calls.push_back(snap);
  calls.push_back([&snap] {
    headless_set_button([&snap](int poll) -> SHORT {
      snap();
      return poll == 30 ? (SHORT)0x8001 : user_button_state();
    });
    PostMessageA(user_window(), WM_COMMAND, IDM_RUN, 0);
  });
  calls.push_back(pointer(600, 80, 3));
  calls.push_back([] { headless_set_button(nullptr); });
  drag(after);
  EXPECT_EQ(runprog("scale " + scale + " get", calls), 0);
  return pics;
}

TEST_F(Erase, PartialEraseLeavesThePixelsOfTheWholeErase) {
  for (const char* scale : {"1", "1.5", "3"}) {
    SCOPED_TRACE(std::string("scale ") + scale);
    auto whole = session(scale, true), part = session(scale, false);
    ASSERT_GT(whole.size(), 50u) << "the run polled";
    EXPECT_GT(std::set<uint64_t>(whole.begin(), whole.end()).size(), 35u) << "the picture moved";
    ASSERT_EQ(part.size(), whole.size());
    for (size_t i = 0; i < whole.size(); i++) EXPECT_EQ(part[i], whole[i]) << "picture " << i;
  }
}

} // namespace
