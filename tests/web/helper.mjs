// SPDX-License-Identifier: GPL-3.0-or-later
// helper.mjs: what the browser tests share: a static server for the built page, headless
// Chromium on it, the canvas's pixels, PNG decoding, the native program (zarnshot) run on the
// same actions for the pictures and files to compare with, and what the live region says.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const PAGE = path.resolve(process.env.ZARN_PAGE || 'build/web');
export const ZARNSHOT = path.resolve(process.env.ZARNSHOT || 'build/zarnshot');
export const SRC = path.resolve(process.env.ZARN_SOURCE_DIR || '.');
export const W = 1007, H = 710, MENU_H = 20, CLIENT_H = 690;
export const DEFAULT_PARAMS = fs.readFileSync(path.join(SRC, 'datfil/zarn.beg'), 'latin1');
const FIREFOX = '/usr/bin/firefox-esr';
// The browsers to run the tests that hold in every engine: Chromium, and Firefox ESR where it is
// installed.
export const BROWSERS = ['chromium', ...(fs.existsSync(FIREFOX) ? ['firefox'] : [])];
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png',
               '.svg': 'image/svg+xml'};

// Serves the files of a folder on 127.0.0.1 at a free port; close() stops the server and ends
// its connections, kept alive or not.
export async function serve(dir) {
  const server = http.createServer((req, res) => {
    const file = path.join(dir, path.normalize(decodeURIComponent(req.url.split('?')[0])));
    fs.readFile(file, (err, data) => {
      if (err || !file.startsWith(dir)) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      res.end(data);
    });
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => {
    server.close();
    server.closeAllConnections();
  }};
}

// Opens the page (the served index.html, or zarn.html from disk with {file: true}) in headless
// Chromium at a viewport (a phone's or a tablet's with {touch: true}: touch events, the page laid
// out at the device's width), waits for the first frame, and collects console errors and page
// errors. {browser: 'firefox'} opens it in Firefox ESR instead of Chromium. The picture is pinned
// at 1:1 (?scale=1), as the tests that compare it with the native one need, unless {pin: false}
// lets it fill the window at the screen's resolution ({room: true} then makes the window taller
// by the rows that stay on screen below the picture, so that the picture has the height asked
// for); {dpr} sets devicePixelRatio; {init} is a function run in the page before any of its
// scripts.
export async function open(opts = {}) {
  const server = opts.file ? null : await serve(PAGE);
  const firefox = opts.browser === 'firefox';
  const browser = await puppeteer.launch(firefox ? {
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
  } : {
    executablePath: '/usr/lib/chromium/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu'],
  });
  const page = firefox ? (await browser.pages())[0] : await browser.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport({width: opts.width || 1100, height: opts.height || 800,
                          isMobile: !!opts.touch, hasTouch: !!opts.touch,
                          deviceScaleFactor: opts.dpr || 1});
  const downloads = opts.downloads ? await allowDownloads(browser, opts.downloads) : null;
  if (opts.init) await page.evaluateOnNewDocument(opts.init);
  const query = opts.pin === false ? '' : '?scale=1';
  await page.goto((opts.file ? 'file://' + path.join(PAGE, 'zarn.html') : server.url + 'index.html') +
                  query);
  await page.waitForFunction(() => window.zarnState && window.zarnState.firstFrame > 0);
  await settle(page);
  if (opts.room) {
    const h = (opts.height || 800) + await below(page);
    await page.setViewport({width: opts.width || 1100, height: h, deviceScaleFactor: opts.dpr || 1});
    await page.waitForFunction((n) => window.innerHeight === n, {}, h);
    await sleep(100);
    await settle(page);
  }
  return {
    browser, page, errors, downloads, server,
    close: async () => {
      await browser.close();
      if (server) server.close();
    },
  };
}

// The height in CSS px of the rows that stay on screen below the picture: the commands and the
// sliders.
export function below(page) {
  return page.evaluate(() => ['commands', 'handles'].reduce((n, id) =>
    n + document.getElementById(id).offsetHeight, 0));
}

