#pragma once
// One random picture of a named category (backgrounds, picture-in-picture insets), and the
// download of a web picture into the data folder, on explicit state.

#include <QString>
#include <functional>

namespace skyloom::selection {

struct SinglePictureContext {
    QString dataFolder;
    int& remoteWallpaper;
    // As SelectionContext::download.
    std::function<QString(const QString&)> download;
    std::function<void(const QString&)> messageLine;
    std::function<void()> clearStatus;
};

// A picture drawn at random from categories/cat_<category>.lst, every line equally likely:
// a local picture's path (field 0 of its entry), or for a web picture the path of its download
// copied to process/flrPaper<suffix>.jpg (remoteWallpaper becomes 1). "" when the list is
// missing or empty (with the message line "No wallpapers available."), when the drawn line is
// empty, or when the download failed. Raises fw::IOException for an unreadable list.
QString selectRandomPaper(const QString& category, const QString& suffix,
                          SinglePictureContext& context);

// Downloads address into target (removed first, so an earlier download is never mistaken for
// this one) with the given time-out. The target's path after a complete 2xx answer; "" for
// anything else (then no file is left at target).
QString downloadToFile(const QString& address, const QString& target, int timeoutSeconds);

// The time-out of a preview download.
inline constexpr int kPreviewTimeoutSeconds = 80;

} // namespace skyloom::selection
