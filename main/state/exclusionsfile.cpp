/*
 * Moves the exclusions text between memory and its file, using the statefiles conversions for the
 * lines. Loading and saving share one writer that returns the failure text instead of showing it,
 * so each caller decides how to report it.
 */
#include "main/state/exclusionsfile.h"

#include "main/state/datafolder.h"
#include "main/state/debuglist.h"
#include "main/state/formats/statefiles.h"
#include "main/state/module1.h"
#include "platform/core/exceptions.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"

namespace skyloom::Module1 {

namespace {

const QString kSaveFailure =
    QStringLiteral("An error occurred whilst attempting to save your exclusions");

fw::FolderItemPtr exclusionsFile() {
    return dataFile(QStringLiteral("mm-exclusions.cfg"));
}

// Writes the file; "" once written, else the text that tells why not.
QString writeExclusions() {
    try {
        const fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(exclusionsFile());
        for (const QString& line : statefiles::exclusionLines(exclusions)) {
            out->WriteLine(line);
        }
        out->Close();
        return {};
    } catch (const std::exception& failure) {
        return saveFailureText(kSaveFailure, failure);
    } catch (...) {
        // Reached by exceptions outside std::exception. A thread being killed has to go on
        // unwinding and must not end as a save message.
        fw::rethrowIfKilled();
        return saveFailureText(kSaveFailure);
    }
}

} // namespace

void LoadExclusions() {
    // Cleared first, since a missing file is written from this same variable and has to come out
    // empty.
    exclusions.clear();
    const fw::FolderItemPtr file = exclusionsFile();
    if (!file || !file->Exists()) {
        if (const QString failure = writeExclusions(); !failure.isEmpty()) {
            addDebug(failure);
        }
        return;
    }
    QStringList lines;
    bool complete = false;
    fw::TextInputStreamPtr in;
    try {
        in = fw::TextInputStream::Open(file);
        while (!in->EndOfFile()) {
            lines << in->ReadLine();
        }
        // Set only once the loop has reached the end, so a failed open or read leaves it false.
        complete = true;
    } catch (...) {
    }
    // The stream is still null when opening it was what failed.
    if (in) {
        in->Close();
    }
    exclusions = statefiles::exclusionsFromLines(lines);
    // A read that failed keeps what came before it, each exclusion still followed by "|".
    if (!complete && !exclusions.isEmpty()) {
        exclusions += kExclusionSeparator;
    }
}

bool saveExclusions() {
    const QString failure = writeExclusions();
    if (!failure.isEmpty()) {
        fw::failureBox(failure);
    }
    return failure.isEmpty();
}

} // namespace skyloom::Module1
