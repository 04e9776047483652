// File-name prompts and directory listings.
#pragma once
#include <string>
#include <string_view>

namespace tl {

class Console;

void PromptFileName(Console& con, std::string& member);
void ListFiles(Console& con, std::string_view pattern);
// The name after the last backslash (a name without one is unchanged).
std::string StripDirectory(std::string_view path);

}  // namespace tl
