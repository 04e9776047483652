/*
 * Writes small pictures into a folder made for each test and decodes them again with libpng, so
 * that pixels and sizes are compared and not the bytes of the file. ReadPng returns the same
 * row-by-row 0xRRGGBB layout that WritePng takes, which lets one vector be both input and
 * expectation. Counting the folder's entries afterwards shows whether a write, finished or failed,
 * left something behind.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/pictures/png_writer.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  TempDir() {
    path = fs::temp_directory_path() / ("tl_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The seed and test name can repeat from one run to the next, so leftovers of an aborted run
    // are cleared first; otherwise the entry counts would be wrong.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
};

// Reads a PNG back as 0xRRGGBB pixels.
bool ReadPng(const std::string& path, int* w, int* h, std::vector<uint32_t>* rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Asking for RGB makes libpng convert whatever the file stores to three bytes a pixel.
  // PNG_IMAGE_SIZE depends on the format, so this must precede the buffer's allocation.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> buf(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, which the plain 3 * i indexing below needs.
  if (!png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr)) return false;
  *w = static_cast<int>(image.width);
  *h = static_cast<int>(image.height);
  rgb->resize(static_cast<size_t>(*w) * *h);
  for (size_t i = 0; i < rgb->size(); ++i)
    (*rgb)[i] = uint32_t{buf[3 * i]} << 16 | uint32_t{buf[3 * i + 1]} << 8 | buf[3 * i + 2];
  return true;
}

TEST(PngWriter, WritesPixelsThatReadBackExactly) {
  TempDir dir;
  const std::string path = (dir.path / "pic.png").string();
  // The pure red, green and blue pixels and 0x123456 would show up swapped channels.
  std::vector<uint32_t> rgb = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF};
  std::string error;
  ASSERT_TRUE(WritePng(path, 3, 2, rgb, &error)) << error;
  int w = 0, h = 0;
  std::vector<uint32_t> back;
  ASSERT_TRUE(ReadPng(path, &w, &h, &back));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(back, rgb);
  // Only the picture is left in the folder: no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(PngWriter, FramebufferIsWrittenThroughItsPalette) {
  TempDir dir;
  Graph g(AdapterKind::kEga);
  int driver = kDetect, mode = 0;
  g.InitGraph(driver, mode, "");
  g.SetBkColor(1);        // colour 0 shows blue
  g.SetPalette(14, 4);    // colour 14 shows red
  g.PutPixel(5, 7, 14);
  const std::string path = (dir.path / "screen.png").string();
  std::string error;
  ASSERT_TRUE(WriteFramebufferPng(g.framebuffer(), path, &error)) << error;
  int w = 0, h = 0;
  std::vector<uint32_t> back;
  ASSERT_TRUE(ReadPng(path, &w, &h, &back));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 350);
  // Pixel (5,7) lies at 7 * 640 + 5 = 4485; its colour 14 comes out as palette entry 4, red.
  EXPECT_EQ(back[7 * 640 + 5], 0xAA0000u);
  EXPECT_EQ(back[0], 0x0000AAu);
  // A second snapshot replaces the first.
  g.ClearDevice();
  ASSERT_TRUE(WriteFramebufferPng(g.framebuffer(), path, &error)) << error;
  ASSERT_TRUE(ReadPng(path, &w, &h, &back));
  EXPECT_EQ(back[7 * 640 + 5], 0x0000AAu);
}

TEST(PngWriter, FailureIsReportedAndLeavesNoFile) {
  TempDir dir;
  std::string error;
  const std::string missing = (dir.path / "no-such-folder" / "pic.png").string();
  EXPECT_FALSE(WritePng(missing, 1, 1, {0}, &error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  // A wrong pixel count is refused before anything is written, and an
  // existing picture under the name survives.
  const std::string path = (dir.path / "keep.png").string();
  ASSERT_TRUE(WritePng(path, 1, 1, {0x010203}, &error));
  // A 2 by 2 picture needs four pixels and gets one.
  EXPECT_FALSE(WritePng(path, 2, 2, {0}, &error));
  EXPECT_FALSE(WritePng(path, 0, 0, {}, nullptr));
  int w = 0, h = 0;
  std::vector<uint32_t> back;
  ASSERT_TRUE(ReadPng(path, &w, &h, &back));
  EXPECT_EQ(back, std::vector<uint32_t>{0x010203});
  // A target that is a folder: the write fails and the temporary goes.
  fs::create_directory(dir.path / "folder.png");
  EXPECT_FALSE(WritePng((dir.path / "folder.png").string(), 1, 1, {0}, &error));
  // The two entries are keep.png and folder.png itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace tl
