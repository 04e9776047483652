// The six-byte real of every shape file: exponent byte biased by 129 (0 means
// zero), 39-bit fraction least significant byte first, sign in the top bit of
// byte 5. Values are (-1)^s * (1 + f/2^39) * 2^(e-129).
#pragma once
#include <array>
#include <cstdint>

namespace tl {

using Real48Bytes = std::array<uint8_t, 6>;

// Exact: every Real48 value is a double.
double DecodeReal48(const Real48Bytes& b);
// Rounds to the nearest Real48 (ties to even). NaN becomes 0; magnitudes
// beyond the largest Real48 become the largest with the same sign; magnitudes
// that round below the smallest (2^-128) become 0.
Real48Bytes EncodeReal48(double x);
// x rounded to what a Real48 holds: DecodeReal48(EncodeReal48(x)).
double RoundToReal48(double x);
// True when x is finite and below the largest Real48 by less than half a
// unit in its last place: a number that a shape file can hold.
bool WithinReal48Range(double x);

}  // namespace tl
