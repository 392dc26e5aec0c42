// SPDX-License-Identifier: GPL-3.0-or-later
// touch.test.mjs: the page on a phone held sideways or upright and a tablet held upright, with
// touch, and in a window as narrow as a phone's: it fits the width with no sideways scrolling, its
// controls and lists are at least 24 x 24 CSS px, a finger that lands beside a handle box drags
// that handle (and the drag follows the finger), one that lands far from both drags nothing (also
// after a handle was dragged), and no drag on the picture scrolls the page.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {arrows, canvas, client, diff, H, MENU_H, native, open, settle, W} from './helper.mjs';

// The page's scroll position and how far its content reaches past the viewport's width.
const place = (page) => page.evaluate(() => [window.scrollX, window.scrollY,
  document.documentElement.scrollWidth - document.documentElement.clientWidth]);

// Pinned at 1:1, and at the screen's resolution of a phone (DPR 3); a window 360 px wide at DPR
// 1, where the picture drawn at half its size is shown narrower still.
for (const [width, height, pin, dpr, touch] of [
  [844, 390, true, 1, true], [768, 1024, true, 1, true], [844, 390, false, 3, true],
  [768, 1024, false, 3, true], [360, 640, false, 1, true], [360, 640, false, 1, false]]) {
  const at = `${pin ? '' : ` at DPR ${dpr}`}${touch ? '' : ' without touch'}`;
  test(`at ${width} x ${height}${at} the page fits the width and its controls a finger`, async () => {
    const t = await open({width, height, touch, pin, dpr});
    try {
      assert.equal(await t.page.evaluate(() => window.innerWidth), width, 'laid out at the width');
      assert.deepEqual(await place(t.page), [0, 0, 0], 'no sideways scrolling');
      const small = await t.page.$$eval(
        'button:not([hidden]), [role=slider], a:not([hidden]), select',
        (els) => els.filter((e) => e.offsetParent !== null).map((e) => {
          const b = e.getBoundingClientRect();
          return [e.textContent || e.id, b.width, b.height];
        }).filter(([, w, h]) => w < 24 || h < 24));
      assert.deepEqual(small, [], 'every control is at least 24 x 24');
      if (width > 600) {
        assert.equal(await t.page.$eval('#turn', (e) => e.offsetParent !== null), false,
                     'no call to turn the phone');
      }
      const b = await t.page.$eval('#screen', (e) => e.getBoundingClientRect().toJSON());
      assert.ok(b.right <= width + 0.01, `the picture within the width: ${b.right}`);
    } finally {
      await t.close();
    }
  });
}

// "Get E and PSI" tapped, the page scrolled to its top: the program's state, the picture's box
// on the page and its scale.
async function solved(page) {
  await page.tap('#commands button');
  await settle(page);
  await page.evaluate(() => window.scrollTo(0, 0));
  const info = await page.evaluate(() => window.zarnState.info);
  const b = await page.$eval('#screen', (e) => e.getBoundingClientRect().toJSON());
  return {info, b, s: b.width / W};
}

