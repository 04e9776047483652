// tessaloom-convert: landmark files to shape files and lists and back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/real48.h"
#include "shapes/point_set.h"
#include "shapes/shape_codec.h"
#include "tool_run.h"

namespace tl::tooltest {
namespace {

using Points = std::vector<std::pair<double, double>>;

// The flag tells a file that did not decode from a shape that decoded with no points.
struct Shape {
  bool ok = false;
  Points landmarks, accents;
};

// Decodes with the program's own codec, so the tests judge the bytes on disk and not the tool's
// messages. When decoding fails, ok stays false and both lists stay empty.
Shape ReadShape(const std::filesystem::path& p) {
  Shape s;
  const std::string bytes = ReadWholeFile(p);
  ShapeFileContents c;
  if (DecodeShapeFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), c) !=
      ShapeFileProblem::kNone)
    return s;
  s.ok = true;
  // A PointSet counts from 1 and the vectors from 0, so landmark 1 of the file becomes
  // landmarks[0].
  for (int i = 1; i <= c.count1; ++i) s.landmarks.push_back({c.first.X[i], c.first.Y[i]});
  for (int i = 1; i <= c.count2; ++i) s.accents.push_back({c.second.X[i], c.second.Y[i]});
  return s;
}

RunResult Convert(const ScratchDir& dir, const std::vector<std::string>& args) {
  return dir.Run("tessaloom-convert", args);
}

// An empty part is found in any text, so a table row that expects no message must be handled
// before calling this.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Point i is (start + i, 2 * (start + i)), printed with six decimals: Landmarks(2) gives "LM=2",
// "1.000000 2.000000" and "2.000000 4.000000". That is n + 1 lines, which the line numbers
// expected in later tests count on. No ID line is added; callers append their own.
std::string Landmarks(int n, double start = 1) {
  std::string s = "LM=" + std::to_string(n) + "\n";
  for (int i = 0; i < n; ++i) s += std::to_string(start + i) + " " + std::to_string(2 * (start + i)) + "\n";
  return s;
}

// A TPS file as digitising programs write it, with `count` specimens of 12
// landmarks; every third has two curves. Coordinates have from 1 to 12
// significant digits.
std::string GeneratedTps(int count, Points& all) {
  // The fixed seed repeats the same engine sequence, but the standard leaves the distribution's
  // algorithm to the library. The tests therefore compare with the points collected in `all` and
  // not with written-out numbers.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<double> coord(-2000.0, 2000.0);
  std::string tps;
  char buf[64];
  // Appends one coordinate line to the text and the same point to `all`. The index sets the number
  // of decimals as i % 10, so i = 13 prints three.
  auto point = [&](int i) {
    double v[2];
    for (double& x : v) {
      std::snprintf(buf, sizeof buf, "%.*f", i % 10, coord(rng));
      // The value is read back from the printed text, because the text is what the tool will see;
      // the unrounded random number would not match it.
      x = std::strtod(buf, nullptr);
      tps += buf;
      // The address comparison tells x from y even when the two numbers are equal: a space follows
      // x, a line end follows y.
      tps += x == v[0] && &x == &v[0] ? " " : "\n";
    }
    // Points are collected in file order, landmarks and then curve points of one specimen after
    // another, which is the order TpsCoordinates returns them in.
    all.push_back({v[0], v[1]});
  };
  for (int s = 1; s <= count; ++s) {
    tps += "LM=12\n";
    // Adding s shifts the number of decimals from one specimen to the next, so a landmark position
    // is tried with different precisions.
    for (int i = 0; i < 12; ++i) point(i + s);
    // Specimens 3, 6, 9 and so on get 3 + 2 = 5 curve points, which ReadShape later finds as 5
    // accents.
    if (s % 3 == 0) {
      tps += "CURVES=2\nPOINTS=3\n";
      for (int i = 0; i < 3; ++i) point(i);
      tps += "POINTS=2\n";
      for (int i = 0; i < 2; ++i) point(i + 5);
    }
    // The text is at most 41 characters for three-digit numbers, so it fits the 64-byte buffer.
    // The zero padding gives IDs of eight characters, which can become names without being
    // shortened.
    std::snprintf(buf, sizeof buf, "IMAGE=leaf%03d.jpg\nID=leaf_%03d\nSCALE=0.01\n", s, s);
    tps += buf;
  }
  return tps;
}

