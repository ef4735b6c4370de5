#include "processor/profilereader.h"

#include "platform/conversions.h"
#include "platform/exceptions.h"
#include "platform/filenames.h"
#include "platform/messagebox.h"
#include "platform/specialfolder.h"
#include "platform/strings.h"
#include "platform/textstream.h"
#include "processor/module1.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace slproc {

bool profileBool(const QString& line) {
    return fw::textEquals(line, QStringLiteral("True"));
}

int profileInteger(const QString& line) {
    const double number = fw::Val(line);
    return std::isfinite(number) ? fw::truncToInt(number) : 0;
}

float profileSingle(const QString& line) {
    const double number = fw::Val(line);
    if (!std::isfinite(number)) {
        return 0;
    }
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(number, -kMax, kMax));
}

QColor profileColour(const QString& red, const QString& green, const QString& blue) {
    const auto channel = [](const QString& text) {
        return std::clamp(profileInteger(text), 0, 255);
    };
    return QColor(channel(red), channel(green), channel(blue));
}

void applyProfileLines(const QStringList& lines, const QString& name, int taskBarHeight) {
    using namespace Module1;
    int next = 0;
    const auto line = [&]() {
        return next < lines.size() ? lines.at(next++) : (++next, QString());
    };
    const auto boolean = [&](bool& global) {
        global = profileBool(line());
    };
    const auto text = [&](QString& global) {
        global = line();
    };
    const auto integer = [&](int& global) {
        global = profileInteger(line());
    };
    const auto colour = [&](QColor& global) {
        const QString r = line();
        const QString g = line();
        const QString b = line();
        global = profileColour(r, g, b);
    };
    QColor ignoredColour;

    boolean(rdoResizeNone);         // 1
    boolean(rdoResizeStretch);      // 2
    boolean(rdoResizeAspect);       // 3
    boolean(rdoResizeLarger);       // 4
    boolean(chkIgnoreResize);       // 5
    text(spnIgnoreResize);          // 6
    boolean(chkResizeMax);          // 7
    text(spnResizeMaxWidth);        // 8
    text(spnResizeMaxHeight);       // 9
    boolean(chkResizeTaskbar);      // 10
    text(cboPosition);              // 11
    boolean(rdoBackgroundPlain);    // 12
    colour(colBackground);          // 13-15
    boolean(rdoBackgroundAuto);     // 16
    boolean(rdoBackgroundGradient); // 17
    boolean(rdoBackgroundImage);    // 18
    text(cboBackgroundImage);       // 19
    text(spnBackgroundRed);         // 20
    text(spnBackgroundGreen);       // 21
    text(spnBackgroundBlue);        // 22
    boolean(chkImageProcess);       // 23
    text(cboImageProcess);          // 24
    text(spnImageProcessRed);       // 25
    text(spnImageProcessGreen);     // 26
    text(spnImageProcessBlue);      // 27
    boolean(chkImageBorder);        // 28
    text(cboImageBorder);           // 29
    text(spnImageBorderRed);        // 30
    text(spnImageBorderGreen);      // 31
    text(spnImageBorderBlue);       // 32
    text(spnImageBorderSizeTop);    // 33
    text(spnImageBorderSizeBottom); // 34
    text(spnImageBorderSizeLeft);   // 35
    text(spnImageBorderSizeRight);  // 36
    boolean(chkImageBorderRepos);   // 37
    boolean(chkDrawBorder);         // 38
    text(spnBorderSize);            // 39
    colour(colBorder);              // 40-42
    boolean(chkBorderLeftRight);    // 43
    boolean(chkBorderTopBottom);    // 44
    boolean(chkDisplayFilename);    // 45
    boolean(chkDisplayDate);        // 46
    text(cboDisplayPosition);       // 47
    colour(colDisplayColour);       // 48-50
    boolean(chkDisplayShadow);      // 51
    colour(colDisplayShadow);       // 52-54
    text(cboFont);                  // 55
    text(spnFontSize);              // 56
    integer(spnCapOffset);          // 57 (no conversion here can fail)
    boolean(rdoTileImage);          // 58
    for (int i = 59; i <= 64; ++i) {
        line();
    }
    colour(ignoredColour);        // 65-67, dropped
    boolean(rdoResizeAspectFill); // 68
    colour(colBorderTint);        // 69-71
    colour(colBackTint);          // 72-74
    colour(colimagetint);         // 75-77
    text(spnTaskBarSize);         // 78
    if (spnTaskBarSize.isEmpty()) {
        spnTaskBarSize = QString::number(taskBarHeight);
    }
    line();                    // 79
    boolean(chkBorderRight);   // 80
    boolean(chkBorderBottom);  // 81
    boolean(chkCalDisplay);    // 82
    text(cboCalFont);          // 83
    text(spnCalFontSize);      // 84
    colour(colCalText);        // 85-87
    boolean(chkCalDropShadow); // 88
    colour(colCalShadowCol);   // 89-91
    colour(colCalCurrentDay);  // 92-94
    text(spnCalX);             // 95
    text(spnCalY);             // 96
    text(spnCalSpacing);       // 97
    boolean(chkTileImage);     // 98
    text(spnTileWide);         // 99
    text(spnTileHigh);         // 100
    text(cboTileMethod);       // 101
    if (spnTileWide.isEmpty()) {
        spnTileWide = QStringLiteral("5");
    }
    if (spnTileHigh.isEmpty()) {
        spnTileHigh = QStringLiteral("4");
    }
    if (cboTileMethod.isEmpty()) {
        cboTileMethod = QStringLiteral("Fill w/ Aspect");
    }
    boolean(chkTileBorder);                    // 102
    colour(colTileBorder);                     // 103-105
    boolean(chkTileLarge);                     // 106
    boolean(chkCalendarMonday);                // 107
    line();                                    // 108
    line();                                    // 109
    boolean(chkResizeSmall);                   // 110
    integer(spnResizeSmallX);                  // 111
    integer(spnResizeSmallY);                  // 112
    integer(spnResizeSmallAmount);             // 113
    boolean(chkAltBackground);                 // 114
    text(cboBackgroundCategory);               // 115
    boolean(chkMultiOverscale);                // 116
    text(txtMultiOverscale);                   // 117
    boolean(chkCalBackTint);                   // 118
    colour(colCalTintCol);                     // 119-121
    integer(spnCalTintSpacing);                // 122
    spnCalTintOpacity = profileSingle(line()); // 123
    line();                                    // 124
    integer(txtAbsX);                          // 125
    integer(txtAbsY);                          // 126
    if (!fw::textEquals(name, QStringLiteral("monitor Multi"))) {
        chkMultiOverscale = false;
    }
}

} // namespace slproc

