/*
 * Reads the hand-over files and the settings file by line position and stores their values in
 * Module1 globals. readLines collects the raw lines, and the two apply functions convert and
 * assign them. Settings lines first lose their key through interpretSettings, whereas wallpaper
 * and method lines are used whole. How a short list is treated differs too: settings keep their
 * old values, pictures become empty.
 */
#include "processor/settingsreader.h"

#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/ui/messagebox.h"
#include "processor/module1.h"
#include "shared/formats/monitors.h"
#include "shared/formats/settingslines.h"

#include <algorithm>
#include <cmath>

namespace slproc {

namespace {

bool isOneOrTrue(const QString& value) {
    return value == QLatin1String("1") || fw::textEquals(value, QStringLiteral("True"));
}

// Line numbers start at 1, and a number outside the list reads as an empty text.
QString lineAt(const QStringList& lines, int lineNumber) {
    return lineNumber >= 1 && lineNumber <= lines.size() ? lines.at(lineNumber - 1) : QString();
}

// "300" becomes 255, "-5" becomes 0, and a text without a number becomes 0.
int channel(const QString& value) {
    return std::clamp(settingNumber(value), 0, 255);
}

} // namespace

bool settingFlag(const QString& value) {
    return isOneOrTrue(value);
}

// Differs from settingFlag only for an empty value, which counts as on here.
bool settingFlagOrEmpty(const QString& value) {
    return value.isEmpty() || isOneOrTrue(value);
}

// Looser than settingFlag: a value such as "2" is on here but off there.
bool settingNotOff(const QString& value) {
    return !(value.isEmpty() || value == QLatin1String("0") ||
             fw::textEquals(value, QStringLiteral("False")));
}

int settingNumber(const QString& value) {
    // The finite check comes before the conversion because infinity and NaN have no integer value.
    const double number = fw::Val(value);
    return std::isfinite(number) ? fw::truncToInt(number) : 0;
}

QColor settingColour(const QString& red, const QString& green, const QString& blue) {
    return QColor(channel(red), channel(green), channel(blue));
}

// Works on whatever the globals already hold. The flag helper and the UserAccount line can only
// switch a setting on, so a "False" there leaves the earlier value standing. DisplayError,
// SLProcWarnings and forcescreens are assigned both ways, so their lines can also switch them off.
void applySettingsLines(const QStringList& lines) {
    using namespace Module1;
    // Lines that were not read (the read failed before them) leave their globals alone.
    const auto has = [&](int lineNumber) {
        // Tells a line that was never read from one that was read and is empty; lineAt alone
        // returns an empty text for both.
        return lineNumber <= lines.size();
    };
    const auto value = [&](int lineNumber) {
        return interpretSettings(lineAt(lines, lineNumber));
    };
    const auto flag = [&](int lineNumber, bool& global) {
        if (has(lineNumber) && settingFlag(value(lineNumber))) {
            global = true;
        }
    };
    const auto text = [&](int lineNumber, QString& global) {
        if (has(lineNumber)) {
            global = value(lineNumber);
        }
    };
    const auto colour = [&](int firstLine, QColor& global) {
        // Testing the last of the three lines makes a colour change whole or not at all, never
        // with one channel missing.
        if (has(firstLine + 2)) {
            global = settingColour(value(firstLine), value(firstLine + 1), value(firstLine + 2));
        }
    };
    using formats::settingsLine;
    flag(settingsLine("HighqualityScale"), chkHighQuality);
    if (constexpr int n = settingsLine("UserAccount"); has(n) && settingFlagOrEmpty(value(n))) {
        chkUserAccount = true;
    }
    flag(settingsLine("PiPsOn"), chkZiv1);
    text(settingsLine("ZiVFont"), cboZivFont);
    text(settingsLine("ZiVFontSize"), spnZivFontSize);
    colour(settingsLine("ZiVTextRed"), colZivTextCol);
    flag(settingsLine("ZiVShadow"), chkZivShadow);
    colour(settingsLine("ZiVShadowRed"), colZiVShadowCol);
    flag(settingsLine("ZiVCaptions"), chkZivCaptions);
    flag(settingsLine("IgnoreMulti"), chkMultiIgnore);
    flag(settingsLine("DisplayComments"), chkDisplayComment);
    flag(settingsLine("FullBorder"), chkFullBorder);
    flag(settingsLine("ScaleMode"), chkScalemode);
    if (constexpr int n = settingsLine("DisplayError"); has(n)) {
        chkDisplayError = settingFlag(value(n));
    }
    if (constexpr int n = settingsLine("MultiCheck"); has(n)) {
        cboMultiCheck = value(n);
        // An empty text would give spanRule the kind None, and then no picture could span, so the
        // default text takes its place.
        if (cboMultiCheck.isEmpty()) {
            cboMultiCheck = QString::fromLatin1(formats::kDefaultMultiCheck);
        }
    }
    if (constexpr int n = settingsLine("SLProcWarnings"); has(n)) {
        SLProcWarnings = settingFlag(value(n));
    }
    // Each monitor has two lines under its key: width, then height.
    constexpr int firstMonitor = settingsLine("Monitor1");
    // Monitor 3 has its width at firstMonitor + 4 and its height at firstMonitor + 5. Each side is
    // checked separately, so a read that ends between them updates the width alone.
    for (int n = 1; n <= formats::kMonitorCount; ++n) {
        const int width = firstMonitor + 2 * (n - 1);
        if (has(width)) {
            monitorWidth[n] = settingNumber(value(width));
        }
        if (has(width + 1)) {
            monitorHeight[n] = settingNumber(value(width + 1));
        }
    }
    if (constexpr int n = settingsLine("forcescreens"); has(n)) {
        chkForceScreens = settingNotOff(value(n));
    }
}

// Lines missing from the list read as empty, so a short list sets the remaining pictures to empty
// texts, and an empty list also sets the cap to 0.
void applyWallpaperLines(const QStringList& lines) {
    Module1::monitorCap = settingNumber(lineAt(lines, 1));
    for (int n = 1; n <= formats::kMonitorCount; ++n) {
        Module1::Papers[n] = lineAt(lines, n + 1);
    }
}

} // namespace slproc

