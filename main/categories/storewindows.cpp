/*
 * Keeps the one shared StoreWindows object that the category store calls, creating the null form
 * on first use.
 */
#include "main/categories/storewindows.h"

#include <QDebug>

namespace skyloom::categories {

namespace {

std::shared_ptr<StoreWindows>& installed() {
    static std::shared_ptr<StoreWindows> current = std::make_shared<StoreWindows>();
    return current;
}

} // namespace

QString StoreWindows::pictureSummary(const QString& path) const {
    (void)path;
    return {};
}

void StoreWindows::debugLine(const QString& text) {
    qInfo().noquote() << text;
}

StoreWindows& storeWindows() {
    return *installed();
}

std::shared_ptr<StoreWindows> setStoreWindows(std::shared_ptr<StoreWindows> replacement) {
    std::shared_ptr<StoreWindows> previous = std::move(installed());
    // A null replacement becomes a fresh null form, so storeWindows() has an object to return
    // afterwards.
    installed() = replacement ? std::move(replacement) : std::make_shared<StoreWindows>();
    return previous;
}

} // namespace skyloom::categories
