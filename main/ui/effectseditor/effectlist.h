#pragma once
// Effect lists: the text of one chain of picture filters, as the filter palette writes it. Each
// entry is a filter name, for some filters followed by ":" and a whole number, and each entry is
// followed by ",": "GrayScale,Smooth:30,".

#include <QString>
#include <array>
#include <optional>

namespace skyloom {

// The fourteen filters in the order the palette writes them.
struct FilterEntry {
    const char* written;  // the name as written: "GrayScale", "Sepia", ...
    const char* searched; // the name readers look for, letter case ignored
    bool valued;          // followed by ":" and the slider's value
    int fallback;         // the palette's value when an entry's number cannot be converted
};
constexpr int kFilterCount = 14;
const std::array<FilterEntry, kFilterCount>& paletteFilters();

// The value of one entry: the number at the start of the text after the first ":" (the whole
// entry when it has none); 0 when no number starts there, the fraction dropped; the fallback only
// when the number does not fit a 32-bit integer.
int getEffectValue(const QString& entry, int fallback);

// A list as the palette shows it: which filters are ticked, and the slider value a valued filter
// got from the list (none when the list gave it none).
struct EffectSelection {
    std::array<bool, kFilterCount> ticked{};
    std::array<std::optional<int>, kFilterCount> values{};
};
// The palette's reading: every part between "," is searched for every name, anywhere and
// ignoring case; a later part naming the same filter overrides the earlier value.
EffectSelection readEffectList(const QString& list);
// The palette's writing: the ticked filters in the table's order, a valued one with its value.
QString writeEffectList(const std::array<bool, kFilterCount>& ticked,
                        const std::array<int, kFilterCount>& values);

} // namespace skyloom
