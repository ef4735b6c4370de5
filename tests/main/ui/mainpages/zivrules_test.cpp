// The ZiV page's rules without windows: the profile's lines as loading reads them, the arrows,
// the smallest inset and the guide box's edges.
#include "main/ui/mainpages/rules/zivrules.h"

#include "tests/support/printers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace skyloom;
using namespace skyloom::ziv;

TEST(ZivRules, LoadedNumbersAndTheBorderLine) {
    const struct {
        const char* line;
        const char* number;
    } numbers[] = {{"007", "7"}, {"abc", "0"},   {"12px", "12"},
                   {"", "0"},    {"10.9", "10"}, {"-3", "-3"}};
    // Reading takes the whole number at the start of the text: "12px" gives 12, "10.9" drops its
    // fraction, and text with no number at its start gives 0.
    for (const auto& c : numbers) {
        EXPECT_EQ(wholeNumberText(QString::fromLatin1(c.line)), QString::fromLatin1(c.number))
            << c.line;
    }
    EXPECT_TRUE(borderLine(QStringLiteral("True")));
    EXPECT_TRUE(borderLine(QStringLiteral("true")));
    // A border line of "1" means off, as for the Copy profile in the page tests.
    for (const char* off : {"1", "yes", "", "TRUE "}) {
        EXPECT_FALSE(borderLine(QString::fromLatin1(off))) << off;
    }
    // An index past the end gives empty text instead of failing, and empty text reads as 0. Short
    // profiles depend on this for their missing colours.
    EXPECT_EQ(line({QStringLiteral("a")}, 2), QString()); // past the end of an 11-line file
}

TEST(ZivRules, ArrowsWithTwoMonitors) {
    const std::vector<ArrowPair> arrows = zivArrows(2);
    // Each arrow pair has separate limits for up and down, so the lambda picks the one for the
    // direction asked and moves by one.
    const auto stepped = [&](const char* name, const char* text, bool up) {
        for (const ArrowPair& pair : arrows) {
            // The names are C strings, so == would compare addresses rather than letters.
            if (std::strcmp(pair.arrows, name) == 0) {
                return stepNumber(QString::fromLatin1(text), up ? 1 : -1, up ? pair.up : pair.down);
            }
        }
        ADD_FAILURE() << "no arrows " << name;
        return QString();
    };
    // The limits apply after the step. X "2500" up gives 2501 and falls to 1600, but down gives
    // 2499, because that direction has no upper limit. The font size does have one going down: 100
    // becomes 99, then 72. "x" counts as 0, so monitor up gives 1.
    const struct {
        const char* arrows;
        const char* text;
        bool up;
        const char* result;
    } cases[] = {
        {"udZiVMonNum", "2", true, "2"},       {"udZiVMonNum", "5", false, "4"},
        {"udZiVMonNum", "1", false, "1"},      {"udZiVMonNum", "x", true, "1"},
        {"udPiPX", "2500", true, "1600"},      {"udPiPX", "2500", false, "2499"},
        {"udPiPX", "x", false, "0"},           {"udPiPX", "12ab", true, "13"},
        {"udPiPY", "1600", true, "1600"},      {"udPiPW", "50", false, "100"},
        {"udPiPW", "1024", true, "1024"},      {"udPiPW", "3000", false, "2999"},
        {"udPiPH", "10", false, "50"},         {"udPiPH", "768", true, "768"},
        {"udZiVFontSize", "100", false, "72"}, {"udZiVFontSize", "0", false, "0"},
        {"udZiVFontSize", "72", true, "72"},   {"udZiVBorderSize1", "30", false, "12"},
        {"udZiVBorderSize1", "1", false, "1"}, {"udZiVBorderSize1", "12", true, "12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stepped(c.arrows, c.text, c.up), QString::fromLatin1(c.result))
            << c.arrows << (c.up ? " up on " : " down on ") << c.text;
    }
}

TEST(ZivRules, LeavingTheSizeFieldsRaisesOnlySmallValues) {
    // Compared as a fraction: 99.5 is still below 100 and is raised.
    EXPECT_EQ(raisedToMinimum(QStringLiteral("99.5"), kMinimumWidth), QStringLiteral("100"));
    EXPECT_EQ(raisedToMinimum(QString(), kMinimumWidth), QStringLiteral("100"));
    EXPECT_EQ(raisedToMinimum(QStringLiteral("20"), kMinimumWidth), QStringLiteral("100"));
    EXPECT_EQ(raisedToMinimum(QStringLiteral("49"), kMinimumHeight), QStringLiteral("50"));
    // No value means the field is left as it is. A size equal to the minimum is not rewritten, and
    // large sizes have no ceiling here.
    EXPECT_EQ(raisedToMinimum(QStringLiteral("100"), kMinimumWidth), std::nullopt);
    EXPECT_EQ(raisedToMinimum(QStringLiteral("5000"), kMinimumWidth), std::nullopt);
}

TEST(ZivRules, GuideEdgesFollowTheChosenMonitor) {
    std::array<int, formats::kMonitorCount + 1> left{};
    left[1] = 0;
    left[2] = 1280;
    left[5] = 77; // beyond the monitors in use: whatever the entry holds
    // Edge plus field value: 1280 + 50 = 1330. A fraction in the field is dropped, so "10.7"
    // further down gives 1280 + 10 = 1290.
    EXPECT_EQ(guideEdge(left, QStringLiteral("2"), QStringLiteral("50")), 1330);
    EXPECT_EQ(guideEdge(left, QStringLiteral("5"), QStringLiteral("3")), 80);
    EXPECT_EQ(guideEdge(left, QStringLiteral("00"), QStringLiteral("50")), 50); // entry 0
    EXPECT_EQ(guideEdge(left, QString(), QStringLiteral("50")), 50);
    EXPECT_EQ(guideEdge(left, QStringLiteral("2"), QStringLiteral("10.7")), 1290);
    // Numbers outside the table give no edge at all, which lets the page leave the box where it
    // is.
    for (const char* none : {"11", "99", "-1"}) {
        EXPECT_EQ(guideEdge(left, QString::fromLatin1(none), QStringLiteral("50")), std::nullopt)
            << none;
    }
    left[0] = 5; // never written by the survey; "0" still counts as monitor 1
    // Exactly "0" takes entry 1, so the result is 0 + 50 and not 5 + 50. The text "00" above is
    // not treated this way and reads entry 0.
    EXPECT_EQ(guideEdge(left, QStringLiteral("0"), QStringLiteral("50")), 50);
}

} // namespace