namespace slproc::Module1 {

namespace {

// Up to count lines; a read that fails ends the list there.
QStringList readLines(const fw::FolderItemPtr& file, int count) {
    const fw::TextInputStreamPtr in = fw::TextInputStream::Open(file);
    QStringList lines;
    try {
        for (int i = 0; i < count; ++i) {
            lines.append(in->ReadLine());
        }
    } catch (const fw::RuntimeException&) {
    }
    // Reached after a failed read as well, since the catch ends the loop and keeps the lines
    // gathered so far.
    in->Close();
    return lines;
}

} // namespace

QString interpretSettings(const QString& line) {
    // "a=b=Key" gives "a=b", and "=Key" gives an empty value.
    const qsizetype at = line.lastIndexOf(QLatin1Char('='));
    return at < 0 ? line : line.left(at);
}

void loadHandOver() {
    const fw::FolderItemPtr pictures =
        dataFile(QStringLiteral("process"), QStringLiteral("wallpaper.cfg"));
    if (pictures && pictures->Exists()) {
        // One line more than there are monitors, because the cap comes before the pictures.
        applyWallpaperLines(readLines(pictures, formats::kMonitorCount + 1));
    }
    const fw::FolderItemPtr method =
        dataFile(QStringLiteral("process"), QStringLiteral("method.cfg"));
    if (method && method->Exists()) {
        const QStringList lines = readLines(method, 1);
        // If not even one line could be read, forcedMode keeps its value.
        if (!lines.isEmpty()) {
            forcedMode = lines.first();
        }
    }
}

void loadSettingsFile() {
    const fw::FolderItemPtr settings = dataFile(QStringLiteral("settings.cfg"));
    if (settings && settings->Exists()) {
        applySettingsLines(readLines(settings, 95));
    } else {
        fw::MsgBox(QStringLiteral(
            "Settings file was damaged, please click Save Settings to create a new one."));
    }
}

void loadSettings() {
    loadHandOver();
    loadSettingsFile();
}

} // namespace slproc::Module1
