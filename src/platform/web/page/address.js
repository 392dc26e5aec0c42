// SPDX-License-Identifier: GPL-3.0-or-later
// address.js: the state of the lesson that an address carries and that a start of the program
// applies: the preset, the unit system, the shape (u, w and s, over the file's or the preset's)
// and the speed (a factor, or fit: one period in 4 s for the shape). The page's own address gives
// it to the first start; QUIT keeps the state the program was left in, in the address and for
// "Start again"; Copy link writes it. A value that is no number or name is named and left out; a
// number beyond what the picture can draw is brought to the nearest value it can, as the sliders
// keep theirs, and the clamp is named.
// Address: ?preset=NAME, units=NAME, u=, w=, s= (in the program's units), speed=F (a factor from
// 1/64 to 1048576, '1/8' or '0.125' alike) or speed=fit.
// The names of the presets and unit systems are the program's (pg.lists, read before the first
// start), so the page's own address is read at the first start.
// NOTE: page.js runs the setup with the object the page's parts share (pg) and takes what it
// returns.
(window.zarnParts = window.zarnParts || {}).address = function (pg) {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const SLOWEST = 1 / 64, FASTEST = 1048576;
  const state = pg.state;
  let next = null; // the state the next start applies: at first the page's address
  let search = location.search; // the page's own address until the first start has read it

  // A note beside the lesson's controls on what of the address was not used as it was, and the
  // box that holds the link when the clipboard cannot take it.
  const note = document.createElement('p');
  note.id = 'addr-note';
  note.hidden = true;
  $('lesson').after(note);
  const linkOut = document.createElement('input');
  linkOut.id = 'link';
  linkOut.readOnly = true;
  linkOut.hidden = true;
  linkOut.setAttribute('aria-label', 'Link to this state of the page');
  $('copylink').after(linkOut);

  // The speed factor as the band writes it: whole from 100 on, a power of two below 1 as a
  // fraction, else to 3 digits (x3604, x4, x1/4, x0.449).
  function factor(f) {
    const k = Math.log2(f);
    if (f < 1 && Number.isInteger(k)) return '\u00d71/' + 2 ** -k;
    return '\u00d7' + (f >= 100 ? Math.round(f) : Number(f.toPrecision(3)));
  }

  // A decimal number written in the address, or NaN.
  const number = (v) => (/^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(v.trim()) ? Number(v) : NaN);
  // A number as the notes show it.
  const shown = (v) => String(Number(v.toPrecision(4)));

  // The state an address asks for: {preset, units, shape: {u, w, s}, speed, bad: [text], clamped:
  // [text], get}; get: a solve at once (the address asks for anything).
  function parse(search) {
    const q = new URLSearchParams(search);
    const PRESETS = pg.lists.presets, UNITS = pg.lists.units;
    const out = {shape: {}, bad: [], clamped: [], get: false, checked: false};
    for (const [k, v] of q) {
      let why = '';
      if (k === 'preset') {
        if (PRESETS.includes(v)) out.preset = v;
        else why = 'no preset has that name (' + PRESETS.join(', ') + ')';
      } else if (k === 'units') {
        if (UNITS.includes(v)) out.units = v;
        else why = 'no unit system has that name (' + UNITS.join(', ') + ')';
      } else if (k === 'speed') {
        const m = /^1\/(.+)$/.exec(v), f = m ? 1 / number(m[1]) : number(v);
        if (v === 'fit') {
          out.speed = v;
        } else if (f > 0 && Number.isFinite(f)) {
          out.speed = Math.min(Math.max(f, SLOWEST), FASTEST);
          if (out.speed !== f)
            out.clamped.push(`speed=${v} to ${factor(out.speed)}, the ${f < SLOWEST ? 'slowest' :
                                                                          'fastest'} a run goes`);
        } else {
          why = 'the speed is a factor from 1/64 to 1048576, or fit';
        }
      } else if (k === 'u' || k === 'w' || k === 's') {
        const x = number(v);
        if (Number.isFinite(x)) out.shape[k] = x;
        else why = 'not a number';
      } else {
        continue;
      }
      if (why) out.bad.push(`${k}=${v} (${why})`);
      else out.get = true;
    }
    return out;
  }

  // The program's command line for an instance: the preset and the units of the state the start
  // applies.
  function args(r) {
    if (search !== null) next = parse(search);
    search = null;
    r.addr = null;
    if (r.quiet || !next) return [];
    r.addr = next;
    next = null;
    const a = [];
    if (r.addr.preset) a.push('--preset', r.addr.preset);
    if (r.addr.units) a.push('--units', r.addr.units);
    return a;
  }

  // Before an instance starts: the presets beside an opened file, and the state's shape written
  // over the parameter file it starts with (the preset's, or the one in use), whose own numbers
  // are kept for the clamp.
  function files(mod, r) {
    const FS = mod.FS;
    if (FS.cwd() !== '/')
      for (const p of pg.lists.presets)
        FS.writeFile(`datfil/${p}.beg`, FS.readFile(`/datfil/${p}.beg`));
    const sh = r.addr && r.addr.shape;
    if (!sh || !('u' in sh || 'w' in sh || 's' in sh)) return;
    const file = `datfil/${r.addr.preset || 'zarn'}.beg`;
    const lines = new TextDecoder('latin1').decode(FS.readFile(file)).split('\n');
    if (lines.length < 2) return;
    // NOTE: the reader takes a line in pieces of 80 characters: the line keeps its words after
    // the seven numbers only where they fit, and the numbers are shortened where they would not.
    const m = /^\s*((?:\S+\s+){6}\S+)(.*?)(\r?)$/s.exec(lines[1]);
    if (!m) return;
    const n = m[1].split(/\s+/), words = m[2].trim();
    r.addr.own = {u: Number(n[0]), w: Number(n[1]), s: Number(n[2])};
    // A preset's file stays as shipped: the program solves the shape over it (init), so the
    // readout calls it reshaped and Get goes back to the preset's own.
    if (r.addr.preset) return;
    for (const digits of [17, 12]) {
      const v = (k, was) => (k in sh ? String(Number(sh[k].toPrecision(digits))) : was);
      const l = [v('u', n[0]), v('w', n[1]), v('s', n[2]), ...n.slice(3)].join(' ');
      if (l.length > 79) continue;
      lines[1] = (l.length + words.length < 79 ? l + ' ' + words : l) + m[3];
      FS.writeFile(file, lines.join('\n'));
      return;
    }
  }

  // Once the instance's runtime is ready, before the program starts: the state's speed factor
  // and the shape a preset is first solved in.
  function init(mod, r) {
    if (r.addr && typeof r.addr.speed === 'number') mod._zw_speed(r.addr.speed);
    const sh = r.addr && r.addr.preset && r.addr.shape;
    if (sh) mod._zw_shape('u' in sh ? sh.u : NaN, 'w' in sh ? sh.w : NaN, 's' in sh ? sh.s : NaN);
  }

  // Once the instance's runtime is ready: the state the start applies, its files and its
  // settings; the program's command line for it.
  function start(mod, r) {
    const a = args(r);
    files(mod, r);
    init(mod, r);
    return a;
  }

  // Brings the state's shape within the handles' reach for the scales the program has read, as
  // the sliders keep theirs (reaching out to the file's own value, as they do); true when a value
  // was clamped, which is named.
  function clamp(r, a) {
    const m = r.module, sh = a.shape, own = a.own;
    if (!own || !m || !m._zw_reach) return false;
    const reach = (w, s) => JSON.parse(m.UTF8ToString(m._zw_reach(w, s)));
    const within = (k, v, lo, hi) => (lo === null || hi === null ? v :
      Math.min(Math.max(v, Math.min(lo, own[k])), Math.max(hi, own[k])));
    const v = {u: own.u, w: own.w, s: own.s, ...sh};
    // NOTE: the widest well depends on s and the barrier's range on w: twice round settles both.
    for (let pass = 0; pass < 2; pass++) {
      let g = reach(v.w, v.s);
      if ('u' in sh) v.u = within('u', v.u, g.umin, g.umax);
      if ('w' in sh) v.w = within('w', v.w, g.wmin, g.wmax);
      g = reach(v.w, v.s);
      if ('s' in sh) v.s = within('s', v.s, g.smin, g.smax);
    }
    const why = {u: ['the lowest barrier the height handle reaches',
                     'the highest barrier the height handle reaches'],
                 w: ['one pixel of the picture', 'the widest well the picture draws'],
                 s: ['the thinnest barrier the width handle reaches',
                     'the widest barrier the picture draws with this well']};
    let any = false;
    for (const k of ['u', 'w', 's']) {
      if (!(k in sh) || v[k] === sh[k]) continue;
      a.clamped.push(`${k}=${shown(sh[k])} to ${shown(v[k])}, ${why[k][v[k] > sh[k] ? 0 : 1]}`);
      sh[k] = v[k];
      any = true;
    }
    return any;
  }

  // What is still to do of the state an instance started with, once the program waits (info:
  // the lesson's state, keys: its codes): the clamp (a start again with the shape clamped), Get
  // when nothing is solved, then a fitted speed, and the notes.
  function follow(r, info, keys) {
    const a = r && r.addr;
    if (!a || !state.idle || !pg.info || !info) return;
    if (!a.checked) {
      a.checked = true;
      if (clamp(r, a)) {
        next = a;
        pg.restart();
        return;
      }
    }
    if (a.get && !pg.info.solved) {
      const get = pg.menu.find((it) => /^get/i.test(it.text));
      a.get = false;
      if (get) pg.run.push('key', get.key, 'alt');
      return;
    }
    if (a.speed === 'fit' && keys) pg.run.push('key', 'F', '');
    const said = [];
    if (a.bad.length) said.push('Not used from the address: ' + a.bad.join('; ') + '.');
    if (a.clamped.length)
      said.push('Brought within what the picture draws: ' + a.clamped.join('; ') + '.');
    if (said.length) {
      note.hidden = false;
      note.textContent = said.join(' ');
      setTimeout(() => pg.controls.say(note.textContent), 400);
    }
    r.addr = null;
  }

  // The address of the page in the state it shows (info: the lesson's state as last read).
  function link(info) {
    const q = new URLSearchParams();
    if (info && info.preset >= 0) q.set('preset', pg.lists.presets[info.preset]);
    if (pg.info && pg.info.solved) {
      q.set('u', String(pg.info.uu));
      q.set('w', String(pg.info.ww));
      q.set('s', String(pg.info.ss));
    }
    if (info && (info.unit || info.preset >= 0)) q.set('units', pg.lists.units[info.unit]);
    if (info && info.speed !== 1) {
      // The factor that fits this shape's period, to rounding: the fit is made again from it.
      const fit = pg.info && pg.info.solved && Math.abs(info.fit / info.speed - 1) < 1e-12;
      q.set('speed', fit ? 'fit' : String(info.speed));
    }
    const s = q.toString();
    return location.href.split(/[?#]/)[0] + (s ? '?' + s : '');
  }

  // Copies the link, or shows it in its box when the clipboard refuses it; a link to a page
  // opened from disk is said to open only on this computer.
  async function copyLink(info) {
    const url = link(info);
    const here = location.protocol === 'file:' ?
      ' It opens only on this computer: the page is a file on it, not on a server.' : '';
    linkOut.value = url;
    try {
      // NOTE: a browser may leave the clipboard's promise pending while it asks; after a second
      // the box shows the link.
      await Promise.race([navigator.clipboard.writeText(url), new Promise((ok, no) =>
        setTimeout(() => no(new Error('no answer')), 1000))]);
      linkOut.hidden = true;
      pg.controls.say('The link to this state is copied: ' + url + '.' + here);
    } catch (e) {
      linkOut.hidden = false;
      linkOut.select();
      pg.controls.say('The link to this state is in the box beside the button: ' + url + '.' + here);
    }
  }

  // The program has ended: its state goes into the address and to the next start; what it is,
  // in words ('' for none).
  function keep(info) {
    const url = link(info);
    try {
      history.replaceState(null, '', url);
    } catch (e) {
      console.warn('zarn: the address cannot hold the state: ' + e);
    }
    const q = new URL(url).search, st = parse(q);
    next = q ? st : null;
    if (!q) return '';
    const said = [st.preset ? 'preset ' + st.preset : 'your well'];
    if (st.units) said.push('units ' + st.units);
    if (st.speed !== undefined) said.push('speed ' + (st.speed === 'fit' ? 'fitted to the period' :
                                                                         factor(st.speed)));
    if ('w' in st.shape) said.push(`U = ${shown(st.shape.u)}, w = ${shown(st.shape.w)}, s = ` +
                                   `${shown(st.shape.s)}, solved`);
    return said.join(', ');
  }

  return {start: start, follow: follow, copyLink: copyLink, keep: keep, factor: factor};
};
