// SPDX-License-Identifier: GPL-3.0-or-later
// files.test.mjs: files on the page: S and D offer zarn-NNN.png and zarn-NNN.csv as downloads,
// numbered as on the desktop; a parameter file opened from the computer starts the program again
// with it, and stays for the next visit until forgotten; a bad one is refused, named as the user
// chose it, and the running program goes on; a trace turned on offers zarn.out.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {canvas, click, client, decodePng, diff, item, native, open, openParams, paramFile,
        settle, spoken, tempdir, traceParams, withLine, BROWSERS} from './helper.mjs';

test('S and D download the picture and the samples', async () => {
  const dir = tempdir();
  const t = await open({downloads: dir});
  try {
    await click(t.page, ...item('get'));
    const shown = client(await canvas(t.page));
    await t.page.keyboard.press('s');
    await settle(t.page);
    await t.page.keyboard.press('d');
    await settle(t.page);
    const names = await t.downloads.wait(2);
    assert.deepEqual(names.sort(), ['zarn-001.png', 'zarn-002.csv']);
    const png = decodePng(fs.readFileSync(path.join(dir, 'zarn-001.png')));
    assert.equal(diff(png, shown).count, 0, 'the PNG is the client area as it was shown');
    const n = native('get key S key D');
    const csv = fs.readFileSync(path.join(dir, 'zarn-002.csv'), 'latin1');
    assert.ok(csv.split('\n').length > 300);
    assert.equal(csv, fs.readFileSync(path.join(n.dir, 'zarn-002.csv'), 'latin1'));
    const d = diff(client(await canvas(t.page)), n.png);
    assert.equal(d.count, 0, `the readout names the files as natively: ${d.first}`);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('an opened parameter file starts the program with its shape', async () => {
  const t = await open();
  try {
    await click(t.page, ...item('get'));
    const params = withLine(2, '6.0 1.2 0.1 0.8 1.6 1.6 2.4     uu0 ww0 ss0 el[0] eu[0] el[1] eu[1]');
    await openParams(t.page, paramFile(params));
    const fresh = diff(client(await canvas(t.page)), native('', params).png);
    assert.equal(fresh.count, 0, `a new start: ${fresh.first}`);
    await click(t.page, ...item('get'));
    const d = diff(client(await canvas(t.page)), native('get', params).png);
    assert.equal(d.count, 0, `the opened file's shape: ${d.first}`);
    assert.ok(diff(client(await canvas(t.page)), native('get').png).count > 0, 'another shape');
    assert.equal(await t.page.$eval('#log', (e) => e.textContent), '');
  } finally {
    await t.close();
  }
});

for (const browser of BROWSERS) {
test(`a bad parameter file is refused by its name and the running program goes on (${browser})`, async () => {
  const t = await open({browser});
  try {
    await click(t.page, ...item('get'));
    for (const key of ['ArrowLeft', 'ArrowLeft', 'ArrowUp']) await t.page.keyboard.press(key);
    await settle(t.page);
    const shown = client(await canvas(t.page));
    const binary = Buffer.from([0x7f, 0x45, 0x4c, 0x46, 0, 1, 2, 0xff, 0x0a, 0x80, 0x0d, 0x1a]);
    const cases = [['three.beg', withLine(3, '150.0 6.0')], ['six.txt', withLine(6, '200 5 2 x 10')],
                   ['empty.beg', ''], ['program.bin', binary.toString('latin1')]];
    for (const [name, params] of cases) {
      assert.equal(await openParams(t.page, paramFile(params, name)), 'refused', name);
      const stderr = native('', params).stderr;
      const m = /^zarn: datfil\/zarn.beg:(\d+): (.*)$/m.exec(stderr);
      assert.ok(m, `the reader fails on ${name}: ${stderr}`);
      const said = await spoken(t.page, new RegExp(name.replace('.', '\\.')));
      assert.ok(said.includes(`${name}:${m[1]}: ${m[2]}`), `which file, line and why: "${said}"`);
      assert.ok(!said.includes('datfil/zarn.beg:'), said);
      const log = await t.page.$eval('#log', (e) => e.textContent);
      assert.equal(log, stderr.split('datfil/zarn.beg').join(name));
      const d = diff(client(await canvas(t.page)), shown);
      assert.equal(d.count, 0, `the picture stays (${name}): ${d.first}`);
    }
    // The running program still has its changed shape: a key moves on from there.
    await t.page.focus('#screen');
    await t.page.keyboard.press('ArrowLeft');
    await settle(t.page);
    const same = 'get key LEFT key LEFT key UP key LEFT';
    const d = diff(client(await canvas(t.page)), native(same).png);
    assert.equal(d.count, 0, `the dragged shape went on: ${d.first}`);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});
}

test('an opened file stays for the next visit until it is forgotten', async () => {
  const t = await open();
  try {
    const params = withLine(2, '6.0 1.2 0.1 0.8 1.6 1.6 2.4     uu0 ww0 ss0 el[0] eu[0] el[1] eu[1]');
    assert.equal(await openParams(t.page, paramFile(params, 'mine.beg')), 'started');
    assert.equal(await t.page.$eval('#forget', (e) => e.hidden), false);
    await t.page.reload();
    await t.page.waitForFunction(() => window.zarnState.firstFrame > 0 && window.zarnState.idle);
    await click(t.page, ...item('get'));
    let d = diff(client(await canvas(t.page)), native('get', params).png);
    assert.equal(d.count, 0, `after a reload, the opened file's shape: ${d.first}`);
    assert.match(await t.page.$eval('#forget', (e) => e.textContent), /mine\.beg/);
    await t.page.click('#forget');
    await t.page.waitForFunction(() => window.zarnState.idle);
    await click(t.page, ...item('get'));
    d = diff(client(await canvas(t.page)), native('get').png);
    assert.equal(d.count, 0, `forgotten: the shipped file again: ${d.first}`);
    await t.page.reload();
    await t.page.waitForFunction(() => window.zarnState.firstFrame > 0 && window.zarnState.idle);
    assert.equal(await t.page.$eval('#forget', (e) => e.hidden), true, 'and after a reload too');
  } finally {
    await t.close();
  }
});

test('a trace turned on is offered as zarn.out', async () => {
  const dir = tempdir();
  const t = await open({downloads: dir});
  try {
    assert.equal(await t.page.$eval('#trace', (e) => e.hidden), true, 'no trace by default');
    const params = traceParams();
    await openParams(t.page, paramFile(params));
    await click(t.page, ...item('get'));
    assert.equal(await t.page.$eval('#trace', (e) => e.hidden), false);
    await t.page.click('#trace');
    assert.deepEqual(await t.downloads.wait(1), ['zarn.out']);
    const trace = fs.readFileSync(path.join(dir, 'zarn.out'), 'latin1');
    assert.match(trace, /ZARNMN after call zarneps/);
    const n = native('get', params);
    assert.equal(trace, fs.readFileSync(path.join(n.dir, 'zarn.out'), 'latin1'));
  } finally {
    await t.close();
  }
});
