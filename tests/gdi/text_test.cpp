// SPDX-License-Identifier: GPL-3.0-or-later
// text_test.cpp: where text lands in its cell, its colour and blending, the Symbol letters, the
// average character width, clipping and the background modes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "fixture.h"
#include "gdi/gdiobj.h"

// A font description as the program makes them: the face name, height, width and weight.
static HFONT font(const char* name, int height, int width, int weight) {
  LOGFONTA lf = {};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfWeight = weight;
  lf.lfPitchAndFamily = 0x22;
  std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

// A surface painted black with white transparent text selected.
struct textsurf : guarded {
  textsurf(int w, int h) : guarded(w, h) {
    PatBlt(dc, 0, 0, w, h, BLACKNESS);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
  }
  // Coverage of a pixel by white text on black (0 to 255).
  int cov(int x, int y) { return (int)(at(x, y) & 0xFF); }
  // The pixels with at least the given coverage.
  pixset ink(int min = 1) {
    pixset p;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        if (cov(x, y) >= min) p.insert({x, y});
    return p;
  }
};

// The smallest and largest x and y of a set of pixels.
struct box {
  int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
};
static box bounds(const pixset& p) {
  box bx;
  for (auto [x, y] : p) {
    bx.l = std::min(bx.l, x), bx.r = std::max(bx.r, x);
    bx.t = std::min(bx.t, y), bx.b = std::max(bx.b, y);
  }
  return bx;
}

// The number of separate runs of strong ink in row y.
static int runs(textsurf& t, int y) {
  int n = 0;
  for (int x = 0; x < t.w; x++)
    if (t.cov(x, y) >= 128 && (x == 0 || t.cov(x - 1, y) < 128)) n++;
  return n;
}

TEST(GdiText, ArialELiesInItsCell) {
  textsurf t(48, 40);
  HFONT f = font("Arial", 20, 10, 700);
  SelectObject(t.dc, f);
  ASSERT_TRUE(TextOutA(t.dc, 10, 8, "E", 1));
  box all = bounds(t.ink()), strong = bounds(t.ink(128));
  ASSERT_LE(all.l, all.r);
  EXPECT_GE(all.t, 8 + 2);  // the cap height stays below the top of the cell
  EXPECT_LE(all.b, 8 + 19); // nothing below the cell
  EXPECT_GE(all.l, 10);
  EXPECT_LE(all.l, 13);
  EXPECT_EQ(strong.b, 8 + 16 - 1); // resting on the baseline: the ascent is 16 of the 20 pixels
  DeleteObject(f);
}

TEST(GdiText, AccentsAndDescendersStayInTheCell) {
  textsurf t(120, 40);
  HFONT f = font("Arial", 20, 10, 700);
  SelectObject(t.dc, f);
  TextOutA(t.dc, 4, 10, "\xC9\xC5gjy(|)", 8); // Latin-1: E acute, A ring
  box b = bounds(t.ink());
  EXPECT_GE(b.t, 10);
  EXPECT_LE(b.b, 10 + 19);
  EXPECT_GE(b.b, 10 + 16); // descenders go below the baseline
  DeleteObject(f);
}

TEST(GdiText, HeightSetsTheCellAndBaseline) {
  // The ascent is the Windows ascent's share of the cell: 1854 of 2288 font units.
  const int cases[][2] = {{20, 16}, {40, 32}, {12, 10}, {0, 13}};
  for (const auto& c : cases) {
    textsurf t(80, 60);
    HFONT f = font("Arial", c[0], 0, 700);
    SelectObject(t.dc, f);
    TextOutA(t.dc, 3, 5, "E", 1);
    box b = bounds(t.ink(128));
    EXPECT_EQ(b.b, 5 + c[1] - 1) << "height " << c[0];
    DeleteObject(f);
  }
}

TEST(GdiText, DefaultFontIsRegularHeight16) {
  textsurf t(60, 30), bold(60, 30);
  TextOutA(t.dc, 2, 3, "EEE", 3);
  EXPECT_EQ(bounds(t.ink(128)).b, 3 + 13 - 1);
  HFONT f = font("Arial", 16, 0, 700);
  SelectObject(bold.dc, f);
  TextOutA(bold.dc, 2, 3, "EEE", 3);
  EXPECT_LT(t.ink(128).size(), bold.ink(128).size()); // regular strokes are thinner
  DeleteObject(f);
}

TEST(GdiText, ColourIsBlendedByCoverage) {
  guarded t(40, 30);
  gdi_fill(t.dc, 0, 0, 40, 30, RGB(0, 0, 255));
  HFONT f = font("Arial", 20, 10, 700);
  SelectObject(t.dc, f);
  SetBkMode(t.dc, TRANSPARENT);
  SetTextColor(t.dc, RGB(200, 100, 50));
  TextOutA(t.dc, 5, 5, "E", 1);
  int full = 0, part = 0;
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 40; x++) {
      uint32_t p = t.at(x, y);
      // The share a of the text colour, from red; green and blue follow the same share.
      double a = (p >> 16 & 255) / 200.0;
      EXPECT_NEAR(p >> 8 & 255, 100 * a, 1.5) << x << "," << y;
      EXPECT_NEAR(p & 255, 50 * a + 255 * (1 - a), 1.5) << x << "," << y;
      full += p == 0xC86432u;
      part += p != 0xC86432u && p != 0x0000FFu;
    }
  EXPECT_GT(full, 20);
  EXPECT_GT(part, 0); // anti-aliased edges
  DeleteObject(f);
}

