// SPDX-License-Identifier: GPL-3.0-or-later
// window_test.cpp: the window layer through the headless back end: creation, the message flow, the
// default handling, the mouse and key input, the button state, the menu bar and PtInRect.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "user/user.h"

namespace {

// A message as the procedure got it.
struct seen {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

std::vector<seen> got;
bool default_close; // WM_CLOSE goes to the default handling
const UINT MARK = 0x0400;
const UINT WAIT = 0x0401; // a message whose handling calls on_wait
std::function<void()> on_wait;

// The test's window procedure: records every call; WM_DESTROY quits with code 0.
LRESULT proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  got.push_back({hwnd, msg, wp, lp});
  if (msg == WAIT && on_wait) on_wait();
  if (msg == WM_DESTROY) PostQuitMessage(0);
  if (msg == WM_CLOSE && !default_close) return 0;
  return DefWindowProcA(hwnd, msg, wp, lp);
}

class User : public ::testing::Test {
protected:
  void SetUp() override {
    headless_reset();
    got.clear();
    default_close = true;
    on_wait = nullptr;
  }
  // Registers the class "ZARN" with the menu "ZARN" and creates the window.
  static HWND make() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "ZARN";
    wc.lpszMenuName = "ZARN";
    EXPECT_NE(RegisterClassA(&wc), 0);
    return CreateWindowExA(0, "ZARN", "title", WS_OVERLAPPEDWINDOW, 0, 0, 1023, 768, nullptr,
                           nullptr, nullptr, nullptr);
  }
  // Runs the message loop to its end; the quit code.
  static int loop() {
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    return (int)m.wParam;
  }
  // The messages the procedure got, leaving out creation and the close at the script's end.
  static std::vector<UINT> kinds() {
    std::vector<UINT> k;
    for (const seen& s : got)
      if (s.msg != WM_CREATE && s.msg != WM_CLOSE && s.msg != WM_DESTROY && s.msg != WM_DPICHANGED)
        k.push_back(s.msg);
    return k;
  }
  // The pixel of the frame at window coordinates.
  static uint32_t px(int x, int y) {
    const zsurface* f = user_frame();
    return f->px[y * f->stride + x];
  }
  // The centre of the menu item with that identifier.
  static POINT centre(int id) {
    RECT r{};
    EXPECT_TRUE(menubar_item_rect(id, &r)) << id;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

TEST_F(User, CreationSendsWmCreateBeforeItReturns) {
  HWND h = make();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].msg, (UINT)WM_CREATE);
  EXPECT_EQ(got[0].hwnd, h);
  EXPECT_EQ(user_window(), h);
  // The client context draws into the frame below the menu bar.
  const zsurface* s = gdi_dc_surface(GetDC(h));
  const zsurface* f = user_frame();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(f->w, CLIENT_W);
  EXPECT_EQ(f->h, MENU_H + CLIENT_H);
  EXPECT_EQ(s->px, f->px + MENU_H * f->stride);
  EXPECT_EQ(s->w, CLIENT_W);
  EXPECT_EQ(s->h, CLIENT_H);
  EXPECT_EQ(s->stride, f->stride);
  for (int y = MENU_H; y < f->h; ++y)
    for (int x = 0; x < f->w; ++x) ASSERT_EQ(px(x, y), 0u) << x << "," << y;
}

