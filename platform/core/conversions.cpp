/*
 * Turns texts into numbers and numbers into texts, and narrows doubles to integers within the
 * target's range. Reading goes through readNumber, which copies the digits it accepts into an
 * ASCII buffer and converts them in one step. Pattern output is a pipeline: Format splits the
 * pattern and picks a section by sign, parseSection turns that into tokens and counts, and
 * formatSection makes the digits, rounds them as text and walks the tokens. No state is kept
 * between calls; CStr and formatSection read the default QLocale each time, while Val and Str do
 * not depend on it.
 */
#include "platform/core/conversions.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace fw {

namespace {

// Takes ASCII digits only, unlike QChar::isDigit, because the callers cast the accepted character
// straight to char.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Gives -1 for a character that is no digit in this radix, which ends the scan in readNumber:
// "&b12" stops at the 2 and reads as 1.
int digitValue(QChar c, int radix) {
    int d = -1;
    if (c >= u'0' && c <= u'9') {
        d = c.unicode() - u'0';
    } else if (c >= u'a' && c <= u'f') {
        d = c.unicode() - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
        d = c.unicode() - u'A' + 10;
    }
    return d < radix ? d : -1;
}

// The number at the start of text as Val reads it; altPoint, when not null, is taken as a
// decimal point too.
double readNumber(const QString& text, QChar altPoint) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text.at(i).isSpace()) {
        ++i;
    }

    // A radix prefix counts only without a sign in front of it. The digits add up in a double, so
    // they do not wrap to a negative: "&hFFFFFFFF" is 4294967295. A prefix without digits gives 0.
    if (i + 1 < n && text.at(i) == u'&') {
        const QChar kind = text.at(i + 1).toLower();
        const int radix = kind == u'h' ? 16 : kind == u'o' ? 8 : kind == u'b' ? 2 : 0;
        if (radix != 0) {
            double value = 0;
            for (i += 2; i < n; ++i) {
                const int d = digitValue(text.at(i), radix);
                if (d < 0) {
                    break;
                }
                value = value * radix + d;
            }
            return value;
        }
    }

    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        // Kept out of the buffer, since std::from_chars accepts no leading plus; the sign is
        // applied to the finished value.
        negative = text.at(i) == u'-';
        ++i;
    }

    // Collected as ASCII for std::from_chars, which, unlike strtod, ignores the C locale.
    std::string number;
    int digits = 0;
    int leadingPosition = 0; // decimal position of the first significant digit, for overflow
    bool seenSignificant = false;
    while (i < n && isDigit(text.at(i))) {
        const char c = static_cast<char>(text.at(i).unicode());
        seenSignificant = seenSignificant || c != '0';
        if (seenSignificant) {
            ++leadingPosition;
        }
        number += c;
        ++digits;
        ++i;
    }
    if (i < n && (text.at(i) == u'.' || (!altPoint.isNull() && text.at(i) == altPoint))) {
        number += '.';
        ++i;
        while (i < n && isDigit(text.at(i))) {
            const char c = static_cast<char>(text.at(i).unicode());
            if (!seenSignificant && c == '0') {
                // Zeros between the point and the first significant digit move the position below
                // zero: "123" ends at 3, "0.001" at -2.
                --leadingPosition;
            }
            seenSignificant = seenSignificant || c != '0';
            number += c;
            ++digits;
            ++i;
        }
    }
    if (digits == 0) {
        return 0;
    }

    long long exponent = 0;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        // Looks ahead with j, so that an "e" without digits after it stays outside the number:
        // "1e" and "1e+" both read as 1.
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-')) {
            expNegative = text.at(j) == u'-';
            ++j;
        }
        if (j < n && isDigit(text.at(j))) {
            number += expNegative ? "e-" : "e";
            for (; j < n && isDigit(text.at(j)); ++j) {
                number += static_cast<char>(text.at(j).unicode());
                // This copy serves only the out-of-range decision below; the cap keeps it from
                // overflowing on a very long exponent.
                exponent = std::min(exponent * 10 + (text.at(j).unicode() - u'0'), 100000LL);
            }
            if (expNegative) {
                exponent = -exponent;
            }
        }
    }

    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // std::from_chars reports too large and too small alike, so the magnitude decides: "1e400" has
    // 1 + 400 > 0 and becomes infinity, "1e-400" has 1 - 400 and becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        value = leadingPosition + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

