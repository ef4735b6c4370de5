/*
 * Converts tag values between the forms they are stored in (nothing, integer, double, text, shared
 * bytes, rational) and the texts and numbers callers need. The conversions test which form is held
 * and fall back to zero or empty text instead of failing. Text becomes a number through
 * leadingNumber and parseDecimal, which also serve the date parser. A rational becomes text
 * through formatPattern, which takes its digits from fixedText: smallFixed handles the common
 * range in integers and std::to_chars the rest.
 */
#include "main/metadata/tagvalue.h"

#include "main/metadata/hooks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace skyloom {

// A zero denominator gives an infinity or NaN rather than an error. StringValue turns that into
// empty text, Operator_Convert into 0.
double Rational::Value() const {
    return numerator / denominator;
}

void Rational::Constructor(double numerator_, double denominator_, bool isSigned) {
    numerator = numerator_;
    denominator = denominator_;
    signed_ = isSigned;
}

std::string Rational::StringValue() const {
    const std::string& separator = metadata::decimalSeparator();
    std::string text = metadata::formatPattern(Value(), 2, separator);
    // formatPattern leaves the separator in place even when no fraction follows, so it is cut
    // here. With "." as separator, 4/2 goes from "2." to "2", 1/2 stays ".5", and zero goes from
    // "." to empty text.
    if (text.ends_with(separator)) {
        text.resize(text.size() - separator.size());
    }
    return text;
}

std::int32_t Rational::Operator_Convert() const {
    return metadata::clampToInt32(Value());
}

bool Date::valid() const {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes kDays below.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    // By the Gregorian rule 2000 is a leap year and 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= days && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
           second <= 59;
}

namespace {
// At least width digits, zeros in front; a minus sign before them.
void appendPadded(std::string& out, int value, int width) {
    char buffer[16];
    // Widening before the negation matters for the smallest int, whose negative does not fit an
    // int.
    const auto magnitude =
        static_cast<unsigned>(value < 0 ? -static_cast<long long>(value) : value);
    char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    if (value < 0) {
        out.push_back('-');
    }
    // The sign is not counted in the width: -5 with width 4 becomes "-0005".
    for (auto n = end - buffer; n < width; ++n) {
        out.push_back('0');
    }
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

std::string dateText(const Date& d, char separator) {
    std::string out;
    // A date with a four-digit year takes 19 characters, so the text normally grows without a
    // second allocation.
    out.reserve(20);
    appendPadded(out, d.year, 4);
    out.push_back(separator);
    appendPadded(out, d.month, 2);
    out.push_back(separator);
    appendPadded(out, d.day, 2);
    out.push_back(' ');
    appendPadded(out, d.hour, 2);
    out.push_back(':');
    appendPadded(out, d.minute, 2);
    out.push_back(':');
    appendPadded(out, d.second, 2);
    return out;
}

// The number at the start of text (after blanks), as the framework's Val reads it.
double leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    // Records whether a digit was seen on either side of the point, so "-" or "." alone gives 0.
    // The scan stops at the first other character: " 12.5mm" gives 12.5, and "1e5" gives 1.
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            digits = true;
        }
    }
    if (!digits) {
        return 0;
    }
    return metadata::parseDecimal(std::string_view(text).substr(start, i - start));
}
} // namespace

std::string Date::exifText() const {
    return dateText(*this, ':');
}

std::string Date::isoText() const {
    return dateText(*this, '-');
}

Date dateFromExifText(const std::string& text) {
    // Reads fields at fixed positions without checking the separators, so "2024-03-05" and
    // "2024:03:05" give the same date. The length test keeps substr from throwing on short text;
    // missing fields become 0. The result may be no real date, which valid() tells.
    auto piece = [&](std::size_t from, std::size_t count) {
        if (from >= text.size()) {
            return 0;
        }
        return metadata::clampToInt32(std::trunc(leadingNumber(text.substr(from, count))));
    };
    Date d;
    d.year = piece(0, 4);
    d.month = piece(5, 2);
    d.day = piece(8, 2);
    d.hour = piece(11, 2);
    d.minute = piece(14, 2);
    d.second = piece(17, 2);
    return d;
}

