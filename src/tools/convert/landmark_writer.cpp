/*
 * Builds the whole TPS or CSV text in memory, passing each coordinate through Real48Text. In TPS
 * the ID= line closes a specimen, after its points. In CSV the landmark numbers restart at 1 for
 * each shape, giving the unbroken run that ReadLandmarkCsv asks for.
 */
#include "landmark_writer.h"

#include "csv_reader.h"
#include "real48_text.h"

namespace tl {

std::string FormatTps(const std::vector<NamedShape>& shapes) {
  std::string out;
  auto points = [&out](const std::vector<Point2>& list) {
    for (const Point2& p : list) out += Real48Text(p.x) + " " + Real48Text(p.y) + "\n";
  };
  for (const NamedShape& s : shapes) {
    out += "LM=" + std::to_string(s.landmarks.size()) + "\n";
    points(s.landmarks);
    // A shape without accents gets no CURVES= block at all, rather than one with zero points.
    if (!s.accents.empty()) {
      out += "CURVES=1\nPOINTS=" + std::to_string(s.accents.size()) + "\n";
      points(s.accents);
    }
    out += "ID=" + s.name + "\n";
  }
  return out;
}

std::string FormatLandmarkCsv(const std::vector<NamedShape>& shapes) {
  std::string out = "specimen,landmark,x,y\n";
  for (const NamedShape& s : shapes)
    for (size_t i = 0; i < s.landmarks.size(); ++i)
      out += CsvField(s.name) + "," + std::to_string(i + 1) + "," + Real48Text(s.landmarks[i].x) + "," +
             Real48Text(s.landmarks[i].y) + "\n";
  return out;
}

}  // namespace tl
