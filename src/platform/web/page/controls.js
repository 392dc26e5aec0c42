// SPDX-License-Identifier: GPL-3.0-or-later
// controls.js: the page's own controls around the picture, for everyone: the program's menu bar
// as command buttons, the two handles as sliders (keys, a press or a drag on the track, the step
// buttons), the live region that says the readout band and the page's messages, the description
// of the picture with its two charts as tables, the list of keys, and all of them switched off
// when the program has ended. Each is brought up to date from the program's records once the
// program sleeps after a frame (update).
// NOTE: page.js runs the setup with the object the page's parts share (pg) and takes what it
// returns.
(window.zarnParts = window.zarnParts || {}).controls = function (pg) {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen'), cover = $('cover'), again = $('again'), status = $('status');
  const commands = $('commands'), desc = $('desc'), keylist = $('keylist'), crash = $('crash');
  const picture = $('picture'), panelButton = $('panel');
  const state = pg.state;
  let said = '';           // the band's text as the live region last said it
  let sayTimer = 0;
  let lead = '';           // what the live region says next before the band's text
  let described = '';      // the solve the description is (or is to be) written for
  let unwritten = false;   // the description is still to be written for that solve
  let panel = null;        // whether the Re/Im panel was shown at the last update (null: unknown)
  let chart = null;        // which chart stood beside the picture at the last update (1 crossing)
  let stepAt = 0;          // when the last step of a drag on the picture came
  let settleTimer = 0;
  const QUIET = 250;       // ms without a change after which the page's elements follow

  // What other parts of the page (the lesson's controls) do after the controls' update, end and
  // reset, whoever called them (the page, a timer here, or a crash), after the description of
  // the picture is written, and after the band is said.
  const after = {update: [], ended: [], reset: [], described: [], said: []};
  // Whether a drag along one of the other parts' sliders is going on, one function a slider.
  const drags = [];

  // The controls as at a new start of the program.
  function reset() {
    pg.info = null;
    said = '';
    lead = '';
    described = '';
    unwritten = false;
    clearTimeout(sayTimer);
    clearTimeout(settleTimer);
    settleTimer = 0;
    panel = null;
    chart = null;
    status.textContent = '';
    cover.hidden = true;
    crash.hidden = true;
    canvas.removeAttribute('aria-disabled');
    for (const b of actions()) b.disabled = false;
    panelButton.setAttribute('aria-pressed', 'false');
    desc.innerHTML = '<p id="well">Nothing is drawn yet: choose Get E and PSI.</p>';
    for (const f of after.reset) f();
  }

  // The buttons that act on the running program: the commands and the picture's own.
  const actions = () => [...commands.querySelectorAll('button'), ...picture.querySelectorAll('button')];

  // After QUIT (or an error that stopped the program, told by why): the last picture dimmed, the
  // controls off, and "Start again".
  function ended(why) {
    const had = document.activeElement;
    cover.hidden = false;
    canvas.setAttribute('aria-disabled', 'true');
    for (const b of actions()) b.disabled = true;
    for (const k in sliders) show(sliders[k]);
    const kept = pg.lesson.keep();
    const restart = `Start again starts it again with ${pg.fileName(pg.file)}` +
                    (kept ? ` as it was left: ${kept}.` : '.');
    say(why ? `${why} ${restart}` : `The program has ended. ${restart}`);
    const mine = commands.contains(had) || picture.contains(had);
    if (!had || had === document.body || had === canvas || mine) again.focus();
    for (const f of after.ended) f();
  }

  // The program stopped on an error: a message on the dimmed picture, and "Start again".
  function crashed(what) {
    state.ended = true;
    // NOTE: the stopped program can be asked nothing more, not even the description.
    unwritten = false;
    crash.textContent = `The program stopped on an error (${what}). The picture is the last ` +
                        'one it drew.';
    crash.hidden = false;
    ended(crash.textContent);
  }

  // A run began or ended: the Run command's button shows it pressed meanwhile (and ends the run
  // when chosen again); its start is said (its end is said by the band).
  function running(on) {
    const run = pg.menu.find((m) => /^Run/.test(m.text));
    const b = run && commands.children[pg.menu.indexOf(run)];
    if (b) b.setAttribute('aria-pressed', String(on));
    const words = on && pg.read(pg.run, '_zw_say');
    if (words) say(words.run);
  }

  // Puts a text into the live region, after the description of the picture is brought up to
  // date; said again when it is the same.
  function say(text) {
    write();
    clearTimeout(sayTimer);
    status.textContent = status.textContent === text ? text + '\u00a0' : text;
  }

  // Says the band's text once it has not changed for a while, after what is to lead it; nothing
  // when both were said already.
  function sayBand() {
    clearTimeout(sayTimer);
    sayTimer = setTimeout(() => {
      write();
      if (!pg.info) return;
      const text = bandText(), first = lead;
      lead = '';
      if (text === said && !first) return;
      said = text;
      say(first ? `${first} ${text}` : text);
      for (const f of after.said) f();
    }, QUIET);
  }

  // What the live region says next, before the band's text, which it then says even when it has
  // not changed: the change of the lesson since the band was last said ('' for none).
  function leads(text) {
    lead = text;
    if (text) sayBand();
  }

  // The band's lines as one text to speak, as the program words it (zw_say), with the parameter
  // file by the name the user chose.
  function bandText() {
    const words = pg.read(pg.run, '_zw_say');
    return words ? pg.rename(words.band) : '';
  }

  // Brings the controls up to date with the program's records; once the program waits for
  // input, the live region says what the band says (when that has changed, after a quarter of a
  // second without a change) and the description follows the last solve: at once, or during a
  // drag along a slider a quarter of a second after the last step. During a drag on the picture
  // everything waits until the picture has settled: the release, or a quarter of a second
  // without a step (unless now is set).
  function update(now) {
    own(now);
    for (const f of after.update) f(now);
  }

  // The controls' own part of update.
  function own(now) {
    if (!now && pg.input.held()) {
      stepAt = performance.now();
      if (!settleTimer) settleTimer = setTimeout(settled, QUIET);
      return;
    }
    pg.info = pg.read(pg.run, '_zw_state');
    if (!pg.info) return;
    if (!pg.menu.length) buttons(pg.read(pg.run, '_zw_menu') || []);
    for (const k in sliders) show(sliders[k]);
    if (!state.idle || state.ended) return;
    const text = bandText();
    const solve = JSON.stringify([pg.info.uu, pg.info.ww, pg.info.ss, pg.info.E1, pg.info.E2]);
    if (pg.info.solved && solve !== described) {
      described = solve;
      unwritten = true;
    }
    const shown = !!pg.info.panel;
    panelButton.setAttribute('aria-pressed', String(shown));
    if (panel !== null && shown !== panel) {
      unwritten = pg.info.solved;
      const words = pg.read(pg.run, '_zw_say');
      say(shown ? 'The Re/Im panel is shown: ' + (words ? words.panel : '') :
                  'The Re/Im panel is hidden.');
    }
    panel = shown;
    if (chart !== null && pg.info.cross !== chart) unwritten = pg.info.solved;
    chart = pg.info.cross;
    if (!dragging()) write();
    clearTimeout(sayTimer);
    if (text !== said || unwritten || lead) sayBand();
  }

  // Brings the controls up to date once no step of a drag on the picture has come for a while.
  function settled() {
    const wait = stepAt + QUIET - performance.now();
    if (wait > 0) {
      settleTimer = setTimeout(settled, wait);
      return;
    }
    settleTimer = 0;
    if (pg.run && !state.ended) update(true);
  }

  // Whether a handle is being dragged along a slider.
  const dragging = () => Object.values(sliders).some((sl) => sl.aim !== null) ||
                         drags.some((f) => f());

  // Writes the description for the last solve, when it is still to be written.
  function write() {
    if (!unwritten) return;
    unwritten = false;
    describe(pg.read(pg.run, '_zw_picture'));
  }

  // --- the commands ---

  // The picture's own buttons: each as its key on the picture.
  for (const b of picture.querySelectorAll('button')) {
    b.addEventListener('click', () => {
      if (pg.run && !state.ended) pg.run.push('key', b.dataset.key, '');
    });
  }

  // Makes the command buttons from the program's menu bar.
  function buttons(items) {
    pg.menu = items;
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
    if (!pg.run || state.ended) return;
    if (pg.run.running && /^Run/.test(it.text)) {
      pg.run.push('key', 'escape', '');
      return;
    }
    pg.run.push('press', it.x, it.y);
    pg.run.push('release', it.x, it.y);
    pg.run.push('move', -1, -1);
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
  const live = () => !!(pg.run && pg.info && pg.info.solved && !state.ended);

  // Sets an attribute, a text or a style of an element only when it changes, so that a step
  // that leaves a slider as it was gives the browser nothing to lay out again.
  function attr(el, name, v) {
    if (el.getAttribute(name) !== v) el.setAttribute(name, v);
  }
  function text(el, t) {
    if (el.firstChild) {
      if (el.firstChild.data !== t) el.firstChild.data = t;
    } else {
      el.textContent = t;
    }
  }

  // Shows a handle's value on its slider.
  function show(sl) {
    const el = sl.el, on = live();
    attr(el, 'aria-disabled', String(!on));
    for (const b of sl.steps) if (b.disabled === on) b.disabled = !on;
    if (!pg.info || !pg.info.solved) {
      attr(el, 'aria-valuetext', 'not solved yet');
      text(sl.out, '');
      return;
    }
    // NOTE: a file's value can lie beyond what the handle reaches (U below zero): the range
    // then reaches out to it.
    const v = pg.info[sl.v], lo = Math.min(pg.info[sl.min], v), hi = Math.max(pg.info[sl.max], v);
    attr(el, 'aria-valuemin', String(lo));
    attr(el, 'aria-valuemax', String(hi));
    attr(el, 'aria-valuenow', String(v));
    attr(el, 'aria-valuetext', pg.info[sl.text]);
    text(sl.out, pg.info[sl.text]);
    const f = hi > lo ? Math.min(1, Math.max(0, (v - lo) / (hi - lo))) : 0;
    const at = f.toFixed(4), thumb = el.firstElementChild;
    if (thumb.style.getPropertyValue('--at') !== at) thumb.style.setProperty('--at', at);
  }

  // Moves a handle by n pixels toward higher values (lower ones when negative), as that many
  // arrow keys on the picture: ten at a time with Shift, the rest one at a time.
  function steps(sl, n) {
    if (!live() || !n) return;
    const vk = n > 0 ? sl.more : sl.less;
    n = Math.abs(n);
    for (let i = 0; i < Math.floor(n / 10); i++) pg.run.push('key', vk, 'shift');
    for (let i = 0; i < n % 10; i++) pg.run.push('key', vk, '');
  }

  // Moves a handle to the pixel px, from where the program puts it now.
  function toPixel(sl, px) {
    if (pg.info) steps(sl, (px - pg.info[sl.px]) * sl.sign);
  }

  for (const k in sliders) {
    const sl = sliders[k];
    sl.steps = document.querySelectorAll(`.step[data-for="${k}"]`);
    sl.aim = null;
    sl.el.addEventListener('keydown', (e) => {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      const ten = e.shiftKey ? 10 : 1;
      const by = {ArrowRight: ten, ArrowUp: ten, ArrowLeft: -ten, ArrowDown: -ten,
                  PageUp: 10, PageDown: -10}[e.key];
      if (by) steps(sl, by);
      else if (e.key === 'Home' && pg.info) toPixel(sl, pg.info[sl.lo]);
      else if (e.key === 'End' && pg.info) toPixel(sl, pg.info[sl.hi]);
      else return;
      e.preventDefault();
    });
    // A press on the track moves the handle there, and a drag along it follows; sl.aim is the
    // pixel the keys sent so far lead to, and b the track's box, taken at the press.
    let b = null;
    const track = (e) => {
      if (!pg.info) return;
      const f = Math.min(1, Math.max(0, (e.clientX - b.left) / b.width));
      const px = Math.round(pg.info[sl.lo] + f * (pg.info[sl.hi] - pg.info[sl.lo]));
      steps(sl, (px - sl.aim) * sl.sign);
      sl.aim = px;
    };
    sl.el.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || !live()) return;
      e.preventDefault();
      sl.el.focus();
      sl.el.setPointerCapture(e.pointerId);
      b = sl.el.getBoundingClientRect();
      sl.aim = pg.info[sl.px];
      track(e);
    });
    sl.el.addEventListener('pointermove', (e) => {
      if (sl.aim !== null) track(e);
    });
    sl.el.addEventListener('lostpointercapture', () => {
      sl.aim = null;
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

  // Writes the description of the picture of the last solve: the well, the two states and the
  // period as the program words them (zw_say), and the two charts as tables.
  function describe(p) {
    const words = p && pg.read(pg.run, '_zw_say');
    if (!words) return;
    let h = `<p id="well">${esc(words.well)}</p><ul>`;
    for (const st of words.states) h += `<li>${esc(st)}</li>`;
    h += '</ul>';
    if (pg.info && pg.info.panel)
      h += `<p id="panel-desc">The Re/Im panel is shown: ${esc(words.panel)}</p>`;
    if (words.period) h += `<p>${esc(words.period)}</p>`;
    h += '<div class="charts">';
    const prec = (v) => (v === null ? '-' : v.toPrecision(6));
    if (p.crossing.length) {
      h += '<table class="crossing"><caption>E1 and E2 against the bias (the upper chart), ' +
           'with the splitting of the two-level picture</caption><tr><th scope="col">bias</th>' +
           '<th scope="col">E1</th><th scope="col">E2</th><th scope="col">two-level E2 ' +
           '&minus; E1</th></tr>';
      for (const [e, e1, e2, two] of p.crossing)
        h += `<tr><td>${prec(e)}</td><td>${prec(e1)}</td><td>${prec(e2)}</td>` +
             `<td>${prec(two)}</td></tr>`;
    } else {
      h += '<table class="split"><caption>The splitting E2 &minus; E1 against the barrier ' +
           'half-width s (the upper chart; &lt; a bound where the splitting is too small to ' +
           'resolve, a dash where it shows no point)</caption>' +
           '<tr><th scope="col">s</th><th scope="col">E2 &minus; E1</th></tr>';
      for (const [s, d, b] of p.split) {
        const de = d !== null ? d.toPrecision(4) : b !== null ? `&lt; ${b.toPrecision(2)}` : '-';
        h += `<tr><td>${num(s, 3)}</td><td>${de}</td></tr>`;
      }
    }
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
    for (const f of after.described) f();
  }

  // Says the step of the frame on the picture and the share of its density in the left well.
  function sayStep() {
    if (!pg.info || !pg.info.step) {
      say('No frame of a run is on the picture.');
      return;
    }
    say(`Step ${pg.info.step} of ${pg.info.nstp}; ${pct(pg.info.left)} of the density in the ` +
        'left well.');
  }

  // Opens the list of keys; it holds the focus until it is closed (Esc closes it), and the
  // focus then goes back where it was.
  function keys() {
    const back = document.activeElement;
    keylist.addEventListener('close', () => back && back.focus && back.focus(), {once: true});
    keylist.showModal();
  }

  // Tab and Shift+Tab go round the dialog's own controls.
  keylist.addEventListener('keydown', (e) => {
    if (e.key !== 'Tab') return;
    const all = [...keylist.querySelectorAll('button, [href], [tabindex]')];
    const i = all.indexOf(document.activeElement);
    e.preventDefault();
    all[(i + (e.shiftKey ? all.length - 1 : 1)) % all.length].focus();
  });

  $('keys').addEventListener('click', keys);

  return {update: update, ended: ended, crashed: crashed, running: running, say: say, lead: leads,
          keys: keys,
          sayStep: sayStep, reset: reset, after: after, drags: drags, dragging: dragging};
};