// Lets the browser write downloads into dir; the result's wait(n) resolves once n are complete.
async function allowDownloads(browser, dir) {
  const cdp = await browser.target().createCDPSession();
  const done = [];
  const names = new Map();
  cdp.on('Browser.downloadWillBegin', (e) => names.set(e.guid, e.suggestedFilename));
  cdp.on('Browser.downloadProgress', (e) => {
    if (e.state === 'completed') done.push(names.get(e.guid));
  });
  await cdp.send('Browser.setDownloadBehavior',
                 {behavior: 'allow', downloadPath: dir, eventsEnabled: true});
  return {
    names: done,
    wait: async (n) => {
      for (let i = 0; i < 200 && done.length < n; i++) await sleep(25);
      return done.slice();
    },
  };
}

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Waits until the program sleeps for input with nothing queued and the page has no choice of the
// lesson left to carry out: what was sent has been handled.
export async function settle(page) {
  await page.waitForFunction(() => window.zarnState.idle && !window.zarnState.choosing,
                             {polling: 10});
}

// A left click at page coordinates, held for 100 ms as a person does, then the program settles.
export async function click(page, x, y) {
  await page.mouse.click(x, y, {delay: 100});
  await settle(page);
}

// A drag at page coordinates: press at the first point, moves to the others, release at the last.
export async function drag(page, points) {
  await page.mouse.move(points[0][0], points[0][1]);
  await page.mouse.down();
  for (const [x, y] of points.slice(1)) {
    await page.mouse.move(x, y);
    await settle(page);
  }
  await page.mouse.up();
  await settle(page);
}

// The centre of a menu item, in page coordinates at 1:1, by the item's place in the bar.
export function item(name) {
  const x = {get: 50, run: 187, stop: 292, reset: 340, quit: 392}[name];
  return [x, 10];
}

// The canvas's pixels: {w, h, data} with RGBA bytes.
export async function canvas(page) {
  const [w, h, b64] = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode(...d.subarray(i, i + 0x8000));
    return [c.width, c.height, btoa(s)];
  });
  return {w, h, data: Buffer.from(b64, 'base64')};
}

// Decodes an 8-bit RGB or RGBA PNG without interlacing into {w, h, data} with RGBA bytes.
export function decodePng(buf) {
  let off = 8, w = 0, h = 0, type = 0;
  const idat = [];
  while (off < buf.length) {
    const len = buf.readUInt32BE(off), kind = buf.toString('latin1', off + 4, off + 8);
    const body = buf.subarray(off + 8, off + 8 + len);
    if (kind === 'IHDR') {
      [w, h, type] = [body.readUInt32BE(0), body.readUInt32BE(4), body[9]];
      if (body[8] !== 8 || (type !== 2 && type !== 6) || body[12] !== 0)
        throw new Error('decodePng: not an 8-bit RGB(A) PNG without interlacing');
    }
    if (kind === 'IDAT') idat.push(body);
    off += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = w * bpp, raw = zlib.inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(stride * h), out = Buffer.alloc(w * h * 4);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? px[y * stride + i - bpp] : 0, b = y > 0 ? px[(y - 1) * stride + i] : 0;
      const c = i >= bpp && y > 0 ? px[(y - 1) * stride + i - bpp] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      px[y * stride + i] = (src[i] + pred) & 255;
    }
  }
  for (let i = 0; i < w * h; i++) {
    px.copy(out, i * 4, i * bpp, i * bpp + 3);
    out[i * 4 + 3] = bpp === 4 ? px[i * bpp + 3] : 255;
  }
  return {w, h, data: out};
}

// The client area of the canvas (below the menu bar) as {w, h, data}.
export function client(c) {
  return {w: W, h: CLIENT_H, data: c.data.subarray(MENU_H * W * 4)};
}

// Rows [y0, y1) of a picture.
export function rows(p, y0, y1) {
  return {w: p.w, h: y1 - y0, data: p.data.subarray(y0 * p.w * 4, y1 * p.w * 4)};
}

