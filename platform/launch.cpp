/*
 * Starts other programs detached, so that they outlive this one. Both functions check the file
 * first, so that the message can name the cause, and share one rule for the optional error string:
 * filled on failure, cleared on success. One takes a bare name within a folder, the other an
 * absolute path with arguments.
 */
#include "platform/launch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace fw {

bool launchProgram(const QString& name, QString* error, const QString& folder) {
    const auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    // Refusing slashes keeps the lookup to the folder's own entries: "../tool" ends here, while
    // ".." passes and is stopped by isFile() below.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        return fail(QStringLiteral("not a program name: \"%1\"").arg(name));
    }
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    const QFileInfo program(QDir(dir).filePath(name));
    if (!program.exists()) {
        return fail(QStringLiteral("program not found: %1").arg(program.filePath()));
    }
    if (!program.isFile() || !program.isExecutable()) {
        return fail(QStringLiteral("not an executable program: %1").arg(program.filePath()));
    }
    // The program starts in its own folder, whatever this process's working directory is.
    if (!QProcess::startDetached(program.absoluteFilePath(), {}, program.absolutePath())) {
        return fail(QStringLiteral("program could not be started: %1").arg(program.filePath()));
    }
    if (error) {
        error->clear();
    }
    return true;
}

bool launchProgramWith(const QString& program, const QStringList& arguments, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    const QFileInfo file(program);
    if (program.isEmpty() || !file.isAbsolute()) {
        return fail(QStringLiteral("not an absolute program path: \"%1\"").arg(program));
    }
    if (!file.exists()) {
        return fail(QStringLiteral("program not found: %1").arg(program));
    }
    if (!file.isFile() || !file.isExecutable()) {
        return fail(QStringLiteral("not an executable program: %1").arg(program));
    }
    // No working directory is passed, so unlike launchProgram the program inherits this process's.
    if (!QProcess::startDetached(file.absoluteFilePath(), arguments)) {
        return fail(QStringLiteral("program could not be started: %1").arg(program));
    }
    if (error) {
        error->clear();
    }
    return true;
}

} // namespace fw
