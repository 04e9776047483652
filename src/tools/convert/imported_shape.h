// A specimen as read from a landmark file (TPS or CSV), before it becomes a
// shape file: landmarks, accent points (TPS curve points), its identifying
// fields and what was found wrong with it, each with the line it concerns.
#pragma once
#include <string>
#include <vector>

namespace tl {

struct Point2 {
  double x = 0, y = 0;
};

struct LineNote {
  int line = 0;
  std::string text;
};

struct Specimen {
  int number = 0;  // 1-based position in the input
  int line = 0;    // line where the specimen starts
  std::string id, image;
  bool hasScale = false;  // a SCALE= line was given
  std::string scale;      // its value, as written
  int scaleLine = 0;
  std::vector<Point2> landmarks;
  std::vector<int> landmarkLines;  // line of each landmark
  std::vector<Point2> accents;
  std::vector<LineNote> refusals;  // reasons it cannot be written
  std::vector<LineNote> warnings;
};

struct LandmarkInput {
  std::vector<Specimen> specimens;
  std::vector<LineNote> problems;  // lines that belong to no specimen
  std::vector<LineNote> warnings;
};

// How the specimen is named in messages: its ID, else its image, else its
// number in the file.
std::string SpecimenLabel(const Specimen& s);

}  // namespace tl
