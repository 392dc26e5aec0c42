// SPDX-License-Identifier: GPL-3.0-or-later
// run.test.mjs: "Run Time Dependence" in the page: the frames change, a run takes about nstp/60 s
// with a frame at each display refresh, a press held as a person holds it ends the run, and the
// next run goes on from there to the same last frame as the native program; S and Esc act
// during a run; the press that ends a run drags nothing.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {canvas, click, client, crop, decodePng, DEFAULT_PARAMS, diff, item, native, open, settle,
        sleep, tempdir} from './helper.mjs';

// Steps of a run in the shipped parameter file (line 6), and the seconds they take at 60 a second.
const nstp = Number(DEFAULT_PARAMS.split('\n')[5].trim().split(/\s+/)[0]);
const whole = nstp / 60;

// The density plot of the frame (client rows 400 to 614, left of the chart).
const band = (p) => crop(p, 0, 400, 800, 614);

test('a whole run takes about nstp/60 s and shows every step', async () => {
  const t = await open();
  try {
    await click(t.page, ...item('get'));
    const before = await t.page.evaluate(() => window.zarnState.frames.length);
    const t0 = Date.now();
    await t.page.mouse.click(...item('run'), {delay: 100});
    await sleep(1000);
    const a = band(client(await canvas(t.page)));
    await sleep(300);
    const b = band(client(await canvas(t.page)));
    assert.ok(diff(a, b).count > 0, 'the frames change during the run');
    await settle(t.page);
    const secs = (Date.now() - t0) / 1000;
    const frames = await t.page.evaluate((n) => window.zarnState.frames.slice(n), before);
    // The bounds leave room for a busy machine.
    assert.ok(secs > 0.85 * whole && secs < 2.5 * whole, `the run took ${secs} s for ${nstp} steps`);
    assert.ok(frames.length >= nstp, `${frames.length} frames for ${nstp} steps`);
    const d = diff(client(await canvas(t.page)), native('get run').png);
    assert.equal(d.count, 0, `the last frame: ${d.first}`);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('a press ends the run and the next run resumes', async () => {
  const t = await open();
  try {
    await click(t.page, ...item('get'));
    await t.page.mouse.click(...item('run'), {delay: 100});
    await sleep(800);
    await t.page.mouse.click(500, 300, {delay: 100});
    await settle(t.page);
    const stopped = client(await canvas(t.page));
    await sleep(300);
    assert.equal(diff(client(await canvas(t.page)), stopped).count, 0, 'nothing moves after it');
    const end = native('get run').png;
    assert.ok(diff(band(stopped), band(end)).count > 0, 'it ended before the last step');
    const t0 = Date.now();
    await t.page.mouse.click(...item('run'), {delay: 100});
    await settle(t.page);
    const secs = (Date.now() - t0) / 1000;
    assert.ok(secs < whole, `the resumed run took ${secs} s, less than a whole one`);
    const d = diff(band(client(await canvas(t.page))), band(end));
    assert.equal(d.count, 0, `it ends on the native last frame: ${d.first}`);
  } finally {
    await t.close();
  }
});

test('during a run S downloads the frame at once and Esc ends the run', async () => {
  const dir = tempdir();
  const t = await open({downloads: dir});
  try {
    await click(t.page, ...item('get'));
    await t.page.mouse.click(...item('run'), {delay: 100});
    await sleep(500);
    await t.page.keyboard.press('s');
    assert.deepEqual(await t.downloads.wait(1), ['zarn-001.png']);
    assert.equal(await t.page.evaluate(() => window.zarnState.idle), false, 'still running');
    await t.page.keyboard.press('Escape');
    await settle(t.page);
    const stopped = client(await canvas(t.page));
    assert.ok(diff(band(stopped), band(native('get run').png)).count > 0, 'Esc ended it early');
    const png = decodePng(fs.readFileSync(path.join(dir, 'zarn-001.png')));
    assert.ok(diff(band(png), band(native('get').png)).count > 0, 'the PNG shows a run frame');
  } finally {
    await t.close();
  }
});

test('the press that ends a run drags nothing, with a move before it and after it', async () => {
  const t = await open();
  try {
    await click(t.page, ...item('get'));
    await click(t.page, 740, 20 + 50); // selects the height handle
    await t.page.mouse.click(...item('run'), {delay: 100});
    await sleep(500);
    await t.page.mouse.move(740, 20 + 50);
    await t.page.mouse.down();
    await sleep(150);
    await t.page.mouse.move(740, 20 + 52);
    await t.page.mouse.up();
    await settle(t.page);
    // The stationary plot above the density band is the one of the file's well.
    const top = (p) => crop(p, 0, 0, 800, 390);
    const d = diff(top(client(await canvas(t.page))), top(native('get').png));
    assert.equal(d.count, 0, `the well was reshaped: ${d.first}`);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test("a command's button during a run ends the run and then acts, as a click on the menu bar", async () => {
  const t = await open();
  try {
    await click(t.page, ...item('get'));
    await t.page.mouse.click(...item('run'), {delay: 100});
    await t.page.waitForFunction(() => window.zarnState.info.step > 30);
    const t0 = Date.now();
    await t.page.click('#commands button:nth-child(4)');
    await settle(t.page);
    assert.ok(Date.now() - t0 < 1000 * whole / 2, 'the run ended at once');
    const info = await t.page.evaluate(() => window.zarnState.info);
    assert.equal(info.step, 0, 'Reset took the frame away');
    const d = diff(client(await canvas(t.page)), native('get reset').png);
    assert.equal(d.count, 0, `Reset after the run: ${d.first}`);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});
