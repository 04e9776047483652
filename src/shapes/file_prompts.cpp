#include "shapes/file_prompts.h"

#include "base/cp437.h"
#include "platform/console/console.h"
#include "platform/files/files.h"

namespace tl {

void PromptFileName(Console& con, std::string& member) {
  con.Write("Enter drive#:filename: ");
  member = con.ReadLine(255);
}

void ListFiles(Console& con, std::string_view pattern) {
  pattern = pattern.substr(0, 12);
  con.WriteLine();
  for (const std::string& name : ListMatchingFiles(DiskName(pattern))) {
    std::string cell = Utf8ToCp437(name);  // names on disk are UTF-8
    if (cell.size() < 16) cell.append(16 - cell.size(), ' ');
    con.Write(cell);
  }
  con.WriteLine();
}

std::string StripDirectory(std::string_view path) {
  // Backslashes as the program's own names have them, and slashes, which
  // name directories here too.
  size_t cut = path.find_last_of("\\/");
  if (cut != std::string_view::npos) path.remove_prefix(cut + 1);
  return std::string(path);
}

}  // namespace tl
