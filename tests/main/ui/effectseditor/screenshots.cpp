// Renders every page of the effects editor, the filter palette and the calendar guide box into
// PNG files, offscreen: screenshots <folder>.
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/effectseditor/effectsselector.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

// The return code is 1 if any picture failed to save, though the remaining ones are still
// attempted.
int main(int argc, char** argv) {
    // The platform plugin is chosen while the application object is constructed, so the variable
    // must be set before it. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    fw::Application app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);
    bool ok = true;
    // Pending events run first so that a page switch is laid out before the grab. The save stands
    // left of && because the other order would skip every picture after one failure.
    auto save = [&](QWidget* w, const QString& name) {
        QApplication::processEvents();
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        ok = w->grab().save(file) && ok;
        std::printf("%s\n", qPrintable(file));
    };

    using namespace skyloom;
    EffectsConfigWindow* editor = frmEffectsConfig();
    editor->Show();
    const char* pages[] = {"resizing", "background",  "imageprocessing",
                           "border",   "information", "calendar"};
    // Tab values count from 0 and file names from 1, so page 0 becomes
    // effectseditor_1_resizing.png.
    for (int page = 0; page < 6; ++page) {
        editor->TabPanel1()->setValue(page);
        save(editor,
             QStringLiteral("effectseditor_%1_%2").arg(page + 1).arg(QLatin1String(pages[page])));
    }
    editor->TabPanel1()->setValue(EffectsConfigWindow::kResizing);
    // The filter text is in place before the push, which runs the button's handler at once.
    editor->cboImageProcess()->setText(QStringLiteral("GrayScale,Sepia:20,Smooth:30,"));
    editor->btnImageProcessEffects()->Push();
    save(frmEffects(), QStringLiteral("effectsselector"));
    GuideBox* box = frmCal();
    box->Show();
    save(box, QStringLiteral("calendarguidebox"));
    return ok ? 0 : 1;
}
