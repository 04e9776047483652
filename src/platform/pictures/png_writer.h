// PNG pictures of the graphics screen (libpng). A picture is written to a
// temporary file beside the target and renamed over it, so a failed write
// never leaves a half-written file under the target's name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graph/framebuffer.h"

namespace tl {

// Writes a w x h picture of 0xRRGGBB pixels (row-major) as an RGB PNG.
// With `taken` given, an existing file of that name is never replaced:
// *taken tells that the name was taken and false is returned.
// false, with the reason in *error when given, when it cannot be written.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& rgb,
              std::string* error, bool* taken = nullptr);
// Writes the framebuffer as its palette shows it (`taken` as for WritePng).
bool WriteFramebufferPng(const Framebuffer& fb, const std::string& path, std::string* error,
                         bool* taken = nullptr);

}  // namespace tl
