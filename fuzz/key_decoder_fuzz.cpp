// The key and escape-sequence decoder over arbitrary terminal bytes. The
// first byte says how often input "pauses" (a Flush after every n-th byte;
// 0 never). Every key code is 0..255, an extended key is 0 followed by a
// scan code 1..255, nothing stays pending after a Flush, and a byte never
// makes more than a few keys.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/console/key_decoder.h"

namespace {

void CheckKeys(const std::vector<int>& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    FUZZ_CHECK(keys[i] >= 0 && keys[i] <= 255);
    if (keys[i] == 0) {
      FUZZ_CHECK(i + 1 < keys.size());
      ++i;
      FUZZ_CHECK(keys[i] >= 1 && keys[i] <= 255);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned pause = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  tl::KeyDecoder d;
  std::vector<int> keys;
  for (size_t i = 0; i < bytes.size(); ++i) {
    size_t before = keys.size();
    d.Feed(static_cast<uint8_t>(bytes[i]), keys);
    FUZZ_CHECK(keys.size() - before <= 8);
    if (pause && (i + 1) % pause == 0) {
      d.Flush(keys);
      FUZZ_CHECK(!d.Pending());
    }
  }
  d.Flush(keys);
  FUZZ_CHECK(!d.Pending());
  CheckKeys(keys);
  // Decoding in one go gives well-formed keys too, the same without pauses.
  std::vector<int> whole = tl::KeyDecoder::DecodeAll(bytes);
  CheckKeys(whole);
  if (pause == 0) FUZZ_CHECK(whole == keys);
  return 0;
}
