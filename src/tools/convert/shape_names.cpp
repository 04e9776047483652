/*
 * Makes short upper-case shape file names for specimens. WantedShapeName tries the ID, then the
 * image's base name, then the list name with the specimen number, passing the text through
 * SafeShapeName, which cleans, trims and shortens it. ShapeNamer then settles clashes with names
 * already handed out and, unless overwriting, with existing files. Its lookups need upper-case
 * keys in the existing map.
 */
#include "shape_names.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "text_lines.h"

namespace tl {
namespace {

bool IsDeviceName(const std::string& upper) {
  static const std::array<std::string_view, 4> kNames = {"CON", "PRN", "AUX", "NUL"};
  for (auto n : kNames)
    if (upper == n) return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '0' &&
         upper[3] <= '9';
}

std::string_view BaseName(std::string_view path) {
  size_t slash = path.find_last_of("/\\:");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  size_t dot = path.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return path;
}

// At most `room` characters of `name`, keeping a trailing number of at most
// half the room (a longer one is dropped), and the separator before it
// while four letters of the head are left.
std::string Shorten(const std::string& name, size_t room) {
  if (name.size() <= room) return name;
  size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[name.size() - 1 - digits]))) ++digits;
  if (digits == name.size()) return name.substr(0, room);
  if (digits * 2 > room) {  // no room for the number: the head alone
    std::string head = name.substr(0, std::min(room, name.size() - digits));
    while (head.size() > 1 && (head.back() == '_' || head.back() == '-')) head.pop_back();
    return head;
  }
  const char before = name[name.size() - 1 - digits];
  // With room for 8, SPECIMEN_012 becomes SPEC_012, while SPECIMEN_0123 lacks space for the
  // separator and becomes SPEC0123.
  const bool separator = (before == '_' || before == '-') && room >= digits + 1 + 4;
  const size_t tail = digits + (separator ? 1 : 0);
  std::string head = name.substr(0, room - tail);
  while (head.size() > 1 && (head.back() == '_' || head.back() == '-')) head.pop_back();
  return head + name.substr(name.size() - tail);
}

}  // namespace

std::string SafeShapeName(std::string_view raw) {
  std::string name;
  // Each run of other characters, underscores included, becomes one underscore: "wing (left) 3"
  // gives WING_LEFT_3 before shortening.
  for (unsigned char c : raw) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '-') name += static_cast<char>(c);
    else if (c >= 'a' && c <= 'z') name += static_cast<char>(c - 'a' + 'A');
    else if (name.empty() || name.back() != '_') name += '_';
  }
  size_t first = name.find_first_not_of("_-");
  if (first == std::string::npos) return "";
  name = name.substr(first, name.find_last_not_of("_-") - first + 1);
  name = Shorten(name, kMaxNameLength);
  // Comes after shortening, which can itself produce a device name: with room for 8, CON-12345
  // loses its long number and is cut to CON.
  if (IsDeviceName(name)) name += '_';
  return name;
}

std::string WantedShapeName(const Specimen& s, std::string_view listName) {
  std::string name = SafeShapeName(s.id);
  if (name.empty()) name = SafeShapeName(BaseName(s.image));
  if (name.empty()) {
    std::string number = std::string("_").append(std::to_string(s.number));
    std::string list = SafeShapeName(BaseName(listName));
    if (list.empty()) list = "SHAPE";
    // The list name gives way to the number: with room for 8, WINGSPAN and specimen 12 make
    // WINGS_12. At least one character of the list name remains.
    name = list.substr(0, kMaxNameLength - std::min(number.size(), kMaxNameLength - 1)) + number;
  }
  return name;
}

ShapeNamer::ShapeNamer(std::map<std::string, std::string> existing, bool overwrite)
    : existing_(std::move(existing)), overwrite_(overwrite) {}

bool ShapeNamer::Free(const std::string& name) const {
  return !taken_.count(name) && (overwrite_ || !existing_.count(name));
}

std::string ShapeNamer::Take(const std::string& wanted) {
  std::string name = UpperAscii(wanted);
  // Numbering starts at 2, and the wanted name is shortened afresh to fit each suffix: with room
  // for 8 and WING_012 in use, the next try is WIN012_2.
  for (int k = 2; !Free(name); ++k) {
    std::string suffix = std::string("_").append(std::to_string(k));
    name = Shorten(UpperAscii(wanted), kMaxNameLength - suffix.size()) + suffix;
  }
  taken_.insert(name);
  // Found only when overwriting; the spelling on disk is returned so that the old file itself is
  // replaced.
  auto old = existing_.find(name);
  return old != existing_.end() ? old->second : name;
}

}  // namespace tl
