// Coordinates written as text that reads back to the very same Real48: the
// shortest decimal form that rounds to the value, in plain notation unless
// the exponent is very large or small ("12.5", "-0.0625", "1.5e+30").
#pragma once
#include <string>

namespace tl {

std::string Real48Text(double value);

}  // namespace tl
