// The caption texts at the top of a plot, built as plain text (code page 437
// bytes) so that DrawCaption only places them.
#pragma once
#include <string>
#include <vector>

#include "platform/machine/clock.h"

namespace tl {

// "3/7/1994": month, day and year without leading zeros.
std::string FormatDate(const DateTime& t);
// "14:5:9": hour, minute and second without leading zeros.
std::string FormatTime(const DateTime& t);

// What the caption shows.
struct CaptionInput {
  char command = 0;  // the CommandKey of the plot
  std::string fitMode, name1, name2, listName;
  double rho = 0, avRelLength = 0, rmsRelLength = 0;
  double mag = 0, asp = 0;
  DateTime now;
};

// One text of the caption at its position (left-justified, vertically
// centred on y).
struct CaptionText {
  int x, y;
  std::string text;
};

// The caption lines in drawing order; which ones appear depends on the
// command (batch and discrimination plots name the list, some leave out the
// figures or the view settings).
std::vector<CaptionText> CaptionTexts(const CaptionInput& in);

// The caption of a whole-batch set after its figures: the deviations of
// rho and of the mean and rms residual lengths, and the count of shapes.
std::vector<CaptionText> BatchCaptionTexts(double rhoDeviation, double avDeviation, double rmsDeviation,
                                           int count);

// Whether the caption recomputes the figures (ResidualReport) first.
bool CaptionRecomputesFigures(char command);

// "#  2 of  10": the batch label of the shown pair among those the pair keys
// step over.
std::string BatchLabelText(int pairOffset, int pairCount);

}  // namespace tl
