#include "processor/settingsreader.h"

#include "platform/conversions.h"
#include "platform/exceptions.h"
#include "platform/messagebox.h"
#include "platform/strings.h"
#include "platform/textstream.h"
#include "processor/module1.h"

#include <algorithm>
#include <cmath>

namespace slproc {

namespace {

bool isOneOrTrue(const QString& value) {
    return value == QLatin1String("1") || fw::textEquals(value, QStringLiteral("True"));
}

QString lineAt(const QStringList& lines, int lineNumber) {
    return lineNumber >= 1 && lineNumber <= lines.size() ? lines.at(lineNumber - 1) : QString();
}

int channel(const QString& value) {
    return std::clamp(settingNumber(value), 0, 255);
}

} // namespace

bool settingFlag(const QString& value) {
    return isOneOrTrue(value);
}

bool settingFlagOrEmpty(const QString& value) {
    return value.isEmpty() || isOneOrTrue(value);
}

bool settingNotOff(const QString& value) {
    return !(value.isEmpty() || value == QLatin1String("0") ||
             fw::textEquals(value, QStringLiteral("False")));
}

int settingNumber(const QString& value) {
    const double number = fw::Val(value);
    return std::isfinite(number) ? fw::truncToInt(number) : 0;
}

QColor settingColour(const QString& red, const QString& green, const QString& blue) {
    return QColor(channel(red), channel(green), channel(blue));
}

void applySettingsLines(const QStringList& lines) {
    using namespace Module1;
    // Lines that were not read (the read failed before them) leave their globals alone.
    const auto has = [&](int lineNumber) {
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
        if (has(firstLine + 2)) {
            global = settingColour(value(firstLine), value(firstLine + 1), value(firstLine + 2));
        }
    };
    flag(14, chkHighQuality);
    if (has(18) && settingFlagOrEmpty(value(18))) {
        chkUserAccount = true;
    }
    flag(21, chkZiv1);
    text(22, cboZivFont);
    text(23, spnZivFontSize);
    colour(24, colZivTextCol);
    flag(27, chkZivShadow);
    colour(28, colZiVShadowCol);
    flag(31, chkZivCaptions);
    flag(32, chkMultiIgnore);
    flag(33, chkDisplayComment);
    flag(34, chkFullBorder);
    flag(40, chkScalemode);
    if (has(45)) {
        chkDisplayError = settingFlag(value(45));
    }
    if (has(68)) {
        cboMultiCheck = value(68);
        if (cboMultiCheck.isEmpty()) {
            cboMultiCheck = QStringLiteral("Larger than 75% of desktop size");
        }
    }
    if (has(70)) {
        SLProcWarnings = settingFlag(value(70));
    }
    for (int n = 1; n <= 10; ++n) {
        if (has(71 + 2 * n)) {
            monitorWidth[n] = settingNumber(value(71 + 2 * n));
        }
        if (has(72 + 2 * n)) {
            monitorHeight[n] = settingNumber(value(72 + 2 * n));
        }
    }
    if (has(93)) {
        chkForceScreens = settingNotOff(value(93));
    }
}

void applyWallpaperLines(const QStringList& lines) {
    Module1::monitorCap = settingNumber(lineAt(lines, 1));
    for (int n = 1; n <= 10; ++n) {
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
    in->Close();
    return lines;
}

} // namespace

QString interpretSettings(const QString& line) {
    const qsizetype at = line.lastIndexOf(QLatin1Char('='));
    return at < 0 ? line : line.left(at);
}

void loadSettings() {
    const fw::FolderItemPtr pictures =
        dataFile(QStringLiteral("process"), QStringLiteral("wallpaper.cfg"));
    if (pictures && pictures->Exists()) {
        applyWallpaperLines(readLines(pictures, 11));
    }
    const fw::FolderItemPtr method =
        dataFile(QStringLiteral("process"), QStringLiteral("method.cfg"));
    if (method && method->Exists()) {
        const QStringList lines = readLines(method, 1);
        if (!lines.isEmpty()) {
            forcedMode = lines.first();
        }
    }
    const fw::FolderItemPtr settings = dataFile(QStringLiteral("settings.cfg"));
    if (settings && settings->Exists()) {
        applySettingsLines(readLines(settings, 95));
    } else {
        fw::MsgBox(QStringLiteral(
            "Settings file was damaged, please click Save Settings to create a new one."));
    }
}

} // namespace slproc::Module1
