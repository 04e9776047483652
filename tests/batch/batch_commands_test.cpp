/*
 * Checks that the batch command handler answers false for the keys j and A.
 */
#include "batch/batch_commands.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace tl {
namespace {

TEST(BatchCommands, TheTableRowKeyStartsNoRun) {
  test::TestMachine m;
  EXPECT_FALSE(BatchCommand(*m.ws, 'j'));
  EXPECT_FALSE(BatchCommand(*m.ws, 'A'));
}

}  // namespace
}  // namespace tl
