// SPDX-License-Identifier: GPL-3.0-or-later
// pngread.h: reads a PNG back for the picture tests.
#pragma once
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

// Reads a PNG as 8-bit RGB rows; empty when it cannot be read.
inline std::vector<uint8_t> readpng(const std::string& path, int* w, int* h) {
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) return {};
  *w = (int)img.width;
  *h = (int)img.height;
  return px;
}