// The rectangle [x0, x1) x [y0, y1) of a picture.
export function crop(p, x0, y0, x1, y1) {
  const data = Buffer.alloc((x1 - x0) * (y1 - y0) * 4);
  for (let y = y0; y < y1; y++) p.data.copy(data, (y - y0) * (x1 - x0) * 4, (y * p.w + x0) * 4, (y * p.w + x1) * 4);
  return {w: x1 - x0, h: y1 - y0, data};
}

// The pixels in which two pictures of the same size differ: a count and the first few.
export function diff(a, b) {
  if (a.w !== b.w || a.h !== b.h) return {count: Infinity, first: [`size ${a.w}x${a.h} vs ${b.w}x${b.h}`]};
  let count = 0;
  const first = [];
  for (let i = 0; i < a.w * a.h; i++) {
    if (a.data.readUInt32BE(i * 4) !== b.data.readUInt32BE(i * 4)) {
      if (count++ < 5) first.push(`(${i % a.w},${Math.floor(i / a.w)})`);
    }
  }
  return {count, first};
}

// A fresh folder for one run of something.
export function tempdir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'zarn-web-'));
}

// Runs the native program headless on the actions (zarnshot's words) with a parameter file
// (the shipped one by default), in a fresh folder; its client picture at the end, its stderr and
// the folder with the files it wrote, and its stdout (the band action prints the readout's lines).
export function native(actions, params = DEFAULT_PARAMS) {
  const dir = tempdir();
  fs.mkdirSync(path.join(dir, 'datfil'));
  fs.writeFileSync(path.join(dir, 'datfil/zarn.beg'), params, 'latin1');
  const r = spawnSync(ZARNSHOT, [...actions.split(/\s+/).filter(Boolean), 'png', 'native.png'],
                      {cwd: dir, encoding: 'utf8'});
  if (r.status !== 0) throw new Error(`zarnshot ${actions}: status ${r.status}: ${r.stderr}`);
  return {png: decodePng(fs.readFileSync(path.join(dir, 'native.png'))), stdout: r.stdout,
          stderr: r.stderr, dir};
}

// Writes a parameter file for the page to open, under the name (zarn.beg by default); its path.
export function paramFile(text, name = 'zarn.beg') {
  const file = path.join(tempdir(), name);
  fs.writeFileSync(file, text, 'latin1');
  return file;
}

// The native program's actions for n pixels of a handle by an arrow key (UP, LEFT, ...): Shift
// for each ten, then single steps.
export function arrows(key, n) {
  return ` key SHIFT+${key}`.repeat(Math.floor(n / 10)) + ` key ${key}`.repeat(n % 10);
}

// The shipped parameter file with line n (from 1) replaced.
export function withLine(n, line) {
  const lines = DEFAULT_PARAMS.split('\n');
  lines[n - 1] = line;
  return lines.join('\n');
}

// The shipped parameter file with the trace turned on (kprlv 6 on its first and last lines).
export function traceParams() {
  const lines = withLine(1, '6 kprlv').split('\n');
  const last = lines.findLastIndex((l) => l.trim() !== '');
  lines[last] = '6 kprlv';
  return lines.join('\n');
}

// Opens a parameter file through the page's control and waits until the page has taken it (a new
// start's first frame) or refused it; 'started' or 'refused'.
export async function openParams(page, file) {
  const before = await page.evaluate(() => [window.zarnState.starts, window.zarnState.refused]);
  const input = await page.$('#open');
  await input.uploadFile(file);
  await page.waitForFunction(([n, m]) => (window.zarnState.starts > n || window.zarnState.refused > m) &&
                             window.zarnState.idle, {polling: 10}, before);
  return page.evaluate((n) => (window.zarnState.starts > n ? 'started' : 'refused'), before[0]);
}

