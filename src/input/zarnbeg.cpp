// SPDX-License-Identifier: GPL-3.0-or-later
// zarnbeg.cpp: the parameter reader. Reads datfil/zarn.beg once into wellpar, plotpar, clrref and
// kprlv (the install's default when the working folder has none, and the same for a preset's
// file), opens the trace when the first line asks for it, and reports a failure both in the trace
// and in one line on stderr, keeping the first such line in zarnerr for the window; the program
// then goes on with the values read so far. A line that cannot be read is told by the text it could
// not read as a number, and a line that holds more numbers than it gives, as when a line is
// missing above, is named with the failure it leads to.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <climits>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zarn.h"

wellpar_t wellpar;
plotpar_t plotpar;
uint32_t clrref[6];
int32_t kprlv;
char zarnerr[256];
char zarnfrom[PATH_MAX] = "datfil/zarn.beg";
char zarnwarn[200];
int32_t kreadend;

static const char* const mainfil = "datfil/zarn.beg";
static const char* parfil = mainfil; // the file being read, as opened and as messages name it
static char shipped[PATH_MAX];       // the install's file read for one the working folder lacks
static std::string told = "\n";      // the install's files named on stderr so far, a line each

static FILE* fpin;          // the parameter stream, left open for the whole run
static char line[81];       // the current line, or an 80-character piece of a longer one
static int nread;           // count of the last formatted read
static int nclr;            // number of colour lines
static int r, g, b;         // components of the current colour line, as read
static int iclr;            // index of the current colour line
static int nlast;           // characters stored by the last wtrdfil call
static int nlf, ncol;       // line feeds read so far, characters read since the last one
static int iline, icol;     // physical line of the current piece, characters of it before the piece
static unsigned kbig;       // bit i: value i of the last scand lay beyond the int range
static char bigtext[5][24]; // those values as the file writes them
static int nrefused;        // values refused so far
static char more[100];      // the note on a line with more numbers than it gives, until a failure

// A carriage return is dropped and the byte 0x1A ends the file, as a Windows text stream reads.
int wtrdfil(FILE* stream, char* buf) {
  int i = 0;
  while (i < 80) {
    int c = getc(stream);
    if (c == '\r') continue;
    if (c == 0x1A) ungetc(c, stream); // stays the end for every later read
    if (c == EOF || c == 0x1A) {
      nlast = i;
      return -1;
    }
    buf[i++] = (char)c;
    if (c == '\n') break;
  }
  buf[i] = 0;
  nlast = i;
  return 0;
}

// Writes one stderr line, and the same into the trace when one is open: pre, the parameter file's
// name, what fmt gives, and the note on a line with more numbers than it gives when there is one;
// keeps it, without its "zarn: " and with the file named as the window names it, in zarnerr when
// it is the first.
__attribute__((format(printf, 2, 3))) static void failline(const char* pre, const char* fmt, ...) {
  char msg[400], full[PATH_MAX], win[PATH_MAX];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(msg, sizeof msg, fmt, ap);
  va_end(ap);
  if (more[0]) {
    size_t n = strlen(msg);
    snprintf(msg + n, sizeof msg - n, "; %s", more);
    more[0] = 0;
  }
  const char* name = zarnname(parfil, false, full, sizeof full);
  fprintf(stderr, "zarn: %s%s%s\n", pre, name, msg);
  trcfail("zarn: %s%s%s\n", pre, name, msg);
  if (!zarnerr[0])
    snprintf(zarnerr, sizeof zarnerr, "%s%s%s", pre, zarnname(parfil, true, win, sizeof win), msg);
}

// Writes one stderr line about the current line of the parameter file.
__attribute__((format(printf, 1, 2))) static void errline(const char* fmt, ...) {
  char msg[320];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(msg, sizeof msg, fmt, ap);
  va_end(ap);
  failline("", ":%d: %s", iline, msg);
}

// What a file that is not a regular one is, as the refusal names it.
static const char* filekind(mode_t m) {
  if (S_ISDIR(m)) return "a directory";
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISCHR(m)) return "a character device";
  if (S_ISBLK(m)) return "a block device";
  if (S_ISSOCK(m)) return "a socket";
  return "an unknown kind of file";
}