namespace metadata {

bool isNil(const TagValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        return true;
    }
    // A rational or shared-bytes value with a null pointer counts as nil too, while an empty
    // string does not.
    if (const auto* r = std::get_if<RationalPtr>(&value)) {
        return !*r;
    }
    if (const auto* b = std::get_if<SharedBytes>(&value)) {
        return !*b;
    }
    return false;
}

// The pointer refers into the value or the bytes it shares, so it must not outlive them. Null
// means the value holds no text.
const std::string* textIn(const TagValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) {
        return s;
    }
    if (const auto* shared = std::get_if<SharedBytes>(&value); shared && *shared) {
        return shared->get();
    }
    return nullptr;
}

std::string toText(const TagValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*i);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        if (!std::isfinite(*d)) {
            return {};
        }
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
        return formatGeneral(*d, 15);
    }
    if (const std::string* s = textIn(value)) {
        return *s;
    }
    if (const auto* r = std::get_if<RationalPtr>(&value)) {
        return *r ? (*r)->StringValue() : std::string();
    }
    return {};
}

std::int32_t clampToInt32(double value) {
    // Infinities give 0 here, as NaN does; finite values beyond the range saturate below. The
    // tests come before the cast because an out-of-range conversion is undefined. What is left is
    // cut toward zero, so -2.7 gives -2.
    if (!std::isfinite(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

std::int64_t toInt64(const TagValue& value) {
    // Integers are returned directly, since a detour through double would lose digits above 2^53.
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return *i;
    }
    const double d = toDouble(value);
    if (!std::isfinite(d)) {
        return 0;
    }
    // The bound lies just under 2^63, about 9.223e18, so the cast below stays in range.
    if (d >= 9.2e18) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (d <= -9.2e18) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(d);
}

std::int32_t toInt32(const TagValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        // Saturates where toInt64 keeps the full number: 5000000000 gives 2147483647.
        return clampToInt32(static_cast<double>(*i));
    }
    if (const auto* r = std::get_if<RationalPtr>(&value)) {
        return *r ? (*r)->Operator_Convert() : 0;
    }
    return clampToInt32(toDouble(value));
}

double toDouble(const TagValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*i);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return *d;
    }
    if (const std::string* s = textIn(value)) {
        return leadingNumber(*s);
    }
    if (const auto* r = std::get_if<RationalPtr>(&value)) {
        return *r ? (*r)->Value() : 0;
    }
    return 0;
}

RationalPtr toRational(const TagValue& value) {
    // A stored rational is shared, not copied, so a change made through the result also shows in
    // the stored value.
    if (const auto* r = std::get_if<RationalPtr>(&value); r && *r) {
        return *r;
    }
    if (std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value)) {
        return std::make_shared<Rational>(toDouble(value), 1, false);
    }
    // Text and nil become 0/0 rather than a null pointer; packValues uses the result without a
    // test.
    return std::make_shared<Rational>(0, 0, false);
}

