#pragma once
// Ending a program that a test expects to be still running. Header-only.

#include <QProcess>
#include <gtest/gtest.h>

namespace testsupport {

// A program that ended by itself (a crash, a sanitizer stop) fails the test with its standard
// error; one still running is asked to end, and killed after graceMs.
inline void endRunningProgram(QProcess& program, int graceMs = 10000) {
    EXPECT_FALSE(program.waitForFinished(0))
        << program.program().toStdString() << " ended by itself:\n"
        << program.readAllStandardError().toStdString();
    program.terminate();
    if (!program.waitForFinished(graceMs)) {
        program.kill();
        program.waitForFinished(5000);
    }
}

} // namespace testsupport
