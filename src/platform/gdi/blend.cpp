// SPDX-License-Identifier: GPL-3.0-or-later
// blend.cpp: the mix of a glyph's coverage into the buffer, channel by channel
// (colour * cov + pixel * (255 - cov) + 127) / 255, exact for every value: eight pixels at a time
// where the processor has AVX2, four where it has SSE2, else one by one.
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#define ZARN_AVX2 1
#endif

#include "gdiobj.h"

namespace {

// The widest instructions the processor has that the mix uses: 2 AVX2, 1 SSE2, 0 none.
// NOTE: the vector mixes give a mixed pixel the top byte 0: with the page's pixels, whose top
// byte is never 0, only the mix one by one is used.
int best_level(void) {
#ifdef ZARN_PIXEL_RGBA
  return 0;
#endif
#ifdef ZARN_AVX2
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return 2;
#endif
#ifdef __SSE2__
  return 1;
#else
  return 0;
#endif
}

const int best = best_level();
int level = best; // what the mix uses, at most best

// One pixel mixed on its own, red and blue together in one word and green in another, x / 255
// taken as (x + 1 + (x >> 8)) >> 8, exact for every x the mix gives.
inline uint32_t mix1(uint32_t d, uint32_t c, uint32_t color) {
  uint32_t rb = (color & 0xFF00FFu) * c + (d & 0xFF00FFu) * (255 - c) + 0x7F007Fu;
  uint32_t g = (color & 0xFF00u) * c + (d & 0xFF00u) * (255 - c) + 0x7F00u;
  rb = ((rb + 0x10001u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  g = ((g + 0x100u + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
  return rb | g | (c ? GDI_BLACK : d & 0xFF000000u);
}

// Rows mixed four pixels at a time with SSE2 (when sse), the rest of each one by one.
void blend_narrow(uint32_t* px, ptrdiff_t stride, const uint8_t* cov, ptrdiff_t cstride, int64_t w,
                  int64_t h, uint32_t color, bool sse) {
#ifdef __SSE2__
  const __m128i z = _mm_setzero_si128(), k255 = _mm_set1_epi16(255), k127 = _mm_set1_epi16(127);
  const __m128i k1 = _mm_set1_epi16(1), low = _mm_set1_epi32(0xFFFFFF),
                top = _mm_set1_epi32(~0xFFFFFF);
  const __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32((int)(color & 0xFFFFFFu)), z);
  // Two pixels' four channels each as 16-bit lanes, mixed by their coverages in c.
  auto mix = [&](__m128i d, __m128i c) {
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(s, c), _mm_mullo_epi16(d, _mm_sub_epi16(k255, c)));
    x = _mm_add_epi16(x, k127);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, k1), _mm_srli_epi16(x, 8)), 8);
  };
#endif
  for (int64_t y = 0; y < h; y++, px += stride, cov += cstride) {
    int64_t i = 0;
#ifdef __SSE2__
    for (; sse && i + 4 <= w; i += 4) {
      int32_t c4;
      std::memcpy(&c4, cov + i, 4);
      if (c4 == 0) continue;
      __m128i d = _mm_loadu_si128((const __m128i*)(px + i));
      __m128i c = _mm_cvtsi32_si128(c4);
      c = _mm_unpacklo_epi8(c, c);
      c = _mm_unpacklo_epi16(c, c); // each pixel's coverage in all four of its bytes
      __m128i o = _mm_packus_epi16(mix(_mm_unpacklo_epi8(d, z), _mm_unpacklo_epi8(c, z)),
                                   mix(_mm_unpackhi_epi8(d, z), _mm_unpackhi_epi8(c, z)));
      __m128i keep = _mm_and_si128(_mm_cmpeq_epi32(c, z), _mm_and_si128(d, top));
      _mm_storeu_si128((__m128i*)(px + i), _mm_or_si128(_mm_and_si128(o, low), keep));
    }
#else
    (void)sse;
#endif
    for (; i < w; i++) px[i] = mix1(px[i], cov[i], color);
  }
}

