// SPDX-License-Identifier: GPL-3.0-or-later
// state.test.mjs: the state of the lesson an address carries: Copy link writes the speed as it
// is (or fit, for the shape it fits) and the link opens the same period, slow, fitted or fast; a
// link to the page opened from disk says it opens only on this computer; QUIT keeps the state
// for "Start again"; and an address's shape beyond what the picture draws is clamped, as the
// sliders are, and the clamp named.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {band, BROWSERS, click, heard, item, listen, listenFromLoad, open, settle, until,
        visit} from './helper.mjs';

// What a link is copied after (the speed buttons by id, 's' a step of the s slider), and the
// speed the link must write.
const speeds = [
  ['halved', ['slower'], /speed=0\.5(&|$)/],
  ['a quarter', ['slower', 'slower'], /speed=0\.25(&|$)/],
  ['fitted', ['fit'], /speed=fit(&|$)/],
  ['fitted, then halved', ['fit', 'slower'], /speed=0\.\d{8,}(&|$)/],
  ['fitted, then an s step', ['fit', 's'], /speed=0\.\d{8,}(&|$)/],
  ['eight times', ['faster', 'faster', 'faster'], /speed=8(&|$)/],
];

// The period, the speed shown and the band of the page once it waits.
async function shown(page) {
  const b = await band(page);
  const [T, speed] = await page.evaluate(() => [window.zarnState.info.period,
                                                document.getElementById('speed-value').textContent]);
  return {T, speed, b};
}

for (const browser of BROWSERS) {
  test(`${browser}: a copied link opens the same period, slow, fitted and fast`, async () => {
    const t = await open({browser});
    try {
      for (const [what, acts, written] of speeds) {
        await visit(t, '');
        await click(t.page, ...item('get'));
        for (const a of acts) {
          if (a === 's') {
            await t.page.focus('#s-slider');
            await t.page.keyboard.press('ArrowRight');
          } else {
            await t.page.click('#' + a);
          }
          await settle(t.page);
        }
        const was = await shown(t.page);
        await listen(t.page);
        await t.page.click('#copylink');
        await heard(t.page, /link to this state/);
        const url = await t.page.$eval('#link', (e) => e.value);
        assert.match(url, written, `${what}: ${url}`);
        await t.page.goto(url);
        await t.page.waitForFunction(() => window.zarnState && window.zarnState.firstFrame > 0);
        await until(t.page, 'i.solved');
        await t.page.waitForFunction((s) => document.getElementById('speed-value').textContent === s,
                                     {polling: 20}, was.speed);
        await settle(t.page);
        const now = await shown(t.page);
        assert.ok(Math.abs(now.T / was.T - 1) < 1e-12, `${what}: T ${now.T} for ${was.T}`);
        assert.deepEqual(now.b, was.b, what);
      }
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });

  test(`${browser}: QUIT keeps the state, and Start again opens it`, async () => {
    const t = await open({browser});
    try {
      await t.page.select('#preset', 'gaas');
      await until(t.page, 'i.solved && i.uu === 17.8177');
      await t.page.focus('#w-slider');
      await t.page.keyboard.press('ArrowRight');
      await settle(t.page);
      await t.page.click('#faster');
      await settle(t.page);
      await t.page.select('#units', 'electron');
      await settle(t.page);
      const was = await shown(t.page);
      const w = await t.page.$eval('#w-value', (e) => e.textContent);
      await t.page.evaluate(() => window.scrollTo(0, 0));
      await t.page.mouse.click(...item('quit'), {delay: 100});
      await t.page.waitForFunction(() => window.zarnState.ended);
      assert.match(await t.page.$eval('#status', (e) => e.textContent),
                   /Start again starts it again with datfil\/zarn\.beg as it was left: preset gaas/);
      assert.equal(await t.page.$eval('#w-value', (e) => e.textContent), w, 'w keeps its value');
      const q = new URLSearchParams(await t.page.evaluate(() => location.search));
      assert.deepEqual([q.get('preset'), q.get('units'), q.get('speed')], ['gaas', 'electron', '2']);
      await t.page.click('#again');
      await t.page.waitForFunction(() => window.zarnState.starts === 2);
      await until(t.page, 'i.solved');
      await t.page.waitForFunction((s) => document.getElementById('speed-value').textContent === s,
                                   {polling: 20}, was.speed);
      const now = await shown(t.page);
      assert.deepEqual(now, was);
      assert.deepEqual(await t.page.$$eval('#preset, #units', (es) => es.map((e) => e.value)),
                       ['gaas', 'electron']);
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });

  // Addresses that ask for a shape the picture cannot draw: each value is brought to the end of
  // its slider's range (the slider's own bound, read back from the page), and the note names it.
  test(`${browser}: an address's shape is clamped to what the picture draws, and the clamp named`,
       async () => {
    const t = await open({browser});
    try {
      const cases = [
        ['w=100&u=10', 'w', 'aria-valuemax', /w=100 to [\d.]+, the widest well the picture draws/],
        ['preset=gaas&w=5', 'w', 'aria-valuemax', /w=5 to [\d.]+, the widest well/],
        ['u=1e6', 'u', 'aria-valuemax',
         /u=1000000 to [\d.]+, the highest barrier the height handle reaches/],
        ['s=0', 's', 'aria-valuemin', /s=0 to [\d.]+, the thinnest barrier the width handle/],
      ];
      const key = {u: 'uu', w: 'ww', s: 'ss'};
      await listenFromLoad(t.page);
      for (const [query, k, bound, named] of cases) {
        await visit(t, query);
        await until(t.page, 'i.solved');
        await t.page.waitForFunction(() => !document.getElementById('addr-note').hidden);
        await settle(t.page);
        const i = await t.page.evaluate(() => window.zarnState.info);
        const edge = await t.page.$eval(`#${k}-slider`, (e, a) => Number(e.getAttribute(a)), bound);
        assert.equal(i[key[k]], edge, `${query}: ${k} at its slider's end`);
        assert.match(await t.page.$eval('#addr-note', (e) => e.textContent), named, query);
        assert.ok(!i.band.join(' ').includes('wider than the picture'), `${query}: ${i.band}`);
        await heard(t.page, /Brought within what the picture draws/);
        const said = await t.page.evaluate(() => window.heard.join(' '));
        assert.doesNotMatch(said, /from \. to \./, query);
      }
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });
}

test('a link copied from the page opened from disk says it opens only on this computer',
     async () => {
  const t = await open({file: true});
  try {
    await click(t.page, ...item('get'));
    await listen(t.page);
    await t.page.click('#copylink');
    await heard(t.page, /^The link to this state is .*file:\/\/.* It opens only on this computer/);
  } finally {
    await t.close();
  }
});
