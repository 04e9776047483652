// Names for the shape files an import writes. The program's list display
// and reports give a name 8 columns, and the program may look names up
// without regard to case, so a name is at most 8 characters of A-Z, 0-9,
// - and _, in upper case, never a DOS device name, and unique without regard
// to case among the names of the import and the files already in the
// directory. The IDs they came from are kept beside the list (ids_file.h).
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "imported_shape.h"

namespace tl {

constexpr size_t kMaxNameLength = 8;

// `raw` made into a name: letters upper-cased, every run of other
// characters one "_", "_" and "-" trimmed from both ends; a longer name
// keeps its head and its trailing number, with the separator before it
// while four letters of the head stay ("female 01" becomes "FEMAL_01",
// "frog_specimen_0012" "FROG0012"). Empty when nothing usable is left.
std::string SafeShapeName(std::string_view raw);

// The name a specimen asks for: from its ID, else from the base name of its
// IMAGE, else the list name followed by "_" and its number.
std::string WantedShapeName(const Specimen& s, std::string_view listName);

// Hands out names that collide neither with each other nor, unless
// overwriting is allowed, with existing files; a taken name gets the
// suffix _2, _3, ... (shortened as above to keep within 8 characters).
// When overwriting, an existing file of the name in another case is
// replaced under its own name, so that no two names differ only in case.
class ShapeNamer {
 public:
  // `existing`: the names of the files already there, by their upper case.
  ShapeNamer(std::map<std::string, std::string> existing, bool overwrite);
  std::string Take(const std::string& wanted);

 private:
  bool Free(const std::string& name) const;
  std::map<std::string, std::string> existing_;
  std::set<std::string> taken_;
  bool overwrite_;
};

}  // namespace tl
