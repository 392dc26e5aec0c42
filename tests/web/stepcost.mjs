// SPDX-License-Identifier: GPL-3.0-or-later
// stepcost.mjs: what a drag step of the width handle costs the page's main thread, beside what
// the browser needs to show a new whole frame on a bare canvas of the same size (a full
// putImageData) and the native program's step (bench_app's BM_DragStep at the same scale), all in
// one run; at 1:1 and at devicePixelRatio 2 (the program drawing at scale 2). Not a test: it prints
// the medians of interleaved rounds.
// Usage, from the repository root after ./test.sh: node tests/web/stepcost.mjs build/bench/bench_app
// [rounds] (ZARN_PAGE may name another page).
import {spawnSync} from 'node:child_process';

import {click, item, open, settle, sleep} from './helper.mjs';

const GAP = 50;   // ms between two steps: each comes after the last one's frame is shown
const STEPS = 40; // steps in a round

export const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// The main thread's time so far in ms: [its tasks' time (the browser's TaskDuration), its CPU
// time (ThreadTime, which a busy machine does not stretch)].
async function busy(cdp) {
  const m = (await cdp.send('Performance.getMetrics')).metrics;
  return ['TaskDuration', 'ThreadTime'].map((n) => 1000 * m.find((x) => x.name === n).value);
}

// Per unit: (the span's time less the idle span's time) / n, for each of busy()'s two figures.
const per = (t0, t1, t2, n) => t0.map((_, i) => (t1[i] - t0[i] - (t2[i] - t1[i])) / n);

// The main thread's time for a round of STEPS drag steps (the button held, moves of one pixel
// back and forth, GAP ms apart), less an equal span with nothing done, per frame shown.
async function stepRound(p, cdp) {
  const s0 = await p.page.evaluate(() => window.zarnState.frames.length);
  const t0 = await busy(cdp);
  for (let i = 0; i < STEPS; i++) {
    await p.page.mouse.move(600 + (i % 2), 100);
    await sleep(GAP);
  }
  const t1 = await busy(cdp);
  for (let i = 0; i < STEPS; i++) await sleep(GAP);
  const t2 = await busy(cdp);
  const frames = (await p.page.evaluate(() => window.zarnState.frames.length)) - s0;
  return per(t0, t1, t2, frames);
}

// The main thread's time for a round of STEPS whole-frame puts on a bare canvas laid over the
// picture, of its size and backing store (two frames in turn: the picture and its negative),
// GAP ms apart, less an equal span of timers that do nothing, per put.
async function presentRound(p, cdp) {
  const run = (put) => p.page.evaluate(async (put, n, gap) => {
    const c = document.getElementById('screen'), b = document.createElement('canvas');
    [b.width, b.height] = [c.width, c.height];
    b.style.cssText = `position:fixed;left:0;top:0;width:${c.style.width};height:${c.style.height}`;
    document.body.appendChild(b);
    const g = b.getContext('2d'), one = c.getContext('2d').getImageData(0, 0, c.width, c.height);
    const two = new ImageData(one.data.map((v, i) => (i % 4 === 3 ? v : 255 - v)), c.width, c.height);
    await new Promise((ok) => requestAnimationFrame(() => setTimeout(ok, gap)));
    for (let i = 0; i < n; i++) {
      if (put) g.putImageData(i % 2 ? two : one, 0, 0);
      await new Promise((ok) => setTimeout(ok, gap));
    }
    b.remove();
  }, put, STEPS, GAP);
  const t0 = await busy(cdp);
  await run(true);
  const t1 = await busy(cdp);
  await run(false);
  const t2 = await busy(cdp);
  return per(t0, t1, t2, STEPS);
}

// The native step at scale (percent): bench_app's BM_DragStep median in ms.
function nativeStep(bench, scale) {
  const r = spawnSync(bench, [`--benchmark_filter=BM_DragStep/${scale}$`,
                              '--benchmark_repetitions=9', '--benchmark_report_aggregates_only=true',
                              '--benchmark_format=json'], {encoding: 'utf8'});
  const b = JSON.parse(r.stdout).benchmarks.find((x) => x.aggregate_name === 'median');
  return b.real_time / {ns: 1e6, us: 1e3, ms: 1}[b.time_unit];
}

// The page's step, the bare present and the native step at one setting, over rounds interleaved
// with the native benchmark: their medians and the ratio of the page to native + present.
export async function stepCost(bench, opts, scale, rounds = 5) {
  const p = await open(opts);
  await click(p.page, ...item('get'));
  const cdp = await p.page.createCDPSession();
  await cdp.send('Performance.enable');
  await p.page.mouse.move(580, 100);
  await p.page.mouse.down();
  await settle(p.page);
  const page = [], present = [], native = [];
  for (let i = 0; i < rounds; i++) {
    page.push(await stepRound(p, cdp));
    present.push(await presentRound(p, cdp));
    native.push(nativeStep(bench, scale));
  }
  await p.page.mouse.up();
  const size = await p.page.evaluate(() => [document.getElementById('screen').width,
                                            document.getElementById('screen').height]);
  await p.close();
  const nat = median(native);
  const fig = (k) => {
    const pg = median(page.map((v) => v[k])), pr = median(present.map((v) => v[k]));
    return {page: pg, present: pr, native: nat, ratio: pg / (nat + pr)};
  };
  return {task: fig(0), cpu: fig(1), w: size[0], h: size[1], rounds};
}

// Lines of the figures: the tasks' time, then the CPU time.
export function costLine(name, c) {
  const line = (what, f) =>
    `  ${what}: the page ${f.page.toFixed(3)} ms a drag step; native step ${f.native.toFixed(3)} ms ` +
    `+ the browser's whole-frame present ${f.present.toFixed(3)} ms = ` +
    `${(f.native + f.present).toFixed(3)} ms: ${f.ratio.toFixed(2)}x`;
  return `${name} (${c.w} x ${c.h}), medians of ${c.rounds} rounds of ${STEPS} steps:\n` +
         line('main-thread tasks (TaskDuration)', c.task) + '\n' +
         line('main-thread CPU (ThreadTime)', c.cpu);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const bench = process.argv[2], rounds = Number(process.argv[3] || 5);
  console.log(costLine('1:1', await stepCost(bench, {}, 100, rounds)));
  console.log(costLine('DPR 2 (scale 2)',
                       await stepCost(bench, {pin: false, dpr: 2, width: 1040, height: 710, room: true}, 200,
                                      rounds)));
}
