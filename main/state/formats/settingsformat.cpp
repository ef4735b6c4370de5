/*
 * Converts between the texts of the settings file and the values they stand for, without touching
 * a control or file itself. Checkbox rules work in two steps, a preset and then a value, with the
 * previous state as the last resort. A stored line has its value first and its key after the last
 * equals sign, and both writing and reading depend on that order.
 */
#include "main/state/formats/settingsformat.h"

#include "platform/core/bytetext.h"
#include "platform/core/conversions.h"
#include "platform/core/strings.h"

#include <algorithm>

namespace skyloom::settingsfile {

bool valueIs(const QString& value, const char* literal) {
    return fw::textEquals(value, QString::fromLatin1(literal));
}

QString booleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString colourComponentText(const QColor& colour, Form form) {
    const QRgb rgb = colour.rgb() & 0xFFFFFFu;
    int shift = 0;
    // The default branch serves blue: 0x336699 gives 51 for Red, 102 for Green and 153 for any
    // other form.
    switch (form) {
    case Form::Red:
        shift = 16;
        break;
    case Form::Green:
        shift = 8;
        break;
    default:
        shift = 0;
        break;
    }
    return QString::number((rgb >> shift) & 255u);
}

QString fractionText(int position) {
    return fw::Str(position / 100.0);
}

QString placeholderText(Form form) {
    switch (form) {
    case Form::NotUsed:
        return QStringLiteral("NOTUSED");
    case Form::Moved:
        return QStringLiteral("moved");
    default:
        return {};
    }
}

QString settingsLine(const QString& value, const QString& key) {
    return value + QLatin1Char('=') + key;
}

namespace {

bool isTrueOrOne(const QString& value) {
    return value == QLatin1String("1") || valueIs(value, "True");
}

bool isFalseOrZero(const QString& value) {
    return value == QLatin1String("0") || valueIs(value, "False");
}

} // namespace

bool settingsTextReadable(const QByteArray& head) {
    // Finds the end of the first kLineCount lines, as what follows them has no part in the
    // verdict. A last line without a line feed runs to the end of head.
    qsizetype end = 0;
    for (int line = 0; line < kLineCount && end < head.size(); ++line) {
        const qsizetype next = head.indexOf('\n', end);
        end = next < 0 ? head.size() : next + 1;
    }
    const QByteArray text = head.left(end);
    qsizetype noText = 0;
    for (qsizetype at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const qsizetype length = fw::utf8SequenceLength(text, at);
        if (length == 0 || (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') ||
            byte == 0x7F) {
            ++noText;
        }
        // A broken sequence has length 0; stepping at least one byte keeps the loop from standing
        // still.
        at += std::max<qsizetype>(length, 1);
    }
    // One in eight is the limit: 80 bytes may hold 10 such places, but not 11. An empty text
    // passes.
    return noText * 8 <= text.size();
}

CheckSteps checkSteps(Rule rule, const QString& value) {
    switch (rule) {
    case Rule::CheckWhenTrue:
        return {std::nullopt, isTrueOrOne(value) ? std::optional<bool>(true) : std::nullopt};
    case Rule::CheckWhenTrueOrEmpty:
        return {std::nullopt,
                isTrueOrOne(value) || value.isEmpty() ? std::optional<bool>(true) : std::nullopt};
    case Rule::UncheckWhenFalse:
        return {true, isFalseOrZero(value) ? std::optional<bool>(false) : std::nullopt};
    case Rule::CheckOnlyWhenTrue:
        return {false, valueIs(value, "True") ? std::optional<bool>(true) : std::nullopt};
    case Rule::UncheckWhenFalseOrEmpty:
        // The value is set in either case here, so the preset never shows in checkResult.
        return {false, !(isFalseOrZero(value) || value.isEmpty())};
    default:
        return {};
    }
}

// Under UncheckWhenFalse, "0" gives false and a text such as "abc" gives the preset, true. Under
// CheckWhenTrue, "False" sets neither step, so before stays.
bool checkResult(Rule rule, const QString& value, bool before) {
    const CheckSteps steps = checkSteps(rule, value);
    return steps.value.value_or(steps.preset.value_or(before));
}

QString textResult(Rule rule, const QString& value, const QString& fallback) {
    if (rule == Rule::TextOrDefault && value.isEmpty()) {
        return fallback;
    }
    return value;
}

int colourNumber(const QString& value) {
    // Out-of-range numbers are pulled to the nearest end: 300 becomes 255 and -5 becomes 0.
    return std::clamp(fw::roundToInt(fw::Val(value)), 0, 255);
}

int sliderPosition(const QString& value) {
    // Rounding matters: 0.29 times 100 falls just below 29 in floating point, and cutting it off
    // would give 28.
    return fw::roundToInt(fw::Val(value) * 100.0);
}

int screenMonitor(int line) {
    return (line - 73) / 2 + 1;
}

bool isScreenWidthLine(int line) {
    return (line - 73) % 2 == 0;
}

} // namespace skyloom::settingsfile

namespace skyloom::Module1 {

QString interpretSetting(const QString& line) {
    // Searching from the end lets a value contain equals signs itself: "a=b=key" gives "a=b".
    const qsizetype at = line.lastIndexOf(QLatin1Char('='));
    return at < 0 ? line : line.left(at);
}

} // namespace skyloom::Module1
