// SPDX-License-Identifier: GPL-3.0-or-later
// jsonstr.h: a text as a JSON string, and a JSON text built up in order, for what the page and the
// screen reader read of the program (its page state, what it says) and of the window layer (the
// browser back end's menu bar). Header only, so that the program's native tests build it too.
#pragma once
#include <cmath>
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

// A JSON text built up in order.
struct json {
  std::string s;
  // A member's name, with its comma when it is not the first.
  json& key(const char* k) {
    next();
    zarnjsonstr(s, k);
    s += ':';
    return *this;
  }
  // The comma before the next element, where one is due.
  json& next() {
    if (!s.empty() && s.back() != '[' && s.back() != '{' && s.back() != ':') s += ',';
    return *this;
  }
  // A number; null when it is not finite.
  json& num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, std::isfinite(v) ? "%.17g" : "null", v);
    s += b;
    return *this;
  }
  // A string, escaped.
  json& str(const char* t) {
    zarnjsonstr(s, t);
    return *this;
  }
  // An object or an array begun, and one ended by its closing bracket c.
  json& obj() {
    s += '{';
    return *this;
  }
  json& arr() {
    s += '[';
    return *this;
  }
  json& end(char c) {
    s += c;
    return *this;
  }
};
