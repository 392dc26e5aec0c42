// SPDX-License-Identifier: GPL-3.0-or-later
// ftglyphs.cpp: the glyph source of the native program, FreeType. A request is matched to
// Liberation Sans (or DejaVu Sans, or fontconfig's sans-serif), sized to its cell height and
// average character width, and its glyphs are rendered with 256 coverage levels. A face without
// a superscript minus gives its minus, made small and raised as its superscript one is.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include "gdi/glyphs.h"

namespace {

// A sized font: a shared face and its own size on it.
struct ftfont {
  FT_Face face;
  FT_Size size;
  zfontem em;
};

FT_Library ftlib;
// Kept for the whole run (never destroyed), like the faces they hold.
std::map<std::string, FT_Face>& faces = *new std::map<std::string, FT_Face>;

const char* const regular_files[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const char* const bold_files[] = {"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// Weights of a to z and then space in the classic average character width, per thousand.
const int letter_weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};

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

// The box of a character's outline in font units; false when the face has none.
bool outline_box(FT_Face f, uint32_t code, FT_BBox* b) {
  FT_UInt i = FT_Get_Char_Index(f, code);
  return i && FT_Load_Glyph(f, i, FT_LOAD_NO_SCALE) == 0 &&
         f->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
         FT_Outline_Get_BBox(&f->glyph->outline, b) == 0;
}

// How a face without a superscript minus draws one: the size of its superscript one against its
// one, and the height in font units that this puts the minus's baseline at (the superscript one's
// foot); a size of 0 when the face has a superscript minus, or no superscript one to size one by.
void superscript(FT_Face f, double* sup, double* rise) {
  *sup = *rise = 0;
  FT_BBox one, high;
  if (FT_Get_Char_Index(f, 0x207B) || !outline_box(f, '1', &one) || !outline_box(f, 0xB9, &high) ||
      one.yMax <= one.yMin)
    return;
  *sup = (double)(high.yMax - high.yMin) / (double)(one.yMax - one.yMin);
  *rise = (double)high.yMin - *sup * (double)one.yMin;
}

// Sizes a face for the request. The cell height is split by the face's Windows ascent and
// descent; a width sets the classic average character width, 0 keeps the natural aspect; both
// are then multiplied by the device's scale (FreeType sizes in 1/64 pixel).
void* ft_open(const zfontreq* req, int* height, int* ascent) {
  FT_Face face = find_face(req->bold);
  FT_Size size;
  if (!face || FT_New_Size(face, &size) != 0) return nullptr;
  double asc = face->ascender, desc = -face->descender;
  if (TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      asc = os2->usWinAscent;
      desc = os2->usWinDescent;
    }
  }
  double h = std::abs(req->height), w = req->width;
  double sy = req->height < 0 ? h / face->units_per_EM : h / (asc + desc);
  double avg = average_advance(face), sx = w == 0 || avg <= 0 ? sy : w / avg;
  sx *= req->scale;
  sy *= req->scale;
  *height = (int)std::lround((asc + desc) * sy);
  *ascent = (int)std::lround(asc * sy);
  double sup, rise;
  superscript(face, &sup, &rise);
  FT_Activate_Size(size);
  if (FT_Set_Char_Size(face, (FT_F26Dot6)std::lround(sx * face->units_per_EM * 64),
                       (FT_F26Dot6)std::lround(sy * face->units_per_EM * 64), 72, 72) != 0) {
    FT_Done_Size(size);
    return nullptr;
  }
  return new ftfont{
      face,
      size,
      {sx * face->units_per_EM, sy * face->units_per_EM, asc * sy, desc * sy, sup, rise * sy}};
}

// Renders glyph i of the face at its active size with its outline moved dx pixels right (in 1/64
// pixel) and raised rise pixels, to where its foot lies on the nearest pixel's edge (a flat foot
// stays sharp); one without a grey bitmap keeps only its advance.
bool render_glyph(FT_Face face, FT_UInt i, double dx, double rise, zglyph* g) {
  if (FT_Load_Glyph(face, i, FT_LOAD_DEFAULT) != 0) return false;
  FT_GlyphSlot s = face->glyph;
  FT_Pos shift = (FT_Pos)std::lround(dx * 64), up = 0;
  if (rise != 0 && s->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox b;
    FT_Outline_Get_CBox(&s->outline, &b);
    up = (FT_Pos)std::lround(b.yMin / 64.0 + rise) * 64 - b.yMin;
  }
  if ((shift != 0 || up != 0) && s->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_Translate(&s->outline, shift, up);
  if (FT_Render_Glyph(s, FT_RENDER_MODE_NORMAL) != 0) return false;
  *g = zglyph{};
  g->adv = (int)((s->advance.x + 32) >> 6);
  if (s->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return true;
  g->left = s->bitmap_left;
  g->top = s->bitmap_top;
  g->w = (int)s->bitmap.width;
  g->h = (int)s->bitmap.rows;
  g->cov.resize((size_t)g->w * g->h);
  for (int y = 0; y < g->h; y++)
    std::memcpy(&g->cov[(size_t)y * g->w], s->bitmap.buffer + (ptrdiff_t)y * s->bitmap.pitch, g->w);
  return true;
}

// The superscript minus of a face without one: its minus (or hyphen) at sup times the font's
// size, raised with its foot on a pixel's edge.
bool render_supminus(ftfont* f, double dx, zglyph* g) {
  FT_UInt i = FT_Get_Char_Index(f->face, 0x2212);
  if (!i) i = FT_Get_Char_Index(f->face, '-');
  FT_Size small;
  if (FT_New_Size(f->face, &small) != 0) return false;
  FT_Activate_Size(small);
  bool ok = FT_Set_Char_Size(f->face, (FT_F26Dot6)std::lround(f->em.x * f->em.sup * 64),
                             (FT_F26Dot6)std::lround(f->em.y * f->em.sup * 64), 72, 72) == 0 &&
            render_glyph(f->face, i, dx, f->em.rise, g);
  FT_Activate_Size(f->size);
  FT_Done_Size(small);
  return ok;
}

// Renders the glyph of a character code with its outline moved dx pixels right.
bool ft_render_at(void* font, uint32_t code, double dx, zglyph* g) {
  ftfont* f = static_cast<ftfont*>(font);
  if (code == 0x207B && f->em.sup > 0) return render_supminus(f, dx, g);
  FT_Activate_Size(f->size);
  return render_glyph(f->face, FT_Get_Char_Index(f->face, code), dx, 0, g);
}

// Renders the glyph of a character code where the pen lies.
bool ft_render(void* font, uint32_t code, zglyph* g) {
  return ft_render_at(font, code, 0, g);
}

// Frees the size; the face stays for the other fonts.
void ft_close(void* font) {
  ftfont* f = static_cast<ftfont*>(font);
  FT_Done_Size(f->size);
  delete f;
}

} // namespace

const zglyphsrc freetype_glyphs = {ft_open, ft_render, ft_close, ft_render_at};

// The em and the cell of a font the FreeType source opened.
zfontem freetype_em(void* font) {
  return static_cast<ftfont*>(font)->em;
}
