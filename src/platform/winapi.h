// SPDX-License-Identifier: GPL-3.0-or-later
// winapi.h: the window-system types, constants and operations the program calls, under the names
// the program uses. Written for this project; behind it stand our own software rasteriser, our
// own window and message layer, and either a real SDL2 window or a headless back end.
#pragma once
#include <cstdint>

#include "rect.h"

typedef int32_t LONG;
typedef uint32_t UINT;
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef int16_t SHORT;
typedef char CHAR;
typedef int BOOL;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uint32_t COLORREF; // 0x00bbggrr
typedef const char* LPCSTR;
typedef char* LPSTR;

typedef struct zwnd* HWND;
typedef struct zdc* HDC;
typedef struct zgdiobj* HGDIOBJ;
typedef HGDIOBJ HPEN;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HBRUSH;
typedef struct zinst* HINSTANCE;
typedef struct zmenu* HMENU;
typedef struct zicon* HICON;
typedef struct zicon* HCURSOR;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void* HANDLE;
typedef union _LARGE_INTEGER {
  int64_t QuadPart;
} LARGE_INTEGER;

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG;

enum { LF_FACESIZE = 32 };

typedef struct tagLOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfWeight;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA;

// Messages.
enum : UINT {
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_KEYDOWN = 0x0100,
  WM_COMMAND = 0x0111,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_DPICHANGED = 0x02E0, // the frame's scale changed: LOWORD(wParam) is 96 times the new one
};

// Mouse key flags, virtual keys, styles and stock objects.
enum : UINT {
  MK_LBUTTON = 0x0001,
  VK_LBUTTON = 0x01,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21, // Page Up
  VK_NEXT = 0x22,  // Page Down
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_F1 = 0x70,
  VK_OEM_2 = 0xBF, // / and ?
  VK_OEM_4 = 0xDB, // [ and {
  VK_OEM_6 = 0xDD, // ] and }
  VK_ADD = 0x6B,
  VK_SUBTRACT = 0x6D,
  VK_OEM_PLUS = 0xBB,
  VK_OEM_MINUS = 0xBD,
  VK_OEM_COMMA = 0xBC,  // , and <
  VK_OEM_PERIOD = 0xBE, // . and >
  PM_NOREMOVE = 0,
  PM_REMOVE = 1,
  QS_ALLINPUT = 0x04FF,
  WAIT_OBJECT_0 = 0,
  WAIT_TIMEOUT = 258,
  PS_SOLID = 0,
  TRANSPARENT = 1,
  OPAQUE = 2,
  BLACK_BRUSH = 4,
  CS_VREDRAW = 0x0001,
  CS_HREDRAW = 0x0002,
  SW_SHOWDEFAULT = 10,
};
const DWORD BLACKNESS = 0x00000042;
const DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
const DWORD WS_HSCROLL = 0x00100000;

// Stock icon and cursor identifiers, passed where a resource name is expected.
#define IDI_APPLICATION ((LPCSTR)(uintptr_t)32512)
#define IDC_ARROW ((LPCSTR)(uintptr_t)32512)

// Low and high 16 bits of a message parameter.
inline WORD LOWORD(uintptr_t v) {
  return (WORD)(v & 0xFFFF);
}
inline WORD HIWORD(uintptr_t v) {
  return (WORD)((v >> 16) & 0xFFFF);
}
// Packs two 16-bit values into a message parameter.
inline LPARAM MAKELPARAM(WORD lo, WORD hi) {
  return (LPARAM)(((DWORD)hi << 16) | lo);
}
// Packs red, green and blue into a COLORREF.
inline COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return (COLORREF)r | ((COLORREF)g << 8) | ((COLORREF)b << 16);
}

// --- window and messages (user) ---

// Registers a window class; returns non-zero on success.
WORD RegisterClassA(const WNDCLASSA* wc);
// Creates the one main window; WM_CREATE is handled before it returns.
HWND CreateWindowExA(DWORD exstyle, LPCSTR cls, LPCSTR title, DWORD style, int x, int y, int w,
                     int h, HWND parent, HMENU menu, HINSTANCE inst, void* param);
