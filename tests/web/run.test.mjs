// run.test.mjs: "Run Time Dependence" in the page: the frames change, a run takes about nstp/60 s
// with a frame at each display refresh, a press held as a person holds it ends the run, and the
// next run goes on from there to the same last frame as the native program.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvas, click, client, crop, diff, item, native, open, settle, sleep} from './helper.mjs';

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
    // nstp = 200 steps at 60 a second: 3.3 s; the bounds leave room for a busy machine.
    assert.ok(secs > 2.8 && secs < 8, `the run took ${secs} s`);
    assert.ok(frames.length >= 200, `${frames.length} frames for 200 steps`);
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
    assert.ok(secs < 3.2, `the resumed run took ${secs} s, less than a whole one`);
    const d = diff(band(client(await canvas(t.page))), band(end));
    assert.equal(d.count, 0, `it ends on the native last frame: ${d.first}`);
  } finally {
    await t.close();
  }
});
