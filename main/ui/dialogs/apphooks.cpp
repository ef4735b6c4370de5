/*
 * Keeps two replaceable functions, the quitting test and the settings writer, in function-local
 * statics. Both are called afresh at each request and their results are not stored, so a newly
 * installed function counts from the next call.
 */
#include "main/ui/dialogs/apphooks.h"

#include "platform/ui/window.h"

#include <utility>

namespace skyloom::ui {

namespace {

std::function<bool()>& quittingSource() {
    static std::function<bool()> source;
    return source;
}

std::function<bool()>& settingsSaver() {
    static std::function<bool()> saver;
    return saver;
}

} // namespace

void setQuittingSource(std::function<bool()> source) {
    quittingSource() = std::move(source);
}

bool programQuitting() {
    const auto& source = quittingSource();
    // Calling an empty std::function would throw, so a missing source is tested for first.
    return source && source();
}

void setSettingsSaver(std::function<bool()> saver) {
    settingsSaver() = std::move(saver);
}

bool saveSettings() {
    const auto& saver = settingsSaver();
    return saver && saver();
}

bool hideUnlessQuitting(fw::Window& window, bool appQuitting) {
    if (appQuitting || programQuitting()) {
        return false;
    }
    window.Hide();
    return true;
}

} // namespace skyloom::ui
