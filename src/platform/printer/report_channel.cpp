/*
 * Cuts each write into pieces of at most kBufferSize for the port.
 */
#include "platform/printer/report_channel.h"

#include "platform/printer/printer.h"

namespace tl {

void ReportChannel::Output(Location where) {
  uint16_t result = buffer_.empty() ? 0 : port_.Write(buffer_, where);
  // Cleared before the throw, so a caller that catches the error starts its next write with an
  // empty buffer.
  buffer_.clear();  // characters not sent are dropped
  if (result) throw RunError{result, port_.FailedAt()};
}

void ReportChannel::Write(std::string_view bytes, Location where) {
  while (!bytes.empty()) {
    size_t room = kBufferSize - buffer_.size();
    size_t take = bytes.size() < room ? bytes.size() : room;
    buffer_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (buffer_.size() == kBufferSize) Output(where);
  }
  // 300 bytes go out as 128, 128 and 44; after exactly 256 nothing is left to send here.
  Output(where);
}

void ReportChannel::WriteLine(std::string_view bytes, Location where) {
  std::string line(bytes);
  line += "\r\n";
  Write(line, where);
}

void ReportChannel::CloseAndReopen(Location where) { Output(where); }

}  // namespace tl
