// SPDX-License-Identifier: GPL-3.0-or-later
// zarnmn.cpp: the main window procedure: drawing objects, the five commands, the animation loop
// with its delay, the solve-and-draw cycle, and the shutdown.
#include "zarnunits.h"
#include "zarnmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

drawobj_t drawobj;
tdstate_t tdstate;
dragstate_t dragstate;

// The note that nothing is solved while the parameter file holds a refused value.
static void zarnrefused(void) {
  snprintf(readout.note, sizeof readout.note,
           "no level, state or run is drawn from a file with a refused value: mend the file");
  zarnread();
}

void zarneps(double uu, double ww, double ss) {
  trcline("ZARNEPS start kprlv= %d\n", kprlv);
  readout.note[0] = 0; // a note belongs to the picture it was written on
  // A new shape: the next run starts from the beginning, at time 0 whatever the speed.
  tdstate.istp = 0;
  zarnspeedzero();
  // NOTE: a shape read beside a refused value may be no well at all (w below 0, values left 0
  // after a failure), so nothing is solved or drawn from it.
  if (zarnerr[0]) {
    zarnrefused();
    return;
  }
  // The model solves the shape, with the splitting's points over the width handle's range (they
  // follow the height and the well width; a new s only moves the mark), then the plot draws it.
  double s0, s1;
  zarnwrange(ww, &s0, &s1);
  zarnsolution(uu, ww, ss, epsbias, s0, s1);
  zarnbox(uu, ww, ss, &dragstate.box1, &dragstate.box2);
  zarnplot(&eigsol, &dragstate.box1, &dragstate.box2);
  zarnsidechart();
  readout.ksolved = 1;
  frame = {};
  zarnmeasnew();
  zarnread();
  zarnchartnew();
}

// Fills a font description: height 20, width 10, bold, variable pitch swiss, the given face.
static void zarnfont(LOGFONTA* lf, const char* face) {
  memset(lf, 0, sizeof *lf);
  lf->lfHeight = 20;
  lf->lfWidth = 10;
  lf->lfWeight = 700;
  lf->lfPitchAndFamily = 0x22;
  strncpy(lf->lfFaceName, face, LF_FACESIZE - 1);
}

// Makes the six pens, the two fonts and the one device context.
static void zarncreate(HWND hwnd) {
  // The pens are made in the order the program has always made them: the two levels', the real
  // and the imaginary part's, then the potential's and the axes'. It changes no picture, but a
  // record of the window-system calls (the tests' recorder, a debugger) meets them in this order.
  static const int order[6] = {1, 2, 3, 4, 0, 5};
  for (int k : order) drawobj.pen[k] = CreatePen(PS_SOLID, 1, clrref[k]);
  drawobj.law = CreatePen(PS_SOLID, 1, LAWCLR);
  LOGFONTA lf;
  zarnfont(&lf, "Arial");
  drawobj.arial = CreateFontIndirectA(&lf);
  zarnfont(&lf, "Symbol");
  drawobj.symbol = CreateFontIndirectA(&lf);
  zarnfont(&lf, "Arial");
  lf.lfHeight = 16;
  lf.lfWidth = 0;
  drawobj.small = CreateFontIndirectA(&lf);
  drawobj.hdc = GetDC(hwnd);
  SetBkMode(drawobj.hdc, TRANSPARENT);
  zarnread();
  zarnpresetopen();
}

void zarnrestart(void) {
  zarninzero();
  zarnmodelzero();
  tdstate = {};
  dragstate = {};
  readout = {};
  zarnlessonzero();
}

LRESULT zarnquit(void) {
  ReleaseDC(hwndmain, drawobj.hdc);
  for (HPEN pen : drawobj.pen) DeleteObject(pen);
  DeleteObject(drawobj.law);
  DeleteObject(drawobj.arial);
  DeleteObject(drawobj.symbol);
  DeleteObject(drawobj.small);
  trcclose();
  PostQuitMessage(0);
  return 0;
}

void zarnget(void) {
  wellpar_t& w = wellpar;
  w.uu = w.uu0;
  w.ww = w.ww0;
  w.ss = w.ss0;
  trcline("ZARNMN before call zarneps: uu,ww,ss= %f %f %f\n", w.uu, w.ww, w.ss);
  zarneps(w.uu, w.ww, w.ss);
  trcline("ZARNMN after call zarneps\n");
  dragstate.ixlast = itrunc(zarnwhx(w.ww, w.ss));
}

