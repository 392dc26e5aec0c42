// text.cpp: fonts and text with FreeType. A font description is matched to Liberation Sans (or
// DejaVu Sans, or fontconfig's sans-serif), sized to its cell height and average character
// width, and its glyphs are drawn anti-aliased over the buffer.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include "gdiobj.h"

namespace {

// One rendered glyph of a font: its coverage bitmap, placement against the pen and advance.
struct zglyph {
  bool done;
  int left, top, w, h, adv;
  std::vector<uint8_t> cov;
};

} // namespace

// A font: a shared face, its own size on it, the cell in pixels and the glyphs drawn so far.
struct zfont {
  FT_Face face; // null when no font is usable
  FT_Size size;
  bool symbol;
  int height, ascent;
  std::array<zglyph, 256> glyphs;
};

namespace {

FT_Library ftlib;
// Kept for the whole run (never destroyed), like the faces they hold.
std::map<std::string, FT_Face>& faces = *new std::map<std::string, FT_Face>;
zgdiobj default_font = {ZK_FONT, true, 0, nullptr};

const char* const regular_files[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const char* const bold_files[] = {"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// Weights of a to z and then space in the classic average character width, per thousand.
const int letter_weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};

// The Greek letters the Symbol font shows for the Latin letters A to Z and a to z.
const uint16_t symbol_upper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                   0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                   0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
const uint16_t symbol_lower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                   0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                   0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};

// The face of a font file, opened once; null when it cannot be used.
FT_Face face_at(const std::string& path) {
  auto it = faces.find(path);
  if (it != faces.end()) return it->second;
  FT_Face f = nullptr;
  if ((ftlib || FT_Init_FreeType(&ftlib) == 0) && FT_New_Face(ftlib, path.c_str(), 0, &f) != 0)
    f = nullptr;
  if (f && !FT_IS_SCALABLE(f)) {
    FT_Done_Face(f);
    f = nullptr;
  }
  faces[path] = f;
  return f;
}

// The file fontconfig offers for sans-serif at the weight, or "" when it offers none.
std::string fontconfig_file(bool bold) {
  std::string file;
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!p) return file;
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult res;
  FcPattern* m = FcFontMatch(nullptr, p, &res);
  FcChar8* s = nullptr;
  if (m && FcPatternGetString(m, FC_FILE, 0, &s) == FcResultMatch) file = (const char*)s;
  if (m) FcPatternDestroy(m);
  FcPatternDestroy(p);
  return file;
}

// The face for a weight class: the fixed files first, then fontconfig; null when none is usable,
// said once on stderr.
FT_Face find_face(bool bold) {
  for (const char* path : bold ? bold_files : regular_files)
    if (FT_Face f = face_at(path)) return f;
  if (FT_Face f = face_at(fontconfig_file(bold))) return f;
  static bool said;
  if (!said)
    std::fprintf(stderr, "zarn: no usable font (Liberation Sans, DejaVu Sans or a fontconfig "
                         "sans-serif): text is not drawn\n");
  said = true;
  return nullptr;
}

// The classic weighted average advance of a to z and space, in font units.
double average_advance(FT_Face f) {
  double sum = 0;
  for (int i = 0; i < 27; i++) {
    FT_Fixed adv = 0;
    FT_Get_Advance(f, FT_Get_Char_Index(f, i < 26 ? 'a' + i : ' '), FT_LOAD_NO_SCALE, &adv);
    sum += letter_weights[i] * (double)adv;
  }
  return sum / 1000;
}

// The character code a byte stands for in the font (Latin-1, or Greek in the Symbol font).
FT_ULong char_code(const zfont* f, unsigned char c) {
  if (f->symbol && c >= 'A' && c <= 'Z') return symbol_upper[c - 'A'];
  if (f->symbol && c >= 'a' && c <= 'z') return symbol_lower[c - 'a'];
  return c;
}

// The glyph of a byte in the font, rendered on first use.
const zglyph& glyph(zfont* f, unsigned char c) {
  zglyph& g = f->glyphs[c];
  if (g.done) return g;
  g.done = true;
  FT_Activate_Size(f->size);
  if (FT_Load_Char(f->face, char_code(f, c), FT_LOAD_RENDER) != 0) return g;
  FT_GlyphSlot s = f->face->glyph;
  g.adv = (int)((s->advance.x + 32) >> 6);
  if (s->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
  g.left = s->bitmap_left;
  g.top = s->bitmap_top;
  g.w = (int)s->bitmap.width;
  g.h = (int)s->bitmap.rows;
  g.cov.resize((size_t)g.w * g.h);
  for (int y = 0; y < g.h; y++)
    std::memcpy(&g.cov[(size_t)y * g.w], s->bitmap.buffer + (ptrdiff_t)y * s->bitmap.pitch, g.w);
  return g;
}

// Mixes the colour into the pixel by the coverage (0 to 255).
uint32_t blend(uint32_t dst, uint32_t src, unsigned cov) {
  uint32_t out = 0;
  for (int sh = 0; sh < 24; sh += 8) {
    unsigned d = (dst >> sh) & 0xFF, s = (src >> sh) & 0xFF;
    out |= ((s * cov + d * (255 - cov) + 127) / 255) << sh;
  }
  return out;
}

// Draws the glyph with its pen position at (px, baseline), clipped to the surface.
void draw_glyph(const zsurface* s, const zglyph& g, int64_t px, int64_t base, uint32_t color) {
  int64_t x0 = px + g.left, y0 = base - g.top;
  int64_t gx0 = std::max<int64_t>(0, -x0), gx1 = std::min<int64_t>(g.w, s->w - x0);
  int64_t gy0 = std::max<int64_t>(0, -y0), gy1 = std::min<int64_t>(g.h, s->h - y0);
  if (gx0 >= gx1) return;
  for (int64_t gy = gy0; gy < gy1; gy++) {
    uint32_t* row = s->px + ((y0 + gy) * s->stride + x0 + gx0);
    const uint8_t* cov = g.cov.data() + gy * g.w + gx0;
    for (int64_t i = 0; i < gx1 - gx0; i++)
      if (cov[i]) row[i] = blend(row[i], color, cov[i]);
  }
}

// The font record selected into the context, made on first use for the default font.
zfont* dc_font(const zdc* dc) {
  if (!dc->font->font) dc->font->font = gdi_font_make(nullptr);
  return dc->font->font->face ? dc->font->font : nullptr;
}

// Width in pixels of the bytes in the font.
int64_t width_of(zfont* f, const char* text, int len) {
  int64_t w = 0;
  for (int i = 0; i < len; i++) w += glyph(f, (unsigned char)text[i]).adv;
  return w;
}

} // namespace

