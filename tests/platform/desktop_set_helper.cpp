// Sets desktop pictures and exits: desktop_set_helper N FILE [N FILE ...].
// Lets the tests check that a picture outlives the process that set it.
#include "platform/desktoppicture.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    std::vector<fw::DesktopPictureRequest> requests;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        requests.push_back({args[i].toInt(), args[i + 1]});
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