// Before the first solve: notes that there is nothing to what yet (or, for a file with a refused
// value, that it must be mended) and returns true; false once a well is solved.
static bool zarnunsolved(const char* what) {
  if (readout.ksolved) return false;
  if (zarnerr[0]) {
    zarnrefused();
    return true;
  }
  snprintf(readout.note, sizeof readout.note,
           "nothing to %s yet: choose Get E and PSI (Alt+G) first", what);
  zarnread();
  return true;
}

// "Reset": solves the working shape again and rewinds the animation.
static void zarnreset(void) {
  if (zarnunsolved("reset")) return;
  zarneps(wellpar.uu, wellpar.ww, wellpar.ss);
}

// Notes that the run has reached its last step, so that choosing it again does not seem to do
// nothing, and how to see more of the motion. The share of the density in the left well crosses
// one half a quarter and three quarters of a period in, and a period is measured from two
// crossings: a run shorter than three quarters of the predicted period measures none, and the
// note says why instead.
static void zarnrunend(void) {
  char sp[40], t[96];
  int32_t n = plotpar.nstp;
  double tp = zarnperiod();
  zarnspeedtext(sp, sizeof sp);
  for (size_t k = strlen(sp); k > 0 && sp[k - 1] == ' ';) sp[--k] = 0;
  if (tp > 0 && zarnfollow() && 0.75 * tp > n) {
    zarnsteptext(t, sizeof t);
    snprintf(readout.note, sizeof readout.note,
             "%s%s%sa run of %d steps is under 3/4 of a period, T = %s steps: the share %s, and a "
             "measured period takes two crossings; + or F runs faster, a larger nstp "
             "(line 6 of the file) longer; Reset rewinds it",
             sp[0] ? "at " : "", sp, sp[0] ? " " : "", n, t,
             0.25 * tp > n ? "never crosses one half" : "crosses one half only once");
  } else {
    snprintf(readout.note, sizeof readout.note,
             "the run has reached its last step, %d: Reset and Run show it again; - runs it "
             "slower, + faster, and a larger nstp (line 6 of the file) longer",
             n);
  }
  zarnread();
}

// Notes why there is no run when the readout gives no period: a parity without a level below U,
// or a splitting not above its uncertainty, of which the motion of the density would be made.
static void zarnnorun(void) {
  const char* none = eigsol.find.kfound[0] == 2 && eigsol.find.kfound[1] == 2
                         ? "no even or odd level"
                     : eigsol.find.kfound[0] == 2 ? "no even level"
                     : eigsol.find.kfound[1] == 2 ? "no odd level"
                                                  : nullptr;
  if (none)
    snprintf(readout.note, sizeof readout.note,
             "no run: it needs both levels, and %s was found below U", none);
  else
    snprintf(readout.note, sizeof readout.note,
             "no run: dE is not above its uncertainty, so its period is not known (T = -)");
  zarnread();
}

