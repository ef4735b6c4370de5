/*
 * Stores the entries that other parts of the program install and forwards the change cycle's calls
 * to them. Each setter replaces the whole stored object, and a forwarding call tests its entry
 * first because calling an empty std::function throws. The start date and the quit have a
 * substitute; the other forwarding calls do nothing until an entry exists. The panel is handed out
 * as stored, so its caller makes that test.
 */
#include "main/cycle/cycleneighbours.h"

#include <QCoreApplication>

namespace skyloom::cycle {

namespace {

const fw::Date loadTime;

// A function-local static is built on first use, so an entry can be installed even during another
// file's static initialisation.
ApplicationHooks& hooks() {
    static ApplicationHooks installed;
    return installed;
}
MessageWindow& messageWindow() {
    static MessageWindow installed;
    return installed;
}
CurrentWallpapersPanel& panel() {
    static CurrentWallpapersPanel installed;
    return installed;
}
std::function<void()>& pipWriter() {
    static std::function<void()> installed;
    return installed;
}
QString& folder() {
    static QString installed;
    return installed;
}

} // namespace

void setApplicationHooks(ApplicationHooks installed) {
    hooks() = std::move(installed);
}

fw::Date appStartDate() {
    return hooks().startDate ? hooks().startDate() : loadTime;
}

void setChangeIcon() {
    if (hooks().setChangeIcon) {
        hooks().setChangeIcon();
    }
}

void setClassicActive() {
    if (hooks().setClassicActive) {
        hooks().setClassicActive();
    }
}

void quitProgram() {
    if (hooks().quit) {
        hooks().quit();
    } else {
        QCoreApplication::exit(0);
    }
}

void setMessageWindow(MessageWindow window) {
    messageWindow() = std::move(window);
}

// Needs both entries: with only one installed, nothing is asked or shown.
void showPendingMessages() {
    const MessageWindow& window = messageWindow();
    if (window.hasMessages && window.show && window.hasMessages()) {
        window.show();
    }
}

void setCurrentWallpapersPanel(CurrentWallpapersPanel installed) {
    panel() = std::move(installed);
}

const CurrentWallpapersPanel& currentWallpapersPanel() {
    return panel();
}

void setPictureInPictureWriter(std::function<void()> writer) {
    pipWriter() = std::move(writer);
}

void writePictureInPictureList() {
    if (pipWriter()) {
        pipWriter()();
    }
}

void setProcessorFolder(const QString& path) {
    folder() = path;
}

const QString& processorFolder() {
    return folder();
}

} // namespace skyloom::cycle
