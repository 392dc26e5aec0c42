// SPDX-License-Identifier: GPL-3.0-or-later
// window.cpp: window classes, the one main window and its frame, the message queue and the default
// handling, and the mouse, key and close input that the back end reports.
//
// The frame is the whole window's picture at device resolution: at scale 1 and the picture's own
// size 1007 x 710, the menu bar in its top MENU_H rows and the client area below. At scale f the
// bar lies along the whole top of the frame, f times as tall, and the client area, f times as
// large, is centred in what is left below it, black around it. The client area's context keeps a
// record of what the program drew, so a new scale draws the same picture again at the new
// resolution; the program keeps its own coordinates, and the pointer's device position maps back
// to them by the inverse scale. The frame is retained: drawing stays in it, and the back end shows
// it again whenever the system asks. The real window is opened when the window is first shown.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "gdi/gdiobj.h"
#include "user/user.h"

// The one main window.
struct zwnd {
  WNDPROC proc;
  std::string title;
  bool alive, visible;
};

// The stock icon and cursor: handles that stand for something but hold nothing.
struct zicon {
  int unused;
};

namespace {

// A registered window class: the strings are copies.
struct wclass {
  std::string name, menu;
  WNDPROC proc;
};

const int FRAME_H = MENU_H + CLIENT_H;

std::vector<wclass> classes;
zwnd wnd;
bool opened;            // the back end's window exists
double shown_at = -1e9; // the back end's clock at the previous present
// The queued messages.
// NOTE: a key message's lParam holds the modifiers held with the key (ZMOD_SHIFT, ZMOD_CTRL,
// ZMOD_ALT), not the classic system's repeat count and scan code, so that a key message the
// program takes out and posts again keeps them.
std::deque<MSG> queue;
std::vector<uint32_t> pixels;
uint32_t* own_px; // the back end's pixels the frame lies in, or null: the layer's own
int own_stride;   // their stride in pixels
zsurface frame, bar, client;
double scale = 1;   // the frame's scale
int want_w, want_h; // the frame's size asked for (0: the picture's own size at the scale)
int cx, cy;         // the client area's top-left in the frame
HDC clientdc;
bool btn_down;        // the left button is down
bool btn_fresh;       // it was pressed since the previous query
bool menu_track;      // the held button was pressed in the menu bar
bool dirty;           // input or a new layout may have changed the frame since it was last shown
uint64_t shown_drawn; // the drawing layer's count of operations at the previous present
int key_mods;         // modifiers of the key message last taken from the queue
unsigned inputs;      // input events the back end has reported so far
zicon stock_icon, stock_cursor;

// A name rather than an integer resource identifier (those are below 0x10000).
bool is_name(LPCSTR s) {
  return (uintptr_t)s >= 0x10000;
}

// True when the handle is the live main window.
bool is_wnd(HWND h) {
  return h == &wnd && wnd.alive;
}

// Queues a message for the main window, if there is one. A move right after a move with the
// same buttons only updates the position, so moves never pile up behind a slow handler.
void post(UINT msg, WPARAM wp, LPARAM lp) {
  if (!wnd.alive) return;
  if (msg == WM_MOUSEMOVE && !queue.empty() && queue.back().message == WM_MOUSEMOVE &&
      queue.back().hwnd == &wnd && queue.back().wParam == wp) {
    queue.back().lParam = lp;
    return;
  }
  queue.push_back(MSG{&wnd, msg, wp, lp, 0, {0, 0}});
}

// True when window coordinates (x, y) lie in the client area, or in the menu bar.
bool in_client(int x, int y) {
  return x >= 0 && x < CLIENT_W && y >= MENU_H && y < FRAME_H;
}
bool in_bar(int x, int y) {
  return x >= 0 && x < CLIENT_W && y >= 0 && y < MENU_H;
}

// The device size of v of the program's pixels at the frame's scale.
int dev(int v) {
  return (int)gdi_dev(scale, v);
}

// Lays the frame out at the scale and the size asked for: the bar along its top, the client
// area centred below it (cut where the frame is smaller), everything black.
void layout() {
  int pw = dev(CLIENT_W), bh = dev(MENU_H), ch = dev(CLIENT_H);
  int w = want_w > 0 && want_h > 0 ? want_w : pw, h = want_w > 0 && want_h > 0 ? want_h : bh + ch;
  uint32_t* px = own_px;
  int stride = own_stride;
  if (px) {
    std::vector<uint32_t>().swap(pixels);
  } else {
    pixels.assign((size_t)w * h, 0u);
    px = pixels.data();
    stride = w;
  }
  frame = zsurface{px, w, h, stride};
  gdi_fill_px(&frame, 0, 0, w, h, GDI_BLACK);
  bar = zsurface{px, w, std::min(bh, h), stride};
  cx = std::max(0, (w - pw) / 2);
  cy = std::min(h, bh + std::max(0, (h - bh - ch) / 2));
  client =
      zsurface{px + (size_t)cy * stride + cx, std::min(pw, w - cx), std::min(ch, h - cy), stride};
}

// True when the frame may differ from the one last shown: input or a new layout since, or drawing.
bool changed() {
  return dirty || gdi_drawn() != shown_drawn;
}

// The frame exists before the first window.
[[maybe_unused]] const bool laid = (layout(), true);

// The message parameter of a point in window coordinates: client x and y in 16 bits each.
LPARAM client_lp(int x, int y) {
  return MAKELPARAM((WORD)x, (WORD)(y - MENU_H));
}

// The menu resource of that name, or null.
const MENURES* find_menu(const std::string& name) {
  for (const MENURES* m = menures; m->name; ++m)
    if (strcasecmp(m->name, name.c_str()) == 0) return m;
  return nullptr;
}

// Takes the queued message out; a key message makes its modifiers the ones GetKeyState answers.
void take(MSG* msg, std::deque<MSG>::iterator it) {
  *msg = *it;
  if (msg->message == WM_KEYDOWN) key_mods = (int)msg->lParam;
  queue.erase(it);
}

} // namespace

