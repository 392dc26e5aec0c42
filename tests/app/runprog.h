// SPDX-License-Identifier: GPL-3.0-or-later
// runprog.h: the whole program run headless in the current directory, as zarnshot runs it.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "records.h"
#include "scratch.h"
#include "zarnscript.h"
#include "zarnwin.h"

// Forgets the window layer's state and turns the actions (zarnshot's words, separated by blanks)
// into its script; zarnscript's result.
inline int runscript(const std::string& actions) {
  headless_reset();
  std::vector<std::string> words = {"zarnshot"};
  std::istringstream in(actions);
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  return zarnscript((int)argv.size(), argv.data());
}

// Forgets every record and the window layer's state, then runs the program with the actions
// (zarnshot's words, separated by blanks), after them the calls then, in order; WinMain's result.
inline int runprog(const std::string& actions,
                   const std::vector<std::function<void()>>& then = {}) {
  zarnzero();
  EXPECT_EQ(runscript(actions), 0);
  for (const auto& call : then) headless_push_call(call);
  return WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT);
}

// A parameter file: the program's default with some lines replaced (numbered from 1).
inline std::string params(const std::vector<std::pair<int, std::string>>& edits) {
  auto lines = Scratch::read_lines(std::string(ZARN_SOURCE_DIR) + "/datfil/zarn.beg");
  for (const auto& e : edits) lines[e.first - 1] = e.second;
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}
