# SPDX-License-Identifier: GPL-3.0-or-later
# a11y_check.py PROGRAM ZARNSHOT MODE: a screen reader's view of the program in the real window,
# through AT-SPI (run under Xvfb and dbus-run-session, in a folder with datfil/zarn.beg).
#   tree     the tree's roles, names, ids and states; Get through its action, the readout's text
#            against the band zarnshot prints and its energies against a root finder of this
#            test's own, the band heard as an announcement; the slider s set through Value, its
#            value change event and the new readout heard; Tab and Shift+Tab along the focus
#            order, the focused object and its events, a slider's keys, Escape; Quit through its
#            action, status 0
#   refused  datfil/zarn.beg refused: its message as the message object's text, shown
import math
import os
import re
import subprocess
import sys
import time
import warnings

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402

# NOTE: get_action_name is the name of the action itself in this version of the library.
warnings.simplefilter('ignore', DeprecationWarning)

prog, zarnshot, mode = sys.argv[1:4]
title = 'Schroedinger solutions for double well'
heard = []    # announcements (and shown notifications), in order
changed = []  # ids of objects whose value changed
focused = []  # ids of objects that took the focus


def fail(msg):
    print(f'a11y_check: {mode}: {msg}', file=sys.stderr)
    sys.exit(1)


def spin(secs, until=lambda: False):
    """Serves the client's events for secs seconds at most, or until until() holds."""
    end = time.time() + secs
    ctx = GLib.MainContext.default()
    while time.time() < end:
        while ctx.iteration(False):
            pass
        if until():
            return True
        time.sleep(0.01)
    return until()


def on_event(e):
    src = e.source
    sid = src.get_accessible_id() if src else ''
    if e.type.startswith('object:announcement'):
        heard.append(str(e.any_data))
    elif e.type.startswith('object:state-changed:showing') and e.detail1 and \
            src.get_role() == Atspi.Role.NOTIFICATION:
        heard.append(src.get_name())
    elif e.type.startswith('object:property-change:accessible-value'):
        changed.append(sid)
    elif e.type.startswith('object:state-changed:focused') and e.detail1:
        focused.append(sid)


listener = Atspi.EventListener.new(on_event)
for ev in ('object:announcement', 'object:state-changed:showing',
           'object:property-change:accessible-value', 'object:state-changed:focused'):
    listener.register(ev)

err = open('stderr.txt', 'w')
p = subprocess.Popen([prog], stderr=err)


def find_app():
    d = Atspi.get_desktop(0)
    for i in range(d.get_child_count()):
        c = d.get_child_at_index(i)
        if c is not None and c.get_name() == 'zarn':
            return c
    return None


app = None
end = time.time() + 10
while app is None and time.time() < end:
    app = find_app()
    time.sleep(0.05)
if app is None:
    p.kill()
    fail('no application named zarn on the desktop')
# The program learns of the client's listeners after a round trip.
spin(0.5)

ids = {}


def walk(o):
    ids[o.get_accessible_id()] = o
    for i in range(o.get_child_count()):
        walk(o.get_child_at_index(i))


walk(app)


def states(i):
    return set(s.value_nick for s in ids[i].get_state_set().get_states())


def text(i):
    return Atspi.Text.get_text(ids[i], 0, -1)


if mode == 'refused':
    msg = text('message')
    if 'datfil/zarn.beg:2' not in msg or 'expected 7 numbers' not in msg:
        fail(f'the message object says {msg!r}')
    if 'showing' not in states('message'):
        fail('the message object is not showing')
    if 'enabled' in states('s'):
        fail('a slider is enabled with nothing solved')
    p.terminate()
    p.wait()
    print('a11y_check: refused: the refused file is the message object\'s text')
    sys.exit(0)

# --- the tree ---
R = Atspi.Role
want = {'frame': (R.FRAME, title), 'get': (R.MENU_ITEM, 'Get E and PSI'),
        'run': (R.MENU_ITEM, 'Run Time Dependence'), 'stop': (R.MENU_ITEM, 'Stop'),
        'reset': (R.MENU_ITEM, 'Reset'), 'quit': (R.MENU_ITEM, 'QUIT'),
        's': (R.SLIDER, 'barrier half-width s'), 'u': (R.SLIDER, 'barrier height U'),
        'w': (R.SLIDER, 'well width w'), 'eps': (R.SLIDER, 'bias eps'),
        'preset': (R.COMBO_BOX, 'Preset'),
        'units': (R.COMBO_BOX, 'Units'), 'chart': (R.PUSH_BUTTON, 'Crossing chart'),
        'slower': (R.PUSH_BUTTON, 'halve'),
        'faster': (R.PUSH_BUTTON, 'double'), 'fit': (R.PUSH_BUTTON, 'one period in 4 s'),
        'readout': (R.TEXT, 'readout'), 'picture': (R.IMAGE, None), 'keys': (R.TEXT, 'Keys'),
        'message': (R.TEXT, 'message')}
