#include "batch/dialogs/number_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace tl {
namespace {

constexpr int kLeft = -1;  // the Left arrow in the key strings below

// Feeds keys until the entry is done; returns how many keys were refused.
int Feed(NumberEntry& e, const std::basic_string<int>& keys) {
  int refused = 0;
  for (int k : keys) {
    if (e.Done()) break;
    if (k == kLeft) e.RubOut();
    else if (e.PlainKey(k) == NumberEntry::Result::kRefused) ++refused;
  }
  return refused;
}

TEST(NumberEntry, KeySequences) {
  struct Case {
    std::basic_string<int> keys;
    uint16_t a, b;
  } cases[] = {
      {{'3', ' ', '7', 13}, 3, 7},
      {{'3', kLeft, '4', ' ', '8', ' '}, 4, 8},
      {{' ', 13, '1', '2', 'x', ' ', ' ', '9', 13}, 12, 9},  // blanks alone and other keys do nothing
      {{'1', '2', '3', '4', '5', '6', ' ', '0', ' '}, 12345, 0},  // a sixth digit is dropped
      {{'6', '5', '5', '3', '5', ' ', '1', 13}, 65535, 1},
  };
  for (const Case& c : cases) {
    NumberEntry e;
    Feed(e, c.keys);
    ASSERT_TRUE(e.Done());
    EXPECT_EQ(e.numbers[0], c.a);
    EXPECT_EQ(e.numbers[1], c.b);
  }
}

TEST(NumberEntry, NumbersAbove65535AreRubbedOut) {
  NumberEntry e;
  EXPECT_EQ(Feed(e, {'7', '0', '0', '0', '0', ' '}), 1);
  EXPECT_EQ(e.entered, 0);
  EXPECT_EQ(e.digits, "");
  Feed(e, {'5', ' ', '6', 13});
  EXPECT_EQ(e.numbers[0], 5);
  EXPECT_EQ(e.numbers[1], 6);
  EXPECT_EQ(e.enteredNumbers, "5 6 ");
}

TEST(NumberEntry, ThreeNumbersWhenAReferenceIsWanted) {
  NumberEntry e;
  e.wanted = 3;
  Feed(e, {'1', '0', ' ', '2', '0', ' '});
  EXPECT_FALSE(e.Done());
  Feed(e, {'5', 13});
  EXPECT_TRUE(e.Done());
  EXPECT_EQ(e.numbers, (std::array<uint16_t, 3>{10, 20, 5}));
}

}  // namespace
}  // namespace tl
