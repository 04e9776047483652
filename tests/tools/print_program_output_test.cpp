// The printer file that the program itself writes, a printed batch table and
// a graphics dump of a plot, laid out as PDF pages by tessaloom-print.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/tool_run.h"

namespace tl::tooltest {
namespace {

TEST(PrintTool, TheProgramsOwnTableAndDumpBecomeTextAndAnImage) {
  ScratchDir dir;
  for (const auto& entry : std::filesystem::directory_iterator(TESSALOOM_SOURCE_DIR "/examples/demo"))
    std::filesystem::copy(entry.path(), dir / entry.path().filename().string());
  // B: list DEMO, range type 2, OV01 against LA01..LA03, one group; then plot
  // A and dump it in Epson mode 4.
  WriteAll(dir / "keys", "B\nDEMO\n2\n1 1\n21 23\n1\n21 23\nA\n4\nZ\nZ\n");
  const std::string command = "cd " + Quote(dir.path().string()) + " && " +
                              Quote(std::string(TESSALOOM_BIN_DIR) + "/tessaloom") +
                              " --display=script <keys >screen.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadWholeFile(dir / "screen.txt");

  RunResult r = dir.Run("tessaloom-print", {"LPT1.PRN", "--pdf", "out.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string pdf = (dir / "out.pdf").string();
  ASSERT_EQ(std::system(("pdftotext -layout " + Quote(pdf) + " " + Quote((dir / "out.txt").string())).c_str()), 0);
  const std::string text = ReadWholeFile(dir / "out.txt");
  EXPECT_NE(text.find("for listfile DEMO.LST"), std::string::npos) << text;
  EXPECT_NE(text.find("Av-Rel-Length"), std::string::npos) << text;
  for (const char* name : {"LA01", "LA02", "LA03"}) EXPECT_NE(text.find(name), std::string::npos) << name;
  ASSERT_EQ(std::system(("pdfimages -list " + Quote(pdf) + " > " + Quote((dir / "images.txt").string())).c_str()), 0);
  const std::string images = ReadWholeFile(dir / "images.txt");
  EXPECT_NE(images.find(" image     640   480"), std::string::npos) << images;
}

}  // namespace
}  // namespace tl::tooltest