// True when a menu command waits: Alt+S, Q, G or E, which end the run and are carried out after
// it. Alt+R is taken out of the queue: during a run it does nothing.
static bool zarnmenukey(void) {
  MSG m;
  while (PeekMessageA(&m, hwndmain, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) {
    if (LOWORD(m.wParam) != IDM_RUN) return true;
    PeekMessageA(&m, hwndmain, WM_COMMAND, WM_COMMAND, PM_REMOVE);
  }
  return false;
}

// The poll of a run step: a press of the left button since the last poll, Esc, a menu command
// or a request to close ends the run; so do N (a preset) and the keys of the list of keys, which
// act after it, as a menu command does. S, D, P, U (it changes only how the numbers are shown)
// and the speed keys act at once. Other keys wait in the queue for the end of the run, in their
// order, as do the keys behind one that ends it. True when the run must end. NOTE: the program's
// list of functions that may sleep (sleepers.cmake) names it.
static bool zarnpoll(void) {
  bool pressed = GetAsyncKeyState(VK_LBUTTON) & 0x0001, end = pressed;
  if (pressed) {
    // The press that ends the run is the run's: it selects no handle, and its moves drag
    // nothing until it is released.
    MSG m;
    PeekMessageA(&m, hwndmain, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE);
    dragstate.knodrag = 1;
  }
  MSG m, later[64];
  int nlater = 0;
  while (!pressed && nlater < 64 && PeekMessageA(&m, hwndmain, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
    WPARAM vk = m.wParam;
    if (end) {
      later[nlater++] = m;
    } else if (vk == VK_ESCAPE) {
      end = true;
    } else if (vk == 'S' || vk == 'D' || vk == 'P') {
      zarnkey(vk);
    } else if (zarnspeedkey(vk) || (vk == 'U' && zarnlessonkey(vk, GetKeyState(VK_SHIFT) < 0))) {
      continue;
    } else {
      later[nlater++] = m;
      end = vk == 'N' || zarnlistkey(vk);
    }
  }
  for (int i = 0; i < nlater; ++i)
    PostMessageA(later[i].hwnd, later[i].message, later[i].wParam, later[i].lParam);
  return end || zarnmenukey() || PeekMessageA(&m, hwndmain, WM_CLOSE, WM_CLOSE, PM_NOREMOVE);
}

// NOTE: the program's list of functions that may sleep (sleepers.cmake) names it.
int zarndel(int32_t ndel) {
  if (ndel <= 1) return 0;
  LARGE_INTEGER f, t0, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  // NOTE: 10 microseconds a count: what the 1000 sine evaluations a count of the busy delay
  // this replaces took, so that the shipped ndel of 10 looks as it did.
  double due = 0.5 * ndel * (ndel - 1.0) * 1e-5 * (double)f.QuadPart;
  for (;;) {
    QueryPerformanceCounter(&t);
    double left_ms = (due - (double)(t.QuadPart - t0.QuadPart)) * 1000.0 / (double)f.QuadPart;
    if (left_ms <= 0) return 0;
    DWORD ms = (DWORD)std::ceil(std::min(left_ms, 60000.0));
    if (MsgWaitForMultipleObjects(0, nullptr, 0, ms, QS_ALLINPUT) == WAIT_OBJECT_0 && zarnpoll())
      return 1;
  }
}

// "Run Time Dependence": draws the frames after istp up to nstp, ending early at the poll of a
// step (see zarnpoll); the interrupted step is not drawn, and the next run resumes after it.
// NOTE: the program's list of functions that may sleep (sleepers.cmake) names it.
static void zarnrun(void) {
  if (zarnunsolved("run")) return;
  if (zarnperiod() == 0) {
    zarnnorun();
    return;
  }
  if (plotpar.nstp > 0 && tdstate.istp >= plotpar.nstp) {
    zarnrunend();
    return;
  }
  tdstate.irun = 1;
  while (tdstate.irun > 0 && tdstate.istp < plotpar.nstp) {
    tdstate.istp = tdstate.istp + 1;
    if (zarnpoll()) return;
    if (tdstate.kpanel == 1) zarnpri(tdstate.istp);
    zarnpsq(tdstate.istp);
    zarnframe(tdstate.istp);
    double tc;
    bool crossed = zarnmeasadd(frame.step, frame.left, &tc);
    zarnread();
    zarnchart();
    if (crossed && zarnfollow()) zarnchcross(tc);
    // What ends the run during the delay ends it as the next step's poll would have.
    if (tdstate.istp < plotpar.nstp && zarndel(plotpar.ndel)) {
      tdstate.istp = tdstate.istp + 1;
      return;
    }
  }
  if (plotpar.nstp > 0 && tdstate.istp >= plotpar.nstp) zarnrunend();
}

// Carries out a menu command; the note of the last one goes first.
// NOTE: the program's list of functions that may sleep (sleepers.cmake) names it.
static void zarncommand(WORD id) {
  if (readout.note[0]) {
    readout.note[0] = 0;
    zarnread();
  }
  switch (id) {
  case IDM_GET:
    zarnget();
    break;
  case IDM_RUN:
    zarnrun();
    break;
  case IDM_STOP:
    tdstate.irun = 0;
    break;
  case IDM_RESET:
    zarnreset();
    break;
  case IDM_QUIT:
    zarnquit();
    break;
  default:
    break;
  }
}

// The main window's procedure: its creation and end, menu commands, the mouse and keys.
// NOTE: the program's list of functions that may sleep (sleepers.cmake) names it.
LRESULT zarnmn(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  hwndmain = hwnd;
  switch (msg) {
  case WM_CREATE:
    zarncreate(hwnd);
    return 0;
  case WM_DESTROY:
    return zarnquit();
  case WM_COMMAND:
    // A command chosen while the list of keys is shown closes it, and is carried out.
    zarnlistclose();
    zarncommand(LOWORD(wp));
    return 0;
  case WM_LBUTTONDOWN:
    // A press closes the list of keys and does nothing else: it selects no handle, and its
    // moves drag nothing until it is released.
    if (zarnlistclose()) {
      dragstate.knodrag = 1;
      return 0;
    }
    return zarnpress(lp);
  case WM_MOUSEMOVE:
    return tdstate.klist ? 0 : zarnmove(wp, lp);
  case WM_LBUTTONUP:
    dragstate.knodrag = 0;
    return 0;
  case WM_DPICHANGED:
    zarnrescale();
    return 0;
  case WM_KEYDOWN:
    // Any key closes the list of keys and does nothing else.
    if (zarnlistclose() || zarnkey(wp)) return 0;
    break;
  default:
    break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}