// Opens the parameter file for reading when it is a regular file; null after the message.
// NOTE: opened without blocking, so that a FIFO without a writer returns at once, and checked on
// the open descriptor, so that nothing can swap the file between the check and the read; the
// price is that a device's open is run before the device is refused.
static FILE* paropen(void) {
  int fd = open(parfil, O_RDONLY | O_NONBLOCK);
  // Only a file that is not there is taken from the install: one that cannot be read is the user's.
  // NOTE: each is named once, as a preset named on the command line is read again later.
  if (fd < 0 && errno == ENOENT && zarnshipped(parfil, shipped)) {
    char full[PATH_MAX];
    std::string line = std::string(shipped) + "\n";
    if (told.find("\n" + line) == std::string::npos) {
      fprintf(stderr, "zarn: %s does not exist; reading the installed %s\n",
              zarnname(parfil, false, full, sizeof full), shipped);
      told += line;
    }
    parfil = shipped;
    fd = open(parfil, O_RDONLY | O_NONBLOCK);
  }
  if (fd < 0) {
    failline("cannot open ", ": %s", strerror(errno));
    return nullptr;
  }
  struct stat st;
  FILE* f = nullptr;
  if (fstat(fd, &st) != 0)
    failline("cannot open ", ": %s", strerror(errno));
  else if (!S_ISREG(st.st_mode))
    failline("cannot open ", ": it is %s, not a regular file", filekind(st.st_mode));
  else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || !(f = fdopen(fd, "r")))
    failline("cannot open ", ": %s", strerror(errno));
  if (!f) close(fd);
  return f;
}

// Reads the next piece of the file into line, counting physical lines; -1 after the messages.
static int rdline(const char* tag) {
  iline = nlf + 1;
  icol = ncol;
  if (wtrdfil(fpin, line) == 0) {
    bool lf = line[nlast - 1] == '\n';
    nlf += lf;
    ncol = lf ? 0 : ncol + nlast;
    return 0;
  }
  int err = errno;
  if (tag) trcfail("%s trouble from wtrdfil\n", tag);
  if (ferror(fpin))
    errline("line cannot be read (%s)", strerror(err));
  else if (!feof(fpin))
    errline("line cannot be read (a Ctrl-Z byte, 0x1A, ends the file here)");
  else if (icol + nlast > 0)
    errline("line cannot be read (end of file before its line feed)");
  else if (iline > 1)
    errline("line cannot be read (the file ends after line %d)", iline - 1);
  else
    errline("line cannot be read (the file is empty)");
  return -1;
}

// True for the bytes that separate the numbers of a line, as sscanf skips them.
static bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Splits the current piece into its words, the texts between blanks (a NUL byte is no blank):
// their starts and lengths, at most max of them; returns how many.
static int words(int* at, int* len, int max) {
  int k = 0;
  for (int i = 0; i < nlast && k < max;) {
    if (blank(line[i])) {
      i++;
      continue;
    }
    at[k] = i;
    while (i < nlast && !blank(line[i])) i++;
    len[k] = i - at[k];
    k++;
  }
  return k;
}

// True when the n bytes at s are one number as the reads take it: an integer for whole, else
// anything strtod takes whole.
static bool isnum(const char* s, int n, bool whole) {
  char t[81];
  if (n <= 0 || n > 80 || memchr(s, 0, n)) return false;
  memcpy(t, s, n);
  t[n] = 0;
  if (whole) {
    int i = t[0] == '+' || t[0] == '-';
    if (i == n) return false;
    for (; i < n; i++)
      if (!isdigit((unsigned char)t[i])) return false;
    return true;
  }
  char* end;
  strtod(t, &end);
  return end == t + n;
}

// True when the n bytes at s hold a control byte or are no UTF-8 text.
static bool binary(const char* s, int n) {
  for (int i = 0; i < n; i++) {
    unsigned char c = (unsigned char)s[i];
    int follow = c < 0x80                ? 0
                 : c >= 0xC2 && c < 0xE0 ? 1
                 : c >= 0xE0 && c < 0xF0 ? 2
                 : c >= 0xF0 && c < 0xF5 ? 3
                                         : -1;
    if (c < 0x20 || c == 0x7F || follow < 0) return true;
    // NOTE: a character cut by the end of an 80-character piece counts as no text.
    for (; follow > 0; follow--)
      if (++i >= n || ((unsigned char)s[i] & 0xC0) != 0x80) return true;
  }
  return false;
}