QString nonFiniteText(double value) {
    // Tested first, because not-a-number fails the comparison below and would come out as "INF".
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// "e+07" -> "e+7", as the framework wrote exponents.
std::string shortenExponent(const std::string& text) {
    const auto e = text.find('e');
    if (e == std::string::npos || e + 2 > text.size()) {
        return text;
    }
    std::string digits = text.substr(e + 2);
    const auto firstNonZero = digits.find_first_not_of('0');
    digits = firstNonZero == std::string::npos ? "0" : digits.substr(firstNonZero);
    return text.substr(0, e + 2) + digits;
}

// A decimal magnitude as digit strings: integer part (no sign) and fraction.
struct Decimal {
    std::string integer;
    std::string fraction;
    int exponent = 0; // only for exponent form: value = integer.fraction x 10^exponent
};

// Takes std::to_chars output in either form: "1.25e+03" gives integer "1", fraction "25" and
// exponent 3; "1250" gives integer "1250" and an empty fraction.
Decimal splitDigits(const char* begin, const char* end) {
    Decimal d;
    const std::string text(begin, end);
    const auto e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    if (e != std::string::npos) {
        d.exponent = std::stoi(text.substr(e + 1));
    }
    const auto point = mantissa.find('.');
    d.integer = mantissa.substr(0, point);
    if (point != std::string::npos) {
        d.fraction = mantissa.substr(point + 1);
    }
    return d;
}

// Rounds to at most places fraction digits, halves away from zero on the digits given.
void roundDigits(Decimal& d, std::size_t places) {
    if (d.fraction.size() <= places) {
        return;
    }
    const bool up = d.fraction[places] >= '5';
    d.fraction.resize(places);
    if (!up) {
        return;
    }
    // The carry runs over both parts as one string and may lengthen it: "9" and "996" at 2 places
    // become "999", then "1000". Splitting from the right gives "10" and "00", so the fraction
    // keeps its length.
    std::string all = d.integer + d.fraction;
    std::size_t k = all.size();
    while (k > 0) {
        --k;
        if (all[k] == '9') {
            all[k] = '0';
        } else {
            ++all[k];
            break;
        }
        if (k == 0) {
            all.insert(all.begin(), '1');
            break;
        }
    }
    d.integer = all.substr(0, all.size() - places);
    d.fraction = all.substr(all.size() - places);
}

bool allZero(const std::string& s) {
    return s.find_first_not_of('0') == std::string::npos;
}

QStringList patternSections(const QString& pattern) {
    QStringList sections;
    QString current;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // The backslash stays with the character it escapes, so "\;" does not end the section and
        // parseSection still sees the escape.
        if (c == u'\\' && i + 1 < pattern.size()) {
            current += c;
            current += pattern.at(++i);
        } else if (c == u';') {
            sections.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // Appended even when empty, so the list always has a first section for Format to take.
    sections.append(current);
    return sections;
}

enum class Item { Literal, Zero, Hash, Point, Minus, Plus, Percent, Exponent };

// literal is set for Literal and for Exponent, where it keeps the case of the pattern's "e"; the
// other kinds leave it null.
struct Token {
    Item kind;
    QChar literal;
};

// The counts cover the whole section, because rounding and padding are settled before the first
// token is written. minInteger and minFraction are the digits that must appear even when they are
// zeros.
struct Section {
    std::vector<Token> tokens;
    int integerPlaceholders = 0;
    int minInteger = 0;
    int fractionPlaceholders = 0;
    int minFraction = 0;
    bool hasPoint = false;
    bool grouping = false;
    bool percent = false;
    bool exponent = false;
    int minExponentDigits = 1;
};

// The meaning of a character depends on what came before it: a comma after the point, a second
// point, or a "0" that stands apart after the exponent marker becomes a literal.
Section parseSection(const QString& text) {
    Section s;
    int firstIntegerZero = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            if (i + 1 < text.size()) {
                s.tokens.push_back({Item::Literal, text.at(++i)});
            }
        } else if ((c == u'0' || c == u'#') && !s.exponent) {
            s.tokens.push_back({c == u'0' ? Item::Zero : Item::Hash, {}});
            if (s.hasPoint) {
                ++s.fractionPlaceholders;
                if (c == u'0') {
                    // Ends at the position of the last "0", so placeholders before it are forced
                    // too: ".#0#" needs 2 digits.
                    s.minFraction = s.fractionPlaceholders;
                }
            } else {
                if (c == u'0' && firstIntegerZero < 0) {
                    firstIntegerZero = s.integerPlaceholders;
                }
                ++s.integerPlaceholders;
            }
        } else if (c == u'.' && !s.hasPoint && !s.exponent) {
            s.hasPoint = true;
            s.tokens.push_back({Item::Point, {}});
        } else if (c == u',' && !s.hasPoint && !s.exponent) {
            s.grouping = true;
        } else if (c == u'%') {
            s.percent = true;
            s.tokens.push_back({Item::Percent, {}});
        } else if (c == u'-') {
            s.tokens.push_back({Item::Minus, {}});
        } else if (c == u'+') {
            s.tokens.push_back({Item::Plus, {}});
        } else if ((c == u'e' || c == u'E') && !s.exponent) {
            s.exponent = true;
            s.tokens.push_back({Item::Exponent, c});
            // The exponent's own sign and digit placeholders belong to the marker.
            qsizetype j = i + 1;
            if (j < text.size() && (text.at(j) == u'+' || text.at(j) == u'-')) {
                ++j;
            }
            int zeros = 0;
            while (j < text.size() && (text.at(j) == u'0' || text.at(j) == u'#')) {
                zeros += text.at(j) == u'0' ? 1 : 0;
                ++j;
            }
            // "e+00" has two zeros, so an exponent of 5 is written "e+05".
            s.minExponentDigits = std::max(1, zeros);
            i = j - 1;
        } else {
            s.tokens.push_back({Item::Literal, c});
        }
    }
    if (firstIntegerZero >= 0) {
        // Counts from the first "0" to the last integer placeholder: "#0#" has it at index 1 of 3,
        // so at least 2 digits are written.
        s.minInteger = s.integerPlaceholders - firstIntegerZero;
    }
    return s;
}

