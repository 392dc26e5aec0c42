// SPDX-License-Identifier: GPL-3.0-or-later
// jsonread.h: a JSON text read back into a tree, for the parts that take what the program writes
// for the page (its state, the description, the live region's texts) and show it in another form.
// Strings come back as the program's texts: Latin-1 bytes, U+207B as SUPMINUS. Header only, so
// that the program, the window's accessibility part and the tests share it.
#pragma once
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "winapi.h"

// A value: null, a number (true and false as 1 and 0), a string, an array or an object.
struct jval {
  enum kind { NUL, NUM, STR, ARR, OBJ } k = NUL;
  double n = 0;
  std::string s;
  std::vector<jval> a;
  // An object's members: their names, and their values in a (a pair of a name and a jval inside
  // jval would need jval complete, which some standard libraries insist on).
  std::vector<std::string> names;

  // The member named m, or a null value.
  const jval& operator[](const char* m) const {
    if (k != OBJ) return none();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == m) return a[i];
    return none();
  }
  // The element i, or a null value.
  const jval& at(size_t i) const { return i < a.size() ? a[i] : none(); }
  // The number, or d for anything else (null: not finite).
  double num(double d = 0) const { return k == NUM ? n : d; }
  // The string, or "" for anything else.
  const char* str() const { return k == STR ? s.c_str() : ""; }
  static const jval& none() {
    static const jval z;
    return z;
  }
};

namespace jsonread_detail {

// Reads the value at p into v; false on a text that is not JSON.
inline bool value(const char*& p, jval& v);

inline void blanks(const char*& p) {
  while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
}

// Reads four hexadecimal digits; -1 when they are not.
inline long hex4(const char*& p) {
  long c = 0;
  for (int i = 0; i < 4; ++i, ++p) {
    int d = *p >= '0' && *p <= '9'   ? *p - '0'
            : *p >= 'a' && *p <= 'f' ? *p - 'a' + 10
            : *p >= 'A' && *p <= 'F' ? *p - 'A' + 10
                                     : -1;
    if (d < 0) return -1;
    c = c * 16 + d;
  }
  return c;
}

// Reads a string after its opening quote into s, as the program's bytes.
inline bool string(const char*& p, std::string& s) {
  for (; *p && *p != '"'; ++p) {
    if (*p != '\\') {
      s += *p;
      continue;
    }
    char e = *++p;
    const char* plain = strchr("\"\\/bfnrt", e);
    if (e && plain) {
      s += "\"\\/\b\f\n\r\t"[plain - "\"\\/bfnrt"];
    } else if (e == 'u') {
      ++p;
      long c = hex4(p);
      if (c < 0) return false;
      --p;
      s += c == 0x207B ? SUPMINUS[0] : c < 0x100 ? (char)c : '?';
    } else {
      return false;
    }
  }
  if (*p != '"') return false;
  ++p;
  return true;
}

inline bool value(const char*& p, jval& v) {
  blanks(p);
  if (*p == '{' || *p == '[') {
    bool obj = *p++ == '{';
    v.k = obj ? jval::OBJ : jval::ARR;
    blanks(p);
    if (*p == (obj ? '}' : ']')) return ++p, true;
    for (;;) {
      blanks(p);
      jval e;
      std::string name;
      if (obj && (*p++ != '"' || !string(p, name))) return false;
      blanks(p);
      if (obj && *p++ != ':') return false;
      if (!value(p, e)) return false;
      if (obj) v.names.push_back(std::move(name));
      v.a.push_back(std::move(e));
      blanks(p);
      if (*p == ',') {
        ++p;
        continue;
      }
      return *p++ == (obj ? '}' : ']');
    }
  }
  if (*p == '"') {
    v.k = jval::STR;
    return string(++p, v.s);
  }
  for (const char* w : {"null", "true", "false"})
    if (strncmp(p, w, strlen(w)) == 0) {
      v.k = w[0] == 'n' ? jval::NUL : jval::NUM;
      v.n = w[0] == 't';
      p += strlen(w);
      return true;
    }
  char* end;
  v.n = strtod(p, &end);
  if (end == p) return false;
  v.k = jval::NUM;
  p = end;
  return true;
}

} // namespace jsonread_detail

// The tree of the JSON text t; a null value for a null pointer or a text that is not JSON.
inline jval jsonread(const char* t) {
  jval v;
  if (!t || !jsonread_detail::value(t, v)) return jval{};
  return v;
}
