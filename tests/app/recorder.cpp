// SPDX-License-Identifier: GPL-3.0-or-later
// recorder.cpp: the recording window system of recorder.h.
#include "recorder.h"

#include <algorithm>
#include <cstring>
#include <deque>

std::vector<rcall> rlog;
std::vector<MSG> rqueue;
long long rclock, rwake = -1;
SHORT rbutton;

namespace {
// A drawing object: a pen with its colour, a font with its face name, or the stock brush.
struct obj {
  int kind; // 1 pen, 2 font, 3 brush
  COLORREF color;
  std::string face;
};
// A handle is the address of an element here. Appending to a deque leaves the elements already
// there in place, so handles given out earlier stay valid while more objects are made; a vector
// would move them when it grows.
std::deque<obj> objs;
std::deque<MSG> posted;
// Index in rqueue of the next message to hand out; the test's list itself is not shortened.
size_t next;
WNDPROC proc;
bool quit;
int quitcode;
obj brush{3, 0, ""};

void rec(const char* op, std::vector<long long> a, std::string text = "") {
  rlog.push_back({op, std::move(a), std::move(text)});
}
} // namespace

// The registered window procedure is kept. Clearing objs ends the life of the pens, fonts and
// brushes made so far, so their handles must not be used after this; the stock brush lies outside
// objs and stays valid.
void rreset(void) {
  rlog.clear();
  rqueue.clear();
  objs.clear();
  posted.clear();
  next = 0;
  quit = false;
  quitcode = 0;
  rclock = 0;
  rwake = -1;
  rbutton = 0;
}

int rcount(const std::string& op) {
  return (int)std::count_if(rlog.begin(), rlog.end(), [&](const rcall& c) { return c.op == op; });
}