TEST(GdiText, SymbolYIsCapitalPsi) {
  textsurf sym(40, 30), lat(40, 30);
  HFONT fs = font("Symbol", 20, 10, 700), fa = font("Arial", 20, 10, 700);
  SelectObject(sym.dc, fs);
  SelectObject(lat.dc, fa);
  TextOutA(sym.dc, 5, 4, "Y", 1);
  TextOutA(lat.dc, 5, 4, "Y", 1);
  EXPECT_NE(sym.ink(), lat.ink());
  // Psi: two arms and the stem between them across the middle, the stem alone at the bottom.
  box b = bounds(sym.ink(128));
  int three = 0;
  for (int y = b.t; y <= b.b; y++) three += runs(sym, y) == 3;
  EXPECT_GE(three, 2);
  EXPECT_EQ(runs(sym, b.b), 1);
  int mid = 0;
  for (int x = b.l; x <= b.r; x++) mid += sym.cov(x, b.b) >= 128 ? x : 0;
  int nb = 0;
  for (int x = b.l; x <= b.r; x++) nb += sym.cov(x, b.b) >= 128;
  EXPECT_NEAR((double)mid / nb, (b.l + b.r) / 2.0, 1.5);
  box bl = bounds(lat.ink(128));
  for (int y = bl.t; y <= bl.b; y++) EXPECT_LT(runs(lat, y), 3) << y;
  DeleteObject(fs);
  DeleteObject(fa);
}

TEST(GdiText, SymbolMapsLettersOnly) {
  textsurf sym(60, 30), lat(60, 30);
  HFONT fs = font("symbol", 20, 10, 700), fa = font("Arial", 20, 10, 700);
  SelectObject(sym.dc, fs);
  SelectObject(lat.dc, fa);
  TextOutA(sym.dc, 2, 2, "2( )", 4); // digits and punctuation are the same in both
  TextOutA(lat.dc, 2, 2, "2( )", 4);
  EXPECT_EQ(sym.ink(), lat.ink());
  EXPECT_NE(gdi_text_width(sym.dc, "W", 1), 0);
  DeleteObject(fs);
  DeleteObject(fa);
}

