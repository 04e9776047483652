/*
 * Packs 0xRRGGBB pixels into bytes, encodes them with libpng and puts the file in place through
 * FileWriter. Encode runs between Open and Commit, and its output reaches the file through the
 * WriteToFile callback. An error in libpng jumps back into Encode, which turns it into a reason
 * that WritePng passes to the writer before Commit.
 */
#include "platform/pictures/png_writer.h"

#include <png.h>

#include <cerrno>

#include "platform/files/file_writer.h"

namespace tl {
namespace {

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// libpng reports errors through longjmp; this keeps the message.
struct PngErrorState {
  std::string message;
};

// Must not return to libpng, so it saves the message first and then jumps to the setjmp in Encode.
void OnPngError(png_structp png, png_const_charp msg) {
  auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  if (state) state->message = msg ? msg : "PNG error";
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void WriteToFile(png_structp png, png_bytep data, png_size_t size) {
  if (!static_cast<FileWriter*>(png_get_io_ptr(png))->Write(data, size)) png_error(png, "write failed");
}

// With null here libpng would use its default flush, which treats the io pointer as a FILE.
void FlushNothing(png_structp) {}

// Encodes the rows into an open file; false with the reason on failure.
bool Encode(FileWriter& file, int w, int h, const std::vector<png_byte>& rows, std::string* why) {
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
  // A failing libpng call below comes back here with a nonzero value. `png` and `info` are set
  // before this point and not changed until they are destroyed, so they are still valid after the
  // jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *why = state.message;
    return false;
  }
  png_set_write_fn(png, &file, WriteToFile, FlushNothing);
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
  // Cleared first, so a picture of bad size is not mistaken for a taken name.
  if (taken) *taken = false;
  if (w <= 0 || h <= 0 || rgb.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
    SetError(error, path + ": no picture to write");
    return false;
  }
  std::vector<png_byte> rows(rgb.size() * 3);
  for (size_t i = 0; i < rgb.size(); ++i) {
    // The cast keeps the low 8 bits: 0x123456 gives 0x12, 0x34 and 0x56.
    rows[3 * i] = static_cast<png_byte>(rgb[i] >> 16);
    rows[3 * i + 1] = static_cast<png_byte>(rgb[i] >> 8);
    rows[3 * i + 2] = static_cast<png_byte>(rgb[i]);
  }
  FileWriter file;
  WriteProblem problem;
  if (file.Open(path, &problem, taken ? FileWriter::Mode::kNew : FileWriter::Mode::kReplace)) {
    std::string why;
    if (!Encode(file, w, h, rows, &why)) file.Fail(EIO, why);
    if (file.Commit(&problem)) return true;
  }
  if (taken && problem.err == EEXIST) *taken = true;
  SetError(error, path + ": " + problem.reason);
  return false;
}

bool WriteFramebufferPng(const Framebuffer& fb, const std::string& path, std::string* error, bool* taken) {
  return WritePng(path, fb.width, fb.height, fb.ToRgb(), error, taken);
}

}  // namespace tl
