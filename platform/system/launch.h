#pragma once
// Starting one of the system's programs, as the main program starts the processor.

#include "platform/core/path.h"

#include <QString>
#include <QStringList>

namespace fw {

// Starts the program `name` of `folder` (the programs' own folder when empty) on its own, by
// its path's bytes (QProcess would encode a name that is not UTF-8 into another): no arguments,
// in that folder, not waited for, not ended with the caller. False, with the reason in `error`
// when given, when the program is missing, is not executable or cannot be started.
bool launchProgram(const QString& name, QString* error = nullptr, const Path& folder = {});

// Starts the program at the absolute path `program` on its own with `arguments`, each handed
// over whole as one argument (no shell reads them), not waited for. False, with the reason in
// `error` when given, when the path is not absolute, is missing, is not an executable file or
// cannot be started.
bool launchProgramWith(const Path& program, const QStringList& arguments, QString* error = nullptr);

} // namespace fw
