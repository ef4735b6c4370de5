#include "main/ui/dialogs/apphooks.h"

#include "platform/window.h"

#include <utility>

namespace skyloom::ui {

namespace {

std::function<bool()>& quittingSource() {
    static std::function<bool()> source;
    return source;
}

std::function<void()>& settingsSaver() {
    static std::function<void()> saver;
    return saver;
}

} // namespace

void setQuittingSource(std::function<bool()> source) {
    quittingSource() = std::move(source);
}

bool programQuitting() {
    const auto& source = quittingSource();
    return source && source();
}

void setSettingsSaver(std::function<void()> saver) {
    settingsSaver() = std::move(saver);
}

void saveSettings() {
    if (const auto& saver = settingsSaver()) {
        saver();
    }
}

bool hideUnlessQuitting(fw::Window& window, bool appQuitting) {
    if (appQuitting || programQuitting()) {
        return false;
    }
    window.Hide();
    return true;
}

} // namespace skyloom::ui
