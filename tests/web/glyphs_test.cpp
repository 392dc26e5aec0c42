// SPDX-License-Identifier: GPL-3.0-or-later
// glyphs_test.cpp: the baked glyph table against the FreeType source it was baked from, the whole
// program drawn with each, and a font the table does not hold.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "gdi/baked.h"
#include "gdi/gdi.h"
#include "gdi/glyphs.h"
#include "runprog.h"
#include "scratch.h"

// The bytes of a file.
static std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every code the text code can ask for, in every baked font: the same cell and the same glyph
// from both sources.
TEST(BakedGlyphs, EqualFreeTypeForEveryCode) {
  ASSERT_GE(baked_nfonts, 3); // the plot fonts, the readout's, the menu bar's and the default
  for (int i = 0; i < baked_nfonts; i++) {
    const zbakedfont& bf = baked_fonts[i];
    zfontreq req{bf.height, bf.width, bf.bold};
    int fh = 0, fa = 0, bh = 0, ba = 0;
    void* ft = freetype_glyphs.open(&req, &fh, &fa);
    void* bk = baked_glyphs.open(&req, &bh, &ba);
    ASSERT_TRUE(ft && bk) << "font " << i;
    EXPECT_EQ(bh, fh);
    EXPECT_EQ(ba, fa);
    // The page draws with the table's em and its superscript minus (the face has none) at other
    // scales.
    const zfontem &em = bf.em, fem = freetype_em(ft);
    EXPECT_EQ(std::tie(em.x, em.y, em.ascent, em.descent, em.sup, em.rise),
              std::tie(fem.x, fem.y, fem.ascent, fem.descent, fem.sup, fem.rise));
    EXPECT_GT(em.sup, 0.3);
    EXPECT_LT(em.sup, 0.8);
    int inked = 0;
    for (bool symbol : {false, true})
      for (int c = 0; c < 256; c++) {
        uint32_t code = gdi_char_code(symbol, (unsigned char)c);
        zglyph g1, g2;
        bool r1 = freetype_glyphs.render(ft, code, &g1), r2 = baked_glyphs.render(bk, code, &g2);
        ASSERT_EQ(r1, r2) << "font " << i << " code " << code;
        if (!r1) continue;
        EXPECT_EQ(std::tie(g1.left, g1.top, g1.w, g1.h, g1.adv, g1.cov),
                  std::tie(g2.left, g2.top, g2.w, g2.h, g2.adv, g2.cov))
            << "font " << i << " code " << code;
        inked += !g2.cov.empty();
      }
    EXPECT_GT(inked, 150) << "font " << i;
    freetype_glyphs.close(ft);
    baked_glyphs.close(bk);
  }
}

class BakedProgram : public Scratch {};

// The program through its commands, keys and a drag draws the same pictures with both sources,
// and asks the table for no font it lacks.
TEST_F(BakedProgram, DrawsWhatFreeTypeDraws) {
  std::string src = ZARN_SOURCE_DIR;
  write_params(slurp(src + "/datfil/zarn.beg"));
  const std::string actions = "get png %1.png key P abort-at 6 run png %2.png key P png %3.png "
                              "press 580 80 move 560 75 release png %4.png quit";
  int misses = baked_misses();
  for (const char* tag : {"ft", "baked"}) {
    gdi_set_glyphs(tag[0] == 'f' ? &freetype_glyphs : &baked_glyphs);
    std::string a = actions;
    for (char n = '1'; n <= '4'; n++)
      a.replace(a.find(std::string("%") + n), 2, std::string(tag) + n);
    EXPECT_EQ(runprog(a), 0);
  }
  gdi_set_glyphs(&freetype_glyphs);
  EXPECT_EQ(baked_misses(), misses);
  for (char n = '1'; n <= '4'; n++) {
    std::string ft = slurp(std::string("ft") + n + ".png");
    EXPECT_GT(ft.size(), 1000u) << n;
    EXPECT_TRUE(ft == slurp(std::string("baked") + n + ".png")) << "picture " << n;
  }
}

// A font the table does not hold draws nothing, is counted and is named on stderr.
TEST(BakedGlyphs, MissingFontIsReported) {
  zsurface s{nullptr, 60, 30, 60};
  std::vector<uint32_t> px(60 * 30, 0);
  s.px = px.data();
  HDC dc = gdi_dc_create(&s);
  gdi_set_glyphs(&baked_glyphs);
  LOGFONTA lf = {};
  lf.lfHeight = 33;
  lf.lfWeight = 700;
  int before = baked_misses();
  testing::internal::CaptureStderr();
  HFONT f = CreateFontIndirectA(&lf);
  std::string err = testing::internal::GetCapturedStderr();
  gdi_set_glyphs(&freetype_glyphs);
  SelectObject(dc, f);
  SetTextColor(dc, RGB(255, 255, 255));
  EXPECT_FALSE(TextOutA(dc, 2, 2, "E", 1));
  EXPECT_EQ(std::count(px.begin(), px.end(), 0u), (long)px.size());
  EXPECT_EQ(baked_misses(), before + 1);
  EXPECT_NE(err.find("no baked glyphs for a bold font of height 33 and width 0"), std::string::npos)
      << err;
  DeleteObject(f);
  gdi_dc_delete(dc);
}
