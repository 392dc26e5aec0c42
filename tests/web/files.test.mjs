// files.test.mjs: files on the page: S and D offer zarn-NNN.png and zarn-NNN.csv as downloads,
// numbered as on the desktop; a parameter file opened from the computer starts the program again
// with it (its shape, or its error lines on the page); a trace turned on offers zarn.out.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {canvas, click, client, decodePng, diff, item, native, open, openParams, paramFile,
        settle, tempdir, withLine} from './helper.mjs';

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

test('a bad parameter file shows its error lines on the page', async () => {
  const t = await open();
  try {
    const cases = [withLine(3, '150.0 6.0'), withLine(6, '200 5 2 x 10'), ''];
    for (const params of cases) {
      await openParams(t.page, paramFile(params));
      const shown = await t.page.$eval('#log', (e) => e.textContent);
      const stderr = native('', params).stderr;
      assert.match(stderr, /^zarn: datfil\/zarn.beg:\d+: /);
      assert.equal(shown, stderr);
    }
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('a trace turned on is offered as zarn.out', async () => {
  const dir = tempdir();
  const t = await open({downloads: dir});
  try {
    assert.equal(await t.page.$eval('#trace', (e) => e.hidden), true, 'no trace by default');
    const lines = withLine(1, '6 kprlv').split('\n');
    const last = lines.findLastIndex((l) => l.trim() !== '');
    lines[last] = '6 kprlv';
    const params = lines.join('\n');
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
