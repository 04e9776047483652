/*
 * Checks that the listed keys survive the trip through CommandOf and KeyOf, and that unlisted
 * keys, the counted-in NUL among them, give kNone.
 */
#include "workspace/command.h"

#include <gtest/gtest.h>

#include <string>

namespace tl {
namespace {

TEST(Command, EachKeyStandsForItsCommandAndBForThePrintedTable) {
  for (char key : std::string("AaHNjbcdGOgse")) {
    EXPECT_NE(CommandOf(key), Command::kNone) << key;
    EXPECT_EQ(KeyOf(CommandOf(key)), key) << key;
  }
  EXPECT_EQ(CommandOf('B'), Command::kTable);
  for (char key : std::string("JZMtx\r\0", 7)) EXPECT_EQ(CommandOf(key), Command::kNone) << int(key);
}

}  // namespace
}  // namespace tl
