// SPDX-License-Identifier: GPL-3.0-or-later
// input.js: the browser's pointer and keys for the program. A press, a drag and a release on the
// canvas reach it in its window coordinates; a finger or a pen that lands near a handle box grabs
// that handle (the touch slop), and one that lands on the picture away from both (a swipe) reaches
// the program not at all, so that it drags nothing; the modifiers are told as they change; the
// keys the program takes
// on the picture go to it while the canvas has focus, and the page's own keys: the menu's
// Alt+letters and Esc during a run anywhere, ? for the list of keys and I for the step on the
// picture and the page's controls.
// NOTE: page.js runs the setup with the object the page's parts share (pg) and takes what it
// returns.
(window.zarnParts = window.zarnParts || {}).input = function (pg) {
  'use strict';
  const SLOP = 12;         // CSS px around a handle box in which a finger or a pen grabs it
  const canvas = document.getElementById('screen'), keylist = document.getElementById('keylist');
  const state = pg.state;
  let down = false;        // the left button (or a finger) is held on the canvas
  let grab = null;         // a finger's offset to the centre of the handle it grabbed
  let away = false;        // a finger or a pen landed on the picture away from the handles
  let mods = '';           // the modifiers last told to the program ('shift+alt')
  let box = null;          // the canvas's box on the page, null once it may have moved

  // The pointer and the modifiers as at a new start of the program.
  function reset() {
    mods = '';
    down = false;
    grab = null;
    away = false;
  }

  // The canvas's box on the page (not in the viewport, so that a scroll does not move it): the
  // one the browser last laid out, kept until a change of size may have moved it, so that a
  // pointer move never makes the browser lay the page out.
  function boxOf() {
    if (!box) {
      const b = canvas.getBoundingClientRect();
      box = {left: b.left + window.scrollX, top: b.top + window.scrollY, width: b.width,
             height: b.height};
    }
    return box;
  }
  const moved = () => {
    box = null;
  };
  // NOTE: the observer's callback comes right after a layout, where the box costs nothing; the
  // page's size changes where what lies above the canvas does.
  const sizes = new ResizeObserver(() => {
    box = null;
    boxOf();
  });
  sizes.observe(canvas);
  sizes.observe(document.documentElement);
  window.addEventListener('resize', moved);
  document.addEventListener('fullscreenchange', moved);

  // Window coordinates of the program for a pointer event: its device pixel on the canvas, mapped
  // back by the program's layout (by the ratio of the sizes before the program has one).
  function at(e) {
    const b = boxOf();
    const x = Math.floor((e.pageX - b.left) * canvas.width / b.width);
    const y = Math.floor((e.pageY - b.top) * canvas.height / b.height);
    const m = pg.run && pg.run.module;
    if (!m || !m._zw_point || !pg.run.told) {
      return [Math.floor(x * pg.W / canvas.width), Math.floor(y * pg.H / canvas.height)];
    }
    const p = m._zw_point(x, y);
    return [p >> 16, (p << 16) >> 16];
  }

  // For a finger or a pen at (x, y): the offset to the centre of the handle box within slop
  // pixels of it (the nearer one); [0, 0] when it is in a box (the program's own rule holds
  // there, as it does on the menu bar and during a run); null when it is near none.
  function near(x, y, slop) {
    if (!pg.info || pg.run.running || y < pg.info.menuh) return [0, 0];
    if (!pg.info.solved) return null;
    let best = null, bd = Infinity;
    for (const [l, t, r, b] of [pg.info.box1, pg.info.box2]) {
      if (r <= l || b <= t) continue;
      if (x >= l && x < r && y >= t && y < b) return [0, 0];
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
    if (m === mods || !pg.run) return;
    mods = m;
    pg.run.push('mods', m);
  }

  // The letter a key event gives (its place on the keyboard when a modifier makes it another
  // character), upper case, or ''.
  function letterOf(e) {
    if (e.key.length === 1 && /[A-Za-z]/.test(e.key)) return e.key.toUpperCase();
    if (/^Key[A-Z]$/.test(e.code)) return e.code[3];
    return '';
  }

  // The program's name of a key it takes on the picture without Alt, or '': the arrows, Esc, S, D
  // and P, and the lesson's keys (lesson.js).
  function vkOf(e) {
    const named = {ArrowLeft: 'left', ArrowUp: 'up', ArrowRight: 'right', ArrowDown: 'down',
                   Escape: 'escape'};
    if (named[e.key]) return named[e.key];
    const l = letterOf(e);
    return 'SDP'.includes(l) && l ? l : pg.lesson.key(e);
  }

  // NOTE: the focus comes without a scroll, which would move the picture under the pointer.
  canvas.addEventListener('pointerdown', (e) => {
    canvas.focus({preventScroll: true});
    if (e.button !== 0 || !e.isPrimary || !pg.run || state.ended) return;
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    let [x, y] = at(e);
    const b = boxOf();
    grab = e.pointerType === 'mouse' ? null : near(x, y, SLOP * pg.W / b.width);
    away = e.pointerType !== 'mouse' && !grab;
    if (away) return;
    down = true;
    if (grab) [x, y] = [x + grab[0], y + grab[1]];
    pg.run.push('press', x, y);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!e.isPrimary || !pg.run || away) return;
    let [x, y] = at(e);
    if (grab && down) [x, y] = [x + grab[0], y + grab[1]];
    pg.run.push('move', x, y);
  });
  // A release anywhere ends a drag, outside the canvas too (the pointer is captured).
  function release(e) {
    away = false;
    if (!down || !pg.run) return;
    down = false;
    let [x, y] = at(e);
    if (grab) [x, y] = [x + grab[0], y + grab[1]];
    grab = null;
    pg.run.push('release', x, y);
  }
  canvas.addEventListener('pointerup', (e) => {
    if (e.button === 0 && e.isPrimary) release(e);
  });
  canvas.addEventListener('lostpointercapture', release);
  canvas.addEventListener('pointerleave', () => {
    if (!down && pg.run) pg.run.push('move', -1, -1);
  });
  window.addEventListener('blur', () => {
    if (down && pg.run) pg.run.push('release', -1, -1);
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
    if (!vk || e.ctrlKey || e.metaKey || e.altKey || !pg.run || state.ended) return;
    e.preventDefault();
    const m = [modsOf(e), e.repeat && 'repeat'].filter(Boolean).join('+');
    if (pg.lesson.send(pg.lesson.key(e), m)) return;
    pg.run.push('key', vk, m);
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
      const it = pg.menu.find((m) => m.key === l);
      if (!it || e.repeat || !pg.run || state.ended) return;
      e.preventDefault();
      pg.run.push('key', l, 'alt');
      return;
    }
    if (e.target instanceof HTMLInputElement) return;
    // NOTE: the single-letter keys act only on the picture and the page's controls, so that they
    // cannot fire by accident while the focus is elsewhere (the page's text, another part).
    const ours = e.target === canvas || !!(e.target.closest && e.target.closest('.bar'));
    if (e.key === 'Escape' && pg.run && pg.run.running && !e.shiftKey) {
      e.preventDefault();
      pg.run.push('key', 'escape', '');
    } else if (e.key === '?' && ours) {
      e.preventDefault();
      pg.controls.keys();
    } else if (l === 'I' && !e.shiftKey && ours) {
      e.preventDefault();
      pg.controls.sayStep();
    }
  });

  return {reset: reset, held: () => down};
};
