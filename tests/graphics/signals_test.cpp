#include "graphics/signals.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace tl {
namespace {

using Tones = std::vector<std::pair<int, int>>;

TEST(Chirps, SevenSeparateNotes) {
  // Durations cut to two thirds with the remainder dropped: 400 div 3 = 133.
  const Tones rising = {{40, 200}, {80, 133}, {160, 88}, {320, 58}, {640, 38}, {1280, 25}, {2560, 16}};
  const Tones falling = {{1280, 200}, {640, 133}, {320, 88}, {160, 58}, {80, 38}, {40, 25}, {20, 16}};
  {
    test::TestMachine m;
    RisingChirp(*m.ws);
    EXPECT_EQ(m.display.tones, rising);
  }
  {
    test::TestMachine m;
    FallingChirp(*m.ws);
    EXPECT_EQ(m.display.tones, falling);
    // Silenced at the end: a later pause is silent, not the last note.
    m.console.Delay(10);
    EXPECT_EQ(m.display.tones.back(), std::pair(0, 10));
  }
}

}  // namespace
}  // namespace tl
