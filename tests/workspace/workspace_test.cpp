/*
 * Checks how switching commands changes the workspace's default command and the flags that go with
 * it.
 */
#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace tl {
namespace {

TEST(Workspace, ToggleDefault) {
  test::TestMachine m;
  for (auto [before, after] : {std::pair{'A', 'g'}, {'g', 'A'}, {'e', 'A'}, {'O', 'A'}, {'H', 'A'}}) {
    m.ws->command.DefaultCommand = CommandOf(before);
    // Set again for each case, so the false below can only come from the toggle.
    m.ws->command.GroupPlot = true;
    ToggleDefault(*m.ws);
    EXPECT_EQ(KeyOf(m.ws->command.DefaultCommand), after) << before;
    EXPECT_FALSE(m.ws->command.GroupPlot);
  }
}

TEST(Workspace, DiscriminantOnAndOff) {
  test::TestMachine m;
  DiscriminantOn(*m.ws);
  EXPECT_EQ(m.ws->command.DefaultCommand, Command::kDiscriminant);
  EXPECT_TRUE(m.ws->command.DiscriminantMode);
  // Runs on the workspace that DiscriminantOn just changed, so both fields must move away from
  // their discriminant values.
  DiscriminantOff(*m.ws);
  EXPECT_EQ(m.ws->command.DefaultCommand, Command::kBootstrap);
  EXPECT_FALSE(m.ws->command.DiscriminantMode);
}

}  // namespace
}  // namespace tl
