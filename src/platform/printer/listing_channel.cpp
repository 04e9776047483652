/*
 * Passes bytes on unbuffered; a failure names the write whose bytes the port lost.
 */
#include "platform/printer/listing_channel.h"

#include "platform/printer/printer.h"

namespace tl {

void ListingChannel::Write(std::string_view bytes, Location where) {
  if (uint16_t code = port_.Write(bytes, where)) throw RunError{code, port_.FailedAt()};
}

}  // namespace tl
