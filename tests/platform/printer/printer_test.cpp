/*
 * Runs PrinterPort against temporary files, a full device and pipes, and checks both the bytes
 * that arrive and the code returned. Outside a Gathering a write reaches the file before Write
 * returns; inside one it is held until Flush, WriteOut or the size limit sends it. Failures come
 * back as DOS-style codes, except from WriteOut, which throws a RunError.
 */
#include "platform/printer/printer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/errors.h"
#include "support/read_file.h"

namespace tl {
namespace {

std::string Read(const std::string& path) { return test::ReadWholeFile(path, "<missing>"); }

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

TEST_F(Printer, EveryWriteReachesTheFileAtOnceInOrder) {
  std::string path = dir_ + "/LPT1.PRN";
  {
    PrinterPort p(path);
    ASSERT_EQ(p.Open(), 0);
    EXPECT_EQ(p.Write(std::string("one\r\n\x0c", 6)), 0);
    EXPECT_EQ(Read(path), std::string("one\r\n\x0c", 6));
    // The length must be given: these four bytes end in a NUL, which a plain C string would lose.
    // The file then holds 6 + 4 = 10 bytes, and 13 after the reopened port appends "two".
    EXPECT_EQ(p.Write(std::string("\x1b*\x05\x00", 4)), 0);
    EXPECT_EQ(Read(path), std::string("one\r\n\x0c\x1b*\x05\x00", 10));
  }
  PrinterPort again(path);  // appended to
  ASSERT_EQ(again.Open(), 0);
  EXPECT_EQ(again.Write("two"), 0);
  EXPECT_EQ(Read(path), std::string("one\r\n\x0c\x1b*\x05\x00two", 13));
}

TEST_F(Printer, GatheredWritesWaitForTheFlushOrTheirLimit) {
  std::string path = dir_ + "/big.prn";
  PrinterPort p(path);
  ASSERT_EQ(p.Open(), 0);
  {
    PrinterPort::Gathering gathering(p);
    EXPECT_EQ(p.Write("row\r\n"), 0);
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(p.Flush(), 0);
    EXPECT_EQ(Read(path), "row\r\n");
    std::string block(140000, 'x');
    // One block of 140,000 bytes stays under the limit of 262,144; two make 280,000 and pass it.
    // With the 5 bytes flushed before, the file is then 280,005 long.
    EXPECT_EQ(p.Write(block), 0);
    EXPECT_EQ(Read(path), "row\r\n");  // below 256 KiB: held
    EXPECT_EQ(p.Write(block), 0);  // past 256 KiB: written
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 280005);
    EXPECT_EQ(p.Write("tail"), 0);
  }
  EXPECT_EQ(p.Write("!"), 0);  // gathering over: this and what waited go at once
  EXPECT_EQ(Read(path).substr(280005), "tail!");
}

TEST_F(Printer, FailuresNameTheWriteWhoseBytesWereLost) {
  const Location first{1, 10}, second{1, 20};
  PrinterPort full("/dev/full");
  ASSERT_EQ(full.Open(), 0);
  EXPECT_EQ(full.Write("page", first), kOutOfPaper);  // at that print
  EXPECT_EQ(full.FailedAt().offset, 10);
  {
    PrinterPort::Gathering gathering(full);
    EXPECT_EQ(full.Write("row", first), 0);
    // Both writes return 0 because they are only held; the device's refusal shows up when they are
    // sent, and must be blamed on offset 10, not 20.
    EXPECT_EQ(full.Write("row", second), 0);
    try {
      full.WriteOut();
      ADD_FAILURE() << "no failure";
    } catch (const RunError& e) {
      EXPECT_EQ(e.code, kOutOfPaper);
      EXPECT_EQ(e.where.offset, 10);  // the first write held
    }
    // The failed bytes must have been dropped: if they were still held, this flush would meet the
    // full device again.
    EXPECT_EQ(full.Flush(), 0);  // nothing held any more
  }
  // A pipe whose reader has gone: a device fault, not death by SIGPIPE.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  // With the default action the signal would end the test process; ignored, the write fails with
  // an error the port can report.
  void (*old)(int) = signal(SIGPIPE, SIG_IGN);
  PrinterPort pipePort("/dev/fd/" + std::to_string(fds[1]));
  ASSERT_EQ(pipePort.Open(), 0);
  EXPECT_EQ(pipePort.Write("x", second), kDeviceFault);
  signal(SIGPIPE, old);
  close(fds[1]);
}

TEST_F(Printer, OpenFailuresCarryDosCodes) {
  EXPECT_EQ(PrinterPort(dir_ + "/nodir/LPT1.PRN").Open(), kPathNotFound);
  EXPECT_EQ(PrinterPort(dir_).Open(), kAccessDenied);  // a directory
  EXPECT_EQ(PrinterPort("").Open(), kFileNotFound);
  const std::string fifo = dir_ + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(PrinterPort(fifo).Open(), kDeviceFault);  // no reader: refused at once, never waited on
  PrinterPort closed(dir_ + "/never");
  // The folder exists and is writable, so the code comes from the missing Open, not from the path.
  EXPECT_EQ(closed.Write("x"), kDeviceFault);  // never opened
}

}  // namespace
}  // namespace tl
