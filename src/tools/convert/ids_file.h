// The IDs file (NAME.ids) an import writes beside its list NAME.LST: one
// line `name,ID` for each shape file, the specimen's ID as the landmark
// file gave it (empty when it had none), so that export and the R package
// can give the IDs back however the names were shortened.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tl {

// Lines of `name,ID` (LF line ends).
std::string FormatIdsFile(const std::vector<std::pair<std::string, std::string>>& namesAndIds);

// The IDs by the upper case of their names; a line without a comma or with
// an empty ID names nothing.
std::map<std::string, std::string> ParseIdsFile(std::string_view text);

// The IDs file of a list: its path with the extension .ids.
std::string IdsPathOf(const std::string& listPath);

}  // namespace tl
