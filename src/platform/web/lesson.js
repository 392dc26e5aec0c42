// lesson.js: the lesson's controls on the page: the preset and the unit system (selects), the
// speed (halve, double, one period in 4 s), the well width w (a slider with its step buttons), a
// link that opens the page in the state it shows, and a tone that follows the particle during a
// run; the program's keys for them on the canvas (N, U, F, +, -, =, [ and ]); the lesson's part of
// the description (the splitting's law beside the exact dE, the measured beside the predicted
// period, the speed and the unit system) and the law's column of the splitting chart's table.
// Every control drives the program by its own keys, so that the page's picture, readout and
// numbers stay the program's; what the controls show is read back from it (zw_lesson).
// The address may carry a state: ?preset=NAME, u=, w=, s= (the shape, over the file's or the
// preset's), units=NAME and speed=F (a power of two) or speed=fit; a bad value is named and
// left out.
// NOTE: page.js runs the setup with the object the page's parts share (pg) and takes what it
// returns; the setup wraps the controls' update, reset and ended to follow them.
(window.zarnParts = window.zarnParts || {}).lesson = function (pg) {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const SOUND = 'zarn.sound';
  const presetSel = $('preset'), unitsSel = $('units'), speedOut = $('speed-value');
  const wEl = $('w-slider'), wOut = $('w-value'), wSteps = document.querySelectorAll('.wstep');
  const soundBtn = $('sound'), group = $('lesson'), desc = $('desc'), state = pg.state;
  const speedBtns = [$('slower'), $('faster'), $('fit')];
  const PRESETS = [...presetSel.options].map((o) => o.value).filter(Boolean);
  const UNITS = [...unitsSel.options].map((o) => o.value);
  let info = null;         // the program's lesson state as last read (zw_lesson)
  let keys = null;         // the codes of the keys without a letter, once read
  let seen = null;         // what was last announced: preset, unit, speed, w
  let readAt = 0;          // when info was last read during a run
  let dragTimer = 0;       // brings everything up to date once a drag along a slider has ended
  let first = true;        // the address applies to the first start only
  const addr = parse(location.search);

  // A note beside the lesson's controls on what of the address was not used, and the box that
  // holds the link when the clipboard cannot take it.
  const note = document.createElement('p');
  note.id = 'addr-note';
  note.hidden = true;
  group.after(note);
  const linkOut = document.createElement('input');
  linkOut.id = 'link';
  linkOut.readOnly = true;
  linkOut.hidden = true;
  linkOut.setAttribute('aria-label', 'Link to this state of the page');
  $('copylink').after(linkOut);

  // --- the address ---

  // A power of two within the program's speed range ('1/4' and '0.25' alike), or NaN.
  function power(v) {
    const m = /^1\/(\d+)$/.exec(v);
    const f = m ? 1 / Number(m[1]) : Number(v);
    const k = Math.log2(f);
    return v !== '' && Number.isInteger(k) && k >= -6 && k <= 20 ? f : NaN;
  }

  // The state an address asks for: {preset, units, shape: {u, w, s}, speed, bad: [text]}.
  function parse(search) {
    const q = new URLSearchParams(search), out = {shape: {}, bad: [], any: false};
    const nums = {u: [(v) => v > 0 && v <= 1e6, 'a number above 0, at most 10^6'],
                  w: [(v) => v > 0 && v <= 100, 'a number above 0, at most 100'],
                  s: [(v) => v >= 0 && v <= 100, 'a number from 0 to 100']};
    for (const [k, v] of q) {
      let why = '';
      if (k === 'preset') {
        if (PRESETS.includes(v)) out.preset = v;
        else why = 'no preset has that name (' + PRESETS.join(', ') + ')';
      } else if (k === 'units') {
        if (UNITS.includes(v)) out.units = v;
        else why = 'no unit system has that name (' + UNITS.join(', ') + ')';
      } else if (k === 'speed') {
        if (v === 'fit' || power(v) > 0) out.speed = v === 'fit' ? v : power(v);
        else why = 'the speed is a power of two from 1/64 to 1048576, or fit';
      } else if (nums[k]) {
        const x = /^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(v.trim()) ? Number(v) : NaN;
        if (nums[k][0](x)) out.shape[k] = x;
        else why = nums[k][1];
      } else {
        continue;
      }
      if (why) out.bad.push(`${k}=${v} (${why})`);
      else out.any = true;
    }
    return out;
  }

  // The program's command line for an instance: the address's preset and units at the first
  // start.
  function args(r) {
    r.addr = null;
    if (r.quiet || !first) return [];
    first = false;
    r.addr = {get: addr.any, speed: addr.speed};
    const a = [];
    if (addr.preset) a.push('--preset', addr.preset);
    if (addr.units) a.push('--units', addr.units);
    return a;
  }

  // Before an instance starts: the presets beside an opened file, and the address's shape
  // written over the parameter file it starts with (the preset's, or the one in use).
  function preRun(mod, r) {
    const FS = mod.FS;
    if (FS.cwd() !== '/')
      for (const p of PRESETS) FS.writeFile(`datfil/${p}.beg`, FS.readFile(`/datfil/${p}.beg`));
    const sh = addr.shape;
    if (!r.addr || !('u' in sh || 'w' in sh || 's' in sh)) return;
    const file = `datfil/${addr.preset || 'zarn'}.beg`;
    const lines = new TextDecoder('latin1').decode(FS.readFile(file)).split('\n');
    if (lines.length < 2) return;
    // NOTE: the reader takes a line in pieces of 80 characters: the line keeps its words after
    // the seven numbers only where they fit, and the numbers are shortened where they would not.
    const m = /^\s*((?:\S+\s+){6}\S+)(.*?)(\r?)$/s.exec(lines[1]);
    if (!m) return;
    const n = m[1].split(/\s+/), words = m[2].trim();
    for (const digits of [17, 12]) {
      const v = (k, was) => (k in sh ? String(Number(sh[k].toPrecision(digits))) : was);
      const l = [v('u', n[0]), v('w', n[1]), v('s', n[2]), ...n.slice(3)].join(' ');
      if (l.length > 79) continue;
      lines[1] = (l.length + words.length < 79 ? l + ' ' + words : l) + m[3];
      FS.writeFile(file, lines.join('\n'));
      return;
    }
  }

  // The address of the page in the state it shows now.
  function link() {
    const q = new URLSearchParams();
    if (info && info.preset >= 0) q.set('preset', PRESETS[info.preset]);
    if (pg.info && pg.info.solved) {
      q.set('u', String(pg.info.uu));
      q.set('w', String(pg.info.ww));
      q.set('s', String(pg.info.ss));
    }
    if (info && (info.unit || info.preset >= 0)) q.set('units', UNITS[info.unit]);
    if (info && info.speed !== 1) {
      const k = Math.round(Math.log2(info.speed));
      const fit = info.fit && Math.abs(info.speed / info.fit - 1) < 1e-9;
      q.set('speed', fit ? 'fit' : k < 0 ? '1/' + 2 ** -k : String(2 ** k));
    }
    const s = q.toString();
    return location.href.split(/[?#]/)[0] + (s ? '?' + s : '');
  }

  // Copies the link, or shows it in its box when the clipboard refuses it.
  async function copyLink() {
    const url = link();
    linkOut.value = url;
    try {
      // NOTE: a browser may leave the clipboard's promise pending while it asks; after a second
      // the box shows the link.
      await Promise.race([navigator.clipboard.writeText(url), new Promise((ok, no) =>
        setTimeout(() => no(new Error('no answer')), 1000))]);
      linkOut.hidden = true;
      pg.controls.say('The link to this state is copied: ' + url);
    } catch (e) {
      linkOut.hidden = false;
      linkOut.select();
      pg.controls.say('The link to this state is in the box beside the button: ' + url);
    }
  }

  // What is still to do of the address once the program waits: Get when nothing is solved, then
  // the speed.
  function follow(r) {
    const a = r && r.addr;
    if (!a || !state.idle || !pg.info) return;
    if (a.get && !pg.info.solved) {
      const get = pg.menu.find((it) => /^get/i.test(it.text));
      a.get = false;
      if (get) pg.run.push('key', get.key, 'alt');
      return;
    }
    if (a.speed !== undefined && keys) {
      if (a.speed === 'fit') pg.run.push('key', 'F', '');
      const k = a.speed === 'fit' ? 0 : Math.round(Math.log2(a.speed));
      for (let i = 0; i < Math.abs(k); i++) pg.run.push('key', k > 0 ? keys.plus : keys.minus, '');
      a.speed = undefined;
    }
    if (addr.bad.length) {
      note.hidden = false;
      note.textContent = 'Not used from the address: ' + addr.bad.join('; ') + '.';
      setTimeout(() => pg.controls.say(note.textContent), 400);
    }
    r.addr = null;
  }

  // --- the controls ---

  // Whether the program takes the controls' keys now, and whether it has solved.
  const open = () => !!(pg.run && info && !state.ended);
  const solved = () => open() && !!(pg.info && pg.info.solved);

  // Sends a key to the program n times.
  function press(vk, n, mods) {
    if (!open()) return;
    for (let i = 0; i < n; i++) pg.run.push('key', vk, mods || '');
  }

  presetSel.addEventListener('change', () => {
    const i = PRESETS.indexOf(presetSel.value);
    if (!open()) return;
    if (i < 0) {
      pg.restart();
      return;
    }
    const now = info.preset;
    press('N', now < 0 ? i + 1 : (i - now + PRESETS.length) % PRESETS.length || PRESETS.length);
    info.preset = i;
  });
  unitsSel.addEventListener('change', () => {
    const k = UNITS.indexOf(unitsSel.value);
    if (!open() || k < 0) return;
    press('U', (k - info.unit + UNITS.length) % UNITS.length);
    info.unit = k;
  });
  $('slower').addEventListener('click', () => keys && press(keys.minus, 1));
  $('faster').addEventListener('click', () => keys && press(keys.plus, 1));
  $('fit').addEventListener('click', () => press('F', 1));
  $('copylink').addEventListener('click', copyLink);

  // Moves the well width by n of the width keys' steps (wider when positive), ten at a time with
  // Shift.
  function wsteps(n) {
    if (!solved() || !n || !keys) return;
    const vk = n > 0 ? keys.wider : keys.narrower;
    n = Math.abs(n);
    press(vk, Math.floor(n / 10), 'shift');
    press(vk, n % 10);
  }
  // The number of width steps from the width now to w.
  const stepsTo = (w) => Math.round((w - info.ww) / info.wstep);

  wEl.addEventListener('keydown', (e) => {
    if (e.ctrlKey || e.altKey || e.metaKey || !info) return;
    const ten = e.shiftKey ? 10 : 1;
    const by = {ArrowRight: ten, ArrowUp: ten, ArrowLeft: -ten, ArrowDown: -ten,
                PageUp: 10, PageDown: -10}[e.key];
    if (by) wsteps(by);
    else if (e.key === 'Home') wsteps(stepsTo(info.wstep));
    else if (e.key === 'End') wsteps(stepsTo(info.wmax));
    else return;
    e.preventDefault();
  });
  // A press on the track moves the width there, and a drag along it follows; aim is the width
  // the keys sent so far lead to, and box the track's box, taken at the press.
  let aim = null, box = null;
  pg.controls.drags.push(() => aim !== null);
  const track = (e) => {
    const f = Math.min(1, Math.max(0, (e.clientX - box.left) / box.width));
    const n = Math.round((info.wstep + f * (info.wmax - info.wstep) - aim) / info.wstep);
    wsteps(n);
    aim += n * info.wstep;
  };
  wEl.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || !solved()) return;
    e.preventDefault();
    wEl.focus();
    wEl.setPointerCapture(e.pointerId);
    box = wEl.getBoundingClientRect();
    aim = info.ww;
    track(e);
  });
  wEl.addEventListener('pointermove', (e) => {
    if (aim !== null) track(e);
  });
  wEl.addEventListener('lostpointercapture', () => {
    aim = null;
  });
  for (const b of wSteps)
    b.addEventListener('click', (e) => wsteps(Number(b.dataset.dir) * (e.shiftKey ? 10 : 1)));

  // The speed factor as the band writes it: whole from 100 on, a power of two below 1 as a
  // fraction, else to 3 digits (x3604, x4, x1/4, x4.45).
  function factor(f) {
    const k = Math.log2(f);
    if (f < 1 && Number.isInteger(k)) return '\u00d71/' + 2 ** -k;
    return '\u00d7' + (f >= 100 ? Math.round(f) : Number(f.toPrecision(3)));
  }

  // Shows the program's lesson state on the controls.
  function show() {
    const on = open(), sv = solved();
    presetSel.disabled = unitsSel.disabled = !on;
    for (const b of speedBtns) b.disabled = !on;
    for (const b of wSteps) b.disabled = !sv;
    wEl.setAttribute('aria-disabled', String(!sv));
    if (!info) return;
    // NOTE: keys still queued would show the presets and systems they pass on the way.
    if (state.idle) {
      presetSel.value = info.preset >= 0 ? PRESETS[info.preset] : '';
      unitsSel.value = UNITS[info.unit];
    }
    speedOut.textContent = factor(info.speed);
    if (!sv) {
      wEl.setAttribute('aria-valuetext', 'not solved yet');
      wOut.textContent = '';
      return;
    }
    wEl.setAttribute('aria-valuemin', String(info.wstep));
    wEl.setAttribute('aria-valuemax', String(info.wmax));
    wEl.setAttribute('aria-valuenow', String(info.ww));
    wEl.setAttribute('aria-valuetext', info.wsay);
    wOut.textContent = info.wtext;
    const f = info.wmax > info.wstep ? (info.ww - info.wstep) / (info.wmax - info.wstep) : 0;
    wEl.firstElementChild.style.left = (100 * Math.min(1, Math.max(0, f))).toFixed(2) + '%';
  }

  // Says in the live region what of the lesson's state has changed since it was last said; the
  // band's own words follow it.
  function announce() {
    const now = {preset: info.preset, unit: info.unit, speed: info.speed,
                 ww: pg.info && pg.info.solved ? info.ww : null};
    const was = seen;
    seen = now;
    if (!was) return;
    const said = [];
    if (now.preset !== was.preset && now.preset >= 0) said.push('Preset ' + PRESETS[now.preset]);
    if (now.unit !== was.unit) said.push(`Units ${UNITS[now.unit]} (${info.what})`);
    if (now.speed !== was.speed) said.push('Speed ' + factor(now.speed));
    if (now.ww !== was.ww && now.ww !== null && was.ww !== null)
      said.push('Well width ' + info.wsay);
    if (said.length) pg.controls.say(said.join('. ') + '.');
  }

  // The lesson's part of the description, and the law's column in the splitting chart's table.
  function describe() {
    if (!pg.info || !pg.info.solved) return;
    let p = $('lesson-desc');
    if (!p) {
      p = document.createElement('p');
      p.id = 'lesson-desc';
      desc.appendChild(p);
    }
    const law = info.lawsay ? ` The splitting's law is drawn dashed over the chart's points; ` +
                              `at this s, ${info.lawsay}; ${info.halves}.` : '';
    const t = info.measured.trim();
    const meas = t.startsWith('T measured') ? ` Measured from the run: ${t}.` :
                 t ? ` The run is ${t}.` :
                     ' The period is measured once a run has passed two crossings of one half.';
    const sp = info.speed !== 1 ? ` The run goes at speed ${factor(info.speed)}.` : '';
    const text = `The numbers are in the unit system ${UNITS[info.unit]} (${info.what}). ` +
                 `The exact splitting dE = ${info.dE}.${law}${meas}${sp}`;
    if (p.textContent !== text) p.textContent = text;
    const table = desc.querySelector('.charts table');
    if (!table || table.querySelector('th.law')) return;
    const rows = table.querySelectorAll('tr');
    rows.forEach((tr, i) => {
      const c = document.createElement(i ? 'td' : 'th');
      if (i) {
        const v = info.splitlaw[i - 1];
        c.textContent = v === null || v === undefined ? '-' : v.toPrecision(4);
      } else {
        c.scope = 'col';
        c.className = 'law';
        c.textContent = 'law';
      }
      tr.appendChild(c);
    });
  }

  // --- the tone of a run ---

  let audio = null, osc = null, gain = null;
  let soundOn = false;
  try {
    soundOn = localStorage.getItem(SOUND) === '1';
  } catch (e) {
    soundOn = false;
  }
  state.tone = {on: soundOn, hz: 0, playing: false};

  // Makes the tone's oscillator, silent, from a gesture of the user.
  function ensureAudio() {
    if (audio || !soundOn || !window.AudioContext) return;
    audio = new AudioContext();
    osc = audio.createOscillator();
    gain = audio.createGain();
    gain.gain.value = 0;
    osc.connect(gain).connect(audio.destination);
    osc.start();
  }
  // The tone follows the share in the left well during a run: 220 Hz with none of the density
  // there, two octaves higher with all of it; silent otherwise.
  function tone() {
    const play = soundOn && !!pg.run && pg.run.running && !!pg.info && pg.info.left !== null;
    state.tone.playing = play;
    if (!play) {
      if (gain) gain.gain.setTargetAtTime(0, audio.currentTime, 0.05);
      return;
    }
    const hz = 220 * 4 ** Math.min(1, Math.max(0, pg.info.left));
    state.tone.hz = hz;
    if (!audio) return;
    osc.frequency.setTargetAtTime(hz, audio.currentTime, 0.02);
    gain.gain.setTargetAtTime(0.08, audio.currentTime, 0.05);
  }
  function showSound() {
    soundBtn.setAttribute('aria-pressed', String(soundOn));
    state.tone.on = soundOn;
  }
  soundBtn.addEventListener('click', () => {
    soundOn = !soundOn;
    try {
      localStorage.setItem(SOUND, soundOn ? '1' : '0');
    } catch (e) {
      console.warn('zarn: cannot keep the sound choice: ' + e);
    }
    ensureAudio();
    if (audio) audio.resume();
    showSound();
    tone();
    pg.controls.say(soundOn ? 'The sound of a run is on: its pitch rises with the share in the ' +
                              'left well.' : 'The sound of a run is off.');
  });
  // A tone remembered on starts with the first gesture on the page.
  for (const ev of ['pointerdown', 'keydown'])
    document.addEventListener(ev, () => {
      ensureAudio();
      if (audio && audio.state !== 'running') audio.resume();
    }, {capture: true});
  showSound();

  // --- following the program ---

  // Reads the lesson's state (during a run at most four times a second) and brings the controls,
  // the announcements and the description up to date.
  function update() {
    const t = performance.now();
    tone();
    if (pg.run && pg.run.running && t - readAt < 250) return;
    readAt = t;
    info = pg.read(pg.run, '_zw_lesson');
    if (info && !keys) keys = info.keys;
    show();
    if (!info || !state.idle || state.ended) return;
    // During a drag along a slider the announcements and the lesson's part of the description
    // wait, as the rest of the description does, until the drag has ended.
    clearTimeout(dragTimer);
    if (pg.controls.dragging()) {
      dragTimer = setTimeout(update, 300);
      return;
    }
    announce();
    describe();
    follow(pg.run);
  }

  // During a drag on the picture the lesson's controls wait, as the page's own do, until the
  // picture has settled (the release, or a moment without a step: update(true)).
  pg.controls.after.update.push((now) => {
    if (!now && pg.input.held()) return;
    update();
  });
  pg.controls.after.reset.push(() => {
    info = null;
    seen = null;
    show();
  });
  // The lesson's part follows the rest of the description, for the same solve.
  pg.controls.after.described.push(() => {
    if (pg.run) info = pg.read(pg.run, '_zw_lesson') || info;
    if (info) describe();
  });
  pg.controls.after.ended.push(() => {
    show();
    tone();
  });

  // The lesson's keys in the list of keys.
  const rows = [['N', 'the next preset (Shift: the one before), solved at once'],
                ['U', 'the next unit system (Shift: the one before)'],
                ['+ =', 'doubles the speed of a run'], ['-', 'halves the speed'],
                ['F', 'the speed at which one period lasts 4 s'],
                ['[ ]', 'the well width w one step narrower or wider (ten with Shift)']];
  const kt = document.createElement('table');
  kt.innerHTML = '<caption>The lesson, on the picture</caption>' +
    rows.map(([k, t]) => `<tr><th scope="row">${k.split(' ').map((c) => `<kbd>${c}</kbd>`)
      .join(' ')}</th><td>${t}</td></tr>`).join('');
  $('version').before(kt);

  // The program's key for a key event on the canvas that the lesson takes, or ''.
  function key(e) {
    if (!keys) return '';
    const l = e.key.length === 1 ? e.key.toUpperCase() : '';
    if ('NUF'.includes(l) && l) return l;
    if (!l && /^Key[NUF]$/.test(e.code)) return e.code[3];
    const named = {'+': keys.plus, '=': keys.plus, '-': keys.minus, '[': keys.narrower,
                   '{': keys.narrower, ']': keys.wider, '}': keys.wider};
    const code = {NumpadAdd: keys.add, NumpadSubtract: keys.subtract, BracketLeft: keys.narrower,
                  BracketRight: keys.wider, Equal: keys.plus, Minus: keys.minus};
    return code[e.code] || named[e.key] || '';
  }

  return {key: key, args: args, preRun: preRun};
};
