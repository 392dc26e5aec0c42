// SPDX-License-Identifier: GPL-3.0-or-later
// page.test.mjs: the page's pictures against the native program: the first frame, "Get E and
// PSI", drags of both handles (at 1:1, in a smaller window, in the single file from disk, and in
// full screen), a drag released outside the canvas, the part of each frame put on the canvas
// against the whole frame, and a press on a picture scrolled part out of view.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvas, click, client, diff, drag, item, MENU_H, native, open, rows, settle, sleep, W} from
    './helper.mjs';

// The pixel (x, y) of a canvas picture as 0xRRGGBB.
function rgb(c, x, y) {
  return c.data.readUInt32BE((y * W + x) * 4) >>> 8;
}

test('the first frame shows the menu bar over the native start picture', async () => {
  const t = await open();
  try {
    const c = await canvas(t.page);
    const bar = new Map();
    for (let y = 0; y < MENU_H - 1; y++)
      for (let x = 0; x < W; x++) bar.set(rgb(c, x, y), (bar.get(rgb(c, x, y)) || 0) + 1);
    assert.ok(bar.get(0xF0F0F0) > W * 10, 'the bar is light grey');
    assert.ok([...bar.keys()].some((p) => p < 0x404040), 'the bar has dark text');
    for (let x = 0; x < W; x++) assert.equal(rgb(c, x, MENU_H - 1), 0xCCCCCC, 'the lower edge');
    const d = diff(client(c), native('').png);
    assert.equal(d.count, 0, `the client area at start: ${d.first}`);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

// The cases: where the page is opened, the viewport, and the drags in program coordinates.
const cases = [
  {name: 'served, 1:1', opts: {}},
  {name: 'from disk, the single file', opts: {file: true}},
  {name: 'served, in a smaller window', opts: {width: 800, height: 600}},
];
const width = [[580, 80], [570, 80], [560, 83], [552, 90]];
const height = [[740, 50], [741, 44], [745, 38], [760, 30]];

for (const k of cases) {
  test(`Get and drags of both handles equal the native program (${k.name})`, async () => {
    const t = await open(k.opts);
    try {
      // Program window coordinates to page coordinates, through the canvas's size on the page.
      const box = await t.page.$eval('#screen', (e) => e.getBoundingClientRect().toJSON());
      const sx = box.width / W, sy = box.height / 710;
      if (k.opts.width) assert.ok(sx < 1, 'the canvas is scaled down');
      const page = ([x, y]) => [(x + 0.5) * sx, (y + MENU_H + 0.5) * sy];
      const [gx, gy] = item('get');
      await click(t.page, ...page([gx, gy - MENU_H]));
      let d = diff(client(await canvas(t.page)), native('get').png);
      assert.equal(d.count, 0, `after Get: ${d.first}`);

      await drag(t.page, width.map(page));
      const moves = (pts) => pts.map(([x, y], i) => `${i ? 'move' : 'press'} ${x} ${y}`).join(' ');
      d = diff(client(await canvas(t.page)), native(`get ${moves(width)} release`).png);
      assert.equal(d.count, 0, `after the width drag: ${d.first}`);

      await drag(t.page, height.map(page));
      const both = `get ${moves(width)} release ${moves(height)} release`;
      d = diff(client(await canvas(t.page)), native(both).png);
      assert.equal(d.count, 0, `after the height drag: ${d.first}`);
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });
}

test('a drag released outside the canvas ends there', async () => {
  const t = await open({width: 1200, height: 900});
  try {
    await click(t.page, ...item('get'));
    // Out past the right edge and released there; a later move over the plot drags nothing.
    await drag(t.page, [[580, 100], [570, 100], [1100, 850]]);
    await t.page.mouse.move(500, 100);
    await t.page.mouse.move(450, 100);
    await settle(t.page);
    const c = client(await canvas(t.page));
    const d = diff(c, native('get press 580 80 move 570 80 release').png);
    assert.equal(d.count, 0, `the drag stopped at the last move inside: ${d.first}`);
    assert.ok(diff(rows(c, 0, 300), rows(native('get').png, 0, 300)).count > 0, 'it did move');
  } finally {
    await t.close();
  }
});

test('full screen shows the picture as large as it fits, crisp, and maps the pointer', async () => {
  const t = await open({width: 1300, height: 900});
  try {
    await t.page.click('#full');
    await t.page.waitForFunction(() => document.fullscreenElement !== null);
    await sleep(200);
    const s = Math.min(1300 / W, 900 / 710);
    const box = await t.page.$eval('#screen', (e) => e.getBoundingClientRect().toJSON());
    assert.equal(box.width, Math.floor(W * s));
    assert.equal(box.height, Math.floor(710 * s));
    assert.equal(await t.page.$eval('#screen', (e) => e.style.imageRendering), 'pixelated');
    assert.equal(await t.page.evaluate(() => document.activeElement.id), 'screen');
    const at = ([x, y]) => [box.x + (x + 0.5) * box.width / W, box.y + (y + 0.5) * box.height / 710];
    await click(t.page, ...at(item('get')));
    await drag(t.page, [[580, 100], [571, 100]].map(at));
    const d = diff(client(await canvas(t.page)), native('get press 580 80 move 571 80 release').png);
    assert.equal(d.count, 0, `Get and a drag in full screen: ${d.first}`);
    await t.page.evaluate(() => document.exitFullscreen());
    await t.page.waitForFunction(() => document.fullscreenElement === null);
    await sleep(200);
    const back = await t.page.$eval('#screen', (e) => e.getBoundingClientRect().toJSON());
    assert.deepEqual([back.x, back.y, back.width, back.height], [0, 0, W, 710], 'back at 1:1');
  } finally {
    await t.close();
  }
});

// Before the page's scripts: every put on the page's canvas is also put whole (the same image
// data from its corner, without the part the page asked for) on a canvas of the test's own,
// which then holds what putting every frame whole would have shown; the parts asked for are kept.
function shadowPuts() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  const shadow = document.createElement('canvas');
  window.zarnShadow = {canvas: shadow, parts: []};
  CanvasRenderingContext2D.prototype.putImageData = function (img, dx, dy, ...part) {
    put.call(this, img, dx, dy, ...part);
    if (this.canvas.id !== 'screen') return;
    if (shadow.width !== this.canvas.width || shadow.height !== this.canvas.height)
      [shadow.width, shadow.height] = [this.canvas.width, this.canvas.height];
    const whole = part.length ? [0, 0] : [dx, dy];
    put.call(shadow.getContext('2d'), img, ...whole);
    window.zarnShadow.parts.push(part.length ? part : [0, 0, img.width, img.height]);
  };
}

// The page's canvas and the shadow canvas: the pixels in which they differ, how many puts were
// of a part smaller than the frame, and how many puts there were.
async function againstWhole(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen'), s = window.zarnShadow;
    const a = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const b = s.canvas.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let differ = 0;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) differ++;
    const small = s.parts.filter(([, , w, h]) => w * h < c.width * c.height).length;
    return {differ, small, puts: s.parts.length, size: [s.canvas.width, c.width]};
  });
}