// Stores a copy of the class under its name; 0 when the name is missing or already taken.
WORD RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !is_name(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
  for (const wclass& c : classes)
    if (strcasecmp(c.name.c_str(), wc->lpszClassName) == 0) return 0;
  std::string menu = is_name(wc->lpszMenuName) ? wc->lpszMenuName : "";
  classes.push_back(wclass{wc->lpszClassName, menu, wc->lpfnWndProc});
  return (WORD)(0xC000 + classes.size());
}

// Makes the main window of the class: black frame, client context, menu bar, then WM_CREATE.
// NOTE: position and size are the layer's own (the menu bar over a 1007 x 690 client area), and
// there is only one window: while it lives, a second creation fails.
HWND CreateWindowExA(DWORD, LPCSTR cls, LPCSTR title, DWORD, int, int, int, int, HWND, HMENU,
                     HINSTANCE, void*) {
  if (wnd.alive || !is_name(cls)) return nullptr;
  auto c = std::find_if(classes.begin(), classes.end(),
                        [&](const wclass& k) { return strcasecmp(k.name.c_str(), cls) == 0; });
  if (c == classes.end()) return nullptr;
  wnd = zwnd{c->proc, title ? title : "", true, false};
  layout();
  if (!clientdc) {
    clientdc = gdi_dc_create(&client);
    gdi_dc_record(clientdc, CLIENT_W, CLIENT_H);
  }
  gdi_dc_redraw(clientdc, &client, scale);
  gdi_dc_set_valid(clientdc, true);
  menubar_init(find_menu(c->menu), &bar, scale);
  wnd.proc(&wnd, WM_CREATE, 0, 0);
  return &wnd;
}

// Opens the real window the first time, then shows the frame.
// NOTE: every show command shows the window; there is no hiding.
BOOL ShowWindow(HWND hwnd, int) {
  if (!is_wnd(hwnd)) return 0;
  BOOL was = wnd.visible;
  if (!opened) be_open(wnd.title.c_str(), CLIENT_W, FRAME_H);
  opened = true;
  wnd.visible = 1;
  user_present(false);
  return was;
}

