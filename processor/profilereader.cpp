/*
 * Turns an effects profile, a text file with one value per line, into the module's settings.
 * loadEffects fetches the lines through profileLines and passes them to applyProfileLines, which
 * looks up each binding's line number by control name and converts the text according to the type
 * of the variable behind it. Defaults for some empty settings are filled in after that. When the
 * profile cannot be found the settings stay as they were, and the program's default profiles may
 * be copied for a later call.
 */
#include "processor/profilereader.h"

#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/specialfolder.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/ui/messagebox.h"
#include "processor/module1.h"
#include "shared/formats/profilelines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>
#include <vector>

namespace slproc {

// Text that does not match, an empty line included, counts as false.
bool profileBool(const QString& line) {
    return fw::textEquals(line, QStringLiteral("True"));
}

int profileInteger(const QString& line) {
    const double number = fw::Val(line);
    // Infinity and NaN have no integer value, so they are turned into 0 before the truncation.
    return std::isfinite(number) ? fw::truncToInt(number) : 0;
}

float profileSingle(const QString& line) {
    const double number = fw::Val(line);
    if (!std::isfinite(number)) {
        return 0;
    }
    constexpr double kMax = std::numeric_limits<float>::max();
    // Converting a double beyond float's range is undefined in C++, so the number is held to that
    // range first: 1e300 becomes the largest float.
    return static_cast<float>(std::clamp(number, -kMax, kMax));
}

QColor profileColour(const QString& red, const QString& green, const QString& blue) {
    const auto channel = [](const QString& text) {
        // Values outside a channel's range move to the nearest end: 300, -5 and 128 give 255, 0
        // and 128.
        return std::clamp(profileInteger(text), 0, 255);
    };
    return QColor(channel(red), channel(green), channel(blue));
}

// Ties a control name, the key into the table of profile lines, to the variable it fills. The
// pointer's type selects the conversion, so changing a variable's type also changes how its line
// is read. Key and variable need not share a name: chkUseAltBack fills chkAltBackground. The list
// is built on the first call and shared afterwards.
const std::vector<ProfileBinding>& profileBindings() {
    using namespace Module1;
    static const std::vector<ProfileBinding> kBindings{
        {"rdoResizeNone", &rdoResizeNone},
        {"rdoResizeStretch", &rdoResizeStretch},
        {"rdoResizeAspect", &rdoResizeAspect},
        {"rdoResizeLarger", &rdoResizeLarger},
        {"chkIgnoreResize", &chkIgnoreResize},
        {"spnIgnoreResize", &spnIgnoreResize},
        {"chkResizeMax", &chkResizeMax},
        {"spnResizeMaxWidth", &spnResizeMaxWidth},
        {"spnResizeMaxHeight", &spnResizeMaxHeight},
        {"chkResizeTaskbar", &chkResizeTaskbar},
        {"cboPosition", &cboPosition},
        {"rdoBackgroundPlain", &rdoBackgroundPlain},
        {"colBackground", &colBackground},
        {"rdoBackgroundAuto", &rdoBackgroundAuto},
        {"rdoBackgroundGradient", &rdoBackgroundGradient},
        {"rdoBackgroundImage", &rdoBackgroundImage},
        {"cboBackgroundImage", &cboBackgroundImage},
        {"spnBackgroundRed", &spnBackgroundRed},
        {"spnBackgroundGreen", &spnBackgroundGreen},
        {"spnBackgroundBlue", &spnBackgroundBlue},
        {"chkImageProcess", &chkImageProcess},
        {"cboImageProcess", &cboImageProcess},
        {"spnImageProcessRed", &spnImageProcessRed},
        {"spnImageProcessGreen", &spnImageProcessGreen},
        {"spnImageProcessBlue", &spnImageProcessBlue},
        {"chkImageBorder", &chkImageBorder},
        {"cboImageBorder", &cboImageBorder},
        {"spnImageBorderRed", &spnImageBorderRed},
        {"spnImageBorderGreen", &spnImageBorderGreen},
        {"spnImageBorderBlue", &spnImageBorderBlue},
        {"spnImageBorderSizeTop", &spnImageBorderSizeTop},
        {"spnImageBorderSizeBottom", &spnImageBorderSizeBottom},
        {"spnImageBorderSizeLeft", &spnImageBorderSizeLeft},
        {"spnImageBorderSizeRight", &spnImageBorderSizeRight},
        {"chkImageBorderRepos", &chkImageBorderRepos},
        {"chkDrawBorder", &chkDrawBorder},
        {"spnBorderSize", &spnBorderSize},
        {"colBorder", &colBorder},
        {"chkBorderLeftRight", &chkBorderLeftRight},
        {"chkBorderTopBottom", &chkBorderTopBottom},
        {"chkDisplayFilename", &chkDisplayFilename},
        {"chkDisplayDate", &chkDisplayDate},
        {"cboDisplayPosition", &cboDisplayPosition},
        {"colDisplayColour", &colDisplayColour},
        {"chkDisplayShadow", &chkDisplayShadow},
        {"colDisplayShadow", &colDisplayShadow},
        {"cboFont", &cboFont},
        {"spnFontSize", &spnFontSize},
        {"spnCapOffset", &spnCapOffset}, // no conversion here can fail
        {"rdoTileImage", &rdoTileImage},
        {"rdoResizeAspectFill", &rdoResizeAspectFill},
        {"colBorderTint", &colBorderTint},
        {"colBackTint", &colBackTint},
        {"colImageTint", &colimagetint},
        {"spnTaskBarSize", &spnTaskBarSize},
        {"chkBorderRight", &chkBorderRight},
        {"chkBorderBottom", &chkBorderBottom},
        {"chkCalDisplay", &chkCalDisplay},
        {"cboCalFont", &cboCalFont},
        {"spnCalFontSize", &spnCalFontSize},
        {"colCalText", &colCalText},
        {"chkCalDropShadow", &chkCalDropShadow},
        {"colCalShadowCol", &colCalShadowCol},
        {"colCalCurrentDay", &colCalCurrentDay},
        {"spnCalX", &spnCalX},
        {"spnCalY", &spnCalY},
        {"spnCalSpacing", &spnCalSpacing},
        {"chkTileImage", &chkTileImage},
        {"spnTileWide", &spnTileWide},
        {"spnTileHigh", &spnTileHigh},
        {"cboTileMethod", &cboTileMethod},
        {"chkTileBorder", &chkTileBorder},
        {"colTileBorder", &colTileBorder},
        {"chkTileLarge", &chkTileLarge},
        {"chkCalendarMonday", &chkCalendarMonday},
        {"chkResizeSmall", &chkResizeSmall},
        {"spnResizeSmallX", &spnResizeSmallX},
        {"spnResizeSmallY", &spnResizeSmallY},
        {"spnResizeSmallAmount", &spnResizeSmallAmount},
        {"chkUseAltBack", &chkAltBackground},
        {"cboBackgroundCategory", &cboBackgroundCategory},
        {"chkMultiOverscale", &chkMultiOverscale},
        {"txtMultiOverscale", &txtMultiOverscale},
        {"chkCalBackTint", &chkCalBackTint},
        {"colCalTintCol", &colCalTintCol},
        {"spnCalTintSpacing", &spnCalTintSpacing},
        {"spnCalTintOpacity", &spnCalTintOpacity},
        {"txtAbsX", &txtAbsX},
        {"txtAbsY", &txtAbsY},
    };
    return kBindings;
}

void applyProfileLines(const QStringList& lines, const QString& name, int taskBarHeight) {
    using namespace Module1;
    // Numbers count from 1, and one outside the list reads as empty text. A short list therefore
    // gives false, 0, empty text or black and does not leave old values in place.
    const auto line = [&](int n) {
        return n >= 1 && n <= lines.size() ? lines.at(n - 1) : QString();
    };
    for (const ProfileBinding& b : profileBindings()) {
        const formats::ProfileLine* entry = formats::findProfileLine(b.control);
        if (!entry) {
            continue; // caught by the tests: every binding names a table line
        }
        const int n = entry->line;
        // The branch is chosen at compile time from the pointed-to type. A colour takes three
        // lines in a row, red at n, green at n + 1 and blue at n + 2. The last branch takes
        // whatever type is left over, so a new type in the binding needs its own branch before it.
        std::visit(
            [&](auto* global) {
                using T = std::remove_pointer_t<decltype(global)>;
                if constexpr (std::is_same_v<T, bool>) {
                    *global = profileBool(line(n));
                } else if constexpr (std::is_same_v<T, QString>) {
                    *global = line(n);
                } else if constexpr (std::is_same_v<T, int>) {
                    *global = profileInteger(line(n));
                } else if constexpr (std::is_same_v<T, float>) {
                    *global = profileSingle(line(n));
                } else {
                    *global = profileColour(line(n), line(n + 1), line(n + 2));
                }
            },
            b.global);
    }
    // The defaults must follow the loop, which would otherwise overwrite them. They replace only
    // empty text, so a line holding "0" is kept.
    if (spnTaskBarSize.isEmpty()) {
        spnTaskBarSize = QString::number(taskBarHeight);
    }
    if (spnTileWide.isEmpty()) {
        spnTileWide = QStringLiteral("5");
    }
    if (spnTileHigh.isEmpty()) {
        spnTileHigh = QStringLiteral("4");
    }
    if (cboTileMethod.isEmpty()) {
        cboTileMethod = QStringLiteral("Fill w/ Aspect");
    }
    // Whatever the file says, this setting survives only in the profile of that one name; any
    // other profile turns it off.
    if (!fw::textEquals(name, QStringLiteral("monitor Multi"))) {
        chkMultiOverscale = false;
    }
}

} // namespace slproc

