// winmain.cpp: program entry and the main window.
#include "zarnwin.h"

HWND hwndmain;

// Reads the parameter file, opens the main window and hands it its messages until the quit.
// NOTE: the browser's list of functions that may sleep (web/sleepers.cmake) names it.
int WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmdline, int show) {
  (void)cmdline;
  if (prev == nullptr) {
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = zarnmn;
    wc.hInstance = inst;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszMenuName = "ZARN";
    wc.lpszClassName = "ZARN";
    RegisterClassA(&wc);
  }
  // The colours must be read before the window exists: its creation turns them into pens.
  zarnbeg();
  hwndmain = CreateWindowExA(0, "ZARN", "Schroedinger solutions for double well",
                             WS_OVERLAPPEDWINDOW | WS_HSCROLL, 0, 0, 1023, 768, nullptr, nullptr,
                             inst, nullptr);
  ShowWindow(hwndmain, show);
  UpdateWindow(hwndmain);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return (int)msg.wParam;
}