// The superscript minus, which the face lacks, is its minus made small and raised: a thin bar at
// the middle of the superscript one, above where a hyphen sits, in the band's font and the
// plots', at scales 1 and 2; it takes room.
TEST(GdiText, SuperscriptMinusIsARaisedBar) {
  HFONT fonts[] = {font("Arial", 16, 0, 700), font("Arial", 20, 10, 700)};
  for (double f : {1.0, 2.0}) {
    for (HFONT hf : fonts) {
      // The strong ink of a text drawn alone at (4, 4), in device pixels.
      auto ink = [&](const char* text) {
        textsurf t(120, 100);
        SelectObject(t.dc, hf);
        gdi_dc_set_scale(t.dc, f);
        TextOutA(t.dc, 4, 4, text, (int)strlen(text));
        return bounds(t.ink(64));
      };
      box m = ink(SUPMINUS), one = ink("\xB9"), hy = ink("-");
      SCOPED_TRACE("scale " + std::to_string(f));
      ASSERT_LE(m.l, m.r);
      ASSERT_LE(one.l, one.r);
      ASSERT_LE(hy.l, hy.r);
      int tall = m.b - m.t + 1, wide = m.r - m.l + 1;
      EXPECT_LE(tall, f + 1);
      EXPECT_GE(wide, 2 * tall);
      EXPECT_LT(m.b, hy.t);
      EXPECT_GE(m.t, one.t);
      EXPECT_LE(m.b, one.b);
      EXPECT_NEAR((m.t + m.b) / 2.0, (one.t + one.b) / 2.0, f);
      textsurf t(10, 10);
      SelectObject(t.dc, hf);
      EXPECT_GE(f * gdi_text_width(t.dc, SUPMINUS, 1), wide);
    }
  }
  for (HFONT hf : fonts) DeleteObject(hf);
}

// The classic average: a to z and space, each as often as its weight per thousand.
static std::string weighted_letters() {
  const int wt[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                      56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
  std::string s;
  for (int i = 0; i < 27; i++) s.append(wt[i], i < 26 ? (char)('a' + i) : ' ');
  return s;
}

TEST(GdiText, WidthSetsTheAverageCharacterWidth) {
  std::string s = weighted_letters();
  ASSERT_EQ(s.size(), 1000u);
  const int widths[] = {10, 6, 16};
  for (int w : widths)
    for (int weight : {700, 400}) {
      textsurf t(4, 4);
      HFONT f = font("Arial", 20, w, weight);
      SelectObject(t.dc, f);
      EXPECT_NEAR(gdi_text_width(t.dc, s.data(), 1000) / 1000.0, w, 0.5)
          << "width " << w << " weight " << weight;
      DeleteObject(f);
    }
}

TEST(GdiText, WidthZeroKeepsTheNaturalAspect) {
  std::string s = weighted_letters();
  textsurf t(4, 4);
  HFONT f20 = font("Arial", 20, 0, 700), f40 = font("Arial", 40, 0, 700);
  SelectObject(t.dc, f20);
  int w20 = gdi_text_width(t.dc, s.data(), 1000);
  SelectObject(t.dc, f40);
  int w40 = gdi_text_width(t.dc, s.data(), 1000);
  EXPECT_NEAR((double)w40 / w20, 2.0, 0.08);
  EXPECT_GT(std::abs(w20 - 10000), 500); // not the width-10 font
  EXPECT_EQ(gdi_text_width(t.dc, "EEE", 2), 2 * gdi_text_width(t.dc, "E", 1));
  EXPECT_EQ(gdi_text_width(t.dc, "E", 0), 0);
  DeleteObject(f20);
  DeleteObject(f40);
}

TEST(GdiText, ClippedTextKeepsItsShape) {
  HFONT f = font("Arial", 20, 10, 700);
  textsurf whole(40, 30), cut(40, 30);
  SelectObject(whole.dc, f);
  SelectObject(cut.dc, f);
  TextOutA(whole.dc, 10, 10, "E", 1);
  TextOutA(cut.dc, -4, -9, "E", 1); // shifted by (-14, -19)
  pixset shifted;
  for (auto [x, y] : whole.ink())
    if (x - 14 >= 0 && y - 19 >= 0) shifted.insert({x - 14, y - 19});
  EXPECT_FALSE(shifted.empty());
  EXPECT_EQ(cut.ink(), shifted);
  EXPECT_TRUE(cut.guard_ok());
  const int far[][2] = {{INT32_MAX, 0},
                        {INT32_MIN, 0},
                        {0, INT32_MAX},
                        {0, INT32_MIN},
                        {INT32_MAX - 3, INT32_MIN + 2},
                        {35, 25},
                        {-10, 20}};
  for (const auto& p : far) {
    textsurf t(40, 30);
    SelectObject(t.dc, f);
    TextOutA(t.dc, p[0], p[1], "EWgj", 4);
    EXPECT_TRUE(t.guard_ok()) << p[0] << "," << p[1];
  }
  DeleteObject(f);
}

TEST(GdiText, ExtremeSizesStayOnTheSurface) {
  const int sizes[][2] = {{INT32_MIN, 0}, {INT32_MAX, INT32_MAX}, {1, 1}, {-1, INT32_MIN}};
  for (const auto& sz : sizes) {
    textsurf t(30, 20);
    HFONT f = font("Arial", sz[0], sz[1], 700);
    ASSERT_NE(f, nullptr);
    SelectObject(t.dc, f);
    TextOutA(t.dc, -3, -2, "Ej", 2);
    EXPECT_GE(gdi_text_width(t.dc, "Ej", 2), 0);
    EXPECT_TRUE(t.guard_ok()) << sz[0] << "," << sz[1];
    DeleteObject(f);
  }
}

TEST(GdiText, OpaquePaintsTheCellWhite) {
  guarded t(60, 40);
  HFONT f = font("Arial", 20, 10, 700);
  SelectObject(t.dc, f);
  EXPECT_EQ(SetBkMode(t.dc, OPAQUE), (int)OPAQUE); // the initial mode
  TextOutA(t.dc, 7, 9, "EU", 2);
  int w = gdi_text_width(t.dc, "EU", 2);
  ASSERT_GT(w, 10);
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 60; x++) {
      bool cell = x >= 7 && x < 7 + w && y >= 9 && y < 29;
      EXPECT_EQ(t.at(x, y) != BG, cell) << x << "," << y;
    }
  DeleteObject(f);
}

