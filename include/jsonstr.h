// SPDX-License-Identifier: GPL-3.0-or-later
// jsonstr.h: a text as a JSON string, for what the page reads of the program (its page state) and
// of the window layer (the browser back end's menu bar). Header only, so that the program's native
// tests build it too.
#pragma once
#include <cstdio>
#include <string>

#include "winapi.h"

// Appends t to s as a JSON string: quotes and backslashes escaped, control and non-ASCII bytes
// as \uXXXX of the character they stand for (the program's texts are Latin-1, and SUPMINUS is
// the superscript minus).
inline void zarnjsonstr(std::string& s, const char* t) {
  s += '"';
  for (; *t; ++t) {
    unsigned char c = (unsigned char)*t;
    if (c == '"' || c == '\\') {
      s += '\\';
      s += (char)c;
    } else if (c < 0x20 || c >= 0x7F) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", (unsigned)textchar(c));
      s += b;
    } else {
      s += (char)c;
    }
  }
  s += '"';
}
