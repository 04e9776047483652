// Splitting text files into lines (LF, CR LF or a lone CR), and the small
// parsing helpers the landmark readers share.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

// The lines of a text, without their line ends; a leading UTF-8 byte-order
// mark is dropped. A final line end does not start another line.
std::vector<std::string_view> SplitLines(std::string_view text);

std::string_view TrimBlanks(std::string_view s);
std::string UpperAscii(std::string_view s);

// Whole-token numbers: a finite real (a leading + allowed) and an integer.
std::optional<double> ParseReal(std::string_view token);
std::optional<long> ParseInteger(std::string_view token);

// Tokens separated by blanks and tabs.
std::vector<std::string_view> SplitBlanks(std::string_view s);

}  // namespace tl