// The default font of every context (Liberation Sans regular, height 16).
zgdiobj* gdi_default_font(void) {
  return &default_font;
}

// Makes the text code's record for a font description (null: the default font). The cell height
// is split by the face's Windows ascent and descent; a width sets the classic average character
// width, 0 keeps the natural aspect; a weight of 600 or more picks the bold face.
zfont* gdi_font_make(const LOGFONTA* lf) {
  LOGFONTA def = {};
  def.lfHeight = 16;
  if (!lf) lf = &def;
  zfont* f = new zfont{};
  char name[LF_FACESIZE + 1] = {};
  std::memcpy(name, lf->lfFaceName, LF_FACESIZE);
  f->symbol = strcasecmp(name, "Symbol") == 0;
  f->face = find_face(lf->lfWeight >= 600);
  if (!f->face || FT_New_Size(f->face, &f->size) != 0) {
    f->face = nullptr;
    return f;
  }
  FT_Face face = f->face;
  double asc = face->ascender, desc = -face->descender;
  if (TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      asc = os2->usWinAscent;
      desc = os2->usWinDescent;
    }
  }
  // NOTE: heights and widths beyond 1000 pixels are taken as 1000.
  double h = lf->lfHeight == 0 ? 16 : std::min(std::fabs((double)lf->lfHeight), 1000.0);
  double w = std::min(std::fabs((double)lf->lfWidth), 1000.0);
  double sy = lf->lfHeight < 0 ? h / face->units_per_EM : h / (asc + desc);
  double avg = average_advance(face), sx = w == 0 || avg <= 0 ? sy : w / avg;
  f->height = (int)std::lround((asc + desc) * sy);
  f->ascent = (int)std::lround(asc * sy);
  FT_Activate_Size(f->size);
  if (FT_Set_Char_Size(face, (FT_F26Dot6)std::lround(sx * face->units_per_EM * 64),
                       (FT_F26Dot6)std::lround(sy * face->units_per_EM * 64), 72, 72) != 0) {
    FT_Done_Size(f->size);
    f->face = nullptr;
  }
  return f;
}

// Frees a record made by gdi_font_make.
void gdi_font_free(zfont* f) {
  if (f && f->face) FT_Done_Size(f->size);
  delete f;
}

// A font made from the description.
HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  return gdi_obj_add({ZK_FONT, false, 0, gdi_font_make(lf)});
}

// Width in pixels of the text in the context's current font (0 when no font is usable).
int gdi_text_width(HDC hdc, const char* text, int len) {
  zdc* dc = gdi_dc_live(hdc);
  zfont* f = dc && text && len > 0 ? dc_font(dc) : nullptr;
  return f ? (int)std::min<int64_t>(width_of(f, text, len), INT32_MAX) : 0;
}

// Width of the text and height of the cell in the context's current font (0 and 0 when no font
// is usable).
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int len, SIZE* size) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc || !size || len < 0 || (!text && len > 0)) return 0;
  zfont* f = dc_font(dc);
  size->cx = f && len > 0 ? (LONG)std::min<int64_t>(width_of(f, text, len), INT32_MAX) : 0;
  size->cy = f ? f->height : 0;
  return 1;
}

// Writes text with the top-left of its cell at (x, y) in the current font and text colour. The
// opaque background mode first paints the text's cell white.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int len) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc || !text || len < 0) return 0;
  zfont* f = dc_font(dc);
  if (!f) return 0;
  if (dc->bkmode == OPAQUE)
    gdi_fill_px(dc->s, x, y, x + width_of(f, text, len), (int64_t)y + f->height, 0xFFFFFF);
  int64_t pen = x, base = (int64_t)y + f->ascent;
  uint32_t color = gdi_pixel(dc->text);
  for (int i = 0; i < len; i++) {
    const zglyph& g = glyph(f, (unsigned char)text[i]);
    draw_glyph(dc->s, g, pen, base, color);
    pen += g.adv;
  }
  return 1;
}
