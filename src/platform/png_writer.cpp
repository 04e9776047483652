/*
 * Turns 0xRRGGBB pixels into an 8-bit RGB PNG. WritePng checks the size, unpacks the pixels, has
 * Encode write a temporary file beside the target, and gives it the final name only after
 * encoding, flushing and closing have succeeded. On any later failure the temporary file is
 * removed, and the error names the target path.
 */
#include "platform/png_writer.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>


namespace tl {
namespace {

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// libpng reports errors through longjmp; this keeps the message.
struct PngErrorState {
  std::string message;
};

void OnPngError(png_structp png, png_const_charp msg) {
  auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  if (state) state->message = msg ? msg : "PNG error";
  // libpng requires that an error handler never return; the jump lands at the setjmp in Encode.
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Encodes the rows into an open file; false with the reason on failure.
bool Encode(FILE* file, int w, int h, const std::vector<png_byte>& rows, std::string* why) {
  // Lives outside the jump, so the message stored by the handler can still be read after it.
  PngErrorState state;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  if (!png) {
    *why = "cannot start the PNG encoder";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    *why = "cannot start the PNG encoder";
    return false;
  }
  // Returns 0 at first; an error in any libpng call below comes back here with a nonzero value.
  // Both pointers are set before this point and not changed until the cleanup, so their values are
  // still defined after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *why = state.message;
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(w) * 3;
  for (int y = 0; y < h; ++y) png_write_row(png, rows.data() + static_cast<size_t>(y) * stride);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& rgb, std::string* error,
              bool* taken) {
  if (taken) *taken = false;
  // The exact pixel count keeps every row pointer handed to libpng inside the buffer.
  if (w <= 0 || h <= 0 || rgb.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
    SetError(error, path + ": no picture to write");
    return false;
  }
  std::vector<png_byte> rows(rgb.size() * 3);
  // The casts keep the low byte: 0x123456 becomes 0x12, 0x34, 0x56, and bits above 23 are dropped.
  for (size_t i = 0; i < rgb.size(); ++i) {
    rows[3 * i] = static_cast<png_byte>(rgb[i] >> 16);
    rows[3 * i + 1] = static_cast<png_byte>(rgb[i] >> 8);
    rows[3 * i + 2] = static_cast<png_byte>(rgb[i]);
  }
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    SetError(error, temp + ": " + std::strerror(errno));
    return false;
  }
  std::string why;
  bool ok = Encode(file, w, h, rows, &why);
  if (ok && std::fflush(file) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  // The data is synced before the file gets its name, so a crash should not leave that name on a
  // partly stored picture. EINVAL means the file does not support syncing and is not taken as a
  // failure.
  if (ok && ::fsync(::fileno(file)) != 0 && errno != EINVAL) {
    why = std::strerror(errno);
    ok = false;
  }
  if (std::fclose(file) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  if (ok && taken) {
    // Placed only where no file is: link fails on an existing name. A file
    // system without links gets the check and the rename instead.
    struct stat st;
    // The link makes a second name for the finished file in one step, without replacing anything;
    // removing the temporary name then leaves just the target.
    if (::link(temp.c_str(), path.c_str()) == 0) {
      std::remove(temp.c_str());
    } else if (errno == EEXIST || ::lstat(path.c_str(), &st) == 0) {
      *taken = true;
      why = std::strerror(EEXIST);
      ok = false;
    } else if (std::rename(temp.c_str(), path.c_str()) != 0) {
      why = std::strerror(errno);
      ok = false;
    }
  } else if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    std::remove(temp.c_str());
    SetError(error, path + ": " + why);
  }
  return ok;
}

// A framebuffer without pixels is refused by the size check in WritePng.
bool WriteFramebufferPng(const Framebuffer& fb, const std::string& path, std::string* error, bool* taken) {
  return WritePng(path, fb.width, fb.height, fb.ToRgb(), error, taken);
}

}  // namespace tl