QString groupDigits(const std::string& digits, const QString& separator) {
    QString out;
    const std::size_t n = digits.size();
    for (std::size_t k = 0; k < n; ++k) {
        // "1234567" has n = 7, so separators go before k = 1 and k = 4; k > 0 keeps one from
        // leading "123".
        if (k > 0 && (n - k) % 3 == 0) {
            out += separator;
        }
        out += QLatin1Char(digits[k]);
    }
    return out;
}

QString formatSection(const Section& s, double magnitude, bool negativeValue) {
    const QLocale locale;
    // Scaled before the digits are made, so rounding applies to the percentage: 0.1256 with "0.0%"
    // is written "12.6%".
    if (s.percent) {
        magnitude *= 100;
    }
    char buffer[512];
    Decimal d;
    if (s.exponent) {
        const auto r =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
        d = splitDigits(buffer, r.ptr);
        roundDigits(d, static_cast<std::size_t>(s.fractionPlaceholders));
        if (d.integer.size() > 1) { // 9.99 rounded up to 10.0: one integer digit again
            d.fraction = d.integer.substr(1) + d.fraction;
            d.fraction.resize(d.fraction.size() - (d.integer.size() - 1));
            d.exponent += static_cast<int>(d.integer.size() - 1);
            d.integer.resize(1);
        }
    } else {
        // With no precision given, std::to_chars writes the fewest digits that read back as the
        // same double, and roundDigits works on those. A precision here would round the binary
        // value, and 2.675, stored slightly below, would come out as 2.67.
        const auto r =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
        d = splitDigits(buffer, r.ptr);
        roundDigits(d, static_cast<std::size_t>(s.fractionPlaceholders));
    }
    // Judged after rounding, so -0.004 with "-0.00" is written "0.00".
    const bool zero = allZero(d.integer) && allZero(d.fraction);
    const bool negative = negativeValue && !zero;
    if (zero) {
        d.exponent = 0;
    }

    // Integer digits: no leading zeros, then as many as the pattern's "0"s ask for.
    std::string integer = d.integer;
    // A zero integer part is erased whole, and only the pattern's zeros bring a digit back: 0.5 is
    // ".5" with "#.##" and "0.5" with "0.##".
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    if (integer.size() < static_cast<std::size_t>(s.minInteger)) {
        integer.insert(0, static_cast<std::size_t>(s.minInteger) - integer.size(), '0');
    }
    std::string fraction = d.fraction;
    // Drops zeros beyond the required places, then pads up to them: 2.5 with "0.00" has "5" and
    // gets "50".
    while (fraction.size() > static_cast<std::size_t>(s.minFraction) && fraction.back() == '0') {
        fraction.pop_back();
    }
    fraction.resize(std::max(fraction.size(), static_cast<std::size_t>(s.minFraction)), '0');
    const QString integerText = s.grouping ? groupDigits(integer, locale.groupSeparator())
                                           : QString::fromLatin1(integer.c_str());

    QString out;
    bool integerWritten = false;
    bool afterPoint = false;
    std::size_t fractionIndex = 0;
    // Runs at the first placeholder, the point or the exponent marker, whichever comes first, so
    // the integer digits appear once even with no placeholder before the point: 12.5 with ".00" is
    // "12.50".
    const auto writeInteger = [&] {
        if (!integerWritten) {
            out += integerText;
            integerWritten = true;
        }
    };
    for (const Token& t : s.tokens) {
        switch (t.kind) {
        case Item::Literal:
            out += t.literal;
            break;
        case Item::Zero:
        case Item::Hash:
            // All integer digits go where the first integer placeholder stands.
            if (!afterPoint) {
                writeInteger();
            } else if (fractionIndex < fraction.size()) {
                out += QLatin1Char(fraction[fractionIndex++]);
            }
            break;
        case Item::Point:
            writeInteger();
            afterPoint = true;
            out += locale.decimalPoint();
            break;
        case Item::Minus:
            if (negative) {
                out += u'-';
            }
            break;
        case Item::Plus:
            out += negative ? u'-' : u'+';
            break;
        case Item::Percent:
            out += u'%';
            break;
        case Item::Exponent:
            writeInteger();
            out += t.literal;
            out += d.exponent < 0 ? u'-' : u'+';
            out += QString::number(std::abs(d.exponent)).rightJustified(s.minExponentDigits, u'0');
            break;
        }
    }
    return out;
}

} // namespace

