// Draws printed pages into a PDF of 8.5 x 11 inch pages: text as searchable
// text in a monospaced font stretched to the printer's pitch, bit images as
// images of their dots.
#pragma once
#include <string>
#include <vector>

#include "page_model.h"

namespace tl {

// Writes the PDF to `path` (platform/files/file_writer.h: whole or not at all);
// returns an empty string or what went wrong.
std::string RenderPdf(const std::vector<PrintedPage>& pages, const std::string& path);

}  // namespace tl