#ifdef ZARN_AVX2
// Four pixels' channels as 16-bit lanes in each half of d, mixed with the colour's s by their
// coverages c, x / 255 taken as (x * 0x8081) >> 23, exact for every x below 2^16.
__attribute__((target("avx2"))) inline __m256i mix4(__m256i s, __m256i d, __m256i c) {
  __m256i x = _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), c));
  x = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, c), x), _mm256_set1_epi16(127));
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16((short)0x8081)), 7);
}

// Eight pixels d mixed with the colour col by their coverages c8, one byte each.
__attribute__((target("avx2"))) inline __m256i mix8(__m256i d, uint64_t c8, __m256i col) {
  const __m256i z = _mm256_setzero_si256();
  // Moves each pixel's coverage into all four of its bytes.
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0,
                                          0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
  __m256i c = _mm256_shuffle_epi8(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128((int64_t)c8)), spread);
  __m256i s = _mm256_unpacklo_epi8(col, z);
  __m256i o = _mm256_packus_epi16(mix4(s, _mm256_unpacklo_epi8(d, z), _mm256_unpacklo_epi8(c, z)),
                                  mix4(s, _mm256_unpackhi_epi8(d, z), _mm256_unpackhi_epi8(c, z)));
  __m256i keep =
      _mm256_and_si256(_mm256_cmpeq_epi32(c, z), _mm256_and_si256(d, _mm256_set1_epi32(~0xFFFFFF)));
  return _mm256_or_si256(_mm256_and_si256(o, _mm256_set1_epi32(0xFFFFFF)), keep);
}

// Rows mixed eight pixels at a time with AVX2: eight coverages of 0 leave their pixels, eight of
// 255 are the colour; a row's last one to seven pixels are read and written through a mask.
__attribute__((target("avx2"))) void blend_avx2(uint32_t* px, ptrdiff_t stride, const uint8_t* cov,
                                                ptrdiff_t cstride, int64_t w, int64_t h,
                                                uint32_t color) {
  const __m256i col = _mm256_set1_epi32((int)(color & 0xFFFFFFu));
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const int64_t whole = w & ~(int64_t)7, rest = w - whole;
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32((int)rest), lane);
  for (int64_t y = 0; y < h; y++, px += stride, cov += cstride) {
    for (int64_t i = 0; i < whole; i += 8) {
      uint64_t c8;
      std::memcpy(&c8, cov + i, 8);
      if (c8 == 0) continue;
      __m256i* p = (__m256i*)(px + i);
      _mm256_storeu_si256(p, ~c8 == 0 ? col : mix8(_mm256_loadu_si256(p), c8, col));
    }
    // NOTE: the last coverages taken one by one: a copy of a varying length would be read back
    // at once as one word, which the processor cannot forward from the bytes it wrote.
    uint64_t c8 = 0;
    for (int64_t k = rest - 1; k >= 0; k--) c8 = c8 << 8 | cov[whole + k];
    if (c8 == 0) continue;
    int* p = (int*)(px + whole);
    _mm256_maskstore_epi32(p, mask, mix8(_mm256_maskload_epi32(p, mask), c8, col));
  }
}
#endif

} // namespace

// Mixes the colour into the w x h pixels by the coverage, with the widest instructions allowed.
// NOTE: a pixel of coverage 0 keeps its top byte, the others get black's, as the frame's are.
void gdi_blend(uint32_t* px, ptrdiff_t stride, const uint8_t* cov, ptrdiff_t cstride, int64_t w,
               int64_t h, uint32_t color) {
  if (w <= 0 || h <= 0) return;
#ifdef ZARN_AVX2
  if (level >= 2) return blend_avx2(px, stride, cov, cstride, w, h, color);
#endif
  blend_narrow(px, stride, cov, cstride, w, h, color, level >= 1);
}

// For the tests: the widest instructions the mix may use, at most the processor's; returns the
// level it uses then.
int gdi_set_blend_level(int l) {
  level = l < 0 ? 0 : l > best ? best : l;
  return level;
}
