// SPDX-License-Identifier: GPL-3.0-or-later
// zarnweb.js: the imports of the browser back end (web.h). Each hands on to the page's object for
// this run of the program, Module.zarnPage (page.js), which holds the canvas, the queue of input
// events and the downloads.
mergeInto(LibraryManager.library, {
  // Sizes the canvas; hands the page the numbers its events carry.
  zw_open: function (w, h, codes) {
    Module.zarnPage.open(w, h, JSON.parse(UTF8ToString(codes)));
  },
  // The canvas's size in device pixels (0 x 0: the picture pinned at 1:1).
  zw_size: function (wh) {
    var s = Module.zarnPage.device();
    HEAP32[wh >> 2] = s[0];
    HEAP32[(wh >> 2) + 1] = s[1];
  },
  // Draws a glyph with the page's copy of the font: its box into box[0..4], the number of its
  // coverage bytes (kept for zw_glyph_take), or -1.
  zw_glyph: function (emx, emy, bold, code, box) {
    var g = Module.zarnPage.glyph(emx, emy, bold, code);
    if (!g) return -1;
    for (var i = 0; i < 5; i++) HEAP32[(box >> 2) + i] = g.box[i];
    Module.zarnGlyph = g.cov;
    return g.cov.length;
  },
  // Copies the last glyph's coverage.
  zw_glyph_take: function (cov) {
    HEAPU8.set(Module.zarnGlyph, cov);
  },
  // Shows rectangles of the frame (RGBA pixels) on the canvas; 0 when the page needs the whole.
  zw_show: function (rgba, fw, fh, parts, n) {
    var px = HEAPU8.subarray(rgba, rgba + fw * fh * 4);
    return Module.zarnPage.show(px, fw, fh, HEAP32.slice(parts >> 2, (parts >> 2) + 4 * n)) ? 1 : 0;
  },
  // Sleeps until an event is queued or ms have passed (-1: no time limit).
  zw_wait: function (ms) {
    return Asyncify.handleSleep(function (wake) {
      Module.zarnPage.sleep(ms, wake);
    });
  },
  // Sleeps until the next display refresh.
  zw_refresh: function () {
    return Asyncify.handleSleep(function (wake) {
      Module.zarnPage.refresh(wake);
    });
  },
  // Takes the oldest event: its kind and two values into ev[0..2]; the kind, or 0 for none.
  zw_event: function (ev) {
    var e = Module.zarnPage.next();
    if (!e) return 0;
    HEAP32[ev >> 2] = e[0];
    HEAP32[(ev >> 2) + 1] = e[1];
    HEAP32[(ev >> 2) + 2] = e[2];
    return e[0];
  },
  // Milliseconds since the page started.
  zw_now: function () {
    return performance.now();
  },
  // Offers new files of the program for download.
  zw_offer: function () {
    Module.zarnPage.offer(FS);
  },
  // Encodes RGBA pixels as PNG and writes the file; 0, or -1.
  zw_png: function (rgba, w, h, path) {
    return Module.zarnPage.png(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h,
                               UTF8ToString(path), FS);
  },
  // The program has ended.
  zw_ended: function () {
    Module.zarnPage.ended();
  },
});
