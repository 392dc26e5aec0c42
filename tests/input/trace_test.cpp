// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the trace stream: unbuffered lines, the level gate, failure messages, the close.
#include <cerrno>
#include <cstring>

#include "child.h"
#include "zarn.h"
#include "scratch.h"

namespace {

// The bytes of a file, read through a stream of its own.
std::string file_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TraceStream : public Scratch {
protected:
  void SetUp() override {
    Scratch::SetUp();
    kprlv = 0;
  }
  void TearDown() override {
    trcclose();
    Scratch::TearDown();
  }
};

TEST_F(TraceStream, EachLineIsInTheFileWhenTheWriteReturns) {
  kprlv = 6;
  ASSERT_EQ(trcopen(), 0);
  ASSERT_NE(fpout, nullptr);
  trcline("ZARNEPS a= %d %f \n", -3, 1.0e-7);
  EXPECT_EQ(file_bytes("zarn.out"), "ZARNEPS a= -3 0.000000 \n");
  trcfail("ZARNBEG:7 trouble nread= %d\n", 0);
  EXPECT_EQ(file_bytes("zarn.out"), "ZARNEPS a= -3 0.000000 \nZARNBEG:7 trouble nread= 0\n");
}

TEST_F(TraceStream, LinesNeedALevelAboveFiveFailureMessagesDoNot) {
  trcline("before open\n"); // dropped: no trace yet
  trcfail("before open\n");
  EXPECT_FALSE(std::filesystem::exists("zarn.out"));

  std::ofstream("zarn.out") << "an old trace\n";
  kprlv = 9;
  ASSERT_EQ(trcopen(), 0);
  EXPECT_EQ(file_bytes("zarn.out"), ""); // emptied
  for (int k : {5, 6, 0, 7, -1}) {
    kprlv = k;
    trcline("line %d\n", k);
    trcfail("fail %d\n", k);
  }
  EXPECT_EQ(file_bytes("zarn.out"), "fail 5\nline 6\nfail 6\nfail 0\nline 7\nfail 7\nfail -1\n");

  trcclose();
  EXPECT_EQ(fpout, nullptr);
  kprlv = 9;
  trcline("after close\n");
  trcfail("after close\n");
  trcclose(); // a second close does nothing
  EXPECT_EQ(fpout, nullptr);
  EXPECT_EQ(file_bytes("zarn.out"), "fail 5\nline 6\nfail 6\nfail 0\nline 7\nfail 7\nfail -1\n");
}

TEST_F(TraceStream, LongLinesAreWrittenWhole) {
  kprlv = 6;
  ASSERT_EQ(trcopen(), 0);
  std::string want;
  // Lengths around the size of the formatting buffer, and far beyond it.
  for (size_t n : {1, 4094, 4095, 4096, 20000}) {
    std::string s(n, 'x');
    s[0] = 'a', s[n - 1] = 'z';
    trcline("%s\n", s.c_str());
    want += s + "\n";
    EXPECT_EQ(file_bytes("zarn.out"), want) << n;
  }
  // The widest line a formatted double makes.
  trcline("%f %f\n", 1.0e308, -1.0e308);
  EXPECT_EQ(file_bytes("zarn.out").size(), want.size() + 316 + 1 + 317 + 1);
}

TEST_F(TraceStream, OpenFailsWhenTheFileCannotBeMade) {
  std::filesystem::create_directory("zarn.out");
  kprlv = 6;
  EXPECT_EQ(trcopen(), -1);
  EXPECT_EQ(fpout, nullptr);
  trcline("dropped\n");
  trcfail("dropped\n");
  trcclose();
  EXPECT_TRUE(std::filesystem::is_directory("zarn.out"));
}

TEST_F(TraceStream, OpenThatFailsSaysWhyOnceAndAnOpenClearsIt) {
  std::filesystem::create_directory("zarn.out");
  testing::internal::CaptureStderr();
  EXPECT_EQ(trcopen(), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string("zarn: cannot create zarn.out: ") + std::strerror(EISDIR) + "\n");
  EXPECT_EQ(std::string(trcerr), std::string("cannot create zarn.out: ") + std::strerror(EISDIR));
  std::filesystem::remove("zarn.out");
  ASSERT_EQ(trcopen(), 0);
  EXPECT_STREQ(trcerr, "");
}

// A trace that cannot be written: the device that is always full, or a real file beyond a
// file-size limit, with lines short enough for one write or too long for the buffer.
struct Full {
  const char* name;
  bool devfull;  // zarn.out a link to /dev/full; otherwise a file limited to fsize bytes
  rlim_t fsize;  // the limit, 0 for none
  size_t len;    // characters of each line before its line feed
  int err;       // the reason the failure names
  size_t nwhole; // lines that are in the file whole
};

const Full fulls[] = {
    {"dev_full_short_lines", true, 0, 30, ENOSPC, 0},
    {"dev_full_long_lines", true, 0, 5000, ENOSPC, 0},
    {"size_limit_short_lines", false, 100, 30, EFBIG, 3},
    {"size_limit_long_lines", false, 12000, 5000, EFBIG, 2},
};

void PrintTo(const Full& f, std::ostream* os) {
  *os << f.name;
}

class TraceFull : public TraceStream, public testing::WithParamInterface<Full> {};

TEST_P(TraceFull, AWriteThatFailsStopsTheTraceAfterOneLine) {
  const Full& f = GetParam();
  if (f.devfull) std::filesystem::create_symlink("/dev/full", "zarn.out");
  std::string why =
      std::string("cannot write zarn.out: ") + std::strerror(f.err) + "; the trace stops here";
  // In the child: ten numbered lines, half of them failure messages, then the state as a file.
  int rc = inchild(
      [&] {
        kprlv = 6;
        if (trcopen() != 0) return 2;
        for (int i = 0; i < 10; i++) {
          std::string l(f.len, (char)('a' + i));
          if (i % 2)
            trcfail("%s\n", l.c_str());
          else
            trcline("%s\n", l.c_str());
        }
        bool stopped = fpout == nullptr;
        trcclose();
        std::ofstream("state.txt") << (stopped ? "stopped" : "open") << "\n" << trcerr << "\n";
        return 0;
      },
      "err.txt", f.fsize);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(read_lines("err.txt"), std::vector<std::string>{"zarn: " + why});
  EXPECT_EQ(read_lines("state.txt"), (std::vector<std::string>{"stopped", why}));
  if (f.devfull) return;
  std::string bytes = file_bytes("zarn.out"), whole;
  for (size_t i = 0; i < f.nwhole; i++) whole += std::string(f.len, (char)('a' + i)) + "\n";
  EXPECT_EQ(bytes.substr(0, whole.size()), whole);
  EXPECT_EQ(bytes.size(), f.fsize) << "the part of the failing line that fitted, nothing after";
}

// A close that fails: its file taken away behind the stream's back stands for a system that
// reports a lost write only at the close.
TEST_F(TraceStream, ACloseThatFailsSaysWhyOnStderr) {
  int rc = inchild(
      [&] {
        kprlv = 6;
        if (trcopen() != 0) return 2;
        trcline("ZARNEPS start kprlv= %d\n", 6);
        close(fileno(fpout));
        trcclose();
        return fpout == nullptr ? 0 : 3;
      },
      "err.txt");
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(read_lines("err.txt"),
            std::vector<std::string>{std::string("zarn: cannot close zarn.out: ") +
                                     std::strerror(EBADF) + "; its last lines may be lost"});
  EXPECT_EQ(file_bytes("zarn.out"), "ZARNEPS start kprlv= 6\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, TraceFull, testing::ValuesIn(fulls),
                         [](const testing::TestParamInfo<Full>& p) { return p.param.name; });

} // namespace
