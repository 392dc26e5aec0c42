// SPDX-License-Identifier: GPL-3.0-or-later
// What the program says to someone who does not see the picture (zarnpagesay), for the page and
// the window alike: the band read aloud (its items joined by commas, its lines by full stops,
// "+/-" and ranges in words), the speed as the band writes it, the states in words, the refused
// file's message; and the reader of the program's JSON, which gives the texts back as they were.
#include <cmath>
#include <string>

#include "jsonread.h"
#include "runprog.h"
#include "scratch.h"
#include "jsonstr.h"

namespace {

class Access : public Scratch {};

// What zarnpagesay says now, read back.
jval say() {
  return jsonread(zarnpagesay(20));
}

// The band read aloud from lines written into the readout: the page's rules, case by case.
TEST_F(Access, BandIsReadAsThePageReadsIt) {
  Scratch::write_params(params({{1, "7"}}));
  ASSERT_EQ(runprog("get"), 0);
  struct {
    const char *l1, *l2, *l3, *heard;
  } cases[] = {
      {"  a  b   c ", "", "d e", "a, b, c. d e"},
      {"dE = 0.3340 +/- 0.0002", "", "", "dE = 0.3340 plus or minus 0.0002"},
      {"dE = 0.33+/-0.01  T", "", "", "dE = 0.33 plus or minus 0.01, T"},
      {"T in 215..217 steps", "", "", "T from 215 to 217 steps"},
      {"x 1.5..2.5e-3 s", "", "", "x from 1.5 to 2.5e-3 s"},
      {"range -1..2.", "", "", "range from -1 to 2."},
      {"within 1..2", "", "", "within from 1 to 2"},
      {"1..2 and .5..7", "", "", "from 1 to 2 and from .5 to 7"},
      {"a..b 3..", "", "", "a..b 3.."},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.l1);
    std::strcpy(readout.band[0], c.l1);
    std::strcpy(readout.band[1], c.l2);
    std::strcpy(readout.band[2], c.l3);
    EXPECT_EQ(say()["band"].s, c.heard);
  }
}

// The speed as the band writes it, in what a change of it says: whole from 100 on, a power of
// two below 1 as a fraction, else to three digits.
TEST_F(Access, SpeedIsSaidAsTheBandWritesIt) {
  Scratch::write_params(params({{1, "7"}}));
  struct {
    double f;
    const char* said;
  } cases[] = {{0.25, "Speed \xD7"
                      "1/4"},
               {2, "Speed \xD7"
                   "2"},
               {3604.4, "Speed \xD7"
                        "3604"},
               {0.449, "Speed \xD7"
                       "0.449"},
               {1.5, "Speed \xD7"
                     "1.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f);
    ASSERT_EQ(runprog("get", {[&] { zarnpagespeed(c.f); }}), 0);
    EXPECT_EQ(say()["leads"]["speed"].s, c.said);
  }
}

// After a solve the states are described with their nodes and parity, the well with its width,
// and the lesson with its unit system; the sliders' names are the page's.
TEST_F(Access, DescriptionNamesTheStatesAndTheWell) {
  Scratch::write_params(params({{1, "7"}, {2, "10.0 1.1 0.3 1.5 2.0 2.0 2.5"}}));
  ASSERT_EQ(runprog("get"), 0);
  jval s = say();
  EXPECT_NE(s["well"].s.find("width w = 1.100"), std::string::npos) << s["well"].s;
  EXPECT_NE(s["well"].s.find("half-width s = 0.300"), std::string::npos);
  ASSERT_EQ(s["states"].a.size(), 2u);
  EXPECT_EQ(s["states"].at(0).s.rfind("The even state, E1 = ", 0), 0u);
  EXPECT_NE(s["states"].at(0).s.find("no node"), std::string::npos);
  EXPECT_NE(s["states"].at(1).s.find("the sign changed, one node"), std::string::npos);
  EXPECT_NE(s["period"].s.find("T/2 = "), std::string::npos);
  EXPECT_EQ(s["lesson"].s.rfind("The numbers are in the unit system model (", 0), 0u);
  EXPECT_EQ(s["names"]["s"].s, "barrier half-width s");
  EXPECT_EQ(s["names"]["u"].s, "barrier height U");
  EXPECT_EQ(s["names"]["w"].s, "well width w");
  EXPECT_EQ(s["keyson"].num(), 0);
}

// A refused file is the message; before a solve there is no period to describe.
TEST_F(Access, RefusedFileIsTheMessage) {
  Scratch::write_params(params({{2, "abc 1.0 0.2 1.5 2.0 2.0 2.5"}}));
  ASSERT_EQ(runprog(""), 0);
  jval s = say();
  EXPECT_NE(s["message"].s.find("expected 7 numbers"), std::string::npos) << s["message"].s;
  EXPECT_EQ(s["period"].s, "");
}

// The reader gives back what the writer wrote: quotes, backslashes, line ends, Latin-1 and the
// superscript minus; nested arrays and objects; null for what is missing or not JSON.
TEST(JsonRead, GivesBackWhatWasWritten) {
  const char* t = "a \"b\" \\ c\nd\xE9 cm" SUPMINUS "\xB9";
  std::string s = "{\"t\":";
  zarnjsonstr(s, t);
  s += ",\"n\":[1,-2.5e3,null,true],\"o\":{\"x\":{}}}";
  jval v = jsonread(s.c_str());
  EXPECT_EQ(v["t"].s, t);
  ASSERT_EQ(v["n"].a.size(), 4u);
  EXPECT_EQ(v["n"].at(1).num(), -2500);
  EXPECT_EQ(v["n"].at(2).k, jval::NUL);
  EXPECT_EQ(v["n"].at(3).num(), 1);
  EXPECT_EQ(v["o"]["x"].k, jval::OBJ);
  EXPECT_EQ(v["missing"].k, jval::NUL);
  for (const char* bad : {"{\"a\":}", "[1,", "\"open", "{\"a\" 1}"})
    EXPECT_EQ(jsonread(bad).k, jval::NUL) << bad;
}

} // namespace