// Shows the frame at once: the picture is retained, so there is nothing to repaint.
BOOL UpdateWindow(HWND hwnd) {
  if (!is_wnd(hwnd)) return 0;
  user_present(false);
  return 1;
}

// Milliseconds until a refresh has passed since the previous present, rounded up (0: now).
static int refresh_wait_ms() {
  double left = shown_at + be_refresh_ms() - be_now_ms();
  return left > 0 ? (int)left + 1 : 0;
}

// Takes the oldest message. While there is none, a frame that may have changed is shown, at
// most once per display refresh (events that come meanwhile are taken in), then it waits.
// NOTE: the window filter and the message range are not supported; every message comes in order,
// the quit message too.
// NOTE: the browser's list of functions that may sleep (web/sleepers.cmake) names it.
BOOL GetMessageA(MSG* msg, HWND, UINT, UINT) {
  while (queue.empty()) {
    if (changed()) {
      int ms = refresh_wait_ms();
      if (ms > 0) {
        be_pump(ms);
        continue;
      }
      user_present(false);
    }
    be_pump(-1);
  }
  take(msg, queue.begin());
  // A press made while the program waited reaches it as messages (a click or a command), so
  // the next button poll does not see it again as pressed since.
  btn_fresh = false;
  return msg->message != WM_QUIT;
}

// Takes the first message in the range, if any, without waiting; a null window matches all.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    const MSG& m = *it;
    if (hwnd && m.hwnd != hwnd) continue;
    if ((first || last) && (m.message < first || m.message > last)) continue;
    if (remove & PM_REMOVE) {
      take(msg, it);
    } else {
      *msg = m;
    }
    return 1;
  }
  return 0;
}

// Waits for input by pumping the back end's events, at most until the time is up; a frame that
// may have changed is shown once on the way, paced, when a display refresh has passed since the
// last.
// NOTE: the browser's list of functions that may sleep (web/sleepers.cmake) names it.
DWORD MsgWaitForMultipleObjects(DWORD, const HANDLE*, BOOL, DWORD ms, DWORD) {
  unsigned seen = inputs;
  double end = be_now_ms() + ms;
  bool shown = !changed();
  while (inputs == seen) {
    double left = end - be_now_ms();
    if (left <= 0) return WAIT_TIMEOUT;
    int w = shown ? -1 : refresh_wait_ms();
    if (w == 0) {
      // Paced as a poll's present is: where the display paces the back end (the browser), the
      // run's next poll, which shows nothing more, leaves the pace to this one.
      user_present(true);
      shown = true;
      continue;
    }
    be_pump((int)std::ceil(w > 0 && w < left ? w : left));
  }
  return WAIT_OBJECT_0;
}

// Microseconds of the back end's clock.
BOOL QueryPerformanceCounter(LARGE_INTEGER* t) {
  t->QuadPart = (int64_t)(be_now_ms() * 1000);
  return 1;
}
BOOL QueryPerformanceFrequency(LARGE_INTEGER* f) {
  f->QuadPart = 1000000;
  return 1;
}

// Queues a message: for the main window, or with a null window for the thread itself.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (hwnd && !is_wnd(hwnd)) return 0;
  queue.push_back(MSG{hwnd, msg, wp, lp, 0, {0, 0}});
  return 1;
}

// Nothing to translate: key presses arrive as WM_KEYDOWN with their virtual-key code.
BOOL TranslateMessage(const MSG*) {
  return 0;
}

// Calls the window's procedure; a message for a destroyed window, or for none, is dropped.
// NOTE: the browser's list of functions that may sleep (web/sleepers.cmake) names it.
LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !is_wnd(msg->hwnd)) return 0;
  return wnd.proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// WM_CLOSE destroys the window; everything else, WM_PAINT included, needs nothing.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_CLOSE) DestroyWindow(hwnd);
  return 0;
}

