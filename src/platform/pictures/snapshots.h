// Pictures of the graphics screen taken each time the program waits for
// input: while a plot is shown (the framebuffer is in graphics mode) and the
// picture changed since the last one taken (Framebuffer::version), it is
// written as a PNG. Either numbered in a folder (--snapshots=DIR: 0001.png,
// 0002.png, ..., continuing after the highest number already there, so the
// pictures of an earlier run are kept) or always to one file, replaced each
// time (the terminal display's tessaloom-screen.png). Beside each PNG the
// same picture is written as SVG and PDF (picture_files.h).
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graph/framebuffer.h"
#include "platform/pictures/picture_style.h"

namespace tl {

class DisplayBase;

class Snapshots {
 public:
  // Takes no pictures.
  Snapshots() = default;
  // Numbered pictures in `dir`, which is made (with its parents) when
  // missing; nullopt with *error set when it cannot be made or is no folder.
  static std::optional<Snapshots> InFolder(const std::filesystem::path& dir, std::string* error);
  // One picture at `path`, replaced at each change.
  static Snapshots ToFile(const std::filesystem::path& path);

  bool Enabled() const { return mode_ != Mode::kOff; }
  // The SVG and PDF pictures on white, for print.
  void SetPaper(const PictureStyle& paper) { paper_ = paper; }

  // The program is about to wait for input. Writes the picture when `fb` is
  // in graphics mode and its version differs from that of the last picture
  // taken (a failed write counts as taken, so a failure is reported once).
  // Returns the path of the PNG written; nullopt when nothing was due or
  // the write failed. *error names what could not be written, else it is
  // cleared. Written() then lists every file written, the PNG first.
  std::optional<std::filesystem::path> AtWait(const Framebuffer* fb, std::string* error);
  const std::vector<std::filesystem::path>& Written() const { return written_; }


 private:
  enum class Mode { kOff, kFolder, kFile };

  Mode mode_ = Mode::kOff;
  std::filesystem::path where_;  // the folder or the file
  int next_ = 1;                 // number of the next picture in the folder
  std::optional<uint64_t> lastVersion_;
  PictureStyle paper_;
  std::vector<std::filesystem::path> written_;
};

// Takes snapshots at every wait of `display` (its wait hook): numbered in
// `dir` when it is given (--snapshots), else into the one file `fallback`
// when that is given, else none. false with *error set when the folder
// cannot be made. A picture that cannot be written is named in the
// display's notice, and on standard error too when `noticeOnStderr`.
// `paper`: the vector pictures on white.
bool TakeSnapshotsAtWaits(DisplayBase& display, const std::string& dir,
                          const std::filesystem::path& fallback, bool noticeOnStderr, const PictureStyle& paper,
                          std::string* error);

// The number after the highest picture named prefix + digits + ".png" in
// `dir` (1 when there is none): numbered pictures never replace older ones.
int NextPictureNumber(const std::filesystem::path& dir, std::string_view prefix);
// prefix + the number in at least four digits + ".png".
std::string PictureName(std::string_view prefix, int number);
// Writes one picture's files for the PNG path `png`, replacing no file:
// returns the paths written (the PNG first) and sets *taken when the name
// was taken (see WritePictureFiles).
using PictureWriter =
    std::function<std::vector<std::filesystem::path>(const std::filesystem::path& png, bool* taken, std::string* error)>;
// Writes the picture as the first free PictureName(prefix, n) in `dir`, from
// n = NextPictureNumber on (or `*next` when larger); an existing file is
// never replaced, whatever numbers are in the folder. `*next`, when given,
// becomes the number after the one written. Returns the paths written, the
// PNG first (empty with `error` set when none could be).
std::vector<std::filesystem::path> WriteNumberedPicture(const std::filesystem::path& dir, std::string_view prefix,
                                                        const PictureWriter& write, std::string* error,
                                                        int* next = nullptr);

}  // namespace tl
