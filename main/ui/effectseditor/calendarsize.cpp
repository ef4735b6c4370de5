/*
 * Works out how much room a calendar of seven rows and seven columns takes by measuring sample
 * text on a throwaway picture. The two general functions take the font values as arguments; the
 * pair in Module1 reads them from the effects editor's fields at the moment of the call and passes
 * them on. A separate helper turns the last word of a window title into a number.
 */
#include "main/ui/effectseditor/calendarsize.h"

#include "main/ui/effectseditor/effectsconfig.h"
#include "platform/core/conversions.h"
#include "platform/core/strings.h"
#include "platform/pictures/graphics.h"
#include "platform/pictures/picture.h"

namespace skyloom {

namespace {
// A fresh scratch picture per measurement, released after it.
template <typename F> int measure(const QString& font, double size, F&& with) {
    fw::Picture scratch(200, 200, 16);
    fw::Graphics& g = scratch.graphics();
    g.TextFont = font;
    g.TextSize = size;
    return with(g);
}
} // namespace

int calendarHeight(const QString& font, double size, int spacing) {
    return measure(font, size, [spacing](fw::Graphics& g) {
        const int line = g.StringHeight(QStringLiteral("S"), 100);
        return (spacing + line) * 7;
    });
}

int calendarWidth(const QString& font, double size) {
    return measure(font, size, [](fw::Graphics& g) {
        const int gap = fw::truncToInt(g.StringWidth(QStringLiteral("W")));
        // Doubled before the fraction is dropped, so a "00" 6.5 wide gives 13, not 12.
        const int column = fw::truncToInt(g.StringWidth(QStringLiteral("00")) * 2);
        // Seven columns have six gaps between them, so one gap comes off again: column 24 and gap
        // 10 give 34 * 7 - 10 = 228.
        return (column + gap) * 7 - gap;
    });
}

int monitorOfTitle(const QString& title) {
    const QStringList words = fw::Split(title, QStringLiteral(" "));
    return fw::truncToInt(fw::Val(words.last()));
}

} // namespace skyloom

namespace skyloom::Module1 {

int getCalendarHeight(int monitor) {
    (void)monitor;
    EffectsConfigWindow* editor = frmEffectsConfig();
    return calendarHeight(editor->cboCalFont()->Text(), fw::Val(editor->spnCalFontSize()->Text()),
                          fw::CLong(editor->spnCalSpacing()->Text()));
}

int getCalenderWidth(int monitor) {
    (void)monitor;
    EffectsConfigWindow* editor = frmEffectsConfig();
    return calendarWidth(editor->cboCalFont()->Text(), fw::Val(editor->spnCalFontSize()->Text()));
}

} // namespace skyloom::Module1
