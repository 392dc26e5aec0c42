// SPDX-License-Identifier: GPL-3.0-or-later
// The list of keys drawn over the picture and the keys zarn --help prints are both the one table
// of keys (with the menu's commands from the menu resource); the numbers a class must read are
// drawn in a colour of the file that stands out from black by 7:1, the axes' labels in theirs.
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plotfix.h"

namespace {

// The rows the list and the help must hold: each menu command with its Alt+letter, each key of
// the table, and the lines on a run.
std::vector<std::pair<std::string, std::string>> rows(void) {
  std::vector<std::pair<std::string, std::string>> r;
  const MENURES& menu = menures[0];
  for (int i = 0; i < menu.nitems; ++i)
    r.push_back({std::string("Alt+") + menu.items[i].mnemonic, menu.items[i].text});
  for (const keyrow_t& k : zarnkeys) r.push_back({k.keys, k.what});
  return r;
}

// The list drawn by F1 (and by ?) writes exactly the table's rows, each key beside what it does,
// in the order of the table, with a title, the note that any key closes it and the lines on a
// run; the picture under it is kept first. The help prints the same rows, one a line, and no key
// besides them.
TEST_F(Plot, TheListAndTheHelpAreMadeFromOneTable) {
  for (WPARAM vk : {(WPARAM)VK_F1, (WPARAM)VK_OEM_2}) {
    SCOPED_TRACE(vk);
    tdstate.klist = 0;
    rlog.clear();
    ASSERT_TRUE(zarnkey(vk));
    ASSERT_GE(rlog.size(), 1u);
    EXPECT_EQ(rlog[0].op, "SavePicture");
    std::vector<rcall> texts;
    for (const rcall& c : rlog)
      if (c.op == "Text") texts.push_back(c);
    auto want = rows();
    ASSERT_EQ(texts.size(), 2 + 2 * want.size() + 2);
    EXPECT_EQ(texts[0].text, "Keys");
    EXPECT_EQ(texts[1].text, "any key closes this list");
    for (size_t i = 0; i < want.size(); ++i) {
      const rcall &k = texts[2 + 2 * i], &w = texts[3 + 2 * i];
      EXPECT_EQ(k.text, want[i].first);
      EXPECT_EQ(w.text, want[i].second);
      EXPECT_EQ(k.a[1], w.a[1]) << "on one row";
      EXPECT_LT(k.a[0], w.a[0]);
    }
    EXPECT_EQ(texts[texts.size() - 2].text, zarnrunkeys[0]);
    EXPECT_EQ(texts.back().text, zarnrunkeys[1]);
    EXPECT_EQ(tdstate.klist, 1);
    rlog.clear();
    EXPECT_TRUE(zarnlistclose());
    ASSERT_EQ(rlog.size(), 1u);
    EXPECT_EQ(rlog[0].op, "RestorePicture");
    EXPECT_FALSE(zarnlistclose()) << "closed once";
  }

  char arg0[] = "zarn", arg1[] = "--help";
  char* argv[] = {arg0, arg1};
  testing::internal::CaptureStdout();
  EXPECT_EQ(zarnopts(2, argv), 0);
  std::istringstream out(testing::internal::GetCapturedStdout());
  std::vector<std::string> keys; // the help's lines from "Keys" to the blank line after them
  bool in = false;
  for (std::string l; std::getline(out, l);) {
    if (l.rfind("Keys", 0) == 0) in = true;
    if (in && l.empty()) break;
    if (in) keys.push_back(l);
  }
  auto want = rows();
  ASSERT_EQ(keys.size(), 1 + want.size() + 2);
  EXPECT_NE(keys[0].find("? or F1"), std::string::npos) << keys[0];
  for (size_t i = 0; i < want.size(); ++i) {
    std::string line = keys[1 + i];
    size_t at = line.find(want[i].first);
    EXPECT_EQ(at, 2u) << line;
    EXPECT_EQ(line.substr(line.size() - want[i].second.size()), want[i].second) << line;
    EXPECT_LE(line.size(), 80u) << "fits a terminal";
  }
  EXPECT_EQ(keys[keys.size() - 2], std::string("  ") + zarnrunkeys[0]);
  EXPECT_EQ(keys.back(), std::string("  ") + zarnrunkeys[1]);
}

// WCAG 2's contrast of a colour against black, worked out here on its own: (L + 0.05) / 0.05
// with L the relative luminance of the linearised sRGB channels.
double contrast(COLORREF c) {
  auto lin = [](int v) {
    double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  double l = 0.2126 * lin(c & 0xFF) + 0.7152 * lin(c >> 8 & 0xFF) + 0.0722 * lin(c >> 16 & 0xFF);
  return (l + 0.05) / 0.05;
}

// The colour of the first text of the whole log that begins with start, or -1.
long long textcolor(const std::string& start) {
  long long color = -1;
  for (const rcall& c : rlog) {
    if (c.op == "Color") color = c.a[0];
    if (c.op == "Text" && c.text.rfind(start, 0) == 0) return color;
  }
  return -1;
}

// For files of different colours: dE and T in the band and the law's lines under the splitting
// chart take the first of the potential's, the axes', the real part's and the imaginary part's
// colour with a contrast of 7:1 against black, else white, never a level's colour; the shape's
// numbers keep the potential's colour, E1 and E2 theirs and the axes' labels the axes'.
TEST_F(Plot, TheNumbersAClassMustReadAreInAColourThatReadsFromTheBack) {
  const COLORREF yellow = 0x00FFFF, green = 0x00FF00, blue = 0xFF0000;
  const struct {
    const char* name;
    COLORREF c[6]; // potential, even, odd, real, imaginary, axes
    int role;      // the role whose colour the numbers take, -1 white
  } files[] = {
      {"shipped", {white, red, cyan, yellow, green, grey}, 0},
      {"dark blue potential", {0xA00000, red, cyan, yellow, green, grey}, 3},
      {"bright axes", {0x646464, red, cyan, 0x000080, green, 0xC8C8C8}, 5},
      {"only the imaginary part", {blue, red, cyan, 0x000080, green, grey}, 4},
      {"just at 7:1", {0x959595, red, cyan, yellow, green, grey}, 0},
      {"just under 7:1", {0x949494, red, cyan, yellow, green, 0x949494}, 3},
      {"only the levels bright", {blue, yellow, white, 0x000080, 0x800000, 0x5A5A5A}, -1},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    memcpy(clrref, f.c, sizeof clrref);
    COLORREF want = f.role < 0 ? white : f.c[f.role];
    // The case's own reading of the rule: the role chosen reads at 7:1, those before it do not.
    static const int order[4] = {0, 5, 3, 4};
    for (int k : order) {
      if (k == f.role) break;
      EXPECT_LT(contrast(f.c[k]), 7) << "role " << k;
    }
    if (f.role >= 0) {
      EXPECT_GE(contrast(want), 7);
    }
    rlog.clear();
    zarnmn((HWND)this, WM_COMMAND, IDM_GET, 0);
    EXPECT_EQ(readcolor(628, "dE = "), (long long)want);
    EXPECT_EQ(textcolor(readout.splitsay[0]), (long long)want) << readout.splitsay[0];
    EXPECT_EQ(textcolor("dE halves every"), (long long)want);
    EXPECT_EQ(readcolor(628, "U = "), (long long)f.c[0]);
    EXPECT_EQ(readcolor(628, "E1 = "), (long long)f.c[1]);
    EXPECT_EQ(readcolor(628, "E2 = "), (long long)f.c[2]);
    EXPECT_EQ(textcolor("100%"), (long long)f.c[5]) << "the axes keep their colour";
    EXPECT_EQ(textcolor("splitting E2 - E1"), (long long)f.c[5]);
  }
}

// A row of a help: the head after two blanks, the text from the column, wrapped between words so
// that no line runs past the width unless one word alone does, the lines after the first from the
// column; a head too long for the column keeps one blank before the text.
TEST(HelpRow, WrapsTheTextBetweenWordsFromTheColumn) {
  const struct {
    const char* head;
    const char* text;
    int col, width;
    const char* out;
  } cases[] = {
      {"a", "one two", 6, 20, "  a   one two\n"},
      {"a", "one two three", 6, 13, "  a   one two\n      three\n"},
      {"a", "one two three", 6, 12, "  a   one\n      two\n      three\n"},
      {"a", "one  two   ", 6, 13, "  a   one two\n"},
      {"a", "one two", 6, 9, "  a   one\n      two\n"},
      {"a", "wordlongerthanwidth x", 4, 10, "  a wordlongerthanwidth\n    x\n"},
      {"--long-head", "x", 6, 20, "  --long-head x\n"},
      {"b", "", 6, 20, "  b   \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    testing::internal::CaptureStdout();
    zarnhelprow(c.head, c.text, c.col, c.width);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
  }
}

} // namespace
