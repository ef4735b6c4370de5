/*
 * Requests to open something go to the installed sink when there is one, otherwise to
 * QDesktopServices; the sink sits in one process-wide slot that setOpenSink swaps.
 */
#include "platform/core/desktopopen.h"

#include "platform/core/filenames.h"
#include "platform/core/path.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace fw {

namespace {

OpenSink& sink() {
    static OpenSink installed;
    return installed;
}

} // namespace

bool openWebAddress(const QString& url) {
    if (sink()) {
        return sink()({OpenRequest::Kind::WebAddress, url});
    }
    return QDesktopServices::openUrl(QUrl(url));
}

bool openLocalFile(const Path& path) {
    // Tested before the sink is asked, so a missing file is refused without being recorded.
    if (!factsOf(path)) {
        return false;
    }
    if (sink()) {
        return sink()({OpenRequest::Kind::LocalFile, path.carried()});
    }
    // Opening through the desktop needs a QGuiApplication; under a plain QCoreApplication, or
    // none, the cast gives null.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return false;
    }
    return QDesktopServices::openUrl(fileUrl(path));
}

OpenSink setOpenSink(OpenSink replacement) {
    OpenSink previous = std::move(sink());
    sink() = std::move(replacement);
    return previous;
}

QStringList OpenRecorder::targets() const {
    QStringList out;
    for (const OpenRequest& r : requests_) {
        out << r.target;
    }
    return out;
}

} // namespace fw
