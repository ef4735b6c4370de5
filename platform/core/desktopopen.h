#pragma once
// Handing a web address to the default browser, or a local file or folder to its default
// application. An open sink, when installed, takes every request instead, so tests start neither.

#include "platform/core/path.h"
#include "platform/core/scopedinstall.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace fw {

struct OpenRequest {
    enum class Kind { WebAddress, LocalFile };
    Kind kind;
    QString target;
};

// Opens url in the default browser. False when nothing could take it.
bool openWebAddress(const QString& url);

// Opens the file or folder at path with its default application (FolderItem::Launch opens
// through it). False when it does not exist or no GUI application runs.
bool openLocalFile(const Path& path);

// Takes every request and tells whether a program took it; an empty sink restores the
// desktop. Returns the sink it replaces.
using OpenSink = std::function<bool(const OpenRequest&)>;
OpenSink setOpenSink(OpenSink sink);

// Installs a sink for its lifetime and puts the previous one back after.
using ScopedOpenSink = fw::ScopedInstall<OpenSink, &setOpenSink>;

// A sink that records each request in order; it answers as a desktop that opens everything,
// or after setRefusing(true) as one where no program opens anything.
class OpenRecorder {
public:
    OpenRecorder()
        : guard_([this](const OpenRequest& r) {
              requests_.push_back(r);
              return !refusing_;
          }) {}

    const std::vector<OpenRequest>& requests() const { return requests_; }
    // The targets of every request, web addresses and files alike, in order.
    QStringList targets() const;
    void clear() { requests_.clear(); }
    void setRefusing(bool refusing) { refusing_ = refusing; }

private:
    std::vector<OpenRequest> requests_;
    bool refusing_ = false;
    ScopedOpenSink guard_; // last: installed once the list above exists
};

} // namespace fw
