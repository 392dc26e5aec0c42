// SPDX-License-Identifier: GPL-3.0-or-later
// offline.test.mjs: the served page as an installable web app. After one visit its worker holds
// every file the page needs, in a cache named for the program's version: with the network gone a
// reload shows the menu bar and Get E and PSI draws the picture it draws online. The manifest is
// valid and Chromium finds the page installable, with icons of the sizes it names. A new version
// is taken at the first visit after it is published and opened at the visit after that, its cache
// in place of the old one. zarn.html, opened from disk, registers no worker.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import puppeteer from 'puppeteer-core';

import {PAGE, SRC, canvas, click, decodePng, diff, item, rows, serve, settle, tempdir}
  from './helper.mjs';

// The version, from where the project keeps it.
const VERSION = /project\(zarn VERSION ([0-9.]+)/.exec(
  fs.readFileSync(path.join(SRC, 'CMakeLists.txt'), 'utf8'))[1];
const CACHE = new RegExp(`^zarn-${VERSION.replace(/\./g, '\\.')}-[0-9a-f]{12}$`);

// A copy of the built page (without zarn.html) in a folder of its own, which a test may change.
function copyPage() {
  const dir = tempdir();
  for (const f of fs.readdirSync(PAGE)) {
    if (fs.statSync(path.join(PAGE, f)).isFile() && !/^zarn(_single\.js|\.html)$/.test(f) &&
        !f.endsWith('.log')) fs.copyFileSync(path.join(PAGE, f), path.join(dir, f));
  }
  return dir;
}

// Headless Chromium with one profile for the whole test; its console errors.
async function chromium() {
  const browser = await puppeteer.launch({executablePath: '/usr/lib/chromium/chromium',
                                          headless: true, args: ['--no-sandbox', '--disable-gpu']});
  const errors = [];
  return {browser, errors, newPage: async () => {
    const page = await browser.newPage();
    page.on('console', (m) => {
      if (m.type() === 'error') errors.push(m.text());
    });
    page.on('pageerror', (e) => errors.push(e.message));
    await page.setViewport({width: 1100, height: 800});
    return page;
  }};
}

// Loads (or reloads) the page and waits for its first frame; the milliseconds from the start of
// the navigation to that frame.
async function visit(page, url) {
  await (url ? page.goto(url) : page.reload());
  await page.waitForFunction(() => window.zarnState && window.zarnState.firstFrame > 0);
  await settle(page);
  return page.evaluate(() => window.zarnState.firstFrame);
}

// The names of the page's caches once its worker is active.
const cacheNames = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  return caches.keys();
});

// Resolves once a page's worker that was waiting has taken over from the old one, as the
// browser's service worker records show it (through the page, which is not one of the
// worker's own).
async function workerActivated(page) {
  const cdp = await page.createCDPSession();
  const status = new Map();
  const done = new Promise((ok) => {
    cdp.on('ServiceWorker.workerVersionUpdated', ({versions}) => {
      for (const v of versions) status.set(v.versionId, v.status);
      const s = [...status.values()];
      if (s.includes('redundant') && s.includes('activated') && !s.includes('installed')) ok();
    });
  });
  await cdp.send('ServiceWorker.enable');
  return done;
}

test('after one visit the page opens and runs without a network, as it does online', async () => {
  const dir = copyPage();
  fs.copyFileSync(path.join(PAGE, 'zarn.html'), path.join(dir, 'zarn.html'));
  const server = await serve(dir);
  const c = await chromium();
  try {
    const page = await c.newPage();
    const url = server.url + 'index.html?scale=1';
    const online = await visit(page, url);
    const names = await cacheNames(page);
    assert.equal(names.length, 1, `one cache: ${names}`);
    assert.match(names[0], CACHE);
    const held = await page.evaluate(async (n) =>
      (await (await caches.open(n)).keys()).map((r) => new URL(r.url).pathname.slice(1)), names[0]);
    for (const f of ['index.html', 'page.js', 'controls.js', 'input.js', 'zarn.js', 'zarn.wasm',
                     'zarn.webmanifest', 'zarn-192.png', 'zarn-512.png'])
      assert.ok(held.includes(f), `the cache holds ${f}: ${held}`);
    const again = await visit(page);
    // The single-file page beside it is not the worker's: it opens as itself.
    await page.goto(server.url + 'zarn.html');
    assert.equal(await page.$('link[rel=manifest]'), null, 'zarn.html, not index.html');
    await visit(page, url);
    const start = await canvas(page);
    await click(page, ...item('get'));
    const want = await canvas(page);

    // NOTE: the driver's offline mode holds for the page, not for its worker: the server goes too.
    await page.setOfflineMode(true);
    server.close();
    const offline = await visit(page);
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller),
              'the worker serves the page');
    const bar = await canvas(page);
    assert.equal(diff(rows(bar, 0, 20), rows(start, 0, 20)).count, 0, 'the menu bar as online');
    const inked = rows(bar, 0, 20).data.filter((v, i) => i % 4 < 3 && v > 0).length;
    assert.ok(inked > 1000, `the menu bar is drawn (${inked} bytes of ink)`);
    await click(page, ...item('get'));
    assert.equal(diff(await canvas(page), want).count, 0, 'Get E and PSI draws as online');
    assert.deepEqual(c.errors, []);
    assert.equal(await page.evaluate(() => fetch('not-cached.txt').then(() => 'fetched', () => 'refused')),
                 'refused', 'the network is gone');
    console.log(`first frame: online first visit ${online.toFixed(0)} ms, online again ` +
                `${again.toFixed(0)} ms, offline ${offline.toFixed(0)} ms`);
  } finally {
    await c.browser.close();
    server.close();
  }
});

