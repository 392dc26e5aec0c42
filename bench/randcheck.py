#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# randcheck.py: random parameter files run through build/zarnshot in every unit system and at
# speeds from 1/64 to 2^20, each printed number checked against the levels found anew by a
# 40-digit root finder (mpmath) and the constants written here: every level, splitting, period
# and measured period within its printed range (or its last digit, or below its bound).
# Usage: bench/randcheck.py [FILES [SEED]]   (needs python3-mpmath; run from the repository root)
import os
import random
import re
import subprocess
import sys
import tempfile

from mpmath import mp, mpf, sqrt, tanh, atan, pi as mpi

mp.dps = 40
# h, eV and c exact in the SI of 2019, hbar = h / 2 pi; m_e and u from CODATA 2018; 1H, 14N.
H = mpf("6.62607015e-34")
EV = mpf("1.602176634e-19")
C = mpf("299792458")
HBAR = H / (2 * mpi)
ME = mpf("9.1093837015e-31")
AMU = mpf("1.66053906660e-27")
MH, MN = mpf("1.00782503223"), mpf("14.00307400443")
SYSTEMS = {
    "model": None,
    "electron": (ME, mpf("1e-9")),
    "gaas": (mpf("0.067") * ME, mpf("10e-9")),
    "ammonia": (3 * MH * MN / (3 * MH + MN) * AMU, mpf("0.38e-10")),
}
PER = {"fs": mpf("1e-15"), "ps": mpf("1e-12"), "ns": mpf("1e-9"), "us": mpf("1e-6"),
       "ms": mpf("1e-3"), "s": mpf(1), "THz": mpf("1e12"), "GHz": mpf("1e9"), "MHz": mpf("1e6"),
       "kHz": mpf("1e3"), "Hz": mpf(1), "meV": EV / 1000, "eV": EV, "cm^-1": H * C * 100,
       "cm\u207b\u00b9": H * C * 100, "steps": mpf(1), "": mpf(1)}
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SHOT = os.path.join(ROOT, "build", "zarnshot")
BASE = open(os.path.join(ROOT, "datfil", "zarn.beg"), encoding="latin-1").read().split("\n")


def eunit(name):
    if SYSTEMS[name] is None:
        return None
    m, l0 = SYSTEMS[name]
    return HBAR**2 * mpi**2 / (8 * m * l0**2)


def phase(ie, uu, ww, ss, e, pf):
    # k w - phi - atan(alp / k): 0 at the lowest level of the parity, rising with e.
    k, a = sqrt(e) * pf / 2, sqrt(uu - e) * pf / 2
    t = tanh(a * ss)
    if ie == 0:
        phi = atan(a * t / k)
    else:
        phi = atan(1 / (k * ss)) if a == 0 else atan(a / (k * t))
    return k * ww - phi - atan(a / k)


def level(ie, uu, ww, ss, pf):
    uu, ww, ss, pf = mpf(uu), mpf(ww), mpf(ss), mpf(pf)
    if not phase(ie, uu, ww, ss, uu, pf) > 0:
        return None
    lo, hi = mpf(0), uu
    for _ in range(200):
        m = (lo + hi) / 2
        if m == lo or m == hi:
            break
        if phase(ie, uu, ww, ss, m, pf) < 0:
            lo = m
        else:
            hi = m
    return (lo + hi) / 2


NUM = r"[-+]?[0-9]*\.?[0-9]+(?:e[-+]?[0-9]+)?"


def lastunit(s):
    # Half the unit of the last digit of the number s as printed.
    m = re.match(r"[-+]?([0-9]*)\.?([0-9]*)(?:e([-+]?[0-9]+))?$", s)
    dec = len(m.group(2)) if "." in s else 0
    x = int(m.group(3)) if m.group(3) else 0
    return mpf(10) ** (x - dec) / 2


def shown(text, key):
    """The number after key: ('=', v, half digit), ('+', lo, hi), ('.', lo, hi), ('<', b) or
    None; with its unit's factor."""
    at = text.find(key)
    if at < 0:
        return None
    p = text[at + len(key):]
    m = re.match(r"(<\s*|=\s*)?(" + NUM + r")(?:\.\.(" + NUM + r")|\s\+/-\s(" + NUM + r"))?\s?"
                 r"(fs|ps|ns|us|ms|s|THz|GHz|MHz|kHz|Hz|meV|eV|cm\^-1|cm\u207b\u00b9|steps)?",
                 p)
    if not m:
        return None
    per = PER[m.group(5) or ""]
    v = mpf(m.group(2))
    if m.group(1) and m.group(1)[0] == "<":
        return ("<", v * per)
    if m.group(3):
        return (".", v * per, mpf(m.group(3)) * per)
    if m.group(4):
        u = mpf(m.group(4))
        return ("+", (v - u) * per, (v + u) * per)
    return ("=", v * per, lastunit(m.group(2)) * per)


def randfile(rng):
    ww = 10 ** (-1 + 1.3 * rng.random())
    uu = min(10 ** (0.5 + 3.5 * rng.random()) / ww**2, 2000)
    ss = 1.5 * rng.random() * rng.random()
    tol = rng.choice([1e-6, 1e-4, 1e-8, 1e-3, 1e-10, 1e-12, 0.02])
    dph = rng.choice([5.0, 1.0, 0.25, 20.0, 180.0])
    # As the file writes them.
    return tuple(float("%.9g" % v) for v in (uu, ww, ss, tol, dph))


