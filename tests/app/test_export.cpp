// SPDX-License-Identifier: GPL-3.0-or-later
// The picture and the samples exported onto a file system that is full, and the header of the
// samples: the scale of the wave functions and their integrals of psi^2; what the band says of
// the files: the reader's failure kept to the end, the first hint, the folder named.
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "../solver/matching.h"
#include "child.h"
#include "pngread.h"
#include "runprog.h"
#include "scratch.h"

namespace {

// Writes text into the file path; true when it was written whole.
bool put(const char* path, const std::string& text) {
  FILE* f = fopen(path, "w");
  if (!f) return false;
  bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  return fclose(f) == 0 && ok;
}

// The names in the current directory that begin with "zarn-", one a line.
std::string exports() {
  std::string s;
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.path().filename().string().rfind("zarn-", 0) == 0)
      s += e.path().filename().string() + "\n";
  return s;
}

// Enters a user and mount name space of its own and mounts a tmpfs of 4 KiB on dir; 0, or 77
// when the system allows no such name space.
int fulltmpfs(const char* dir) {
  uid_t uid = getuid();
  gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return 77;
  char map[64];
  snprintf(map, sizeof map, "%u %u 1\n", (unsigned)uid, (unsigned)uid);
  if (!put("/proc/self/uid_map", map) || !put("/proc/self/setgroups", "deny")) return 77;
  snprintf(map, sizeof map, "%u %u 1\n", (unsigned)gid, (unsigned)gid);
  if (!put("/proc/self/gid_map", map)) return 77;
  mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
  return mount("tmpfs", dir, "tmpfs", 0, "size=4k") == 0 ? 0 : 77;
}

struct Full {
  const char* name;
  const char* key; // S or D
  const char* ext; // png or csv
  bool tmpfs;      // a tmpfs of 4 KiB; otherwise files limited to 1 KiB
  int err;         // the reason named
};

const Full fulls[] = {
    {"picture_beyond_a_file_size_limit", "S", "png", false, EFBIG},
    {"samples_beyond_a_file_size_limit", "D", "csv", false, EFBIG},
    {"picture_on_a_full_tmpfs", "S", "png", true, ENOSPC},
    {"samples_on_a_full_tmpfs", "D", "csv", true, ENOSPC},
};

void PrintTo(const Full& f, std::ostream* os) {
  *os << f.name;
}

class ExportFull : public Scratch, public testing::WithParamInterface<Full> {};

TEST_P(ExportFull, LeavesNoFileAndNamesTheReason) {
  const Full& f = GetParam();
  write_params(params({}));
  std::filesystem::create_directory("full");
  // In the child, from the directory that is full: the export, then the note and the names
  // written there, into files of the scratch directory.
  int rc = inchild(
      [&] {
        if (f.tmpfs) {
          int r = fulltmpfs("full");
          if (r != 0) return r;
        }
        if (chdir("full") != 0 || symlink("../datfil", "datfil") != 0) return 2;
        runprog(std::string("get key ") + f.key);
        std::string names = exports();
        return put("../note.txt", std::string(readout.note) + "\n") && put("../names.txt", names)
                   ? 0
                   : 3;
      },
      "err.txt", f.tmpfs ? 0 : 1024);
  if (rc == 77) GTEST_SKIP() << "no user and mount name space for a tmpfs here";
  ASSERT_EQ(rc, 0);
  std::string name = std::string("zarn-001.") + f.ext;
  EXPECT_EQ(read_lines("note.txt"),
            std::vector<std::string>{"cannot write " + name + ": " + std::strerror(f.err)});
  EXPECT_EQ(read_lines("names.txt"), std::vector<std::string>{}) << "no partial file";

  // The number is free for the next export, which is whole.
  ASSERT_EQ(chdir("full"), 0);
  if (f.tmpfs) std::filesystem::create_symlink("../datfil", "datfil");
  ASSERT_EQ(runprog(std::string("get key ") + f.key), 0);
  EXPECT_EQ(std::string(readout.note), "wrote " + name);
  if (f.key[0] == 'S') {
    int w = 0, h = 0;
    EXPECT_FALSE(readpng(name, &w, &h).empty());
  } else {
    EXPECT_EQ(read_lines(name).back().rfind("2.38666666667,", 0), 0u) << read_lines(name).back();
  }
  ASSERT_EQ(chdir(".."), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportFull, testing::ValuesIn(fulls),
                         [](const testing::TestParamInfo<Full>& p) { return p.param.name; });

// The first number in text after the words key.
double after(const std::string& text, const std::string& key) {
  size_t at = text.find(key);
  EXPECT_NE(at, std::string::npos) << key << " in " << text;
  return at == std::string::npos ? NAN : std::strtod(text.c_str() + at + key.size(), nullptr);
}

struct Shape {
  const char* name;
  const char* line2; // line 2 of the parameter file: shape and search intervals
};

const Shape shapes[] = {
    {"default", "10.0 1.0 0.2 1.5 2.0 2.0 2.5"},
    {"no_barrier", "10.0 1.0 0.0 0.5 1.0 2.5 3.0"},
    {"hair_thin_barrier", "10.0 1.0 1e-170 0.5 1.0 2.5 3.0"},
    {"thick_barrier", "10.0 1.0 0.5 1.9 1.995 1.995 2.1"},
    {"deep_wells", "40.0 1.0 0.3 2.5 2.761 2.761 3.0"},
};

void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.name;
}

