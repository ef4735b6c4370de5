// settings.cfg as pure functions: value forms, the line value and the reading rules.
#include "main/state/formats/settingsformat.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace sf = skyloom::settingsfile;
using skyloom::Module1::interpretSetting;

// Pins the text that settings.cfg holds for each kind of value and the way a stored line is read
// back, calling the functions directly without a window or a file. Writing gives the value, an
// equals sign and the key; reading keeps what stands before the last equals sign. A rule then
// turns that text into a check box state or a text, while colours and sliders have number
// conversions of their own. The rule tests try each value on a box that was unchecked and on one
// that was checked, since some rules leave the box as it was.
TEST(SettingsFormat, ValueForms) {
    EXPECT_EQ(sf::booleanText(true), QStringLiteral("True"));
    EXPECT_EQ(sf::booleanText(false), QStringLiteral("False"));
    const QColor orange(255, 128, 0);
    EXPECT_EQ(sf::colourComponentText(orange, sf::Form::Red), QStringLiteral("255"));
    EXPECT_EQ(sf::colourComponentText(orange, sf::Form::Green), QStringLiteral("128"));
    EXPECT_EQ(sf::colourComponentText(orange, sf::Form::Blue), QStringLiteral("0"));
    EXPECT_EQ(sf::colourComponentText(QColor(7, 0, 9), sf::Form::Blue), QStringLiteral("9"));
    EXPECT_EQ(sf::fractionText(75), QStringLiteral("0.75"));
    // Whole results carry no decimals: 100 percent is stored as 1, not as 1.00.
    EXPECT_EQ(sf::fractionText(100), QStringLiteral("1"));
    EXPECT_EQ(sf::fractionText(0), QStringLiteral("0"));
    EXPECT_EQ(sf::fractionText(29), QStringLiteral("0.29"));
    EXPECT_EQ(sf::placeholderText(sf::Form::NotUsed), QStringLiteral("NOTUSED"));
    EXPECT_EQ(sf::placeholderText(sf::Form::Moved), QStringLiteral("moved"));
    // An empty value still writes the equals sign; without it the key would be read back as the
    // value.
    EXPECT_EQ(sf::settingsLine({}, QStringLiteral("Monitor1")), QStringLiteral("=Monitor1"));
    EXPECT_EQ(sf::settingsLine(QStringLiteral("a=b"), QStringLiteral("K")),
              QStringLiteral("a=b=K"));
}

TEST(SettingsFormat, LineValueIsTheTextBeforeTheLastEquals) {
    struct Case {
        const char* line;
        const char* value;
    };
    // Splitting at the last equals sign lets a value contain the sign: "/a=b/c=ImageBrowsePath"
    // gives "/a=b/c". A line without one is all value, and blanks around the value are kept.
    const Case cases[] = {{"60=ChangeEveryValue", "60"},
                          {"no equals sign", "no equals sign"},
                          {"", ""},
                          {"=Monitor1", ""},
                          {"==MetaTagDelimiter", "="},
                          {"/a=b/c=ImageBrowsePath", "/a=b/c"},
                          {" 5 =K", " 5 "},
                          {"value=", "value"}};
    for (const Case& c : cases) {
        EXPECT_EQ(interpretSetting(QString::fromUtf8(c.line)), QString::fromUtf8(c.value))
            << c.line;
    }
}

TEST(SettingsFormat, ValuesWithEqualsReadBackWhole) {
    // The value "==" is written as "===Key"; the last sign is the one added on writing, so "=="
    // comes back.
    for (const char* value : {"=", "a=b", "/x=/y=z/", "=="}) {
        const QString v = QString::fromLatin1(value);
        EXPECT_EQ(interpretSetting(sf::settingsLine(v, QStringLiteral("Key"))), v);
    }
}

namespace {

// One stored value and what a rule makes of it. Equal results mean that the value decides the
// state; false followed by true means that the box stays as it was.
struct RuleCase {
    const char* value;
    bool fromUnchecked; // result for a box that was unchecked
    bool fromChecked;   // result for a box that was checked
};

void expectRule(sf::Rule rule, std::initializer_list<RuleCase> cases) {
    for (const RuleCase& c : cases) {
        const QString v = QString::fromLatin1(c.value);
        // The stored value is printed in quotes, so a failure on an empty or blank value can still
        // be told apart.
        EXPECT_EQ(sf::checkResult(rule, v, false), c.fromUnchecked) << '"' << c.value << '"';
        EXPECT_EQ(sf::checkResult(rule, v, true), c.fromChecked) << '"' << c.value << '"';
    }
}

} // namespace

TEST(SettingsRules, CheckWhenOneOrTrueElseUnchanged) {
    // Upper and lower case do not matter but blanks do: " True" is no match and leaves the box
    // alone.
    expectRule(sf::Rule::CheckWhenTrue, {{"1", true, true},
                                         {"True", true, true},
                                         {"tRUE", true, true},
                                         {"", false, true},
                                         {"0", false, true},
                                         {"False", false, true},
                                         {" True", false, true},
                                         {"yes", false, true}});
    // Nothing is set beforehand here, because a preset would lose the state that a value without a
    // match has to keep.
    EXPECT_FALSE(sf::checkSteps(sf::Rule::CheckWhenTrue, QStringLiteral("0")).preset);
}

