/*
 * Checks a PrinterPort that buffers: Write returns 0 for bytes it merely holds, and they reach the
 * file on Flush, when the buffer grows too large, or when the port is destroyed. An error from the
 * device therefore appears at the call that sends the bytes, which may come later than the Write
 * that supplied them.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"

namespace tl {
namespace {

std::string Read(const std::string& path) {
  std::string s;
  FILE* f = std::fopen(path.c_str(), "rb");
  // The marker keeps a file that cannot be opened apart from an empty one, which gives "".
  if (!f) return "<missing>";
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

class Printer : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tl_printer_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

TEST_F(Printer, AppendsRawBytesInTheOrderWritten) {
  std::string path = dir_ + "/LPT1.PRN";
  {
    PrinterPort p(path);
    ASSERT_EQ(p.Open(), 0);
    EXPECT_EQ(p.Write(std::string("one\r\n\x0c", 6)), 0);
    EXPECT_EQ(p.Write(std::string("\x1b*\x05\x00", 4)), 0);
    EXPECT_EQ(p.Flush(), 0);
    EXPECT_EQ(Read(path), std::string("one\r\n\x0c\x1b*\x05\x00", 10));
    // Left unflushed on purpose, so that only the port's destructor can write it: 10 + 4 bytes
    // here, then 3 from the second port, make the 17 below.
    EXPECT_EQ(p.Write("held"), 0);
  }  // the rest is written when the port closes
  PrinterPort again(path);
  ASSERT_EQ(again.Open(), 0);
  EXPECT_EQ(again.Write("two"), 0);
  EXPECT_EQ(again.Flush(), 0);
  EXPECT_EQ(Read(path), std::string("one\r\n\x0c\x1b*\x05\x00heldtwo", 17));
}

TEST_F(Printer, LargeOutputIsWrittenAsItGrows) {
  std::string path = dir_ + "/big.prn";
  PrinterPort p(path);
  ASSERT_EQ(p.Open(), 0);
  std::string block(40000, 'x');
  EXPECT_EQ(p.Write(block), 0);
  // No Flush follows, so the 80,000 bytes must have been sent by the writes themselves.
  EXPECT_EQ(p.Write(block), 0);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 80000);
}

TEST_F(Printer, AFullDeviceIsOutOfPaper) {
  PrinterPort p("/dev/full");
  ASSERT_EQ(p.Open(), 0);
  EXPECT_EQ(p.Write("page"), 0);  // held
  EXPECT_EQ(p.Flush(), kOutOfPaper);
  EXPECT_EQ(p.Write(std::string(70000, 'x')), kOutOfPaper);  // past the buffer: written at once
  EXPECT_EQ(p.Flush(), 0);  // nothing held any more
}

TEST_F(Printer, OpenFailuresCarryDosCodes) {
  EXPECT_EQ(PrinterPort(dir_ + "/nodir/LPT1.PRN").Open(), kPathNotFound);
  EXPECT_EQ(PrinterPort(dir_).Open(), kAccessDenied);  // a directory
  EXPECT_EQ(PrinterPort("").Open(), kFileNotFound);
  PrinterPort closed(dir_ + "/never");
  EXPECT_EQ(closed.Write("x"), kDeviceFault);  // never opened
}

}  // namespace
}  // namespace tl
