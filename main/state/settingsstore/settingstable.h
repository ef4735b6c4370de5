#pragma once
// The one table of settings.cfg: for each of its 97 lines the key, the source of its value (a
// control of one of the four windows that hold the live settings, or a module global), how the
// writer forms the value and how the reader applies it. Writer and reader both walk this table.

#include "main/state/formats/settingsformat.h"

#include "shared/formats/settingslines.h"

#include <array>

namespace fw {
class Control;
}

namespace skyloom::settingsfile {

// Where a line's value lives: a control, reached through its window's accessor (which builds
// the window on first use), or a module global. Placeholder lines have neither.
struct Source {
    fw::Control* (*control)() = nullptr;
    QString* global = nullptr;
};

struct Row {
    int line;
    Form form;
    Rule rule;
    // TextOrDefault: the text for an empty value; PresetThenText: the preset. Else nullptr.
    const char* fallback;
    Source source;
};

// A line's key, from the shared list of settings.cfg's keys.
inline QString rowKey(const Row& row) {
    const std::string_view key = formats::kSettingsKeys[static_cast<std::size_t>(row.line - 1)];
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

// Lines 1 to 97 in file order (table()[n - 1] is line n).
const std::array<Row, kLineCount>& table();

// Lines with a behaviour of their own beside their rule.
constexpr int kRandomLine = 6;         // afterwards random order when neither order is selected
constexpr int kUserAccountLine = 18;   // a failure checks its box and reading goes on
constexpr int kMultiMonWidthLine = 19; // a failed read counts as an empty value
constexpr int kDisplayErrorLine = 45;  // a failure checks its box and reading goes on
constexpr int kTimerModeLine = 70;     // the change timer's unit is applied right after it

} // namespace skyloom::settingsfile
