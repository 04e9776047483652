#include "platform/picture_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/png_writer.h"
#include "platform/vector_picture.h"

namespace tl {

namespace fs = std::filesystem;

namespace {

// Written to a temporary file beside the target and renamed over it.
bool WriteWhole(const fs::path& path, const std::string& bytes, std::string* why) {
  // The same folder keeps the rename within one file system, and the process id keeps two running
  // programs from sharing a temporary name.
  const std::string temp = path.string() + ".tmp" + std::to_string(::getpid());
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    *why = std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  if (!ok) *why = std::strerror(errno);
  // The file is closed in every case, but a close error counts only if nothing failed earlier, so
  // the first reason is kept.
  if (std::fclose(file) != 0 && ok) {
    *why = std::strerror(errno);
    ok = false;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    *why = std::strerror(errno);
    ok = false;
  }
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace

std::vector<fs::path> WritePictureFiles(const Framebuffer& fb, const fs::path& png, const PictureStyle& paper, std::string* error,
                                        bool* taken) {
  std::vector<fs::path> written;
  std::string why;
  fs::path svg = png, pdf = png;
  svg.replace_extension(".svg");
  pdf.replace_extension(".pdf");
  if (taken) {
    // The PNG is placed only where no file is; the vector pictures beside
    // it must find their names free as well.
    std::error_code ec;
    *taken = fb.graphicsMode && (fs::symlink_status(svg, ec).type() != fs::file_type::not_found ||
                                 fs::symlink_status(pdf, ec).type() != fs::file_type::not_found);
    if (*taken) {
      if (error) *error = png.string() + ": the names beside it are taken";
      return written;
    }
  }
  // For print the PNG is drawn like the PDF, at 300 dpi; where that cannot
  // be (no PDF module), it is the screen's pixels and the notice says why.
  PaperPixels pixels;
  std::string paperWhy;
  const bool forPaper = paper.paper && fb.graphicsMode && RenderPaperPicture(fb, paper, &pixels, &paperWhy);
  if (!(forPaper ? WritePng(png.string(), pixels.width, pixels.height, pixels.rgb, &why, taken)
                 : WriteFramebufferPng(fb, png.string(), &why, taken))) {
    if (error) *error = why;
    return written;
  }
  if (!paperWhy.empty()) why = png.string() + " has the screen's pixels, not the picture for print: " + paperWhy;
  written.push_back(png);
  if (fb.graphicsMode) {
    std::string svgWhy;
    if (WriteWhole(svg, SvgPicture(fb, paper), &svgWhy)) written.push_back(svg);
    else why = svg.string() + ": " + svgWhy;
    std::string pdfWhy;
    if (WritePdfPicture(fb, pdf.string(), paper, &pdfWhy)) written.push_back(pdf);
    else if (why.empty()) why = pdfWhy;
  }
  if (error) *error = why;
  return written;
}

std::string NamesOfFiles(const std::vector<fs::path>& paths) {
  std::string out;
  for (size_t i = 0; i < paths.size(); ++i) {
    fs::path stem = paths[i];
    stem.replace_extension();
    fs::path before = i > 0 ? paths[i - 1] : fs::path();
    before.replace_extension();
    if (i > 0 && stem == before && paths[i].has_extension()) {
      out += ' ';
      out += paths[i].extension().string();  // beside the one before: its ending alone
      continue;
    }
    if (i > 0) out += ", ";
    out += paths[i].string();
  }
  return out;
}

}  // namespace tl