namespace {

__extension__ typedef unsigned __int128 Wide;

// The fixed text of a value below 1e9 with at most nine fraction digits, rounded exactly as
// to_chars rounds (the binary value, ties to even), in integers; 0 when the value is out of that
// range. Rational texts are the most common texts of a picture, and this is several times faster.
std::size_t smallFixed(double value, int digits, char* out) {
    const double magnitude = std::fabs(value);
    // Written as a negated comparison so that NaN is turned away too. Below 1e9 with nine digits
    // the scaled number stays near 1e18 at most, which fits 64 bits.
    if (digits < 0 || digits > 9 || !(magnitude < 1e9)) {
        return 0;
    }
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    // magnitude = mantissa * 2^-shift exactly.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;
    std::uint64_t scale = 1;
    for (int i = 0; i < digits; ++i) {
        scale *= 10;
    }
    std::uint64_t scaled = 0;
    if (mantissa == 0) {
        scaled = 0;
    } else if (shift <= 0) {
        scaled = (mantissa << -shift) * scale;
    } else if (shift < 128) {
        // The mantissa is below 2^53 and the scale below 2^30, so the product stays under 2^83:
        // too wide for 64 bits, well within 128.
        const Wide product = Wide(mantissa) * scale;
        const Wide quotient = product >> shift;
        const Wide rest = product - (quotient << shift);
        const Wide half = Wide(1) << (shift - 1);
        scaled = static_cast<std::uint64_t>(quotient);
        // A tie goes to the even neighbour. For 0.125 with two digits the scaled value is 12.5,
        // which stays 12 and gives "0.12"; 0.375 is 37.5 and goes up to 38.
        if (rest > half || (rest == half && (scaled & 1))) {
            ++scaled;
        }
    } else {
        // Far below the last digit.
        scaled = 0;
    }
    char* p = out;
    if (std::signbit(value)) {
        *p++ = '-';
    }
    // Rounding happened before this split, so a carry reaches the whole part: 0.999 with two
    // digits is 100 and gives "1.00".
    p = std::to_chars(p, p + 24, scaled / scale).ptr;
    if (digits > 0) {
        *p++ = '.';
        std::uint64_t rest = scaled % scale;
        // Filled from the right so that leading zeros are kept: a rest of 5 with two digits
        // becomes "05".
        for (int i = digits - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        p += digits;
    }
    return static_cast<std::size_t>(p - out);
}

// Room for the fixed text of any finite double.
constexpr std::size_t kFixedBuffer = 400;

// The fixed text of a finite value, formed in buffer; empty when it does not fit.
std::string_view fixedText(double value, int digits, char (&buffer)[kFixedBuffer]) {
    // A formed text has at least one digit, so a length of 0 can stand for "out of range".
    if (const std::size_t n = smallFixed(value, digits, buffer)) {
        return std::string_view(buffer, n);
    }
    const auto result = std::to_chars(buffer, buffer + kFixedBuffer, value,
                                      std::chars_format::fixed, std::max(digits, 0));
    return result.ec == std::errc() ? std::string_view(buffer, result.ptr) : std::string_view();
}

} // namespace

std::string formatFixed(double value, int digits) {
    if (!std::isfinite(value)) {
        return {};
    }
    char buffer[kFixedBuffer];
    return std::string(fixedText(value, digits, buffer));
}

std::string formatGeneral(double value, int precision) {
    if (!std::isfinite(value)) {
        return {};
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, std::max(precision, 1));
    // A result longer than the buffer gives empty text, not a shortened number.
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

double parseDecimal(std::string_view text) {
    // from_chars takes no plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // With the plus removed, from_chars would accept the minus, so "+-5" is refused here.
        if (!text.empty() && text.front() == '-') {
            return 0;
        }
    }
    double value = 0;
    // The fixed format reads no exponent, and from_chars ignores the locale, so the decimal point
    // is "." here. Characters after the number are ignored.
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

std::string formatPattern(double value, int maxDigits, std::string_view separator) {
    if (!std::isfinite(value)) {
        return {};
    }
    // Formed in place: the texts of every rational value pass through here.
    char buffer[kFixedBuffer];
    // The magnitude is formatted alone, so the sign can be decided once the digits that remain are
    // known.
    const std::string_view digits = fixedText(std::fabs(value), maxDigits, buffer);
    const std::size_t point = digits.find('.');
    std::string_view whole = digits.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.remove_suffix(1);
    }
    // A lone zero before the point is dropped: 0.5 becomes ".5".
    if (whole == "0") {
        whole = {};
    }
    // A value that rounds to nothing loses its sign: -0.001 with two digits gives just the
    // separator.
    const bool negative = value < 0 && (!whole.empty() || !fraction.empty());
    std::string text;
    text.reserve(whole.size() + fraction.size() + separator.size() + 1);
    if (negative) {
        text.push_back('-');
    }
    // The separator is added even without a fraction, so 12 gives "12."; Rational::StringValue
    // relies on this and cuts it off.
    text.append(whole).append(separator).append(fraction);
    return text;
}

} // namespace metadata
} // namespace skyloom