// Why the word of n bytes at s is no number, when something can be said: bytes that are no text,
// a decimal comma, numbers joined by commas; empty otherwise.
static void whynot(const char* s, int n, bool whole, char* why, size_t len) {
  char t[81];
  why[0] = 0;
  memcpy(t, s, n);
  t[n] = 0;
  if (binary(s, n)) {
    snprintf(why, len, ": the file holds bytes that are not text");
    return;
  }
  if (!strchr(t, ',')) return;
  char p[81];
  for (int i = 0; i <= n; i++) p[i] = t[i] == ',' ? '.' : t[i];
  if (!whole && isnum(p, n, false)) {
    snprintf(why, len, ": decimals take a point, %s", p);
    return;
  }
  for (char *a = t, *c; a; a = c ? c + 1 : nullptr) {
    c = strchr(a, ',');
    if (!isnum(a, (int)(c ? c - a : strlen(a)), whole)) return;
  }
  snprintf(why, len, ": numbers are separated by blanks, not commas");
}

// The word of n bytes at s as a message shows it: at most 16 bytes, each one that is not a
// printable character other than a quote or a backslash as \xNN, then "..." when it goes on.
static void shown(const char* s, int n, char* out, size_t len) {
  size_t k = 0;
  for (int i = 0; i < n && i < 16 && k + 5 < len; i++) {
    unsigned char c = (unsigned char)s[i];
    if (c > 0x20 && c < 0x7F && c != '"' && c != '\\')
      out[k++] = (char)c;
    else
      k += snprintf(out + k, len - k, "\\x%02x", c);
  }
  snprintf(out + k, len - k, "%s", n > 16 ? "..." : "");
}

// The note on a piece after the first of a long line, for its messages; empty for a first piece.
static const char* piecenote(char* buf, size_t len) {
  buf[0] = 0;
  if (icol > 0)
    snprintf(buf, len, " (in the part after character %d: a line is read in pieces of 80)", icol);
  return buf;
}

// Tells the first of the n words of the current piece that is not a number (an integer for
// whole) with the value it stands for, or the count of numbers when the piece ends before; false
// when its first n words are numbers.
static bool badword(int n, const char* const* names, bool whole) {
  int at[8], len[8];
  int nw = words(at, len, 8), k = 0;
  while (k < n && k < nw && isnum(line + at[k], len[k], whole)) k++;
  if (k == n) return false;
  char piece[96];
  piecenote(piece, sizeof piece);
  if (k == nw) {
    if (nw == 0)
      errline("expected %d number%s, found a blank line%s", n, n == 1 ? "" : "s", piece);
    else
      errline("expected %d number%s, found %d%s", n, n == 1 ? "" : "s", k, piece);
    return true;
  }
  const char* w = line + at[k];
  char word[80], why[120];
  shown(w, len[k], word, sizeof word);
  whynot(w, len[k], whole, why, sizeof why);
  // A word that begins as a number does is a number mistyped; any other ends the line's numbers.
  int d = (w[0] == '+' || w[0] == '-') && len[k] > 1;
  d += w[d] == '.' && len[k] > d + 1;
  if (isdigit((unsigned char)w[d]))
    errline("\"%s\" is not a %s (%s, number %d of %d)%s%s", word,
            whole && isnum(w, len[k], false) ? "whole number" : "number", names[k], k + 1, n, why,
            piece);
  else
    errline("expected %d number%s, found %d, then \"%s\"%s%s", n, n == 1 ? "" : "s", k, word, why,
            piece);
  return true;
}

// Reports a line that gave nread values instead of the n named, in the trace and on stderr, by
// its first word that is not a number. Returns -1.
static int badcount(int n, const char* const* names, bool whole, const char* tag) {
  if (tag) trcfail("%s trouble nread= %d\n", tag, nread);
  char piece[96];
  // NOTE: n numbers that the read did not take all (it cannot happen) are told by its count.
  if (!badword(n, names, whole))
    errline("expected %d number%s, found %d%s", n, n == 1 ? "" : "s", nread,
            piecenote(piece, sizeof piece));
  return -1;
}

// After a read that took the n numbers of a line: refuses one that the read took from the start
// of a word that goes on ("1,0e-6" read as 1), and keeps the note for the next failure when the
// piece holds more than n numbers (as when a line is missing above, and this one is read in its
// place); only the first such line is kept. Words after the numbers are a comment.
static void chkwords(int n, const char* const* names, bool whole) {
  if (badword(n, names, whole)) nrefused++;
  int at[41], len[41];
  int nw = words(at, len, 41), k = 0;
  while (k < nw && isnum(line + at[k], len[k], false)) k++;
  if (k > n && !more[0])
    snprintf(more, sizeof more, "line %d holds %d numbers where %d %s read: is a line missing?",
             iline, k, n, n == 1 ? "is" : "are");
}