for (const [name, opts] of [['1:1', {}], ['DPR 2', {pin: false, dpr: 2, width: 1040, height: 710, room: true}],
                            ['DPR 1.5', {pin: false, dpr: 1.5, width: 1040, height: 710, room: true}]]) {
  test(`each frame's changed part put alone gives the canvas of every frame put whole (${name})`,
       async () => {
    const t = await open({...opts, init: shadowPuts});
    try {
      await click(t.page, ...item('get'));
      await drag(t.page, [[580, 100], [575, 100], [570, 102], [571, 102], [590, 101]]);
      await drag(t.page, [[740, 70], [740, 66], [741, 60], [741, 61]]);
      await t.page.focus('#screen');
      for (const k of ['ArrowLeft', 'ArrowLeft', 'ArrowUp', 'ArrowRight']) {
        await t.page.keyboard.press(k);
        await settle(t.page);
      }
      await t.page.mouse.click(...item('run'), {delay: 100});
      await sleep(300);
      await t.page.keyboard.press('Escape');
      await settle(t.page);
      const r = await againstWhole(t.page);
      assert.equal(r.size[0], r.size[1]);
      assert.ok(r.small >= 10, `frames put in part: ${r.small} of ${r.puts}`);
      assert.equal(r.differ, 0, `bytes that differ from the frames put whole: ${r.differ}`);
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });
}

test('a press on a picture scrolled part out of view acts where it lands, and scrolls nothing',
     async () => {
  const t = await open({height: 720});
  try {
    await click(t.page, ...item('get'));
    await t.page.focus('#full');
    await t.page.evaluate(() => window.scrollTo(0, 30));
    // The width handle's box, 30 px higher on the screen now.
    await drag(t.page, [[580, 70], [570, 70], [560, 73]]);
    assert.equal(await t.page.evaluate(() => window.scrollY), 30);
    const d = diff(client(await canvas(t.page)),
                   native('get press 580 80 move 570 80 move 560 83 release').png);
    assert.equal(d.count, 0, `the drag in the scrolled page: ${d.first}`);
  } finally {
    await t.close();
  }
});