namespace slproc::Module1 {

namespace {

// The program's default profiles into a new effects folder: visible files only.
void copyDefaultProfiles(const fw::FolderItemPtr& effects) {
    if (!effects || effects->Exists() || !effects->CreateAsFolder()) {
        return;
    }
    const fw::FolderItemPtr program = fw::SpecialFolder::ApplicationFolder();
    const fw::FolderItemPtr defaults =
        program ? program->Child(QStringLiteral("effects")) : nullptr;
    if (!defaults || !defaults->Directory()) {
        return;
    }
    const int count = defaults->Count();
    for (int i = 1; i <= count; ++i) {
        const fw::FolderItemPtr item = defaults->Item(i);
        if (item && item->Visible() && !item->Directory()) {
            item->CopyFileTo(effects->Child(item->Name()));
        }
    }
}

} // namespace

std::optional<QStringList> profileLines(const QString& name) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    const fw::FolderItemPtr effects = dataFile(QStringLiteral("effects"));
    const fw::FolderItemPtr file = fw::childIgnoringCase(effects, name + QStringLiteral(".cfg"));
    if (!file || !file->Exists()) {
        return std::nullopt;
    }
    const fw::TextInputStreamPtr in = fw::TextInputStream::Open(file);
    QStringList lines;
    for (int i = 0; i < 126; ++i) {
        lines.append(in->ReadLine());
    }
    in->Close();
    return lines;
}

void loadEffects(const QString& name) {
    if (name.isEmpty()) {
        return;
    }
    const std::optional<QStringList> lines = profileLines(name);
    if (!lines) {
        if (!SLProcWarnings) {
            fw::MsgBox(QStringLiteral("Failed to load an effects file (") + name +
                       QStringLiteral("). Please use Skyloom to configure the monitor(s)"));
        }
        copyDefaultProfiles(dataFile(QStringLiteral("effects")));
        return;
    }
    applyProfileLines(*lines, name, TaskBarHeight);
}

} // namespace slproc::Module1
