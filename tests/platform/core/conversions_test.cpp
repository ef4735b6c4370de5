/*
 * Checks the conversions between numbers and text and from doubles to whole numbers, mostly
 * through tables that pair an input with its expected result. Val reads text into a double and
 * ignores the locale, Str writes a form that Val can read again, and CStr and Format use the
 * locale's separators. Tests that depend on a locale hold a LocaleScope until their end, so a
 * check added there runs under that locale. Overflowing and NaN inputs have defined results as
 * well, such as a type's limit or zero.
 */
#include "platform/core/conversions.h"

#include "tests/support/localescope.h"
#include "tests/support/printers.h"
#include <QLocale>
#include <cmath>

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

using testutil::LocaleScope;

// Serves both as an input and as the expected result of overflow.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Conversions, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double want;
    };
    // Reading stops at the first character that cannot continue the number, so "1,000" gives 1 and
    // "0x10" gives 0. An exponent counts only when digits follow it: "2e+" is 2 and "3e-x" is 3.
    // The prefixes &h, &o and &b select base 16, 8 and 2, so "&o17" is 8 + 7 = 15; a prefix
    // without a valid digit gives 0.
    const Case cases[] = {
        {"12px", 12},    {"abc", 0},        {"-3.5x", -3.5},
        {"  7", 7},      {"1e3", 1000},     {".5", 0.5},
        {"", 0},         {"+4", 4},         {"5.", 5},
        {"-.25", -0.25}, {"1.5E-2", 0.015}, {"2e", 2},
        {"2e+", 2},      {"3e-x", 3},       {"1,000", 1},
        {"- 5", 0},      {"\t\n 8 9", 8},   {"0042", 42},
        {"1.2.3", 1.2},  {"&hFF", 255},     {"&Hff", 255},
        {"&o17", 15},    {"&b101", 5},      {"&hZZ", 0},
        {"&x1", 0},      {"12:40", 12},     {"60 minutes", 60},
        {"inf", 0},      {"nan", 0},        {"0x10", 0},
        {"1e-400", 0},   {"-0", 0},         {"1920x1080", 1920},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(fw::Val(QString::fromUtf8(c.text)), c.want) << c.text;
    }
    EXPECT_EQ(fw::Val("1e400"), kInf);
    EXPECT_EQ(fw::Val("-1e400"), -kInf);
    // Four hundred nines exceed the largest double, about 1.8e308, so plain digits overflow to
    // infinity just as an exponent does.
    EXPECT_EQ(fw::Val(QString(400, u'9')), kInf);
    EXPECT_DOUBLE_EQ(fw::Val("0.1"), 0.1); // exact nearest double, not an accumulated sum
}

TEST(Conversions, ValIgnoresTheLocale) {
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // The comma is the decimal separator in German, yet it still ends the number here.
    EXPECT_DOUBLE_EQ(fw::Val("2,5"), 2);
    EXPECT_DOUBLE_EQ(fw::Val("2.5"), 2.5);
}

TEST(Conversions, CLongTruncates) {
    EXPECT_EQ(fw::CLong("12.9kb"), 12);
    // The fraction is cut towards zero; rounding down would give -13.
    EXPECT_EQ(fw::CLong("-12.9"), -12);
    EXPECT_EQ(fw::CLong("x"), 0);
    // Values beyond the range of int stop at its nearer limit instead of wrapping round.
    EXPECT_EQ(fw::CLong("1e20"), std::numeric_limits<int>::max());
    EXPECT_EQ(fw::CLong("-1e20"), std::numeric_limits<int>::min());
}

