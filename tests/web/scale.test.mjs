// SPDX-License-Identifier: GPL-3.0-or-later
// scale.test.mjs: the page at the screen's own resolution. The canvas fills the window, less the
// rows of commands and sliders below it, with a backing store of its box times devicePixelRatio,
// and the program draws at that scale: equal to
// the native picture at 1, and close to the native `scale F` picture at 1.5, 2 and 3 (the text
// there is the browser's drawing of the same font); a drag at DPR 2 gives the trace of the same
// drag at DPR 1; a resize or a change of DPR during a run is followed while the run goes on.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {below, canvas, click, crop, diff, drag, H, item, native, open, openParams, paramFile,
        settle, tempdir, traceParams, W, withLine, DEFAULT_PARAMS} from './helper.mjs';

// How far the page's picture may lie from the native one at a scale other than 1: at most 1 % of
// its pixels differ at all, and at most 0.2 % by more than 64 of 255 in a colour (glyphs drawn by
// another rasteriser, in the same places); at scale 1 none differs.
function close(page, nat) {
  assert.deepEqual([page.w, page.h], [nat.w, nat.h], 'the same size');
  let any = 0, far = 0;
  for (let i = 0; i < nat.w * nat.h; i++) {
    let d = 0;
    for (let k = 0; k < 3; k++) d = Math.max(d, Math.abs(page.data[i * 4 + k] - nat.data[i * 4 + k]));
    if (d) any++;
    if (d > 64) far++;
  }
  return {any: any / (nat.w * nat.h), far: far / (nat.w * nat.h)};
}

// The canvas's backing store, its box on the page and the window's room for it: its height less
// the rows that stay on screen below the picture, unless the page lays them out beside it (a
// window as low as a phone's held sideways).
const sizes = async (page) => {
  const rows = await below(page);
  return page.evaluate((rows) => {
    const c = document.getElementById('screen'), b = c.getBoundingClientRect();
    const side = matchMedia('(orientation: landscape) and (max-height: 500px)').matches;
    return {w: c.width, h: c.height, bw: b.width, bh: b.height, dpr: window.devicePixelRatio,
            aw: document.documentElement.clientWidth, ah: window.innerHeight - (side ? 0 : rows)};
  }, rows);
};

// The device size fit() gives: the largest picture the window holds, times devicePixelRatio,
// its edges rounded within the window.
function fitted(s) {
  const k = Math.min(Math.max(Math.min(s.aw / W, s.ah / H) * s.dpr, 0.5), 4);
  const edge = (n, room) => Math.max(Math.min(Math.round(n * k), Math.floor(room * s.dpr + 1e-6)),
                                     Math.round(n * 0.5));
  return [edge(W, s.aw), edge(H, s.ah)];
}

// The canvas below the menu bar against the native picture of Get at scale f: at most 1.2 % of
// the pixels differ, and at most 0.3 % by more than 64; the comparison.
// NOTE: away from scale 1 the page's glyphs come from the browser's renderer, whose shading of
// an edge differs from FreeType's by a level or two of coverage: in white text, as the numbers a
// class reads are, such a difference is twice what it is in grey (0.99 % and 0.25 % at 1.5).
async function likeNative(page, f) {
  const c = await canvas(page), n = native(`get scale ${f}`).png;
  const m = close(crop(c, 0, 20 * f, c.w, c.h), n);
  assert.ok(m.any <= 0.012 && m.far <= 0.003,
            `${(100 * m.any).toFixed(3)} % of the pixels differ, ${(100 * m.far).toFixed(3)} % ` +
            'by more than 64');
  return m;
}