for i, (role, name) in want.items():
    if i not in ids:
        fail(f'no object with the id {i}')
    if ids[i].get_role() != role or (name and ids[i].get_name() != name):
        fail(f'{i}: {ids[i].get_role_name()} {ids[i].get_name()!r}, not {role} {name!r}')
for i, key in zip(('get', 'run', 'stop', 'reset', 'quit'), 'grseq'):
    if Atspi.Action.get_action_name(ids[i], 0) != 'click':
        fail(f'{i} has no click action')
    if Atspi.Action.get_key_binding(ids[i], 0) != f'<Alt>{key}':
        fail(f'{i}\'s key is {Atspi.Action.get_key_binding(ids[i], 0)!r}')
if 'active' not in states('frame'):
    fail('the frame is not active')
if 'enabled' in states('s') or 'showing' in states('keys') or 'focused' in states('get'):
    fail(f'before a solve: s {states("s")}, keys {states("keys")}, get {states("get")}')
if [c.get_name() for c in (ids['units'].get_child_at_index(k) for k in range(4))] != \
        ['model', 'electron', 'gaas', 'ammonia']:
    fail('the units\' items are not the unit systems')

# --- Get through its action: the readout against the band and against the levels ---
Atspi.Action.do_action(ids['get'], 0)
if not spin(5, lambda: text('readout').strip() != '' and
            any('E1 = ' in h for h in heard)):
    fail(f'after Get: readout {text("readout")!r}, heard {heard}')
band = subprocess.run([zarnshot, 'get', 'band'], capture_output=True, text=True).stdout
if text('readout') + '\n' != band:
    fail(f'the readout {text("readout")!r} is not the band {band!r}')


def level(odd, lo, hi, U=10.0, w=1.0, s=0.2):
    """The level of that parity in [lo, hi] by bisection on the matching condition at the outer
    wall, k = (pi/2) sqrt(E) a length unit (long double would add nothing at these widths)."""
    def f(E):
        k, q = math.pi / 2 * math.sqrt(E), math.pi / 2 * math.sqrt(U - E)
        a, b = (math.sinh(q * s), math.cosh(q * s)) if odd else (math.cosh(q * s), math.sinh(q * s))
        # inside the well from x = s: psi = a cos(k y) + (q b / k) sin(k y)
        psi = a * math.cos(k * w) + q * b / k * math.sin(k * w)
        dpsi = -a * k * math.sin(k * w) + q * b * math.cos(k * w)
        return dpsi + q * psi
    fl = f(lo)
    for _ in range(200):
        m = (lo + hi) / 2
        if (f(m) > 0) == (fl > 0):
            lo, fl = m, f(m)
        else:
            hi = m
    return (lo + hi) / 2


got = dict(re.findall(r'(E[12]) = ([-0-9.]+)', text('readout')))
for name, odd, lo, hi in (('E1', False, 1.5, 2.0), ('E2', True, 2.0, 2.5)):
    ref = level(odd, lo, hi)
    if abs(float(got[name]) - ref) > 1e-6 + 5e-7:
        fail(f'{name} = {got[name]} in the readout, {ref:.7f} by the test\'s root finder')
said = [h for h in heard if 'E1 = ' in h][-1]
if f'E1 = {got["E1"]}' not in said or 'T = 216 steps' not in said:
    fail(f'the announcement {said!r} is not the band')
if 'enabled' not in states('s'):
    fail('the slider s is not enabled after the solve')

# --- the slider s set through Value: its event, and the new readout heard ---
s = ids['s']
v0, step = Atspi.Value.get_current_value(s), Atspi.Value.get_minimum_increment(s)
lo, hi = Atspi.Value.get_minimum_value(s), Atspi.Value.get_maximum_value(s)
if not (lo <= v0 <= hi and 0 < step < hi - lo):
    fail(f's = {v0} in [{lo}, {hi}] by {step}')
