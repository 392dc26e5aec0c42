// SPDX-License-Identifier: GPL-3.0-or-later
// png_test.cpp: the PNG picture of a surface, read back with libpng, and the errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <png.h>

#include "child.h"
#include "gdi/gdi.h"
#include "scratch.h"

class GdiPng : public Scratch {};

// Reads an 8-bit RGB PNG into pixels 0x00RRGGBB; false when it is not one.
static bool read_png(const char* path, int& w, int& h, std::vector<uint32_t>& px) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path)) return false;
  bool rgb8 = img.format == PNG_FORMAT_RGB;
  img.format = PNG_FORMAT_RGB;
  std::vector<png_byte> raw(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, raw.data(), 0, nullptr)) return false;
  w = (int)img.width;
  h = (int)img.height;
  px.clear();
  for (size_t i = 0; i < raw.size(); i += 3)
    px.push_back((uint32_t)raw[i] << 16 | (uint32_t)raw[i + 1] << 8 | raw[i + 2]);
  return rgb8;
}

TEST_F(GdiPng, WritesTheSurfaceAsRgb) {
  // A 3 x 2 surface with stride 5: the columns beyond 3 must not appear.
  std::vector<uint32_t> buf = {0x010203, 0xFF0000, 0x00FF00, 0xEEEEEE, 0xEEEEEE,
                               0x0000FF, 0x808080, 0xFEDCBA, 0xEEEEEE, 0xEEEEEE};
  zsurface s = {buf.data(), 3, 2, 5};
  char err[128] = "";
  ASSERT_EQ(gdi_write_png(&s, "pic.png", err, sizeof err), 0) << err;
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(read_png("pic.png", w, h, px));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  std::vector<uint32_t> want = {0x010203, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0xFEDCBA};
  EXPECT_EQ(px, want);
}

TEST_F(GdiPng, DrawnSceneReadsBack) {
  std::vector<uint32_t> buf(64 * 32, 0x112233);
  zsurface s = {buf.data(), 64, 32, 64};
  HDC dc = gdi_dc_create(&s);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 128, 0));
  SelectObject(dc, pen);
  MoveToEx(dc, 0, 30, nullptr);
  LineTo(dc, 63, 0);
  Rectangle(dc, 40, 4, 60, 20);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 255, 0));
  TextOutA(dc, 2, 2, "E2", 2);
  char err[128] = "";
  ASSERT_EQ(gdi_write_png(&s, "scene.png", err, sizeof err), 0) << err;
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(read_png("scene.png", w, h, px));
  EXPECT_EQ(px, buf);
  gdi_dc_delete(dc);
  DeleteObject(pen);
}

TEST_F(GdiPng, ErrorsSayWhy) {
  uint32_t one = 0;
  zsurface s = {&one, 1, 1, 1};
  char err[128] = "";
  EXPECT_EQ(gdi_write_png(&s, "no/such/dir/pic.png", err, sizeof err), -1);
  EXPECT_STREQ(err, std::strerror(ENOENT));
  std::filesystem::create_directory("dir");
  err[0] = 0;
  EXPECT_EQ(gdi_write_png(&s, "dir", err, sizeof err), -1);
  EXPECT_STREQ(err, std::strerror(EISDIR));
  zsurface empty = {&one, 0, 0, 0};
  err[0] = 0;
  EXPECT_EQ(gdi_write_png(&empty, "empty.png", err, sizeof err), -1);
  EXPECT_NE(err[0], 0);
  EXPECT_FALSE(std::filesystem::exists("empty.png")); // no half-written file is left
  err[0] = 0;
  EXPECT_EQ(gdi_write_png(nullptr, "x.png", err, sizeof err), -1);
  EXPECT_NE(err[0], 0);
}

// A picture whose bytes all wait in the stream until the flush at its end, and one that spills
// out in writes on the way, both beyond a file-size limit of 64 bytes.
TEST_F(GdiPng, AWriteThatFailsNamesTheSystemsReasonAndLeavesNoFile) {
  for (int side : {1, 300}) {
    SCOPED_TRACE(side);
    std::vector<uint32_t> buf((size_t)side * side);
    for (size_t i = 0; i < buf.size(); i++) buf[i] = (uint32_t)(i * 2654435761u); // no runs
    zsurface s = {buf.data(), side, side, side};
    int rc = inchild(
        [&] {
          char err[128] = "";
          int r = gdi_write_png(&s, "pic.png", err, sizeof err);
          fprintf(stderr, "%d %s\n", r, err);
          return 0;
        },
        "err.txt", 64);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(read_lines("err.txt"),
              std::vector<std::string>{std::string("-1 ") + std::strerror(EFBIG)});
    EXPECT_FALSE(std::filesystem::exists("pic.png"));
  }
}
