// SPDX-License-Identifier: GPL-3.0-or-later
// commands.test.mjs: every command of the picture reachable without its keys: the page's buttons
// for S, D and P (the panel's change said, the description following it), a run shown on the Run
// button and said as it starts, the file in use named in the live region (also after a reload),
// the page's single-letter keys only on the picture and the controls, an error of the program
// ending it with a message and Start again, and a U slider whose range holds the file's U.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {BROWSERS, canvas, click, client, decodePng, diff, item, native, open, openParams,
        paramFile, settle, sleep, spoken, tempdir, withLine} from './helper.mjs';

// Presses a button of the page by its text, with the pointer as a person does.
async function press(page, text) {
  const b = await page.waitForSelector(`::-p-text(${text})`);
  await b.click({delay: 50});
  await settle(page);
}

test('Save picture and Save samples download as S and D do', async () => {
  const dir = tempdir();
  const t = await open({downloads: dir});
  try {
    await click(t.page, ...item('get'));
    const shown = client(await canvas(t.page));
    await press(t.page, 'Save picture');
    await press(t.page, 'Save samples');
    const names = await t.downloads.wait(2);
    assert.deepEqual(names.sort(), ['zarn-001.png', 'zarn-002.csv']);
    const png = decodePng(fs.readFileSync(path.join(dir, 'zarn-001.png')));
    assert.equal(diff(png, shown).count, 0, 'the PNG is the picture as it was shown');
    const n = native('get key S key D');
    assert.equal(fs.readFileSync(path.join(dir, 'zarn-002.csv'), 'latin1'),
                 fs.readFileSync(path.join(n.dir, 'zarn-002.csv'), 'latin1'));
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

for (const browser of BROWSERS) {
  test(`the Re/Im panel button shows the panel, says so, and the description tells its curves (${browser})`,
       async () => {
    const t = await open({browser});
    try {
      await click(t.page, ...item('get'));
      const pressed = () => t.page.$eval('#panel', (e) => e.getAttribute('aria-pressed'));
      assert.equal(await pressed(), 'false');
      await t.page.$eval('#panel', (e) => e.click());
      await settle(t.page);
      assert.match(await spoken(t.page, /Re\/Im panel is shown/), /yellow .*real part.*green/);
      assert.equal(await pressed(), 'true');
      assert.match(await t.page.$eval('#desc', (e) => e.textContent), /Re\/Im panel is shown/);
      const d = diff(client(await canvas(t.page)), native('get key P').png);
      assert.equal(d.count, 0, `the picture as after P: ${d.first}`);
      await t.page.$eval('#panel', (e) => e.click());
      await settle(t.page);
      await spoken(t.page, /Re\/Im panel is hidden/);
      assert.equal(await pressed(), 'false');
      assert.doesNotMatch(await t.page.$eval('#desc', (e) => e.textContent), /Re\/Im panel/);
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });
}

test('a run is said as it starts and shown on the Run button until it ends', async () => {
  const t = await open();
  try {
    await click(t.page, ...item('get'));
    const run = () => t.page.$$eval('#commands button', (bs) =>
      bs.find((b) => /^Run/.test(b.textContent)).getAttribute('aria-pressed'));
    await t.page.mouse.click(...item('run'), {delay: 100});
    await spoken(t.page, /particle starts in the right-hand well; Esc ends the run/);
    assert.equal(await run(), 'true');
    await t.page.keyboard.press('Escape');
    await settle(t.page);
    assert.equal(await run(), 'false');
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('the live region names the opened file, not the shipped one, also after a reload', async () => {
  const t = await open();
  try {
    const params = withLine(2, '6.0 1.2 0.1 0.8 1.6 1.6 2.4     uu0 ww0 ss0 el[0] eu[0] el[1] eu[1]');
    assert.equal(await openParams(t.page, paramFile(params, 'mine.beg')), 'started');
    for (let i = 0; i < 2; i++) {
      const said = await spoken(t.page, /mine\.beg|zarn\.beg/);
      assert.match(said, /mine\.beg is read/);
      assert.doesNotMatch(said, /datfil\/zarn\.beg/);
      await t.page.reload();
      await t.page.waitForFunction(() => window.zarnState.firstFrame > 0 && window.zarnState.idle);
    }
  } finally {
    await t.close();
  }
});

test('? and I act on the picture and the controls, not with the focus elsewhere', async () => {
  const t = await open();
  try {
    const open_ = () => t.page.$eval('#keylist', (e) => e.open);
    // The description's text: a place a reader's focus can be, outside the controls.
    await t.page.$eval('#about-h', (e) => {
      e.tabIndex = -1;
      e.focus();
    });
    await t.page.keyboard.press('?');
    await t.page.keyboard.press('i');
    await sleep(300);
    assert.equal(await open_(), false, '? with the focus on the text');
    assert.doesNotMatch(await t.page.$eval('#status', (e) => e.textContent), /frame of a run/);
    await t.page.focus('#full');
    await t.page.keyboard.press('i');
    await spoken(t.page, /No frame of a run is on the picture/);
    await t.page.focus('#screen');
    await t.page.keyboard.press('?');
    assert.equal(await open_(), true, '? on the picture');
  } finally {
    await t.close();
  }
});

// Before the page's scripts: once window.zarnBreak is set, a put on the canvas fails, as an error
// inside the program would.
function breakable() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...a) {
    if (window.zarnBreak) throw new Error('broken on purpose');
    return put.apply(this, a);
  };
}

test('an error inside the program ends it with a message and Start again', async () => {
  const t = await open({init: breakable});
  try {
    await t.page.evaluate(() => {
      window.zarnBreak = true;
    });
    await t.page.mouse.click(...item('get'), {delay: 100});
    const said = await spoken(t.page, /stopped on an error/);
    assert.match(said, /broken on purpose/);
    assert.match(said, /Start again starts it again/);
    assert.equal(await t.page.$eval('#cover', (e) => e.hidden), false);
    assert.match(await t.page.$eval('#crash', (e) => e.textContent), /stopped on an error/);
    // The lesson's controls are off with the page's own.
    assert.deepEqual(await t.page.$$eval('#preset, #units, #faster', (es) => es.map((e) => e.disabled)),
                     [true, true, true]);
    await t.page.evaluate(() => {
      window.zarnBreak = false;
    });
    await t.page.click('#again');
    await t.page.waitForFunction(() => window.zarnState.starts === 2 && window.zarnState.idle);
    await click(t.page, ...item('get'));
    const d = diff(client(await canvas(t.page)), native('get').png);
    assert.equal(d.count, 0, `started again: ${d.first}`);
    assert.equal(await t.page.$eval('#cover', (e) => e.hidden), true);
  } finally {
    await t.close();
  }
});

test("a file's U beyond the handle's reach lies inside the U slider's range", async () => {
  const t = await open();
  try {
    const params = withLine(2, '-10.0 1.0 0.2 -12 -11 -11 -10   uu0 ww0 ss0 el[0] eu[0] el[1] eu[1]');
    assert.equal(await openParams(t.page, paramFile(params, 'low.beg')), 'started');
    await click(t.page, ...item('get'));
    const [v, lo, hi] = await t.page.$eval('#u-slider', (e) =>
      ['aria-valuenow', 'aria-valuemin', 'aria-valuemax'].map((a) => Number(e.getAttribute(a))));
    assert.ok(lo <= v && v <= hi, `U = ${v} in ${lo}..${hi}`);
    assert.equal(v, -10);
  } finally {
    await t.close();
  }
});
