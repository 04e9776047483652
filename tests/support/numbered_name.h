// A name made of a prefix and a number ("F12"), for tests that make many files
// or table entries.
#pragma once
#include <string>

namespace tl::test {

// GCC 12 reports a false -Wrestrict overlap in "literal" + std::string once
// the string code is inlined at -O2 and above; the concatenation is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
inline std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace tl::test
