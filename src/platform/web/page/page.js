// SPDX-License-Identifier: GPL-3.0-or-later
// page.js: the page around the program, and the instances of the program it starts: the canvas
// as large as the window holds it, drawn by the program at the screen's own resolution (the query
// ?scale=1 pins it at 1:1, as the tests that compare pixels need), the page's copy of the fonts and
// the glyphs it draws from them at other scales, the downloads, and the parameter file: one from
// the user's computer starts the program again once the program's reader has taken it (a bad one
// is refused and the running program goes on); the page keeps it for the next visit. Each start
// makes a new instance of the program (createZarn, from zarn.js). The page's other parts, loaded
// before this one, hand it their setup: controls.js (the commands, the sliders, the live region,
// the description, the list of keys), input.js (the pointer, the keys on the canvas and the
// page's own keys), address.js (the state an address carries) and lesson.js (the lesson's
// controls); they share the page's state through one object (pg).
// NOTE: every number shown comes from the program's records (zw_state, zw_picture); the page
// only formats and places them.
(function () {
  'use strict';
  const PIN = new URLSearchParams(location.search).get('scale') === '1';
  const SHIPPED = 'datfil/zarn.beg';
  const STORE = 'zarn.file';
  const $ = (id) => document.getElementById(id);
  const stage = $('stage'), canvas = $('screen'), ctx = canvas.getContext('2d');
  const again = $('again'), trace = $('trace'), log = $('log'), forget = $('forget');
  // The numbers the program's events carry, as the program handed them when it opened (web_codes):
  // the page queues its events by name until then.
  let codes = null;
  const given = new Set(); // names of the files offered so far, over every start
  let fonts = null;        // the page's copy of the fonts loading, then loaded (true) or not

  // What the tests and the measurements read: when the first frame came, when frames came, how
  // long the program worked at each wake (ms), the number of starts and of refused files,
  // whether the program has ended, whether it waits for input with nothing queued (idle), and
  // the program's state as the page last read it (info).
  const state = window.zarnState = {firstFrame: 0, frames: [], work: [], ended: false, starts: 0,
                                    refused: 0};

  // What the page's parts share; the parts' own state stays in them.
  const pg = {
    state: state,  // the tests' record above
    run: null,     // the page's object of the program's instance now running
    file: null,    // the opened parameter file in use, {name, bytes}; null: the shipped
    // The picture's size in the program's pixels: the canvas's own until the program opens its
    // window and says.
    W: canvas.width,
    H: canvas.height,
    info: null,    // the program's state as last read (zw_state), by controls.js
    menu: [],      // the program's menu bar: {id, text, key, x, y}, by controls.js
    read: read,    // reads one of the program's records
    fileName: fileName,
    // A line of the program with the parameter file named as the user chose it.
    rename: (line) => rename(line, pg.run && pg.run.file),
    controls: null, // what controls.js offers: update, ended, say, lead, keys, sayStep, reset
    input: null,    // what input.js offers: reset
    address: null,  // what address.js offers: start, follow, copyLink, keep, factor
    lesson: null,   // what lesson.js offers: key, send, keep, fill
    // The names of the presets and of the unit systems, {presets, units}, from the program's
    // tables (zw_lists), read as the first instance's runtime is ready.
    lists: null,
    restart: start, // starts the program again with the parameter file in use
  };
  let drawn = null;          // the instance whose last frame the canvas holds
  let device = [pg.W, pg.H]; // the canvas's size in device pixels that fit() chose
  let ratio = 0;             // the devicePixelRatio fit() chose it for
  Object.defineProperty(state, 'idle', {
    get: () => !!(pg.run && pg.run.wake && pg.run.forever && !pg.run.queue.length),
  });
  Object.defineProperty(state, 'info', {get: () => pg.info});

  // The rows below the picture that stay on screen with it: the commands and the sliders.
  const below = [$('commands'), $('handles')];
  // A phone held sideways, where the controls stand beside the picture (the page's style).
  const beside = matchMedia('(orientation: landscape) and (max-height: 500px)');
  let reserved = 0; // the room fit() left below the picture for them, in CSS px

  // Sizes the canvas on the page as large as the window holds it with the commands and the
  // sliders below it (or beside it on a phone held sideways; the picture alone in full screen),
  // its backing store its box times devicePixelRatio, which the program is told to draw at (at
  // the next frame during a run). Pinned at 1:1, the picture keeps its own pixels: smaller when
  // the window is, and as large as the screen only in full screen, crisp where a program pixel
  // covers a device pixel or more and smoothed below that.
  // NOTE: the program draws at 0.5 to 4 device pixels a picture pixel; beyond them the box grows
  // past the window's height or stays smaller than it, and a window narrower than half the
  // picture shows the half-size picture scaled down to its width.
  function fit() {
    const full = document.fullscreenElement === stage, dpr = window.devicePixelRatio || 1;
    ratio = window.devicePixelRatio;
    const aw = full ? window.innerWidth : document.documentElement.clientWidth;
    reserved = full || PIN || beside.matches ? 0 : below.reduce((n, e) => n + e.offsetHeight, 0);
    const ah = window.innerHeight - reserved;
    let s = Math.min(aw / pg.W, ah / pg.H);
    if (PIN) {
      if (!full || s < 1) s = Math.min(1, s);
      canvas.style.width = Math.floor(pg.W * s) + 'px';
      canvas.style.height = Math.floor(pg.H * s) + 'px';
      canvas.style.imageRendering = s * dpr >= 1 ? 'pixelated' : 'auto';
      return;
    }
    // The picture's edges at the scale rounded, as the program rounds them, within the window.
    s = Math.min(Math.max(s * dpr, 0.5), 4);
    const room = (n, css) => Math.max(Math.min(Math.round(n * s), Math.floor(css * dpr + 1e-6)),
                                      Math.round(n * 0.5));
    device = [room(pg.W, aw), room(pg.H, ah)];
    const k = Math.min(1, (aw * dpr) / device[0]);
    canvas.style.width = (device[0] * k) / dpr + 'px';
    canvas.style.height = (device[1] * k) / dpr + 'px';
    // NOTE: a box the browser lays out a fraction of a pixel off its backing store is then shown
    // pixel for pixel rather than smoothed.
    canvas.style.imageRendering = k < 1 ? 'auto' : 'pixelated';
    if (pg.run && pg.run.told && (pg.run.told[0] !== device[0] || pg.run.told[1] !== device[1])) {
      pg.run.told = device;
      pg.run.push('size', ...device);
    }
  }

  // Fits the canvas again when the rows below it change their height (their buttons come, or
  // wrap otherwise).
  const rows = new ResizeObserver(() => {
    const r = below.reduce((n, e) => n + e.offsetHeight, 0);
    if (!PIN && !beside.matches && document.fullscreenElement !== stage && r !== reserved) fit();
  });
  for (const e of below) rows.observe(e);

  // Fits the canvas again whenever devicePixelRatio changes (a zoom, another screen); each frame
  // looks too, as not every browser tells.
  function watchRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      fit();
      watchRatio();
    }, {once: true});
  }

  // Loads the page's copy of the fonts from an instance's file system, once for every instance;
  // the instance starts once they are loaded (or have failed: its text at scales other than 1 is
  // then not drawn).
  function loadFonts(mod) {
    if (fonts === true) return;
    if (!fonts) {
      fonts = Promise.all([['zarn-regular', '/fonts/regular.ttf'], ['zarn-bold', '/fonts/bold.ttf']]
        .map(([name, p]) => {
          const face = new FontFace(name, mod.FS.readFile(p));
          document.fonts.add(face);
          return face.load();
        })).then(() => {
        fonts = true;
      }, (e) => {
        console.warn('zarn: no fonts for the picture at this scale: ' + e);
      });
    }
    mod.addRunDependency('zarn-fonts');
    fonts.then(() => mod.removeRunDependency('zarn-fonts'));
  }

  // The glyph of a character code in the page's copy of the font at an em of emx x emy pixels:
  // {box: [left, top, w, h, advance], cov: coverage bytes}, as FreeType gives them, with the
  // pen at a pixel's corner on the baseline; null while the fonts are not loaded.
  const gcanvas = document.createElement('canvas');
  const gctx = gcanvas.getContext('2d', {willReadFrequently: true});
  function glyph(emx, emy, bold, code) {
    if (fonts !== true) return null;
    const ch = String.fromCodePoint(code), font = `${emy}px "zarn-${bold ? 'bold' : 'regular'}"`;
    const k = emx / emy;
    gctx.setTransform(1, 0, 0, 1, 0, 0);
    gctx.font = font;
    const m = gctx.measureText(ch), adv = Math.round(m.width * k);
    const l = Math.ceil(m.actualBoundingBoxLeft * k) + 1, a = Math.ceil(m.actualBoundingBoxAscent) + 1;
    const w = l + Math.ceil(m.actualBoundingBoxRight * k) + 1;
    const h = a + Math.ceil(m.actualBoundingBoxDescent) + 1;
    if (!(w > 2 && h > 2)) return {box: [0, 0, 0, 0, adv], cov: new Uint8Array(0)};
    if (gcanvas.width < w || gcanvas.height < h) {
      gcanvas.width = Math.max(gcanvas.width, w);
      gcanvas.height = Math.max(gcanvas.height, h);
    }
    gctx.clearRect(0, 0, w, h);
    gctx.font = font;
    gctx.fillStyle = '#000';
    gctx.setTransform(k, 0, 0, 1, l, a);
    gctx.fillText(ch, 0, 0);
    const px = gctx.getImageData(0, 0, w, h).data;
    let x0 = w, x1 = 0, y0 = h, y1 = 0;
    for (let y = 0; y < h; y++)
      for (let x = 0; x < w; x++)
        if (px[(y * w + x) * 4 + 3]) {
          x0 = Math.min(x0, x);
          x1 = Math.max(x1, x + 1);
          y0 = Math.min(y0, y);
          y1 = Math.max(y1, y + 1);
        }
    if (x1 <= x0) return {box: [0, 0, 0, 0, adv], cov: new Uint8Array(0)};
    const cov = new Uint8Array((x1 - x0) * (y1 - y0));
    for (let y = y0; y < y1; y++)
      for (let x = x0; x < x1; x++) cov[(y - y0) * (x1 - x0) + x - x0] = px[(y * w + x) * 4 + 3];
    return {box: [x0 - l, a - y0, x1 - x0, y1 - y0, adv], cov: cov};
  }

  // Appends to a list of the last 2000 values.
  function note(list, v) {
    if (list.length >= 2000) list.shift();
    list.push(v);
  }

  // Offers bytes as a download under the name.
  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type: type}));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The name of the parameter file in use, as the user knows it.
  function fileName(f) {
    return f ? f.name : SHIPPED;
  }

  // A line of the program about its parameter file, with the file named as the user chose it.
  function rename(line, f) {
    return f ? line.split(SHIPPED).join(f.name) : line;
  }

  // An ImageData over the kept frame's bytes in the program's memory, made again only when they
  // have moved (the memory grew, or the frame's size changed) rather than at every frame.
  let image = null;
  function frameImage(bytes, fw, fh) {
    const d = image && image.data;
    if (!d || d.buffer !== bytes.buffer || d.byteOffset !== bytes.byteOffset ||
        image.width !== fw || image.height !== fh)
      image = new ImageData(new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, fw * fh * 4),
                            fw, fh);
    return image;
  }

  // The page's object for one instance: what the imports of zarnweb.js call. A quiet one (a
  // parameter file on trial) draws nothing and keeps its last frame for when it takes over.
  function makeRun(f, quiet) {
    const r = {alive: true, quiet: quiet, file: f, queue: [], wake: null, forever: false,
               running: false, timer: 0, fs: null, dir: null, woke: 0, size: null, last: null,
               errs: [], ready: null, module: null, pending: false, told: null};
    r.open = function (w, h, k) {
      [pg.W, pg.H] = [w, h];
      if (k) codes = k;
      r.size = [w, h];
      if (r.quiet) return;
      fit();
    };
    // The size the program lays its frame out for (0 x 0 while pinned); fit() tells it later ones.
    r.device = function () {
      r.told = device;
      return PIN ? [0, 0] : device;
    };
    r.glyph = glyph;
    // Puts the rectangles (x, y, w, h in parts) of a frame of fw x fh RGBA pixels onto the
    // canvas when the canvas holds this instance's last frame of that size, else false (the whole
    // frame is needed).
    r.show = function (bytes, fw, fh, parts) {
      if (!r.alive) return true;
      if (r.quiet) {
        r.last = [new Uint8ClampedArray(bytes), fw, fh, [0, 0, fw, fh]];
        return true;
      }
      const whole = parts.length === 4 && !parts[0] && !parts[1] && parts[2] === fw &&
                    parts[3] === fh;
      if (!whole && (drawn !== r || canvas.width !== fw || canvas.height !== fh)) return false;
      if (window.devicePixelRatio !== ratio) fit();
      if (canvas.width !== fw || canvas.height !== fh) {
        canvas.width = fw;
        canvas.height = fh;
      }
      if (parts.length) {
        const img = frameImage(bytes, fw, fh);
        for (let i = 0; i < parts.length; i += 4)
          ctx.putImageData(img, 0, 0, parts[i], parts[i + 1], parts[i + 2], parts[i + 3]);
      }
      drawn = r;
      const t = performance.now();
      if (!state.firstFrame) state.firstFrame = t;
      note(state.frames, t);
      later(r);
      return true;
    };
    // Wakes the sleeping program, once.
    r.rouse = function () {
      const wake = r.wake;
      if (!wake || !r.alive) return;
      r.wake = null;
      clearTimeout(r.timer);
      r.woke = performance.now();
      r.resume(wake);
    };
    // Lets the program go on from a sleep; an error of the program there ends it with a message.
    r.resume = function (wake) {
      try {
        wake();
      } catch (e) {
        r.crash(e);
      }
    };
    r.crash = function (e) {
      if (!r.alive) return;
      r.alive = false;
      clearTimeout(r.timer);
      console.warn('zarn: the program stopped on an error: ' + e);
      if (r.ready) r.ready();
      if (!r.quiet) pg.controls.crashed(String(e && e.message ? e.message : e));
    };
    // Notes how long the program worked since it woke.
    r.worked = function () {
      if (r.woke) note(state.work, performance.now() - r.woke);
      r.woke = 0;
    };
    r.sleep = function (ms, wake) {
      r.worked();
      r.wake = wake;
      r.forever = ms < 0;
      // A timed sleep inside a run is its delay between steps: the run goes on.
      if (r.forever && r.running && !r.quiet && r === pg.run) pg.controls.running(false);
      if (r.forever) r.running = false;
      if (r.queue.length || ms === 0) r.timer = setTimeout(r.rouse, 0);
      else if (ms > 0) r.timer = setTimeout(r.rouse, ms);
      if (r.forever && r.ready) r.ready();
      if (r.forever) later(r);
    };
    r.refresh = function (wake) {
      r.worked();
      if (!r.running && !r.quiet && r === pg.run) pg.controls.running(true);
      r.running = true;
      requestAnimationFrame(() => {
        if (!r.alive) return;
        r.woke = performance.now();
        r.resume(wake);
      });
    };
    // The oldest event in the program's numbers: a key by its name or its letter, modifiers as
    // names joined by '+'.
    r.next = function () {
      if (!codes || !r.queue.length) return undefined;
      const [kind, a, b] = r.queue.shift();
      const key = (v) => (typeof v === 'number' ? v : codes.keys[v] || String(v).charCodeAt(0));
      const bits = (m) => (m ? m.split('+').reduce((n, name) => n | codes.mods[name], 0) : 0);
      if (kind === 'key') return [codes.kinds.key, key(a), bits(b)];
      if (kind === 'mods') return [codes.kinds.mods, bits(a), 0];
      return [codes.kinds[kind], a | 0, b | 0];
    };
    // Queues an event; a sleeping program wakes once the handler that queued it has returned.
    // NOTE: within the same task, so that what the event draws is shown in the frame that
    // handled the event rather than in one of its own after a timer.
    r.push = function (kind, a, b) {
      r.queue.push([kind, a, b]);
      if (r.wake) queueMicrotask(r.rouse);
    };
    // Has the sleeping program show the numbers in the unit system of that name (zw_units), and
    // wakes it, as an event does, to show the frame it drew.
    r.units = function (name) {
      const m = r.module, p = m.allocateUTF8(name), rc = m._zw_units(p);
      m._free(p);
      if (rc === 0 && r.wake) queueMicrotask(r.rouse);
    };
    // NOTE: the working folder's entries are read from its MEMFS node, which is much cheaper
    // than a path lookup at every wait.
    r.offer = function (fs) {
      r.fs = fs;
      if (!r.alive || r.quiet) return;
      if (!r.dir) r.dir = fs.lookupPath(fs.cwd()).node;
      for (const name in r.dir.contents) {
        if (/^zarn-\d{3}\.(png|csv)$/.test(name) && !given.has(name)) {
          given.add(name);
          download(name, fs.readFile(name), name.endsWith('png') ? 'image/png' : 'text/csv');
        }
      }
      const none = !('zarn.out' in r.dir.contents);
      if (trace.hidden !== none) trace.hidden = none;
    };
    r.png = function (bytes, w, h, path, fs) {
      try {
        const c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        const px = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, w * h * 4);
        c.getContext('2d').putImageData(new ImageData(px, w, h), 0, 0);
        const b64 = atob(c.toDataURL('image/png').split(',')[1]);
        const data = new Uint8Array(b64.length);
        for (let i = 0; i < b64.length; i++) data[i] = b64.charCodeAt(i);
        fs.writeFile(path, data);
        return 0;
      } catch (e) {
        console.warn('zarn: cannot encode the picture: ' + e);
        return -1;
      }
    };
    r.ended = function () {
      if (r.ready) r.ready();
      if (!r.alive || r.quiet) return;
      state.ended = true;
      pg.controls.ended();
    };
    return r;
  }

  // Reads one of the program's JSON records (webread.cpp); null when the instance has none yet.
  function read(r, name) {
    const m = r && r.module;
    if (!m || !m[name] || !m.UTF8ToString) return null;
    return JSON.parse(m.UTF8ToString(m[name]()));
  }

  // Brings the page's elements up to date once the program sleeps again after a frame.
  function later(r) {
    if (r.pending || r !== pg.run) return;
    r.pending = true;
    queueMicrotask(() => {
      r.pending = false;
      if (r === pg.run && r.alive) pg.controls.update();
    });
  }

  // Makes a new instance of the program for the page's object, with a parameter file's bytes
  // or the shipped file.
  // NOTE: the page calls main itself (noInitialRun), once the runtime is ready and the program's
  // lists are read: the names an address gives are checked against them before they go on the
  // command line.
  function launch(r) {
    const m = r.module = {
      zarnPage: r,
      noInitialRun: true,
      onAbort: (what) => r.crash(what),
      onRuntimeInitialized: () => {
        if (!pg.lists) {
          pg.lists = read(r, '_zw_lists');
          pg.lesson.fill();
        }
        m.callMain(pg.address.start(m, r));
      },
      print: (t) => console.log(t),
      printErr: (t) => {
        if (!r.alive) return;
        r.errs.push(t);
        if (!r.quiet) log.textContent += rename(t, r.file) + '\n';
      },
      preRun: [(mod) => {
        if (r.file) {
          mod.FS.mkdir('/user');
          mod.FS.mkdir('/user/datfil');
          mod.FS.writeFile('/user/datfil/zarn.beg', r.file.bytes);
          mod.FS.chdir('/user');
        }
        // Files offered before keep their numbers taken, as in one working directory.
        for (const name of given) mod.FS.writeFile(name, new Uint8Array(0));
        loadFonts(mod);
      }],
    };
    createZarn(m);
  }

  // Ends the running instance: it draws and answers nothing more.
  function retire() {
    if (!pg.run) return;
    pg.run.alive = false;
    clearTimeout(pg.run.timer);
  }

  // The page as at a new start of the program.
  function fresh(r) {
    pg.input.reset();
    pg.controls.reset();
    log.textContent = r.errs.map((t) => rename(t, r.file) + '\n').join('');
    trace.hidden = true;
    state.ended = false;
    state.starts++;
    forget.hidden = !pg.file;
    if (pg.file) forget.textContent = 'Forget ' + pg.file.name;
  }

  // Starts the program with the parameter file in use.
  function start() {
    retire();
    const r = pg.run = makeRun(pg.file, false);
    fresh(r);
    launch(r);
  }

  // Tries a parameter file from the user's computer in an instance of its own: when the
  // program's reader takes it whole, that instance takes over; otherwise the file is refused,
  // the running program goes on as it was, and the page says which file, which line and why.
  async function tryFile(f) {
    const p = makeRun(f, true);
    await new Promise((done) => {
      p.ready = done;
      launch(p);
    });
    p.ready = null;
    const st = read(p, '_zw_state');
    if (!st || st.readerr) {
      p.alive = false;
      clearTimeout(p.timer);
      const why = rename(st ? st.readerr : 'the program did not start', f);
      log.textContent = p.errs.map((t) => rename(t, f) + '\n').join('');
      const goes = state.ended ? 'Start again starts the program with' : 'The program goes on with';
      pg.controls.say(`${f.name} is not used: ${why}. ${goes} ${fileName(pg.file)}.`);
      state.refused++;
      return;
    }
    retire();
    pg.file = f;
    keep(f);
    pg.run = p;
    p.quiet = false;
    fresh(p);
    if (p.size) p.open(...p.size);
    if (p.last) p.show(...p.last);
    fit();
    later(p);
  }

  // Keeps the opened file in the page's storage for the next visit; null forgets it.
  function keep(f) {
    try {
      if (!f) {
        localStorage.removeItem(STORE);
        return;
      }
      let s = '';
      for (let i = 0; i < f.bytes.length; i += 0x8000)
        s += String.fromCharCode(...f.bytes.subarray(i, i + 0x8000));
      localStorage.setItem(STORE, JSON.stringify({name: f.name, data: btoa(s)}));
    } catch (e) {
      console.warn('zarn: cannot keep the opened file: ' + e);
    }
  }

  // The file kept by an earlier visit, or null.
  function kept() {
    try {
      const k = JSON.parse(localStorage.getItem(STORE) || 'null');
      if (!k) return null;
      const b = atob(k.data), bytes = new Uint8Array(b.length);
      for (let i = 0; i < b.length; i++) bytes[i] = b.charCodeAt(i);
      return {name: String(k.name), bytes: bytes};
    } catch (e) {
      return null;
    }
  }

  // The page's other parts; each listens on elements of its own.
  // NOTE: the parts' entries are taken off window, so that the page leaves only zarnState there.
  const parts = window.zarnParts;
  delete window.zarnParts;
  pg.controls = parts.controls(pg);
  pg.input = parts.input(pg);
  pg.address = parts.address(pg);
  pg.lesson = parts.lesson(pg);

  $('openbtn').addEventListener('click', () => $('open').click());
  $('open').addEventListener('change', async (e) => {
    const f = e.target.files[0];
    if (!f) return;
    const bytes = new Uint8Array(await f.arrayBuffer());
    e.target.value = '';
    await tryFile({name: f.name, bytes: bytes});
  });
  forget.addEventListener('click', () => {
    keep(null);
    pg.file = null;
    start();
    canvas.focus();
  });
  again.addEventListener('click', () => {
    start();
    canvas.focus();
  });
  $('full').addEventListener('click', () => {
    stage.requestFullscreen().catch((err) => console.warn('zarn: no full screen: ' + err));
    canvas.focus();
  });
  trace.addEventListener('click', (e) => {
    e.preventDefault();
    if (pg.run && pg.run.fs) download('zarn.out', pg.run.fs.readFile('zarn.out'), 'text/plain');
  });
  // A context the browser dropped and gave back is blank: the next frame is put whole.
  canvas.addEventListener('contextrestored', () => {
    drawn = null;
  });
  document.addEventListener('fullscreenchange', fit);
  window.addEventListener('resize', fit);
  watchRatio();

  // NOTE: the program is started first, so that its download and compilation overlap the page's
  // first layout.
  pg.file = kept();
  start();
  fit();
  canvas.focus();
  // The served page keeps its files for a visit without a network (sw.js); zarn.html has none.
  if (navigator.serviceWorker && document.querySelector('link[rel=manifest]'))
    navigator.serviceWorker.register('sw.js');
})();
