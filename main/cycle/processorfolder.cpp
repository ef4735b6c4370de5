/*
 * Keeps one folder path for the whole process in a function-local static, built on first use.
 */
#include "main/cycle/processorfolder.h"

namespace skyloom::cycle {

namespace {

QString& folder() {
    static QString installed;
    return installed;
}

} // namespace

void setProcessorFolder(const QString& path) {
    folder() = path;
}

const QString& processorFolder() {
    return folder();
}

} // namespace skyloom::cycle