TEST_F(User, ClassAndWindowErrors) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = "ZARN";
  EXPECT_EQ(CreateWindowExA(0, "ZARN", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_NE(RegisterClassA(&wc), 0);
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(CreateWindowExA(0, "OTHER", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  HWND h = CreateWindowExA(0, "ZARN", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(h, nullptr);
  EXPECT_EQ(CreateWindowExA(0, "ZARN", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  // A class with no menu resource gets an empty bar.
  RECT r;
  EXPECT_FALSE(menubar_item_rect(16, &r));
  EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
}

TEST_F(User, CloseDestroysThenQuitsWithZero) {
  HWND h = make();
  EXPECT_EQ(loop(), 0);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].msg, (UINT)WM_CLOSE);
  EXPECT_EQ(got[2].msg, (UINT)WM_DESTROY);
  EXPECT_EQ(got[2].hwnd, h);
  EXPECT_EQ(user_window(), nullptr);
  // Messages for the destroyed window are dropped.
  EXPECT_EQ(PostMessageA(h, MARK, 0, 0), 0);
  MSG m{h, MARK, 0, 0, 0, {0, 0}};
  DispatchMessageA(&m);
  EXPECT_EQ(got.size(), 3u);
}

TEST_F(User, QuitCodeEndsTheLoop) {
  make();
  headless_push_call([] { PostQuitMessage(7); });
  EXPECT_EQ(loop(), 7);
  EXPECT_EQ(got.size(), 1u);
  EXPECT_NE(user_window(), nullptr);
}

TEST_F(User, MessagesComeInPostingOrder) {
  HWND h = make();
  for (WPARAM i = 1; i <= 3; ++i) PostMessageA(h, WM_COMMAND, i, 0);
  headless_push_msg(WM_COMMAND, 4, 0);
  headless_push_call([h] {
    PostMessageA(h, WM_COMMAND, 5, 0);
    PostMessageA(h, WM_COMMAND, 6, 0);
  });
  EXPECT_EQ(loop(), 0);
  std::vector<WPARAM> ids;
  for (const seen& s : got)
    if (s.msg == WM_COMMAND) ids.push_back(s.wp);
  EXPECT_EQ(ids, (std::vector<WPARAM>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(got.back().msg, (UINT)WM_DESTROY);
}

TEST_F(User, ScriptEndQuitsWhenCloseIsIgnored) {
  make();
  default_close = false;
  EXPECT_EQ(loop(), 0);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].msg, (UINT)WM_CLOSE);
  EXPECT_NE(user_window(), nullptr);
  // A new script runs, and its end closes the window again.
  default_close = true;
  headless_push_msg(MARK, 0, 0);
  EXPECT_EQ(loop(), 0);
  EXPECT_EQ(got.back().msg, (UINT)WM_DESTROY);
  EXPECT_EQ(user_window(), nullptr);
}

TEST_F(User, ResetStartsAfresh) {
  for (int run = 0; run < 2; ++run) {
    headless_reset();
    got.clear();
    ASSERT_NE(make(), nullptr) << run;
    EXPECT_EQ(loop(), 0) << run;
    EXPECT_EQ(got.size(), 3u) << run;
  }
}

TEST_F(User, PresentsAtShowUpdatePollsAndWaitsAfterAChange) {
  HWND h = make();
  EXPECT_EQ(headless_presents(), 0);
  EXPECT_EQ(ShowWindow(h, SW_SHOWDEFAULT), 0);
  EXPECT_NE(ShowWindow(h, SW_SHOWDEFAULT), 0);
  EXPECT_NE(UpdateWindow(h), 0);
  EXPECT_EQ(headless_presents(), 3);
  // A poll shows the frame only when it has changed since it was last shown: a drawing, or
  // input (the menu bar follows the pointer).
  GetAsyncKeyState(VK_LBUTTON);
  EXPECT_EQ(headless_presents(), 3) << "nothing changed";
  HDC dc = GetDC(h);
  PatBlt(dc, 0, 0, 4, 4, BLACKNESS);
  GetAsyncKeyState(VK_LBUTTON);
  GetAsyncKeyState(VK_LBUTTON);
  EXPECT_EQ(headless_presents(), 4) << "a drawing, once";
  user_move(500, 300);
  GetAsyncKeyState(VK_LBUTTON);
  EXPECT_EQ(headless_presents(), 5) << "a move";
  // A wait shows the frame only when it has changed since it was last shown: here once, after
  // the message whose handling draws; not for the message that draws nothing, and not after
  // the close, whose quit needs no wait.
  headless_push_msg(WM_PAINT, 0, 0);
  headless_push_msg(WAIT, 0, 0);
  on_wait = [dc] { PatBlt(dc, 0, 0, 4, 4, BLACKNESS); };
  loop();
  EXPECT_EQ(headless_presents(), 6);
}

// The wait of a run's delay: it passes its time on the clock and shows a frame that may have
// changed once on the way, not again for every refresh, and nothing when nothing changed.
TEST_F(User, WaitForInputShowsTheFrameOnceAndTimesOut) {
  HWND h = make();
  ShowWindow(h, SW_SHOWDEFAULT);
  int shown = headless_presents();
  double t0 = be_now_ms();
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, 0, 250, QS_ALLINPUT), (DWORD)WAIT_TIMEOUT);
  EXPECT_GE(be_now_ms() - t0, 250);
  EXPECT_EQ(headless_presents(), shown) << "nothing changed since the frame was shown";
  // Inside the handling of a message that has drawn, as a run's delay waits.
  on_wait = [h] {
    PatBlt(GetDC(h), 0, 0, 4, 4, BLACKNESS);
    int before = headless_presents();
    double t = be_now_ms();
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, 0, 250, QS_ALLINPUT), (DWORD)WAIT_TIMEOUT);
    EXPECT_GE(be_now_ms() - t, 250);
    EXPECT_EQ(headless_presents(), before + 1) << "the frame drawn, once";
  };
  headless_push_msg(WAIT, 0, 0);
  loop();
  EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const seen& g) { return g.msg == WAIT; }), 1);
}

