/*
 * Turns setting values into the lines of the settings file and back. On writing, a source becomes
 * a value text by its form, and settingsLine appends the key; on reading, interpretSetting strips
 * the key, and the rule functions give the state, text or number to set. The functions keep no
 * state and touch no control, which leaves applying the results to the settings store.
 * settingsTextReadable judges the raw bytes before any line is applied, so that a damaged file can
 * be refused whole.
 */
#include "main/state/settingsformat.h"

#include "platform/bytetext.h"
#include "platform/conversions.h"
#include "platform/strings.h"

#include <algorithm>

namespace skyloom::settingsfile {

bool valueIs(const QString& value, const char* literal) {
    return fw::textEquals(value, QString::fromLatin1(literal));
}

QString booleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString colourComponentText(const QColor& colour, Form form) {
    // The mask drops the alpha byte. For 0x336699 the shifts by 16, 8 and 0 give "51", "102" and
    // "153".
    const QRgb rgb = colour.rgb() & 0xFFFFFFu;
    int shift = 0;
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
    // The divisor must be a floating-point number: the integer division 75 / 100 would give 0.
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

// Every line gets its LF, the last one included; an empty list gives no bytes.
QByteArray fileBytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += fw::bytesFromText(line);
        bytes += '\n';
    }
    return bytes;
}

namespace {

bool isTrueOrOne(const QString& value) {
    // "1" must match exactly, while "True" matches in any letter case.
    return value == QLatin1String("1") || valueIs(value, "True");
}

bool isFalseOrZero(const QString& value) {
    return value == QLatin1String("0") || valueIs(value, "False");
}

} // namespace

namespace {

// The length of the UTF-8 sequence that starts at text[at], or 0 when none does.
qsizetype utf8SequenceAt(const QByteArray& text, qsizetype at) {
    const auto byte = [&](qsizetype i) {
        return static_cast<unsigned char>(text[i]);
    };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    qsizetype length = 0;
    // These bounds hold for the second byte only; later bytes may be anything from 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above 0x9F
        // would encode a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as none; this test also keeps the loop
    // below inside the array.
    if (at + length > text.size()) {
        return 0;
    }
    for (qsizetype i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

} // namespace

bool settingsTextReadable(const QByteArray& head) {
    qsizetype end = 0;
    // Moves end past the LF of the last line that counts, or to the end of the data when there are
    // fewer lines. Bytes after that are not judged.
    for (int line = 0; line < kLineCount && end < head.size(); ++line) {
        const qsizetype next = head.indexOf('\n', end);
        end = next < 0 ? head.size() : next + 1;
    }
    const QByteArray text = head.left(end);
    qsizetype noText = 0;
    for (qsizetype at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == 0) {
            return false;
        }
        const qsizetype length = utf8SequenceAt(text, at);
        if (length == 0 || (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') ||
            byte == 0x7F) {
            ++noText;
        }
        // A byte that starts no sequence has length 0, so the step is at least 1 or the loop would
        // never end.
        at += std::max<qsizetype>(length, 1);
    }
    // Multiplying avoids a rounded quotient: 100 bytes may hold 12 such bytes (96), but not 13
    // (104).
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
        // For "1" no value step follows, so the preset false stands.
        return {false, valueIs(value, "True") ? std::optional<bool>(true) : std::nullopt};
    case Rule::UncheckWhenFalseOrEmpty:
        return {false, !(isFalseOrZero(value) || value.isEmpty())};
    default:
        return {};
    }
}

bool checkResult(Rule rule, const QString& value, bool before) {
    const CheckSteps steps = checkSteps(rule, value);
    // The value step wins over the preset, and the preset over the old state: UncheckWhenFalse
    // with "maybe" turns an unchecked box into a checked one.
    return steps.value.value_or(steps.preset.value_or(before));
}

QString textResult(Rule rule, const QString& value, const QString& fallback) {
    if (rule == Rule::TextOrDefault && value.isEmpty()) {
        return fallback;
    }
    return value;
}

int colourNumber(const QString& value) {
    return std::clamp(fw::roundToInt(fw::Val(value)), 0, 255);
}

int sliderPosition(const QString& value) {
    // Rounding matters because 0.29 * 100.0 falls just below 29 in binary and cutting it would
    // give 28.
    return fw::roundToInt(fw::Val(value) * 100.0);
}

int screenMonitor(int line) {
    // Two lines belong to each monitor: 73 and 74 give 1, 75 and 76 give 2, 91 and 92 give 10.
    return (line - 73) / 2 + 1;
}

bool isScreenWidthLine(int line) {
    return (line - 73) % 2 == 0;
}

} // namespace skyloom::settingsfile

namespace skyloom::Module1 {

QString interpretSetting(const QString& line) {
    // Searching from the end undoes settingsLine even for a value with "=": "a=b=key" gives "a=b".
    const qsizetype at = line.lastIndexOf(QLatin1Char('='));
    return at < 0 ? line : line.left(at);
}

} // namespace skyloom::Module1
