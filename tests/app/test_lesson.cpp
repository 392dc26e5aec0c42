// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson's keys in the window: the list of keys shown over the picture by ? and F1 and closed
// by any key with the picture as it was, N during a run, the file's own well in the cycle of N
// and read again when chosen, and the note at a run's last step; the presets' table against the
// shipped files.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../solver/levels.h"
#include "backend.h"
#include "runprog.h"
#include "scratch.h"
#include "zarnunits.h"

namespace {

class Lesson : public Scratch {
protected:
  // The program's default file and the shipped presets, in the scratch folder.
  void SetUp() override {
    Scratch::SetUp();
    write_params(params({}));
    for (int i = 0; const char* p = zarnpresetname(i); ++i) copy_shipped(p);
  }
  static std::string band(int i) { return readout.band[i]; }
};

// The client area's pixels, row by row.
std::vector<uint32_t> picture(void) {
  const zsurface* s = gdi_dc_surface(drawobj.hdc);
  std::vector<uint32_t> px;
  for (int y = 0; y < s->h; y++)
    px.insert(px.end(), s->px + (ptrdiff_t)y * s->stride, s->px + (ptrdiff_t)y * s->stride + s->w);
  return px;
}

// What a key may change, to see that the key that closes the list changes none of it.
struct State {
  double uu, ww, ss;
  int32_t preset, units, panel, istp, idrawn;
  double f;
  bool operator==(const State&) const = default;
};
State state(void) {
  return {wellpar.uu,     wellpar.ww,   wellpar.ss, zarnpresetnow(), kunits,
          tdstate.kpanel, tdstate.istp, frame.step, speed.f};
}

// The box of the pixels of the list's dark colour (0x202020) in the picture of w pixels a row:
// left, top, right, bottom (exclusive); all 0 when there is none.
std::vector<int> darkbox(const std::vector<uint32_t>& px, int w) {
  int l = w, t = INT32_MAX, r = 0, b = 0;
  for (size_t i = 0; i < px.size(); ++i)
    if (px[i] == 0x202020) {
      int x = (int)(i % w), y = (int)(i / w);
      l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + 1), b = std::max(b, y + 1);
    }
  return r ? std::vector<int>{l, t, r, b} : std::vector<int>{0, 0, 0, 0};
}

// The input that opens or closes the list: a key with its modifiers, or with vk 0 a click on
// the client pixel (x, y) with a move of 30 pixels while the button is held.
struct Input {
  int vk, mods, x, y;
};
void give(const Input& in) {
  if (in.vk) {
    user_key(in.vk, in.mods);
    return;
  }
  int dx, dy, wx, wy;
  user_device(in.x, in.y + MENU_H, &dx, &dy);
  user_point(dx, dy, &wx, &wy);
  user_press(wx, wy);
  user_move(wx + 30, wy);
  user_release(wx + 30, wy);
}