class ExportHeader : public Scratch, public testing::WithParamInterface<Shape> {};

TEST_P(ExportHeader, ScaleAndIntegralsAgreeWithTheRows) {
  write_params(params({{2, GetParam().line2}}));
  ASSERT_EQ(runprog("get key D"), 0);
  ASSERT_STREQ(readout.note, "wrote zarn-001.csv");
  auto lines = read_lines("zarn-001.csv");
  std::string head;
  size_t k = 0;
  for (; k < lines.size() && lines[k][0] == '#'; ++k) head += lines[k] + "\n";
  ASSERT_LT(k, lines.size());
  EXPECT_EQ(lines[k++], "x,psi1,psi2,psi1^2,psi2^2");
  std::vector<double> x, p1, p2, q1, q2;
  for (; k < lines.size(); ++k) {
    double v[5];
    ASSERT_EQ(sscanf(lines[k].c_str(), "%lf,%lf,%lf,%lf,%lf", &v[0], &v[1], &v[2], &v[3], &v[4]),
              5);
    x.push_back(v[0]), p1.push_back(v[1]), p2.push_back(v[2]), q1.push_back(v[3]),
        q2.push_back(v[4]);
  }
  ASSERT_EQ(x.size(), 359u);
  ASSERT_EQ(x[179], 0.0);
  EXPECT_NE(head.find("psi1(0) = 1, psi1'(0) = 0"), std::string::npos) << head;
  EXPECT_NE(head.find("psi2(0) = 0, psi2'(0) = 1"), std::string::npos) << head;
  EXPECT_NE(head.find("amplitude 1"), std::string::npos) << head;
  EXPECT_NE(head.find("over the whole axis"), std::string::npos) << head;

  // The scale: the even state's value at 0 against its row there, the odd one's slope at 0
  // against the rows at the next two points (an odd function: psi2(x) / x = slope + c x^2 + ...).
  double f1 = p2[180] / x[180], f2 = p2[181] / x[181];
  EXPECT_NEAR(after(head, "which makes psi1(0) = ") / p1[179], 1.0, 1e-6);
  EXPECT_NEAR(after(head, " and psi2'(0) = ") / ((4 * f1 - f2) / 3), 1.0, 1e-4);
  // The integrals, against the trapezoid rule over the rows (the grid reaches far into both walls).
  double s1 = 0, s2 = 0;
  for (size_t j = 0; j + 1 < x.size(); ++j) {
    s1 += (x[j + 1] - x[j]) * (q1[j] + q1[j + 1]) * 0.5;
    s2 += (x[j + 1] - x[j]) * (q2[j] + q2[j + 1]) * 0.5;
  }
  EXPECT_NEAR(after(head, "int psi1^2 dx = ") / s1, 1.0, 1e-4) << head;
  EXPECT_NEAR(after(head, "int psi2^2 dx = ") / s2, 1.0, 1e-4) << head;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExportHeader, testing::ValuesIn(shapes),
                         [](const testing::TestParamInfo<Shape>& p) { return p.param.name; });

