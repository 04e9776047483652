/*
 * Saves the graphics screen as PNG whenever the program waits for input, to numbered files in a
 * folder or to one fixed path. TakeSnapshotsAtWaits picks the mode and installs a hook on the
 * display; the hook calls AtWait, which skips text screens and plots already handled, and shows
 * the outcome on the status line.
 */
#include "platform/snapshots.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <system_error>

#include "platform/display_base.h"
#include "platform/png_writer.h"

namespace tl {

namespace fs = std::filesystem;

// Gaps are not filled: 0001.png and 0007.png give 8. A folder that is empty or cannot be read
// gives 1.
int NextPictureNumber(const fs::path& dir, std::string_view prefix) {
  int highest = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".png") != 0)
      continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    // Nine digits at most keep both std::stoi and the final + 1 within int.
    if (digits.size() > 9) continue;
    bool allDigits = true;
    for (char c : digits) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
    if (!allDigits) continue;
    highest = std::max(highest, std::stoi(digits));
  }
  return highest + 1;
}

std::string PictureName(std::string_view prefix, int number) {
  char digits[16];
  // Four digits is a minimum width: 7 gives 0007, 12345 stays 12345.
  std::snprintf(digits, sizeof digits, "%04d", number);
  return std::string(prefix) + digits + ".png";
}

std::optional<fs::path> WriteNumberedPicture(const fs::path& dir, std::string_view prefix, int w, int h,
                                             const std::vector<uint32_t>& rgb, std::string* error,
                                             int* next) {
  // The caller's counter wins over a lower number from the folder, so numbers don't go back when
  // pictures are deleted during the run.
  int n = std::max(next ? *next : 1, NextPictureNumber(dir, prefix));
  for (int tries = 0; tries < 1000 && n > 0; ++tries, ++n) {
    const fs::path path = dir / PictureName(prefix, n);
    bool taken = false;
    if (WritePng(path.string(), w, h, rgb, error, &taken)) {
      if (next) *next = n + 1;
      return path;
    }
    // Only a name already taken moves on to the next number; any other failure would repeat, so it
    // ends the search.
    if (!taken) return std::nullopt;
  }
  if (error) *error = (dir / PictureName(prefix, n)).string() + ": no free number";
  return std::nullopt;
}

std::optional<Snapshots> Snapshots::InFolder(const fs::path& dir, std::string* error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir)) {
    if (error)
      *error = "cannot make the snapshot folder " + dir.string() + (ec ? ": " + ec.message() : "");
    return std::nullopt;
  }
  Snapshots s;
  s.mode_ = Mode::kFolder;
  s.where_ = dir;
  s.next_ = NextPictureNumber(dir, "");
  return s;
}

Snapshots Snapshots::ToFile(const fs::path& path) {
  Snapshots s;
  s.mode_ = Mode::kFile;
  s.where_ = path;
  return s;
}


std::optional<fs::path> Snapshots::AtWait(const Framebuffer* fb, std::string* error) {
  if (error) error->clear();
  if (mode_ == Mode::kOff || !fb || !fb->graphicsMode || fb->width <= 0 || fb->height <= 0)
    return std::nullopt;
  if (lastVersion_ && *lastVersion_ == fb->version) return std::nullopt;
  // Recorded before writing, so a failed picture is reported once and not tried again until the
  // framebuffer's version changes.
  lastVersion_ = fb->version;
  std::string why;
  if (mode_ == Mode::kFolder) {
    // The folder may have been removed or filled by someone else meanwhile.
    std::error_code ec;
    fs::create_directories(where_, ec);
    std::optional<fs::path> written =
        WriteNumberedPicture(where_, "", fb->width, fb->height, fb->ToRgb(), &why, &next_);
    if (!written && error) *error = "snapshot not written: " + why;
    return written;
  }
  if (!WriteFramebufferPng(*fb, where_.string(), &why)) {
    if (error) *error = "snapshot " + where_.string() + " not written: " + why;
    return std::nullopt;
  }
  return where_;
}

bool TakeSnapshotsAtWaits(DisplayBase& display, const std::string& dir, const fs::path& fallback,
                          bool noticeOnStderr, std::string* error) {
  // Shared with the hook, which keeps the counter and last version alive after this function
  // returns.
  std::shared_ptr<Snapshots> snapshots;
  if (!dir.empty()) {
    auto s = Snapshots::InFolder(dir, error);
    if (!s) return false;
    snapshots = std::make_shared<Snapshots>(std::move(*s));
  } else if (!fallback.empty()) {
    snapshots = std::make_shared<Snapshots>(Snapshots::ToFile(fallback));
  } else {
    // With neither a folder nor a fallback no hook is installed, which counts as success.
    return true;
  }
  // The display is captured by reference, so the hook must not run after the display is gone.
  display.SetWaitHook([snapshots, &display, noticeOnStderr](const Framebuffer* fb) {
    std::string why;
    std::optional<fs::path> written = snapshots->AtWait(fb, &why);
    // The terminal cannot show the plot: its status line says where it is.
    if (written) display.Status("plot written to " + written->string());
    // Empty both after a written picture and when none was due; only a failure goes further.
    if (why.empty()) return;
    display.Status(why);
    if (noticeOnStderr) std::fprintf(stderr, "tessaloom: %s\n", why.c_str());
  });
  return true;
}

}  // namespace tl