TEST_F(User, ButtonStateFreshPressOnly) {
  make();
  POINT bar = centre(13);
  struct {
    const char* events; // p: press in the client area, m: press in the menu bar, r: release
    uint16_t state;
  } steps[] = {{"", 0x0000},   {"p", 0x8001},  {"", 0x8000},    {"", 0x8000},  {"r", 0x0000},
               {"pr", 0x0001}, {"", 0x0000},   {"m", 0x8001},   {"r", 0x0000}, {"prp", 0x8001},
               {"r", 0x0000},  {"mr", 0x0001}, {"prpr", 0x0001}};
  for (const auto& s : steps) {
    for (const char* e = s.events; *e; ++e) {
      if (*e == 'p') user_press(30, 200);
      if (*e == 'm') user_press(bar.x, bar.y);
      if (*e == 'r') user_release(30, 200);
    }
    EXPECT_EQ((uint16_t)GetAsyncKeyState(VK_LBUTTON), s.state) << "after '" << s.events << "'";
  }
  user_press(30, 200);
  EXPECT_EQ(GetAsyncKeyState('A'), 0);
  EXPECT_EQ((uint16_t)GetAsyncKeyState(VK_LBUTTON), 0x8001);
}

TEST_F(User, ButtonAnswersFromTheScript) {
  make();
  headless_set_button([](int poll) { return (SHORT)(poll == 3 ? 0x8001 : 0x8000); });
  std::vector<uint16_t> states;
  for (int i = 0; i < 4; ++i) states.push_back((uint16_t)GetAsyncKeyState(VK_LBUTTON));
  EXPECT_EQ(states, (std::vector<uint16_t>{0x8000, 0x8000, 0x8001, 0x8000}));
  EXPECT_EQ(headless_polls(), 4);
  // Back to the layer's own state, counting from 0 again.
  user_press(30, 200);
  headless_set_button(nullptr);
  EXPECT_EQ(headless_polls(), 0);
  EXPECT_EQ((uint16_t)GetAsyncKeyState(VK_LBUTTON), 0x8001);
  EXPECT_EQ(headless_polls(), 1);
}

TEST_F(User, MenuItemsLeftToRightInTableOrder) {
  make();
  const int ids[] = {11, 12, 13, 15, 16};
  int x = 0;
  for (int id : ids) {
    RECT r{};
    ASSERT_TRUE(menubar_item_rect(id, &r)) << id;
    EXPECT_EQ(r.left, x) << id;
    EXPECT_GT(r.right - r.left, 16 + 10) << id; // padding plus some text
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, MENU_H);
    // The item's text is drawn: some pixel of the item is dark.
    uint32_t darkest = 0xFFFFFF;
    for (int yy = r.top; yy < r.bottom; ++yy)
      for (int xx = r.left; xx < r.right; ++xx) darkest = std::min(darkest, px(xx, yy) & 0xFF);
    EXPECT_LT(darkest, 0x80u) << id;
    x = r.right;
  }
  EXPECT_LT(x, CLIENT_W);
  RECT r;
  EXPECT_FALSE(menubar_item_rect(14, &r));
}

TEST_F(User, MenuHighlightFollowsThePointer) {
  make();
  RECT r{};
  ASSERT_TRUE(menubar_item_rect(12, &r));
  const int x = r.left + 2, y = 2; // in the item's padding, away from the text
  const uint32_t plain = px(x, y);
  EXPECT_EQ(px(CLIENT_W - 1, y), plain);
  user_move(x, y);
  const uint32_t hot = px(x, y);
  EXPECT_NE(hot, plain);
  user_press(x, y);
  const uint32_t pressed = px(x, y);
  EXPECT_NE(pressed, hot);
  EXPECT_NE(pressed, plain);
  user_move(x, MENU_H + 50); // held, off the item: no pressed look
  EXPECT_EQ(px(x, y), plain);
  user_move(x, y);
  EXPECT_EQ(px(x, y), pressed);
  user_release(x, y);
  EXPECT_EQ(px(x, y), hot);
  user_move(r.right + 1, y); // the next item is hot now
  EXPECT_EQ(px(x, y), plain);
  EXPECT_EQ(px(r.right + 2, y), hot);
  user_move(x, MENU_H + 50);
  EXPECT_EQ(px(r.right + 2, y), plain);
}

