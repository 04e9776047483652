// Joins pieces of text into one string, appending in order.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace tl {

inline std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

}  // namespace tl