TEST(Conversions, StrWritesTheShortestText) {
    struct Case {
        double value;
        const char* want;
    };
    // Fractional values keep at most seven significant digits, so 1234567.5 becomes "1234568" and
    // 12345678.5 needs an exponent. Whole numbers are written in full up to fifteen digits, and
    // 1e15 is the first to switch. On the small side 0.0001 stays plain while 0.00001 becomes
    // "1e-5". Negative zero loses its sign.
    const Case cases[] = {
        {3.0, "3"},
        {2.5, "2.5"},
        {-1920, "-1920"},
        {0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.3333333"},
        {3.14159265, "3.141593"},
        {0.0001, "0.0001"},
        {0.00001, "1e-5"},
        {1234567.5, "1234568"},
        {12345678.5, "1.234568e+7"},
        {3.6e9, "3600000000"}, // TotalSeconds-sized integers are written in full
        {999999999999999, "999999999999999"},
        {1e15, "1e+15"},
        {-2.5e-7, "-2.5e-7"},
        {1e300, "1e+300"},
        {std::nan(""), "NAN"},
        {kInf, "INF"},
        {-kInf, "-INF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::Str(c.value), QString::fromUtf8(c.want)) << c.value;
    }
    EXPECT_EQ(fw::Str(42), "42");
    // This value does not fit in 32 bits, so narrowing it on the way to text would show.
    EXPECT_EQ(fw::Str(qint64(-9000000000)), "-9000000000");
    EXPECT_EQ(fw::Str(7u), "7");
}

TEST(Conversions, StrReadsBackThroughVal) {
    // The values are chosen to survive the seven-digit limit of Str; 1.0 / 3 would come back as
    // 0.3333333 and fail.
    for (double v : {3.0, 2.5, -1920.0, 0.3, 1e-5, 1.234568e7, 3.6e9, -2.5e-7, 1e300}) {
        EXPECT_DOUBLE_EQ(fw::Val(fw::Str(v)), v) << v;
    }
}

TEST(Conversions, CStrUsesTheLocaleSeparator) {
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(fw::CStr(2.5), "2,5");
    // Only the decimal separator follows the locale: with digit grouping this would read "1.920".
    EXPECT_EQ(fw::CStr(1920), "1920");
    EXPECT_EQ(fw::CStr(true), "True");
    EXPECT_EQ(fw::CStr(false), "False");
    EXPECT_EQ(fw::Str(2.5), "2.5"); // Str stays locale-neutral
}

TEST(Conversions, FormatPatterns) {
    // The expected texts below rely on the point and the comma of this locale.
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        double value;
        const char* pattern;
        const char* want;
    };
    // A 0 forces a digit where # writes one only if needed, and whole digits beyond the pattern
    // are kept: 1234 with "00" stays "1234". Sections split by semicolons serve positive, negative
    // and zero values in that order. A percent sign scales by 100. With "#.##e", 9.999 first
    // rounds to 10.00 and is then shifted to "1.e+1".
    const Case cases[] = {
        {3.7, "0", "4"},
        {2.5, "0", "3"},
        {-2.5, "-0", "-3"},
        {0, "0", "0"},
        {5, "00", "05"},
        {5, "000", "005"},
        {1234, "00", "1234"},
        {3.14159, "0.0", "3.1"},
        {4, "0.0", "4.0"},
        {2.1, "0.0", "2.1"},
        {3.14159, "0.00", "3.14"},
        {1.005, "0.00", "1.01"}, // rounded as written, not as the binary value falls
        {2.675, "0.00", "2.68"},
        {0.999, "0.00", "1.00"},
        {9.995, "0.00", "10.00"},
        {0, "#", ""},
        {7, "#", "7"},
        {7.5, "#", "8"},
        {1.786, "#.##", "1.79"},
        {3, "#.##", "3."}, // the point is written with no fraction digits after it
        {0.5, "#.##", ".5"},
        {1234567, "#,###", "1,234,567"},
        {123, "#,###", "123"},
        {145678.5, "###,###.##", "145,678.5"},
        {1.3, "#.0000", "1.3000"},
        {0.25, "#%", "25%"},
        {-3.7, "-#.##", "-3.7"},
        {3.7, "-#.##", "3.7"},
        {-0.25, "-#.##", "-.25"},
        {-0.001, "-#.##", "."}, // rounds to zero: no minus sign
        {12345.6, "-#.##", "12345.6"},
        {1.0 / 60, "-#.#####", ".01667"},
        {1, "-#.#####", "1."},
        {3.7, "+#.##", "+3.7"},
        {-3.7, "+#.##", "-3.7"},
        {-5, "#", "5"}, // a single section without a sign writes the magnitude
        {-5, "-#", "-5"},
        {3.7, "#.##;(#.##);\\z\\e\\r\\o", "3.7"},
        {-3.7, "#.##;(#.##);\\z\\e\\r\\o", "(3.7)"},
        {0, "#.##;(#.##);\\z\\e\\r\\o", "zero"},
        {1.6, "0;0;\\1", "2"},
        {-1.6, "0;0;\\1", "2"},
        {0, "0;0;\\1", "1"},
        {145678.5, "#.##e", "1.46e+5"},
        {0.00123, "0.0E+00", "1.2E-03"},
        {9.999, "#.##e", "1.e+1"},
        {1920, "###", "1920"},
        {-0.0, "-0.00", "0.00"},
        {1.0, "-0.00", "1.00"},
        {2.2, "-0.00", "2.20"},
        {12, "$#.00", "$12.00"},
        {5, "\\#0", "#5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.want))
            << c.value << " with " << c.pattern;
    }
    EXPECT_EQ(fw::Format(2.5, ""), "2.5");
    EXPECT_EQ(fw::Format(std::nan(""), "0.00"), "NAN");
    // 1e20 is past the 64-bit integer range, so the digits cannot come from a cast to qint64.
    EXPECT_EQ(fw::Format(1e20, "0"), "100000000000000000000");
}

TEST(Conversions, FormatUsesTheLocaleSeparators) {
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // The pattern itself keeps the comma for grouping and the point for decimals; only the output
    // takes the German signs.
    EXPECT_EQ(fw::Format(1234567.891, "#,###.##"), "1.234.567,89");
    EXPECT_EQ(fw::Format(3, "-#.##"), "3,");
}

TEST(Conversions, RoundHalvesAwayFromZero) {
    struct Case {
        double value;
        double want;
    };
    // 0.49999999999999994 is the largest double below 0.5, and adding 0.5 to it before flooring
    // would wrongly give 1. 4503599627370497 is 2^52 + 1, where neighbouring doubles are 1 apart,
    // so adding 0.5 would move it to the next even number.
    const Case cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {0.49999999999999994, 0},
        {-0.49999999999999994, 0},
        {1.5, 2},
        {0.5, 1},
        {-0.5, -1},
        {2.4999, 2},
        {7, 7},
        {-7.6, -8},
        {4503599627370497.0, 4503599627370497.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::Round(c.value), c.want) << c.value;
        // The one value too large for int is expected at the upper limit; the others match Round.
        EXPECT_EQ(fw::roundToInt(c.value),
                  static_cast<int>(c.want == 4503599627370497.0 ? std::numeric_limits<int>::max()
                                                                : c.want))
            << c.value;
    }
    EXPECT_TRUE(std::isnan(fw::Round(std::nan(""))));
    EXPECT_EQ(fw::roundToInt(std::nan("")), 0);
    // 2147483647.4 rounds to the limit itself, while 2147483647.6 rounds to one more and is
    // clamped.
    EXPECT_EQ(fw::roundToInt(2147483647.4), 2147483647);
    EXPECT_EQ(fw::roundToInt(2147483647.6), std::numeric_limits<int>::max());
}

TEST(Conversions, TruncClampsAndDropsTheFraction) {
    struct Case {
        double value;
        int want;
    };
    // Casting a double whose whole part does not fit in int is undefined in C++, so NaN and large
    // values must be handled before the cast. 2147483647.9 lies above the limit but still
    // truncates to it.
    const Case cases[] = {
        {3.9, 3},
        {-3.9, -3},
        {0.999, 0},
        {26.8, 26},
        {std::nan(""), 0},
        {kInf, std::numeric_limits<int>::max()},
        {-kInf, std::numeric_limits<int>::min()},
        {3e9, std::numeric_limits<int>::max()},
        {-3e9, std::numeric_limits<int>::min()},
        {2147483647.9, 2147483647},
        {-2147483648.9, std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::truncToInt(c.value), c.want) << c.value;
    }
    EXPECT_EQ(fw::truncToInt64(3e9), 3000000000LL);
    EXPECT_EQ(fw::truncToInt64(-7.5), -7);
    // 1e19 is above the 64-bit maximum of about 9.22e18.
    EXPECT_EQ(fw::truncToInt64(1e19), std::numeric_limits<qint64>::max());
    EXPECT_EQ(fw::truncToInt64(-1e19), std::numeric_limits<qint64>::min());
    EXPECT_EQ(fw::truncToInt64(std::nan("")), 0);
}

TEST(Conversions, Hex) {
    EXPECT_EQ(fw::Hex(0), "0");
    EXPECT_EQ(fw::Hex(255), "FF");
    EXPECT_EQ(fw::Hex(0x8769), "8769");
    // Negative values appear in two's complement: eight digits here, but sixteen for -0x100000000,
    // which needs 64 bits.
    EXPECT_EQ(fw::Hex(-1), "FFFFFFFF");
    EXPECT_EQ(fw::Hex(-256), "FFFFFF00");
    EXPECT_EQ(fw::Hex(0x100000000LL), "100000000");
    EXPECT_EQ(fw::Hex(-0x100000000LL), "FFFFFFFF00000000");
    EXPECT_DOUBLE_EQ(fw::Val("&h" + fw::Hex(48879)), 48879);
}

} // namespace
