// SPDX-License-Identifier: GPL-3.0-or-later
// web.h: what the browser back end asks of the page's script (zarnweb.js). The page holds the
// canvas, queues the browser's input events and offers the program's files for download.
#pragma once
#include <cstdint>

#include "gdi/gdi.h"

extern "C" {
// Sizes the canvas to w x h pixels, and hands the page the numbers its events carry (web_codes).
void zw_open(int w, int h, const char* codes);
// The canvas's size in device pixels (its box times devicePixelRatio) into wh; 0 x 0 while the
// picture is pinned at 1:1.
void zw_size(int32_t wh[2]);
// Draws the character code with the page's copy of the font (bold or regular) at an em of emx x
// emy pixels: its left, top, width, height and advance into box, and the number of coverage bytes
// (w x h, top row first) that zw_glyph_take then copies; -1 when the page cannot draw it.
int zw_glyph(double emx, double emy, int bold, int code, int32_t box[5]);
void zw_glyph_take(uint8_t* cov);
// Shows n rectangles (x, y, w, h in parts) of a frame of fw x fh pixels, RGBA bytes, top row
// first (the whole frame), on the canvas; 0 when the canvas does not hold the frame shown before
// and the page needs the whole frame (one rectangle of fw x fh at 0, 0, which it always takes).
int zw_show(const uint8_t* rgba, int fw, int fh, const int32_t* parts, int n);
// Sleeps until an input event is queued, at most ms milliseconds (-1: without end).
void zw_wait(int ms);
// Sleeps until the browser's next display refresh.
void zw_refresh(void);
// Takes the oldest queued event into ev (kind, then two values); its kind, 0 when there is none.
int zw_event(int32_t ev[3]);
// Milliseconds since the page started, with a fraction.
double zw_now(void);
// Offers the files the program has written since the last call for download.
void zw_offer(void);
// Encodes w x h RGBA pixels as PNG with the browser's encoder and writes them to path in the
// program's file system; 0, or -1 when it could not.
int zw_png(const uint8_t* rgba, int w, int h, const char* path);
// Says on the page that the program has ended.
void zw_ended(void);

// What the page reads of the program (webread.cpp), each a JSON text valid until the next call:
// the menu bar's commands with their mnemonics and the centres of their items; the state the
// page's controls show, what the description of the picture says after a solve and the lesson's
// controls, as the program writes them (zarnpagestate).
const char* zw_menu(void);
const char* zw_state(void);
const char* zw_picture(void);
const char* zw_lesson(void);
// What is said of the program to someone who does not see the picture (zarnpagesay).
const char* zw_say(void);
// The names of the presets and the unit systems, which the page reads before the program starts.
const char* zw_lists(void);
// The handles' reach for a shape (zarnpagereach), the speed of runs set (zarnpagespeed), the
// unit system chosen by its name (zarnpageunits) and the shape a preset is first solved in
// (zarnpageshape).
const char* zw_reach(double ww, double ss);
void zw_speed(double f);
int zw_units(const char* name);
void zw_shape(double uu, double ww, double ss);
// The program's window coordinates of the canvas's device pixel (x, y), as (x << 16) | (y &
// 0xFFFF).
int zw_point(int x, int y);
}

// The kinds of event zw_event gives.
// ZE_SIZE gives the canvas's new size in device pixels.
enum { ZE_PRESS = 1, ZE_RELEASE, ZE_MOVE, ZE_KEY, ZE_MODS, ZE_SIZE };

// The numbers the page's events carry, by the names the page gives them, as a JSON text: the
// kinds, the modifier bits and the virtual-key codes of the keys that have no letter.
const char* web_codes(void);

// The w x h pixels of a surface from (x, y), their rows packed (RGBA bytes), in a buffer kept
// for the next call.
const uint8_t* web_rgba(const zsurface* s, int x, int y, int w, int h);