def runfile(rng, stats, failures):
    uu, ww, ss, tol, dph = randfile(rng)
    pf = "3.14159265"
    e = [level(ie, uu, ww, ss, pf) for ie in (0, 1)]
    # A splitting beyond even 40 digits (a barrier hundreds of decay lengths thick) is left out.
    if e[0] is None or e[1] is None or not e[1] - e[0] > e[1] * mpf("1e-35"):
        return
    lines = list(BASE)
    # The search intervals: about the level, the whole well, above U, reversed or empty.
    iv = []
    for ie in (0, 1):
        r = float(e[ie])
        iv += rng.choice([(r * 0.9, r * 1.1), (0, uu), (uu * 1.5, uu * 1.5 + 10), (r * 1.1, r * 0.9),
                          (0, 0), (1.5 + ie * 0.5, 2 + ie * 0.5)])
    lines[1] = "%.9g %.9g %.9g %.9g %.9g %.9g %.9g" % ((uu, ww, ss) + tuple(iv))
    lines[3] = "%s %.9g %g" % (pf, dph, tol)
    system = rng.choice(list(SYSTEMS))
    # Speeds over the whole range, or the power of two that puts a period near 0.5 to 300 steps.
    speed = 2.0 ** rng.randint(-6, 20)
    if rng.random() < 0.6:
        want = 10 ** rng.uniform(-0.3, 2.5)
        k = round(__import__("math").log2(float(360 / ((e[1] - e[0]) * dph)) / want))
        speed = 2.0 ** min(20, max(-6, k))
    fit = rng.random() < 0.1
    with tempfile.TemporaryDirectory() as d:
        os.mkdir(os.path.join(d, "datfil"))
        with open(os.path.join(d, "datfil", "zarn.beg"), "w", encoding="latin-1") as f:
            f.write("\n".join(lines))
        args = [SHOT, "units", system, "get"]
        args += ["key", "F"] if fit else ["speed", repr(speed)]
        args += ["run", "band"]
        out = subprocess.run(args, cwd=d, capture_output=True, timeout=60)
    band = out.stdout.decode("utf-8", "replace").replace("\n", " ")
    name = "%s %s: line 2 %s, line 4 %s: %s" % (system, "fit" if fit else "speed %g" % speed,
                                               lines[1], lines[3], band)
    j = eunit(system) or mpf(1)
    de = e[1] - e[0]
    f = H / (de * j) if SYSTEMS[system] else None
    stats["files"] += 1
    stats[system] = stats.get(system, 0) + 1

    def check(key, want, unc, what):
        s = shown(band, key)
        if s is None:
            return None
        stats[what] += 1
        ok = True
        if s[0] == "=":
            ok = abs(s[1] - want) <= (unc + s[2]) * (1 + mpf("1e-9"))
        elif s[0] in "+.":
            ok = s[1] <= want <= s[2]
        elif s[0] == "<":
            ok = want < s[1]
        if not ok:
            failures.append("%s: %s %s against %s" % (what, key, s, mp.nstr(want, 15)))
            stats["wrong"] += 1
        return s

    eps = mpf(2) ** -52
    for ie in (0, 1):
        check("E%d = " % (ie + 1), e[ie] * j, (tol + 4 * eps * e[1]) * j, "levels")
    ud = (2 * tol + 8 * eps * e[1]) * j
    check("dE ", de * j, ud, "splittings")
    if SYSTEMS[system]:
        check("dE/h = ", de * j / H, ud / H, "splittings")
        t = check("T = ", H / (de * j), H / (de * j) * ud / (de * j - ud), "periods")
        m = re.search(r"\((" + NUM + r"(?:\.\." + NUM + r"|\s\+/-\s" + NUM + r")?) steps\)", band)
        steps_true = 360 / (de * dph * (speed if not fit else 1))
        if m and not fit:
            band_steps = band
            band = m.group(1) + " steps"
            check("", steps_true, steps_true * (2 * tol) / de, "periods")
            band = band_steps
    else:
        if not fit:
            steps_true = 360 / (de * dph * speed)
            check("T = ", steps_true, steps_true * (2 * tol) / de, "periods")
    # The notes' ranges: "E1 in lo..hi", "E2 in ...", "E1 and E2 in ..." (a cut note left out).
    for m in re.finditer(r"(E1 and E2|E1|E2) in (" + NUM + r")\.\.(" + NUM + r")"
                         r"(?: (meV|eV|cm\u207b\u00b9))?(?=[ :;])", band):
        per = PER[m.group(4) or ""]
        lo, hi = mpf(m.group(2)) * per, mpf(m.group(3)) * per
        for ie in (0, 1):
            if m.group(1) in ("E%d" % (ie + 1), "E1 and E2"):
                stats["note ranges"] += 1
                if not lo <= e[ie] * j <= hi:
                    stats["wrong"] += 1
                    failures.append("note: %s against %s" % (m.group(0), mp.nstr(e[ie] * j, 12)))
    if not fit:
        if "T measured " in band:
            stats["measured shown"] += 1
            want = H / (de * j) if SYSTEMS[system] else 360 / (de * dph * speed)
            s = shown(band, "T measured ")
            ok = s is not None and (
                (s[0] in "+." and s[1] <= want <= s[2]) or
                (s[0] == "=" and abs(s[1] - want) <= s[2]))
            if not ok:
                stats["wrong"] += 1
                failures.append("measured: %s against %s" % (s, mp.nstr(want, 12)))
        elif "too fast to follow" in band:
            stats["measured withheld"] += 1
    for msg in list(failures[stats["reported"]:]):
        failures[failures.index(msg)] = msg + "\n    " + name
    stats["reported"] = len(failures)


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 300
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 27)
    stats = {k: 0 for k in ("files", "levels", "splittings", "periods", "note ranges",
                            "measured shown",
                            "measured withheld", "wrong", "reported")}
    failures = []
    for _ in range(n):
        runfile(rng, stats, failures)
    for msg in failures[:40]:
        print(msg)
    del stats["reported"]
    print(", ".join("%s %d" % kv for kv in stats.items()))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
