// SPDX-License-Identifier: GPL-3.0-or-later
// measure.mjs: the page's figures, as medians: load to first frame (served and from disk), the
// gzipped size of what a browser fetches, the cost of one drag step in the page against the
// native one (bench_app's BM_DragStep) in the same run, frames per second during a run, and the
// page's CPU while it waits (the page's own elements brought up to date at every frame); the drag
// step and the run also at devicePixelRatio 2, where the program draws at scale 2. Not a test: it
// prints the numbers. The drag step beside the browser's own present: stepcost.mjs.
// Usage, from the repository root after ./test.sh: node tests/web/measure.mjs build/bench/bench_app
// (ZARN_PAGE, ZARNSHOT and ZARN_SOURCE_DIR may name another page, zarnshot and source folder).
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {click, item, open, PAGE, settle, sleep} from './helper.mjs';

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(PAGE, f)), {level: 9}).length;
const kb = (n) => (n / 1024).toFixed(1) + ' KB';

// Page load to the first frame, n times.
async function loads(opts, n) {
  const t = [];
  for (let i = 0; i < n; i++) {
    const p = await open(opts);
    t.push(await p.page.evaluate(() => window.zarnState.firstFrame));
    await p.close();
  }
  return t;
}

// The program's work for each of n moves over the width handle, each sent right after the
// previous one's frame (so that its present comes later, in a wake of its own): drag steps with
// the button held, else moves that change nothing (the cost of a wake alone).
async function dragSteps(n, held, opts = {}) {
  const p = await open(opts);
  await click(p.page, ...item('get'));
  await p.page.mouse.move(580, 100);
  if (held) await p.page.mouse.down();
  await settle(p.page);
  const ms = await p.page.evaluate(async (n) => {
    const c = document.getElementById('screen'), s = window.zarnState, out = [];
    const until = async (f) => {
      while (!f()) await new Promise((ok) => setTimeout(ok, 0));
    };
    for (let i = 0; i < n; i++) {
      await until(() => s.idle);
      const k = s.work.length;
      const x = 600 + (i % 2);
      c.dispatchEvent(new PointerEvent('pointermove', {clientX: x, clientY: 100, buttons: 1,
                                                        isPrimary: true, pointerType: 'mouse'}));
      await until(() => s.work.length > k);
      out.push(s.work[k]);
    }
    return out;
  }, n);
  if (held) await p.page.mouse.up();
  await p.close();
  return ms;
}

// Frame intervals of a whole run, and the CPU time the page took while idle for 3 s.
async function runAndIdle(opts = {}) {
  const p = await open(opts);
  await click(p.page, ...item('get'));
  const cdp = await p.page.createCDPSession();
  await cdp.send('Performance.enable');
  const task = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = await task();
  await sleep(3000);
  const idle = (await task()) - t0;
  const before = await p.page.evaluate(() => window.zarnState.frames.length);
  await p.page.mouse.click(...item('run'), {delay: 100});
  await settle(p.page);
  const frames = await p.page.evaluate((k) => window.zarnState.frames.slice(k), before);
  await p.close();
  const gaps = frames.slice(1).map((t, i) => t - frames[i]);
  return {gaps, idle, frames};
}

const bench = process.argv[2];
const scripts = ['controls.js', 'input.js', 'page.js'].reduce((n, f) => n + gz(f), 0);
const served = await loads({}, 15), file = await loads({file: true}, 15);
console.log(`load to first frame: median ${median(served).toFixed(1)} ms served, ` +
            `${median(file).toFixed(1)} ms from disk (15 loads each)`);
console.log(`gzipped: zarn.wasm ${kb(gz('zarn.wasm'))} + zarn.js ${kb(gz('zarn.js'))} = ` +
            `${kb(gz('zarn.wasm') + gz('zarn.js'))}, with index.html ${kb(gz('index.html'))} and ` +
            `the page's scripts ${kb(scripts)} all a browser fetches ` +
            `${kb(gz('zarn.wasm') + gz('zarn.js') + gz('index.html') + scripts)}; ` +
            `zarn.html ${kb(gz('zarn.html'))}`);
const steps = await dragSteps(300, true), wakes = await dragSteps(300, false);
const r = spawnSync(bench, ['--benchmark_filter=DragStep', '--benchmark_repetitions=9',
                            '--benchmark_report_aggregates_only=true', '--benchmark_format=json'],
                    {encoding: 'utf8'});
const nat = JSON.parse(r.stdout).benchmarks.find((b) => b.aggregate_name === 'median');
const natMs = nat.real_time / {ns: 1e6, us: 1e3, ms: 1}[nat.time_unit];
console.log(`drag step: median ${median(steps).toFixed(3)} ms in the page (300 steps, with ` +
            `taking the event in), ${natMs.toFixed(3)} ms native (BM_DragStep, median of 9): ` +
            `${(median(steps) / natMs).toFixed(2)}x; a wake for a move that changes nothing: ` +
            `median ${median(wakes).toFixed(3)} ms`);
const {gaps, idle, frames} = await runAndIdle();
const dropped = gaps.filter((g) => g > 1.5 * median(gaps)).length;
console.log(`run: ${frames.length} frames, median interval ${median(gaps).toFixed(2)} ms ` +
            `(${(1000 / median(gaps)).toFixed(1)} per second), ${dropped} intervals over 1.5x; ` +
            `whole run ${((frames.at(-1) - frames[0]) / 1000).toFixed(2)} s`);
console.log(`idle: ${(idle * 1000).toFixed(1)} ms of main-thread tasks in 3 s`);

// At DPR 2 in a window that holds the picture at one CSS pixel a picture pixel: scale 2.
const dpr2 = {pin: false, dpr: 2, width: 1040, height: 710, room: true};
const steps2 = await dragSteps(300, true, dpr2), run2 = await runAndIdle(dpr2);
const over2 = run2.gaps.filter((g) => g > 1.5 * median(run2.gaps)).length;
console.log(`at DPR 2 (scale 2): drag step median ${median(steps2).toFixed(3)} ms (300 steps); ` +
            `run: ${run2.frames.length} frames, median interval ${median(run2.gaps).toFixed(2)} ms ` +
            `(${(1000 / median(run2.gaps)).toFixed(1)} per second), ${over2} intervals over 1.5x`);
