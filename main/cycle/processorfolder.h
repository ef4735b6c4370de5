#pragma once
// The folder SLProc is started from; "" (the default) means the programs' own folder. Tests
// start a processor of their own from elsewhere.

#include <QString>

namespace skyloom::cycle {

void setProcessorFolder(const QString& folder);
const QString& processorFolder();

} // namespace skyloom::cycle
