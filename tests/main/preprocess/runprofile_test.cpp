// The profile a run takes from a profile file's lines.
#include "main/preprocess/runprofile.h"

#include <gtest/gtest.h>

namespace pp = skyloom::preprocess;

TEST(RunProfile, ReadsEachValueFromItsLine) {
    QStringList lines(126, QString());
    lines[2] = "True"; // 3: proportionally to fit
    lines[10] = "Bottom-Right";
    lines[11] = "True"; // 12: plain background
    lines[12] = "10";   // 13-15: its colour
    lines[13] = "200";
    lines[14] = "300"; // kept within 0..255
    lines[23] = "Sepia:40,";
    lines[34] = "120";  // 35: band left
    lines[67] = "True"; // 68: fill proportionally
    lines[74] = "1";    // 75: image tint red (only "True" ticks, colours read numbers)
    lines[79] = "1";    // 80: right edge: "1" is not "True"
    const pp::RunProfile p = pp::runProfileFromLines(lines);
    EXPECT_TRUE(p.rdoResizeAspect);
    EXPECT_FALSE(p.rdoResizeNone);
    EXPECT_EQ(p.cboPosition, QStringLiteral("Bottom-Right"));
    EXPECT_TRUE(p.rdoBackgroundPlain);
    EXPECT_EQ(p.colBackground, QColor(10, 200, 255));
    EXPECT_EQ(p.cboImageProcess, QStringLiteral("Sepia:40,"));
    EXPECT_EQ(p.spnImageBorderSizeLeft, QStringLiteral("120"));
    EXPECT_TRUE(p.rdoResizeAspectFill);
    EXPECT_EQ(p.colImageTint.red(), 1);
    EXPECT_FALSE(p.chkBorderRight);
    // Fewer lines read as empty.
    EXPECT_EQ(pp::runProfileFromLines({"True"}).cboPosition, QString());
}