struct Missing {
  const char* name;
  const char* line2;
  bool none[2];       // the states without a level
  const char* why[2]; // the header's line on each of them
};

const Missing missings[] = {
    {"no_odd_level",
     "0.5 1.0 0.2 1.5 2.0 2.0 2.5",
     {false, true},
     {"", "# psi2: no odd level below U; its columns are empty"}},
    {"no_level_at_all",
     "-1.0 1.0 0.2 1.5 2.0 2.0 2.5",
     {true, true},
     {"# psi1: no even level below U; its columns are empty",
      "# psi2: no odd level below U; its columns are empty"}},
};

void PrintTo(const Missing& m, std::ostream* os) {
  *os << m.name;
}

class ExportMissing : public Scratch, public testing::WithParamInterface<Missing> {};

// A state whose parity has no level below U is said so in the header, gets no number there and
// empty fields in every row; the other state's numbers are all there, and nothing is NaN.
TEST_P(ExportMissing, SaysWhyAndLeavesItsColumnsEmpty) {
  const Missing& m = GetParam();
  write_params(params({{2, m.line2}}));
  ASSERT_EQ(runprog("get key D"), 0);
  ASSERT_STREQ(readout.note, "wrote zarn-001.csv");
  // The program's own finding agrees with the levels found on their own.
  for (int ie = 0; ie < 2; ++ie)
    ASSERT_EQ(std::isnan(lowestlevel(ie, eigsol.uu, eigsol.ww, eigsol.ss, wellpar.pi)), m.none[ie])
        << ie;
  auto lines = read_lines("zarn-001.csv");
  std::string head;
  size_t k = 0;
  for (; k < lines.size() && lines[k][0] == '#'; ++k) head += lines[k] + "\n";
  for (const std::string& l : lines) {
    std::string low = l;
    for (char& c : low) c = (char)tolower((unsigned char)c);
    for (const char* bad : {"nan", "= inf", "= -inf"})
      EXPECT_EQ(low.find(bad), std::string::npos) << l;
  }
  size_t at = head.find("which makes ");
  std::string made = at == std::string::npos ? "" : head.substr(at);
  for (int ie = 0; ie < 2; ++ie) {
    SCOPED_TRACE(ie);
    std::string n = std::to_string(ie + 1);
    if (m.none[ie]) {
      EXPECT_NE(head.find(std::string(m.why[ie]) + "\n"), std::string::npos) << head;
    } else {
      EXPECT_EQ(head.find("# psi" + n + ": "), std::string::npos) << head;
    }
    EXPECT_EQ(head.find("E" + n + " = ") == std::string::npos, m.none[ie]) << head;
    EXPECT_EQ(made.find(ie ? "psi2'(0) = " : "psi1(0) = ") == std::string::npos, m.none[ie]);
    EXPECT_EQ(head.find("int psi" + n + "^2 dx = ") == std::string::npos, m.none[ie]) << head;
  }
  ASSERT_LT(k, lines.size());
  EXPECT_EQ(lines[k++], "x,psi1,psi2,psi1^2,psi2^2");
  ASSERT_EQ(lines.size() - k, 359u);
  for (size_t j = k; j < lines.size(); ++j) {
    SCOPED_TRACE(lines[j]);
    // Five fields; a missing state's are empty, every other one a finite number.
    std::vector<std::string> f;
    std::stringstream row(lines[j]);
    for (std::string x; std::getline(row, x, ',');) f.push_back(x);
    if (lines[j].back() == ',') f.push_back("");
    ASSERT_EQ(f.size(), 5u);
    for (int c = 0; c < 5; ++c) {
      bool empty = c > 0 && m.none[(c - 1) % 2];
      if (empty) {
        EXPECT_EQ(f[c], "") << c;
        continue;
      }
      char* end;
      double v = strtod(f[c].c_str(), &end);
      EXPECT_TRUE(!f[c].empty() && *end == 0 && std::isfinite(v)) << c;
    }
    // The even state's scale at 0, where its row is.
    if (f[0] == "0" && !m.none[0]) {
      EXPECT_NEAR(after(head, "which makes psi1(0) = ") / atof(f[1].c_str()), 1.0, 1e-6) << head;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(States, ExportMissing, testing::ValuesIn(missings),
                         [](const testing::TestParamInfo<Missing>& p) { return p.param.name; });

} // namespace

namespace {

class Band : public Scratch {
protected:
  void TearDown() override {
    kfolder = 0;
    Scratch::TearDown();
  }
};

// The band's three lines, joined by line feeds.
std::string band() {
  return std::string(readout.band[0]) + "\n" + readout.band[1] + "\n" + readout.band[2];
}

// A file the reader failed on keeps its failure and what to do about it on the band to the end:
// before the first solve, after a solve, through a drag step, a run, an export, Reset and the
// panel, for a failure that ends the reading and for a refused value.
TEST_F(Band, TheReadersFailureAndItsHintStayToTheEnd) {
  const struct {
    const char* name;
    int line;
    const char* text;
    const char* err;
  } files[] = {
      {"a refused value", 6, "20 5 2 180 -3", "datfil/zarn.beg:6: ndel = -3 must be 0 or more"},
      {"a line that ends the reading", 3, "150.0 6.o 60.0 45.0",
       "datfil/zarn.beg:3: \"6.o\" is not a number (yscp, number 2 of 4)"},
  };
  const char* const runs[] = {"",          "run",           "get",       "get key LEFT", "get run",
                              "get key D", "get key D run", "get reset", "get key P"};
  for (const auto& f : files) {
    write_params(params({{6, "20 5 2 180 10"}, {f.line, f.text}}));
    for (const char* r : runs) {
      SCOPED_TRACE(std::string(f.name) + ": " + r);
      testing::internal::CaptureStderr();
      runprog(r);
      testing::internal::GetCapturedStderr();
      ASSERT_EQ(std::string(zarnerr), f.err);
      std::string b = band();
      EXPECT_NE(b.find(f.err), std::string::npos) << b;
      EXPECT_NE(b.find("mend the file and start the program again"), std::string::npos) << b;
    }
  }
  // A file read whole says nothing of the kind.
  write_params(params({{6, "20 5 2 180 10"}}));
  for (const char* r : runs) {
    SCOPED_TRACE(r);
    runprog(r);
    EXPECT_EQ(band().find("mend"), std::string::npos) << band();
  }
}

// Before the first solve the band says what the white boxes are for and which keys move them.
TEST_F(Band, TheStartSaysWhatTheBoxesAreFor) {
  write_params(params({}));
  runprog("");
  EXPECT_EQ(std::string(readout.band[1]),
            "then drag the white boxes to change the barrier, or move them with the arrows (Shift: "
            "10 steps); ? or F1 lists every key");
  // A note of a command before the solve goes below it.
  runprog("key D");
  EXPECT_NE(std::string(readout.band[1]).find("drag the white boxes"), std::string::npos);
  EXPECT_EQ(std::string(readout.band[2]), "nothing to save yet: choose Get E and PSI first");
}

// The window names the working folder only under kfolder 2: in the first hint, the export's
// note and the reader's failure.
TEST_F(Band, TheWindowNamesTheFolderUnderKfolder2) {
  char buf[4096];
  std::string here = std::string(getcwd(buf, sizeof buf)) + "/";
  for (int k : {0, 1, 2}) {
    SCOPED_TRACE(k);
    std::string in = k == 2 ? here : "";
    std::filesystem::remove_all("datfil");
    for (const auto& e : std::filesystem::directory_iterator("."))
      std::filesystem::remove(e.path());
    write_params(params({}));
    kfolder = k;
    runprog("");
    EXPECT_TRUE(std::string(readout.band[0]).starts_with(in + "datfil/zarn.beg is read: choose"))
        << readout.band[0];
    runprog("get key D");
    EXPECT_EQ(std::string(readout.note), "wrote " + in + "zarn-001.csv");
    std::filesystem::remove("datfil/zarn.beg");
    testing::internal::CaptureStderr();
    runprog("");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(readout.band[0]),
              "cannot open " + in + "datfil/zarn.beg: No such file or directory");
    EXPECT_EQ(err, "zarn: cannot open " + std::string(k ? here : "") +
                       "datfil/zarn.beg: No such file or directory\n");
  }
}

} // namespace