TEST(GdiText, DeletedFontFallsBackToTheDefault) {
  textsurf t(40, 30);
  HFONT f = font("Arial", 40, 0, 700);
  HGDIOBJ def = SelectObject(t.dc, f);
  EXPECT_TRUE(DeleteObject(f));
  TextOutA(t.dc, 2, 3, "E", 1);
  EXPECT_EQ(bounds(t.ink(128)).b, 3 + 13 - 1);
  EXPECT_EQ(SelectObject(t.dc, def), def); // the default font is what is selected
}

TEST(GdiText, NullAndReleasedContextsMeasureNothing) {
  textsurf t(20, 20);
  EXPECT_GT(gdi_text_width(t.dc, "E", 1), 0);
  gdi_dc_set_valid(t.dc, false);
  EXPECT_EQ(gdi_text_width(t.dc, "E", 1), 0);
  EXPECT_FALSE(TextOutA(t.dc, 2, 2, "E", 1));
  EXPECT_EQ(gdi_text_width(nullptr, "E", 1), 0);
  EXPECT_FALSE(TextOutA(nullptr, 2, 2, "E", 1));
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
  gdi_dc_set_valid(t.dc, true);
  EXPECT_FALSE(TextOutA(t.dc, 2, 2, nullptr, 1));
  EXPECT_TRUE(t.ink().empty());
}

TEST(GdiText, ExtentIsTheWidthAndTheCellHeight) {
  textsurf t(20, 20);
  struct {
    int height, width;
  } cases[] = {{20, 10}, {16, 0}, {33, 0}};
  for (auto c : cases) {
    SelectObject(t.dc, font("Arial", c.height, c.width, 700));
    SIZE sz = {-1, -1};
    ASSERT_TRUE(GetTextExtentPoint32A(t.dc, "E2(", 3, &sz));
    EXPECT_EQ(sz.cx, gdi_text_width(t.dc, "E2(", 3)) << c.height;
    EXPECT_EQ(sz.cy, c.height);
    ASSERT_TRUE(GetTextExtentPoint32A(t.dc, "", 0, &sz));
    EXPECT_EQ(sz.cx, 0);
  }
  gdi_dc_set_valid(t.dc, false);
  SIZE sz;
  EXPECT_FALSE(GetTextExtentPoint32A(t.dc, "E", 1, &sz));
}

