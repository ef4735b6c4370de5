/*
 * Holds the callbacks through which the category store reaches other parts of the program. Each
 * setter moves its callback into one shared Neighbours object, replacing any earlier one, and the
 * calling functions look it up anew at each use. Parts can therefore be installed in any order.
 */
#include "main/categories/neighbours.h"

#include <QDebug>

namespace skyloom::categories {

namespace {

struct Neighbours {
    CategoryPicker floatingPanel;
    CategoryPicker preProcess;
    ProgressLabel newCategory;
    std::function<QString(const QString&)> summary;
    std::function<void(const QString&)> debug;
    std::function<void()> preview;
    std::function<fw::Thread*()> updateThread;
};

// The object is made on the first call, so a setter may run at any point of start-up. It lives
// until the program ends, which keeps the references given out by the getters valid.
Neighbours& neighbours() {
    static Neighbours n;
    return n;
}

} // namespace

void setFloatingPanelPicker(CategoryPicker picker) {
    neighbours().floatingPanel = std::move(picker);
}

void setPreProcessPicker(CategoryPicker picker) {
    neighbours().preProcess = std::move(picker);
}

// Both functions in the picker are empty until installed, and calling an empty std::function
// throws, so callers must test them first.
const CategoryPicker& floatingPanelPicker() {
    return neighbours().floatingPanel;
}

const CategoryPicker& preProcessPicker() {
    return neighbours().preProcess;
}

void setNewCategoryProgress(ProgressLabel label) {
    neighbours().newCategory = std::move(label);
}

const ProgressLabel& newCategoryProgress() {
    return neighbours().newCategory;
}

void setPictureSummary(std::function<QString(const QString&)> summary) {
    neighbours().summary = std::move(summary);
}

QString pictureSummary(const QString& path) {
    return neighbours().summary ? neighbours().summary(path) : QString();
}

void setDebugLine(std::function<void(const QString&)> sink) {
    neighbours().debug = std::move(sink);
}

void debugLine(const QString& text) {
    if (neighbours().debug) {
        neighbours().debug(text);
    } else {
        // noquote prints the text as it is, without the quotation marks and escapes QDebug puts
        // around a QString.
        qInfo().noquote() << text;
    }
}

void setPreviewHider(std::function<void()> hide) {
    neighbours().preview = std::move(hide);
}

void hidePreview() {
    if (neighbours().preview) {
        neighbours().preview();
    }
}

void setCategoryUpdateThread(std::function<fw::Thread*()> thread) {
    neighbours().updateThread = std::move(thread);
}

fw::Thread* categoryUpdateThread() {
    return neighbours().updateThread ? neighbours().updateThread() : nullptr;
}

} // namespace skyloom::categories