// The null altPoint leaves "." as the only decimal point, whatever the locale: "1,5" reads as 1.
double Val(const QString& text) {
    return readNumber(text, QChar());
}

int CLong(const QString& text) {
    return truncToInt(Val(text));
}

QString Str(double value) {
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    // Integral values skip the 7-digit form, which would turn 123456789 into "1.234568e+8". Below
    // 1e15 the cast is exact, and it also writes -0.0 as "0".
    if (value == std::trunc(value) && std::abs(value) < 1e15) {
        return QString::number(static_cast<qint64>(value));
    }
    char buffer[64];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    return QString::fromLatin1(shortenExponent(std::string(buffer, r.ptr)).c_str());
}

QString CStr(double value) {
    QString text = Str(value);
    if (std::isfinite(value)) {
        text.replace(u'.', QLocale().decimalPoint());
    }
    return text;
}

QString CStr(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString Format(double value, const QString& pattern) {
    if (pattern.isEmpty() || !std::isfinite(value)) {
        return Str(value);
    }
    const QStringList sections = patternSections(pattern);
    // The choice looks at the value before rounding: -0.001 with "0.00;(0.00)" takes the second
    // section and gives "(0.00)". Zero with fewer than three sections uses the first; an empty
    // section writes nothing.
    int index = 0;
    if (value < 0 && sections.size() >= 2) {
        index = 1;
    } else if (value == 0 && sections.size() >= 3) {
        index = 2;
    }
    return formatSection(parseSection(sections.at(index)), std::abs(value),
                         value < 0 && index == 0);
}

double Round(double value) {
    return std::round(value);
}

int roundToInt(double value) {
    return truncToInt(std::round(value));
}

// Casting a double outside the int range is undefined behaviour, so the limits are tested first.
// Not-a-number would pass both tests and reach the cast, hence its own check.
int truncToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

qint64 truncToInt64(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 - 1 has no exact double and would round up to 2^63, so the upper test compares with
    // 2^63 itself. -2^63 is exact and a valid result, hence the plain < below.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (value >= limit) {
        return std::numeric_limits<qint64>::max();
    }
    if (value < -limit) {
        return std::numeric_limits<qint64>::min();
    }
    return static_cast<qint64>(value);
}

QString Hex(qint64 value) {
    if (value >= 0) {
        return QString::number(value, 16).toUpper();
    }
    // Narrowing to 32 bits keeps small negatives at eight digits: -2 is "FFFFFFFE", while
    // -2147483649 goes on to the 64-bit form "FFFFFFFF7FFFFFFF".
    if (value >= std::numeric_limits<qint32>::min()) {
        return QString::number(static_cast<quint32>(static_cast<qint32>(value)), 16).toUpper();
    }
    return QString::number(static_cast<quint64>(value), 16).toUpper();
}

} // namespace fw
