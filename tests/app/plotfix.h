// SPDX-License-Identifier: GPL-3.0-or-later
// plotfix.h: the recording window system made ready with the program's default parameter file
// and its drawing objects, for the tests of what the plots, the readout and the charts draw.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "records.h"
#include "recorder.h"
#include "scratch.h"

namespace {

const COLORREF white = 0xFFFFFF, red = 0x0000FF, cyan = 0xFFFF00, grey = 0x808080;

// True when the call is the erase of the fixed area a, with which that area's drawing begins.
inline bool erases(const rcall& c, int a) {
  return c.op == "PatBlt" && c.a[0] == zarnarea[a].left && c.a[1] == zarnarea[a].top;
}

// The calls that drew the area a: each from its erase up to the next erase of any area.
inline std::vector<rcall> areacalls(int a) {
  std::vector<rcall> out;
  bool in = false;
  for (const rcall& c : rlog) {
    if (c.op == "PatBlt") in = erases(c, a);
    if (in) out.push_back(c);
  }
  return out;
}

// The texts of the last readout written on the row y, joined, without the trailing blanks.
inline std::string readline(long long y) {
  size_t k = rlog.size();
  while (k > 0 && !erases(rlog[k - 1], AREAD)) --k;
  std::string s;
  for (; k < rlog.size(); ++k)
    if (rlog[k].op == "Text" && rlog[k].a[1] == y) s += rlog[k].text;
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The colour of the text of line y that begins with the given words, or -1.
inline long long readcolor(long long y, const std::string& start) {
  size_t k = rlog.size();
  while (k > 0 && !erases(rlog[k - 1], AREAD)) --k;
  long long color = -1;
  for (; k < rlog.size(); ++k) {
    if (rlog[k].op == "Color") color = rlog[k].a[0];
    if (rlog[k].op == "Text" && rlog[k].a[1] == y && rlog[k].text.rfind(start, 0) == 0)
      return color;
  }
  return -1;
}

// Reads the program's default parameter file and makes the drawing objects.
class Plot : public Scratch {
protected:
  void SetUp() override {
    Scratch::SetUp();
    zarnzero();
    std::filesystem::create_directories("datfil");
    std::filesystem::copy_file(std::string(ZARN_SOURCE_DIR) + "/datfil/zarn.beg",
                               "datfil/zarn.beg");
    ASSERT_EQ(zarnbeg(), 0);
    rreset();
    zarnmn((HWND)this, WM_CREATE, 0, 0);
    rlog.clear();
  }
  // Number of calls named op of the stationary plot: those before the splitting chart's erase.
  static int plotcount(const std::string& op) {
    int n = 0;
    for (const rcall& c : rlog) {
      if (erases(c, ASPLIT)) break;
      n += c.op == op;
    }
    return n;
  }
  // Checks that call k is op with the numbers a, and moves past it.
  void expect(size_t& k, const std::string& op, std::vector<long long> a) {
    ASSERT_LT(k, rlog.size()) << op;
    EXPECT_EQ(rlog[k].op, op) << "call " << k;
    EXPECT_EQ(rlog[k].a, a) << "call " << k << " " << op;
    ++k;
  }
  // Checks a mirrored curve of 2n - 1 points starting at call k: the first point, the centre
  // sample and the last point, and returns the points.
  std::vector<std::pair<long long, long long>> curve(size_t& k, int n) {
    std::vector<std::pair<long long, long long>> pts;
    EXPECT_EQ(rlog[k].op, "Move");
    for (int j = 0; j < 2 * n - 1; ++j, ++k) {
      EXPECT_EQ(rlog[k].op, j == 0 ? "Move" : "Line") << "call " << k;
      pts.push_back({rlog[k].a[0], rlog[k].a[1]});
    }
    return pts;
  }
};

} // namespace
