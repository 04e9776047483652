// The listing channel: the printer device LPT1 in raw mode, so every byte
// (control characters 12 and 15 included) passes unchanged. The residual
// report and the printed batch table are written to it.
#pragma once
#include <string_view>

#include "platform/files/errors.h"

namespace tl {

class PrinterPort;

class ListingChannel {
 public:
  explicit ListingChannel(PrinterPort& port) : port_(port) {}
  // Sends the bytes; a printer failure (159, 160) is thrown at `where`.
  void Write(std::string_view bytes, Location where);

 private:
  PrinterPort& port_;
};

}  // namespace tl
