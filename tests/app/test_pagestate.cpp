// SPDX-License-Identifier: GPL-3.0-or-later
// What the page reads of the program: each of zarnpagestate's texts is JSON that a strict reader
// takes, and holds the records it names after a solve: the shape, the levels, the handles' boxes
// in the page's frame, each state's nodes and shares, the lesson's choices.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runprog.h"
#include "scratch.h"
#include "jsonstr.h"
#include "zarnunits.h"

namespace {

class PageState : public Scratch {};

// A JSON value as a strict reader takes it.
struct jv {
  enum { NUL, NUM, STR, ARR, OBJ, BOOL } t = NUL;
  double n = NAN;
  std::string s;
  std::vector<jv> a;
  std::map<std::string, jv> o;
  // The member k of an object; fails the test when there is none.
  const jv& operator[](const char* k) const {
    auto it = o.find(k);
    EXPECT_TRUE(it != o.end()) << "no member " << k;
    static const jv none;
    return it != o.end() ? it->second : none;
  }
};

// A reader of one JSON text: ok is false at the first thing JSON does not allow.
struct reader {
  const char* p;
  bool ok = true;
  // Skips blanks.
  void ws() {
    while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r') ++p;
  }
  // A string's characters after its opening quote; \uXXXX below 0x100 as one byte, and the
  // superscript minus as the program's byte for it (no other).
  std::string str() {
    std::string s;
    for (; ok && *p != '"'; ++p) {
      if (!*p || (unsigned char)*p < 0x20)
        ok = false;
      else if (*p != '\\')
        s += *p;
      else if (strchr("\"\\/", p[1]))
        s += *++p;
      else if (p[1] == 'n')
        s += '\n', ++p;
      else if (p[1] == 'u' && strspn(p + 2, "0123456789abcdefABCDEF") >= 4) {
        long c = strtol(std::string(p + 2, 4).c_str(), nullptr, 16);
        ok = c < 0x100 || c == 0x207B;
        s += c == 0x207B ? SUPMINUS[0] : (char)c;
        p += 5;
      } else
        ok = false;
    }
    if (ok) ++p;
    return s;
  }
  // One value.
  jv value() {
    jv v;
    ws();
    if (*p == '{' || *p == '[') {
      char end = *p == '{' ? '}' : ']';
      v.t = end == '}' ? jv::OBJ : jv::ARR;
      ++p;
      ws();
      if (*p == end) return ++p, v;
      while (ok) {
        ws();
        std::string k;
        if (v.t == jv::OBJ) {
          if (*p++ != '"') ok = false;
          k = str();
          ws();
          if (*p++ != ':') ok = false;
        }
        jv e = value();
        if (v.t == jv::OBJ)
          ok = ok && !v.o.count(k), v.o[k] = e;
        else
          v.a.push_back(e);
        ws();
        if (*p == ',')
          ++p;
        else if (*p == end)
          return ++p, v;
        else
          ok = false;
      }
    } else if (*p == '"') {
      ++p;
      v.t = jv::STR, v.s = str();
    } else if (!strncmp(p, "null", 4)) {
      p += 4;
    } else if (!strncmp(p, "true", 4) || !strncmp(p, "false", 5)) {
      v.t = jv::BOOL, v.n = *p == 't', p += *p == 't' ? 4 : 5;
    } else if (*p == '-' || (*p >= '0' && *p <= '9')) {
      char* e;
      v.t = jv::NUM, v.n = strtod(p, &e), p = e;
    } else {
      ok = false;
    }
    return v;
  }
};

// The text read as JSON; fails the test where it is not, or has anything after its value.
jv parse(const char* text) {
  EXPECT_NE(text, nullptr);
  if (!text) return {};
  reader r{text};
  jv v = r.value();
  r.ws();
  EXPECT_TRUE(r.ok && !*r.p) << "not JSON at: " << r.p;
  return v;
}

// After a solve of the shipped file: the shape and levels as solved, the boxes moved down by the
// rows asked for, and the reader's failure with its quotes and line ends kept.
TEST_F(PageState, StateHoldsTheSolvedShapeAndLevels) {
  Scratch::write_params(params({{1, "7"}, {2, "10.0 1.1 0.3 1.5 2.0 2.0 2.5"}}));
  ASSERT_EQ(runprog("get"), 0);
  ASSERT_EQ(readout.ksolved, 1);
  std::strcpy(zarnerr, "a \"b\" \\ c\nd\x7f");
  for (int menuh : {0, 20}) {
    SCOPED_TRACE(menuh);
    jv st = parse(zarnpagestate(PAGESTATE, menuh));
    EXPECT_EQ(st["uu"].n, 10.0);
    EXPECT_EQ(st["ww"].n, 1.1);
    EXPECT_EQ(st["ss"].n, 0.3);
    EXPECT_EQ(st["utext"].s, "U = 10.000");
    EXPECT_EQ(st["stext"].s, "s = 0.300");
    EXPECT_EQ(st["E1"].n, eigsol.E1);
    EXPECT_EQ(st["E2"].n, eigsol.E2);
    EXPECT_LT(st["E1"].n, st["E2"].n);
    EXPECT_EQ(st["solved"].n, 1);
    EXPECT_EQ(st["readerr"].s, "a \"b\" \\ c\nd\x7f");
    ASSERT_EQ(st["box1"].a.size(), 4u);
    EXPECT_EQ(st["box1"].a[1].n, dragstate.box1.top + menuh);
    EXPECT_EQ(st["box1"].a[3].n, dragstate.box1.bottom + menuh);
    EXPECT_EQ(st["box2"].a[0].n, dragstate.box2.left);
    EXPECT_EQ(st["band"].a.size(), std::size(readout.band));
  }
}

// In a physical unit system the sliders' texts and the description's numbers give the values in
// its units as the band prints them (the band's own words are the reference); in the program's
// units they are the plain numbers.
TEST_F(PageState, SlidersAndDescriptionSpeakTheChosenUnits) {
  Scratch::write_params(params({}));
  copy_shipped("gaas");
  ASSERT_EQ(runprog("preset gaas"), 0);
  std::string band = readout.band[0];
  auto after = [&](const std::string& key) {
    size_t a = band.find(key), b = band.find("  ", a);
    return band.substr(a + key.size(), b - a - key.size());
  };
  std::string u = after("U = "), w = after("w = "), s = after("s = "), e1 = after("E1 = ");
  jv st = parse(zarnpagestate(PAGESTATE, 0));
  EXPECT_EQ(st["stext"].s, "s = " + s);
  EXPECT_EQ(st["utext"].s, "U = " + u);
  jv les = parse(zarnpagestate(PAGELESSON, 0));
  EXPECT_EQ(les["wtext"].s, "w = " + w);
  EXPECT_EQ(les["wsay"].s, "w = " + w);
  jv pic = parse(zarnpagestate(PAGEPICTURE, 0));
  EXPECT_EQ(pic["wtext"].s, w);
  EXPECT_EQ(pic["states"].a[0]["etext"].s, e1);
  ASSERT_EQ(runprog("get"), 0);
  pic = parse(zarnpagestate(PAGEPICTURE, 0));
  EXPECT_EQ(pic["stext"].s, "0.200");
  EXPECT_EQ(pic["states"].a[0]["etext"].s, "1.818784");
  EXPECT_EQ(parse(zarnpagestate(PAGELESSON, 0))["wsay"].s, "w = 1.000");
}

// The picture's states: the even one without a node, the odd one with one at the centre; each
// state's shares add up to one, the wells hold the same, and the odd state, which vanishes at
// the centre, has less in the barrier than the even one.
TEST_F(PageState, PictureHoldsEachStatesNodesAndShares) {
  Scratch::write_params(params({{1, "7"}}));
  ASSERT_EQ(runprog("get"), 0);
  jv pic = parse(zarnpagestate(PAGEPICTURE, 20));
  EXPECT_EQ(pic["uu"].n, 10.0);
  EXPECT_EQ(pic["ww"].n, 1.0);
  EXPECT_EQ(pic["ss"].n, 0.2);
  ASSERT_EQ(pic["states"].a.size(), 2u);
  double barrier[2];
  for (int ie = 0; ie < 2; ++ie) {
    SCOPED_TRACE(ie);
    const jv& s = pic["states"].a[ie];
    EXPECT_EQ(s["E"].n, ie ? eigsol.E2 : eigsol.E1);
    EXPECT_EQ(s["nodes"].n, ie);
    double l = s["leftwell"].n, r = s["rightwell"].n, b = s["barrier"].n, w = s["walls"].n;
    EXPECT_NEAR(l + r + b + w, 1.0, 1e-12);
    EXPECT_NEAR(l, r, 1e-12);
    EXPECT_GT(l, 0.4);
    EXPECT_GT(b, 0.0);
    EXPECT_GT(w, 0.0);
    barrier[ie] = b;
  }
  EXPECT_LT(barrier[1], barrier[0]);
  ASSERT_EQ(pic["split"].a.size(), (size_t)NSPLIT);
  EXPECT_EQ(pic["split"].a[0].a[0].n, readout.splitss[0]);
  // The last mark is the last step, with the share in the left well there.
  ASSERT_FALSE(pic["marks"].a.empty());
  const jv& last = pic["marks"].a.back();
  EXPECT_EQ(last.a[1].n, plotpar.nstp);
  EXPECT_EQ(last.a[2].n, zarnleft(plotpar.nstp));
}

// The page's marks and measured period are the picture's: at a speed that makes a period
// shorter than two steps, the last step's mark alone and the band's reason instead of a period.
TEST_F(PageState, NoMarksOrMeasuredPeriodWhereTheFramesCannotFollow) {
  Scratch::write_params(params({{1, "7"}}));
  for (double f : {1.0, 200.0}) {
    SCOPED_TRACE(f);
    ASSERT_EQ(runprog("get speed " + std::to_string(f) + " run"), 0);
    jv pic = parse(zarnpagestate(PAGEPICTURE, 20));
    jv ls = parse(zarnpagestate(PAGELESSON, 20));
    EXPECT_EQ(pic["marks"].a.size() > 1, f == 1);
    EXPECT_EQ(ls["measured"].s.rfind("T measured ", 0) == 0, f == 1) << ls["measured"].s;
    EXPECT_EQ(ls["measured"].s.rfind("too fast to follow", 0) == 0, f != 1) << ls["measured"].s;
  }
}

// The splitting chart's points as drawn: s, then the exact splitting or null, then the bound the
// chart draws instead or null; a thick barrier has both.
TEST_F(PageState, PictureHoldsTheSplittingsPointsAndBounds) {
  Scratch::write_params(params({{2, "400 1.0 0.2 0 0 0 0"}}));
  ASSERT_EQ(runprog("get"), 0);
  jv pic = parse(zarnpagestate(PAGEPICTURE, 20));
  ASSERT_EQ(pic["split"].a.size(), (size_t)NSPLIT);
  int exact = 0, bounds = 0;
  for (int i = 0; i < NSPLIT; ++i) {
    SCOPED_TRACE(i);
    const jv& p = pic["split"].a[i];
    ASSERT_EQ(p.a.size(), 3u);
    EXPECT_EQ(p.a[0].n, readout.splitss[i]);
    EXPECT_NE(p.a[1].t == jv::NUL, p.a[2].t == jv::NUL) << "exact or a bound";
    if (p.a[1].t == jv::NUM) {
      EXPECT_EQ(p.a[1].n, readout.splitde[i]);
      ++exact;
    }
    if (p.a[2].t == jv::NUM) {
      EXPECT_EQ(p.a[2].n, readout.splitub[i]);
      ++bounds;
    }
  }
  EXPECT_GT(exact, 0);
  EXPECT_GT(bounds, 0);
}

// The lesson: the presets and unit systems by name with the ones chosen, the shape, and the
// program's codes of the keys the lesson's controls send; no text for another what.
TEST_F(PageState, LessonHoldsTheChoicesAndTheShape) {
  Scratch::write_params(params({{1, "7"}}));
  ASSERT_EQ(runprog("units electron get"), 0);
  jv ls = parse(zarnpagestate(PAGELESSON, 20));
  ASSERT_FALSE(ls["presets"].a.empty());
  EXPECT_EQ(ls["presets"].a[0].s, zarnpresetname(0));
  ASSERT_EQ(ls["units"].a.size(), (size_t)NUNITS);
  EXPECT_EQ(ls["units"].a[(size_t)ls["unit"].n].s, "electron");
  EXPECT_EQ(ls["uu"].n, 10.0);
  EXPECT_EQ(ls["ww"].n, 1.0);
  EXPECT_EQ(ls["speed"].n, speed.f);
  EXPECT_EQ(ls["splitlaw"].a.size(), (size_t)NSPLIT);
  EXPECT_EQ(ls["keys"]["plus"].n, VK_OEM_PLUS);
  EXPECT_EQ(ls["keys"]["wider"].n, VK_OEM_6);
  EXPECT_EQ(zarnpagestate(PAGELISTS + 1, 20), nullptr);
  EXPECT_EQ(zarnpagestate(-1, 20), nullptr);
}

// The names of a list of the page state, in order.
std::vector<std::string> names(const jv& list) {
  std::vector<std::string> out;
  for (const jv& v : list.a) out.push_back(v.s);
  return out;
}

// The lists the page makes its selects of: the presets and the unit systems by the names the
// README gives them, in the order of the cycles of N and U, each the name the program finds it
// by; they can be read before the program starts, and the lesson's state holds the same.
TEST_F(PageState, ListsNameThePresetsAndUnitSystemsAlsoBeforeTheStart) {
  headless_reset();
  zarnzero();
  jv ls = parse(zarnpagestate(PAGELISTS, 20));
  std::vector<std::string> presets = names(ls["presets"]), units = names(ls["units"]);
  EXPECT_EQ(presets, (std::vector<std::string>{"electron", "gaas", "ammonia", "ammonia-field",
                                               "gaas-biased"}));
  EXPECT_EQ(units, (std::vector<std::string>{"model", "electron", "gaas", "ammonia"}));
  for (size_t i = 0; i < presets.size(); ++i) EXPECT_EQ(zarnpresetfind(presets[i].c_str()), (int)i);
  for (size_t k = 0; k < units.size(); ++k) EXPECT_EQ(zarnunitfind(units[k].c_str()), (int)k);
  Scratch::write_params(params({}));
  ASSERT_EQ(runprog("get"), 0);
  jv lesson = parse(zarnpagestate(PAGELESSON, 20));
  EXPECT_EQ(names(lesson["presets"]), presets);
  EXPECT_EQ(names(lesson["units"]), units);
}

// A unit system chosen by its name while the program waits shows the numbers in it at once, as
// U pressed as often does; a name no system has changes nothing.
TEST_F(PageState, UnitsChosenByNameShowWhatTheirKeysShow) {
  Scratch::write_params(params({}));
  std::vector<std::string> want, got, kept;
  auto band = [](std::vector<std::string>* to) {
    return [to] { to->assign(std::begin(readout.band), std::end(readout.band)); };
  };
  ASSERT_EQ(runprog("get key U key U", {band(&want)}), 0);
  int rc = 0, bad = 0, unit = -1;
  ASSERT_EQ(runprog("get", {[&] { rc = zarnpageunits("gaas"); }, band(&got),
                            [&] { bad = zarnpageunits("GaAs"), unit = kunits; }, band(&kept)}),
            0);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(got, want);
  EXPECT_NE(want[0].find("gaas"), std::string::npos) << want[0];
  EXPECT_EQ(bad, -1);
  EXPECT_EQ(unit, zarnunitfind("gaas"));
  EXPECT_EQ(kept, want);
}

// The program's texts reach the page as the characters they stand for: Latin-1 as \u00XX, the
// superscript minus as \u207b (cm^-1 in ammonia's units), quotes and control bytes escaped.
TEST_F(PageState, TextsGoOutAsTheirCharacters) {
  std::string s;
  zarnjsonstr(s, "cm" SUPMINUS "\xB9 \xD7 \"q\\ \n");
  EXPECT_EQ(s, "\"cm\\u207b\\u00b9 \\u00d7 \\\"q\\\\ \\u000a\"");
  Scratch::write_params(params({}));
  ASSERT_EQ(runprog("units ammonia speed 0.25 get"), 0);
  const char* text = zarnpagestate(PAGELESSON, 20);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(strstr(text, "\"dE\":\"38.69 cm\\u207b\\u00b9\""), nullptr) << text;
  jv ls = parse(text);
  EXPECT_NE(ls["dE"].s.find(" cm" SUPMINUS "\xB9"), std::string::npos) << ls["dE"].s;
  EXPECT_EQ(ls["speedtext"].s, std::string("speed \xD7") + "1/4   ");
}

// The handles' reach for a shape is where the program's own keys stop each handle: the height
// handle's ends, the widest well (wider key) and the barrier's ends (width handle keys).
TEST_F(PageState, ReachIsWhereTheKeysStopEachHandle) {
  Scratch::write_params(params({}));
  const struct {
    const char* key; // the key pressed until the handle stops
    const char* end; // the reach it stops at
    double* value;   // the shape's number it moves
  } rows[] = {{"UP", "umax", &wellpar.uu},
              {"DOWN", "umin", &wellpar.uu},
              {"]", "wmax", &wellpar.ww},
              {"RIGHT", "smax", &wellpar.ss},
              {"LEFT", "smin", &wellpar.ss}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    std::string keys = "get";
    for (int i = 0; i < 40; ++i) keys += std::string(" key SHIFT+") + r.key;
    ASSERT_EQ(runprog(keys), 0);
    jv reach = parse(zarnpagereach(wellpar.ww, wellpar.ss));
    EXPECT_NEAR(*r.value, reach[r.end].n, 1e-12 * fabs(*r.value)) << r.end;
    EXPECT_EQ(reach["wmin"].n, 1 / plotpar.xsc);
  }
}

} // namespace
