// SPDX-License-Identifier: GPL-3.0-or-later
// lesson.test.mjs: the lesson's controls on the page drive the program as its own keys do (the
// preset and units selects, the speed buttons, the well width and the bias sliders, the chart
// switch, the lesson's keys on the canvas), the selects hold the program's own lists and a unit
// system is chosen by its name, the
// address opens the page in the state it carries and names a bad value, the link copied opens the
// same state, the tone follows a run, and the page stays free of axe's findings.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {axe, band, BROWSERS, canvas, click, client, DEFAULT_PARAMS, diff, heard, item, listen,
        listenFromLoad, native as shot, nativeLesson as native, open, openParams, paramFile,
        settle, sleep, until, visit, withLine} from './helper.mjs';

for (const browser of BROWSERS) {
  test(`${browser}: the preset and units selects give the program's readout`, async () => {
    const t = await open({browser});
    try {
      for (const [name, uu] of [['gaas', 17.8177], ['ammonia', 17.5118], ['electron', 10]]) {
        await listen(t.page);
        await t.page.select('#preset', name);
        await until(t.page, `i.solved && i.uu === ${uu}`);
        await heard(t.page, new RegExp(`^Preset ${name}\\. Units ${name} `));
        assert.deepEqual(await band(t.page), native(`preset ${name}`).band, name);
        assert.equal(await t.page.$eval('#units', (e) => e.value), name, 'its unit system shown');
      }
      await t.page.select('#units', 'gaas');
      await settle(t.page);
      await t.page.waitForFunction(() => document.getElementById('units').value === 'gaas');
      assert.deepEqual(await band(t.page), native('preset electron units gaas').band);
      await t.page.select('#units', 'model');
      await settle(t.page);
      assert.deepEqual(await band(t.page), native('preset electron units model').band);
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });

  test(`${browser}: the address opens the page in its state and names a bad value`, async () => {
    const t = await open({browser});
    try {
      await visit(t, 'preset=ammonia&units=electron&speed=4');
      await until(t.page, 'i.solved');
      assert.deepEqual(await band(t.page), native('preset ammonia units electron speed 4').band);
      assert.equal(await t.page.$eval('#speed-value', (e) => e.textContent), '\u00d74');
      await visit(t, 'u=12.5&w=0.75&s=0.3125&speed=1/2');
      await until(t.page, 'i.solved');
      const i = await t.page.evaluate(() => window.zarnState.info);
      assert.deepEqual([i.uu, i.ww, i.ss], [12.5, 0.75, 0.3125]);
      await t.page.waitForFunction(() => document.getElementById('speed-value').textContent ===
                                         '\u00d71/2');
      await listenFromLoad(t.page);
      await visit(t, 'u=abc&preset=none&w=0.9&speed=fast');
      await until(t.page, 'i.solved && i.ww === 0.9');
      const note = await t.page.$eval('#addr-note', (e) => e.textContent);
      for (const bad of ['u=abc', 'preset=none', 'speed=fast']) assert.match(note, new RegExp(bad));
      assert.doesNotMatch(note, /w=0\.9/, 'the good value is not named');
      await heard(t.page, /Not used from the address: u=abc/);
      const j = await t.page.evaluate(() => window.zarnState.info);
      assert.equal(j.uu, 10, 'the bad height is left out');
      assert.equal(await t.page.$eval('#speed-value', (e) => e.textContent), '\u00d71');
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });

  test(`${browser}: the bias slider, its buttons, the canvas keys and eps= step eps as . and , do`,
       async () => {
    const t = await open({browser});
    try {
      await click(t.page, ...item('get'));
      await settle(t.page);
      await listen(t.page);
      await t.page.focus('#eps-slider');
      await t.page.keyboard.press('ArrowRight');
      await settle(t.page);
      await t.page.keyboard.down('Shift');
      await t.page.keyboard.press('ArrowRight');
      await t.page.keyboard.up('Shift');
      await settle(t.page);
      await t.page.click('.epsstep[data-dir="-1"]');
      await settle(t.page);
      assert.deepEqual(await band(t.page), native('get key . key shift+. key ,').band,
                       'the slider steps as . and , do');
      await t.page.waitForFunction(() => /^eps = 0\.2$/.test(
        document.getElementById('eps-slider').getAttribute('aria-valuetext')));
      await heard(t.page, /Bias eps = 0\.2/);
      // The canvas keys, and 0 back to the well of before.
      await t.page.focus('#screen');
      for (const k of ['.', ',', ',']) {
        await t.page.keyboard.press(k);
        await settle(t.page);
      }
      assert.deepEqual(await band(t.page), native('get bias 0.18').band, '. , , on the canvas');
      await t.page.keyboard.press('0');
      await settle(t.page);
      assert.deepEqual(await band(t.page), native('get').band, '0 puts eps back');
      // The address carries eps, and Copy link gives it back.
      await visit(t, 'eps=0.2');
      await until(t.page, 'i.solved');
      assert.deepEqual(await band(t.page), native('get bias 0.2').band, 'eps=0.2 in the address');
      await t.page.click('#copylink');
      await t.page.waitForFunction(() => document.getElementById('link').value !== '');
      assert.match(await t.page.$eval('#link', (e) => e.value), /eps=0\.2(&|$)/);
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });
}

test('by touch on a phone: a tap on the bias track takes eps there in the keys\' steps', async () => {
  const t = await open({width: 844, height: 390, touch: true});
  try {
    await t.page.tap('#commands button');
    await settle(t.page);
    await t.page.$eval('#eps-slider', (e) => e.scrollIntoView());
    const b = await t.page.$eval('#eps-slider', (e) => e.getBoundingClientRect().toJSON());
    const [lo, hi] = await t.page.$eval('#eps-slider', (e) =>
      ['aria-valuemin', 'aria-valuemax'].map((a) => Number(e.getAttribute(a))));
    const x = Math.round(b.x + 0.75 * b.width), f = (x - b.x) / b.width, step = 0.02;
    await t.page.touchscreen.tap(x, b.y + b.height / 2);
    await settle(t.page);
    const n = Math.round((lo + f * (hi - lo)) / step);
    assert.ok(n > 10, `${n} steps`);
    assert.deepEqual(await band(t.page), native('get' + ' key .'.repeat(n)).band);
  } finally {
    await t.close();
  }
});

test('the speed buttons change T in steps by halves and doubles, the fit to 240 steps', async () => {
  const t = await open();
  try {
    await click(t.page, ...item('get'));
    const T = () => t.page.evaluate(() => window.zarnState.info.period);
    const t0 = await T();
    assert.ok(t0 > 200 && t0 < 230, `the default period ${t0}`);
    for (const [id, f, shown] of [['faster', 0.5, '\u00d72'], ['faster', 0.25, '\u00d74'],
                                  ['slower', 0.5, '\u00d72'], ['slower', 1, '\u00d71'],
                                  ['slower', 2, '\u00d71/2']]) {
      await t.page.click('#' + id);
      await settle(t.page);
      await t.page.waitForFunction((s) => document.getElementById('speed-value').textContent === s,
                                   {}, shown);
      assert.equal(await T(), t0 * f, `${id}: T = ${f} T0`);
    }
    await listen(t.page);
    await t.page.click('#fit');
    await settle(t.page);
    assert.ok(Math.abs((await T()) - 240) < 1e-6, 'one period in 240 frames');
    await heard(t.page, /^Speed \u00d7\d+\.\d+\. .*T = 240 steps/);
    // The page writes the fitted factor as the band does.
    const shown = await t.page.$eval('#speed-value', (e) => e.textContent);
    assert.ok((await band(t.page)).some((l) => l.includes(`speed ${shown} `)), shown);
  } finally {
    await t.close();
  }
});

test('the width slider, its buttons and the canvas keys change w as the program keys do', async () => {
  const t = await open();
  try {
    await click(t.page, ...item('get'));
    const w = () => t.page.evaluate(() => window.zarnState.info.ww);
    assert.equal(await w(), 1);
    await t.page.focus('#w-slider');
    await t.page.keyboard.press('ArrowRight');
    await settle(t.page);
    await t.page.keyboard.down('Shift');
    await t.page.keyboard.press('ArrowRight');
    await t.page.keyboard.up('Shift');
    await settle(t.page);
    await t.page.click('.wstep[data-dir="-1"]');
    await settle(t.page);
    const shot = native('get key ] key shift+] key [');
    assert.deepEqual(await band(t.page), shot.band, 'w slider steps = the program\'s [ and ]');
    assert.ok(Math.abs((await w()) - (1 + 10 / 150)) < 1e-12, `w = ${await w()}`);
    await t.page.waitForFunction(() => /w = 1\.067/.test(
      document.getElementById('w-slider').getAttribute('aria-valuetext')));
    const png = fs.readFileSync(path.join(shot.dir, 'n.png'));
    assert.ok(png.length > 0);
    // The lesson's keys on the canvas.
    await t.page.focus('#screen');
    for (const k of ['n', 'u', ']', '+', '=', '-', '[']) {
      await t.page.keyboard.press(k);
      await settle(t.page);
    }
    assert.deepEqual(await band(t.page),
                     native('get key ] key shift+] key [ key N key U key ] key = key = key - key [')
                       .band, 'N U ] + = - [ on the canvas');
  } finally {
    await t.close();
  }
});

test('the chart button and C on the canvas switch the charts, drawn as the program draws them', async () => {
  const t = await open();
  try {
    await click(t.page, ...item('get'));
    await until(t.page, 'i.solved');
    await settle(t.page);
    const pressed = (v) => t.page.waitForFunction(
      (v) => document.getElementById('chart').getAttribute('aria-pressed') === v, {}, v);
    const split = client(await canvas(t.page));
    assert.equal(diff(split, shot('get').png).count, 0, 'the splitting chart');
    await listen(t.page);
    await t.page.click('#chart');
    await pressed('true');
    await settle(t.page);
    const cross = client(await canvas(t.page));
    assert.equal(diff(cross, shot('get key C').png).count, 0, 'the crossing chart');
    assert.ok(diff(cross, split).count > 1000, 'the canvas changed');
    await heard(t.page, /Chart of the levels against the bias/);
    const rowsOf = (sel) => t.page.$$eval(`#desc ${sel} tr`, (rs) =>
      rs.slice(1).map((r) => [...r.cells].map((c) => Number(c.textContent))));
    await t.page.waitForFunction(() => document.querySelector('#desc table.crossing'));
    const pts = await rowsOf('table.crossing');
    assert.equal(pts.length, 41, 'the chart\'s points in the description');
    for (let i = 1; i < pts.length; i++) {
      assert.ok(pts[i][0] > pts[i - 1][0], 'the bias rises');
      assert.ok(pts[i][2] - pts[i][1] >= pts[20][2] - pts[20][1] - 1e-6, 'dE least at bias 0');
    }
    await t.page.focus('#screen');
    await t.page.keyboard.press('c');
    await pressed('false');
    await settle(t.page);
    assert.equal(diff(client(await canvas(t.page)), split).count, 0, 'the splitting chart again');
    await t.page.waitForFunction(() => document.querySelector('#desc table.split'));
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('Copy link gives an address that opens the same state', async () => {
  const t = await open();
  try {
    await t.page.select('#preset', 'gaas');
    await until(t.page, 'i.solved && i.uu === 17.8177');
    await t.page.focus('#w-slider');
    await t.page.keyboard.press('ArrowLeft');
    await t.page.click('#faster');
    await settle(t.page);
    await t.page.select('#units', 'electron');
    await settle(t.page);
    const before = await band(t.page);
    await listen(t.page);
    await t.page.click('#copylink');
    await heard(t.page, /link to this state/);
    const url = await t.page.$eval('#link', (e) => e.value);
    assert.match(url, /preset=gaas/);
    await t.page.goto(url);
    await t.page.waitForFunction(() => window.zarnState && window.zarnState.firstFrame > 0);
    await until(t.page, 'i.solved');
    await t.page.waitForFunction(() => document.getElementById('speed-value').textContent ===
                                       '\u00d72');
    assert.deepEqual(await band(t.page), before, 'the same readout');
    assert.equal(await t.page.$eval('#preset', (e) => e.value), 'gaas');
  } finally {
    await t.close();
  }
});

test('the description gives the law beside dE, the measured period, the speed, the units', async () => {
  const t = await open();
  try {
    await click(t.page, ...item('get'));
    await t.page.waitForFunction(() => document.getElementById('lesson-desc'));
    const text = () => t.page.$eval('#lesson-desc', (e) => e.textContent);
    assert.match(await text(), /unit system model/);
    assert.match(await text(), /dE = 0\.333\d+\. The splitting's law.*law 0\.\d+.*halves every/);
    const law = await t.page.$$eval('#desc .charts table:first-of-type tr', (rs) =>
      rs.map((r) => r.lastElementChild.textContent));
    assert.equal(law[0], 'law');
    assert.equal(law.length, 17);
    // The law's column holds the chart's own values, as the native program prints them.
    const split = native('get split').lines.filter((l) => /^[^,]+,[^,]*,[^,]+$/.test(l))
      .map((l) => Number(l.split(',')[2]).toPrecision(4));
    assert.equal(split.length, 16);
    assert.deepEqual(law.slice(1), split);
    await click(t.page, ...item('run'));
    await t.page.waitForFunction(() => /T measured \d+\.\d.*predicted/.test(
      (document.getElementById('lesson-desc') || {}).textContent), {polling: 50, timeout: 30000});
    await t.page.click('#faster');
    await settle(t.page);
    await t.page.waitForFunction(() => /speed \u00d72/.test(
      document.getElementById('lesson-desc').textContent), {polling: 50});
    // In a physical system the law's numbers are in the chart's unit, which the text names.
    assert.match(await text(), /at this s, dE [\d.]+% (below|above) law 0\.\d+;/);
    await t.page.select('#units', 'gaas');
    await t.page.waitForFunction(() => /at this s, dE [\d.]+% (below|above) law [\d.e-]+ meV;/.test(
      document.getElementById('lesson-desc').textContent), {polling: 50});
  } finally {
    await t.close();
  }
});

// A drag on the picture, along the controls' s slider and along the lesson's w slider: the
// description is written once the drag has settled, never at each step, and then for the last
// solve.
test('a drag on the picture or along a slider writes the description once it has settled', async () => {
  const t = await open();
  try {
    await click(t.page, ...item('get'));
    await t.page.evaluate(() => {
      window.writes = 0;
      new MutationObserver(() => window.writes++).observe(document.getElementById('desc'),
                                                          {childList: true, subtree: true});
    });
    const track = async (id) => {
      await t.page.$eval(id, (e) => e.scrollIntoView());
      const b = await t.page.$eval(id, (e) => e.getBoundingClientRect().toJSON());
      return [b.x + 0.3 * b.width, b.y + b.height / 2];
    };
    for (const [what, at, by] of [['the picture', async () => [580, 100], 1],
                                  ['the s slider', () => track('#s-slider'), 3],
                                  ['the w slider', () => track('#w-slider'), 3]]) {
      const [x, y] = await at();
      const before = await t.page.evaluate(() => window.writes);
      const solves = await t.page.evaluate(() => window.zarnState.info.E1);
      await t.page.mouse.move(x, y);
      await t.page.mouse.down();
      for (let i = 1; i <= 12; i++) {
        await t.page.mouse.move(x + i * by, y);
        await sleep(20);
      }
      const during = (await t.page.evaluate(() => window.writes)) - before;
      await t.page.mouse.up();
      await settle(t.page);
      await t.page.waitForFunction((n) => window.writes > n, {timeout: 5000}, before + during);
      const [E1, text] = await t.page.evaluate(() => [window.zarnState.info.E1,
                                                      document.getElementById('desc').textContent]);
      assert.notEqual(E1, solves, `${what}: the drag changed the shape`);
      // A machine under load may leave a quarter of a second between two steps now and then.
      assert.ok(during <= 2, `${what}: ${during} writes during 12 steps`);
      assert.ok(text.includes(`E1 = ${E1.toFixed(6)}`), `${what}: the last solve, E1 = ${E1}`);
    }
  } finally {
    await t.close();
  }
});

test('the sound, off until chosen and remembered, follows the share in the left well', async () => {
  const t = await open();
  try {
    assert.equal(await t.page.evaluate(() => window.zarnState.tone.on), false);
    await t.page.click('#sound');
    assert.equal(await t.page.$eval('#sound', (e) => e.getAttribute('aria-pressed')), 'true');
    // The button lies below the picture, so reaching it scrolled the page: back up at the menu
    // bar, as a person goes before choosing from it.
    await t.page.evaluate(() => window.scrollTo(0, 0));
    await click(t.page, ...item('get'));
    assert.equal(await t.page.evaluate(() => window.zarnState.info.solved), 1, 'solved');
    // The run goes on while the pitch is read (a click() would wait for its end).
    await t.page.mouse.click(...item('run'), {delay: 100});
    const hz = new Set();
    for (let i = 0; i < 40 && hz.size < 5; i++) {
      const tone = await t.page.evaluate(() => ({...window.zarnState.tone}));
      if (tone.playing) hz.add(Math.round(tone.hz));
      await new Promise((ok) => setTimeout(ok, 50));
    }
    assert.ok(hz.size >= 2, `the pitch moves during the run: ${[...hz]}`);
    for (const f of hz) assert.ok(f >= 220 && f <= 880, `${f} Hz`);
    await t.page.reload();
    await t.page.waitForFunction(() => window.zarnState && window.zarnState.firstFrame > 0);
    assert.equal(await t.page.evaluate(() => window.zarnState.tone.on), true, 'remembered');
    assert.equal(await t.page.$eval('#sound', (e) => e.getAttribute('aria-pressed')), 'true');
  } finally {
    await t.close();
  }
});

test('axe finds nothing with the lesson controls in use, the note and the link shown', async () => {
  const t = await open();
  try {
    await visit(t, 'preset=gaas&u=x');
    await until(t.page, 'i.solved');
    await t.page.evaluate(() => {
      document.getElementById('link').hidden = false;
    });
    await settle(t.page);
    assert.deepEqual(await axe(t.page), []);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('by touch on a phone: a tap on the speed and on the width track', async () => {
  const t = await open({width: 844, height: 390, touch: true});
  try {
    await t.page.tap('#commands button');
    await settle(t.page);
    await t.page.tap('#faster');
    await settle(t.page);
    await t.page.waitForFunction(() => document.getElementById('speed-value').textContent ===
                                       '\u00d72');
    // A tap at three quarters of the width track: the width there, in the width keys' steps
    // (the track runs from one step to the widest well).
    await t.page.$eval('#w-slider', (e) => e.scrollIntoView());
    const b = await t.page.$eval('#w-slider', (e) => e.getBoundingClientRect().toJSON());
    const [max, step] = await t.page.$eval('#w-slider', (e) =>
      ['aria-valuemax', 'aria-valuemin'].map((a) => Number(e.getAttribute(a))));
    const x = Math.round(b.x + 0.75 * b.width), f = (x - b.x) / b.width;
    await t.page.touchscreen.tap(x, b.y + b.height / 2);
    await settle(t.page);
    const n = Math.round((step + f * (max - step) - 1) / step);
    const ww = await t.page.evaluate(() => window.zarnState.info.ww);
    assert.ok(n > 50 && Math.abs(ww - (1 + n * step)) < 1e-9, `w ${ww} after ${n} steps`);
    assert.deepEqual(await band(t.page), native('get speed 2' + ' key ]'.repeat(n)).band);
  } finally {
    await t.close();
  }
});

test('the selects hold the program\'s lists, and a unit system is chosen by its name', async () => {
  const t = await open();
  try {
    await settle(t.page);
    // The lists as an instance of the program of its own gives them, before it starts.
    const lists = await t.page.evaluate(() => new Promise((done) => {
      const m = {noInitialRun: true, zarnPage: {},
                 onRuntimeInitialized: () => done(JSON.parse(m.UTF8ToString(m._zw_lists())))};
      createZarn(m);
    }));
    assert.ok(lists.presets.length >= 3 && lists.units.length >= 4, JSON.stringify(lists));
    const options = (id) => t.page.$eval(id, (e) => [...e.options].map((o) => [o.value, o.text]));
    assert.deepEqual(await options('#preset'),
                     [['', 'your well'], ...lists.presets.map((p) => [p, p])]);
    assert.deepEqual(await options('#units'), lists.units.map((u) => [u, u]));
    await t.page.select('#preset', 'gaas');
    await until(t.page, 'i.solved && i.uu === 17.8177');
    // Each system by its name, in an order the cycle of U does not take.
    for (const name of [...lists.units].reverse().concat(lists.units[2])) {
      await t.page.select('#units', name);
      await settle(t.page);
      assert.deepEqual(await band(t.page), native(`preset gaas units ${name}`).band, name);
      assert.equal(await t.page.$eval('#units', (e) => e.value), name);
    }
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('with a parameter file of the user\'s opened, the presets are there too and your well goes back', async () => {
  const t = await open();
  try {
    const mine = withLine(2, '12.0 0.8 0.25 1.5 2.0 2.0 2.5     uu0 ww0 ss0 el[0] eu[0] el[1] eu[1]');
    assert.equal(await openParams(t.page, paramFile(mine, 'mine.beg')), 'started');
    await t.page.select('#preset', 'gaas');
    await until(t.page, 'i.solved && i.uu === 17.8177');
    assert.deepEqual(await band(t.page), native('preset gaas').band);
    const starts = await t.page.evaluate(() => window.zarnState.starts);
    await t.page.select('#preset', '');
    await until(t.page, 'i.solved && i.uu === 12');
    assert.equal(await t.page.evaluate(() => window.zarnState.starts), starts, 'no new start');
    const i = await t.page.evaluate(() => window.zarnState.info);
    assert.deepEqual([i.uu, i.ww, i.ss], [12, 0.8, 0.25], 'your well: the opened file again');
    assert.equal(await t.page.$eval('#units', (e) => e.value), 'model');
    assert.notEqual(mine, DEFAULT_PARAMS);
  } finally {
    await t.close();
  }
});
