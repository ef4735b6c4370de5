#pragma once
// The values that tag objects hold: numbers, texts of raw bytes, rationals; and the dates and
// number patterns that their value texts use.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace skyloom {

// A TIFF RATIONAL or SRATIONAL value.
class Rational {
public:
    Rational() = default;
    Rational(double numerator_, double denominator_, bool signed__)
        : numerator(numerator_), denominator(denominator_), signed_(signed__) {}
    virtual ~Rational() = default;

    // numerator / denominator (an infinity or not-a-number for a zero denominator).
    virtual double Value() const;
    virtual void Constructor(double numerator_, double denominator_, bool isSigned);
    // Value with the pattern "-#.##" in the user's decimal separator (metadata::decimalSeparator)
    // and no trailing separator: 72/1 "72", 1/2 ".5" or ",5", 0 ""; "" for a value that is not
    // finite.
    virtual std::string StringValue() const;
    // Value as a whole number, saturated to 32 bits; 0 for a value that is not finite.
    virtual std::int32_t Operator_Convert() const;

    double numerator = 0;
    double denominator = 0;
    bool signed_ = false;
};
using RationalPtr = std::shared_ptr<Rational>;

// Bytes that several values hold at once, kept once (colour-profile tags that share an element).
using SharedBytes = std::shared_ptr<const std::string>;

// One value of a tag.
using TagValue =
    std::variant<std::monostate, std::int64_t, double, std::string, RationalPtr, SharedBytes>;
using TagValues = std::vector<TagValue>;

// A calendar date and time as the EXIF date texts give it; fields are not checked.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Whether the fields name a real moment (month 1 to 12, a day of that month, 00:00:00 to
    // 23:59:59, year 1 to 9999).
    bool valid() const;
    // "yyyy:MM:dd hh:mm:ss".
    std::string exifText() const;
    // "yyyy-MM-dd hh:mm:ss".
    std::string isoText() const;
    friend bool operator==(const Date&, const Date&) = default;
};

// Fields at characters 1-4, 6-7, 9-10, 12-13, 15-16, 18-19 of an EXIF date text; a piece that
// is missing or holds no number reads as 0.
Date dateFromExifText(const std::string& text);

namespace metadata {

bool isNil(const TagValue& value);
// The bytes of a text value, shared or not; nullptr for any other value.
const std::string* textIn(const TagValue& value);
// The text form: a number as its decimal digits, a text as it is, a rational as its value text.
std::string toText(const TagValue& value);
// Whole numbers saturate to 32 bits; a text gives its leading number (0 for none); a value that
// is not finite gives 0.
std::int32_t toInt32(const TagValue& value);
std::int64_t toInt64(const TagValue& value);
double toDouble(const TagValue& value);
// The stored rational itself; a number n as n/1; anything else a new 0/0.
RationalPtr toRational(const TagValue& value);

// A double saturated into the 32-bit range; 0 for a value that is not finite.
std::int32_t clampToInt32(double value);

// The value with exactly digits fraction digits (as "%.*f" in the C locale), and with at most
// precision significant digits (as "%.*g"); "" when not finite. Neither follows the C locale.
std::string formatFixed(double value, int digits);
std::string formatGeneral(double value, int precision);
// A decimal number of the form [-+]digits[.digits] as a double, whatever the C locale; 0 for
// anything else and for a value out of range.
double parseDecimal(std::string_view text);

// Number pattern "-#.<maxDigits #>": minus only when negative, no leading zero, the decimal
// separator always written, at most maxDigits fraction digits without trailing zeros. "" when not
// finite.
std::string formatPattern(double value, int maxDigits, std::string_view separator);

} // namespace metadata
} // namespace skyloom
