// SPDX-License-Identifier: GPL-3.0-or-later
// scene.cpp: a small program in the real window, for the end-to-end test and for looking at the
// window layer. "Get E and PSI" draws axes, two curves, a handle box and labels; "Run Time
// Dependence" moves a bump until a fresh press; "Reset" erases; "QUIT" and the close box end it
// with status 0. A press in the client area marks the point, a drag draws.
#include <cmath>
#include <cstring>

#include "winapi.h"
#include "zarnmenu.h"

namespace {

HWND wnd;
HDC dc;
HPEN pens[4];
HFONT arial, symbol;
POINT last;

// A 20 x 10 bold font of that face.
HFONT make_font(const char* face) {
  LOGFONTA lf{};
  lf.lfHeight = 20;
  lf.lfWidth = 10;
  lf.lfWeight = 700;
  lf.lfPitchAndFamily = 0x22;
  strcpy(lf.lfFaceName, face);
  return CreateFontIndirectA(&lf);
}

// Writes the text in the font and colour at (x, y).
void label(HFONT f, COLORREF c, int x, int y, const char* text) {
  SelectObject(dc, f);
  SetTextColor(dc, c);
  TextOutA(dc, x, y, text, (int)strlen(text));
}

// Draws y = y0 - a*f(2*pi*n*t) over x in [40, 760] as one polyline in the pen.
void curve(HPEN pen, int y0, double a, double n, double (*f)(double)) {
  SelectObject(dc, pen);
  for (int x = 40; x <= 760; x += 4) {
    int y = y0 - (int)(a * f(2 * M_PI * n * (x - 40) / 720.0));
    if (x == 40)
      MoveToEx(dc, x, y, nullptr);
    else
      LineTo(dc, x, y);
  }
}

// The still picture: axes, a sine and a cosine, a handle box, labels in both fonts.
void draw_scene() {
  PatBlt(dc, 0, 0, 800, 600, BLACKNESS);
  SelectObject(dc, pens[3]);
  MoveToEx(dc, 40, 250, nullptr);
  LineTo(dc, 760, 250);
  MoveToEx(dc, 400, 60, nullptr);
  LineTo(dc, 400, 440);
  curve(pens[0], 250, 120, 2, std::sin);
  curve(pens[1], 250, 80, 1.5, std::cos);
  SelectObject(dc, pens[2]);
  Rectangle(dc, 575, 75, 585, 85);
  label(arial, RGB(255, 64, 64), 600, 70, "E1 = 0.8123");
  label(arial, RGB(64, 255, 64), 600, 100, "E2 = 0.8417");
  label(symbol, RGB(255, 255, 0), 50, 80, "Y");
  label(arial, RGB(255, 255, 0), 64, 90, "1");
  label(arial, RGB(128, 160, 255), 405, 55, "U");
  label(arial, RGB(200, 200, 200), 40, 460, "x  Gg Jj 0123456789 ()[]");
}

// A bump that moves across the band y 400..614, one frame per poll, until a fresh press.
void run() {
  for (int i = 0; i < 300; ++i) {
    if (GetAsyncKeyState(VK_LBUTTON) == (SHORT)0x8001) return;
    PatBlt(dc, 0, 480, 800, 134, BLACKNESS);
    int c = 40 + (i * 4) % 720;
    SelectObject(dc, pens[0]);
    MoveToEx(dc, 40, 600, nullptr);
    for (int x = 40; x <= 760; x += 2) {
      double d = (x - c) / 30.0;
      LineTo(dc, x, 600 - (int)(100 * std::exp(-d * d)));
    }
  }
}

// Releases everything and quits with code 0.
void shutdown() {
  ReleaseDC(wnd, dc);
  for (HPEN p : pens) DeleteObject(p);
  DeleteObject(arial);
  DeleteObject(symbol);
  PostQuitMessage(0);
}

// The window procedure of the scene.
LRESULT proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  wnd = hwnd;
  POINT p{LOWORD(lp), HIWORD(lp)};
  switch (msg) {
  case WM_CREATE:
    pens[0] = CreatePen(PS_SOLID, 1, RGB(255, 64, 64));
    pens[1] = CreatePen(PS_SOLID, 1, RGB(64, 255, 64));
    pens[2] = CreatePen(PS_SOLID, 1, RGB(255, 0, 255));
    pens[3] = CreatePen(PS_SOLID, 1, RGB(160, 160, 160));
    arial = make_font("Arial");
    symbol = make_font("Symbol");
    dc = GetDC(hwnd);
    SetBkMode(dc, TRANSPARENT);
    return 0;
  case WM_DESTROY:
    shutdown();
    return 0;
  case WM_COMMAND:
    if (LOWORD(wp) == IDM_GET) draw_scene();
    if (LOWORD(wp) == IDM_RUN) run();
    if (LOWORD(wp) == IDM_RESET) PatBlt(dc, 0, 0, 800, 600, BLACKNESS);
    if (LOWORD(wp) == IDM_QUIT) shutdown();
    return 0;
  case WM_LBUTTONDOWN:
    SelectObject(dc, pens[2]);
    MoveToEx(dc, p.x - 3, p.y, nullptr);
    LineTo(dc, p.x + 4, p.y);
    MoveToEx(dc, p.x, p.y - 3, nullptr);
    LineTo(dc, p.x, p.y + 4);
    last = p;
    return 0;
  case WM_MOUSEMOVE:
    if (!(wp & MK_LBUTTON)) return 0;
    SelectObject(dc, pens[1]);
    MoveToEx(dc, last.x, last.y, nullptr);
    LineTo(dc, p.x, p.y);
    last = p;
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

} // namespace

// The scene takes no options.
int zarnstart(int, char**) {
  return -1;
}

// Registers the class, creates and shows the window, and runs the message loop.
int WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = proc;
  wc.hInstance = inst;
  wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
  wc.lpszMenuName = "ZARN";
  wc.lpszClassName = "ZARN";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "ZARN", "Schroedinger solutions for double well",
                              WS_OVERLAPPEDWINDOW | WS_HSCROLL, 0, 0, 1023, 768, nullptr, nullptr,
                              inst, nullptr);
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return (int)msg.wParam;
}

// The scene has no page state: the window's accessibility finds nothing to say of it.
const char* zarnpagestate(int, int) {
  return nullptr;
}
const char* zarnpagesay(int) {
  return nullptr;
}
