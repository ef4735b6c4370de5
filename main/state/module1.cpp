#include "main/state/module1.h"

#include "platform/specialfolder.h"
#include "platform/strings.h"

namespace skyloom::Module1 {

QString desktopFolderPath() {
    const fw::FolderItemPtr desktop = fw::SpecialFolder::Desktop();
    return desktop ? desktop->AbsolutePath() : QString();
}

bool Bool(const QString& text) {
    // The framework's text equality ignores case, so "true" and "TRUE" match as well.
    return fw::textEquals(text, QStringLiteral("True")) ||
           fw::textEquals(text, QStringLiteral("true"));
}

double CPUUsage2() {
    return 0.0;
}

} // namespace skyloom::Module1