TEST(SettingsRules, CheckWhenOneTrueOrEmptyElseUnchanged) {
    // Only a truly empty value joins the checking ones; a single blank does not and changes
    // nothing.
    expectRule(sf::Rule::CheckWhenTrueOrEmpty, {{"1", true, true},
                                                {"TRUE", true, true},
                                                {"", true, true},
                                                {"0", false, true},
                                                {"False", false, true},
                                                {" ", false, true}});
}

TEST(SettingsRules, UncheckWhenZeroOrFalseElseCheck) {
    // The earlier state never shows through here: any value other than 0 or false checks the box,
    // even an empty one or " 0".
    expectRule(sf::Rule::UncheckWhenFalse, {{"0", false, false},
                                            {"false", false, false},
                                            {"", true, true},
                                            {"1", true, true},
                                            {"anything", true, true},
                                            {" 0", true, true}});
    // The box is checked first, then unchecked.
    const sf::CheckSteps steps = sf::checkSteps(sf::Rule::UncheckWhenFalse, QStringLiteral("0"));
    EXPECT_EQ(steps.preset, true);
    EXPECT_EQ(steps.value, false);
}

TEST(SettingsRules, CheckOnlyForTrueOneIsFalse) {
    // This rule does not accept "1" as true, unlike the two that check on 1 or True, so a stored 1
    // unchecks the box.
    expectRule(sf::Rule::CheckOnlyWhenTrue, {{"True", true, true},
                                             {"true", true, true},
                                             {"1", false, false},
                                             {"", false, false},
                                             {"False", false, false},
                                             {"x", false, false}});
    // The box is unchecked first and then checked, so even a True passes through the unchecked
    // state.
    EXPECT_EQ(sf::checkSteps(sf::Rule::CheckOnlyWhenTrue, QStringLiteral("True")).preset, false);
}

TEST(SettingsRules, UncheckWhenZeroFalseOrEmptyElseCheck) {
    // Differs from UncheckWhenFalse in the empty value, which unchecks here. A blank is not empty
    // and checks.
    expectRule(sf::Rule::UncheckWhenFalseOrEmpty, {{"0", false, false},
                                                   {"FALSE", false, false},
                                                   {"", false, false},
                                                   {"1", true, true},
                                                   {"True", true, true},
                                                   {"other", true, true},
                                                   {" ", true, true}});
    // The first step is to uncheck, the reverse of UncheckWhenFalse, which starts from a checked
    // box.
    EXPECT_EQ(sf::checkSteps(sf::Rule::UncheckWhenFalseOrEmpty, QStringLiteral("1")).preset, false);
}

TEST(SettingsRules, TextAndNumbers) {
    // The default of 30 steps in only for an empty value; "abc" is passed on although it is no
    // number.
    EXPECT_EQ(sf::textResult(sf::Rule::TextOrDefault, {}, QStringLiteral("30")),
              QStringLiteral("30"));
    EXPECT_EQ(sf::textResult(sf::Rule::TextOrDefault, QStringLiteral("abc"), QStringLiteral("30")),
              QStringLiteral("abc"));
    // The plain Text rule ignores the default, so an empty value clears the text.
    EXPECT_EQ(sf::textResult(sf::Rule::Text, {}, QStringLiteral("30")), QString());

    EXPECT_EQ(sf::colourNumber(QStringLiteral("128")), 128);
    EXPECT_EQ(sf::colourNumber({}), 0);
    EXPECT_EQ(sf::colourNumber(QStringLiteral("abc")), 0);
    // The leading number counts, is rounded and is then held within 0 to 255: "12.6px" gives 13,
    // 300 gives 255 and -4 gives 0.
    EXPECT_EQ(sf::colourNumber(QStringLiteral("12.6px")), 13);
    EXPECT_EQ(sf::colourNumber(QStringLiteral("300")), 255);
    EXPECT_EQ(sf::colourNumber(QStringLiteral("-4")), 0);

    EXPECT_EQ(sf::sliderPosition(QStringLiteral("0.75")), 75);
    // In binary floating point 0.29 times 100 falls just below 29, so cutting off the decimals
    // would give 28.
    EXPECT_EQ(sf::sliderPosition(QStringLiteral("0.29")), 29);
    EXPECT_EQ(sf::sliderPosition(QStringLiteral("1")), 100);
    EXPECT_EQ(sf::sliderPosition({}), 0);
    // Saving and loading must not shift the slider, so each whole position from 0 to 100 is taken
    // through its text and back.
    for (int position = 0; position <= 100; ++position) {
        EXPECT_EQ(sf::sliderPosition(sf::fractionText(position)), position);
    }
}

TEST(SettingsRules, ScreenLinesPairWidthThenHeight) {
    EXPECT_EQ(sf::screenMonitor(73), 1);
    EXPECT_TRUE(sf::isScreenWidthLine(73));
    EXPECT_EQ(sf::screenMonitor(74), 1);
    EXPECT_FALSE(sf::isScreenWidthLine(74));
    EXPECT_EQ(sf::screenMonitor(91), 10);
    EXPECT_EQ(sf::screenMonitor(92), 10);
    EXPECT_FALSE(sf::isScreenWidthLine(92));
}