namespace slproc::Module1 {

namespace {

// The program's default profiles into a new effects folder: visible files only.
void copyDefaultProfiles(const fw::FolderItemPtr& effects) {
    // An effects folder that already exists is left alone even when it is empty, so profiles
    // already there are not overwritten. If the folder cannot be created, nothing is copied.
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
    // Folder items are counted from 1, and an item may come back null. Subfolders are skipped, so
    // only the top level is copied.
    for (int i = 1; i <= count; ++i) {
        const fw::FolderItemPtr item = defaults->Item(i);
        if (item && item->Visible() && !item->Directory()) {
            item->CopyFileTo(effects->Child(item->Name()));
        }
    }
}

} // namespace

// An empty name and a missing file both give no value, which loadEffects treats as a failed load.
// An exception while opening or reading is not caught here and goes on to the caller.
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
    // The count is fixed, so a returned list has formats::kProfileLines entries whatever the
    // length of the file.
    for (int i = 0; i < formats::kProfileLines; ++i) {
        lines.append(in->ReadLine());
    }
    in->Close();
    return lines;
}

// An empty name returns before anything else, with no message and no change to the settings.
void loadEffects(const QString& name) {
    if (name.isEmpty()) {
        return;
    }
    const std::optional<QStringList> lines = profileLines(name);
    if (!lines) {
        // As with the insets, a set flag silences the message; the copying below happens either
        // way.
        if (!SLProcWarnings) {
            fw::MsgBox(QStringLiteral("Failed to load an effects file (") + name +
                       QStringLiteral("). Please use Skyloom to configure the monitor(s)"));
        }
        // The copied defaults are not loaded in this call. The settings keep their earlier values,
        // and a later call can find the new files.
        copyDefaultProfiles(dataFile(QStringLiteral("effects")));
        return;
    }
    // The measured height serves only when the profile leaves its task bar size empty.
    applyProfileLines(*lines, name, TaskBarHeight);
}

} // namespace slproc::Module1
