#pragma once
// The framework's conversions between numbers and texts, and its rounding.

#include <QString>
#include <concepts>

namespace fw {

// The number a text begins with: leading whitespace skipped, then an optional sign, digits,
// an optional "." with digits and an optional exponent ("e" or "E", optional sign, digits).
// Reading stops at the first character that does not fit; no number at all gives 0
// ("12px" is 12, "abc" is 0, ".5" is 0.5, "1e3" is 1000). "&h", "&o" and "&b" (any case)
// read hexadecimal, octal and binary digits. Too large a number gives +/- infinity.
double Val(const QString& text);

// Val, then truncToInt: the integer a text begins with ("12.9kb" is 12).
int CLong(const QString& text);

// The shortest text of a number, with "." as decimal point and no grouping. Integral values
// below 1e15 in magnitude are written in full ("3", "-1920"); other values with at most 7
// significant digits, trailing zeros dropped ("2.5", "0.3333333"), and in exponent form
// "1.234568e+8" when the decimal exponent is below -5 or above 6. Not-a-number gives "NAN",
// infinities "INF" and "-INF".
QString Str(double value);
template <std::integral T>
requires(!std::same_as<T, bool>) QString Str(T value) {
    return QString::number(value);
}

// Str with the user's locale decimal separator; booleans give "True" / "False".
QString CStr(double value);
template <std::integral T>
requires(!std::same_as<T, bool>) QString CStr(T value) {
    return QString::number(value);
}
QString CStr(bool value);

// A number written by a pattern, with the user's locale separators:
//   "0" a digit, written even when it is a leading or trailing zero; "#" a digit when there
//   is one; "." the decimal separator, always written when in the pattern (Format(3, "#.##")
//   is "3."); "," anywhere among the integer digits groups them by thousands; "%" writes the
//   value times 100 and a "%"; "-" writes a minus sign when the value is negative, "+" a plus
//   or minus sign; "e" or "E" writes the value in exponent form ("#.##e" gives "1.46e+5");
//   "\" writes the next character as it is; any other character is written as it is.
//   Up to three sections separated by ";" serve positive, negative and zero values; the
//   negative section gets the magnitude, so it writes a sign only where it has one. With one
//   section and no "-" or "+" a negative value is written without sign, as the framework did.
// Fraction digits are rounded half away from zero on the number's shortest decimal form
// (Format(2.675, "0.00") is "2.68"). A value that rounds to zero takes no minus sign.
// An empty pattern gives Str; not-a-number and infinities give Str's texts.
QString Format(double value, const QString& pattern);

// The nearest integral value, halves away from zero: Round(2.5) = 3, Round(-2.5) = -3.
double Round(double value);
// Round, as an int clamped to the int range; not-a-number gives 0.
int roundToInt(double value);
// The integer part (toward zero), clamped to the int / qint64 range; not-a-number gives 0.
int truncToInt(double value);
qint64 truncToInt64(double value);

// Upper-case hexadecimal digits without leading zeros ("FF"); a negative value is written as
// its two's complement, in 32 bits when it fits an int ("FFFFFFFF" for -1), else in 64 bits.
QString Hex(qint64 value);

} // namespace fw