// The centre of the white ink on black (coverage-weighted) along x; -1 without ink.
static double centre_x(textsurf& t) {
  double sum = 0, w = 0;
  for (int y = 0; y < t.h; y++)
    for (int x = 0; x < t.w; x++) {
      sum += (double)t.cov(x, y) * x;
      w += t.cov(x, y);
    }
  return w > 0 ? sum / w : -1;
}

// Below scale 1 each glyph keeps its place between two pixels (to a quarter): a row of the same
// digit steps by its scaled advance every time, not by a rounded one that changes from glyph to
// glyph ("1.0 00" in a 640 x 480 window); the row drawn at once is the same as glyph after glyph.
TEST(GdiText, GlyphsKeepTheirSpacingInSmallWindows) {
  HFONT fonts[] = {font("Arial", 20, 10, 700), font("Arial", 16, 0, 700)};
  for (double f : {0.5, 0.64, 0.75, 0.9}) {
    for (HFONT hf : fonts) {
      textsurf one(260, 40), row(260, 40);
      for (textsurf* t : {&one, &row}) {
        SelectObject(t->dc, hf);
        gdi_dc_set_scale(t->dc, f);
      }
      SIZE adv;
      GetTextExtentPoint32A(one.dc, "0", 1, &adv);
      ASSERT_GT(adv.cx, 0);
      const int n = 9;
      double c[n];
      for (int k = 0; k < n; k++) {
        PatBlt(one.dc, 0, 0, 400, 60, BLACKNESS);
        TextOutA(one.dc, 3 + k * adv.cx, 2, "0", 1);
        c[k] = centre_x(one);
        TextOutA(row.dc, 3 + k * adv.cx, 2, "0", 1);
      }
      for (int k = 1; k < n; k++)
        EXPECT_NEAR(c[k] - c[k - 1], f * adv.cx, 0.26) << "scale " << f << " glyph " << k;
      // The row at once, over the glyphs drawn one by one.
      PatBlt(one.dc, 0, 0, 400, 60, BLACKNESS);
      TextOutA(one.dc, 3, 2, "000000000", n);
      int differ = 0;
      for (int y = 0; y < one.h; y++)
        for (int x = 0; x < one.w; x++) differ += one.at(x, y) != row.at(x, y);
      EXPECT_EQ(differ, 0) << "scale " << f;
    }
  }
}

// At every scale the ink of a text lies inside the box its record keeps for it (what a later fill
// must cover to erase it), at the device pixels of that box: the glyphs of the scaled font, also
// those moved between two pixels, leave no ink that a fill of the box would not take away.
TEST(GdiText, InkStaysInsideTheRecordsBoxAtAnyScale) {
  HFONT fonts[] = {font("Arial", 20, 10, 700), font("Symbol", 20, 10, 700),
                   font("Arial", 16, 0, 700)};
  const char* texts[] = {"E1 = 1.818784",     "Re", "Y", "(     )", "dE = 0.333979", "jfW|",
                         "cm" SUPMINUS "\xB9"};
  for (double f : {0.5, 0.64, 0.75, 0.9, 1.0, 1.19, 1.3, 1.7, 2.6}) {
    for (HFONT hf : fonts) {
      for (const char* text : texts) {
        textsurf t(500, 100);
        SelectObject(t.dc, hf);
        gdi_dc_set_scale(t.dc, f);
        PatBlt(t.dc, 0, 0, 1000, 200, BLACKNESS);
        const int x = 7, y = 5;
        TextOutA(t.dc, x, y, text, (int)strlen(text));
        zfont* zf = ((zgdiobj*)hf)->font.get();
        zbox b = gdi_text_box(zf, x, y, text, false);
        box ink = bounds(t.ink());
        ASSERT_LE(ink.l, ink.r) << text;
        EXPECT_GE(ink.l, gdi_dev(f, b.l)) << text << " at " << f;
        EXPECT_GE(ink.t, gdi_dev(f, b.t)) << text << " at " << f;
        EXPECT_LT(ink.r, gdi_dev(f, b.r)) << text << " at " << f;
        EXPECT_LT(ink.b, gdi_dev(f, b.b)) << text << " at " << f;
      }
    }
  }
}
