// Sets desktop pictures and exits: desktop_set_helper N FILE [N FILE ...].
// Lets the tests check that a picture outlives the process that set it. FILE|HELD hands
// HELD's picture over in memory as FILE's.
#include "platform/ui/desktoppicture.h"

#include <QCoreApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    std::vector<fw::DesktopPictureRequest> requests;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const QStringList parts = args[i + 1].split(QLatin1Char('|'));
        requests.push_back({args[i].toInt(), fw::Path::fromCarried(parts[0]),
                            parts.size() > 1 ? QImage(parts[1]) : QImage()});
    }
    fw::DesktopPictureService service;
    QTextStream out(stdout);
    out << fw::desktopBackendName(service.backend()) << '\n';
    bool all = !requests.empty();
    for (const auto& r : service.setPictures(requests)) {
        out << (r.done ? "done" : "failed: ") << r.error << '\n';
        all = all && r.done;
    }
    return all ? 0 : 1;
}