// The coordinates of an exported TPS file, in order (landmarks and curve
// points alike), and its IDs.
Points TpsCoordinates(const std::string& tps, std::vector<std::string>& ids) {
  // Whatever holds an equals sign is taken as a keyword line and whatever remains as a coordinate
  // pair. Curve points thus need no handling of their own, and CURVES= and POINTS= lines drop out.
  Points points;
  std::istringstream in(tps);
  std::string line;
  while (std::getline(in, line)) {
    // rfind with position 0 looks at the start of the line and nowhere else, so "ID=" further
    // along does not match.
    if (line.rfind("ID=", 0) == 0) ids.push_back(line.substr(3));
    if (line.empty() || line.find('=') != std::string::npos) continue;
    std::istringstream xy(line);
    double x, y;
    xy >> x >> y;
    points.push_back({x, y});
  }
  return points;
}

// Takes 300 specimens through import, export and a second import. The first trip is compared by
// coordinates and IDs, the second by the bytes of the shape files and the list.
TEST(ConvertTool, GeneratedTpsImportsAndExportsBackWithTheSameCoordinates) {
  ScratchDir dir;
  Points original;
  WriteAll(dir / "big.tps", GeneratedTps(300, original));
  RunResult r = Convert(dir, {"import", "big.tps", "--list", "ALL"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string list = ReadWholeFile(dir / "ALL.LST");
  // 22 characters are the count line (4) and two names of eight letters with their line ends (9 +
  // 9). The IDs were in lower case; the names are in capitals.
  EXPECT_EQ(list.substr(0, 22), "300\nLEAF_001\nLEAF_002\n");
  Shape third = ReadShape(dir / "LEAF_003");
  ASSERT_TRUE(third.ok);
  EXPECT_EQ(third.landmarks.size(), 12u);
  EXPECT_EQ(third.accents.size(), 5u);

  r = Convert(dir, {"export", "ALL.LST", "--to", "back.tps"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> ids;
  const Points back = TpsCoordinates(ReadWholeFile(dir / "back.tps"), ids);
  // The sizes must agree before the loop, which indexes both vectors. Here they hold 300 * 12
  // landmarks and 100 * 5 curve points, 4100 in all.
  ASSERT_EQ(back.size(), original.size());
  for (size_t i = 0; i < back.size(); ++i) {
    // Shape files store six-byte Real48 numbers, which have fewer fraction bits than a double.
    // Both sides are rounded to that format, so the check asks for the same stored value and not
    // the same double.
    ASSERT_EQ(RoundToReal48(back[i].first), RoundToReal48(original[i].first)) << i;
    ASSERT_EQ(RoundToReal48(back[i].second), RoundToReal48(original[i].second)) << i;
  }
  ASSERT_EQ(ids.size(), 300u);
  // Index 41 is specimen 42. The lower case shows that the text is the original ID, since the
  // shape file's name would read LEAF_042.
  EXPECT_EQ(ids[41], "leaf_042");  // the IDs of the TPS file, kept beside the list

  // Importing the export again gives the very same shape files.
  ScratchDir again;
  std::filesystem::copy(dir / "back.tps", again / "back.tps");
  r = Convert(again, {"import", "back.tps", "--list", "ALL"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Specimen 1 has landmarks alone, while 3 and 300 are multiples of three and have curves as
  // well; 1 and 300 are also the two ends of the list.
  for (const char* name : {"LEAF_001", "LEAF_003", "LEAF_300"})
    EXPECT_EQ(ReadWholeFile(again / name), ReadWholeFile(dir / name)) << name;
  EXPECT_EQ(ReadWholeFile(again / "ALL.LST"), list);
}

TEST(ConvertTool, TpsLineEndsCommentsCurvesAndScale) {
  // One specimen with a comment and a blank line before LM=, a tab between numbers, and "+5e1",
  // which must read as 50. Its two curves, of 2 and 1 points, are expected as one run of three
  // accents.
  const std::string frog =
      "# digitised by hand\r\n\r\nLM=3\r\n1 2\r\n3.5\t-4\r\n+5e1   6\r\nCURVES=2\r\nPOINTS=2\r\n7 8\r\n9 10\r\n"
      "POINTS=1\r\n11 12\r\nIMAGE=frog1.jpg\r\nID=Frog 1\r\nCOMMENT=left side\r\nSCALE=0.5\r\n";
  struct Case {
    const char* what;
    std::string tps;
    std::vector<std::string> options;
    Points landmarks, accents;
    const char* warning;  // on standard error, or ""
  };
  // With --scale, SCALE=0.5 halves landmarks and accents alike: (3.5, -4) becomes (1.75, -2) and
  // (7, 8) becomes (3.5, 4). An empty SCALE= draws a warning naming its line, 4, when scaling was
  // asked for; without the option it passes in silence.
  const Case cases[] = {
      {"CR LF, comments, curves as accents; SCALE unused", frog, {}, {{1, 2}, {3.5, -4}, {50, 6}},
       {{7, 8}, {9, 10}, {11, 12}}, ""},
      {"--scale", frog, {"--scale"}, {{0.5, 1}, {1.75, -2}, {25, 3}}, {{3.5, 4}, {4.5, 5}, {5.5, 6}}, ""},
      {"lone CR line ends", "LM=1\r1 2\rID=frog 1\r", {}, {{1, 2}}, {}, ""},
      {"empty SCALE with --scale", "LM=1\n1 2\nID=FROG_1\nSCALE=\n", {"--scale"}, {{1, 2}}, {},
       "in.tps:4: warning: specimen FROG_1: SCALE= is empty; coordinates left unscaled"},
      {"empty SCALE without --scale", "LM=1\n1 2\nID=FROG_1\nSCALE=\n", {}, {{1, 2}}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    WriteAll(dir / "in.tps", c.tps);
    std::vector<std::string> args = {"import", "in.tps", "--list", "L"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult r = Convert(dir, args);
    EXPECT_EQ(r.status, 0) << r.err;
    // A row without a warning demands an empty standard error, so an unexpected message fails the
    // test too.
    if (*c.warning) EXPECT_TRUE(Has(r.err, c.warning)) << r.err;
    else EXPECT_EQ(r.err, "");
    // The IDs "Frog 1", "frog 1" and "FROG_1" all lead to the name FROG_1, so one expected list
    // serves the whole table.
    EXPECT_EQ(ReadWholeFile(dir / "L.LST"), "1\nFROG_1\n");
    Shape s = ReadShape(dir / "FROG_1");
    EXPECT_TRUE(s.ok);
    // Exact comparison works because these coordinates, halved or not, are short binary fractions
    // that a Real48 holds without rounding.
    EXPECT_EQ(s.landmarks, c.landmarks);
    EXPECT_EQ(s.accents, c.accents);
  }
}

// A refused specimen does not stop the import: the others are written, the list names just those,
// and the exit status is 1.
TEST(ConvertTool, SpecimensAShapeFileCannotHoldAreRefusedByNameAndLine) {
  // These 63 lines hold one curve with one point more than the 60 accents a shape file can take.
  std::string curves61 = "CURVES=1\nPOINTS=61\n";
  for (int i = 0; i < 61; ++i) curves61 += "1 1\n";
  // The line ranges matter, because the refusals below quote them. A specimen that lost or gained
  // a line would move the numbers of those after it.
  const std::string tps = Landmarks(3) + "ID=A\n" +           // lines 1-5
                          Landmarks(61) + "ID=B\n" +          // lines 6-68
                          Landmarks(2) + "ID=C\n" +           // lines 69-72
                          "LM=2\n5 5\n-1 -1\nID=M\n" +        // lines 73-76
                          Landmarks(1) + curves61 + "ID=D\n" +  // lines 77-142
                          "LM=2\n1 x\n2 2\nID=E\n" +          // lines 143-146
                          "LM=3\n1 1\n2 2\nID=F\n" +          // lines 147-150
                          "LM=1\n1 1\n2 2\nID=G\n";           // lines 151-154
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> written, refusals;
  };
  const Case cases[] = {
      {{},
       {"A", "C", "M"},
       {"in.tps:6: specimen B: 61 landmarks; a shape file holds at most 60",
        "in.tps:77: specimen D: 61 curve points (accent points); a shape file holds at most 60",
        "in.tps:144: specimen E: not a coordinate pair: \"1 x\"",
        "in.tps:147: specimen F: LM=3 but only 2 coordinate lines follow",
        "in.tps:153: specimen G: coordinate line beyond the count of its LM= or POINTS=: \"2 2\""}},
      {{"--missing-negative"},
       {"A", "C"},
       {"in.tps:6: specimen B: 61 landmarks", "in.tps:75: specimen M: landmark 2 is missing (negative coordinate)"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteAll(dir / "in.tps", tps);
    std::vector<std::string> args = {"import", "in.tps", "--list", "L"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult r = Convert(dir, args);
    EXPECT_EQ(r.status, 1) << r.err;
    for (const auto& refusal : c.refusals) EXPECT_TRUE(Has(r.err, refusal)) << refusal << "\n" << r.err;
    // Builds the expected list while checking the files: its count must be that of the specimens
    // written, not of those found in the input.
    std::string list = std::to_string(c.written.size()) + "\n";
    for (const auto& name : c.written) {
      list += name + "\n";
      EXPECT_TRUE(ReadShape(dir / name).ok) << name;
    }
    EXPECT_EQ(ReadWholeFile(dir / "L.LST"), list);
    // M is left out of this loop because the first case writes it.
    for (const char* refused : {"B", "D", "E", "F", "G"}) EXPECT_FALSE(std::filesystem::exists(dir / refused));
    EXPECT_TRUE(Has(r.out, std::to_string(c.written.size()) + " shape files written"));
  }
  ScratchDir dir;
  // The second M gets the name M_2 instead of replacing the first. Without --list the list takes
  // the input's name, so in.tps gives in.LST.
  WriteAll(dir / "in.tps", Landmarks(2) + "ID=M\n" + "LM=2\n5 5\n-1 -1\nID=M\n");
  RunResult r = Convert(dir, {"import", "in.tps"});  // negative coordinates are ordinary ones
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadShape(dir / "M_2").landmarks, (Points{{5, 5}, {-1, -1}}));
  EXPECT_EQ(ReadWholeFile(dir / "in.LST"), "2\nM\nM_2\n");
}

TEST(ConvertTool, NamesAreShortSafeUniqueAndNeverOverwriteWithoutForce) {
  const std::string tps = Landmarks(1) + "ID=frog\n" + Landmarks(1) + "ID=FROG\n" + Landmarks(1) + "ID=Frog!\n" +
                          Landmarks(1) + "IMAGE=C:\\pics\\toad.JPG\n" + Landmarks(1) + "ID=???\n" + Landmarks(1) +
                          "ID=con\n" + Landmarks(1) + "ID=a very long specimen name 0042\n" + Landmarks(1) +
                          "ID=-lizard.7-\n" + Landmarks(1) + "ID=a very long specimen name 0042\n";
  const std::string names = "FROG\nFROG_2\nFROG_3\nTOAD\nSET_5\nCON_\nA_VE0042\nLIZARD_7\n";
  ScratchDir dir;
  WriteAll(dir / "set.tps", tps);
  // The file is in lower case and still blocks TOAD: names are compared without regard to case, as
  // on a DOS disk. The specimen becomes TOAD_2 and this file keeps its text.
  WriteAll(dir / "toad", "keep me");
  RunResult r = Convert(dir, {"import", "set.tps"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "set.LST"), "9\n" + std::string(names).replace(names.find("TOAD"), 4, "TOAD_2") +
                                          "A_VE_2\n");
  EXPECT_EQ(ReadWholeFile(dir / "toad"), "keep me");

  // The list exists: nothing is written without --force.
  const auto before = dir.Files();
  r = Convert(dir, {"import", "set.tps"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Has(r.err, "set.LST exists; use --force to replace it")) << r.err;
  // The same names as before the second run: the refusal comes before any shape file is added.
  EXPECT_EQ(dir.Files(), before);

  // With --force the names are taken as wanted and existing files replaced.
  ScratchDir forced;
  WriteAll(forced / "set.tps", tps);
  WriteAll(forced / "TOAD", "old");
  WriteAll(forced / "frog", "old");
  // The list asked for is SET.LST. This file matches it apart from case, so with --force it is
  // overwritten and keeps its own spelling.
  WriteAll(forced / "SET.lst", "old");
  r = Convert(forced, {"import", "set.tps", "--list", "SET", "--force"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ReadShape(forced / "TOAD").ok);
  EXPECT_TRUE(ReadShape(forced / "frog").ok);  // replaced under its own name
  // The list repeats the spelling found on disk, "frog", where a new file would have been FROG.
  EXPECT_EQ(ReadWholeFile(forced / "SET.lst"), "9\n" + std::string(names).replace(0, 4, "frog") + "A_VE_2\n");
  // The full listing shows that no second spelling, such as FROG or SET.LST, appeared next to a
  // replaced file. Capitals sort before small letters, and a digit before an underscore.
  EXPECT_EQ(forced.Files(), (std::vector<std::string>{"A_VE0042", "A_VE_2", "CON_", "FROG_2", "FROG_3", "LIZARD_7",
                                                      "SET.ids", "SET.lst", "SET_5", "TOAD", "frog", "set.tps"}));
}

// IDs longer than the 8 columns the program gives a name, and IDs that are
// one name once shortened: names of at most 8 characters, all different,
// the IDs beside the list, and export gives the IDs back. An IDs file that
// is there already is replaced only with --force.
TEST(ConvertTool, LongAndCollidingIdsGetShortNamesAndComeBackOnExport) {
  std::string tps;
  std::vector<std::string> ids;
  // The padding gives "female 01" to "female 30", nine characters and so one too many for a name.
  // The number that tells them apart must survive the shortening, as in FEMAL_01.
  for (int i = 1; i <= 30; ++i) ids.push_back((i < 10 ? "female 0" : "female ") + std::to_string(i));
  for (const char* id : {"skull left side", "skull left side", "Skull-Left-Sides", "specimen 123456789"}) ids.push_back(id);
  for (const std::string& id : ids) tps += Landmarks(2) + "ID=" + id + "\n";
  ScratchDir dir;
  WriteAll(dir / "gor.tps", tps);
  RunResult r = Convert(dir, {"import", "gor.tps"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string list = ReadWholeFile(dir / "gor.LST");
  std::istringstream lines(list);
  std::string line;
  // Takes the count line off, so that the loop below sees names alone.
  std::getline(lines, line);
  std::set<std::string> names;
  std::string idsFile;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 8u) << line;
    // insert reports false in .second when the name is already in the set, which is how a
    // duplicate is caught.
    EXPECT_TRUE(names.insert(line).second) << line << " twice";
    EXPECT_TRUE(ReadShape(dir / line).ok) << line;
    // The name has just been inserted, so size() - 1 is the index of its specimen: the first name
    // makes the size 1 and goes with ids[0]. This holds as long as the names are all different,
    // which the check above tests.
    idsFile += line + "," + ids[names.size() - 1] + "\n";
  }
  EXPECT_EQ(names.size(), ids.size());
  EXPECT_EQ(list.substr(0, 21), "34\nFEMAL_01\nFEMAL_02\n");
  EXPECT_EQ(ReadWholeFile(dir / "gor.ids"), idsFile);

  r = Convert(dir, {"export", "gor.LST", "--to", "back.tps"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> back;
  TpsCoordinates(ReadWholeFile(dir / "back.tps"), back);
  // Even "skull left side", given twice, must come back twice and in its place, since the IDs are
  // tied to the short names and not to each other.
  EXPECT_EQ(back, ids);

  ScratchDir taken;
  WriteAll(taken / "gor.tps", tps);
  // The import would write gor.ids; this spelling counts as the same file.
  WriteAll(taken / "GOR.IDS", "someone's notes");
  r = Convert(taken, {"import", "gor.tps"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Has(r.err, "GOR.IDS exists; use --force to replace it")) << r.err;
  // Neither the list nor a shape file is there, so the IDs file is checked before writing starts.
  EXPECT_EQ(taken.Files(), (std::vector<std::string>{"GOR.IDS", "gor.tps"}));
  r = Convert(taken, {"import", "gor.tps", "--force"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(taken / "GOR.IDS"), idsFile);  // replaced under its own name
}

TEST(ConvertTool, CsvBothWays) {
  ScratchDir dir;
  WriteAll(dir / "in.csv",
           "\xEF\xBB\xBF Specimen , Landmark,X,Y,side\r\n"
           "\"frog, left\",2,3,4,l\r\n"
           "toad,1,-1.25,0.5,r\r\n"
           "\"frog, left\",1,1,2,l\r\n"
           "# a comment\r\n\r\n"
           "toad,2,1e3,7,r\r\n"
           "gap,1,0,0,r\r\n"
           "gap,3,0,0,r\r\n"
           "twice,1,0,0,r\r\n"
           "twice,1,1,1,r\r\n"
           "word,1,x,0,r\r\n");
  RunResult r = Convert(dir, {"import", "in.csv", "--list", "C"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(Has(r.err, "in.csv:9: specimen gap: landmark 2 missing before landmark 3")) << r.err;
  EXPECT_TRUE(Has(r.err, "in.csv:11: specimen twice: landmark 1 given again (first on line 10)")) << r.err;
  EXPECT_TRUE(Has(r.err, "in.csv:12: specimen word: coordinates \"x\", \"0\" are not numbers")) << r.err;
  // Names follow the first appearance of a specimen in the file. In "frog, left" the comma and
  // space shrink to one underscore, and the result is cut to eight characters.
  EXPECT_EQ(ReadWholeFile(dir / "C.LST"), "2\nFROG_LEF\nTOAD\n");
  // The ID stands unquoted after the first comma, although it contains a comma itself.
  EXPECT_EQ(ReadWholeFile(dir / "C.ids"), "FROG_LEF,frog, left\nTOAD,toad\n");
  // The points are ordered by landmark number, not by row, so (1, 2) comes first.
  EXPECT_EQ(ReadShape(dir / "FROG_LEF").landmarks, (Points{{1, 2}, {3, 4}}));
  EXPECT_EQ(ReadShape(dir / "TOAD").landmarks, (Points{{-1.25, 0.5}, {1000, 7}}));

  r = Convert(dir, {"export", "C.LST", "--to", "out.csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The output has a fixed header without the "side" column, quotes around just the ID that
  // contains a comma, and 1000 for the input's 1e3.
  EXPECT_EQ(ReadWholeFile(dir / "out.csv"),
            "specimen,landmark,x,y\n\"frog, left\",1,1,2\n\"frog, left\",2,3,4\ntoad,1,-1.25,0.5\ntoad,2,1000,7\n");

  // A CSV written by export reads back as it was.
  ScratchDir again;
  std::filesystem::copy(dir / "out.csv", again / "out.csv");
  r = Convert(again, {"import", "out.csv", "--list", "C"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(again / "TOAD"), ReadWholeFile(dir / "TOAD"));
}

TEST(ConvertTool, ExportWritesAccentsAsACurveAndReportsUnreadableFiles) {
  ScratchDir dir;
  // 0.1, 0.2, 1e-7 and 123456.789 have no exact binary form. They are here to show that export
  // prints short decimals and not the long tail of the stored value.
  WriteAll(dir / "in.tps", "LM=2\n0.1 0.2\n1e-7 123456.789\nCURVES=1\nPOINTS=1\n5 6\nID=A\n" + Landmarks(1) + "ID=B\n");
  ASSERT_EQ(Convert(dir, {"import", "in.tps", "--list", "L"}).status, 0);
  std::filesystem::create_directory(dir / "sub");
  // The list below names this file as C:SUB\B. To find it, the tool must drop the drive letter,
  // take the backslash as a folder separator and ignore case.
  std::filesystem::rename(dir / "B", dir / "sub" / "b");
  WriteAll(dir / "BAD", "short");
  WriteAll(dir / "L.LST", "5 names\nA\nC:SUB\\B\nGHOST\nBAD            a remark after column 15\n");
  RunResult r = Convert(dir, {"export", "L.LST", "--to", "out.tps"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(Has(r.err, "L.LST:4: GHOST: no such shape file")) << r.err;
  EXPECT_TRUE(Has(r.err, "L.LST:5: BAD: not a shape file (5 bytes, a shape file has 1536)")) << r.err;
  EXPECT_TRUE(Has(r.err, "L.LST:6: The list names 5 files but holds 4; the 4 are read.")) << r.err;
  // The two readable shapes are exported although the status is 1. The accents come back as a
  // single curve.
  EXPECT_EQ(ReadWholeFile(dir / "out.tps"),
            "LM=2\n0.1 0.2\n1e-07 123456.789\nCURVES=1\nPOINTS=1\n5 6\nID=A\nLM=1\n1 2\nID=B\n");

  r = Convert(dir, {"export", "L.LST", "--to", "out.tps"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Has(r.err, "out.tps exists; use --force to replace it")) << r.err;
  // The target in the next call matches this file when case is ignored, which is enough for it to
  // count as existing.
  WriteAll(dir / "OUT.TPS", "keep");
  r = Convert(dir, {"export", "L.LST", "--to", "out.TPS"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(ReadWholeFile(dir / "OUT.TPS"), "keep");
  r = Convert(dir, {"export", "L.LST", "--to", "out.csv"});
  // Of the shapes that can be read, A alone has an accent point, hence the 1 in the message.
  EXPECT_TRUE(Has(r.err, "1 shape files have accent points; CSV holds landmarks only")) << r.err;
  r = Convert(dir, {"export", "L.LST", "--to", "out.tps", "--force"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(Has(r.out, "2 shapes written to out.tps")) << r.out;

  // Names of a list elsewhere are found beside it.
  std::filesystem::create_directory(dir / "data");
  std::filesystem::copy(dir / "A", dir / "data" / "a");
  // The carriage return before the line feed is not taken as part of the name, so "A" is found.
  WriteAll(dir / "data" / "X.LST", "1\r\nA\r\n");
  r = Convert(dir, {"export", "data/X.LST", "--to", "x.tps"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "x.tps"), "LM=2\n0.1 0.2\n1e-07 123456.789\nCURVES=1\nPOINTS=1\n5 6\nID=A\n");
}

// The export reads a list by the program's own rules: the count is the first
// token, a Ctrl-Z ends the text, only LF ends a line, a batch's 600 names
// at most, names as UTF-8 on the disk.
TEST(ConvertTool, ExportReadsTheListAsTheProgramDoes) {
  ScratchDir dir;
  WriteAll(dir / "in.tps", "LM=1\n1 2\nID=A\n");
  ASSERT_EQ(Convert(dir, {"import", "in.tps", "--list", "L"}).status, 0);
  std::filesystem::copy(dir / "A", dir / "\xC3\xA9T\xC3\xA9");  // "été"
  // One file named 601 times: repeated entries are exported again, so the limit can be tested
  // without making hundreds of files.
  std::string many = "601\n";
  for (int i = 0; i < 601; ++i) many += "A\n";
  struct Case {
    std::string list;
    int status;
    size_t shapes;
    std::string problem;
  } cases[] = {
      {"\n\n 2\nA\n\n", 1, 1, "X.LST:5: empty name"},
      {"2\nA\n\x1a\nA\n", 1, 1, "X.LST:3: The list names 2 files but holds 1; the 1 are read."},
      {"2\nA\rA\n", 1, 0, "X.LST:2: A\rA: no such shape file"},
      {"1\n\xC3\xA9T\xC3\xA9\n", 0, 1, ""},
      {many, 1, 600, "X.LST:602: The list names 601 files; only the first 600 are read."},
      {"two\nA\n", 1, 0, "X.LST:1: the list must begin with the count of names, not \"two\""},
      {" \n", 1, 0, "X.LST:1: empty list"},
  };
  for (const Case& c : cases) {
    // x.tps remains from an earlier row, so later rows need --force to reach the reading of the
    // list.
    WriteAll(dir / "X.LST", c.list);
    RunResult r = Convert(dir, {"export", "X.LST", "--to", "x.tps", "--force"});
    // The long list has more than a thousand characters; its first 12 are enough to tell the rows
    // apart in a failure message.
    EXPECT_EQ(r.status, c.status) << c.list.substr(0, 12) << r.err;
    if (!c.problem.empty()) {
      EXPECT_TRUE(Has(r.err, c.problem)) << c.list.substr(0, 12) << r.err;
    }
    if (c.shapes > 0) {
      EXPECT_TRUE(Has(r.out, std::to_string(c.shapes) + " shapes written")) << r.out;
    }
  }
}

// The extremes of a shape file export as numbers that import as the same
// six bytes: the largest Real48 (which "2e+38" is not: it lies beyond it),
// the smallest, and a value of every fraction bit.
TEST(ConvertTool, ExtremeValuesExportAndImportToTheSameBytes) {
  ScratchDir dir;
  // A Real48 has 39 fraction bits and exponents from -128 to 126. With all the fraction bits set,
  // the largest value is just under 2^127, about 1.7e38.
  const double largest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
  const double smallest = std::ldexp(1.0, -128);
  // This is 1536 + 2^-29, with the highest and the lowest fraction bit set. Printing too few
  // digits would lose the lowest one and change the bytes.
  const double bits = std::ldexp(1.0 + std::ldexp(1.0, -1) + std::ldexp(1.0, -39), 10);
  PointSet first, none;
  const double values[] = {largest, -largest, smallest, -smallest, bits, -bits};
  for (int i = 0; i < 3; ++i) {
    // Point 1 is (largest, -largest), point 2 the smallest pair, point 3 the last pair; + 1
    // because a PointSet counts from 1.
    first.X[i + 1] = values[2 * i];
    first.Y[i + 1] = values[2 * i + 1];
  }
  ShapeFileBytes bytes = EncodeShapeFile(first, 3, none, 0);
  WriteAll(dir / "X", std::string(bytes.begin(), bytes.end()));
  WriteAll(dir / "L.LST", "1\nX\n");
  for (const char* format : {"out.tps", "out.csv"}) {
    SCOPED_TRACE(format);
    // The export goes by its full path into an empty directory, so the import there cannot meet
    // the shape file X or its list.
    ScratchDir back;
    RunResult r = Convert(dir, {"export", "L.LST", "--to", (back / format).string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(Has(ReadWholeFile(back / format), "2e+38"));
    r = Convert(back, {"import", format, "--list", "B"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string list = ReadWholeFile(back / "B.LST");
    // The list reads "1", a line end, the name, a line end. The name therefore starts at index 2
    // and runs to the next line end, and the test need not know how the tool chose it.
    const std::string name = list.substr(2, list.find('\n', 2) - 2);
    EXPECT_EQ(ReadWholeFile(back / name), ReadWholeFile(dir / "X")) << name;
  }
}

// Directories, pipes and unreadable inputs: one line naming the file, status 2.
TEST(ConvertTool, InputsThatAreNoOrdinaryFiles) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "d.tps");
  // Opening a pipe for reading normally waits for a writer, and there is none here. The tool must
  // look at the kind of file first, or this test would hang.
  ASSERT_EQ(mkfifo((dir / "p.tps").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((dir / "P.LST").c_str(), 0644), 0);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"import", "d.tps"}, "tessaloom-convert: d.tps: is a directory\n"},
      {{"import", "p.tps"}, "tessaloom-convert: p.tps: not an ordinary file\n"},
      {{"export", "P.LST", "--to", "o.tps"}, "tessaloom-convert: P.LST: not an ordinary file\n"},
  };
  for (const Case& c : cases) {
    RunResult r = Convert(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    // The whole of standard error is compared, so a second line of output would fail.
    EXPECT_EQ(r.err, c.message);
  }
}

// A list entry holding a NUL byte is a bad name, never the shorter name
// before it; a count out of range is quoted; an import that refuses every
// specimen writes nothing and ends with 2.
TEST(ConvertTool, BadNamesBadCountsAndNothingImported) {
  ScratchDir dir;
  WriteAll(dir / "in.tps", Landmarks(1) + "ID=A\n");
  ASSERT_EQ(Convert(dir, {"import", "in.tps", "--list", "L"}).status, 0);
  // The length is given because a string built from the bare literal would end at the NUL, and the
  // entry would look like a plain A.
  WriteAll(dir / "N.LST", std::string("2\nA\0X\nA\n", 9));
  RunResult r = Convert(dir, {"export", "N.LST", "--to", "n.tps"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(Has(r.err, "N.LST:2: bad name (it holds a NUL byte)")) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "n.tps"), "LM=1\n1 2\nID=A\n");
  // The count is larger than a 64-bit integer can hold, so the message can show it in full only by
  // quoting the digits as they stand in the list.
  WriteAll(dir / "C.LST", "99999999999999999999999\nA\n");
  r = Convert(dir, {"export", "C.LST", "--to", "c.tps"});
  EXPECT_TRUE(Has(r.err, "The list names 99999999999999999999999 files but holds 1")) << r.err;
  // Nothing replaces the file it reads, even with --force: not a shape file
  // named as the input, not the list, not an export through a link.
  WriteAll(dir / "IN", Landmarks(1) + "ID=IN\n");
  WriteAll(dir / "in.LST", Landmarks(1) + "ID=X\n");
  std::filesystem::create_symlink("L.LST", dir / "back.tps");
  // In the first command the ID would give a shape file named IN, in the second the default list
  // of in.LST is in.LST itself, and in the third back.tps is a link to the list. args[1] is the
  // input in all three, which the loop relies on to compare its bytes before and after.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"import", "IN", "--list", "X", "--force"},
                                               std::vector<std::string>{"import", "in.LST", "--force"},
                                               std::vector<std::string>{"export", "L.LST", "--to", "back.tps", "--force"}}) {
    SCOPED_TRACE(args[1]);
    const std::string before = ReadWholeFile(dir / args[1]);
    r = Convert(dir, args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(Has(r.err, "is the ")) << r.err;
    EXPECT_EQ(ReadWholeFile(dir / args[1]), before);
  }
  // The single specimen is refused, so nothing is left to write. That ends with 2, where a partly
  // successful import ends with 1.
  WriteAll(dir / "bad.tps", "LM=61\n");
  r = Convert(dir, {"import", "bad.tps", "--list", "B"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "B.LST"));
}

TEST(ConvertTool, BadUsageAndMissingFiles) {
  ScratchDir dir;
  WriteAll(dir / "in.tps", Landmarks(1));
  WriteAll(dir / "empty.tps", "# nothing here\n");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // L.LST does not exist, yet the two export rows that name it complain about --to: the options
  // are checked before the list is opened. For a list in a missing folder, the message names the
  // path with .LST added.
  const Case cases[] = {
      {{}, "say import or export"},
      {{"merge", "in.tps"}, "unknown command merge"},
      {{"import"}, "name the TPS or CSV file to import"},
      {{"import", "in.tps", "--list"}, "--list needs a name"},
      {{"import", "in.tps", "--to", "x.tps"}, "unknown option --to for import"},
      {{"import", "missing.tps"}, "missing.tps: No such file or directory"},
      {{"import", "empty.tps"}, "empty.tps: no specimens found"},
      {{"import", "in.tps", "--list", "no/such/dir/L"}, "no/such/dir/L.LST"},
      {{"export", "L.LST"}, "export needs --to FILE.tps or --to FILE.csv"},
      {{"export", "L.LST", "--to", "out.txt"}, "--to names a .tps or a .csv file"},
      {{"export", "missing.LST", "--to", "out.tps"}, "missing.LST: No such file or directory"},
  };
  for (const Case& c : cases) {
    RunResult r = Convert(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.message << "\n" << r.err;
    EXPECT_TRUE(Has(r.err, c.message)) << r.err;
  }
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"empty.tps", "in.tps"}));  // nothing written
  RunResult help = Convert(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(Has(help.out, "Exit status: 0 everything written; 1 some specimens"));
  RunResult version = Convert(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  // The version macro is joined to its neighbours as adjacent string literals, so the build must
  // define it with its quotes.
  EXPECT_EQ(version.out, "tessaloom-convert " TESSALOOM_VERSION "\n");
}

}  // namespace
}  // namespace tl::tooltest