// Ends the window, releasing its context, then sends it WM_DESTROY. The frame stays on screen.
BOOL DestroyWindow(HWND hwnd) {
  if (!is_wnd(hwnd)) return 0;
  wnd.alive = false;
  wnd.visible = false;
  gdi_dc_set_valid(clientdc, false);
  wnd.proc(hwnd, WM_DESTROY, 0, 0);
  return 1;
}

// Queues the quit message, after the messages already waiting.
void PostQuitMessage(int code) {
  queue.push_back(MSG{nullptr, WM_QUIT, (WPARAM)code, 0, 0, {0, 0}});
}

// The left button, polled by the animation: a paced present of a frame not shown yet (a frame
// that a run's delay has shown already is not shown, nor waited for, again), the pending events,
// then the state; every other key answers 0.
// NOTE: the browser's list of functions that may sleep (web/sleepers.cmake) names it.
SHORT GetAsyncKeyState(int vkey) {
  if (vkey != VK_LBUTTON) return 0;
  if (changed()) user_present(true);
  be_pump(0);
  SHORT s = 0;
  return be_button(&s) ? s : user_button_state();
}

// The modifiers of the key message last taken.
SHORT GetKeyState(int vkey) {
  int bit = vkey == VK_SHIFT     ? ZMOD_SHIFT
            : vkey == VK_CONTROL ? ZMOD_CTRL
            : vkey == VK_MENU    ? ZMOD_ALT
                                 : 0;
  return (SHORT)((key_mods & bit) ? 0x8000 : 0);
}

// Half-open test: left and top inside, right and bottom outside.
BOOL PtInRect(const RECT* rc, POINT pt) {
  return rc && pt.x >= rc->left && pt.x < rc->right && pt.y >= rc->top && pt.y < rc->bottom;
}

// The one stock icon.
HICON LoadIconA(HINSTANCE, LPCSTR) {
  return &stock_icon;
}

// The one stock cursor.
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
  return &stock_cursor;
}

// The client area's context, usable again until it is released.
HDC GetDC(HWND hwnd) {
  if (!is_wnd(hwnd)) return nullptr;
  gdi_dc_set_valid(clientdc, true);
  return clientdc;
}

// Marks the client context released: it draws nothing until the next GetDC.
int ReleaseDC(HWND, HDC hdc) {
  if (hdc && hdc == clientdc) gdi_dc_set_valid(hdc, false);
  return 1;
}

// A left press: a press in the menu bar belongs to the bar, one in the client area is posted.
void user_press(int x, int y) {
  ++inputs;
  btn_down = btn_fresh = true;
  dirty = true;
  if (in_bar(x, y)) {
    menu_track = true;
    menubar_press(x, y);
  } else if (in_client(x, y)) {
    post(WM_LBUTTONDOWN, MK_LBUTTON, client_lp(x, y));
  }
}

// The release: it ends a click in the menu bar, or is posted when it lies in the client area.
void user_release(int x, int y) {
  ++inputs;
  btn_down = false;
  dirty = true;
  if (menu_track) {
    menu_track = false;
    int id = menubar_release(x, y);
    if (id) post(WM_COMMAND, (WPARAM)id, 0);
  } else if (in_client(x, y)) {
    post(WM_LBUTTONUP, 0, client_lp(x, y));
  }
}

// A move: the menu bar tracks it; in the client area it is posted unless the bar holds the press.
// NOTE: the mouse is not captured, so moves outside the client area are not delivered.
void user_move(int x, int y) {
  ++inputs;
  dirty = true;
  menubar_move(x, y);
  if (!menu_track && in_client(x, y))
    post(WM_MOUSEMOVE, btn_down ? (WPARAM)MK_LBUTTON : 0, client_lp(x, y));
}

// A key press: with Alt a mnemonic of the menu bar chooses its command, like a click; every
// other press is posted with its virtual-key code and its modifiers.
void user_key(int vk, int mods) {
  // The arrows repeat while held, as a desktop's keys do; letters act once per press.
  bool arrow = vk >= (int)VK_LEFT && vk <= (int)VK_DOWN;
  if ((mods & ZMOD_REPEAT) && !arrow) return;
  mods &= ~ZMOD_REPEAT;
  ++inputs;
  int id = (mods & ZMOD_ALT) ? menubar_mnemonic(vk) : 0;
  if (id) {
    post(WM_COMMAND, (WPARAM)id, 0);
    return;
  }
  if (!wnd.alive) return;
  queue.push_back(MSG{&wnd, WM_KEYDOWN, (WPARAM)vk, (LPARAM)mods, 0, {0, 0}});
}

