#include "platform/pictures/picture_files.h"

#include <cerrno>

#include "platform/files/file_writer.h"

#include "platform/pictures/png_writer.h"
#include "platform/pictures/vector_picture.h"

namespace tl {

namespace fs = std::filesystem;

namespace {

bool WriteWhole(const fs::path& path, const std::string& bytes, bool* taken, std::string* why) {
  WriteProblem problem;
  if (WriteWholeFile(path.string(), std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                     &problem, taken ? FileWriter::Mode::kNew : FileWriter::Mode::kReplace))
    return true;
  if (taken && problem.err == EEXIST) *taken = true;
  *why = problem.reason;
  return false;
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
    if (WriteWhole(svg, SvgPicture(fb, paper), nullptr, &svgWhy)) written.push_back(svg);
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
