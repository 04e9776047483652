// One line of text made to fit a number of columns (the status line, the
// window's title, the notice on the plot): a line too long loses its middle,
// marked "...", so that its start (what happened) and its end (the file's
// name) both stay.
#pragma once
#include <string>
#include <string_view>

namespace tl {

// `utf8` counted in characters; returned whole when it fits in `columns`.
std::string FitLine(std::string_view utf8, size_t columns);

// The characters of `utf8`, the columns it takes.
size_t CharacterCount(std::string_view utf8);

}  // namespace tl
