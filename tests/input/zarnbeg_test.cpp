// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the parameter reader: the line reader, the valid file, a table of bad files, every
// failure message, and the integer parsing against the C library's sscanf.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <regex>
#include <sstream>
#include <sys/stat.h>

#include "zarn.h"
#include "scratch.h"

namespace {

using L = std::vector<std::string>;

// The file under the source tree, read whole.
std::string source_file(const std::string& rel) {
  std::ifstream in(std::string(ZARN_SOURCE_DIR) + "/" + rel, std::ios::binary);
  EXPECT_TRUE(in.good()) << rel;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Splits text into lines that keep their line feeds.
L split(const std::string& text) {
  L v;
  for (size_t i = 0; i < text.size();) {
    size_t j = text.find('\n', i);
    j = j == std::string::npos ? text.size() : j + 1;
    v.push_back(text.substr(i, j - i));
    i = j;
  }
  return v;
}

std::string cat(const L& v) {
  std::string s;
  for (const auto& l : v) s += l;
  return s;
}

// The lines with line i replaced.
std::string with_line(L v, int i, const std::string& l) {
  v[i] = l;
  return cat(v);
}

// The line without its line feed, padded with blanks to n characters, and a line feed.
std::string pad(std::string l, size_t n) {
  l.pop_back();
  return l + std::string(n - l.size(), ' ') + "\n";
}

// A Windows colour value from its components, by their low 8 bits.
uint32_t pack(int r, int g, int b) {
  return (r & 255) + 256 * (g & 255) + 65536 * (b & 255);
}

const int valid_rgb[6][3] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 255},
                             {255, 255, 0},   {0, 255, 0}, {128, 128, 128}};

// A copy of the records the reader fills.
struct Rec {
  wellpar_t w;
  plotpar_t p;
  uint32_t c[6];
  int32_t k;
};

Rec current() {
  Rec r;
  r.w = wellpar;
  r.p = plotpar;
  std::memcpy(r.c, clrref, sizeof r.c);
  r.k = kprlv;
  return r;
}

// Every field of the records, doubles to all their digits, for a readable exact comparison.
std::string show(const Rec& r) {
  char s[2048];
  const wellpar_t& w = r.w;
  const plotpar_t& p = r.p;
  snprintf(s, sizeof s,
           "uu0 %.17g ww0 %.17g ss0 %.17g el %.17g %.17g eu %.17g %.17g\n"
           "pi %.17g dph %.17g tol %.17g uu %.17g ww %.17g ss %.17g\n"
           "xsc %.17g yscp %.17g ysce %.17g yscp2 %.17g\n"
           "ix0p %d iy0e %d iy0psi %d iy0pri %d iy0psq %d\n"
           "nstp %d boxsiz %d dxp %d nxp %d ndel %d\n"
           "clrref %u %u %u %u %u %u kprlv %d\n",
           w.uu0, w.ww0, w.ss0, w.el[0], w.el[1], w.eu[0], w.eu[1], w.pi, w.dph, w.tol, w.uu, w.ww,
           w.ss, p.xsc, p.yscp, p.ysce, p.yscp2, p.ix0p, p.iy0e, p.iy0psi, p.iy0pri, p.iy0psq,
           p.nstp, p.boxsiz, p.dxp, p.nxp, p.ndel, r.c[0], r.c[1], r.c[2], r.c[3], r.c[4], r.c[5],
           r.k);
  return s;
}

// The records once the first n lines of the valid file have been read and parsed.
Rec valid_upto(int n) {
  Rec r{};
  if (n >= 1) r.k = 7;
  if (n >= 2) {
    r.w.uu0 = 10.0, r.w.ww0 = 1.0, r.w.ss0 = 0.2;
    r.w.el[0] = 1.5, r.w.eu[0] = 2.0, r.w.el[1] = 2.0, r.w.eu[1] = 2.5;
  }
  if (n >= 3) r.p.xsc = 150.0, r.p.yscp = 6.0, r.p.ysce = 60.0, r.p.yscp2 = 100.0;
  if (n >= 4) r.w.pi = 3.14159265, r.w.dph = 0.08726646249999999, r.w.tol = 1.0e-6;
  if (n >= 5) r.p.ix0p = 400, r.p.iy0e = 110, r.p.iy0psi = 250, r.p.iy0pri = 250, r.p.iy0psq = 580;
  if (n >= 6) r.p.nstp = 200, r.p.boxsiz = 5, r.p.dxp = 2, r.p.nxp = 180, r.p.ndel = 10;
  for (int i = 0; i < 6 && i < n - 7; i++)
    r.c[i] = pack(valid_rgb[i][0], valid_rgb[i][1], valid_rgb[i][2]);
  return r;
}

// The colour summary line of the trace.
std::string clrsum(const uint32_t* c) {
  char s[128];
  snprintf(s, sizeof s, "ZARNBEG clrref= %d %d %d %d %d %d", (int)c[0], (int)c[1], (int)c[2],
           (int)c[3], (int)c[4], (int)c[5]);
  return s;
}

// The lines of the valid file, with their line feeds.
L valid_lines() {
  return split(source_file("tests/data/valid.beg"));
}

// The whole trace of the valid file, without line feeds: the 14 given lines, the colour summary
// and the closing line.
L valid_trace() {
  L t = split(source_file("tests/data/valid.out"));
  for (auto& l : t) l.pop_back();
  EXPECT_EQ(t.size(), 14u);
  t.push_back(clrsum(valid_upto(14).c));
  t.push_back("ZARNPBEG:7 start main kprlv= 7");
  return t;
}

void reset_records() {
  wellpar = {};
  plotpar = {};
  std::memset(clrref, 0, sizeof clrref);
  kprlv = 0;
}

class Reader : public Scratch {
protected:
  void SetUp() override {
    Scratch::SetUp();
    reset_records();
  }
  void TearDown() override {
    trcclose();
    Scratch::TearDown();
  }
  // Runs the reader with stderr captured into err.
  int run(std::string& err) {
    testing::internal::CaptureStderr();
    int ret = zarnbeg();
    err = testing::internal::GetCapturedStderr();
    return ret;
  }
};

// --- the line reader ---

const char* const EOFREAD = "<-1>";

struct ReadCase {
  const char* name;
  std::string bytes;
  L reads; // what each call stores, EOFREAD for a call that returns -1
};

