// SPDX-License-Identifier: GPL-3.0-or-later
// keys.test.mjs: keys reach the program while the canvas has focus (letters, Alt mnemonics of
// the menu bar) and do nothing else on the page; the canvas takes focus on load and on a click;
// QUIT leaves the last picture dimmed and "Start again" starts the program again, in the state it
// was left in.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {BROWSERS, canvas, click, client, crop, diff, item, MENU_H, native, open, settle, W} from
    './helper.mjs';

test('Alt with a mnemonic chooses its command, and the bar shows the mnemonics meanwhile', async () => {
  const t = await open();
  try {
    const bar = async () => crop(await canvas(t.page), 0, 0, W, MENU_H);
    const plain = await bar();
    await t.page.keyboard.down('Alt');
    await settle(t.page);
    assert.ok(diff(await bar(), plain).count > 0, 'the mnemonics are underlined');
    await t.page.keyboard.press('g');
    await t.page.keyboard.up('Alt');
    await settle(t.page);
    assert.equal(diff(await bar(), plain).count, 0, 'and no longer when Alt is let go');
    const d = diff(client(await canvas(t.page)), native('get').png);
    assert.equal(d.count, 0, `Alt+G is Get E and PSI: ${d.first}`);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('keys the program takes reach it and do not move the page', async () => {
  const t = await open({width: 1100, height: 400});
  try {
    assert.equal(await t.page.evaluate(() => document.activeElement.id), 'screen');
    await click(t.page, ...item('get'));
    // What the page's own handling of each key event left to the browser.
    await t.page.evaluate(() => {
      window.kept = [];
      window.addEventListener('keydown', (e) => window.kept.push([e.key, e.defaultPrevented]));
    });
    const keys = [['ArrowDown', 'DOWN'], ['ArrowRight', 'RIGHT'], ['ArrowRight', 'RIGHT'],
                  ['ArrowUp', 'UP'], ['ArrowLeft', 'LEFT'], ['Escape', 'ESC'], ['p', 'P']];
    for (const [key] of keys) {
      await t.page.keyboard.press(key);
      await settle(t.page);
    }
    await t.page.keyboard.press('Alt');
    await t.page.keyboard.down('Control');
    await t.page.keyboard.press('d');
    await t.page.keyboard.up('Control');
    await settle(t.page);
    const kept = await t.page.evaluate(() => window.kept);
    const taken = [...keys.map(([k]) => [k, true]), ['Alt', true], ['Control', false], ['d', false]];
    assert.deepEqual(kept, taken, 'the browser does nothing with the keys the program takes');
    assert.equal(await t.page.evaluate(() => window.scrollY), 0, 'the page did not scroll');
    const same = 'get ' + keys.map(([, k]) => `key ${k}`).join(' ');
    const d = diff(client(await canvas(t.page)), native(same).png);
    assert.equal(d.count, 0, `the keys did what they do natively: ${d.first}`);
    assert.ok(diff(client(await canvas(t.page)), native('get').png).count > 0, 'they did something');
  } finally {
    await t.close();
  }
});

test('a click on the canvas gives it the focus back', async () => {
  const t = await open();
  try {
    await t.page.focus('#full');
    assert.notEqual(await t.page.evaluate(() => document.activeElement.id), 'screen');
    // The focus scrolled the page to the button: back to the menu bar, which the click aims at.
    await t.page.evaluate(() => window.scrollTo(0, 0));
    await click(t.page, ...item('get'));
    assert.equal(await t.page.evaluate(() => document.activeElement.id), 'screen');
    await t.page.keyboard.press('s');
    await settle(t.page);
    const d = diff(client(await canvas(t.page)), native('get key S').png);
    assert.equal(d.count, 0, `S reached the program: ${d.first}`);
  } finally {
    await t.close();
  }
});

for (const browser of BROWSERS) {
test(`QUIT leaves the picture dimmed with Start again, which starts the program again (${browser})`, async () => {
  const t = await open({browser});
  try {
    await click(t.page, ...item('get'));
    const last = client(await canvas(t.page));
    await t.page.mouse.click(...item('quit'), {delay: 100});
    await t.page.waitForFunction(() => window.zarnState.ended);
    const status = await t.page.$eval('#status', (e) => e.textContent);
    assert.match(status, /program has ended/);
    assert.match(status, /Start again/);
    assert.equal(await t.page.$eval('#cover', (e) => e.hidden), false, 'the picture is dimmed');
    assert.equal(await t.page.evaluate(() => document.activeElement.textContent), 'Start again');
    assert.equal(diff(client(await canvas(t.page)), last).count, 0, 'the last picture stays');
    await t.page.mouse.click(...item('get'), {delay: 100});
    assert.equal(await t.page.$$eval('#commands button', (b) => b.every((e) => e.disabled)), true);
    assert.equal(diff(client(await canvas(t.page)), last).count, 0, 'nothing runs any more');
    await t.page.focus('#again');
    // NOTE: Firefox driven over WebDriver BiDi fires no click for Enter on a focused button.
    if (browser === 'firefox') await t.page.click('#again');
    else await t.page.keyboard.press('Enter');
    await t.page.waitForFunction(() => window.zarnState.starts === 2 && window.zarnState.idle &&
                                       window.zarnState.info.solved);
    await settle(t.page);
    assert.equal(await t.page.$eval('#cover', (e) => e.hidden), true);
    // The state it was left in, solved.
    let d = diff(client(await canvas(t.page)), native('get').png);
    assert.equal(d.count, 0, `started again: ${d.first}`);
    await click(t.page, ...item('get'));
    await t.page.keyboard.press('ArrowRight');
    await settle(t.page);
    d = diff(client(await canvas(t.page)), native('get key RIGHT').png);
    assert.equal(d.count, 0, `and it runs: ${d.first}`);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});
}

test("the menu's Alt+letters work with the focus anywhere on the page", async () => {
  const t = await open();
  try {
    await t.page.focus('#full');
    await t.page.keyboard.down('Alt');
    await t.page.keyboard.press('g');
    await t.page.keyboard.up('Alt');
    await settle(t.page);
    let d = diff(client(await canvas(t.page)), native('get').png);
    assert.equal(d.count, 0, `Alt+G from the Full screen button: ${d.first}`);
    await t.page.focus('#u-slider');
    await t.page.keyboard.press('ArrowUp');
    await t.page.keyboard.down('Alt');
    await t.page.keyboard.press('r');
    await t.page.keyboard.up('Alt');
    await settle(t.page);
    d = diff(client(await canvas(t.page)), native('get key UP run').png);
    assert.equal(d.count, 0, `Alt+R from a slider runs to the end: ${d.first}`);
    assert.equal(await t.page.evaluate(() => document.activeElement.id), 'u-slider');
  } finally {
    await t.close();
  }
});
