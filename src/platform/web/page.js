// page.js: the page around the program: the canvas as large as the window holds it, drawn by the
// program at the screen's own resolution (the query ?scale=1 pins it at 1:1, as the tests that
// compare pixels need), the browser's mouse, touch and keys for the program, and
// around the picture what a picture cannot carry: the commands as buttons, the two handles as
// sliders, the readout in a live region, a description of the picture, the list of keys. A
// parameter file from the user's computer starts the program again once the program's reader
// has taken it (a bad one is refused and the running program goes on); the page keeps it for
// the next visit. Each start makes a new instance of the program (createZarn, from zarn.js).
// NOTE: every number shown comes from the program's records (zw_state, zw_picture); the page
// only formats and places them.
(function () {
  'use strict';
  const PIN = new URLSearchParams(location.search).get('scale') === '1';
  const SLOP = 12;         // CSS px around a handle box in which a finger or a pen grabs it
  const SHIPPED = 'datfil/zarn.beg';
  const STORE = 'zarn.file';
  const $ = (id) => document.getElementById(id);
  const stage = $('stage'), canvas = $('screen'), ctx = canvas.getContext('2d');
  const cover = $('cover'), again = $('again'), status = $('status'), trace = $('trace');
  const log = $('log'), commands = $('commands'), desc = $('desc'), keylist = $('keylist');
  const forget = $('forget');
  // The picture's size in the program's pixels: the canvas's own until the program opens its
  // window and says.
  let W = canvas.width, H = canvas.height;
  // The numbers the program's events carry, as the program handed them when it opened (web_codes):
  // the page queues its events by name until then.
  let codes = null;
  const given = new Set(); // names of the files offered so far, over every start
  let run = null;          // the page's object of the program's instance now running
  let down = false;        // the left button (or a finger) is held on the canvas
  let grab = null;         // a finger's offset to the centre of the handle it grabbed
  let mods = '';           // the modifiers last told to the program ('shift+alt')
  let file = null;         // the opened parameter file in use, {name, bytes}; null: the shipped
  let menu = [];           // the program's menu bar: {id, text, key, x, y}
  let info = null;         // the program's state as last read (zw_state)
  let said = '';           // the band's text as the live region last said it
  let sayTimer = 0;
  let described = '';      // the solve the description was written for
  let device = [W, H];     // the canvas's size in device pixels that fit() chose
  let ratio = 0;           // the devicePixelRatio fit() chose it for
  let fonts = null;        // the page's copy of the fonts loading, then loaded (true) or not

  // What the tests and the measurements read: when the first frame came, when frames came, how
  // long the program worked at each wake (ms), the number of starts and of refused files,
  // whether the program has ended, whether it waits for input with nothing queued (idle), and
  // the program's state as the page last read it (info).
  const state = window.zarnState = {firstFrame: 0, frames: [], work: [], ended: false, starts: 0,
                                    refused: 0};
  Object.defineProperty(state, 'idle', {
    get: () => !!(run && run.wake && run.forever && !run.queue.length),
  });
  Object.defineProperty(state, 'info', {get: () => info});

  // Sizes the canvas on the page as large as the window holds it (the controls follow below the
  // picture, or beside it on a phone held sideways), its backing store its box times
  // devicePixelRatio, which the program is told to draw at (at the next frame during a run).
  // Pinned at 1:1, the picture keeps its own pixels: smaller when the window is, and as large as
  // the screen only in full screen, crisp where a program pixel covers a device pixel or more and
  // smoothed below that.
  // NOTE: the program draws at 0.5 to 4 device pixels a picture pixel; beyond them the box grows
  // past the window or stays smaller than it.
  function fit() {
    const full = document.fullscreenElement === stage, dpr = window.devicePixelRatio || 1;
    ratio = window.devicePixelRatio;
    const aw = full ? window.innerWidth : document.documentElement.clientWidth;
    const ah = window.innerHeight;
    let s = Math.min(aw / W, ah / H);
    if (PIN) {
      if (!full || s < 1) s = Math.min(1, s);
      canvas.style.width = Math.floor(W * s) + 'px';
      canvas.style.height = Math.floor(H * s) + 'px';
      canvas.style.imageRendering = s * dpr >= 1 ? 'pixelated' : 'auto';
      return;
    }
    // The picture's edges at the scale rounded, as the program rounds them, within the window.
    s = Math.min(Math.max(s * dpr, 0.5), 4);
    const room = (n, css) => Math.max(Math.min(Math.round(n * s), Math.floor(css * dpr + 1e-6)),
                                      Math.round(n * 0.5));
    device = [room(W, aw), room(H, ah)];
    canvas.style.width = device[0] / dpr + 'px';
    canvas.style.height = device[1] / dpr + 'px';
    // NOTE: a box the browser lays out a fraction of a pixel off its backing store is then shown
    // pixel for pixel rather than smoothed.
    canvas.style.imageRendering = 'pixelated';
    if (run && run.told && (run.told[0] !== device[0] || run.told[1] !== device[1])) {
      run.told = device;
      run.push('size', ...device);
    }
  }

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
  const fileName = (f) => (f ? f.name : SHIPPED);

  // A line of the program about its parameter file, with the file named as the user chose it.
  function rename(line, f) {
    return f ? line.split(SHIPPED).join(f.name) : line;
  }

  // The page's object for one instance: what the imports of zarnweb.js call. A quiet one (a
  // parameter file on trial) draws nothing and keeps its last frame for when it takes over.
  function makeRun(f, quiet) {
    const r = {alive: true, quiet: quiet, file: f, queue: [], wake: null, forever: false,
               running: false, timer: 0, fs: null, dir: null, woke: 0, size: null, last: null,
               errs: [], ready: null, module: null, pending: false, told: null};
    r.open = function (w, h, k) {
      [W, H] = [w, h];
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
    r.show = function (bytes, w, h) {
      if (!r.alive) return;
      if (r.quiet) {
        r.last = [new Uint8ClampedArray(bytes), w, h];
        return;
      }
      if (window.devicePixelRatio !== ratio) fit();
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      const px = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, w * h * 4);
      ctx.putImageData(new ImageData(px, w, h), 0, 0);
      const t = performance.now();
      if (!state.firstFrame) state.firstFrame = t;
      note(state.frames, t);
      later(r);
    };
    // Wakes the sleeping program, once.
    r.rouse = function () {
      const wake = r.wake;
      if (!wake || !r.alive) return;
      r.wake = null;
      clearTimeout(r.timer);
      r.woke = performance.now();
      wake();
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
      if (r.forever) r.running = false;
      if (r.queue.length || ms === 0) r.timer = setTimeout(r.rouse, 0);
      else if (ms > 0) r.timer = setTimeout(r.rouse, ms);
      if (r.forever && r.ready) r.ready();
      if (r.forever) later(r);
    };
    r.refresh = function (wake) {
      r.worked();
      r.running = true;
      requestAnimationFrame(() => {
        if (!r.alive) return;
        r.woke = performance.now();
        wake();
      });
    };
    // The oldest event in the program's numbers: a key by its name or its letter, modifiers as
    // names joined by '+'.
    r.next = function () {
      if (!codes || !r.queue.length) return undefined;
      const [kind, a, b] = r.queue.shift();
      const key = (v) => codes.keys[v] || String(v).charCodeAt(0);
      const bits = (m) => (m ? m.split('+').reduce((n, name) => n | codes.mods[name], 0) : 0);
      if (kind === 'key') return [codes.kinds.key, key(a), bits(b)];
      if (kind === 'mods') return [codes.kinds.mods, bits(a), 0];
      return [codes.kinds[kind], a | 0, b | 0];
    };
    r.push = function (kind, a, b) {
      r.queue.push([kind, a, b]);
      if (r.wake) setTimeout(r.rouse, 0);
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
      trace.hidden = !('zarn.out' in r.dir.contents);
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
      ended();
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
    if (r.pending || r !== run) return;
    r.pending = true;
    queueMicrotask(() => {
      r.pending = false;
      if (r === run && r.alive) update();
    });
  }

  // Makes a new instance of the program for the page's object, with a parameter file's bytes
  // or the shipped file.
  function launch(r) {
    const m = r.module = {
      zarnPage: r,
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
    if (!run) return;
    run.alive = false;
    clearTimeout(run.timer);
  }

  // The page as at a new start of the program.
  function fresh(r) {
    mods = '';
    down = false;
    grab = null;
    info = null;
    said = '';
    described = '';
    clearTimeout(sayTimer);
    log.textContent = r.errs.map((t) => rename(t, r.file) + '\n').join('');
    status.textContent = '';
    trace.hidden = true;
    state.ended = false;
    state.starts++;
    cover.hidden = true;
    canvas.removeAttribute('aria-disabled');
    for (const b of commands.querySelectorAll('button')) b.disabled = false;
    desc.innerHTML = '<p id="well">Nothing is drawn yet: choose Get E and PSI.</p>';
    forget.hidden = !file;
    if (file) forget.textContent = 'Forget ' + file.name;
  }

  // Starts the program with the parameter file in use.
  function start() {
    retire();
    const r = run = makeRun(file, false);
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
      say(`${f.name} is not used: ${why}. ${goes} ${fileName(file)}.`);
      state.refused++;
      return;
    }
    retire();
    file = f;
    keep(f);
    run = p;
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

  // After QUIT: the last picture dimmed, the controls off, and "Start again".
  function ended() {
    const had = document.activeElement;
    cover.hidden = false;
    canvas.setAttribute('aria-disabled', 'true');
    for (const b of commands.querySelectorAll('button')) b.disabled = true;
    for (const k in sliders) show(sliders[k]);
    say(`The program has ended. Start again starts it again with ${fileName(file)}.`);
    if (!had || had === document.body || had === canvas || commands.contains(had)) again.focus();
  }

  // Puts a text into the live region; said again when it is the same.
  function say(text) {
    clearTimeout(sayTimer);
    status.textContent = status.textContent === text ? text + '\u00a0' : text;
  }

  // The band's lines as one text to speak: its items (set apart by runs of blanks) joined by
  // commas, its lines by full stops.
  function bandText(band) {
    return band.map((l) => l.trim().split(/\s{2,}/).join(', ')).filter((l) => l).join('. ');
  }

  // Brings the controls up to date with the program's records; once the program waits for
  // input, the live region says what the band says (when that has changed) and the description
  // follows the last solve.
  function update() {
    info = read(run, '_zw_state');
    if (!info) return;
    if (!menu.length) buttons(read(run, '_zw_menu') || []);
    for (const k in sliders) show(sliders[k]);
    if (!state.idle || state.ended) return;
    const text = bandText(info.band);
    clearTimeout(sayTimer);
    if (text !== said) {
      sayTimer = setTimeout(() => {
        said = text;
        say(text);
      }, 250);
    }
    const solve = JSON.stringify([info.uu, info.ww, info.ss, info.E1, info.E2]);
    if (info.solved && solve !== described) {
      described = solve;
      describe(read(run, '_zw_picture'));
    }
  }

  // --- the commands ---

  // Makes the command buttons from the program's menu bar.
  function buttons(items) {
    menu = items;
    commands.textContent = '';
    for (const it of items) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = it.text;
      if (it.key) b.setAttribute('aria-keyshortcuts', 'Alt+' + it.key);
      b.addEventListener('click', () => choose(it));
      commands.appendChild(b);
    }
    $('menukeys').textContent = 'Alt+' + items.map((it) => it.key).join(', Alt+');
    $('menunames').textContent = items.map((it) => it.text).join(', ');
  }

  // Chooses a command as a click on its item of the menu bar does (a press there ends a run).
  function choose(it) {
    if (!run || state.ended) return;
    run.push('press', it.x, it.y);
    run.push('release', it.x, it.y);
    run.push('move', -1, -1);
  }

  // --- the sliders ---

  // Each handle: its slider, the keys that raise and lower its value, and the pixel of its
  // handle that the keys move, with the pixels of its lowest and highest values; sign: how the
  // pixel moves when the value rises.
  const sliders = {
    s: {el: $('s-slider'), out: $('s-value'), more: 'right', less: 'left', sign: 1,
        v: 'ss', text: 'stext', min: 'smin', max: 'smax', px: 'sx', lo: 'sx0', hi: 'sx1'},
    u: {el: $('u-slider'), out: $('u-value'), more: 'up', less: 'down', sign: -1,
        v: 'uu', text: 'utext', min: 'umin', max: 'umax', px: 'uy', lo: 'uy0', hi: 'uy1'},
  };

  // Whether a slider can move the program's handle now.
  const live = () => !!(run && info && info.solved && !state.ended);

  // Shows a handle's value on its slider.
  function show(sl) {
    const el = sl.el;
    el.setAttribute('aria-disabled', String(!live()));
    for (const b of sl.steps) b.disabled = !live();
    if (!info || !info.solved) {
      el.setAttribute('aria-valuetext', 'not solved yet');
      sl.out.textContent = '';
      return;
    }
    const v = info[sl.v], lo = info[sl.min], hi = info[sl.max];
    el.setAttribute('aria-valuemin', String(lo));
    el.setAttribute('aria-valuemax', String(hi));
    el.setAttribute('aria-valuenow', String(v));
    el.setAttribute('aria-valuetext', info[sl.text]);
    sl.out.textContent = info[sl.text];
    const f = hi > lo ? Math.min(1, Math.max(0, (v - lo) / (hi - lo))) : 0;
    el.firstElementChild.style.left = (100 * f).toFixed(2) + '%';
  }

  // Moves a handle by n pixels toward higher values (lower ones when negative), as that many
  // arrow keys on the picture: ten at a time with Shift, the rest one at a time.
  function steps(sl, n) {
    if (!live() || !n) return;
    const vk = n > 0 ? sl.more : sl.less;
    n = Math.abs(n);
    for (let i = 0; i < Math.floor(n / 10); i++) run.push('key', vk, 'shift');
    for (let i = 0; i < n % 10; i++) run.push('key', vk, '');
  }

  // Moves a handle to the pixel px, from where the program puts it now.
  function toPixel(sl, px) {
    if (info) steps(sl, (px - info[sl.px]) * sl.sign);
  }

  for (const k in sliders) {
    const sl = sliders[k];
    sl.steps = document.querySelectorAll(`.step[data-for="${k}"]`);
    sl.el.addEventListener('keydown', (e) => {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      const ten = e.shiftKey ? 10 : 1;
      const by = {ArrowRight: ten, ArrowUp: ten, ArrowLeft: -ten, ArrowDown: -ten,
                  PageUp: 10, PageDown: -10}[e.key];
      if (by) steps(sl, by);
      else if (e.key === 'Home' && info) toPixel(sl, info[sl.lo]);
      else if (e.key === 'End' && info) toPixel(sl, info[sl.hi]);
      else return;
      e.preventDefault();
    });
    // A press on the track moves the handle there, and a drag along it follows; aim is the
    // pixel the keys sent so far lead to.
    let aim = null;
    const track = (e) => {
      if (!info) return;
      const b = sl.el.getBoundingClientRect();
      const f = Math.min(1, Math.max(0, (e.clientX - b.left) / b.width));
      const px = Math.round(info[sl.lo] + f * (info[sl.hi] - info[sl.lo]));
      steps(sl, (px - aim) * sl.sign);
      aim = px;
    };
    sl.el.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || !live()) return;
      e.preventDefault();
      sl.el.focus();
      sl.el.setPointerCapture(e.pointerId);
      aim = info[sl.px];
      track(e);
    });
    sl.el.addEventListener('pointermove', (e) => {
      if (aim !== null) track(e);
    });
    sl.el.addEventListener('lostpointercapture', () => {
      aim = null;
    });
  }
  for (const b of document.querySelectorAll('.step')) {
    b.addEventListener('click', (e) => steps(sliders[b.dataset.for],
                                             Number(b.dataset.dir) * (e.shiftKey ? 10 : 1)));
  }

  // --- the description of the picture ---

  // A number as the readout prints energies, and a share as a percentage.
  const num = (v, d) => (v === null ? 'not a number' : v.toFixed(d));
  const pct = (v) => (v === null ? '-' : (100 * v).toFixed(1) + '%');
  const esc = (t) => String(t).replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);

  // Writes the description of the picture of the last solve: the well, the two states, and the
  // two charts as tables.
  function describe(p) {
    if (!p) return;
    const names = ['even', 'odd'];
    let h = `<p id="well">The potential: two wells of width w = ${esc(p.wtext)} between outer ` +
            `walls of height U = ${esc(p.utext)}, set apart by a central barrier of the same ` +
            `height and half-width s = ${esc(p.stext)}. The upper half of the picture shows the ` +
            'potential with the two levels, the wave functions and their squares; the lower half ' +
            'the density of a run.</p><ul>';
    p.states.forEach((st, i) => {
      const e = `E${i + 1} = ${num(st.E, 6)}`;
      const sym = i === 0 ? 'the same on both sides of the centre'
                          : 'the same on both sides with the sign changed';
      const nodes = st.nodes === 0 ? 'no node' : st.nodes === 1 ? 'one node' : `${st.nodes} nodes`;
      const level = st.found === 2 ? ` (no ${names[i]} level lies below U: ${e} is where its ` +
                                     'search ended)' : '';
      h += `<li>The ${names[i]} state, ${e}${level}: ${sym}, ${nodes}; of its density ` +
           `${pct(st.leftwell)} lies in the left well, ${pct(st.rightwell)} in the right well, ` +
           `${pct(st.barrier)} in the barrier and ${pct(st.walls)} under the outer walls.</li>`;
    });
    h += '</ul>';
    if (p.period > 0)
      h += `<p>A particle put into the right-hand well tunnels to the left-hand one in half a ` +
           `period, T/2 = ${(p.period / 2).toFixed(0)} steps, and is back after T = ` +
           `${p.period.toFixed(0)} steps.</p>`;
    h += '<div class="charts"><table><caption>The splitting E2 &minus; E1 against the barrier ' +
         'half-width s (the upper chart; a dash where it shows no point)</caption>' +
         '<tr><th scope="col">s</th><th scope="col">E2 &minus; E1</th></tr>';
    for (const [s, d] of p.split)
      h += `<tr><td>${num(s, 3)}</td><td>${d === null ? '-' : d.toPrecision(4)}</td></tr>`;
    h += '</table>';
    if (p.marks.length) {
      h += `<table><caption>The share of the density in the left well during a run of ${p.nstp} ` +
           'steps (the lower chart), at every half period and at the last step</caption>' +
           '<tr><th scope="col">mark</th><th scope="col">step</th>' +
           '<th scope="col">share in the left well</th></tr>';
      for (const [m, k, l] of p.marks) {
        const mark = m === 0 ? 'last step' : m === 1 ? 'T/2' : m === 2 ? 'T' :
                     m % 2 ? `${m}T/2` : `${m / 2}T`;
        h += `<tr><td>${mark}</td><td>${k}</td><td>${pct(l)}</td></tr>`;
      }
      h += '</table>';
    }
    desc.innerHTML = h + '</div>';
  }

  // Says the step of the frame on the picture and the share of its density in the left well.
  function sayStep() {
    if (!info || !info.step) {
      say('No frame of a run is on the picture.');
      return;
    }
    say(`Step ${info.step} of ${info.nstp}; ${pct(info.left)} of the density in the left well.`);
  }

  // --- the canvas: pointer and keys ---

  // Window coordinates of the program for a pointer event: its device pixel on the canvas, mapped
  // back by the program's layout (by the ratio of the sizes before the program has one).
  function at(e) {
    const b = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - b.left) * canvas.width / b.width);
    const y = Math.floor((e.clientY - b.top) * canvas.height / b.height);
    const m = run && run.module;
    if (!m || !m._zw_point || !run.told) {
      return [Math.floor(x * W / canvas.width), Math.floor(y * H / canvas.height)];
    }
    const p = m._zw_point(x, y);
    return [p >> 16, (p << 16) >> 16];
  }

  // For a finger or a pen at (x, y): the offset to the centre of the handle box within slop
  // pixels of it (the nearer one), or null when it is in a box (the program's own rule holds
  // there) or near none.
  function near(x, y, slop) {
    if (!info || !info.solved || run.running) return null;
    let best = null, bd = Infinity;
    for (const [l, t, r, b] of [info.box1, info.box2]) {
      if (r <= l || b <= t) continue;
      if (x >= l && x < r && y >= t && y < b) return null;
      const d = Math.hypot(Math.max(l - x, 0, x - (r - 1)), Math.max(t - y, 0, y - (b - 1)));
      if (d <= slop && d <= bd) {
        bd = d;
        best = [Math.floor((l + r) / 2) - x, Math.floor((t + b) / 2) - y];
      }
    }
    return best;
  }

  // The modifiers held in a key event, by name, joined by '+' ('' for none).
  function modsOf(e) {
    const held = [e.shiftKey && 'shift', e.ctrlKey && 'ctrl', e.altKey && 'alt'];
    return held.filter(Boolean).join('+');
  }

  // Tells the program the modifiers when they changed.
  function setMods(m) {
    if (m === mods || !run) return;
    mods = m;
    run.push('mods', m);
  }

  // The letter a key event gives (its place on the keyboard when a modifier makes it another
  // character), upper case, or ''.
  function letterOf(e) {
    if (e.key.length === 1 && /[A-Za-z]/.test(e.key)) return e.key.toUpperCase();
    if (/^Key[A-Z]$/.test(e.code)) return e.code[3];
    return '';
  }

  // The program's name of a key it takes on the picture without Alt, or '': the arrows, Esc, S, D
  // and P.
  function vkOf(e) {
    const named = {ArrowLeft: 'left', ArrowUp: 'up', ArrowRight: 'right', ArrowDown: 'down',
                   Escape: 'escape'};
    if (named[e.key]) return named[e.key];
    const l = letterOf(e);
    return 'SDP'.includes(l) && l ? l : '';
  }

  canvas.addEventListener('pointerdown', (e) => {
    canvas.focus();
    if (e.button !== 0 || !e.isPrimary || !run || state.ended) return;
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    down = true;
    let [x, y] = at(e);
    const b = canvas.getBoundingClientRect();
    grab = e.pointerType === 'mouse' ? null : near(x, y, SLOP * W / b.width);
    if (grab) [x, y] = [x + grab[0], y + grab[1]];
    run.push('press', x, y);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!e.isPrimary || !run) return;
    let [x, y] = at(e);
    if (grab && down) [x, y] = [x + grab[0], y + grab[1]];
    run.push('move', x, y);
  });
  // A release anywhere ends a drag, outside the canvas too (the pointer is captured).
  function release(e) {
    if (!down || !run) return;
    down = false;
    let [x, y] = at(e);
    if (grab) [x, y] = [x + grab[0], y + grab[1]];
    grab = null;
    run.push('release', x, y);
  }
  canvas.addEventListener('pointerup', (e) => {
    if (e.button === 0 && e.isPrimary) release(e);
  });
  canvas.addEventListener('lostpointercapture', release);
  canvas.addEventListener('pointerleave', () => {
    if (!down && run) run.push('move', -1, -1);
  });
  window.addEventListener('blur', () => {
    if (down && run) run.push('release', -1, -1);
    down = false;
    grab = null;
    setMods('');
  });

  // Keys go to the program while the canvas has focus: the arrows, Esc, S, D and P, and Alt
  // for the menu bar's underlines; the keys it takes do nothing else on the page. The menu's
  // Alt+letters work anywhere on the page (below); every other key stays the browser's.
  canvas.addEventListener('keydown', (e) => {
    setMods(modsOf(e));
    if (e.key === 'Alt') e.preventDefault();
    const vk = vkOf(e);
    if (!vk || e.ctrlKey || e.metaKey || e.altKey || !run || state.ended) return;
    e.preventDefault();
    run.push('key', vk, [modsOf(e), e.repeat && 'repeat'].filter(Boolean).join('+'));
  });
  canvas.addEventListener('keyup', (e) => {
    setMods(modsOf(e));
    if (e.key === 'Alt') e.preventDefault();
  });

  // Keys of the whole page: the menu's Alt+letters, Esc during a run, ? for the list of keys, I
  // for the step.
  window.addEventListener('keydown', (e) => {
    if (e.defaultPrevented || keylist.open || e.ctrlKey || e.metaKey) return;
    const l = letterOf(e);
    if (e.altKey) {
      const it = menu.find((m) => m.key === l);
      if (!it || e.repeat || !run || state.ended) return;
      e.preventDefault();
      run.push('key', l, 'alt');
      return;
    }
    if (e.target instanceof HTMLInputElement) return;
    if (e.key === 'Escape' && run && run.running && !e.shiftKey) {
      e.preventDefault();
      run.push('key', 'escape', '');
    } else if (e.key === '?') {
      e.preventDefault();
      keys();
    } else if (l === 'I' && !e.shiftKey) {
      e.preventDefault();
      sayStep();
    }
  });

  // Opens the list of keys; it holds the focus until it is closed (Esc closes it), and the
  // focus then goes back where it was.
  function keys() {
    const back = document.activeElement;
    keylist.addEventListener('close', () => back && back.focus && back.focus(), {once: true});
    keylist.showModal();
  }

  // --- the page's own controls ---

  // Tab and Shift+Tab go round the dialog's own controls.
  keylist.addEventListener('keydown', (e) => {
    if (e.key !== 'Tab') return;
    const all = [...keylist.querySelectorAll('button, [href], [tabindex]')];
    const i = all.indexOf(document.activeElement);
    e.preventDefault();
    all[(i + (e.shiftKey ? all.length - 1 : 1)) % all.length].focus();
  });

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
    file = null;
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
  $('keys').addEventListener('click', keys);
  trace.addEventListener('click', (e) => {
    e.preventDefault();
    if (run && run.fs) download('zarn.out', run.fs.readFile('zarn.out'), 'text/plain');
  });
  document.addEventListener('fullscreenchange', fit);
  window.addEventListener('resize', fit);
  watchRatio();

  // NOTE: the program is started first, so that its download and compilation overlap the page's
  // first layout.
  file = kept();
  start();
  fit();
  canvas.focus();
})();
