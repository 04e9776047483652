/*
 * Checks that display names map to their kinds and that a build without a window display refuses
 * to create one, with a message.
 */
#include "platform/display_factory.h"

#include <gtest/gtest.h>

#include <string>

namespace tl {
namespace {

TEST(DisplayFactory, NamedDisplaysAreTakenAsNamed) {
  EXPECT_EQ(ChooseDisplay("window"), DisplayKind::kWindow);
  EXPECT_EQ(ChooseDisplay("terminal"), DisplayKind::kTerminal);
  EXPECT_EQ(ChooseDisplay("script"), DisplayKind::kScript);
}

#if !TESSALOOM_HAVE_WINDOW
TEST(DisplayFactory, ABuildWithoutWindowSaysSo) {
  std::string error;
  EXPECT_EQ(CreateDisplay(DisplayKind::kWindow, {}, &error), nullptr);
  EXPECT_EQ(error, "this build has no window display");
  // The automatic choice must not pick a display that cannot be created.
  EXPECT_NE(ChooseDisplay("auto"), DisplayKind::kWindow);
}
#endif

}  // namespace
}  // namespace tl
