/*
 * Pins down the edge behaviour of the fw text helpers: cutting text into fields and joining it
 * again, taking parts by position, searching, replacing, trimming and comparing. Positions and
 * field numbers count from one, and a number out of range gives an empty text and not an error,
 * except that a start below one is taken as one. Searching, replacing and comparing ignore case.
 * The tests share no state, and the larger ones run a table through EXPECT checks, so one wrong
 * row does not hide the others.
 */
#include "platform/core/strings.h"

#include "tests/support/printers.h"
#include <QStringList>
#include <algorithm>

#include <gtest/gtest.h>
#include <ostream>

namespace {

// One text seen by three functions that must agree. The empty text is the exception: Split gives
// one empty string, while CountFields says 0.
struct FieldCase {
    const char* text;
    const char* sep;
    int count;         // CountFields
    QStringList split; // Split
    QStringList nth;   // NthField 1..count+1 (the last one past the end)
};

TEST(Strings, FieldsAgreeWithSplit) {
    const FieldCase cases[] = {
        {"a{}b{}", "{}", 3, {"a", "b", ""}, {"a", "b", "", ""}},
        {"a{}b{}c", "{}", 3, {"a", "b", "c"}, {"a", "b", "c", ""}},
        {"{}{}", "{}", 3, {"", "", ""}, {"", "", "", ""}},
        {"one", ",", 1, {"one"}, {"one", ""}},
        {"", ",", 0, {""}, {""}},
        {"1,,3", ",", 3, {"1", "", "3"}, {"1", "", "3", ""}},
        // The separator is found ignoring case.
        {"aXbxc", "x", 3, {"a", "b", "c"}, {"a", "b", "c", ""}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString sep = QString::fromUtf8(c.sep);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fw::CountFields(text, sep), c.count);
        EXPECT_EQ(fw::Split(text, sep), c.split);
        // The list is one longer than the count, so the last round asks for a field past the end:
        // "one" has one field, and field 2 is empty.
        for (int n = 1; n <= static_cast<int>(c.nth.size()); ++n) {
            EXPECT_EQ(fw::NthField(text, sep, n), c.nth.at(n - 1)) << "field " << n;
        }
        // QString compares a null and an empty text as equal, so this asks for emptiness only.
        EXPECT_EQ(fw::NthField(text, sep, 0), QString());
        EXPECT_EQ(fw::NthField(text, sep, -1), QString());
    }
}

TEST(Strings, JoinUndoesSplit) {
    // The separators stand here exactly as Join writes them. A text cut at "X" by the separator
    // "x" would come back with "x", since Split ignores case.
    for (const char* text : {"a{}b{}", "", "{}{}", "x{}y{}z"}) {
        EXPECT_EQ(fw::Join(fw::Split(text, "{}"), "{}"), text);
    }
    // An empty list and a list of one empty string both join to "", so splitting again cannot tell
    // them apart and gives the latter.
    EXPECT_EQ(fw::Join({}, ","), "");
    EXPECT_EQ(fw::Join({"1", "2", "3"}, ", "), "1, 2, 3");
}

// Here the functions part ways: Split cuts between characters, while CountFields and NthField find
// no fields. A loop up to CountFields would therefore skip all that Split returns.
TEST(Strings, EmptySeparator) {
    EXPECT_EQ(fw::Split("abc", ""), QStringList({"a", "b", "c"}));
    EXPECT_EQ(fw::Split("", ""), QStringList({""}));
    EXPECT_EQ(fw::CountFields("abc", ""), 0);
    EXPECT_EQ(fw::NthField("abc", "", 1), QString());
}

TEST(Strings, LeftRightMid) {
    struct Case {
        const char* got;
        QString value;
        const char* want;
    };
    const QString t = "abcdef";
    const Case cases[] = {
        {"Left 2", fw::Left(t, 2), "ab"},
        {"Left 0", fw::Left(t, 0), ""},
        {"Left -1", fw::Left(t, -1), ""},
        {"Left 99", fw::Left(t, 99), "abcdef"},
        {"Right 2", fw::Right(t, 2), "ef"},
        {"Right -3", fw::Right(t, -3), ""},
        {"Right 99", fw::Right(t, 99), "abcdef"},
        {"Mid 3", fw::Mid(t, 3), "cdef"},
        {"Mid 1", fw::Mid(t, 1), "abcdef"},
        {"Mid 6", fw::Mid(t, 6), "f"},
        {"Mid 7", fw::Mid(t, 7), ""},
        {"Mid 100", fw::Mid(t, 100), ""},
        {"Mid 0", fw::Mid(t, 0), "abcdef"},
        {"Mid -5", fw::Mid(t, -5), "abcdef"},
        {"Mid 2,3", fw::Mid(t, 2, 3), "bcd"},
        {"Mid 5,10", fw::Mid(t, 5, 10), "ef"},
        {"Mid 7,1", fw::Mid(t, 7, 1), ""},
        {"Mid 2,0", fw::Mid(t, 2, 0), ""},
        {"Mid 2,-1", fw::Mid(t, 2, -1), ""},
        {"Mid 0,2", fw::Mid(t, 0, 2), "ab"},
        {"Mid of empty", fw::Mid("", 1, 1), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value, QString::fromUtf8(c.want)) << c.got;
    }
    EXPECT_EQ(fw::Len("abc"), 3);
    EXPECT_EQ(fw::Len(""), 0);
}

// The result counts from the beginning of the text and not from start: searching "abcabc" from 2
// finds the second "abc" at 4. As 0 means not found, an empty search text gives 0 as well.
TEST(Strings, InStrIgnoresCaseAndCountsFromOne) {
    struct Case {
        int start;
        const char* text;
        const char* find;
        int want;
    };
    const Case cases[] = {
        {1, "Hello World", "world", 7},
        {1, "Hello World", "WORLD", 7},
        {1, "Hello World", "H", 1},
        {2, "abcabc", "ABC", 4},
        {4, "abcabc", "abc", 4},
        {5, "abcabc", "abc", 0},
        {0, "abc", "a", 1},
        {-3, "abc", "c", 3},
        {4, "abc", "c", 0},
        {1, "abc", "", 0},
        {1, "", "a", 0},
        {1, "abc", "abcd", 0},
        {1, "Straße", "SSE", 0}, // no multi-character folding: the framework compared characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::InStr(c.start, QString::fromUtf8(c.text), QString::fromUtf8(c.find)), c.want)
            << c.start << " " << c.text << " " << c.find;
    }
    EXPECT_EQ(fw::InStr("path/To/file", "/to/"), 5);
}

// ReplaceAll changes every match, Replace only the first. An empty search text leaves the text as
// it is, where QString::replace would insert between the characters.
TEST(Strings, ReplaceIgnoresCase) {
    EXPECT_EQ(fw::ReplaceAll("a.JPG b.jpg", ".jpg", ".png"), "a.png b.png");
    EXPECT_EQ(fw::Replace("a.JPG b.jpg", ".jpg", ".png"), "a.png b.jpg");
    EXPECT_EQ(fw::ReplaceAll("aaa", "a", "aa"), "aaaaaa"); // no re-scan of replaced text
    EXPECT_EQ(fw::ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(fw::Replace("abc", "", "x"), "abc");
    EXPECT_EQ(fw::ReplaceAll("2011-05-04 21:07:33", ":", "-"), "2011-05-04 21-07-33");
    EXPECT_EQ(fw::ReplaceAll("abc", "z", "x"), "abc");
}

TEST(Strings, Trim) {
    EXPECT_EQ(fw::Trim(" \t a b \n"), "a b");
}

TEST(Strings, Comparisons) {
    EXPECT_TRUE(fw::textEquals("Monitor Multi", "monitor multi"));
    EXPECT_FALSE(fw::textEquals("a", "a "));
    EXPECT_TRUE(fw::textLess("apple", "Banana"));
    // Texts differing only in case must be less in neither direction; std::sort needs such an
    // ordering to work properly.
    EXPECT_FALSE(fw::textLess("Apple", "apple"));
    EXPECT_FALSE(fw::textLess("apple", "Apple"));

    // Comparing by character code would put "Bravo" and "Charlie" before "alpha". No two names are
    // equal but for case, so the sorted order is the only one possible.
    QStringList names = {"delta", "Charlie", "alpha", "Bravo"};
    std::sort(names.begin(), names.end(), fw::TextLess());
    EXPECT_EQ(names, QStringList({"alpha", "Bravo", "Charlie", "delta"}));
}

} // namespace
