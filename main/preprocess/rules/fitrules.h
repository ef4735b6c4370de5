#pragma once
// The size rule of the main program's picture fitting, on values only.

#include <QSize>

namespace skyloom::preprocess {

// The size a w x h picture takes when fitted into W x H keeping its proportions. When the two
// ratios agree to one decimal (each rounded, halves away from zero) the result is the target
// itself; otherwise the picture touches the target on one side, each side truncated. Fitting
// also enlarges. A picture or target without area gives the target.
QSize fittedSize(int w, int h, int W, int H);

} // namespace skyloom::preprocess
