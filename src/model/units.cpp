// SPDX-License-Identifier: GPL-3.0-or-later
// units.cpp: the table of unit systems, computed from the SI's and CODATA 2018's constants, and
// the energy and time units each gives.
#include "zarnmodel.h"

#include <cstring>

// The reduced Planck constant is h / 2 pi, taken from the SI's exact h, since its CODATA value
// is h / 2 pi cut to ten digits, 1.2e-9 off. CODATA 2018: the electron's mass and the atomic
// mass unit (kg).
static constexpr double HBAR = HPL / (2 * M_PI), ME = 9.1093837015e-31, AMU = 1.66053906660e-27;
// The atomic masses of 1H and 14N in u (AME2016).
static constexpr double MH = 1.00782503223, MN = 14.00307400443;

const unitsys_t unitsys[NUNITS] = {
    {"model", "the program's own units", 0, 0, "", 1, 0},
    {"electron", "an electron", ME, 1e-9, "nm", 1, 0},
    {"gaas", "an electron in GaAs (0.067 m_e)", 0.067 * ME, 10e-9, "nm", 10, 0},
    // The N atom against the plane of the three H atoms: their reduced mass.
    {"ammonia", "the N atom of NH3 against its H3 plane", 3 * MH* MN / (3 * MH + MN) * AMU,
     0.38e-10, "pm", 38, 1},
};

int zarnunitfind(const char* name) {
  for (int k = 0; k < NUNITS; ++k)
    if (strcmp(unitsys[k].name, name) == 0) return k;
  return -1;
}

double zarneunit(int k) {
  const unitsys_t& u = unitsys[k];
  return u.mass > 0 ? HBAR * HBAR * M_PI * M_PI / (8 * u.mass * u.len * u.len) : 0;
}

double zarntunit(int k) {
  return unitsys[k].mass > 0 ? HBAR / zarneunit(k) : 0;
}