// A click on the menu bar: the press, a marker message, the release; what the procedure got.
struct click_case {
  const char* name;
  int press_id, release_id; // 0: the client area, -1: the bar right of all items
  std::vector<UINT> kinds;
  WPARAM command;
};

class MenuClick : public User, public ::testing::WithParamInterface<click_case> {};

TEST_P(MenuClick, CommandOnReleaseOverTheSameItem) {
  make();
  const click_case& c = GetParam();
  auto where = [](int id) {
    if (id == 0) return POINT{40, MENU_H + 30};
    if (id < 0) return POINT{CLIENT_W - 3, 5};
    return centre(id);
  };
  POINT p = where(c.press_id), q = where(c.release_id);
  headless_push_call([p] { user_press(p.x, p.y); });
  headless_push_msg(MARK, 0, 0);
  headless_push_call([q] { user_release(q.x, q.y); });
  EXPECT_EQ(loop(), 0);
  EXPECT_EQ(kinds(), c.kinds);
  for (const seen& s : got) {
    if (s.msg == WM_COMMAND) {
      EXPECT_EQ(s.wp, c.command);
    }
  }
}

// Test cases print as their names.
void PrintTo(const click_case& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(User, MenuClick,
                         ::testing::Values(click_case{"first", 11, 11, {MARK, WM_COMMAND}, 11},
                                           click_case{"run", 12, 12, {MARK, WM_COMMAND}, 12},
                                           click_case{"last", 16, 16, {MARK, WM_COMMAND}, 16},
                                           click_case{"other_item", 12, 13, {MARK}, 0},
                                           click_case{"into_client", 15, 0, {MARK}, 0},
                                           click_case{
                                               "from_client", 0, 16, {WM_LBUTTONDOWN, MARK}, 0},
                                           click_case{"bar_beyond_items", -1, -1, {MARK}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// One input event at window coordinates, and a message the procedure should get.
struct event {
  char kind; // p press, r release, m move, k key (x is the key)
  int x, y;
};
struct want {
  UINT msg;
  WPARAM wp;
  int x, y; // client coordinates
};
struct input_case {
  const char* name;
  std::vector<event> events;
  std::vector<want> wants;
};

// Test cases print as their names.
void PrintTo(const input_case& c, std::ostream* os) {
  *os << c.name;
}

class Input : public User, public ::testing::WithParamInterface<input_case> {};

TEST_P(Input, ClientMessages) {
  make();
  const input_case& c = GetParam();
  for (const event& e : c.events)
    headless_push_call([e] {
      if (e.kind == 'p') user_press(e.x, e.y);
      if (e.kind == 'r') user_release(e.x, e.y);
      if (e.kind == 'm') user_move(e.x, e.y);
      if (e.kind == 'k') user_key(e.x, 0);
    });
  EXPECT_EQ(loop(), 0);
  std::vector<seen> msgs;
  for (const seen& s : got)
    if (s.msg != WM_CREATE && s.msg != WM_CLOSE && s.msg != WM_DESTROY) msgs.push_back(s);
  ASSERT_EQ(msgs.size(), c.wants.size());
  for (size_t i = 0; i < msgs.size(); ++i) {
    EXPECT_EQ(msgs[i].msg, c.wants[i].msg) << i;
    EXPECT_EQ(msgs[i].wp, c.wants[i].wp) << i;
    if (c.wants[i].msg == WM_KEYDOWN) continue;
    EXPECT_EQ(LOWORD(msgs[i].lp), c.wants[i].x) << i;
    EXPECT_EQ(HIWORD(msgs[i].lp), c.wants[i].y) << i;
  }
}

const int M = MENU_H;
INSTANTIATE_TEST_SUITE_P(
    User, Input,
    ::testing::Values(
        input_case{"move_up", {{'m', 10, M + 5}}, {{WM_MOUSEMOVE, 0, 10, 5}}},
        input_case{"press_drag_release",
                   {{'p', 3, M + 4}, {'m', 7, M + 9}, {'r', 8, M + 11}, {'m', 9, M + 12}},
                   {{WM_LBUTTONDOWN, MK_LBUTTON, 3, 4},
                    {WM_MOUSEMOVE, MK_LBUTTON, 7, 9},
                    {WM_LBUTTONUP, 0, 8, 11},
                    {WM_MOUSEMOVE, 0, 9, 12}}},
        input_case{"client_corners",
                   {{'m', 0, M}, {'m', CLIENT_W - 1, M + CLIENT_H - 1}},
                   {{WM_MOUSEMOVE, 0, 0, 0}, {WM_MOUSEMOVE, 0, CLIENT_W - 1, CLIENT_H - 1}}},
        input_case{"outside_not_delivered",
                   {{'m', CLIENT_W, M + 5},
                    {'m', -1, M + 5},
                    {'m', 5, M + CLIENT_H},
                    {'m', 5, M - 1},
                    {'p', 5, M + CLIENT_H + 3},
                    {'r', -4, M + 8}},
                   {}},
        input_case{"drag_leaves_and_returns",
                   {{'p', 300, M + 200},
                    {'m', -30, M + 250},
                    {'m', 500, M + CLIENT_H + 60},
                    {'m', 20, M + 260},
                    {'r', 1200, M + 40}},
                   {{WM_LBUTTONDOWN, MK_LBUTTON, 300, 200}, {WM_MOUSEMOVE, MK_LBUTTON, 20, 260}}},
        input_case{"press_in_bar_holds_the_pointer",
                   {{'p', 5, 5}, {'m', 40, M + 50}, {'r', 40, M + 50}, {'m', 41, M + 50}},
                   {{WM_MOUSEMOVE, 0, 41, 50}}},
        input_case{"keys",
                   {{'k', 'P', 0}, {'k', '7', 0}},
                   {{WM_KEYDOWN, 'P', 0, 0}, {WM_KEYDOWN, '7', 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(User, MovesThatComeTogetherKeepTheLastPosition) {
  make();
  const int M = MENU_H;
  // Events taken in at one time, as during a slow handler or an animation run.
  headless_push_call([] {
    user_move(10, M + 5);
    user_move(11, M + 6);
    user_press(12, M + 7);
    user_move(13, M + 8);
    user_move(14, M + 9);
    user_release(15, M + 10);
    user_move(16, M + 11);
  });
  EXPECT_EQ(loop(), 0);
  std::vector<std::vector<long>> msgs;
  for (const seen& m : got)
    if (m.msg == WM_MOUSEMOVE || m.msg == WM_LBUTTONDOWN || m.msg == WM_LBUTTONUP)
      msgs.push_back({(long)m.msg, (long)m.wp, LOWORD(m.lp), HIWORD(m.lp)});
  std::vector<std::vector<long>> want = {{WM_MOUSEMOVE, 0, 11, 6},
                                         {WM_LBUTTONDOWN, MK_LBUTTON, 12, 7},
                                         {WM_MOUSEMOVE, MK_LBUTTON, 14, 9},
                                         {WM_LBUTTONUP, 0, 15, 10},
                                         {WM_MOUSEMOVE, 0, 16, 11}};
  EXPECT_EQ(msgs, want);
}

TEST_F(User, ReleasedContextDrawsNothing) {
  HWND h = make();
  HDC dc = GetDC(h);
  gdi_fill(dc, 1, 2, 2, 3, RGB(255, 0, 0));
  EXPECT_EQ(px(1, MENU_H + 2), 0xFF0000u);
  EXPECT_EQ(ReleaseDC(h, dc), 1);
  gdi_fill(dc, 1, 2, 2, 3, RGB(0, 0, 255));
  EXPECT_EQ(px(1, MENU_H + 2), 0xFF0000u);
  EXPECT_EQ(GetDC(h), dc);
  gdi_fill(dc, 1, 2, 2, 3, RGB(0, 0, 255));
  EXPECT_EQ(px(1, MENU_H + 2), 0x0000FFu);
  EXPECT_EQ(px(2, MENU_H + 2), 0u);
  EXPECT_EQ(px(1, MENU_H + 3), 0u);
}

TEST(PtInRect, HalfOpen) {
  const RECT r{2, 3, 5, 7};
  const RECT zero{0, 0, 0, 0};
  struct {
    const RECT* rc;
    POINT pt;
    bool in;
  } cases[] = {{&r, {2, 3}, true},  {&r, {4, 6}, true},     {&r, {5, 3}, false},
               {&r, {2, 7}, false}, {&r, {1, 3}, false},    {&r, {2, 2}, false},
               {&r, {4, 7}, false}, {&zero, {0, 0}, false}, {nullptr, {0, 0}, false}};
  for (const auto& c : cases) EXPECT_EQ(PtInRect(c.rc, c.pt) != 0, c.in) << c.pt.x << "," << c.pt.y;
}

} // namespace

namespace {

// Alt with a mnemonic chooses its command as a click does; without Alt the letter is a key.
TEST_F(User, AltMnemonicsChooseTheirCommands) {
  make();
  headless_push_call([] {
    user_key('R', ZMOD_ALT);
    user_key('e', ZMOD_ALT);
    user_key('R', 0);
    user_key('X', ZMOD_ALT); // no item has it
  });
  EXPECT_EQ(loop(), 0);
  std::vector<std::pair<UINT, WPARAM>> msgs;
  for (const seen& s : got)
    if (s.msg == WM_COMMAND || s.msg == WM_KEYDOWN) msgs.push_back({s.msg, s.wp});
  std::vector<std::pair<UINT, WPARAM>> want = {
      {WM_COMMAND, 12}, {WM_COMMAND, 15}, {WM_KEYDOWN, 'R'}, {WM_KEYDOWN, 'X'}};
  EXPECT_EQ(msgs, want);
}

// While Alt is held each item's mnemonic is underlined, below its first place in the text.
TEST_F(User, AltUnderlinesTheMnemonics) {
  make();
  RECT run{}, reset{};
  ASSERT_TRUE(menubar_item_rect(12, &run));
  ASSERT_TRUE(menubar_item_rect(15, &reset));
  auto inked = [](const RECT& r) {
    std::vector<int> cols;
    for (int x = r.left; x < r.right; ++x)
      if (px(x, MENU_H - 5) != px(r.left, 1)) cols.push_back(x); // the underline's row
    return cols;
  };
  std::vector<int> run0 = inked(run), reset0 = inked(reset);
  user_mods(ZMOD_ALT);
  std::vector<int> run1 = inked(run), reset1 = inked(reset);
  EXPECT_GE(run1.size(), run0.size() + 6) << "R of Run is underlined";
  EXPECT_TRUE(reset0.empty()) << "no descender in Reset";
  EXPECT_GE(reset1.size(), 6u) << "e of Reset is underlined";
  // The underline of Reset starts right of its first letter, under the e.
  int first = 0;
  for (int x : reset1)
    if (std::find(reset0.begin(), reset0.end(), x) == reset0.end()) {
      first = x;
      break;
    }
  EXPECT_GT(first, reset.left + 8 + 6);
  user_mods(0);
  EXPECT_EQ(inked(run), run0);
  EXPECT_EQ(inked(reset), reset0);
}

// A key message carries the modifiers it was pressed with; GetKeyState answers them while it is
// handled.
TEST_F(User, KeyStateOfTheMessageTaken) {
  WNDCLASSA wc{};
  static std::vector<int> shifts;
  shifts.clear();
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_KEYDOWN) shifts.push_back(GetKeyState(VK_SHIFT) < 0);
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "ZARN";
  wc.lpszMenuName = "ZARN";
  RegisterClassA(&wc);
  CreateWindowExA(0, "ZARN", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  headless_push_call([] {
    user_key(VK_LEFT, ZMOD_SHIFT);
    user_key(VK_LEFT, 0);
    user_key(VK_UP, ZMOD_SHIFT | ZMOD_CTRL);
  });
  EXPECT_EQ(loop(), 0);
  EXPECT_EQ(shifts, (std::vector<int>{1, 0, 1}));
}

// A key message taken out of the queue and posted again, as a run's poll does with the keys that
// wait for its end, keeps the modifiers it was pressed with.
TEST_F(User, AKeyPostedAgainKeepsItsModifiers) {
  WNDCLASSA wc{};
  static std::vector<std::pair<int, int>> keys; // key, Shift held
  keys.clear();
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_KEYDOWN) keys.push_back({(int)w, GetKeyState(VK_SHIFT) < 0});
    // The first key takes the two behind it out and posts them again, in their order.
    MSG later[2];
    if (m == WM_KEYDOWN && keys.size() == 1) {
      for (MSG& k : later) PeekMessageA(&k, h, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
      for (MSG& k : later) PostMessageA(k.hwnd, k.message, k.wParam, k.lParam);
    }
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "ZARN";
  wc.lpszMenuName = "ZARN";
  RegisterClassA(&wc);
  CreateWindowExA(0, "ZARN", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  headless_push_call([] {
    user_key('A', 0);
    user_key('N', ZMOD_SHIFT);
    user_key(VK_LEFT, 0);
  });
  EXPECT_EQ(loop(), 0);
  std::vector<std::pair<int, int>> want = {{'A', 0}, {'N', 1}, {VK_LEFT, 0}};
  EXPECT_EQ(keys, want);
}

// The system's repeats of a held key act for the arrows only; every other key acts once per press.
TEST_F(User, OnlyTheArrowsRepeat) {
  WNDCLASSA wc{};
  static std::vector<std::pair<int, int>> keys; // key, Shift held
  keys.clear();
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_KEYDOWN) keys.push_back({(int)w, GetKeyState(VK_SHIFT) < 0});
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "ZARN";
  wc.lpszMenuName = "ZARN";
  RegisterClassA(&wc);
  CreateWindowExA(0, "ZARN", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  headless_push_call([] {
    for (int vk : std::vector<int>{VK_LEFT, VK_DOWN, VK_ESCAPE, 'S', 'P'}) {
      user_key(vk, ZMOD_SHIFT);
      user_key(vk, ZMOD_SHIFT | ZMOD_REPEAT);
    }
  });
  EXPECT_EQ(loop(), 0);
  std::vector<std::pair<int, int>> want = {{VK_LEFT, 1},   {VK_LEFT, 1}, {VK_DOWN, 1}, {VK_DOWN, 1},
                                           {VK_ESCAPE, 1}, {'S', 1},     {'P', 1}};
  EXPECT_EQ(keys, want);
}

// PeekMessage takes the first message of its range without waiting, or only looks at it.
TEST_F(User, PeekTakesTheFirstOfItsRange) {
  HWND h = make();
  PostMessageA(h, WM_MOUSEMOVE, 0, 1);
  PostMessageA(h, WM_KEYDOWN, 'A', 0);
  PostMessageA(h, WM_KEYDOWN, 'B', 0);
  MSG m{};
  EXPECT_FALSE(PeekMessageA(&m, h, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&m, h, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, (WPARAM)'A');
  ASSERT_TRUE(PeekMessageA(&m, h, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(m.wParam, (WPARAM)'A');
  ASSERT_TRUE(PeekMessageA(&m, h, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(m.wParam, (WPARAM)'B');
  EXPECT_FALSE(PeekMessageA(&m, h, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, (UINT)WM_MOUSEMOVE);
}

} // namespace

// At a scale the frame is drawn at device resolution: the bar along the whole top, f times as
// tall, the client area f times as large, centred below it, black around it; a new scale draws
// the client area's picture again there.
TEST_F(User, FrameLaidOutAtAScale) {
  HWND h = make();
  HDC dc = GetDC(h);
  gdi_fill(dc, 100, 50, 110, 60, RGB(255, 0, 0));
  const struct {
    double f;
    int w, h;           // the frame asked for (0: the picture's own size)
    int fw, fh, bh;     // the frame and the bar's height
    int cx, cy, cw, ch; // the client area in the frame
  } cases[] = {
      {2, 0, 0, 2014, 1420, 40, 0, 40, 2014, 1380},
      {1.5, 1920, 1080, 1920, 1080, 30, (1920 - 1511) / 2, 30 + (1080 - 30 - 1035) / 2, 1511, 1035},
      {1, 0, 0, CLIENT_W, MENU_H + CLIENT_H, MENU_H, 0, MENU_H, CLIENT_W, CLIENT_H},
      {9, 100, 100, 100, 100, 80, 0, 80, 100, 20}, // taken as 4, cut to the frame
      {0.1, 0, 0, 504, 355, 10, 0, 10, 504, 345},  // taken as 0.5
  };
  for (const auto& c : cases) {
    user_layout(c.f, c.w, c.h);
    const zsurface* f = user_frame();
    const zsurface* s = gdi_dc_surface(dc);
    ASSERT_EQ(f->w, c.fw) << c.f;
    ASSERT_EQ(f->h, c.fh) << c.f;
    EXPECT_EQ(s->px, f->px + c.cy * f->stride + c.cx) << c.f;
    EXPECT_EQ(s->w, c.cw) << c.f;
    EXPECT_EQ(s->h, c.ch) << c.f;
    double k = user_scale();
    EXPECT_EQ(k, std::clamp(c.f, 0.5, 4.0));
    // The bar's colour along the whole top, its edge in its last row (a pixel of the program
    // that below scale 1 may fall between two device rows), black below it and beside the client.
    EXPECT_EQ(px(f->w - 1, 0), 0xF0F0F0u) << c.f;
    if (k >= 1) {
      EXPECT_EQ(px(f->w - 1, c.bh - 1), 0xCCCCCCu) << c.f;
    }
    if (c.cy > c.bh) {
      EXPECT_EQ(px(f->w / 2, c.bh), 0u) << c.f;
    }
    if (c.cx > 0) {
      EXPECT_EQ(px(c.cx - 1, c.cy + 10), 0u) << c.f;
    }
    // The red square again at its scaled place.
    int x0 = (int)gdi_dev(k, 100), y0 = (int)gdi_dev(k, 50);
    if (y0 < s->h) {
      EXPECT_EQ(s->px[y0 * s->stride + x0], 0xFF0000u) << c.f;
      EXPECT_EQ(s->px[y0 * s->stride + x0 - 1], 0u) << c.f;
      int x1 = (int)gdi_dev(k, 110) - 1;
      EXPECT_EQ(s->px[y0 * s->stride + x1], 0xFF0000u) << c.f;
      EXPECT_EQ(s->px[y0 * s->stride + x1 + 1], 0u) << c.f;
    }
  }
}

// The pointer's device position maps back to the program's pixels by the inverse scale: at 2,
// device (2x + 1, 2y + 1) of the client area is (x, y); the bar's from the window's top-left;
// beside the client area lies outside it; and a click through the device pixels chooses the item.
// A new scale reaches the window as WM_DPICHANGED with 96 times the scale in both words; a
// layout at the scale it has posts nothing.
TEST_F(User, NewScalePostedToTheWindow) {
  make();
  for (double f : {2.0, 2.0, 1.5, 1.5, 1.0}) user_layout(f, 0, 0);
  EXPECT_EQ(loop(), 0);
  std::vector<WPARAM> dpi;
  for (const seen& s : got)
    if (s.msg == WM_DPICHANGED) dpi.push_back(s.wp);
  EXPECT_EQ(dpi, (std::vector<WPARAM>{192 * 0x10001, 144 * 0x10001, 96 * 0x10001}));
}

TEST_F(User, PointerMapsBackByTheInverseScale) {
  make();
  user_layout(2, 0, 0);
  const int pts[][2] = {{0, 0}, {580, 80}, {1006, 689}, {740, 50}, {3, 600}};
  for (const auto& p : pts) {
    int wx = -9, wy = -9;
    user_point(2 * p[0] + 1, 2 * MENU_H + 2 * p[1] + 1, &wx, &wy);
    EXPECT_EQ(wx, p[0]);
    EXPECT_EQ(wy, MENU_H + p[1]);
    user_point(2 * p[0], 2 * MENU_H + 2 * p[1], &wx, &wy);
    EXPECT_EQ(wx, p[0]);
    EXPECT_EQ(wy, MENU_H + p[1]);
  }
  int wx, wy;
  user_point(31, 39, &wx, &wy);
  EXPECT_EQ(wx, 15);
  EXPECT_EQ(wy, MENU_H - 1) << "the bar's last device row";
  user_layout(1.5, 1920, 1080);
  user_point(203, 500, &wx, &wy);
  EXPECT_LT(wx, 0) << "left of the client area";
  user_point(1000, 32, &wx, &wy);
  EXPECT_EQ(wy, -1) << "between the bar and the client area";
  user_point(204, 37, &wx, &wy);
  EXPECT_EQ(wx, 0);
  EXPECT_EQ(wy, MENU_H);
  for (double f : {1.5, 2.0, 3.0}) {
    user_layout(f, 0, 0);
    POINT c = centre(16);
    int dx, dy;
    user_device(c.x, c.y, &dx, &dy);
    user_point(dx, dy, &wx, &wy);
    EXPECT_EQ(wx, c.x) << f;
    EXPECT_EQ(wy, c.y) << f;
    user_device(40, MENU_H + 30, &dx, &dy);
    user_point(dx, dy, &wx, &wy);
    EXPECT_EQ(wx, 40) << f;
    EXPECT_EQ(wy, MENU_H + 30) << f;
  }
  got.clear();
  POINT q = centre(16);
  int dx, dy;
  user_device(q.x, q.y, &dx, &dy);
  headless_push_call([dx, dy] {
    int x, y;
    user_point(dx, dy, &x, &y);
    user_press(x, y);
    user_release(x, y);
  });
  EXPECT_EQ(loop(), 0);
  EXPECT_EQ(kinds(), std::vector<UINT>{WM_COMMAND});
}