// The violations axe-core finds in the page as it is, every rule it runs by default (best
// practices included), as "rule: target" lines.
export async function axe(page) {
  if (!(await page.evaluate(() => !!window.axe)))
    await page.addScriptTag({path: path.join(import.meta.dirname, 'node_modules/axe-core/axe.min.js')});
  const v = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return v.flatMap((r) => r.nodes.map((n) => `${r.id} (${r.impact}): ${n.target.join(' ')}`));
}

// Presses Tab until the focused element e passes the test (an expression in e, run in the page),
// at most n times; the number of presses, or -1.
export async function tabTo(page, test, n = 30) {
  for (let i = 1; i <= n; i++) {
    await page.keyboard.press('Tab');
    if (await page.evaluate((f) => new Function('e', 'return ' + f)(document.activeElement),
                            test)) return i;
  }
  return -1;
}

// The pieces of the readout band's lines (set apart by runs of blanks), in order, from the
// native program's band action.
export function bandPieces(stdout) {
  return stdout.split('\n').flatMap((l) => l.trim().split(/\s{2,}/)).filter((p) => p);
}

// Waits until the live region's text passes the test (a regular expression); its text.
export async function spoken(page, re) {
  await page.waitForFunction((s) => new RegExp(s).test(document.getElementById('status').textContent),
                             {polling: 20}, re.source);
  return page.$eval('#status', (e) => e.textContent);
}

// The native program on the actions, in a folder holding the shipped parameter files: its band's
// lines and its picture.
export function nativeLesson(actions) {
  const dir = tempdir();
  fs.mkdirSync(path.join(dir, 'datfil'));
  for (const f of fs.readdirSync(path.join(SRC, 'datfil')))
    fs.copyFileSync(path.join(SRC, 'datfil', f), path.join(dir, 'datfil', f));
  const r = spawnSync(ZARNSHOT, [...actions.split(/\s+/), 'band', 'png', 'n.png'],
                      {cwd: dir, encoding: 'utf8'});
  if (r.status !== 0) throw new Error(`zarnshot ${actions}: ${r.status} ${r.stderr}`);
  return {band: r.stdout.split('\n').filter((l) => l), lines: r.stdout.split('\n'), dir};
}

// The page's band, as the program wrote it, once the program waits.
export async function band(page) {
  await settle(page);
  return page.evaluate(() => window.zarnState.info.band.filter((l) => l));
}

// Goes to the page with the query (after ?scale=1) and waits for its first frame.
export async function visit(t, query) {
  const base = t.page.url().split('?')[0];
  await t.page.goto(`${base}?scale=1${query ? '&' + query : ''}`);
  await t.page.waitForFunction(() => window.zarnState && window.zarnState.firstFrame > 0);
  await settle(t.page);
}

// Keeps every text the live region takes from now on (window.heard), however soon the next
// replaces it.
export async function listen(page) {
  await page.evaluate(() => {
    const st = document.getElementById('status');
    window.heard = [];
    new MutationObserver(() => window.heard.push(st.textContent))
      .observe(st, {childList: true, characterData: true, subtree: true});
  });
}

// As listen, for every page loaded from now on, from before its own scripts run: what the live
// region says soon after the load is kept however long the load took.
export async function listenFromLoad(page) {
  await page.evaluateOnNewDocument(() => {
    window.heard = [];
    document.addEventListener('DOMContentLoaded', () => {
      const st = document.getElementById('status');
      new MutationObserver(() => window.heard.push(st.textContent))
        .observe(st, {childList: true, characterData: true, subtree: true});
    });
  });
}

// Waits until the live region has said a text that matches the regular expression.
export async function heard(page, re) {
  await page.waitForFunction((src) => window.heard.some((h) => new RegExp(src).test(h)),
                             {polling: 50}, re.source);
}

// Waits until the page's state passes the test (an expression in i, the program's state).
export async function until(page, f) {
  await page.waitForFunction((s) => {
    const i = window.zarnState.info;
    return i && window.zarnState.idle && !window.zarnState.choosing &&
           new Function('i', 'return ' + s)(i);
  }, {polling: 20, timeout: 20000}, f);
}
