/*
 * Saves the graphics page to files when the display waits and the page has changed since the last
 * wait. TakeSnapshotsAtWaits chooses between a folder of numbered pictures and one fixed file,
 * then installs a hook that calls AtWait. The hook holds the Snapshots object, so the next number
 * and the last version seen last from one wait to the next.
 */
#include "platform/pictures/snapshots.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <system_error>

#include "platform/displays/display_base.h"
#include "platform/pictures/picture_files.h"

namespace tl {

namespace fs = std::filesystem;

// Goes one past the highest number found and leaves gaps alone: 0001.png and 0007.png give 8. A
// folder that cannot be opened gives 1.
int NextPictureNumber(const fs::path& dir, std::string_view prefix) {
  int highest = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The 4 is the length of ".png". Names with nothing between prefix and ending are passed over
    // too, as std::stoi would throw on an empty string.
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".png") != 0)
      continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    // Nine digits fit in an int; ten may not, and std::stoi would throw.
    if (digits.size() > 9) continue;
    bool allDigits = true;
    for (char c : digits) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
    if (!allDigits) continue;
    highest = std::max(highest, std::stoi(digits));
  }
  return highest + 1;
}

// Pads to four digits but does not cut longer numbers: 7 gives 0007.png, 12345 gives 12345.png.
std::string PictureName(std::string_view prefix, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", number);
  return std::string(prefix) + digits + ".png";
}

std::vector<fs::path> WriteNumberedPicture(const fs::path& dir, std::string_view prefix, const PictureWriter& write,
                                           std::string* error, int* next) {
  // The caller's counter keeps a number from being used again after its file is deleted; the scan
  // steps past files that others have added.
  int n = std::max(next ? *next : 1, NextPictureNumber(dir, prefix));
  for (int tries = 0; tries < 1000 && n > 0; ++tries, ++n) {
    bool taken = false;
    std::vector<fs::path> written = write(dir / PictureName(prefix, n), &taken, error);
    if (!written.empty()) {
      if (next) *next = n + 1;
      return written;
    }
    // Only a taken name is worth another number. Any other failure goes back with the error
    // `write` has set.
    if (!taken) return written;
  }
  if (error) *error = (dir / PictureName(prefix, n)).string() + ": no free number";
  return {};
}

std::optional<Snapshots> Snapshots::InFolder(const fs::path& dir, std::string* error) {
  // A folder that cannot be examined (a loop of links, a name too long, no
  // permission) is reported as one that cannot be made.
  std::error_code ec, examined;
  fs::create_directories(dir, ec);
  // What decides is whether a folder is there now, not whether create_directories reported an
  // error.
  if (!fs::is_directory(dir, examined)) {
    if (!ec) ec = examined;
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
  written_.clear();
  if (mode_ == Mode::kOff || !fb || !fb->graphicsMode || fb->width <= 0 || fb->height <= 0)
    return std::nullopt;
  if (lastVersion_ && *lastVersion_ == fb->version) return std::nullopt;
  // Noted before the write, so a failed picture is not tried again at every wait, only once the
  // page changes.
  lastVersion_ = fb->version;
  std::string why;
  if (mode_ == Mode::kFolder) {
    // The folder may have been removed or filled by someone else meanwhile.
    std::error_code ec;
    fs::create_directories(where_, ec);
    written_ = WriteNumberedPicture(
        where_, "",
        [&](const fs::path& png, bool* taken, std::string* e) { return WritePictureFiles(*fb, png, paper_, e, taken); },
        &why, &next_);
  } else {
    // No `taken` is passed, so each new picture replaces the one before in the same file.
    written_ = WritePictureFiles(*fb, where_, paper_, &why);
  }
  if (!why.empty() && error)
    *error = written_.empty() && mode_ == Mode::kFile ? "snapshot " + where_.string() + " not written: " + why
                                                      : "snapshot not written: " + why;
  // A path and an error can come back together: the PNG was written but the SVG or PDF beside it
  // was not.
  if (written_.empty()) return std::nullopt;
  return written_.front();
}

bool TakeSnapshotsAtWaits(DisplayBase& display, const std::string& dir, const fs::path& fallback,
                          bool noticeOnStderr, const PictureStyle& paper, std::string* error) {
  std::shared_ptr<Snapshots> snapshots;
  if (!dir.empty()) {
    auto s = Snapshots::InFolder(dir, error);
    if (!s) return false;
    snapshots = std::make_shared<Snapshots>(std::move(*s));
  } else if (!fallback.empty()) {
    snapshots = std::make_shared<Snapshots>(Snapshots::ToFile(fallback));
  } else {
    // With neither a folder nor a fallback no hook is set, and that counts as success.
    return true;
  }
  snapshots->SetPaper(paper);
  // The display is held by reference, so it must outlive the hook. `plotNamed` is kept between
  // calls, so the status line is cleared once after the plot is left and not at every later wait.
  display.SetWaitHook([snapshots, &display, noticeOnStderr, plotNamed = false](const Framebuffer* fb) mutable {
    std::string why;
    std::optional<fs::path> written = snapshots->AtWait(fb, &why);
    // The terminal cannot show the plot: its status line says where it is,
    // until the plot is left.
    if (written) {
      display.Status("plot written to " + NamesOfFiles(snapshots->Written()));
      plotNamed = true;
    } else if (plotNamed && fb && !fb->graphicsMode) {
      display.Status("");
      plotNamed = false;
    }
    if (why.empty()) return;
    // Comes after the status that names the files, so when only some were written the problem is
    // the last thing reported.
    display.Status(why);
    if (noticeOnStderr) std::fprintf(stderr, "tessaloom: %s\n", why.c_str());
  });
  return true;
}

}  // namespace tl
