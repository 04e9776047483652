// Reads landmark files in the TPS form that digitising programs write:
//   LM=n        then n lines "x y" (the landmarks)
//   CURVES=c    then c blocks of POINTS=p and p lines "x y" (curve points,
//               which become the accent points)
//   ID=, IMAGE=, SCALE=   of the specimen begun by the last LM=
// Comment lines (#) and other KEY= lines are ignored; blank lines and any
// line ends (LF, CR LF, CR) are accepted. LM3= (3-D) specimens are read
// over and refused.
#pragma once
#include <string_view>

#include "imported_shape.h"

namespace tl {

LandmarkInput ReadTps(std::string_view text);

}  // namespace tl