n = len(heard)
Atspi.Value.set_current_value(s, v0 + 12 * step)
if not spin(5, lambda: 's' in changed and len(heard) > n and 'E1 = ' in heard[-1]):
    fail(f'after s set: changed {changed}, heard {heard[n:]}')
v1 = Atspi.Value.get_current_value(s)
if abs(v1 - (v0 + 12 * step)) > step / 2 + 1e-9:
    fail(f's went from {v0} to {v1}, not by 12 steps of {step}')
new = dict(re.findall(r'(E[12]) = ([-0-9.]+)', text('readout')))
if new == got or f'E1 = {new["E1"]}' not in heard[-1]:
    fail(f'the new readout {new} is not what was heard last: {heard[-1]!r}')
if f's = {v1:.3f}' not in text('readout'):
    fail(f'the readout {text("readout")!r} does not show s = {v1:.3f}')

# --- the focus order with Tab and Shift+Tab, a slider's keys, Escape ---
wid = subprocess.run(['xdotool', 'search', '--name', title], capture_output=True,
                     text=True).stdout.split()[0]
subprocess.run(['xdotool', 'windowfocus', '--sync', wid])


def key(*k):
    subprocess.run(['xdotool', 'key', '--window', wid, *k])


def now_focused():
    return [i for i in ids if i in want and 'focused' in states(i)]


def ring_at(i):
    """Whether the focus ring's colour is on the screen just inside the object's top-left."""
    e = Atspi.Component.get_extents(ids[i], Atspi.CoordType.SCREEN)
    px = subprocess.run(['import', '-window', 'root', '-crop', f'1x1+{e.x + 1}+{e.y + 1}',
                         '-depth', '8', 'txt:-'], capture_output=True, text=True).stdout
    return '#FFBF47' in px.upper()


order = ['get', 'run', 'stop', 'reset', 'quit', 's', 'u', 'w', 'eps', 'preset', 'units', 'chart',
         'slower', 'faster', 'fit', 'picture']
for k, i in enumerate(order + order[:1]):
    key('Tab')
    if not spin(2, lambda: now_focused() == [i] and focused[-1:] == [i]):
        fail(f'Tab {k + 1}: focused {now_focused()}, events {focused[-3:]}, not {i}')
if not ring_at('get') or ring_at('run'):
    fail('no focus ring around get, or one around run')
key('shift+Tab')
if not spin(2, lambda: now_focused() == ['picture']):
    fail(f'Shift+Tab from get: focused {now_focused()}')
for _ in range(10):
    key('shift+Tab')
if not spin(2, lambda: now_focused() == ['s']):
    fail(f'ten Shift+Tabs from the picture: focused {now_focused()}')
v1 = Atspi.Value.get_current_value(s)
key('Right')
if not spin(3, lambda: abs(Atspi.Value.get_current_value(s) - (v1 + step)) < step / 2):
    fail(f'Right on the slider s: {v1} to {Atspi.Value.get_current_value(s)}')
key('End')
if not spin(3, lambda: abs(Atspi.Value.get_current_value(s) - hi) < step / 2):
    fail(f'End on the slider s: {Atspi.Value.get_current_value(s)}, not {hi}')
if not spin(2, lambda: ring_at('s')):
    fail('no focus ring around the handle of s')
key('Escape')
if not spin(2, lambda: now_focused() == [] and not ring_at('s')):
    fail(f'Escape: focused {now_focused()}, ring {ring_at("s")}')
# With nothing focused, Right moves the width handle as it always has.
v2 = Atspi.Value.get_current_value(s)
key('Left')
if not spin(3, lambda: abs(Atspi.Value.get_current_value(s) - (v2 - step)) < step / 2):
    fail(f'Left with nothing focused: {v2} to {Atspi.Value.get_current_value(s)}')

# --- a run heard at its start; Quit through its action ends the program with status 0 ---
n = len(heard)
Atspi.Action.do_action(ids['run'], 0)
if not spin(5, lambda: any(h.startswith('The run starts') for h in heard[n:])):
    fail(f'a run: heard {heard[n:]}')
Atspi.Action.do_action(ids['quit'], 0)
try:
    rc = p.wait(10)
except subprocess.TimeoutExpired:
    p.kill()
    fail('QUIT through its action did not end the program')
err.close()
if rc != 0 or os.path.getsize('stderr.txt'):
    fail(f'QUIT: status {rc}, stderr {open("stderr.txt").read()[:300]!r}')
print(f'a11y_check: tree: {len(ids)} objects, {len(heard)} announcements, the focus order '
      'and the sliders as on the page, QUIT with status 0')