// A viewport of 1040 CSS pixels by 710 and the rows below the picture holds the picture at one
// CSS pixel a picture pixel, so the program draws at exactly devicePixelRatio.
for (const f of [1, 1.5, 2, 3]) {
  test(`at DPR ${f} the backing store is the box times ${f} and Get equals native scale ${f}`,
       async () => {
    const t = await open({pin: false, dpr: f, width: 1040, height: 710, room: true});
    try {
      const s = await sizes(t.page);
      assert.deepEqual([s.w, s.h], [Math.round(W * f), H * f], 'the backing store');
      assert.ok(Math.abs(s.bw * f - s.w) < 0.1 && s.bh === H, 'the box in CSS pixels');
      await click(t.page, ...item('get'));
      const m = await likeNative(t.page, f);
      if (f === 1) assert.equal(m.any, 0, 'identical at 1');
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });
}

// A window moved to a screen of twice the resolution after the first picture (its width changed
// by a pixel, which leaves the scale at 2): the frame then has another size and lies elsewhere in
// the program's memory, and the canvas shows the picture drawn at the new scale, not the one of
// the old size.
test('after a change of DPR the canvas shows the picture at the new scale', async () => {
  const t = await open({pin: false, dpr: 1, width: 1040, height: 710, room: true});
  try {
    await click(t.page, ...item('get'));
    await t.page.setViewport({width: 1041, height: 710 + await below(t.page),
                              deviceScaleFactor: 2});
    await t.page.waitForFunction((w) => document.getElementById('screen').width === w,
                                 {polling: 50}, Math.round(W * 2));
    await settle(t.page);
    await likeNative(t.page, 2);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

// Windows and screens: the box is the largest the window holds (not only up to 1:1), and the
// backing store is the box in device pixels.
const windows = [
  {name: 'a large window', width: 1700, height: 1000, dpr: 1},
  {name: 'a large window at DPR 1.5', width: 1400, height: 900, dpr: 1.5},
  {name: 'a 700 x 500 window', width: 700, height: 500, dpr: 1},
  {name: 'a 700 x 500 window at DPR 2', width: 700, height: 500, dpr: 2},
  {name: 'a phone held sideways', width: 844, height: 390, dpr: 3, touch: true},
];
for (const k of windows) {
  test(`in ${k.name} the canvas fills the window at the screen's resolution`, async () => {
    const t = await open({pin: false, ...k});
    try {
      const s = await sizes(t.page), want = fitted(s);
      assert.deepEqual([s.w, s.h], want, 'the backing store');
      assert.ok(Math.abs(s.bw * s.dpr - s.w) < 0.1 && Math.abs(s.bh * s.dpr - s.h) < 0.1,
                `the box ${s.bw} x ${s.bh} times ${s.dpr} is the backing store ${s.w} x ${s.h}`);
      assert.ok(s.bh >= Math.min(s.ah, s.aw * H / W) - 1, 'as tall as the window holds it');
      assert.ok(s.w > W * s.dpr * 0.5, 'drawn at its own scale');
    } finally {
      await t.close();
    }
  });
}

// A window of 1100 x 800 at DPR 1: the picture, the commands and the three sliders are on screen
// together, and a slider taking the focus scrolls nothing away.
test('in a 1100 x 800 window the picture and the sliders are on screen together', async () => {
  const t = await open({pin: false, width: 1100, height: 800});
  try {
    await click(t.page, ...item('get'));
    const boxes = () => t.page.evaluate(() => ['screen', 's-slider', 'u-slider', 'w-slider']
      .map((id) => document.getElementById(id).getBoundingClientRect().toJSON()));
    for (const b of await boxes())
      assert.ok(b.top >= 0 && b.bottom <= 800 && b.right <= 1100, JSON.stringify(b));
    const s = await sizes(t.page);
    assert.ok(s.bw >= 1007 * 0.9, `the picture nearly as large as at 1:1: ${s.bw}`);
    for (const id of ['s-slider', 'u-slider', 'w-slider']) {
      await t.page.focus('#' + id);
      await t.page.keyboard.press('ArrowRight');
      await settle(t.page);
      assert.equal(await t.page.evaluate(() => window.scrollY), 0, id);
    }
  } finally {
    await t.close();
  }
});

// Drags the width handle in the page at a DPR (CSS pixels are the program's at 1040 x 710) with
// the trace on, through points between pixels (two device pixels to a CSS pixel at DPR 2); the
// trace.
async function dragTrace(dpr) {
  const dir = tempdir();
  const t = await open({pin: false, dpr, width: 1040, height: 710, room: true, downloads: dir});
  try {
    assert.equal(await openParams(t.page, paramFile(traceParams())), 'started');
    assert.equal((await sizes(t.page)).w, W * dpr);
    await click(t.page, ...item('get'));
    await drag(t.page, [[580.25, 100.5], [575.75, 101.25], [563.5, 104.75], [552.75, 110.5]]);
    await t.page.click('#trace');
    assert.deepEqual(await t.downloads.wait(1), ['zarn.out']);
    return fs.readFileSync(path.join(dir, 'zarn.out'), 'latin1');
  } finally {
    await t.close();
  }
}

test('a drag at DPR 2 gives the trace of the same drag at DPR 1 and of the native program',
     async () => {
  const one = await dragTrace(1), two = await dragTrace(2);
  assert.match(one, /ZARNMN after call zarneps/);
  assert.equal(two, one);
  const n = native('get press 580 80 move 575 81 move 563 84 move 552 90 release', traceParams());
  assert.equal(one, fs.readFileSync(path.join(n.dir, 'zarn.out'), 'latin1'));
});

test('a change of DPR and a resize during a run are followed while it goes on', async () => {
  const t = await open({pin: false, dpr: 1, width: 1040, height: 710});
  try {
    // A run ten times longer, so that a busy machine cannot end it first.
    const long = withLine(6, DEFAULT_PARAMS.split('\n')[5].replace(/^\s*240\b/, '2400'));
    assert.equal(await openParams(t.page, paramFile(long)), 'started');
    await click(t.page, ...item('get'));
    await t.page.mouse.click(...item('run'), {delay: 100});
    await t.page.waitForFunction(() => window.zarnState.info && window.zarnState.info.step > 5);
    for (const v of [{width: 1040, height: 710, deviceScaleFactor: 2},
                     {width: 800, height: 600, deviceScaleFactor: 2},
                     {width: 1200, height: 900, deviceScaleFactor: 1}]) {
      // The frames shown when the page had the event of the new window (a resize, or a change
      // of devicePixelRatio), and when the canvas first had another size, counted as they come
      // (not at a display refresh, which a busy machine delays).
      await t.page.evaluate(() => {
        const c = document.getElementById('screen'), s = window.zarnState;
        const p = window.probe = {seen: -1, done: -1};
        const seen = () => {
          if (p.seen < 0) p.seen = s.frames.length;
        };
        window.addEventListener('resize', seen, {once: true});
        matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
            .addEventListener('change', seen, {once: true});
        new MutationObserver((_, o) => {
          if (p.done >= 0) return;
          seen();
          p.done = s.frames.length;
          o.disconnect();
        }).observe(c, {attributes: true, attributeFilter: ['width', 'height']});
      });
      await t.page.setViewport(v);
      await t.page.waitForFunction(() => window.probe.done >= 0, {polling: 50});
      const p = await t.page.evaluate(() => window.probe);
      const step = await t.page.evaluate(() => window.zarnState.info.step);
      assert.deepEqual((({w, h}) => [w, h])(await sizes(t.page)), fitted(await sizes(t.page)));
      // NOTE: how many frames the new size takes depends on how busy the machine is (the frames
      // on their way when the event came): only that it comes during the run is tested.
      assert.ok(p.seen >= 0 && p.done >= p.seen, `the event at frame ${p.seen}, the size at ${p.done}`);
      await t.page.waitForFunction((k) => window.zarnState.info.step > k + 3, {}, step);
      const st = await t.page.evaluate(() => window.zarnState);
      assert.ok(!st.ended && !st.idle, 'the run goes on');
    }
    await t.page.keyboard.press('Escape');
    await settle(t.page);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});