TEST(Wtrdfil, PiecesCarriageReturnsAndEndOfFile) {
  const std::string a79(79, 'a'), a80(80, 'a');
  const ReadCase cases[] = {
      {"two lines", "abc\nd\n", {"abc\n", "d\n", EOFREAD}},
      {"79 characters", a79 + "\n", {a79 + "\n", EOFREAD}},
      {"80 characters", a80 + "\n", {a80, "\n", EOFREAD}},
      {"85 characters", a80 + "bcdef\n", {a80, "bcdef\n", EOFREAD}},
      {"165 characters", a80 + a80 + "bcdef\n", {a80, a80, "bcdef\n", EOFREAD}},
      {"CR LF and lone CR", "a\r\nb\r\r\nc\rd\n", {"a\n", "b\n", "cd\n", EOFREAD}},
      {"CRs do not count", std::string(100, '\r') + a79 + "\r\n", {a79 + "\n", EOFREAD}},
      {"0xFF and NUL are ordinary",
       std::string("\xff\xfe\0z\n", 5),
       {std::string("\xff\xfe\0z\n", 5)}},
      {"0x1A ends the file for good", "ab\x1a\ncd\n", {EOFREAD, EOFREAD}},
      {"0x1A at a line start", "ab\n\x1a", {"ab\n", EOFREAD}},
      {"no final line feed", "ab\ncd", {"ab\n", EOFREAD}},
      {"empty", "", {EOFREAD, EOFREAD}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FILE* f = fmemopen((void*)c.bytes.data(), c.bytes.size(), "r");
    if (c.bytes.empty()) f = fopen("/dev/null", "r");
    ASSERT_NE(f, nullptr);
    for (const auto& want : c.reads) {
      char buf[81];
      std::memset(buf, '#', sizeof buf);
      int ret = wtrdfil(f, buf);
      if (want == EOFREAD) {
        EXPECT_EQ(ret, -1);
        continue;
      }
      ASSERT_EQ(ret, 0);
      EXPECT_EQ(std::string(buf, want.size()), want);
      EXPECT_EQ(buf[want.size()], '\0');
    }
    fclose(f);
  }
}

// --- the valid file ---

TEST_F(Reader, ValidFile) {
  write_params(source_file("tests/data/valid.beg"));
  std::string err;
  EXPECT_EQ(run(err), 0);
  EXPECT_EQ(err, "");

  EXPECT_EQ(wellpar.uu0, 10.0);
  EXPECT_EQ(wellpar.ww0, 1.0);
  EXPECT_EQ(wellpar.ss0, 0.2);
  EXPECT_EQ(wellpar.el[0], 1.5);
  EXPECT_EQ(wellpar.eu[0], 2.0);
  EXPECT_EQ(wellpar.el[1], 2.0);
  EXPECT_EQ(wellpar.eu[1], 2.5);
  EXPECT_EQ(wellpar.pi, 3.14159265);
  EXPECT_EQ(wellpar.dph, 0.08726646249999999); // exact: (pi * 5) * 0.005555555555555555
  EXPECT_EQ(wellpar.tol, 1.0e-6);
  EXPECT_EQ(plotpar.xsc, 150.0);
  EXPECT_EQ(plotpar.yscp, 6.0);
  EXPECT_EQ(plotpar.ysce, 60.0);
  EXPECT_EQ(plotpar.yscp2, 100.0);
  EXPECT_EQ(plotpar.ix0p, 400);
  EXPECT_EQ(plotpar.iy0e, 110);
  EXPECT_EQ(plotpar.iy0psi, 250);
  EXPECT_EQ(plotpar.iy0pri, 250);
  EXPECT_EQ(plotpar.iy0psq, 580);
  EXPECT_EQ(plotpar.nstp, 200);
  EXPECT_EQ(plotpar.boxsiz, 5);
  EXPECT_EQ(plotpar.dxp, 2);
  EXPECT_EQ(plotpar.nxp, 180);
  EXPECT_EQ(plotpar.ndel, 10);
  const uint32_t colours[6] = {0xFFFFFF, 0x0000FF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0x808080};
  for (int i = 0; i < 6; i++) EXPECT_EQ(clrref[i], colours[i]) << "colour " << i;
  EXPECT_EQ(kprlv, 7);
  EXPECT_EQ(wellpar.uu + wellpar.ww + wellpar.ss, 0.0); // the working shape is not the reader's
  EXPECT_NE(fpout, nullptr);                            // open until the shutdown closes it

  // Every line is in the file already (unbuffered), before the trace is closed.
  L want = valid_trace();
  EXPECT_EQ(read_lines("zarn.out"), want);
  std::ifstream in("zarn.out", std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  std::string wantbytes;
  for (const auto& l : want) wantbytes += l + "\n";
  EXPECT_EQ(bytes, wantbytes);
  EXPECT_EQ(want[2].back(), ' '); // the summaries of lines 2 to 4 end with a blank
  EXPECT_EQ(want[0][0], ' ');
}

// A file saved with the byte-order mark of UTF-8 reads as without it.
TEST_F(Reader, AByteOrderMarkIsSkipped) {
  write_params("\xEF\xBB\xBF" + source_file("tests/data/valid.beg"));
  std::string err;
  EXPECT_EQ(run(err), 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(show(current()), show(valid_upto(14)));
  EXPECT_EQ(read_lines("zarn.out"), valid_trace());
  // Only at the start of the file.
  write_params(with_line(valid_lines(), 1, "\xEF\xBB\xBF" + valid_lines()[1]));
  EXPECT_EQ(run(err), -1);
  EXPECT_EQ(err,
            "zarn: datfil/zarn.beg:2: expected 7 numbers, found 0, then \"\\xef\\xbb\\xbf10.0\"\n");
}

// Open file descriptors of this process.
long open_fds() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

TEST_F(Reader, ReadingAgainClosesTheEarlierStream) {
  write_params(with_line(valid_lines(), 0, "0\n"));
  std::string err;
  ASSERT_EQ(run(err), 0);
  long fds = open_fds();
  for (int i = 0; i < 3; i++) ASSERT_EQ(run(err), 0);
  EXPECT_EQ(open_fds(), fds);
}

// --- bad files, one per row ---

enum Setup { PLAIN, NODIR, OLDOUT, OUTDIR, FULLOUT, PARFIFO, PARDIR, PARDEV };

struct Row {
  const char* name;
  std::string (*file)(L v); // datfil/zarn.beg made from the valid lines; null: no file
  Setup setup;              // NODIR: no datfil, OLDOUT: an earlier zarn.out, OUTDIR: a directory,
                            // FULLOUT: a link to /dev/full; PARFIFO, PARDIR, PARDEV: the
                            // parameter file a FIFO, a directory, a link to /dev/null
  int ret;
  Rec (*rec)();    // the records afterwards
  L (*trace)(L t); // zarn.out made from the valid trace; null: not written (an earlier one kept)
  const char* err; // all that stderr receives
};

// The trace without the lines of the reader's failures, which repeat its stderr lines.
L plain(L t) {
  std::erase_if(t, [](const std::string& l) { return l.starts_with("zarn: "); });
  return t;
}

L cut(L t, size_t n, L more) {
  t.resize(n);
  t.insert(t.end(), more.begin(), more.end());
  return t;
}

const char* const NOFILE = "zarn: cannot open datfil/zarn.beg: No such file or directory\n";

const Row rows[] = {
    {"missing_directory", nullptr, NODIR, -1, [] { return valid_upto(0); }, nullptr, NOFILE},
    {"missing_file", nullptr, PLAIN, -1, [] { return valid_upto(0); }, nullptr, NOFILE},
    {"empty_file", [](L) { return std::string(); }, OLDOUT, -1, [] { return valid_upto(0); },
     nullptr, "zarn: datfil/zarn.beg:1: line cannot be read (the file is empty)\n"},
    {"line1_not_a_number", [](L v) { return with_line(v, 0, "x7\n"); }, PLAIN, -1,
     [] { return valid_upto(0); }, nullptr,
     "zarn: datfil/zarn.beg:1: expected 1 number, found 0, then \"x7\"\n"},
    {"last_line_without_line_feed", [](L v) { return with_line(v, 13, "9"); }, PLAIN, -1,
     [] { return valid_upto(13); },
     [](L t) { return cut(t, 15, {"ZARNBEG:7 trouble from wtrdfil"}); },
     "zarn: datfil/zarn.beg:14: line cannot be read (end of file before its line feed)\n"},
    {"six_numbers_on_line2",
     [](L v) { return with_line(v, 1, "10.0 1.0 0.2 1.5 2.0 2.0     six only\n"); }, PLAIN, -1,
     [] {
       Rec r = valid_upto(2);
       r.w.eu[1] = 0;
       return r;
     },
     [](L t) { return cut(t, 2, {"ZARNBEG:1 trouble nread= 6"}); },
     "zarn: datfil/zarn.beg:2: expected 7 numbers, found 6, then \"six\"\n"},
    {"blank_line3", [](L v) { return with_line(v, 2, " \t  \n"); }, PLAIN, -1,
     [] { return valid_upto(2); }, [](L t) { return cut(t, 3, {"ZARNBEG:1 trouble nread= -1"}); },
     "zarn: datfil/zarn.beg:3: expected 4 numbers, found a blank line\n"},
    {"point_in_line5", [](L v) { return with_line(v, 4, "400.0 110 250 250 580\n"); }, PLAIN, -1,
     [] {
       Rec r = valid_upto(4);
       r.p.ix0p = 400;
       return r;
     },
     [](L t) { return cut(t, 5, {"ZARNBEG:4 trouble nread= 1"}); },
     "zarn: datfil/zarn.beg:5: \"400.0\" is not a whole number (ix0p, number 1 of 5)\n"},
    {"nclr_0",
     [](L v) {
       v[6] = "0   nclr\n";
       v[7] = "8\n";
       return cat(v);
     },
     PLAIN, 0,
     [] {
       Rec r = valid_upto(7);
       r.k = 8;
       return r;
     },
     [](L t) {
       return cut(
           t, 7,
           {"ZARNBEG nclr= 0", "ZARNBEG clrref= 0 0 0 0 0 0", "ZARNPBEG:7 start main kprlv= 8"});
     },
     ""},
    {"nclr_3",
     [](L v) {
       v[6] = "3\n";
       v[10] = "8\n";
       return cat(v);
     },
     PLAIN, 0,
     [] {
       Rec r = valid_upto(10);
       r.k = 8;
       return r;
     },
     [](L t) {
       return cut(t, 7,
                  {"ZARNBEG nclr= 3", t[8], t[9], t[10], clrsum(valid_upto(10).c),
                   "ZARNPBEG:7 start main kprlv= 8"});
     },
     ""},
    {"nclr_8",
     [](L v) {
       v[6] = "8\n";
       v.insert(v.begin() + 13, {"1 2 3\n", "4 5 6 seventh and eighth\n"});
       return cat(v);
     },
     PLAIN, 0, [] { return valid_upto(14); },
     [](L t) {
       L x = cut(t, 7, {"ZARNBEG nclr= 8", t[8], t[9], t[10], t[11], t[12], t[13]});
       return cut(x, x.size(),
                  {"ZARNBEG iclr,r,g,b= 6 1 2 3", "ZARNBEG iclr,r,g,b= 7 4 5 6", t[14], t[15]});
     },
     ""},
    {"colour_300_0_minus1", [](L v) { return with_line(v, 7, "300 0 -1\n"); }, PLAIN, 0,
     [] {
       Rec r = valid_upto(14);
       r.c[0] = 44 + 65536 * 255;
       return r;
     },
     [](L t) {
       t[8] = "ZARNBEG iclr,r,g,b= 0 300 0 -1";
       Rec r = valid_upto(14);
       r.c[0] = 44 + 65536 * 255;
       t[14] = clrsum(r.c);
       return t;
     },
     ""},
    {"line_of_85_characters_ends_in_the_next_line",
     [](L v) {
       v[5] = pad(v[5], 85); // its last 5 characters serve as line 7
       v[5][83] = '6';
       v.erase(v.begin() + 6);
       return cat(v);
     },
     PLAIN, 0, [] { return valid_upto(14); }, [](L t) { return t; }, ""},
    {"line_of_79_characters", [](L v) { return with_line(v, 1, pad(v[1], 79)); }, PLAIN, 0,
     [] { return valid_upto(14); }, [](L t) { return t; }, ""},
    {"line_of_80_characters", [](L v) { return with_line(v, 1, pad(v[1], 80)); }, PLAIN, -1,
     [] { return valid_upto(2); }, [](L t) { return cut(t, 3, {"ZARNBEG:1 trouble nread= -1"}); },
     "zarn: datfil/zarn.beg:2: expected 4 numbers, found a blank line (in the part after "
     "character 80: a line is read in pieces of 80)\n"},
    {"cr_lf_line_ends",
     [](L v) {
       v[1] = pad(v[1], 79); // 79 characters and a CR still make one read
       for (auto& l : v) l.insert(l.size() - 1, "\r");
       return cat(v);
     },
     PLAIN, 0, [] { return valid_upto(14); }, [](L t) { return t; }, ""},
    {"ctrl_z_in_line5",
     [](L v) {
       v[3] = "3.14159265 5.0 1.0e-6   \xff label\n";
       v[4] = "400 110\x1a 250 250 580\n";
       return cat(v);
     },
     PLAIN, -1, [] { return valid_upto(4); },
     [](L t) { return cut(t, 5, {"ZARNBEG:4 trouble from wtrdfil"}); },
     "zarn: datfil/zarn.beg:5: line cannot be read (a Ctrl-Z byte, 0x1A, ends the file here)\n"},
    {"levels_5_then_9",
     [](L v) {
       v[0] = "5\n";
       v[13] = "9\n";
       return cat(v);
     },
     OLDOUT, 0,
     [] {
       Rec r = valid_upto(14);
       r.k = 9;
       return r;
     },
     nullptr, ""},
    {"levels_6_then_0",
     [](L v) {
       v[0] = "  6 two blanks and a label\n";
       v[13] = "0\n";
       return cat(v);
     },
     OLDOUT, 0,
     [] {
       Rec r = valid_upto(14);
       r.k = 0;
       return r;
     },
     [](L t) {
       t[1] = "ZARNBEG: starting fpout kprlv= 6";
       return cut(t, 15, {});
     },
     ""},
    {"zarn_out_cannot_be_created", [](L v) { return cat(v); }, OUTDIR, 0,
     [] { return valid_upto(14); }, nullptr, "zarn: cannot create zarn.out: Is a directory\n"},
    {"zarn_out_cannot_be_created_and_line3_bad", [](L v) { return with_line(v, 2, "150.0 6.0\n"); },
     OUTDIR, -1,
     [] {
       Rec r = valid_upto(2);
       r.p.xsc = 150.0, r.p.yscp = 6.0;
       return r;
     },
     nullptr,
     "zarn: cannot create zarn.out: Is a directory\n"
     "zarn: datfil/zarn.beg:3: expected 4 numbers, found 2\n"},
    {"zarn_out_on_a_full_disk", [](L v) { return cat(v); }, FULLOUT, 0,
     [] { return valid_upto(14); }, nullptr,
     "zarn: cannot write zarn.out: No space left on device; the trace stops here\n"},
    {"parameter_file_is_a_fifo", nullptr, PARFIFO, -1, [] { return valid_upto(0); }, nullptr,
     "zarn: cannot open datfil/zarn.beg: it is a FIFO, not a regular file\n"},
    {"parameter_file_is_a_directory", nullptr, PARDIR, -1, [] { return valid_upto(0); }, nullptr,
     "zarn: cannot open datfil/zarn.beg: it is a directory, not a regular file\n"},
    {"parameter_file_is_a_device", nullptr, PARDEV, -1, [] { return valid_upto(0); }, nullptr,
     "zarn: cannot open datfil/zarn.beg: it is a character device, not a regular file\n"},
    // Refused, each with its line and range, and read on: the trace shows them saturated.
    {"integers_beyond_range",
     [](L v) { return with_line(v, 5, "99999999999 -99999999999 +2 180 10\n"); }, PLAIN, -1,
     [] {
       Rec r = valid_upto(14);
       r.p.nstp = INT32_MAX, r.p.boxsiz = INT32_MIN;
       return r;
     },
     [](L t) {
       t[6] = "ZARNBEG nstp,boxsiz,dxp,nxp,ndel= 2147483647 -2147483648 2 180 10";
       return t;
     },
     "zarn: datfil/zarn.beg:6: nstp = 99999999999 must fit in 32 bits: -2147483648..2147483647\n"
     "zarn: datfil/zarn.beg:6: boxsiz = -99999999999 must fit in 32 bits: "
     "-2147483648..2147483647\n"},
    {"dph_180", [](L v) { return with_line(v, 3, "3.14159265 180 1.0e-6\n"); }, PLAIN, 0,
     [] {
       Rec r = valid_upto(14);
       r.w.dph = 3.1415926499999998;
       return r;
     },
     [](L t) {
       t[4] = "ZARNBEG pi,dph,tol= 3.141593 180.000000 0.000001 ";
       return t;
     },
     ""},
    {"dph_90", [](L v) { return with_line(v, 3, "3.14159265 90 1.0e-6\n"); }, PLAIN, 0,
     [] {
       Rec r = valid_upto(14);
       r.w.dph = 1.5707963249999999;
       return r;
     },
     [](L t) {
       t[4] = "ZARNBEG pi,dph,tol= 3.141593 90.000000 0.000001 ";
       return t;
     },
     ""},
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

class BadFile : public Reader, public testing::WithParamInterface<Row> {};

TEST_P(BadFile, ValuesTraceAndStderr) {
  const Row& row = GetParam();
  if (row.setup != NODIR) std::filesystem::create_directories("datfil");
  if (row.file) write_params(row.file(valid_lines()));
  if (row.setup == OLDOUT) std::ofstream("zarn.out") << "old trace\n";
  if (row.setup == OUTDIR) std::filesystem::create_directory("zarn.out");
  if (row.setup == FULLOUT) std::filesystem::create_symlink("/dev/full", "zarn.out");
  if (row.setup == PARFIFO) {
    ASSERT_EQ(mkfifo("datfil/zarn.beg", 0644), 0);
  }
  if (row.setup == PARDIR) std::filesystem::create_directory("datfil/zarn.beg");
  if (row.setup == PARDEV) std::filesystem::create_symlink("/dev/null", "datfil/zarn.beg");

  // A reader that blocks (on a FIFO without a writer) ends the test program instead of the suite.
  alarm(20);
  std::string err;
  EXPECT_EQ(run(err), row.ret);
  alarm(0);
  EXPECT_EQ(err, row.err);
  // What the window shows: the stderr line about the trace apart, the reader's first one.
  bool trc = row.setup == OUTDIR || row.setup == FULLOUT;
  L lines = split(row.err);
  for (auto& l : lines) l = l.substr(6, l.size() - 7); // without "zarn: " and the line feed
  lines.resize(2);
  EXPECT_EQ(std::string(trcerr), trc ? lines[0] : "");
  EXPECT_EQ(std::string(zarnerr), trc ? lines[1] : lines[0]);
  EXPECT_EQ(show(current()), show(row.rec()));
  EXPECT_EQ(fpout != nullptr, row.trace != nullptr);
  if (row.trace) {
    L t = read_lines("zarn.out");
    EXPECT_EQ(plain(t), row.trace(valid_trace()));
    L failures = split(row.err);
    for (auto& l : failures) l.pop_back();
    std::erase_if(t, [](const std::string& l) { return !l.starts_with("zarn: "); });
    EXPECT_EQ(t, failures) << "the trace repeats every failure";
  } else if (row.setup == OLDOUT) {
    EXPECT_EQ(read_lines("zarn.out"), L{"old trace"});
  } else if (!trc) {
    EXPECT_FALSE(std::filesystem::exists("zarn.out"));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, BadFile, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<Row>& p) { return p.param.name; });

TEST_F(Reader, AReadThatSucceedsForgetsTheFailuresOfTheLastOne) {
  std::filesystem::create_directory("zarn.out");
  write_params(with_line(valid_lines(), 2, "150.0 6.0\n"));
  std::string err;
  ASSERT_EQ(run(err), -1);
  ASSERT_NE(zarnerr[0], 0);
  ASSERT_NE(trcerr[0], 0);
  std::filesystem::remove("zarn.out");
  write_params(source_file("tests/data/valid.beg"));
  EXPECT_EQ(run(err), 0);
  EXPECT_EQ(err, "");
  EXPECT_STREQ(zarnerr, "");
  EXPECT_STREQ(trcerr, "");
  EXPECT_NE(fpout, nullptr);
}

// --- every failure message of a line after the first ---

TEST_F(Reader, EachLineMissingOrNotANumber) {
  // For lines 2 to 14 of the valid file: the read message, the count message, the count of
  // numbers the line holds.
  struct Msg {
    const char* unread;
    const char* badcount;
    int n;
  };
  const Msg msgs[] = {
      {"ZARNBEG:0 trouble from wtrdfil", "ZARNBEG:1 trouble nread= 0", 7},
      {"ZARNBEG:1 trouble from wtrdfil", "ZARNBEG:1 trouble nread= 0", 4},
      {"ZARNBEG:2 trouble from wtrdfil", "ZARNBEG:2 trouble nread= 0", 3},
      {"ZARNBEG:4 trouble from wtrdfil", "ZARNBEG:4 trouble nread= 0", 5},
      {"ZARNBEG:5 trouble from wtrdfil", "ZARNBEG:5 trouble nread= 0", 5},
      {"ZARNBEG:6a trouble from wtrdfil", "ZARNBEG:6a trouble nread= 0", 1},
      {"ZARNBEG:6b trouble from wtrdfil", "ZARNBEG:6a trouble nread= 0", 3},
      {"ZARNBEG:6b trouble from wtrdfil", "ZARNBEG:6a trouble nread= 0", 3},
      {"ZARNBEG:6b trouble from wtrdfil", "ZARNBEG:6a trouble nread= 0", 3},
      {"ZARNBEG:6b trouble from wtrdfil", "ZARNBEG:6a trouble nread= 0", 3},
      {"ZARNBEG:6b trouble from wtrdfil", "ZARNBEG:6a trouble nread= 0", 3},
      {"ZARNBEG:6b trouble from wtrdfil", "ZARNBEG:6a trouble nread= 0", 3},
      {"ZARNBEG:7 trouble from wtrdfil", "ZARNBEG:7 trouble nread= 0", 1},
  };
  const L v = valid_lines(), t = valid_trace();
  for (int k = 2; k <= 14; k++) {
    const Msg& m = msgs[k - 2];
    size_t before = k < 14 ? k : 15; // trace lines of the lines before k
    for (bool missing : {true, false}) {
      SCOPED_TRACE("line " + std::to_string(k) + (missing ? " missing" : " not a number"));
      L f(v.begin(), v.begin() + k - 1);
      if (!missing) f.push_back("x 1 2 3\n");
      write_params(cat(f));
      reset_records();
      std::string err;
      EXPECT_EQ(run(err), -1);
      char want[200];
      if (missing)
        snprintf(want, sizeof want,
                 "zarn: datfil/zarn.beg:%d: line cannot be read (the file ends after line %d)\n", k,
                 k - 1);
      else
        snprintf(want, sizeof want,
                 "zarn: datfil/zarn.beg:%d: expected %d number%s, found 0, then \"x\"\n", k, m.n,
                 m.n == 1 ? "" : "s");
      EXPECT_EQ(err, want);
      EXPECT_EQ(
          read_lines("zarn.out"),
          cut(t, before, {missing ? m.unread : m.badcount, std::string(want, strlen(want) - 1)}));
      EXPECT_EQ(show(current()), show(valid_upto(k - 1)));
      trcclose();
    }
  }
}

// --- integers are read as sscanf reads them ---

TEST_F(Reader, IntegersAsSscanfReadsThem) {
  const std::string texts[] = {
      "1 2 3 4 5",
      "  +1\t-2\v3\f4 5 tail",
      "1 2 3",
      "1,2,3,4,5",
      "- 1 2 3 4",
      "+",
      "-",
      "1 2 3 4 -5x",
      "1 2 3 4 +",
      "0x10 1 2 3 4",
      "007 -0 +08 2147483647 -2147483648",
      "abc",
      "   ",
      std::string("\0 1 2 3 4 5", 11),
      std::string("1 2\0 3 4 5", 10),
  };
  const L v = valid_lines();
  for (const auto& text : texts) {
    SCOPED_TRACE("line 5 = \"" + text + "\"");
    write_params(with_line(v, 4, text + "\n"));
    reset_records();
    plotpar.ix0p = plotpar.iy0e = plotpar.iy0psi = plotpar.iy0pri = plotpar.iy0psq = -99;
    int want[5] = {-99, -99, -99, -99, -99};
    int n = sscanf((text + "\n").c_str(), "%d %d %d %d %d ", &want[0], &want[1], &want[2], &want[3],
                   &want[4]);
    // Accepted when its first five words are integers; a word that goes on after the digits
    // sscanf took ("-5x") is refused, its value kept.
    std::istringstream in(text);
    std::string word;
    bool whole = true;
    for (int i = 0; i < 5 && whole; i++)
      whole = in >> word && std::regex_match(word, std::regex("[+-]?[0-9]+"));
    std::string err;
    EXPECT_EQ(run(err), n == 5 && whole ? 0 : -1);
    const int got[5] = {plotpar.ix0p, plotpar.iy0e, plotpar.iy0psi, plotpar.iy0pri, plotpar.iy0psq};
    for (int i = 0; i < 5; i++) EXPECT_EQ(got[i], want[i]) << "value " << i;
    if (n != 5) {
      EXPECT_EQ(plain(read_lines("zarn.out")).back(),
                "ZARNBEG:4 trouble nread= " + std::to_string(n));
    }
    trcclose();
  }
}

} // namespace

namespace {

// --- values that make no well are refused, and the reading goes on ---

// One line of the valid file changed: the stderr line it must give (empty: accepted).
struct Refusal {
  int line; // 1 to 14
  const char* text;
  const char* err;
  const char* line2 = nullptr; // line 2 as well, when given
};

const Refusal refusals[] = {
    {2, "nan 1.0 0.2 1.5 2.0 2.0 2.5", "2: uu0 = nan must be a finite number"},
    {2, "10.0 -1 0.2 1.5 2.0 2.0 2.5", "2: ww0 = -1 must be above 0"},
    {2, "10.0 0 0.2 1.5 2.0 2.0 2.5", "2: ww0 = 0 must be above 0"},
    {2, "10.0 1.0 -0.5 1.5 2.0 2.0 2.5", "2: ss0 = -0.5 must be 0 or more"},
    {2, "10.0 1.0 0.2 1.5 2.0 inf 2.5", "2: el[1] = inf must be a finite number"},
    {3, "0 6.0 60.0 100.0", "3: xsc = 0 must be above 0"},
    {3, "150.0 6.0 60.0 -45", "3: yscp2 = -45 must be above 0"},
    {4, "3.14159265 5.0 0", "4: tol = 0 must be above 0"},
    {4, "3.14159265 5.0 -1.0e-6", "4: tol = -1e-06 must be above 0"},
    {4, "inf 5.0 1.0e-6", "4: pi = inf must be a finite number"},
    {4, "0 5.0 1.0e-6", "4: pi = 0 must be above 0"},
    {4, "-3.14159265 5.0 1.0e-6", "4: pi = -3.14159 must be above 0"},
    // A tol of U or more tells nothing of any level, which lies between 0 and U.
    {4, "3.14159265 5.0 1e300",
     "4: tol = 1e+300 must be below U = 10 (uu0, line 2): every level lies between 0 and U"},
    {4, "3.14159265 5.0 10.0",
     "4: tol = 10 must be below U = 10 (uu0, line 2): every level lies between 0 and U"},
    {4, "3.14159265 5.0 2.5e-7",
     "4: tol = 2.5e-07 must be below U = 2.5e-07 (uu0, line 2): every level lies between 0 and "
     "U",
     "2.5e-7 1.0 0.2 1.5 2.0 2.0 2.5"},
    // Without a U above 0 there is no level; a tol above 1e300 is still no number for dE's range.
    {4, "3.14159265 5.0 1e308", "4: tol = 1e+308 must be at most 1e+300",
     "-3 1.0 0.2 1.5 2.0 2.0 2.5"},
    {4, "3.14159265 5.0 1.0000001e300", "4: tol = 1.0000001e+300 must be at most 1e+300",
     "0 1.0 0.2 1.5 2.0 2.0 2.5"},
    {4, "3.14159265 0 1.0e-6", "4: dph = 0 must not be 0: a run at 0 degrees a step does not move"},
    {4, "3.14159265 -0.0 1.0e-6",
     "4: dph = 0 must not be 0: a run at 0 degrees a step does not move"},
    {5, "400 3000000000 250 250 580",
     "5: iy0e = 3000000000 must fit in 32 bits: "
     "-2147483648..2147483647"},
    {6, "200 5 0 180 10", "6: dxp = 0 must be 1 or more"},
    {6, "200 5 2 100000 10", "6: nxp = 100000 must lie in 0..500 (the grid holds 500 points)"},
    {6, "200 5 2 -1 10", "6: nxp = -1 must lie in 0..500 (the grid holds 500 points)"},
    {6, "200 5 2 501 10", "6: nxp = 501 must lie in 0..500 (the grid holds 500 points)"},
    {5, "2147483648 0 0 0 0", "5: ix0p = 2147483648 must fit in 32 bits: -2147483648..2147483647"},
    {5, "0 0 0 0 -2147483649",
     "5: iy0psq = -2147483649 must fit in 32 bits: -2147483648..2147483647"},
    {6, "-5 5 2 180 10", "6: nstp = -5 must be 0 or more"},
    {6, "99999999999999 5 2 180 10",
     "6: nstp = 99999999999999 must fit in 32 bits: "
     "-2147483648..2147483647"},
    {6, "200 -1 2 180 10", "6: boxsiz = -1 must be 0 or more"},
    {6, "200 5 2 180 -2", "6: ndel = -2 must be 0 or more"},
    {8, "255 255 4294967551", "8: b = 4294967551 must fit in 32 bits: -2147483648..2147483647"},
    {1, "99999999999", "1: kprlv = 99999999999 must fit in 32 bits: -2147483648..2147483647"},
    // What the program documents stays accepted: U <= 0, intervals of any kind, s = 0, an empty
    // or a full grid, colours taken modulo 256, the int range's ends.
    {2, "-3 1.0 0.2 1.5 2.0 2.0 2.5", ""},
    {4, "3.14159265 5.0 1", ""}, // coarse, but it brackets the levels of U = 10
    {4, "3.14159265 5.0 9.99", ""},
    {4, "3.14159265 5.0 1e300", "", "-3 1.0 0.2 1.5 2.0 2.0 2.5"},
    {4, "3.14159265 -5.0 1.0e-6", ""}, // the phase turns the other way: the same density
    {4, "1e-300 5.0 1.0e-6", ""},
    {2, "10.0 1.0 0 2.0 1.5 -2.5 20", ""},
    {6, "0 0 2 0 0", ""},
    {6, "200 5 2 500 10", ""},
    {8, "300 0 -1", ""},
    {5, "-2147483648 2147483647 0 0 0", ""},
};

TEST_F(Reader, ValuesThatMakeNoWellAreRefused) {
  for (const Refusal& x : refusals) {
    SCOPED_TRACE(std::to_string(x.line) + ": " + x.text +
                 (x.line2 ? std::string(" / ") + x.line2 : ""));
    L v = valid_lines();
    if (x.line2) v[1] = std::string(x.line2) + "\n";
    write_params(with_line(v, x.line - 1, std::string(x.text) + "  label\n"));
    reset_records();
    std::string err;
    int ret = run(err);
    std::string want = x.err[0] ? std::string("datfil/zarn.beg:") + x.err : "";
    EXPECT_EQ(err, x.err[0] ? "zarn: " + want + "\n" : "");
    EXPECT_EQ(ret, x.err[0] ? -1 : 0);
    EXPECT_EQ(std::string(zarnerr), want);
    EXPECT_EQ(kreadend, 0) << "the reading goes on after a refusal";
    EXPECT_EQ(kprlv, 7) << "the last line is read";
    L t = read_lines("zarn.out");
    EXPECT_EQ(plain(t).size(), 16u) << "the trace is that of a whole file";
    // The refusal follows its line's trace line, once the trace is open after line 1.
    if (x.err[0] && x.line > 1) {
      ASSERT_EQ(t.size(), 17u);
      EXPECT_EQ(t[x.line + 1], "zarn: " + want);
    } else {
      EXPECT_EQ(t.size(), 16u);
    }
    trcclose();
  }
}

// A failure that ends the reading says so, for the window's second line.
TEST_F(Reader, AFailureThatEndsTheReadingIsKnown) {
  write_params(with_line(valid_lines(), 2, "150.0 6.0\n"));
  std::string err;
  EXPECT_EQ(run(err), -1);
  EXPECT_EQ(kreadend, 1);
  write_params(source_file("tests/data/valid.beg"));
  EXPECT_EQ(run(err), 0);
  EXPECT_EQ(kreadend, 0);
}

// A file with fewer than six colours: the band names the ones drawn black.
TEST_F(Reader, MissingColoursAreNamed) {
  const struct {
    int nclr;
    const char* warn;
  } cases[] = {
      {6, ""},
      {3, "datfil/zarn.beg:7: nclr = 3 gives 3 of the 6 colours; black: real part, imaginary "
          "part, axes"},
      {0, "datfil/zarn.beg:7: nclr = 0 gives 0 of the 6 colours; black: potential, even state, "
          "odd state, real part, imaginary part, axes"},
      {-2, "datfil/zarn.beg:7: nclr = -2 gives 0 of the 6 colours; black: potential, even state, "
           "odd state, real part, imaginary part, axes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nclr);
    L v = valid_lines();
    v[6] = std::to_string(c.nclr) + "   nclr\n";
    v.erase(v.begin() + 7 + std::max(c.nclr, 0), v.begin() + 13);
    write_params(cat(v));
    reset_records();
    std::string err;
    EXPECT_EQ(run(err), 0);
    EXPECT_EQ(err, "");
    EXPECT_STREQ(zarnwarn, c.warn);
    trcclose();
  }
}

} // namespace

namespace {

// --- a line that cannot be read names what it holds ---

// One line of the valid file changed, and the message after "datfil/zarn.beg:".
struct Unread {
  const char* name;
  int line;
  std::string text;
  const char* err;
};

// What sscanf makes of line k's text with that line's format: the count the trace gives.
int sscanf_count(int k, const std::string& text) {
  double d[7];
  int i[5];
  const char* s = text.c_str();
  if (k == 2)
    return sscanf(s, "%lf %lf %lf %lf %lf %lf %lf", d, d + 1, d + 2, d + 3, d + 4, d + 5, d + 6);
  if (k == 3) return sscanf(s, "%lf %lf %lf %lf", d, d + 1, d + 2, d + 3);
  if (k == 4) return sscanf(s, "%lf %lf %lf", d, d + 1, d + 2);
  if (k == 5 || k == 6) return sscanf(s, "%d %d %d %d %d", i, i + 1, i + 2, i + 3, i + 4);
  if (k >= 8 && k <= 13) return sscanf(s, "%d %d %d", i, i + 1, i + 2);
  return sscanf(s, "%d", i);
}

const Unread unreads[] = {
    {"mistyped point", 3, "150.0 6.o 60.0 45.0",
     "3: \"6.o\" is not a number (yscp, number 2 of 4)"},
    {"decimal commas", 2, "10,0 1,0 0,2 1,5 2,0 2,0 2,5",
     "2: \"10,0\" is not a number (uu0, number 1 of 7): decimals take a point, 10.0"},
    {"integers joined by commas", 5, "400,110,250,250,580",
     "5: \"400,110,250,250,...\" is not a number (ix0p, number 1 of 5): numbers are separated by "
     "blanks, not commas"},
    {"a real where an integer goes", 6, "200 5 2.5 180 10",
     "6: \"2.5\" is not a whole number (dxp, number 3 of 5)"},
    {"a comment too early", 3, "150.0 6.0   xsc yscp",
     "3: expected 4 numbers, found 2, then \"xsc\""},
    {"quotes are shown as bytes", 3, "150.0 \"6\" 60 45",
     "3: expected 4 numbers, found 1, then \"\\x226\\x22\""},
    {"UTF-8 text is text", 3, "150.0 6.0 \xc2\xb5 45",
     "3: expected 4 numbers, found 2, then \"\\xc2\\xb5\""},
    {"a binary file", 1,
     std::string("\x7f"
                 "ELF\0\x01\x02\xff",
                 8),
     "1: expected 1 number, found 0, then \"\\x7fELF\\x00\\x01\\x02\\xff\": the file holds bytes "
     "that "
     "are not text"},
    {"a DEL byte", 1,
     "\x7f"
     "ELF 1",
     "1: expected 1 number, found 0, then \"\\x7fELF\": the file holds bytes that are not text"},
    {"NUL bytes first", 1, std::string("\0\0\0", 3),
     "1: expected 1 number, found 0, then \"\\x00\\x00\\x00\": the file holds bytes that are not "
     "text"},
    {"a broken UTF-8 character", 7, "\xc3(",
     "7: expected 1 number, found 0, then \"\\xc3(\": the file "
     "holds bytes that are not text"},
    {"a digit then NUL", 6, std::string("200 5\0 2 180 10", 15),
     "6: \"5\\x00\" is not a number (boxsiz, number 2 of 5): the file holds bytes that are not "
     "text"},
};

TEST_F(Reader, ALineThatCannotBeReadNamesWhatItHolds) {
  for (const Unread& u : unreads) {
    SCOPED_TRACE(u.name);
    write_params(with_line(valid_lines(), u.line - 1, u.text + "\n"));
    reset_records();
    std::string err;
    EXPECT_EQ(run(err), -1);
    std::string want = std::string("datfil/zarn.beg:") + u.err;
    EXPECT_EQ(err, "zarn: " + want + "\n");
    EXPECT_EQ(std::string(zarnerr), want);
    EXPECT_EQ(kreadend, 1);
    L t = read_lines("zarn.out");
    if (u.line > 1) {
      ASSERT_GE(t.size(), 2u);
      EXPECT_TRUE(t[t.size() - 2].ends_with("trouble nread= " +
                                            std::to_string(sscanf_count(u.line, u.text))))
          << t[t.size() - 2];
      EXPECT_EQ(t.back(), "zarn: " + want);
    }
    trcclose();
  }
}

// A number that the read takes from the start of a word that goes on is refused with the word,
// and the reading goes on with the value as read.
TEST_F(Reader, ANumberGluedToTextIsRefused) {
  const struct {
    int line;
    const char* text;
    const char* err;
    double tol; // as read
  } cases[] = {
      {4, "3.14159265 5.0 1,0e-6",
       "4: \"1,0e-6\" is not a number (tol, number 3 of 3): decimals take a point, 1.0e-6", 1.0},
      {4, "3.14159265 5.0 2e-6x", "4: \"2e-6x\" is not a number (tol, number 3 of 3)", 2e-6},
      {3, "150.0 6.0 .5e 45", "3: \".5e\" is not a number (ysce, number 3 of 4)", 1e-6},
      {5, "400 110 250 250 580x", "5: \"580x\" is not a number (iy0psq, number 5 of 5)", 1e-6},
      {14, "7x", "14: \"7x\" is not a number (kprlv, number 1 of 1)", 1e-6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    write_params(with_line(valid_lines(), c.line - 1, std::string(c.text) + "  label\n"));
    reset_records();
    std::string err;
    EXPECT_EQ(run(err), -1);
    EXPECT_EQ(err, std::string("zarn: datfil/zarn.beg:") + c.err + "\n");
    EXPECT_EQ(kreadend, 0) << "the reading goes on";
    EXPECT_EQ(wellpar.tol, c.tol);
    EXPECT_EQ(plain(read_lines("zarn.out")).size(), 16u) << "the trace is that of a whole file";
    trcclose();
  }
}

// The part of a line after its first 80 characters is read as the next line's numbers; a word
// there that is no number is named with that part.
TEST_F(Reader, AWordInTheSecondPieceOfALongLine) {
  L v = valid_lines();
  v[1] = pad(v[1], 80);
  v[1].insert(80, "6.o 1 2 3");
  write_params(cat(v));
  std::string err;
  EXPECT_EQ(run(err), -1);
  EXPECT_EQ(err,
            "zarn: datfil/zarn.beg:2: \"6.o\" is not a number (xsc, number 1 of 4) (in the part "
            "after character 80: a line is read in pieces of 80)\n");
}

// --- a line that holds more numbers than it gives ---

struct More {
  const char* name;
  std::string (*file)(L v);
  int ret;
  const char* err; // all that stderr receives, each line after "zarn: datfil/zarn.beg:"; the
                   // first is also zarnerr's
};

const More mores[] = {
    {"line 4 missing",
     [](L v) {
       v.erase(v.begin() + 3);
       return cat(v);
     },
     -1,
     "4: tol = 250 must be below U = 10 (uu0, line 2): every level lies between 0 and U; line 4 "
     "holds 5 numbers where 3 are read: is a line missing?\n"
     "6: expected 5 numbers, found 1, then \"nclr\"\n"},
    {"nclr missing",
     [](L v) {
       v.erase(v.begin() + 6);
       return cat(v);
     },
     -1,
     "13: expected 3 numbers, found 1, then \"kprlv\"; line 7 holds 3 numbers where 1 is read: is "
     "a line missing?\n"},
    {"a refusal after the line takes the note, the later failures do not",
     [](L v) {
       v[3] = "3.14159265 5.0 1.0e-6 7 8\n";
       v[5] = "200 5 0 180 -1\n";
       return cat(v);
     },
     -1,
     "6: dxp = 0 must be 1 or more; line 4 holds 5 numbers where 3 are read: is a line missing?\n"
     "6: ndel = -1 must be 0 or more\n"},
    {"only the first such line is named",
     [](L v) {
       v[2] = "150.0 6.0 60.0 45.0 2\n";
       v[3] = "3.14159265 5.0 1.0e-6 7 8\n";
       v.pop_back();
       return cat(v);
     },
     -1,
     "14: line cannot be read (the file ends after line 13); line 3 holds 5 numbers where 4 are "
     "read: is a line missing?\n"},
    // A comment may begin with a number: with nothing failing after it there is nothing to say.
    {"numbers in a comment of a file read whole",
     [](L v) {
       v[1] = "10.0 1.0 0.2 1.5 2.0 2.0 2.5 7 values\n";
       v[13] = "7 7 is the trace level\n";
       return cat(v);
     },
     0, ""},
    // A word that begins with a number but goes on is no number: refused, and not counted.
    {"a word glued to a number",
     [](L v) {
       v.erase(v.begin() + 3);
       v[3] = "400 110 2x 250 580\n";
       return cat(v);
     },
     -1,
     "4: \"2x\" is not a number (tol, number 3 of 3)\n"
     "6: expected 5 numbers, found 1, then \"nclr\"\n"},
};

TEST_F(Reader, ALineWithMoreNumbersIsNamedWithTheFailure) {
  for (const More& m : mores) {
    SCOPED_TRACE(m.name);
    write_params(m.file(valid_lines()));
    reset_records();
    std::string err;
    EXPECT_EQ(run(err), m.ret);
    std::string want, first;
    for (const std::string& l : split(m.err)) {
      want += "zarn: datfil/zarn.beg:" + l;
      if (first.empty()) first = "datfil/zarn.beg:" + l.substr(0, l.size() - 1);
    }
    EXPECT_EQ(err, want);
    EXPECT_EQ(std::string(zarnerr), first);
    trcclose();
  }
}

// --- the folder in the messages ---

// The working folder as the system gives it.
std::string cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "";
}

// kfolder 0 names files as opened, 1 by the full path on stderr, 2 in the window too: the
// reader's open and line failures, the trace's, and the note on the colours.
TEST_F(Reader, MessagesNameTheFolderAsKfolderSays) {
  struct Case {
    int k;
    bool stderr_full, window_full;
  };
  const Case cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    kfolder = c.k;
    std::string here = cwd() + "/";
    std::string serr = c.stderr_full ? here : "", werr = c.window_full ? here : "";
    std::filesystem::remove_all("datfil");
    std::string err;
    EXPECT_EQ(run(err), -1);
    EXPECT_EQ(err, "zarn: cannot open " + serr + "datfil/zarn.beg: No such file or directory\n");
    EXPECT_EQ(std::string(zarnerr),
              "cannot open " + werr + "datfil/zarn.beg: No such file or directory");

    trcclose();
    std::filesystem::remove_all("zarn.out");
    std::filesystem::create_directory("zarn.out");
    L v = valid_lines();
    v[2] = "150.0 6.o\n";
    v[6] = "5\n";
    v.erase(v.begin() + 12);
    write_params(cat(v));
    EXPECT_EQ(run(err), -1);
    EXPECT_EQ(err, "zarn: cannot create " + serr + "zarn.out: Is a directory\nzarn: " + serr +
                       "datfil/zarn.beg:3: \"6.o\" is not a number (yscp, number 2 of 4)\n");
    EXPECT_EQ(std::string(trcerr), "cannot create " + werr + "zarn.out: Is a directory");
    EXPECT_EQ(std::string(zarnerr),
              werr + "datfil/zarn.beg:3: \"6.o\" is not a number (yscp, number 2 of 4)");
    std::filesystem::remove("zarn.out");
    EXPECT_EQ(run(err), -1);
    EXPECT_EQ(read_lines("zarn.out").back(),
              "zarn: " + serr + "datfil/zarn.beg:3: \"6.o\" is not a number (yscp, number 2 of 4)")
        << "the trace names the file as stderr does";
    trcclose();
    v[2] = "150.0 6.0 60.0 45.0\n";
    write_params(cat(v));
    EXPECT_EQ(run(err), 0);
    EXPECT_TRUE(std::string(zarnwarn).starts_with(werr + "datfil/zarn.beg:7: nclr = 5"))
        << zarnwarn;
    trcclose();
  }
  kfolder = 0;
}

// zarnname: the name itself, or the full path under the working folder; a full path (the
// install's default file) as it is.
TEST_F(Reader, ZarnnameJoinsTheFolder) {
  char buf[4096];
  kfolder = 2;
  EXPECT_EQ(std::string(zarnname("zarn-001.png", true, buf, sizeof buf)), cwd() + "/zarn-001.png");
  EXPECT_STREQ(zarnname("/usr/share/zarn-default/zarn.beg", true, buf, sizeof buf),
               "/usr/share/zarn-default/zarn.beg");
  EXPECT_STREQ(zarnname("zarn-001.png", true, buf, 8), "zarn-001.png") << "too long for buf";
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path("/");
  EXPECT_STREQ(zarnname("zarn.out", false, buf, sizeof buf), "/zarn.out");
  std::filesystem::current_path(old);
  kfolder = 1;
  EXPECT_STREQ(zarnname("zarn.out", true, buf, sizeof buf), "zarn.out");
  kfolder = 0;
  EXPECT_STREQ(zarnname("zarn.out", false, buf, sizeof buf), "zarn.out");
}

// The program as a user starts it: from a terminal (stdin one) it names the folder on stderr
// only; from the menu (stdin not one) or through the launcher (ZARN_FOLDER set) in the window too.
TEST(Folders, DecidedByTheTerminalAndTheLauncher) {
  int pty = posix_openpt(O_RDWR | O_NOCTTY);
  if (pty < 0 || grantpt(pty) != 0 || unlockpt(pty) != 0) GTEST_SKIP() << "no pseudo-terminal";
  int tty = open(ptsname(pty), O_RDWR | O_NOCTTY);
  ASSERT_GE(tty, 0);
  int in = dup(STDIN_FILENO), null = open("/dev/null", O_RDONLY);
  const char* was = getenv("ZARN_FOLDER");
  std::string keep = was ? was : "";
  const struct {
    int fd;
    const char* env; // null: unset
    int k;
  } cases[] = {{tty, nullptr, 1},
               {tty, "", 1},
               {tty, "/home/u/.local/share/zarn", 2},
               {null, nullptr, 2},
               {null, "/home/u/.local/share/zarn", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.k) + (c.fd == tty ? " terminal" : " /dev/null"));
    ASSERT_EQ(dup2(c.fd, STDIN_FILENO), STDIN_FILENO);
    if (c.env)
      setenv("ZARN_FOLDER", c.env, 1);
    else
      unsetenv("ZARN_FOLDER");
    kfolder = -1;
    zarnfolders();
    EXPECT_EQ(kfolder, c.k);
  }
  dup2(in, STDIN_FILENO);
  if (was)
    setenv("ZARN_FOLDER", keep.c_str(), 1);
  else
    unsetenv("ZARN_FOLDER");
  kfolder = 0;
  for (int fd : {in, null, tty, pty}) close(fd);
}

} // namespace
