// The console's reads over arbitrary input: integers, reals, lines and keys
// until the input ends. Input byte 0 chooses the display (bit 0: the script
// display reading whole lines from a file descriptor, else a display that
// hands every byte over as a key, so the console edits lines key by key)
// and the length of the read program (bits 1-3: 1..8 reads); the next bytes
// are the program, repeated until the input ends; the rest is the input.
// A bad number (106) is an expected failure and reading goes on; end of
// input (100) and a halt end the run; any other failure, or a value outside
// what its read promises, is a finding.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "base/real48.h"
#include "fuzz_check.h"
#include "platform/console/console.h"
#include "platform/files/errors.h"
#include "platform/displays/script_display.h"

namespace {

using namespace tl;

// Every byte a key (0 then a byte an extended key), as a raw keyboard gives them.
class KeyDisplay : public Display {
 public:
  KeyDisplay(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int ReadKey() override { return pos_ < size_ ? data_[pos_++] : kEndOfInput; }
  void StandardOutput(std::string_view) override {}

 private:
  const uint8_t* data_;
  size_t size_, pos_ = 0;
};

int DevNull() {
  static int fd = open("/dev/null", O_WRONLY);
  return fd;
}

// The input as a file the script display reads from (closed by the caller).
int InputFd(const uint8_t* data, size_t size) {
  int fd = memfd_create("console-fuzz", 0);
  FUZZ_CHECK(fd >= 0);
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    FUZZ_CHECK(n > 0);
    done += static_cast<size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// Returns false at the end of input.
bool Step(Console& con, uint8_t op) {
  try {
    switch (op % 5) {
      case 0: {
        int v = con.ReadInteger();
        FUZZ_CHECK(v >= -32768 && v <= 32767);
        con.Write(std::to_string(v));
        break;
      }
      case 1: {
        double v = con.ReadReal();
        FUZZ_CHECK(std::isfinite(v) && RoundToReal48(v) == v);
        break;
      }
      case 2: {
        size_t maxLen = op >> 3;  // 0..31
        std::string line = con.ReadLine(maxLen);
        FUZZ_CHECK(line.size() <= maxLen);
        con.WriteLine(line);  // any bytes onto the screen and out as UTF-8
        break;
      }
      case 3: {
        int k = con.ReadKey();
        FUZZ_CHECK(k >= 0 && k <= 255);
        con.Write(static_cast<char>(k));
        break;
      }
      case 4: {
        int v = con.ReadIntegerLine();
        FUZZ_CHECK(v >= -32768 && v <= 32767);
        break;
      }
    }
  } catch (const RunError& e) {
    if (e.code == kReadPastEnd) return false;
    FUZZ_CHECK(e.code == kBadNumber);
  } catch (const Halt& h) {
    FUZZ_CHECK(h.code == kCtrlBreak);
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool script = data[0] & 1;
  const size_t ops = 1 + ((data[0] >> 1) & 7);
  if (size < 1 + ops) return 0;
  const uint8_t* program = data + 1;
  const uint8_t* input = data + 1 + ops;
  const size_t inputSize = size - 1 - ops;

  int fd = -1;
  std::unique_ptr<Display> display;
  if (script) {
    fd = InputFd(input, inputSize);
    display = std::make_unique<ScriptDisplay>(fd, DevNull());
  } else {
    display = std::make_unique<KeyDisplay>(input, inputSize);
  }
  {
    Console con(*display);
    display->Attach(con.Screen(), nullptr);
    // Every read takes input or fails, but for a line read of what is
    // left of a line: the input ends within two steps per byte.
    const size_t limit = 2 * inputSize + 16;
    size_t steps = 0;
    while (Step(con, program[steps % ops])) FUZZ_CHECK(++steps <= limit);
    con.Flush();
  }
  display.reset();
  if (fd >= 0) close(fd);
  return 0;
}
