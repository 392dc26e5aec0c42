// Tests of the trace stream: unbuffered lines, the level gate, failure messages, the close.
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

} // namespace