test('a finger 10 CSS px beside the width handle drags it, and the page does not scroll', async () => {
  const t = await open({width: 844, height: 390, touch: true});
  try {
    const {info, b, s} = await solved(t.page);
    assert.ok(s < 1, 'the picture is scaled down');
    // Page coordinates to the program's window coordinates, as the page maps them.
    const prog = ([x, y]) => [Math.floor((x - b.x) / s), Math.floor((y - b.y) * H / b.height)];
    const [l, top, r, bottom] = info.box1;
    const cy = b.y + ((top + bottom) / 2) * b.height / H;
    const finger = [[b.x + r * s + 10, cy], [b.x + r * s - 5, cy + 3], [b.x + r * s - 25, cy - 9]];
    assert.ok(prog(finger[0])[0] >= r, 'the finger lands outside the box');
    await t.page.touchscreen.touchStart(...finger[0]);
    for (const p of finger.slice(1)) {
      await t.page.touchscreen.touchMove(...p);
      await settle(t.page);
    }
    await t.page.touchscreen.touchEnd();
    await settle(t.page);
    // The press goes to the box's centre and every move keeps the finger's offset from it.
    const c = [Math.floor((l + r) / 2), Math.floor((top + bottom) / 2)];
    const [fx, fy] = prog(finger[0]);
    const moves = finger.slice(1).map((p) => {
      const [x, y] = prog(p);
      return `move ${x + c[0] - fx} ${y + c[1] - fy - MENU_H}`;
    });
    const actions = `get press ${c[0]} ${c[1] - MENU_H} ${moves.join(' ')} release`;
    const d = diff(client(await canvas(t.page)), native(actions).png);
    assert.equal(d.count, 0, `the drag: ${d.first}`);
    assert.ok(diff(client(await canvas(t.page)), native('get').png).count > 0, 'it moved');
    assert.deepEqual(await place(t.page), [0, 0, 0], 'the page did not scroll');
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('a finger far from both handles drags nothing and scrolls nothing', async () => {
  const t = await open({width: 844, height: 390, touch: true});
  try {
    const {info, b, s} = await solved(t.page);
    const [, top, r, bottom] = info.box1;
    const y = b.y + ((top + bottom) / 2) * s;
    await t.page.touchscreen.touchStart(b.x + r * s + 14, y);
    await t.page.touchscreen.touchMove(b.x + r * s - 20, y - 40);
    await t.page.touchscreen.touchMove(b.x + r * s - 30, y - 80);
    await t.page.touchscreen.touchEnd();
    await settle(t.page);
    const d = diff(client(await canvas(t.page)), native('get').png);
    assert.equal(d.count, 0, `nothing moved: ${d.first}`);
    assert.deepEqual(await place(t.page), [0, 0, 0], 'the page did not scroll');
  } finally {
    await t.close();
  }
});

// A finger drags the height handle; a vertical swipe far from both handles afterwards moves
// neither (the program's last handle is not dragged by a press beside it).
test('a swipe away from the handles after a drag of one moves nothing', async () => {
  const t = await open({width: 844, height: 390, touch: true});
  try {
    const {info, b, s} = await solved(t.page);
    const [l, top, r, bottom] = info.box2;
    const at = (x, y) => [b.x + x * s, b.y + y * b.height / H];
    await t.page.touchscreen.touchStart(...at(r + 6, (top + bottom) / 2));
    await t.page.touchscreen.touchMove(...at(r + 6, (top + bottom) / 2 + 20));
    await settle(t.page);
    await t.page.touchscreen.touchEnd();
    await settle(t.page);
    const dragged = await t.page.evaluate(() => window.zarnState.info.uu);
    assert.notEqual(dragged, info.uu, 'the finger beside the height handle drags it');
    const before = await canvas(t.page);
    await t.page.touchscreen.touchStart(...at(100, 150));
    for (const y of [180, 220, 260]) {
      await t.page.touchscreen.touchMove(...at(100, y));
      await settle(t.page);
    }
    await t.page.touchscreen.touchEnd();
    await settle(t.page);
    assert.equal(await t.page.evaluate(() => window.zarnState.info.uu), dragged, 'U stays');
    const d = diff(client(await canvas(t.page)), client(before));
    assert.equal(d.count, 0, `nothing moved: ${d.first}`);
    assert.deepEqual(await place(t.page), [0, 0, 0], 'the page did not scroll');
  } finally {
    await t.close();
  }
});

test('a phone held upright is asked to turn', async () => {
  const t = await open({width: 390, height: 844, touch: true});
  try {
    assert.equal(await t.page.$eval('#turn', (e) => e.offsetParent !== null), true);
    assert.match(await t.page.$eval('#turn', (e) => e.textContent), /[Tt]urn the phone/);
    assert.deepEqual(await place(t.page), [0, 0, 0], 'and it fits the width');
  } finally {
    await t.close();
  }
});

test("a tap on a slider's track moves its handle there, in the arrows' steps", async () => {
  const t = await open({width: 844, height: 390, touch: true});
  try {
    await t.page.tap('#commands button');
    await settle(t.page);
    const before = await t.page.evaluate(() => window.zarnState.info);
    const b = await t.page.$eval('#u-slider', (e) => e.getBoundingClientRect().toJSON());
    await t.page.touchscreen.tap(b.x + b.width - 1, b.y + b.height / 2);
    await settle(t.page);
    const after = await t.page.evaluate(() => window.zarnState.info);
    assert.equal(after.uy, after.uy1, 'the height handle is at the top of its range');
    const up = before.uy - before.uy1;
    const keys = 'get' + arrows('UP', up);
    const d = diff(client(await canvas(t.page)), native(keys).png);
    assert.equal(d.count, 0, `as the arrows: ${d.first}`);
  } finally {
    await t.close();
  }
});