// ? (the key of / and ?, Shift or not) and F1 draw the list in a dark box inside the picture at
// every scale, over the picture before a solve, after one, and with a run's frame and the Re/Im
// panel; any key, or a press, closes it and does nothing else: the picture is the one before,
// pixel for pixel, and nothing the key would have done is done.
TEST_F(Lesson, TheListOfKeysOpensAndAnyKeyClosesItLeavingThePictureAsItWas) {
  const Input question = {VK_OEM_2, ZMOD_SHIFT, 0, 0}, slash = {VK_OEM_2, 0, 0, 0},
              f1 = {VK_F1, 0, 0, 0};
  const struct {
    const char* before;
    Input open, close;
  } cases[] = {
      {"get", question, {'X', 0, 0, 0}},
      {"get", question, {'N', 0, 0, 0}},
      {"get", f1, {VK_LEFT, ZMOD_SHIFT, 0, 0}},
      {"get", slash, {VK_OEM_2, ZMOD_SHIFT, 0, 0}},
      {"get", f1, {VK_F1, 0, 0, 0}},
      {"get", question, {0, 0, 580, 80}}, // a press on the width handle, and a drag
      {"get key P abort-at 30 run", question, {'P', 0, 0, 0}},
      {"get", question, {VK_OEM_PLUS, 0, 0, 0}},
      {"get", question, {'S', 0, 0, 0}},
      {"get", question, {'U', ZMOD_SHIFT, 0, 0}},
      {"", f1, {'S', 0, 0, 0}},
      {"", question, {VK_ESCAPE, 0, 0, 0}},
      {"scale 0.5 get", question, {'D', 0, 0, 0}},
      {"scale 1.5 get key P abort-at 30 run", f1, {VK_OEM_6, 0, 0, 0}},
      {"scale 3 get", question, {'F', 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " / open " + std::to_string(c.open.vk) + " / close " +
                 std::to_string(c.close.vk));
    std::vector<uint32_t> before, list, after;
    State was{}, now{};
    int32_t shown = 0, closed = 1, w = 0;
    ASSERT_EQ(runprog(c.before, {[&] {
                                   before = picture();
                                   was = state();
                                   w = gdi_dc_surface(drawobj.hdc)->w;
                                 },
                                 [&] { give(c.open); },
                                 [&] {
                                   list = picture();
                                   shown = tdstate.klist;
                                 },
                                 [&] { give(c.close); },
                                 [&] {
                                   after = picture();
                                   now = state();
                                   closed = !tdstate.klist;
                                 }}),
              0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(closed, 1);
    ASSERT_FALSE(before.empty());
    EXPECT_NE(list, before) << "the list is drawn";
    std::vector<int> box = darkbox(list, w);
    int h = (int)(list.size() / w);
    EXPECT_GT(box[0], 0);
    EXPECT_GT(box[1], 0);
    EXPECT_LT(box[2], w);
    EXPECT_LT(box[3], h);
    EXPECT_GT(box[2] - box[0], w / 2) << "the list is wide enough to read";
    EXPECT_TRUE(after == before) << "the picture under the list is back";
    EXPECT_TRUE(now == was) << "the key that closes the list does nothing else";
    EXPECT_FALSE(std::filesystem::exists("zarn-001.png") ||
                 std::filesystem::exists("zarn-001.csv"));
  }
}

// A menu command chosen while the list is shown closes it and is carried out; so is a list
// shown and closed in a window made larger meanwhile: the picture is then the one at the new
// scale.
TEST_F(Lesson, AMenuCommandClosesTheListAndActsAndARescaleKeepsWhatIsUnder) {
  ASSERT_EQ(runprog("get key ? key ALT+R"), 0);
  EXPECT_EQ(tdstate.klist, 0);
  EXPECT_EQ(tdstate.istp, plotpar.nstp) << "the run was made";
  std::vector<uint32_t> want, got;
  ASSERT_EQ(runprog("scale 2 get", {[&] { want = picture(); }}), 0);
  ASSERT_EQ(runprog("get key ? scale 2 key X", {[&] { got = picture(); }}), 0);
  ASSERT_FALSE(want.empty());
  EXPECT_TRUE(got == want);
}

// N during a run ends it at once and then reads its preset, as a menu command does; Shift+N
// too, with Shift kept, and a key behind it waits and comes after it, in order; ? ends the run
// and shows the list; other keys wait for the run's end; U acts at once and the run goes on.
TEST_F(Lesson, NDuringARunActsAtOnce) {
  const double xsc = 150; // electron's pixels per unit length, as the default file's
  const struct {
    const char* actions;
    int polls, preset, units, list;
    double ss; // NaN: not looked at
  } cases[] = {
      {"get at 20 key N run", 20, 0, 1, 0, 0.2},
      {"get at 20 key SHIFT+N run", 20, 4, 2, 0, 0.15},
      {"get at 20 key N at 20 key SHIFT+LEFT run", 20, 0, 1, 0, 0.2 - 10 / xsc},
      {"get at 20 key ? run", 20, -1, 0, 1, 0.2},
      {"get at 20 key LEFT run", 240, -1, 0, 0, 0.2 - 1 / xsc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actions);
    ASSERT_EQ(runprog(c.actions), 0);
    EXPECT_EQ(headless_polls(), c.polls);
    EXPECT_EQ(zarnpresetnow(), c.preset);
    EXPECT_EQ(kunits, c.units);
    EXPECT_EQ(tdstate.klist, c.list);
    EXPECT_NEAR(wellpar.ss, c.ss, 1e-9);
    EXPECT_EQ(readout.ksolved, 1);
  }
  // U at poll 20 shows the electron's units in the readout of the frames after it.
  std::string shown;
  ASSERT_EQ(runprog("get", {[&] {
                      headless_set_button([&](int poll) -> SHORT {
                        if (poll == 20) user_key('U', 0);
                        if (poll == 30) shown = band(0);
                        return poll == 40 ? (SHORT)0x8001 : user_button_state();
                      });
                      PostMessageA(user_window(), WM_COMMAND, IDM_RUN, 0);
                    }}),
            0);
  EXPECT_EQ(headless_polls(), 40) << "the run went on";
  EXPECT_EQ(shown.rfind("file's well in electron units", 0), 0u) << shown;
}

// N goes through the presets and then the file's own well, read again: as it was left, in the
// units it was left in, where the file is unchanged; Shift+N goes back.
TEST_F(Lesson, TheFilesWellIsInTheCycleOfN) {
  const std::string n4 = "key N key N key N key N", n6 = n4 + " key N key N";
  const struct {
    std::string keys;
    int preset;
    const char* units;
    double uu;
    const char* band; // how the band begins
  } cases[] = {
      {"key N", 0, "electron", 10, "electron preset   U = "},
      {"key N key N key N", 2, "ammonia", 17.5118, "ammonia preset   U = "},
      {n6, -1, "model", 10, "U = 10.000  w = 1.000  s = 0.200   E1 = 1.818784"},
      {n6 + " key N", 0, "electron", 10, "electron preset   U = "},
      {"key SHIFT+N", 4, "gaas", 17.8177, "gaas-biased preset   U = "},
      {"preset electron key SHIFT+N", -1, "model", 10, "U = 10.000  w = 1.000  s = 0.200   E1 = "},
      {"get key U " + n6, -1, "electron", 10, "file's well in electron units   U = 0.9401 eV"},
      {"preset gaas " + n4, -1, "model", 10, "U = 10.000  w = 1.000  s = 0.200   E1 = "},
      // The well as it was left, in its own units, whatever was chosen on the presets since.
      {"preset gaas key U " + n4, -1, "model", 10, "U = 10.000  w = 1.000  s = 0.200   E1 = "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(runprog(c.keys), 0);
    EXPECT_EQ(zarnpresetnow(), c.preset);
    EXPECT_STREQ(unitsys[kunits].name, c.units);
    EXPECT_EQ(eigsol.uu, c.uu);
    EXPECT_EQ(band(0).rfind(c.band, 0), 0u) << band(0);
    // The file is as it was when the first preset replaced its well, so the well comes back.
    if (c.preset < 0) {
      EXPECT_STREQ(readout.note, "datfil/zarn.beg is as it was: the well is back as it was left");
    }
  }
}

// The file's well, chosen again with N, is read as the file is now: an edit of its shape and of
// a colour shows without a restart. A file that can no longer be read whole is not used, the
// preset stays and the note says why; mended, it is read at the next N.
TEST_F(Lesson, AnEditedFileIsReadAgainWhenItIsChosen) {
  auto edit = [](std::vector<std::pair<int, std::string>> lines) {
    return [lines] { write_params(params(lines)); };
  };
  auto key = [](int vk) { return [vk] { user_key(vk, 0); }; };
  double uu = 0, ww = 0;
  uint32_t potential = 0;
  ASSERT_EQ(runprog("get key N", {edit({{2, "12.0 0.9 0.2 1.5 2.0 2.0 2.5"}, {8, "255 255 0"}}),
                                  key('N'), key('N'), key('N'), key('N'), key('N'),
                                  [&] {
                                    uu = eigsol.uu;
                                    ww = eigsol.ww;
                                    potential = clrref[0];
                                  }}),
            0);
  EXPECT_EQ(uu, 12);
  EXPECT_EQ(ww, 0.9);
  EXPECT_EQ(potential, 0x00FFFFu);
  EXPECT_EQ(zarnpresetnow(), -1);

  std::string note;
  double bad = 0, mended = 0;
  testing::internal::CaptureStderr();
  ASSERT_EQ(
      runprog("get key N key N key N key N key N",
              {edit({{3, "150.0 6.0"}}), key('N'),
               [&] {
                 note = readout.note;
                 bad = eigsol.uu;
               },
               edit({{2, "11.0 1.0 0.2 1.5 2.0 2.0 2.5"}}), key('N'), [&] { mended = eigsol.uu; }}),
      0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(note.rfind("the file's well is not used: datfil/zarn.beg:3: expected 4 numbers", 0), 0u)
      << note;
  EXPECT_EQ(bad, 17.8177) << "gaas-biased stays";
  EXPECT_NE(err.find("datfil/zarn.beg:3"), std::string::npos) << err;
  EXPECT_EQ(mended, 11);
  EXPECT_EQ(zarnerr[0], 0);
}

// At the last step the note says how to see more of the motion; where the run is shorter than
// three quarters of the predicted period, the share of the density crosses one half less than
// twice and no period is measured, and the note says so and why, whatever the speed. The period
// comes from levels found here on their own: T = 2 pi / (dE dph f), with dph = 5 degrees, is
// 72 / (dE f).
TEST_F(Lesson, TheNoteAtTheLastStepSaysHowToSeeMore) {
  double de = (double)(level(1, 0, 10, 1, 0.2, 3.14159265L) - level(0, 0, 10, 1, 0.2, 3.14159265L));
  const struct {
    int nstp;
    double f;
    const char* speed; // as the note writes it
  } cases[] = {{240, 1, ""},
               {240, 0.5,
                "at speed \xD7"
                "1/2 "},
               {240, 0.125,
                "at speed \xD7"
                "1/8 "},
               {150, 1, ""},
               {170, 1, ""},
               {240, 0.75,
                "at speed \xD7"
                "0.75 "},
               {100, 2,
                "at speed \xD7"
                "2 "},
               {60, 2,
                "at speed \xD7"
                "2 "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nstp) + " steps at speed " + std::to_string(c.f));
    write_params(params({{6, std::to_string(c.nstp) + " 5 2 180 10"}}));
    char sp[32];
    snprintf(sp, sizeof sp, "%g", c.f);
    ASSERT_EQ(runprog(std::string("get speed ") + sp + " run"), 0);
    std::string note = readout.note;
    int crossings = permeas.ncross;
    ASSERT_EQ(runprog(std::string("get speed ") + sp + " run run"), 0);
    EXPECT_EQ(readout.note, note) << "Run at the last step says it again";
    double t = 72 / (de * c.f);
    bool slow = 0.75 * t > c.nstp;
    EXPECT_EQ(slow, crossings < 2) << "a period is measured from two crossings";
    if (!slow) {
      EXPECT_EQ(note, "the run has reached its last step, " + std::to_string(c.nstp) +
                          ": Reset and Run show it again; - runs it slower, + faster, and a "
                          "larger nstp (line 6 of the file) longer");
      continue;
    }
    std::string head = std::string(c.speed) + "a run of " + std::to_string(c.nstp) +
                       " steps is under 3/4 of a period, T = ";
    ASSERT_EQ(note.rfind(head, 0), 0u) << note;
    double printed = atof(note.c_str() + head.size());
    EXPECT_NEAR(printed, t, 0.5 + 1e-4 * t) << note;
    std::string once = crossings == 1 ? "crosses one half only once" : "never crosses one half";
    EXPECT_NE(note.find(" steps: the share " + once +
                        ", and a measured period takes two crossings; + or F runs faster, a "
                        "larger nstp (line 6 of the file) longer; Reset rewinds it"),
              std::string::npos)
        << note;
  }
}

// The presets of the table are the shipped files beside the default one, datfil/NAME.beg, which
// the page embeds and the install copies, every one of them; the helps name them in the table's
// order, as the README does.
TEST(Presets, TheTableIsTheShippedFiles) {
  std::set<std::string> files, table;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(ZARN_SOURCE_DIR) + "/datfil"))
    if (e.path().extension() == ".beg" && e.path().stem() != "zarn")
      files.insert(e.path().stem().string());
  for (int i = 0; zarnpresetname(i); ++i) {
    table.insert(zarnpresetname(i));
    EXPECT_GE(zarnpresetunits(i), 0) << zarnpresetname(i) << "'s unit system is in theirs";
  }
  EXPECT_EQ(table, files);
  EXPECT_EQ(zarnnames(false, " or "), "electron, gaas, ammonia, ammonia-field or gaas-biased");
  EXPECT_EQ(zarnnames(true, ", "), "model, electron, gaas, ammonia");
}

} // namespace
