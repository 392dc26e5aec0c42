// SPDX-License-Identifier: GPL-3.0-or-later
// choices.test.mjs: what a user does on the page is done as they meant it: choices made during a
// run end the run and are carried out in order, each said; the preset list walked with the arrow
// keys gives the student's own well back; every solve is said with its numbers; the tone stops
// whenever the run does not move; and the Run button, shown pressed during a run, ends it.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {band, BROWSERS, click, DEFAULT_PARAMS, heard, item, listen, nativeLesson as native, open,
        openParams, paramFile, settle, sleep, spoken, withLine} from './helper.mjs';

// The shipped parameter file with a run ten times longer, so that a busy machine cannot end it
// before the test has acted.
const LONG = withLine(6, DEFAULT_PARAMS.split('\n')[5].replace(/^\s*240\b/, '2400'));

// Opens the long run in the page, solved (its readout said), and starts the run.
async function running(t) {
  assert.equal(await openParams(t.page, paramFile(LONG)), 'started');
  await click(t.page, ...item('get'));
  await spoken(t.page, /E1 = /);
  await t.page.mouse.click(...item('run'), {delay: 100});
  await t.page.waitForFunction(() => window.zarnState.info && window.zarnState.info.step > 5);
}

// A regular expression that matches the text as it is.
const exactly = (s) => new RegExp(s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'));

// The pieces of the band that a solve changes and the live region must say: E1 and T.
async function numbers(page) {
  const b = (await band(page)).join(' ');
  return ['E1', 'T'].map((k) => new RegExp(`${k} = \\S+( [a-zA-Z]+)?`).exec(b)[0]);
}

// Before the page's scripts: the gain of every tone the page makes is kept as it is set
// (window.gains), the sound playing or not.
function wrapAudio() {
  const A = window.AudioContext;
  window.gains = [];
  window.AudioContext = class extends A {
    createGain() {
      const g = super.createGain(), set = g.gain.setTargetAtTime.bind(g.gain);
      g.gain.setTargetAtTime = (v, at, k) => {
        window.gains.push(v);
        return set(v, at, k);
      };
      return g;
    }
  };
}

for (const browser of BROWSERS) {
  test(`${browser}: choices during a run end it, then are carried out in order, each said`,
       async () => {
    const t = await open({browser});
    try {
      await running(t);
      await listen(t.page);
      await t.page.select('#preset', 'gaas');
      await t.page.select('#units', 'ammonia');
      await t.page.focus('#screen');
      await t.page.keyboard.press(']');
      await settle(t.page);
      assert.equal(await t.page.evaluate(() => window.zarnState.info.solved), 1);
      assert.deepEqual(await band(t.page), native('preset gaas units ammonia key ]').band);
      assert.deepEqual(await t.page.$$eval('#preset, #units', (es) => es.map((e) => e.value)),
                       ['gaas', 'ammonia']);
      const [e1] = await numbers(t.page);
      await heard(t.page, new RegExp(`Preset gaas\\..*Units ammonia \\(.*Well width w = .*` +
                                     exactly(e1).source)).catch(async (e) => {
        throw new Error(`heard ${await t.page.evaluate(() => window.heard)}: ${e}`);
      });
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });

  test(`${browser}: the preset list walked with the arrow keys gives the student's well back`,
       async () => {
    const t = await open({browser});
    try {
      await click(t.page, ...item('get'));
      await t.page.focus('#s-slider');
      for (let i = 0; i < 3; i++) await t.page.keyboard.press('ArrowRight');
      await settle(t.page);
      const mine = await band(t.page);
      const shape = (i) => [i.uu, i.ww, i.ss];
      const was = shape(await t.page.evaluate(() => window.zarnState.info));
      assert.notEqual(was[2], 0.2, 'the student\'s own s');
      const starts = await t.page.evaluate(() => window.zarnState.starts);
      await t.page.focus('#preset');
      for (const [k, name] of [['ArrowDown', 'electron'], ['ArrowDown', 'gaas'],
                               ['ArrowDown', 'ammonia']]) {
        await t.page.keyboard.press(k);
        await settle(t.page);
        assert.equal(await t.page.$eval('#preset', (e) => e.value), name);
      }
      assert.deepEqual(await band(t.page), native('preset ammonia').band, 'each taken at once');
      for (let i = 0; i < 3; i++) await t.page.keyboard.press('ArrowUp');
      await settle(t.page);
      assert.equal(await t.page.$eval('#preset', (e) => e.value), '', 'your well');
      assert.deepEqual(shape(await t.page.evaluate(() => window.zarnState.info)), was);
      // The numbers as they were, and a note that the file was as it was, so the well is back.
      const back = await band(t.page);
      assert.deepEqual(back.slice(0, mine.length), mine, 'the well as the student left it');
      assert.deepEqual(back.slice(mine.length),
                       ['datfil/zarn.beg is as it was: the well is back as it was left']);
      assert.equal(await t.page.evaluate(() => window.zarnState.starts), starts, 'no new start');
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });

  test(`${browser}: every solve is said with its numbers, as the sliders' are`, async () => {
    const t = await open({browser});
    try {
      await click(t.page, ...item('get'));
      const wider = async () => {
        await t.page.focus('#w-slider');
        await t.page.keyboard.press('ArrowRight');
      };
      const cases = [
        ['a preset', () => t.page.select('#preset', 'gaas'), /^Preset gaas\. Units gaas \(/],
        ['a unit system', () => t.page.select('#units', 'electron'), /^Units electron \(/],
        ['a width step on the slider', wider, /^Well width w = /],
        ['a width key on the picture', async () => {
          await t.page.focus('#screen');
          await t.page.keyboard.press('[');
        }, /^Well width w = /],
        ['a speed', () => t.page.click('#faster'), /^Speed \u00d72\. /],
        ['Get after a width change', async () => {
          await wider();
          await settle(t.page);
          await t.page.evaluate(() => window.scrollTo(0, 0));
          await click(t.page, ...item('get'));
        }, /^Well width w = 1\.000\b/],
      ];
      for (const [what, act, lead] of cases) {
        await listen(t.page);
        await act();
        await settle(t.page);
        const [e1, tt] = await numbers(t.page);
        await heard(t.page, new RegExp(lead.source + '.*' + exactly(e1).source + '.*' +
                                       exactly(tt).source)).catch(async (e) => {
          throw new Error(`${what}: heard ${await t.page.evaluate(() => window.heard)}: ${e}`);
        });
      }
    } finally {
      await t.close();
    }
  });

  test(`${browser}: the tone stops in a hidden tab and after QUIT`, async () => {
    const t = await open({browser, init: wrapAudio});
    try {
      await t.page.click('#sound');
      await t.page.evaluate(() => window.scrollTo(0, 0));
      await running(t);
      const tone = (on) => t.page.waitForFunction((v) => window.zarnState.tone.playing === v &&
                                                       window.gains.at(-1) === (v ? 0.08 : 0),
                                                  {polling: 20, timeout: 5000}, on);
      await tone(true);
      const other = await t.browser.newPage();
      await other.bringToFront();
      await tone(false);
      await t.page.bringToFront();
      await tone(true);
      await t.page.keyboard.down('Alt');
      await t.page.keyboard.press('q');
      await t.page.keyboard.up('Alt');
      await t.page.waitForFunction(() => window.zarnState.ended);
      await tone(false);
      const n = await t.page.evaluate(() => window.gains.length);
      await sleep(1000);
      const after = await t.page.evaluate((k) => window.gains.slice(k), n);
      assert.ok(after.every((g) => g === 0), `silent after QUIT: ${after}`);
    } finally {
      await t.close();
    }
  });

  test(`${browser}: Run, shown pressed during a run, ends the run when chosen again`, async () => {
    const t = await open({browser});
    try {
      await running(t);
      const pressed = () => t.page.$eval('#commands button:nth-child(2)',
                                         (e) => e.getAttribute('aria-pressed'));
      assert.equal(await t.page.$eval('#commands button:nth-child(2)', (e) => e.textContent),
                   'Run Time Dependence');
      assert.equal(await pressed(), 'true');
      await t.page.click('#commands button:nth-child(2)');
      await settle(t.page);
      const step = await t.page.evaluate(() => window.zarnState.info.step);
      await sleep(300);
      assert.equal(await t.page.evaluate(() => window.zarnState.info.step), step, 'it ended');
      assert.ok(step < 2400);
      assert.equal(await pressed(), 'false');
    } finally {
      await t.close();
    }
  });
}

// A run whose frames stop coming (the display's refresh held back, as a frozen page holds it):
// the tone goes silent while the run stands.
test('the tone stops while the run stands still', async () => {
  const t = await open({init: wrapAudio});
  try {
    await t.page.click('#sound');
    await t.page.evaluate(() => window.scrollTo(0, 0));
    await running(t);
    await t.page.waitForFunction(() => window.zarnState.tone.playing, {polling: 20});
    await t.page.evaluate(() => {
      window.requestAnimationFrame = () => 0;
    });
    await t.page.waitForFunction(() => !window.zarnState.tone.playing && window.gains.at(-1) === 0,
                                 {polling: 20, timeout: 3000});
    assert.equal(await t.page.evaluate(() => window.zarnState.ended), false, 'the run stands');
  } finally {
    await t.close();
  }
});