// sscanf for formats of "%d" and blanks, same count, but a value beyond the int range saturates;
// such values are noted in kbig and bigtext.
static int scand(const char* s, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = 0;
  kbig = 0;
  for (const char* f = fmt; *f; f++) {
    while (isspace((unsigned char)*s)) s++;
    if (*f == ' ') continue;
    f++; // the 'd' of "%d"
    if (!*s) {
      if (n == 0) n = -1;
      break;
    }
    const char* start = s;
    bool neg = *s == '-';
    if (*s == '+' || *s == '-') s++;
    if (!isdigit((unsigned char)*s)) break;
    int64_t v = 0;
    for (; isdigit((unsigned char)*s); s++)
      v = std::min(v * 10 + (*s - '0'), ((int64_t)1 << 31) + 1);
    if (v > (neg ? (int64_t)1 << 31 : (int64_t)INT32_MAX) && n < 5) {
      kbig |= 1u << n;
      snprintf(bigtext[n], sizeof bigtext[n], "%.*s", (int)std::min<long>(s - start, 20), start);
    }
    v = std::min(v, (int64_t)1 << 31);
    *va_arg(ap, int32_t*) = neg ? (int32_t)-v : (int32_t)std::min(v, (int64_t)INT32_MAX);
    n++;
  }
  va_end(ap);
  return n;
}

// Refuses a value of the current line that makes no well: a stderr line that names it, its value
// and the range it must lie in, kept for the window when it is the first failure. The reading
// goes on, and zarnbeg returns -1 at its end.
static void refuse(const char* name, const char* value, const char* range) {
  nrefused++;
  errline("%s = %s %s", name, value, range);
}

// Refuses the integer of index i of the last scand when it did not fit its 32 bits; true then.
static bool chkbig(int i, const char* name) {
  if (!(kbig >> i & 1)) return false;
  refuse(name, bigtext[i], "must fit in 32 bits: -2147483648..2147483647");
  return true;
}

// Refuses each integer of the last scand, named in turn, that did not fit its 32 bits.
static void chkbigs(const char* const* names, int n) {
  for (int i = 0; i < n; i++) chkbig(i, names[i]);
}

// Refuses an integer below lo or above hi, or one that did not fit (index i of the last scand).
static void chkint(int i, const char* name, int32_t v, int64_t lo, int64_t hi, const char* range) {
  char t[16];
  snprintf(t, sizeof t, "%d", v);
  if (!chkbig(i, name) && (v < lo || v > hi)) refuse(name, t, range);
}

// Refuses a real that is not finite, or, for kpos 1, not above 0, for kpos 2, below 0.
static void chkreal(const char* name, double v, int kpos) {
  char t[32];
  snprintf(t, sizeof t, "%g", v);
  if (!std::isfinite(v))
    refuse(name, t, "must be a finite number");
  else if (kpos == 1 && !(v > 0))
    refuse(name, t, "must be above 0");
  else if (kpos == 2 && v < 0)
    refuse(name, t, "must be 0 or more");
}

// Refuses a tol that can tell nothing of any level: one of U (uu0, line 2) or more when U is
// above 0, as every level lies between 0 and U; and one above 1e300, as the readout's uncertainty
// of dE, 2 tol rounded up, must stay a number. A tol not above 0 is chkreal's.
static void chktol(double v, double uu) {
  char t[32], range[120];
  snprintf(t, sizeof t, "%.10g", v); // enough digits to show a value just above a bound
  if (!std::isfinite(v) || !(v > 0)) return;
  if (std::isfinite(uu) && uu > 0 && v >= uu) {
    snprintf(range, sizeof range,
             "must be below U = %.10g (uu0, line 2): every level lies between 0 and U", uu);
    refuse("tol", t, range);
  } else if (v > 1e300) {
    refuse("tol", t, "must be at most 1e+300");
  }
}

// Refuses a dph of 0: a run would not move.
static void chkdph(double v) {
  if (v == 0) refuse("dph", "0", "must not be 0: a run at 0 degrees a step does not move");
}

// Notes in zarnwarn which of the six colours the file does not give (they are drawn black).
static void colornote(void) {
  static const char* const names[6] = {"potential", "even state",     "odd state",
                                       "real part", "imaginary part", "axes"};
  if (nclr >= 6) return;
  int n = nclr < 0 ? 0 : nclr;
  char win[PATH_MAX];
  int k = snprintf(zarnwarn, sizeof zarnwarn, "%s:%d: nclr = %d gives %d of the 6 colours; black:",
                   zarnname(parfil, true, win, sizeof win), iline, nclr, n);
  for (int i = n; i < 6 && k < (int)sizeof zarnwarn; i++)
    k += snprintf(zarnwarn + k, sizeof zarnwarn - k, "%s %s", i > n ? "," : "", names[i]);
}