// Shows the window; returns whether it was visible before.
BOOL ShowWindow(HWND hwnd, int cmd);
// Paints the window at once.
BOOL UpdateWindow(HWND hwnd);
// Takes the next message, waiting for one; 0 when it is the quit message.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT first, UINT last);
// Places a message in the queue of the window's thread.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Keyboard translation (nothing to do here); returns 0.
BOOL TranslateMessage(const MSG* msg);
// Delivers the message to its window procedure and returns the procedure's result.
LRESULT DispatchMessageA(const MSG* msg);
// The default handling of a message.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Destroys the window: WM_DESTROY is sent to its procedure.
BOOL DestroyWindow(HWND hwnd);
// Posts the quit message with the given exit code.
void PostQuitMessage(int code);
// Takes a message in the range [first, last] (every one when both are 0) if there is one, without
// waiting; removes it with PM_REMOVE. 0 when there is none.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Waits until new input comes (a press, release, move or key, or a request to close) or ms
// milliseconds pass: WAIT_OBJECT_0 or WAIT_TIMEOUT. A frame drawn since the last one shown is shown
// on the way, at the next display refresh. There are no objects to wait for (count 0).
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL all, DWORD ms, DWORD mask);
// The clock in ticks of QueryPerformanceFrequency a second.
BOOL QueryPerformanceCounter(LARGE_INTEGER* t);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* f);
// State of a key or mouse button: 0x8000 while down, 0x0001 if pressed since the previous query.
SHORT GetAsyncKeyState(int vkey);
// State of VK_SHIFT, VK_CONTROL or VK_MENU when the key message last taken was pressed: 0x8000
// (negative) while it was held.
SHORT GetKeyState(int vkey);
// Non-zero when the point lies in the rectangle (left and top inclusive, right and bottom not).
BOOL PtInRect(const RECT* rc, POINT pt);
// The stock icon of the system.
HICON LoadIconA(HINSTANCE inst, LPCSTR name);
// The stock cursor of the system.
HCURSOR LoadCursorA(HINSTANCE inst, LPCSTR name);
// The device context of the window's client area.
HDC GetDC(HWND hwnd);
// Gives the device context back; it draws nothing afterwards. Returns 1.
int ReleaseDC(HWND hwnd, HDC hdc);

// --- drawing (gdi) ---

// A stock drawing object, such as the black brush.
HGDIOBJ GetStockObject(int which);
// A pen of the given style, width and colour.
HPEN CreatePen(int style, int width, COLORREF color);
// A brush of one colour.
HBRUSH CreateSolidBrush(COLORREF color);
// A font made from the description.
HFONT CreateFontIndirectA(const LOGFONTA* lf);
// Frees a pen, font or brush; returns non-zero on success.
BOOL DeleteObject(HGDIOBJ obj);
// Selects a pen or font into the context; returns the one it replaces.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
// Sets the background mode of text; returns the previous mode.
int SetBkMode(HDC hdc, int mode);
// Sets the text colour; returns the previous one.
COLORREF SetTextColor(HDC hdc, COLORREF color);
// Paints a rectangle of the given size with a raster operation (BLACKNESS).
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
// Sets the current position, returning the previous one in old when it is not null.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old);
// Turns the n points from the program's coordinates into the device's pixels, at the context's
// scale.
BOOL LPtoDP(HDC hdc, POINT* pts, int n);
// Draws a line from the current position to (x, y), end point left out, and moves there.
BOOL LineTo(HDC hdc, int x, int y);
// Fills the rectangle [left, right) x [top, bottom) with the brush.
int FillRect(HDC hdc, const RECT* rc, HBRUSH brush);
// Draws a rectangle: outline in the current pen, inside in the brush (white).
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
// The byte of a text that stands for the superscript minus, U+207B ("cm" SUPMINUS "\xB9" is
// cm^-1 raised): a C1 control code, which no Latin-1 text holds.
// NOTE: not of the classic system, whose texts are in a code page: these are Latin-1 and it.
#define SUPMINUS "\x8F"
// The character a byte of a text stands for: Latin-1, and SUPMINUS the superscript minus.
inline uint32_t textchar(unsigned char c) {
  return c == (unsigned char)SUPMINUS[0] ? 0x207B : c;
}
// Writes text with the top-left of its cell at (x, y) in the current font and text colour.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int len);

