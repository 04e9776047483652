#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace tl {
namespace {

TEST(Workspace, ToggleDefault) {
  test::TestMachine m;
  for (auto [before, after] : {std::pair{'A', 'g'}, {'g', 'A'}, {'e', 'A'}, {'O', 'A'}, {'H', 'A'}}) {
    m.ws->DefaultCommand = before;
    m.ws->GroupPlot = true;
    ToggleDefault(*m.ws);
    EXPECT_EQ(m.ws->DefaultCommand, after) << before;
    EXPECT_FALSE(m.ws->GroupPlot);
  }
}

TEST(Workspace, DiscriminantOnAndOff) {
  test::TestMachine m;
  DiscriminantOn(*m.ws);
  EXPECT_EQ(m.ws->DefaultCommand, 'e');
  EXPECT_TRUE(m.ws->DiscriminantMode);
  DiscriminantOff(*m.ws);
  EXPECT_EQ(m.ws->DefaultCommand, 'O');
  EXPECT_FALSE(m.ws->DiscriminantMode);
}

}  // namespace
}  // namespace tl