void zarninzero(void) {
  trcclose();
  trcerr[0] = 0;
  wellpar = {};
  plotpar = {};
  memset(clrref, 0, sizeof clrref);
  kprlv = 0;
  zarnerr[0] = zarnwarn[0] = 0;
  kreadend = 0;
}

// Reads the file line by line; -1 at the first failure that ends the reading.
static int zarnread1(void);

int zarnbeg(void) {
  const char* was = parfil;
  nrefused = 0;
  zarnwarn[0] = 0;
  kreadend = zarnread1() != 0;
  if (was == mainfil) snprintf(zarnfrom, sizeof zarnfrom, "%s", parfil);
  parfil = was;
  return kreadend || nrefused ? -1 : 0;
}

int zarnbegfrom(const char* path) {
  const char* was = parfil;
  parfil = path;
  int rc = zarnbeg();
  parfil = was;
  return rc;
}

static int zarnread1(void) {
  // A stream left by an earlier call is closed first (the program calls this once, a fuzzer often).
  if (fpin) fclose(fpin);
  nlf = ncol = 0;
  zarnerr[0] = trcerr[0] = more[0] = 0;
  fpin = paropen();
  if (!fpin) return -1;

  if (rdline(nullptr) != 0) return -1;
  // The byte-order mark some editors put before UTF-8 text is no part of the first number.
  if (nlast >= 3 && memcmp(line, "\xEF\xBB\xBF", 3) == 0) {
    memmove(line, line + 3, (size_t)nlast - 2);
    nlast -= 3;
  }
  static const char* const level[1] = {"kprlv"};
  nread = scand(line, "%d", &kprlv);
  if (nread != 1) return badcount(1, level, true, nullptr);
  chkwords(1, level, true);
  chkbig(0, "kprlv");
  // NOTE: without the trace (trcopen has said why) the file is still read, every line dropped.
  if (kprlv > 5 && trcopen() == 0) {
    trcline(" ZARNBEG STARTING\n");
    trcline("ZARNBEG: starting fpout kprlv= %d\n", kprlv);
  }

  wellpar_t& w = wellpar;
  if (rdline("ZARNBEG:0") != 0) return -1;
  nread = sscanf(line, "%lf %lf %lf %lf %lf %lf %lf ", &w.uu0, &w.ww0, &w.ss0, &w.el[0], &w.eu[0],
                 &w.el[1], &w.eu[1]);
  static const char* const line2[7] = {"uu0", "ww0", "ss0", "el[0]", "eu[0]", "el[1]", "eu[1]"};
  if (nread != 7) return badcount(7, line2, false, "ZARNBEG:1");
  chkwords(7, line2, false);
  trcline("ZARNBEG:1 uu0..eu[1]= %f %f %f %f %f %f %f \n", w.uu0, w.ww0, w.ss0, w.el[0], w.eu[0],
          w.el[1], w.eu[1]);
  chkreal("uu0", w.uu0, 0);
  chkreal("ww0", w.ww0, 1);
  chkreal("ss0", w.ss0, 2);
  chkreal("el[0]", w.el[0], 0);
  chkreal("eu[0]", w.eu[0], 0);
  chkreal("el[1]", w.el[1], 0);
  chkreal("eu[1]", w.eu[1], 0);

  plotpar_t& p = plotpar;
  if (rdline("ZARNBEG:1") != 0) return -1;
  nread = sscanf(line, "%lf %lf %lf %lf ", &p.xsc, &p.yscp, &p.ysce, &p.yscp2);
  static const char* const line3[4] = {"xsc", "yscp", "ysce", "yscp2"};
  if (nread != 4) return badcount(4, line3, false, "ZARNBEG:1");
  chkwords(4, line3, false);
  trcline("ZARNBEG xsc,yscp,ysce,yscp2= %f %f %f %f \n", p.xsc, p.yscp, p.ysce, p.yscp2);
  chkreal("xsc", p.xsc, 1);
  chkreal("yscp", p.yscp, 1);
  chkreal("ysce", p.ysce, 1);
  chkreal("yscp2", p.yscp2, 1);

  if (rdline("ZARNBEG:2") != 0) return -1;
  nread = sscanf(line, "%lf %lf %lf ", &w.pi, &w.dph, &w.tol);
  static const char* const line4[3] = {"pi", "dph", "tol"};
  if (nread != 3) return badcount(3, line4, false, "ZARNBEG:2");
  chkwords(3, line4, false);
  trcline("ZARNBEG pi,dph,tol= %f %f %f \n", w.pi, w.dph, w.tol);
  chkreal("pi", w.pi, 1);
  chkreal("dph", w.dph, 0);
  chkdph(w.dph);
  chkreal("tol", w.tol, 1);
  chktol(w.tol, w.uu0);
  // dph is given in degrees a step: times the file's pi and 1/180 (0.00555..., the digits a double
  // holds) it is radians.
  w.dph = (w.pi * w.dph) * 0.005555555555555555;

  if (rdline("ZARNBEG:4") != 0) return -1;
  static const char* const line5[5] = {"ix0p", "iy0e", "iy0psi", "iy0pri", "iy0psq"};
  nread = scand(line, "%d %d %d %d %d ", &p.ix0p, &p.iy0e, &p.iy0psi, &p.iy0pri, &p.iy0psq);
  if (nread != 5) return badcount(5, line5, true, "ZARNBEG:4");
  chkwords(5, line5, true);
  trcline("ZARNBEG ix0p,iy0e,iy0psi,iy0pri,iy0psq=%d %d %d %d %d\n", p.ix0p, p.iy0e, p.iy0psi,
          p.iy0pri, p.iy0psq);
  chkbigs(line5, 5);

  if (rdline("ZARNBEG:5") != 0) return -1;
  nread = scand(line, "%d %d %d %d %d", &p.nstp, &p.boxsiz, &p.dxp, &p.nxp, &p.ndel);
  static const char* const line6[5] = {"nstp", "boxsiz", "dxp", "nxp", "ndel"};
  if (nread != 5) return badcount(5, line6, true, "ZARNBEG:5");
  chkwords(5, line6, true);
  trcline("ZARNBEG nstp,boxsiz,dxp,nxp,ndel= %d %d %d %d %d\n", p.nstp, p.boxsiz, p.dxp, p.nxp,
          p.ndel);
  chkint(0, "nstp", p.nstp, 0, INT32_MAX, "must be 0 or more");
  chkint(1, "boxsiz", p.boxsiz, 0, INT32_MAX, "must be 0 or more");
  chkint(2, "dxp", p.dxp, 1, INT32_MAX, "must be 1 or more");
  chkint(3, "nxp", p.nxp, 0, NXMAX, "must lie in 0..500 (the grid holds 500 points)");
  chkint(4, "ndel", p.ndel, 0, INT32_MAX, "must be 0 or more");

  if (rdline("ZARNBEG:6a") != 0) return -1;
  nread = scand(line, "%d ", &nclr);
  static const char* const line7[1] = {"nclr"};
  if (nread != 1) return badcount(1, line7, true, "ZARNBEG:6a");
  chkwords(1, line7, true);
  trcline("ZARNBEG nclr= %d\n", nclr);
  chkbig(0, "nclr");
  colornote();

  for (iclr = 0; iclr < nclr; iclr++) {
    if (rdline("ZARNBEG:6b") != 0) return -1;
    nread = scand(line, "%d %d %d", &r, &g, &b);
    static const char* const rgb[3] = {"r", "g", "b"};
    if (nread != 3) return badcount(3, rgb, true, "ZARNBEG:6a");
    chkwords(3, rgb, true);
    trcline("ZARNBEG iclr,r,g,b= %d %d %d %d\n", iclr, r, g, b);
    chkbigs(rgb, 3);
    if (iclr < 6)
      clrref[iclr] = (uint32_t)(r & 255) | (uint32_t)(g & 255) << 8 | (uint32_t)(b & 255) << 16;
  }
  trcline("ZARNBEG clrref= %d %d %d %d %d %d\n", (int)clrref[0], (int)clrref[1], (int)clrref[2],
          (int)clrref[3], (int)clrref[4], (int)clrref[5]);

  if (rdline("ZARNBEG:7") != 0) return -1;
  nread = scand(line, "%d", &kprlv);
  if (nread != 1) return badcount(1, level, true, "ZARNBEG:7");
  chkwords(1, level, true);
  chkbig(0, "kprlv");
  trcline("ZARNPBEG:7 start main kprlv= %d\n", kprlv);
  return 0;
}
