#include "platform/displays/display_factory.h"

#include <gtest/gtest.h>

#include <string>

namespace tl {
namespace {

TEST(DisplayFactory, NamedDisplaysAreTakenAsNamed) {
  for (DisplayKind kind : {DisplayKind::kWindow, DisplayKind::kTerminal, DisplayKind::kScript})
    EXPECT_EQ(ChooseDisplay(kind), kind);
  ASSERT_TRUE(ParseDisplay("auto"));
  EXPECT_EQ(*ParseDisplay("auto"), std::nullopt);  // a request of no kind
  EXPECT_EQ(ParseDisplay("window"), DisplayKind::kWindow);
  EXPECT_EQ(ParseDisplay("terminal"), DisplayKind::kTerminal);
  EXPECT_EQ(ParseDisplay("script"), DisplayKind::kScript);
  for (const char* other : {"", "Script", "tty", "auto "}) EXPECT_EQ(ParseDisplay(other), std::nullopt) << other;
  EXPECT_EQ(DisplayChoices(), "auto|window|terminal|script");
}

#if !TESSALOOM_HAVE_WINDOW
// A build without SDL2 has no window module: a window is refused as when
// the module is missing from an install.
TEST(DisplayFactory, ABuildWithoutWindowSaysSo) {
  std::string error;
  EXPECT_EQ(CreateDisplay(DisplayKind::kWindow, {}, &error), nullptr);
  EXPECT_NE(error.find("the window module is not installed"), std::string::npos) << error;
}
#endif

}  // namespace
}  // namespace tl
