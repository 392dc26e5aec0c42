// SPDX-License-Identifier: GPL-3.0-or-later
// access.test.mjs: the page for a screen reader and the keyboard: axe-core finds nothing; a
// session with the keyboard alone gives the picture, the slider's value text and the spoken
// readout that the native program gives for the same keys; the accessibility tree holds the
// commands, the sliders, the live region and the description; the sliders' other keys and step
// buttons make the program's own drag steps (the same trace); only the program's keys are kept
// from the browser, and ? opens the list of keys; a note cut short is read as written.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {arrows, axe, bandPieces, BROWSERS, canvas, client, diff, native, open, openParams, paramFile, settle,
        spoken, tabTo, tempdir, traceParams, withLine, DEFAULT_PARAMS} from './helper.mjs';

const COMMANDS = ['Get E and PSI', 'Run Time Dependence', 'Stop', 'Reset', 'QUIT'];

// A piece of the band as the page reads it aloud: "+/-" and "in a..b" in words.
const aloud = (p) => p.replace(/ ?\+\/- ?/g, ' plus or minus ')
    .replace(/(?:in )?(\S+)\.\.(\S+)/g, (m, a, b) => `from ${a} to ${b}`);
// A regular expression that matches the text as it is.
const exactly = (s) => new RegExp(s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'));

// True when every piece occurs in the text (read aloud), in order.
function inOrder(text, pieces) {
  let at = 0;
  for (const p of pieces.map(aloud)) {
    at = text.indexOf(p, at);
    if (at < 0) return false;
    at += p.length;
  }
  return true;
}

for (const browser of BROWSERS) {
test(`axe-core finds no violation: at start, after Get, with the list of keys, after QUIT (${browser})`, async () => {
  const t = await open({browser});
  try {
    assert.deepEqual(await axe(t.page), [], 'at start');
    await t.page.click('#commands button');
    await settle(t.page);
    await spoken(t.page, /E1 = /);
    assert.deepEqual(await axe(t.page), [], 'after Get, with the description');
    await t.page.keyboard.press('?');
    assert.equal(await t.page.$eval('#keylist', (d) => d.open), true);
    assert.deepEqual(await axe(t.page), [], 'with the list of keys open');
    await t.page.keyboard.press('Escape');
    await t.page.click('#commands button:last-child');
    await t.page.waitForFunction(() => window.zarnState.ended);
    assert.deepEqual(await axe(t.page), [], 'after QUIT');
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test(`the keyboard alone: Get, then the width slider twenty steps left, as natively (${browser})`, async () => {
  const t = await open({browser});
  try {
    assert.ok(await tabTo(t.page, "e.textContent === 'Get E and PSI'") > 0, 'Tab reaches Get');
    // NOTE: Firefox driven over WebDriver BiDi fires no click for Enter or Space on a focused
    // button, so there the button's declared shortcut stands in for Enter.
    if (browser === 'firefox') {
      await t.page.keyboard.down('Alt');
      await t.page.keyboard.press('g');
      await t.page.keyboard.up('Alt');
    } else {
      await t.page.keyboard.press('Enter');
    }
    await settle(t.page);
    assert.ok(await tabTo(t.page, "e.id === 's-slider'") > 0, 'Tab reaches the width slider');
    for (let i = 0; i < 20; i++) await t.page.keyboard.press('ArrowLeft');
    await settle(t.page);
    const keys = 'get' + ' key LEFT'.repeat(20);
    const n = native(keys + ' band');
    const d = diff(client(await canvas(t.page)), n.png);
    assert.equal(d.count, 0, `the picture: ${d.first}`);
    const pieces = bandPieces(n.stdout);
    assert.ok(pieces.length >= 5, n.stdout);
    const valuetext = await t.page.$eval('#s-slider', (e) => e.getAttribute('aria-valuetext'));
    assert.match(valuetext, /^s = \d+\.\d{3}$/);
    assert.ok(pieces.includes(valuetext), `"${valuetext}" is in the band: ${n.stdout}`);
    assert.notEqual(valuetext, bandPieces(native('get band').stdout).find((p) => /^s = /.test(p)),
                    'the slider moved the handle');
    const said = await spoken(t.page, new RegExp(valuetext.replace('.', '\\.')));
    assert.ok(inOrder(said, pieces), `the live region says what the band says: "${said}"`);
    assert.doesNotMatch(said, /\+\/-|\d\.\.\d/, 'ranges and uncertainties in words');
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});
}

test('Tab goes through every control in order, each showing its focus, the picture too', async () => {
  const t = await open();
  try {
    await t.page.click('#commands button');
    await settle(t.page);
    // Shift+Tab from the first command goes back to the picture; Tab then goes round.
    await t.page.keyboard.down('Shift');
    await t.page.keyboard.press('Tab');
    await t.page.keyboard.up('Shift');
    const order = [];
    for (let i = 0; i < 40; i++) {
      if (i) await t.page.keyboard.press('Tab');
      const [name, outline] = await t.page.evaluate(() => {
        const e = document.activeElement;
        if (e === document.body) return ['body', true];
        const st = getComputedStyle(e);
        const step = e.classList.contains('step');
        return [step ? `${e.dataset.for} ${e.textContent === '+' ? '+' : '-'}` : e.id || e.textContent,
                st.outlineStyle !== 'none' && parseFloat(st.outlineWidth) >= 2];
      });
      if (order.includes(name) || name === 'body') break;
      order.push(name);
      assert.ok(outline, `${name} shows its focus`);
    }
    assert.deepEqual(order, ['screen', ...COMMANDS, 's -', 's-slider', 's +', 'u -', 'u-slider',
                             'u +', 'w-less', 'w-slider', 'w-more', 'eps-less', 'eps-slider',
                             'eps-more', 'Save picture', 'Save samples',
                             'panel', 'preset', 'units', 'chart', 'slower', 'faster', 'fit',
                             'copylink', 'sound', 'openbtn', 'full', 'keys']);
  } finally {
    await t.close();
  }
});

test('the accessibility tree holds the commands, the sliders, the live region, the description', async () => {
  const t = await open();
  try {
    await t.page.click('#commands button');
    await settle(t.page);
    await spoken(t.page, /E1 = /);
    const cdp = await t.page.createCDPSession();
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    const role = (n) => n.role && n.role.value;
    const name = (n) => (n.name && n.name.value) || '';
    const prop = (n, p) => ((n.properties || []).find((q) => q.name === p) || {}).value;
    const buttons = nodes.filter((n) => role(n) === 'button').map(name);
    for (const c of COMMANDS) assert.ok(buttons.includes(c), `a button "${c}" in ${buttons}`);
    const all = nodes.filter((n) => role(n) === 'slider');
    assert.deepEqual(all.map(name), ['barrier half-width s', 'barrier height U', 'well width w',
                                     'bias \u03b5']);
    assert.equal(all[3].value.value, 0, 'the bias slider holds eps, 0 at the start');
    const info = await t.page.evaluate(() => window.zarnState.info);
    assert.equal(all[2].value.value, Math.fround(info.ww), 'the well width slider holds w');
    const sliders = all.slice(0, 2);
    assert.deepEqual(sliders.map((n) => n.value.value), [Math.fround(info.ss), Math.fround(info.uu)]);
    assert.deepEqual(sliders.map((n) => prop(n, 'valuemin').value),
                     [Math.fround(info.smin), Math.fround(info.umin)]);
    assert.deepEqual(sliders.map((n) => prop(n, 'valuemax').value),
                     [Math.fround(info.smax), Math.fround(info.umax)]);
    // NOTE: Chromium's tree leaves its valuetext empty even for a bare slider with
    // aria-valuetext, so the value text is read from the node's element.
    const texts = [];
    for (const n of sliders) {
      const {object} = await cdp.send('DOM.resolveNode', {backendNodeId: n.backendDOMNodeId});
      const r = await cdp.send('Runtime.callFunctionOn', {objectId: object.objectId,
        functionDeclaration: 'function () { return this.getAttribute("aria-valuetext"); }',
        returnByValue: true});
      texts.push(r.result.value);
    }
    assert.deepEqual(texts, ['s = 0.200', `U = ${info.uu.toFixed(3)}`]);
    const status = nodes.find((n) => role(n) === 'status');
    assert.ok(status, 'a live region');
    assert.equal(prop(status, 'live').value, 'polite');
    const text = nodes.filter((n) => role(n) === 'StaticText').map(name).join(' ');
    assert.match(text, /The even state, E1 = \d\.\d{6}/, 'the description is in the tree');
    assert.match(text, /The even state, E1 = [\d.]+: [^;]*, no node;/);
    assert.match(text, /The odd state, E2 = [\d.]+: [^;]*, one node;/);
    // The states are symmetric: as much of each one's density in the left well as in the right.
    const share = /(\d+\.\d)% lies in the left well, (\d+\.\d)% in the right well, (\d+\.\d)% in the barrier and (\d+\.\d)% under the outer walls/g;
    const shares = [...text.matchAll(share)];
    assert.equal(shares.length, 2, text);
    for (const m of shares) {
      const [l, r, b, o] = m.slice(1).map(Number);
      assert.equal(l, r, m[0]);
      assert.ok(Math.abs(l + r + b + o - 100) < 0.25, m[0]);
      assert.ok(l > 40 && b > 0 && o > 0, m[0]);
    }
    const rows = nodes.filter((n) => role(n) === 'row').length;
    assert.ok(rows >= 17 + 2, `the splitting's 16 points and the marks as table rows: ${rows}`);
    assert.ok(nodes.filter((n) => role(n) === 'table').length >= 1, 'the charts as tables');
    assert.ok(nodes.some((n) => role(n) === 'heading' && /Schroedinger/.test(name(n))));
    assert.ok(nodes.some((n) => role(n) === 'main'));
  } finally {
    await t.close();
  }
});

// A band whose notes are cut with an ellipsis (a well far wider than the picture): its ranges are
// read as "from a to b", every one between two numbers, and the cut as it is written.
test('a note cut short is read as written, only its ranges in words', async () => {
  const t = await open();
  try {
    const wide = withLine(2, '10.0 100 0.2 1.5 2.0 2.0 2.5     uu0 ww0 ss0 el[0] eu[0] el[1] eu[1]');
    assert.equal(await openParams(t.page, paramFile(wide)), 'started');
    await t.page.click('#commands button');
    await settle(t.page);
    const band = await t.page.evaluate(() => window.zarnState.info.band.join(' '));
    assert.match(band, /[a-z]\.\.\./, 'a note cut with an ellipsis');
    const said = await spoken(t.page, /E1 = /);
    const ranges = [...said.matchAll(/from (\S+) to (\S+)/g)];
    assert.ok(ranges.length >= 2, said);
    for (const [m, a, b] of ranges)
      assert.ok(/^-?[\d.]+(e[+-]?\d+)?$/.test(a) && /^-?[\d.]*\d/.test(b), m);
    assert.match(said, exactly(/[a-z]+\.\.\./.exec(band)[0]));
  } finally {
    await t.close();
  }
});

test("a slider's End, Home, Page keys and step buttons make the arrows' drag steps (same trace)", async () => {
  const dir = tempdir();
  const t = await open({downloads: dir});
  try {
    const params = traceParams();
    await openParams(t.page, paramFile(params));
    await t.page.click('#commands button');
    await settle(t.page);
    const before = await t.page.evaluate(() => window.zarnState.info);
    await t.page.focus('#u-slider');
    await t.page.keyboard.press('End');
    await settle(t.page);
    await t.page.keyboard.press('PageDown');
    await settle(t.page);
    await t.page.click('.step[data-for="s"][data-dir="1"]');
    await settle(t.page);
    await t.page.focus('#s-slider');
    await t.page.keyboard.press('Home');
    await settle(t.page);
    const after = await t.page.evaluate(() => window.zarnState.info);
    // End: from the handle's pixel to the pixel of the highest U, in the arrows' steps.
    const up = before.uy - before.uy1;
    assert.ok(up > 10, `the height handle is ${up} pixels below its top`);
    let keys = 'get' + arrows('UP', up);
    keys += ' key SHIFT+DOWN key RIGHT';
    const left = after.sx - after.sx0;
    assert.equal(left, 0, 'Home took the width handle to its lowest value');
    const x = before.sx + 1 - before.sx0;
    keys += arrows('LEFT', x);
    const n = native(keys + ' band', params);
    const d = diff(client(await canvas(t.page)), n.png);
    assert.equal(d.count, 0, `the picture: ${d.first}`);
    assert.equal(after.ss, after.smin, 's is at the low end of its range');
    await t.page.click('#trace');
    assert.deepEqual(await t.downloads.wait(1), ['zarn.out']);
    const trace = fs.readFileSync(path.join(dir, 'zarn.out'), 'latin1');
    assert.equal(trace, fs.readFileSync(path.join(n.dir, 'zarn.out'), 'latin1'), 'the same trace');
  } finally {
    await t.close();
  }
});

test('the picture keeps only the program keys; ? lists the keys in a dialog that Esc closes', async () => {
  const t = await open();
  try {
    await t.page.evaluate(() => {
      window.kept = [];
      window.addEventListener('keydown', (e) => window.kept.push([e.key, e.defaultPrevented]));
    });
    assert.equal(await t.page.evaluate(() => document.activeElement.id), 'screen');
    await t.page.keyboard.press('x');
    await t.page.keyboard.down('Alt');
    await t.page.keyboard.press('x');
    await t.page.keyboard.press('d');
    await t.page.keyboard.up('Alt');
    await t.page.keyboard.press('F6');
    const kept = await t.page.evaluate(() => window.kept);
    assert.deepEqual(kept, [['x', false], ['Alt', true], ['x', false], ['d', false], ['F6', false]],
                     'letters the program does not take and other Alt keys stay the browser\'s');
    await t.page.keyboard.press('?');
    assert.equal(await t.page.$eval('#keylist', (d) => d.open), true);
    for (let i = 0; i < 6; i++) {
      await t.page.keyboard.press('Tab');
      assert.ok(await t.page.evaluate(() => document.getElementById('keylist')
                                                .contains(document.activeElement)),
                'the focus stays in the dialog');
    }
    await t.page.keyboard.press('Escape');
    assert.equal(await t.page.$eval('#keylist', (d) => d.open), false);
    assert.equal(await t.page.evaluate(() => document.activeElement.id), 'screen',
                 'the focus is back on the picture');
    const d = diff(client(await canvas(t.page)), native('').png);
    assert.equal(d.count, 0, `none of it reached the program: ${d.first}`);
  } finally {
    await t.close();
  }
});

test('during a run I says the step and the share in the left well; the live region keeps still', async () => {
  const t = await open();
  try {
    // A run of 2400 steps which only Esc ends before the test is done; each step waits 50 ms
    // after its frame (delay 100), so the key mostly comes while the run sleeps between steps.
    const long = withLine(6, DEFAULT_PARAMS.split('\n')[5].replace(/^\s*240\b/, '2400')
                                 .replace(/^(\s*\S+\s+\S+\s+\S+\s+\S+\s+)10\b/, '$1100'));
    assert.equal(await openParams(t.page, paramFile(long)), 'started');
    await t.page.click('#commands button');
    await settle(t.page);
    await spoken(t.page, /E1 = /);
    await t.page.click('#commands button:nth-child(2)');
    await t.page.waitForFunction(() => window.zarnState.info.step > 20);
    const before = await t.page.$eval('#status', (e) => e.textContent);
    await t.page.waitForFunction((n) => window.zarnState.info.step > n, {}, 
                                 await t.page.evaluate(() => window.zarnState.info.step + 10));
    assert.equal(await t.page.$eval('#status', (e) => e.textContent), before,
                 'the frames of a run are not spoken');
    await t.page.keyboard.press('i');
    const said = await spoken(t.page, /^Step /);
    const info = await t.page.evaluate(() => window.zarnState.info);
    const m = /^Step (\d+) of (\d+); (\d+\.\d)% of the density in the left well\.$/.exec(said);
    assert.ok(m, said);
    assert.equal(Number(m[2]), info.nstp);
    assert.ok(Number(m[1]) > 20 && Number(m[1]) <= info.step, `${m[1]} then ${info.step}`);
    assert.equal(await t.page.evaluate(() => window.zarnState.idle), false, 'the run goes on');
    await t.page.keyboard.press('Escape');
    await settle(t.page);
    const end = await t.page.evaluate(() => window.zarnState.info);
    assert.ok(end.step < end.nstp, 'Esc on the page ended the run');
    const last = await spoken(t.page, new RegExp(`step ${end.step}/${end.nstp}`));
    assert.ok(last.includes(`left ${Math.round(100 * end.left)}%`), `the band at the end: ${last}`);
  } finally {
    await t.close();
  }
});
