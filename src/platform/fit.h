// SPDX-License-Identifier: GPL-3.0-or-later
// fit.h: the scale at which a back end shows the picture: the largest that fits the real window or
// the page's canvas, and the one the real window opens at on a desktop that scales its pixels.
#pragma once

// The smallest and largest scale of the picture.
const double FIT_MIN = 0.5, FIT_MAX = 4;

// The largest scale, from FIT_MIN to FIT_MAX, at which a picture fw wide and bh + ch tall (a bar
// over a client area, each edge scaled and rounded on its own) fits a ww x wh window; FIT_MIN
// when even that does not fit.
double fit_scale(int ww, int wh, int fw, int bh, int ch);
// The desktop's scale: GDK_SCALE when it is a number from 1 to FIT_MAX (1.25 and 1.5 too), else
// the display's dots per inch over 96 when it has them; at least 1.
double fit_desktop_scale(const char* gdk_scale, float dpi);
// The scale the window opens at: the desktop's, less where the picture would not fit the usable
// sw x sh of the screen (sw or sh 0: not known, then the desktop's).
double fit_open_scale(double desktop, int sw, int sh, int fw, int bh, int ch);
