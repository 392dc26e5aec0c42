// page.js: the page around the program: the canvas at 1:1 (scaled down in a small window, as
// large as the screen in full screen), the browser's mouse and keys for the program, a parameter
// file from the user's computer that starts the program again, and the program's files offered
// for download. Each start makes a new instance of the program (createZarn, from zarn.js).
(function () {
  'use strict';
  const W = 1007, H = 710;
  const PRESS = 1, RELEASE = 2, MOVE = 3, KEY = 4, MODS = 5;
  const SHIFT = 1, CTRL = 2, ALT = 4;
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d');
  const bar = document.getElementById('bar');
  const status = document.getElementById('status');
  const trace = document.getElementById('trace');
  const log = document.getElementById('log');
  const given = new Set(); // names of the files offered so far, over every start
  let run = null;          // the page's object of the program's instance now running
  let down = false;        // the left button is held on the canvas
  let mods = 0;            // the modifiers last told to the program

  // What the tests and the measurements read: when the first frame came, when frames came, how
  // long the program worked at each wake (ms), the number of starts, whether the program has
  // ended, and whether it waits for input with nothing queued (idle).
  const state = window.zarnState = {firstFrame: 0, frames: [], work: [], ended: false, starts: 0};
  Object.defineProperty(state, 'idle', {
    get: () => !!(run && run.wake && run.forever && !run.queue.length),
  });

  // Sizes the canvas on the page: 1:1, smaller when the window is, as large as the screen in
  // full screen. Where a program pixel covers a device pixel or more it stays crisp (no blur
  // between pixels); below that it is smoothed.
  // NOTE: smoothing, not dropping rows and columns, keeps the one-pixel curves and axes visible.
  function fit() {
    const full = document.fullscreenElement === stage;
    const aw = full ? window.innerWidth : document.documentElement.clientWidth;
    const ah = full ? window.innerHeight : window.innerHeight - bar.offsetHeight;
    let s = Math.min(aw / W, ah / H);
    if (!full || s < 1) s = Math.min(1, s);
    canvas.style.width = Math.floor(W * s) + 'px';
    canvas.style.height = Math.floor(H * s) + 'px';
    canvas.style.imageRendering = s * window.devicePixelRatio >= 1 ? 'pixelated' : 'auto';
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

  // The page's object for one instance: what the imports of zarnweb.js call.
  function makeRun() {
    const r = {alive: true, queue: [], wake: null, forever: false, timer: 0, fs: null, dir: null,
               woke: 0};
    r.open = function (w, h) {
      canvas.width = w;
      canvas.height = h;
      fit();
    };
    r.show = function (bytes, w, h) {
      if (!r.alive) return;
      const px = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, w * h * 4);
      ctx.putImageData(new ImageData(px, w, h), 0, 0);
      const t = performance.now();
      if (!state.firstFrame) state.firstFrame = t;
      note(state.frames, t);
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
      if (r.queue.length || ms === 0) r.timer = setTimeout(r.rouse, 0);
      else if (ms > 0) r.timer = setTimeout(r.rouse, ms);
    };
    r.refresh = function (wake) {
      r.worked();
      requestAnimationFrame(() => {
        if (!r.alive) return;
        r.woke = performance.now();
        wake();
      });
    };
    r.next = function () {
      return r.queue.shift();
    };
    r.push = function (kind, a, b) {
      r.queue.push([kind, a | 0, b | 0]);
      if (r.wake) setTimeout(r.rouse, 0);
    };
    // NOTE: the working folder's entries are read from its MEMFS node, which is much cheaper
    // than a path lookup at every wait.
    r.offer = function (fs) {
      r.fs = fs;
      if (!r.alive) return;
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
      if (!r.alive) return;
      state.ended = true;
      status.textContent = 'The program has ended. Reload the page to start it again.';
    };
    return r;
  }

  // Starts the program: with the shipped parameter file, or with the bytes of a chosen one.
  function start(bytes) {
    if (run) {
      run.alive = false;
      clearTimeout(run.timer);
    }
    const r = run = makeRun();
    mods = 0;
    log.textContent = '';
    status.textContent = '';
    trace.hidden = true;
    state.ended = false;
    state.starts++;
    createZarn({
      zarnPage: r,
      print: (t) => console.log(t),
      printErr: (t) => {
        if (r.alive) log.textContent += t + '\n';
      },
      preRun: [(m) => {
        if (bytes) {
          m.FS.mkdir('/user');
          m.FS.mkdir('/user/datfil');
          m.FS.writeFile('/user/datfil/zarn.beg', bytes);
          m.FS.chdir('/user');
        }
        // Files offered before keep their numbers taken, as in one working directory.
        for (const name of given) m.FS.writeFile(name, new Uint8Array(0));
      }],
    });
  }

  // Window coordinates of the program for a pointer event.
  function at(e) {
    const b = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - b.left) * W / b.width),
            Math.floor((e.clientY - b.top) * H / b.height)];
  }

  // The modifier bits of a key event.
  function modsOf(e) {
    return (e.shiftKey ? SHIFT : 0) | (e.ctrlKey ? CTRL : 0) | (e.altKey ? ALT : 0);
  }

  // Tells the program the modifiers when they changed.
  function setMods(m) {
    if (m === mods || !run) return;
    mods = m;
    run.push(MODS, m);
  }

  // The program's virtual-key code of a key event, or 0: the letter or digit the key gives (its
  // place on the keyboard when a modifier makes it another character), the arrows and Esc.
  function vkOf(e) {
    if (e.key.length === 1 && /[A-Za-z0-9]/.test(e.key)) return e.key.toUpperCase().charCodeAt(0);
    if (/^Key[A-Z]$/.test(e.code)) return e.code.charCodeAt(3);
    if (/^Digit[0-9]$/.test(e.code)) return e.code.charCodeAt(5);
    const named = {ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Escape: 0x1B};
    return named[e.key] || 0;
  }

  canvas.addEventListener('pointerdown', (e) => {
    canvas.focus();
    if (e.button !== 0 || !run) return;
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    down = true;
    run.push(PRESS, ...at(e));
  });
  canvas.addEventListener('pointermove', (e) => {
    if (run) run.push(MOVE, ...at(e));
  });
  // A release anywhere ends a drag, outside the canvas too (the pointer is captured).
  function release(e) {
    if (!down || !run) return;
    down = false;
    run.push(RELEASE, ...at(e));
  }
  canvas.addEventListener('pointerup', (e) => {
    if (e.button === 0) release(e);
  });
  canvas.addEventListener('lostpointercapture', release);
  canvas.addEventListener('pointerleave', () => {
    if (!down && run) run.push(MOVE, -1, -1);
  });
  window.addEventListener('blur', () => {
    if (down && run) run.push(RELEASE, -1, -1);
    down = false;
    setMods(0);
  });

  // Keys go to the program while the canvas has focus; with Ctrl or Meta they stay the
  // browser's. The keys the program takes, and Alt itself, do nothing else on the page.
  canvas.addEventListener('keydown', (e) => {
    setMods(modsOf(e));
    if (e.key === 'Alt') e.preventDefault();
    const vk = vkOf(e);
    if (!vk || e.ctrlKey || e.metaKey || !run) return;
    e.preventDefault();
    const arrow = vk >= 0x25 && vk <= 0x28;
    if (arrow || !e.repeat) run.push(KEY, vk, modsOf(e));
  });
  canvas.addEventListener('keyup', (e) => {
    setMods(modsOf(e));
    if (e.key === 'Alt') e.preventDefault();
  });

  document.getElementById('open').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    e.target.value = '';
    start(bytes);
    canvas.focus();
  });
  document.getElementById('full').addEventListener('click', () => {
    stage.requestFullscreen().catch((err) => console.warn('zarn: no full screen: ' + err));
    canvas.focus();
  });
  trace.addEventListener('click', (e) => {
    e.preventDefault();
    if (run && run.fs) download('zarn.out', run.fs.readFile('zarn.out'), 'text/plain');
  });
  document.addEventListener('fullscreenchange', fit);
  window.addEventListener('resize', fit);

  fit();
  canvas.focus();
  start(null);
})();
