// SPDX-License-Identifier: GPL-3.0-or-later
// lesson.js: the lesson's controls on the page: the preset (or the user's own well) and the unit
// system (selects), the speed (halve, double, one period in 4 s), the well width w and the bias
// eps (sliders with their step buttons), the link to the state shown, and a tone that follows the
// particle during a run; the program's keys for them on the canvas (N, U, F, +, -, =, [, ], ",",
// "." and 0); the lesson's part of
// the description (the splitting's law beside the exact dE, the measured beside the predicted
// period, the speed and the unit system) and the law's column of the splitting chart's table.
// Every control drives the program by its own keys, the unit system by its name (zw_units), so
// that the page's picture, readout and numbers stay the program's; the selects' options are the
// program's lists (zw_lists), and what the controls show is read back from it (zw_lesson). A choice
// made during a run acts as its key on the canvas does: it ends the run, and the choices are then
// carried out in the order made, each said with the readout once it has taken effect.
// NOTE: page.js runs the setup with the object the page's parts share (pg) and takes what it
// returns; the setup wraps the controls' update, reset and ended to follow them.
(window.zarnParts = window.zarnParts || {}).lesson = function (pg) {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const SOUND = 'zarn.sound';
  const presetSel = $('preset'), unitsSel = $('units'), speedOut = $('speed-value');
  const soundBtn = $('sound'), desc = $('desc'), state = pg.state;
  const speedBtns = [$('slower'), $('faster'), $('fit')], chartBtn = $('chart');
  let PRESETS = [], UNITS = []; // the program's names of the presets and unit systems (fill)
  const factor = pg.address.factor;
  let info = null;         // the program's lesson state as last read (zw_lesson)
  let keys = null;         // the codes of the keys without a letter, once read
  let seen = null;         // the lesson's state when the band was last said: preset, unit, ...
  let readAt = 0;          // when info was last read during a run
  let dragTimer = 0;       // brings everything up to date once a drag along a slider has ended
  const choices = [];      // the choices still to carry out, in order: {preset: i}, {units: name},
                           // {vk, mods}

  // --- the controls ---

  // Whether the program takes the controls' keys now, and whether it has solved.
  const open = () => !!(pg.run && info && !state.ended);
  const solved = () => open() && !!(pg.info && pg.info.solved);

  // Whether a key code is one of the speed keys, which act during a run too.
  const speedKey = (vk) => !!keys && [keys.plus, keys.minus, keys.add, keys.subtract, 'F']
    .includes(vk);

  // Takes a choice: during a run it ends the run, as the key on the canvas does; the choices are
  // carried out in order once the program waits. A key with nothing before it goes at once.
  function choose(c) {
    if (!open()) return;
    if (c.vk && !pg.run.running && !choices.length) {
      pg.run.push('key', c.vk, c.mods);
      return;
    }
    choices.push(c);
    if (pg.run.running) pg.run.push('key', 'escape', '');
    carry();
  }
  // What the tests read: whether choices are still to be carried out.
  Object.defineProperty(state, 'choosing', {get: () => choices.length > 0});

  // Carries out the next choice that does something, from the program's state now; a preset or
  // a unit system chosen again before the earlier one was carried out replaces it.
  function carry() {
    if (!choices.length || !state.idle || !open()) return;
    info = pg.read(pg.run, '_zw_lesson') || info;
    while (choices.length) {
      const c = choices.shift(), after = choices[0];
      if (after && 'preset' in c && 'preset' in after) continue;
      if (after && 'units' in c && 'units' in after) continue;
      if (c.vk) {
        // The keys that follow go with it: each acts from where the one before left the state.
        pg.run.push('key', c.vk, c.mods);
        while (choices.length && choices[0].vk) {
          const k = choices.shift();
          pg.run.push('key', k.vk, k.mods);
        }
        return;
      }
      if ('units' in c) {
        if (c.units === UNITS[info.unit]) continue;
        pg.run.units(c.units);
        return;
      }
      // The own well (-1) comes after the last preset in the cycle of N.
      const all = PRESETS.length + 1, n = (c.preset - info.preset + all) % all;
      for (let i = 0; i < n; i++) pg.run.push('key', 'N', '');
      if (n) return;
    }
  }

  // A lesson key from the canvas or from a control (the program's code, modifiers by name); false
  // for another key. The speed keys act at once, during a run too, unless choices made before
  // them still wait; the others are choices.
  function send(vk, mods) {
    if (!vk || !keys) return false;
    if (!open()) return true;
    if (speedKey(vk) && !choices.length) pg.run.push('key', vk, mods || '');
    else choose({vk: vk, mods: mods || ''});
    return true;
  }

  presetSel.addEventListener('change', () => choose({preset: PRESETS.indexOf(presetSel.value)}));
  unitsSel.addEventListener('change', () => {
    if (UNITS.includes(unitsSel.value)) choose({units: unitsSel.value});
  });
  $('slower').addEventListener('click', () => keys && send(keys.minus));
  $('faster').addEventListener('click', () => keys && send(keys.plus));
  $('fit').addEventListener('click', () => send('F'));
  chartBtn.addEventListener('click', () => send('C'));
  $('copylink').addEventListener('click', () => pg.address.copyLink(info));

  // A slider of the lesson that steps its value with the program's keys (the well width w, the
  // bias eps): its element, the box its value is written in, its step buttons, the names of its
  // value, range, step and texts in the lesson's state, and the names of its keys (up raises the
  // value). Returns what shows it.
  function stepper(id, names) {
    const el = $(id + '-slider'), out = $(id + '-value');
    const btns = document.querySelectorAll('.' + id + 'step');
    const [v, lo, hi, step, say, text, up, down] = names;
    // Moves the value by n steps (higher when positive), ten at a time with Shift.
    function steps(n) {
      if (!solved() || !n || !keys || !(info[step] > 0)) return;
      const vk = n > 0 ? keys[up] : keys[down];
      n = Math.abs(n);
      for (let i = 0; i < Math.floor(n / 10); i++) send(vk, 'shift');
      for (let i = 0; i < n % 10; i++) send(vk, '');
    }
    // The number of steps from the value now to x.
    const stepsTo = (x) => Math.round((x - info[v]) / info[step]);
    el.addEventListener('keydown', (e) => {
      if (e.ctrlKey || e.altKey || e.metaKey || !info) return;
      const ten = e.shiftKey ? 10 : 1;
      const by = {ArrowRight: ten, ArrowUp: ten, ArrowLeft: -ten, ArrowDown: -ten,
                  PageUp: 10, PageDown: -10}[e.key];
      if (by) steps(by);
      else if (e.key === 'Home') steps(stepsTo(info[lo]));
      else if (e.key === 'End') steps(stepsTo(info[hi]));
      else if (e.key === '0' && id === 'eps') steps(stepsTo(0));
      else return;
      e.preventDefault();
    });
    // A press on the track moves the value there, and a drag along it follows; aim is the value
    // the keys sent so far lead to, and box the track's box, taken at the press.
    let aim = null, box = null;
    pg.controls.drags.push(() => aim !== null);
    const track = (e) => {
      const f = Math.min(1, Math.max(0, (e.clientX - box.left) / box.width));
      const n = Math.round((info[lo] + f * (info[hi] - info[lo]) - aim) / info[step]);
      steps(n);
      aim += n * info[step];
    };
    el.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || !solved() || !(info[step] > 0)) return;
      e.preventDefault();
      el.focus();
      el.setPointerCapture(e.pointerId);
      box = el.getBoundingClientRect();
      aim = info[v];
      track(e);
    });
    el.addEventListener('pointermove', (e) => {
      if (aim !== null) track(e);
    });
    el.addEventListener('lostpointercapture', () => {
      aim = null;
    });
    for (const b of btns)
      b.addEventListener('click', (e) => steps(Number(b.dataset.dir) * (e.shiftKey ? 10 : 1)));
    // Shows the value, its range and its text; the value stays shown once the program has ended,
    // as the other sliders' do.
    return function () {
      const sv = solved();
      for (const b of btns) b.disabled = !sv;
      el.setAttribute('aria-disabled', String(!sv));
      if (!info) return;
      if (!(pg.info && pg.info.solved)) {
        el.setAttribute('aria-valuetext', 'not solved yet');
        out.textContent = '';
        return;
      }
      el.setAttribute('aria-valuemin', String(info[lo]));
      el.setAttribute('aria-valuemax', String(info[hi]));
      el.setAttribute('aria-valuenow', String(info[v]));
      el.setAttribute('aria-valuetext', info[say]);
      out.textContent = info[text];
      const f = info[hi] > info[lo] ? (info[v] - info[lo]) / (info[hi] - info[lo]) : 0;
      el.firstElementChild.style.left = (100 * Math.min(1, Math.max(0, f))).toFixed(2) + '%';
    };
  }
  const showW = stepper('w', ['ww', 'wstep', 'wmax', 'wstep', 'wsay', 'wtext', 'wider',
                              'narrower']);
  const showEps = stepper('eps', ['eps', 'epsmin', 'epsmax', 'epsstep', 'epssay', 'epssay',
                                  'higher', 'lower']);

  // Makes the selects' options of the program's lists: the user's own well first, then the
  // presets; the unit systems.
  function fill() {
    const option = (value, text) => {
      const o = document.createElement('option');
      o.value = value;
      o.textContent = text;
      return o;
    };
    PRESETS = pg.lists.presets;
    UNITS = pg.lists.units;
    presetSel.replaceChildren(option('', 'your well'), ...PRESETS.map((p) => option(p, p)));
    unitsSel.replaceChildren(...UNITS.map((u) => option(u, u)));
  }

  // Shows the program's lesson state on the controls.
  function show() {
    const on = open();
    presetSel.disabled = unitsSel.disabled = !on;
    for (const b of speedBtns) b.disabled = !on;
    showW();
    showEps();
    chartBtn.disabled = !on;
    if (!info) return;
    // NOTE: keys still queued would show the presets and systems they pass on the way, and the
    // choices still to carry out are what the lists show meanwhile.
    if (state.idle && !choices.length) {
      presetSel.value = info.preset >= 0 ? PRESETS[info.preset] : '';
      unitsSel.value = UNITS[info.unit];
    }
    speedOut.textContent = factor(info.speed);
    chartBtn.setAttribute('aria-pressed', String(info.cross > 0));
  }

  // The lesson's state that the live region says when it changes.
  const said = () => ({preset: info.preset, unit: info.unit, speed: info.speed, cross: info.cross,
                       ww: pg.info && pg.info.solved ? info.ww : null, eps: info.eps});

  // Has the live region say what of the lesson's state has changed since the band was last said,
  // before the band's words, which follow every solve.
  function announce() {
    const now = said(), was = seen;
    if (!was) seen = now;
    if (!was) return;
    const t = [], leads = (pg.read(pg.run, '_zw_say') || {}).leads || {};
    if (now.preset !== was.preset) t.push(leads.preset);
    if (now.unit !== was.unit) t.push(leads.unit);
    if (now.speed !== was.speed) t.push(leads.speed);
    if (now.cross !== was.cross) t.push(leads.chart);
    if (now.ww !== was.ww && now.ww !== null && was.ww !== null) t.push(leads.width);
    if (now.eps !== was.eps) t.push(leads.eps);
    pg.controls.lead(t.length ? t.join('. ') + '.' : '');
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
    const text = (pg.read(pg.run, '_zw_say') || {}).lesson || '';
    if (p.textContent !== text) p.textContent = text;
    const table = desc.querySelector('.charts table.split');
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
  // The tone follows the share in the left well while a run moves: 220 Hz with none of the
  // density there, two octaves higher with all of it. It is silent whenever the run does not
  // move: no run, the program ended, the page hidden or frozen, or no frame for STALL ms (still).
  const STALL = 300;
  let stall = 0;
  function tone(still) {
    const r = pg.run;
    const play = !still && soundOn && !!r && r.alive && r.running && !state.ended &&
                 document.visibilityState !== 'hidden' && !!pg.info && pg.info.left !== null;
    clearTimeout(stall);
    state.tone.playing = play;
    if (!play) {
      if (gain) gain.gain.setTargetAtTime(0, audio.currentTime, 0.05);
      return;
    }
    stall = setTimeout(() => tone(true), STALL);
    const hz = 220 * 4 ** Math.min(1, Math.max(0, pg.info.left));
    state.tone.hz = hz;
    if (!audio) return;
    osc.frequency.setTargetAtTime(hz, audio.currentTime, 0.02);
    gain.gain.setTargetAtTime(0.08, audio.currentTime, 0.05);
  }
  document.addEventListener('visibilitychange', () => tone());
  document.addEventListener('freeze', () => tone(true));
  window.addEventListener('pagehide', () => tone(true));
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
    if (choices.length) carry();
    else pg.address.follow(pg.run, info, keys);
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
    choices.length = 0;
    show();
  });
  // The lesson's part follows the rest of the description, for the same solve.
  pg.controls.after.described.push(() => {
    if (pg.run) info = pg.read(pg.run, '_zw_lesson') || info;
    if (info) describe();
  });
  pg.controls.after.said.push(() => {
    if (info) seen = said();
  });
  pg.controls.after.ended.push(() => {
    choices.length = 0;
    show();
    tone();
  });

  // The lesson's keys in the list of keys.
  const rows = [['N', 'the next preset, after the last your own well again (Shift: the one ' +
                 'before), solved at once'],
                ['U', 'the next unit system (Shift: the one before)'],
                ['+ =', 'doubles the speed of a run'], ['-', 'halves the speed'],
                ['F', 'the speed at which one period lasts 4 s'],
                ['C', 'the chart of the levels against the bias, or the splitting chart'],
                ['[ ]', 'the well width w one step narrower or wider (ten with Shift)'],
                [', .', 'the bias \u03b5 one step lower or higher (ten with Shift)'],
                ['0', 'the bias \u03b5 back to 0']];
  const kt = document.createElement('table');
  kt.innerHTML = '<caption>The lesson, on the picture</caption>' +
    rows.map(([k, t]) => `<tr><th scope="row">${k.split(' ').map((c) => `<kbd>${c}</kbd>`)
      .join(' ')}</th><td>${t}</td></tr>`).join('');
  $('version').before(kt);

  // The program's key for a key event on the canvas that the lesson takes, or ''.
  function key(e) {
    if (!keys) return '';
    const l = e.key.length === 1 ? e.key.toUpperCase() : '';
    if ('NUFC0'.includes(l) && l) return l;
    if (!l && /^Key[NUFC]$/.test(e.code)) return e.code[3];
    const named = {'+': keys.plus, '=': keys.plus, '-': keys.minus, '[': keys.narrower,
                   '{': keys.narrower, ']': keys.wider, '}': keys.wider, ',': keys.lower,
                   '<': keys.lower, '.': keys.higher, '>': keys.higher};
    const code = {NumpadAdd: keys.add, NumpadSubtract: keys.subtract, BracketLeft: keys.narrower,
                  BracketRight: keys.wider, Equal: keys.plus, Minus: keys.minus,
                  Comma: keys.lower, Period: keys.higher, Digit0: '0'};
    return code[e.code] || named[e.key] || '';
  }

  // What is kept of the lesson when the program ends (the state, in words), for its message.
  const keep = () => pg.address.keep(info);

  return {key: key, send: send, keep: keep, fill: fill};
};