WORD RegisterClassA(const WNDCLASSA* wc) {
  proc = wc->lpfnWndProc;
  return 1;
}
// WM_CREATE reaches the procedure before the handle is returned, so RegisterClassA must have run
// first.
HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                     void*) {
  HWND h = (HWND)&proc;
  proc(h, WM_CREATE, 0, 0);
  return h;
}
BOOL ShowWindow(HWND, int) {
  return 0;
}
BOOL UpdateWindow(HWND) {
  return 1;
}
BOOL PostMessageA(HWND h, UINT m, WPARAM w, LPARAM l) {
  posted.push_back({h, m, w, l, 0, {0, 0}});
  return 1;
}
// Posted messages go first, then the test's list, then WM_QUIT, so a message loop ends by itself
// once the list is used up. After a quit the rest of the list is dropped: if the first of two
// listed messages leads to PostQuitMessage(3), the next call gives WM_QUIT with wParam 3 and
// returns 0.
BOOL GetMessageA(MSG* msg, HWND, UINT, UINT) {
  if (!posted.empty()) {
    *msg = posted.front();
    posted.pop_front();
  } else if (!quit && next < rqueue.size()) {
    *msg = rqueue[next++];
    msg->hwnd = (HWND)&proc;
  } else {
    *msg = {nullptr, WM_QUIT, (WPARAM)quitcode, 0, 0, {0, 0}};
  }
  return msg->message != WM_QUIT;
}
BOOL TranslateMessage(const MSG*) {
  return 0;
}
LRESULT DispatchMessageA(const MSG* m) {
  return proc(m->hwnd, m->message, m->wParam, m->lParam);
}
BOOL DestroyWindow(HWND h) {
  // Logged before WM_DESTROY is sent, so whatever the handler records comes after it.
  rec("DestroyWindow", {});
  proc(h, WM_DESTROY, 0, 0);
  return 1;
}
LRESULT DefWindowProcA(HWND h, UINT m, WPARAM, LPARAM) {
  if (m == WM_CLOSE) DestroyWindow(h);
  return 0;
}
void PostQuitMessage(int code) {
  rec("PostQuitMessage", {code});
  posted.push_back({nullptr, WM_QUIT, (WPARAM)code, 0, 0, {0, 0}});
  // The posted WM_QUIT can be taken only once; the flag and the code make GetMessageA go on
  // answering WM_QUIT with the same code afterwards.
  quit = true;
  quitcode = code;
}
// The fresh-press bit is answered once.
SHORT GetAsyncKeyState(int) {
  SHORT s = rbutton;
  // Only bit 0 is cleared, so a held button still shows: 0x8001 is answered first, then 0x8000.
  rbutton = (SHORT)(rbutton & ~1);
  return s;
}
// The fake clock moves to the end of the wait, or to the input when it comes first.
DWORD MsgWaitForMultipleObjects(DWORD, const HANDLE*, BOOL, DWORD ms, DWORD) {
  rec("Wait", {ms});
  long long end = rclock + 1000LL * ms;
  // With the clock at 5000 and a wait of 20 ms the end is 25000. Input at 12000 moves the clock to
  // 12000; input at 3000 is already past, and max keeps the clock at 5000 so that it never runs
  // back.
  if (rwake >= 0 && rwake <= end) {
    rclock = std::max(rclock, rwake);
    rwake = -1;
    return WAIT_OBJECT_0;
  }
  rclock = end;
  return WAIT_TIMEOUT;
}
BOOL QueryPerformanceCounter(LARGE_INTEGER* t) {
  t->QuadPart = rclock;
  return 1;
}
BOOL QueryPerformanceFrequency(LARGE_INTEGER* f) {
  // Ticks per second, which makes one tick the microsecond rclock counts in.
  f->QuadPart = 1000000;
  return 1;
}
SHORT GetKeyState(int) {
  return 0;
}
// Only messages the program posted itself can be peeked; the test's list waits for GetMessageA.
BOOL PeekMessageA(MSG* msg, HWND, UINT first, UINT last, UINT remove) {
  for (auto it = posted.begin(); it != posted.end(); ++it)
    if (it->message >= first && it->message <= last) {
      *msg = *it;
      // The erase invalidates the iterator, so the function must return at once.
      if (remove & PM_REMOVE) posted.erase(it);
      return 1;
    }
  return 0;
}
BOOL PtInRect(const RECT* r, POINT p) {
  return p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
HICON LoadIconA(HINSTANCE, LPCSTR) {
  return (HICON)&brush;
}
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
  return (HCURSOR)&brush;
}
HDC GetDC(HWND) {
  rec("GetDC", {});
  return (HDC)&objs;
}
int ReleaseDC(HWND, HDC) {
  rec("ReleaseDC", {});
  return 1;
}
HGDIOBJ GetStockObject(int) {
  return (HGDIOBJ)&brush;
}
HPEN CreatePen(int, int, COLORREF c) {
  objs.push_back({1, c, ""});
  return (HPEN)&objs.back();
}
HBRUSH CreateSolidBrush(COLORREF c) {
  objs.push_back({3, c, ""});
  return (HBRUSH)&objs.back();
}
HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  objs.push_back({2, 0, lf->lfFaceName});
  rec("CreateFont", {lf->lfHeight, lf->lfWidth, lf->lfWeight, lf->lfPitchAndFamily},
      lf->lfFaceName);
  return (HFONT)&objs.back();
}
BOOL DeleteObject(HGDIOBJ o) {
  const obj* p = (const obj*)o;
  // The object stays in objs until rreset, so its kind and colour can still be read here; a null
  // handle is logged as zeros.
  rec("DeleteObject", {p ? p->kind : 0, p ? (long long)p->color : 0}, p ? p->face : "");
  return 1;
}
// Selecting a brush leaves no entry. The result is null instead of the object selected before, and
// selecting that null again logs nothing.
HGDIOBJ SelectObject(HDC, HGDIOBJ o) {
  const obj* p = (const obj*)o;
  if (p && p->kind == 1) rec("Pen", {(long long)p->color});
  if (p && p->kind == 2) rec("Font", {}, p->face);
  return nullptr;
}
int SetBkMode(HDC, int mode) {
  rec("SetBkMode", {mode});
  return 0;
}
COLORREF SetTextColor(HDC, COLORREF c) {
  rec("Color", {(long long)c});
  return 0;
}
BOOL PatBlt(HDC, int x, int y, int w, int h, DWORD rop) {
  rec("PatBlt", {x, y, w, h, (long long)rop});
  return 1;
}
BOOL MoveToEx(HDC, int x, int y, POINT*) {
  rec("Move", {x, y});
  return 1;
}
BOOL LineTo(HDC, int x, int y) {
  rec("Line", {x, y});
  return 1;
}
// The recording window draws at scale 1: device pixels are the program's.
BOOL LPtoDP(HDC, POINT*, int) {
  return 1;
}
int FillRect(HDC, const RECT* rc, HBRUSH b) {
  const obj* p = (const obj*)b;
  // -1 marks a null brush, since 0 is the colour black.
  rec("Fill", {rc->left, rc->top, rc->right, rc->bottom, p ? (long long)p->color : -1});
  return 1;
}
BOOL Rectangle(HDC, int l, int t, int r, int b) {
  rec("Rect", {l, t, r, b});
  return 1;
}
BOOL TextOutA(HDC, int x, int y, LPCSTR text, int len) {
  rec("Text", {x, y}, std::string(text, (size_t)len));
  return 1;
}
BOOL GetTextExtentPoint32A(HDC, LPCSTR, int len, SIZE* size) {
  // Each character counts as 8 by 16 pixels whatever font is selected, so ten characters measure
  // 80.
  size->cx = 8 * len;
  size->cy = 16;
  return 1;
}
// Only the path is logged and success reported; no picture is written.
BOOL SaveDCPngA(HDC, LPCSTR path, char*, int) {
  rec("SavePng", {}, path);
  return 1;
}
BOOL SaveDCPicture(HDC) {
  rec("SavePicture", {});
  return 1;
}
BOOL RestoreDCPicture(HDC) {
  rec("RestorePicture", {});
  return 1;
}