// The menu bar follows Alt.
void user_mods(int mods) {
  menubar_alt(mods & ZMOD_ALT);
  dirty = true;
}

// The close box asks the window to close.
void user_close(void) {
  ++inputs;
  post(WM_CLOSE, 0, 0);
}

// The whole window's picture.
const zsurface* user_frame(void) {
  return &frame;
}

// Shows the frame, paced to the display's refresh when asked.
// NOTE: the browser's list of functions that may sleep (web/sleepers.cmake) names it.
void user_present(bool paced) {
  if (paced) be_wait_refresh(shown_at + be_refresh_ms());
  shown_at = be_now_ms();
  be_show(&frame);
  // What the back end drew into the frame on the way (a new layout) is shown too.
  dirty = false;
  shown_drawn = gdi_drawn();
}

// Lays the frame out anew and draws the bar and the client area's record again at the scale.
void user_layout(double f, int w, int h) {
  user_layout_in(f, w, h, nullptr, 0);
}

// The same, in the back end's pixels; a new scale is posted to the window as WM_DPICHANGED.
void user_layout_in(double f, int w, int h, uint32_t* px, int stride) {
  double was = scale;
  scale = std::clamp(f, 0.5, 4.0);
  if (scale != was && wnd.alive)
    PostMessageA(&wnd, WM_DPICHANGED, (WPARAM)(96 * scale + 0.5) * 0x10001, 0);
  want_w = w;
  want_h = h;
  own_px = px && w > 0 && h > 0 ? px : nullptr;
  own_stride = stride;
  layout();
  if (clientdc) gdi_dc_redraw(clientdc, &client, scale);
  menubar_scale(&bar, scale);
  dirty = true;
}

// The frame's scale.
double user_scale(void) {
  return scale;
}

// The bar takes the rows above its device height; the client area's pixel is found from its
// place in the frame. A point above the client area but below the bar lies in neither.
void user_point(int x, int y, int* wx, int* wy) {
  auto back = [](int v) { return (int)std::floor((v + 0.5) / scale); };
  if (y >= 0 && y < bar.h) {
    *wx = back(x);
    *wy = std::min(back(y), MENU_H - 1);
    return;
  }
  *wx = back(x - cx);
  *wy = back(y - cy);
  *wy = *wy >= 0 ? *wy + MENU_H : -1;
}

// The device position of the middle of the program's pixel (x, y) in window coordinates.
void user_device(int x, int y, int* dx, int* dy) {
  auto fwd = [](int v) { return (int)std::floor((v + 0.5) * scale); };
  if (y < MENU_H) {
    *dx = fwd(x);
    *dy = fwd(y);
    return;
  }
  *dx = cx + fwd(x);
  *dy = cy + fwd(y - MENU_H);
}

// The main window, or null while there is none.
HWND user_window(void) {
  return wnd.alive ? &wnd : nullptr;
}

// 0x8000 while the button is down, |0x0001 when pressed since the previous query (then cleared).
SHORT user_button_state(void) {
  SHORT s = (SHORT)((btn_down ? 0x8000 : 0) | (btn_fresh ? 0x0001 : 0));
  btn_fresh = false;
  return s;
}

// Back to the state before the first class: no class, window, message, button or menu bar.
void user_reset(void) {
  classes.clear();
  wnd = zwnd{};
  opened = false;
  shown_at = -1e9;
  queue.clear();
  btn_down = btn_fresh = menu_track = false;
  dirty = false;
  shown_drawn = gdi_drawn();
  key_mods = 0;
  menubar_reset();
  if (clientdc) gdi_dc_delete(clientdc);
  clientdc = nullptr;
  scale = 1;
  want_w = want_h = 0;
  own_px = nullptr;
  layout();
}