test('the manifest is valid and Chromium finds the page installable', async () => {
  const server = await serve(copyPage());
  const c = await chromium();
  try {
    const page = await c.newPage();
    await visit(page, server.url + 'index.html');
    await cacheNames(page);
    const cdp = await page.createCDPSession();
    const m = await cdp.send('Page.getAppManifest');
    assert.deepEqual(m.errors, [], 'the manifest parses without an error');
    const data = JSON.parse(m.data);
    assert.equal(data.name, 'Zarn: double well');
    assert.equal(data.short_name, 'Zarn');
    assert.equal(data.display, 'standalone');
    assert.match(data.theme_color, /^#[0-9a-f]{6}$/i);
    assert.match(data.background_color, /^#[0-9a-f]{6}$/i);
    assert.equal(new URL(data.start_url, m.url).href, server.url + 'index.html');
    for (const n of [192, 512]) {
      const icon = data.icons.find((i) => i.sizes === `${n}x${n}` && i.type === 'image/png');
      assert.ok(icon, `an icon of ${n} x ${n}`);
      const png = decodePng(await (await fetch(new URL(icon.src, m.url))).arrayBuffer()
        .then((b) => Buffer.from(b)));
      assert.deepEqual([png.w, png.h], [n, n], `${icon.src} is ${n} x ${n}`);
    }
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'installable');
    assert.equal(await page.$eval('meta[name=theme-color]', (e) => e.content), data.theme_color);
    assert.deepEqual(c.errors, []);
  } finally {
    await c.browser.close();
    server.close();
  }
});

test('a new version is taken at the next visit, and its cache replaces the old one', async () => {
  const dir = copyPage();
  const server = await serve(dir);
  const c = await chromium();
  const url = server.url + 'index.html?scale=1';
  const title = (p) => p.evaluate(() => document.title);
  try {
    let page = await c.newPage();
    await visit(page, url);
    const [old] = await cacheNames(page);
    const oldTitle = await title(page);
    await page.close();

    // The next version: a changed page and the worker that names it.
    const fresh = 'zarn-9.9.9-000000000000';
    const html = path.join(dir, 'index.html'), sw = path.join(dir, 'sw.js');
    fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<title>', '<title>New: '));
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(old, fresh));

    page = await c.newPage();
    await visit(page, url);
    assert.equal(await title(page), oldTitle, 'the visit that finds the new version opens the old');
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.waiting);
    }, {polling: 50, timeout: 20000});
    const blank = await c.newPage();
    const activated = workerActivated(blank);
    await page.close();
    // NOTE: the waiting worker takes over once the closed page has let go of the old one; the
    // browser does that a moment after the close, as a person's next visit comes after it.
    await activated;
    await blank.close();

    page = await c.newPage();
    await visit(page, url);
    assert.equal(await title(page), 'New: ' + oldTitle, 'the visit after opens the new version');
    assert.deepEqual(await page.evaluate(async () => {
      for (let i = 0; i < 100 && (await caches.keys()).length > 1; i++)
        await new Promise((ok) => setTimeout(ok, 50));
      return caches.keys();
    }), [fresh], 'only the new version is kept');
    assert.deepEqual(c.errors, []);
  } finally {
    await c.browser.close();
    server.close();
  }
});

test('zarn.html from disk registers no worker and names no manifest', async () => {
  const c = await chromium();
  try {
    const page = await c.newPage();
    await visit(page, 'file://' + path.join(PAGE, 'zarn.html'));
    assert.equal(await page.$('link[rel=manifest]'), null);
    // NOTE: a registration from file:// would be refused with an error in the console.
    assert.match(await page.$eval('#version', (e) => e.textContent), new RegExp(`^zarn ${VERSION}$`));
    assert.deepEqual(c.errors, []);
  } finally {
    await c.browser.close();
  }
});
