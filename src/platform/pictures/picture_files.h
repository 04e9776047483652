// A picture of the graphics screen saved as three files beside one
// another: NAME.png (the pixels), NAME.svg and NAME.pdf (drawn again from
// the record of drawing operations, vector_picture.h).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graph/framebuffer.h"
#include "platform/pictures/picture_style.h"

namespace tl {

// Writes `png` and, while `fb` is in graphics mode, the SVG and PDF beside
// it (`paper`: on white, for print). Returns the paths written, the PNG
// first; *error names what could not be written (else it is cleared).
// With `taken` given, no existing file is replaced: when the PNG's name or
// one beside it is taken, nothing is written and *taken is set.
std::vector<std::filesystem::path> WritePictureFiles(const Framebuffer& fb, const std::filesystem::path& png,
                                                     const PictureStyle& paper, std::string* error,
                                                     bool* taken = nullptr);
// Files of one name beside one another named once: "figures/0003.png .svg
// .pdf"; others after a comma.
std::string NamesOfFiles(const std::vector<std::filesystem::path>& paths);

}  // namespace tl