// Width and height of the text in the current font.
typedef struct tagSIZE {
  LONG cx, cy;
} SIZE;
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int len, SIZE* size);

// NOTE: not calls of the classic system, whose windows paint again what is uncovered: keeps what
// the context has drawn so far (one picture at a time), and puts it back, drawn again exactly as
// it was over whatever was drawn since, forgetting it then. 0 for a context that keeps no record
// of its drawing, and for a restore with nothing kept.
BOOL SaveDCPicture(HDC hdc);
BOOL RestoreDCPicture(HDC hdc);

// NOTE: not a call of the classic system, which has no one-call picture export: writes what the
// context shows as a new PNG file; on failure returns 0 with the reason in err, and errno EEXIST
// when a file of that name is there.
BOOL SaveDCPngA(HDC hdc, LPCSTR path, char* err, int errlen);

// NOTE: not a call of the classic system: the program's start, called by main before the display
// is opened, with the command line's arguments (argv[1..argc-1]); -1 to go on to WinMain, else
// the status main exits with.
int zarnstart(int argc, char** argv);
// The program's entry point, called by main.
int WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmdline, int show);

// --- resources ---

// One command of a menu bar.
typedef struct tagMENUITEMRES {
  WORD id;
  LPCSTR text;
  char mnemonic; // Alt with this letter chooses the item; its first place in the text is
                 // underlined while Alt is held (0: none)
} MENUITEMRES;

// A menu resource: the commands placed directly on a menu bar, left to right.
typedef struct tagMENURES {
  LPCSTR name;
  const MENUITEMRES* items;
  int nitems;
} MENURES;

// The program's menu resources, as the resource compiler would have linked them; the table ends
// with an entry whose name is null. Every program that links the window layer defines it.
extern const MENURES menures[];

// What a page reads of the program for its own elements, as JSON: the shape, levels, run and
// handles (PAGESTATE, the drag boxes moved down by menuh rows into the page's frame), what the
// picture shows with each state's nodes and shares (PAGEPICTURE), the lesson's controls
// (PAGELESSON), and the names of the presets and of the unit systems (PAGELISTS, which may be
// read before the program starts). The program defines it; the text is kept until the next call
// for the same what; null for another what.
enum { PAGESTATE, PAGEPICTURE, PAGELESSON, PAGELISTS };
const char* zarnpagestate(int what, int menuh);
// What a page or the window says of the program to someone who does not see the picture, as
// JSON, composed from zarnpagestate's texts (the same menuh): the sliders' names, the readout
// band as read aloud, what is said when a run starts, the lesson changes or the Re/Im panel is
// shown, the description of the picture, the message of a refused file, the list of keys and
// whether it is shown, and where the focus ring goes for the controls that have no place of
// their own. The program defines it; the text is kept until the next call.
const char* zarnpagesay(int menuh);
// The handles' reach for a well width ww and a barrier half-width ss with the scales read, as
// JSON: the height handle's U (umin, umax), the width keys' w (wmin, wmax at ss) and the width
// handle's s (smin, smax at ww); null where the file's scales map nothing.
const char* zarnpagereach(double ww, double ss);
// Sets the speed of runs to f (clamped as the speed keys clamp it), as a page's address asks for
// it, before the program starts.
void zarnpagespeed(double f);
// Shows the numbers in the unit system of that name, as the page's choice of it asks while the
// program waits: the readout and the charts are drawn again, to be shown when it next wakes. -1
// for a name no system has.
int zarnpageunits(const char* name);
// Sets the shape the preset chosen before the program starts is first solved in, as a page's
// address asks for it (NaN for a value the preset's file keeps); the preset's own shape stays
// its file's, so the readout calls the shape reshaped and Get goes back to the file's.
void zarnpageshape(double uu, double ww, double ss);
