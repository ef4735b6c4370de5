#include "main/state/settingsstore/settings.h"

#include "main/state/datafolder.h"
#include "main/state/module1.h"
#include "main/state/settingsstore/countdown.h"
#include "main/state/settingsstore/seams.h"
#include "main/state/settingsstore/settingstable.h"
#include "main/ui/dialogs/apphooks.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/keptaside.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/controls_values.h"
#include "platform/ui/messagebox.h"

#include <QFile>

#include <algorithm>

namespace skyloom::settingsfile {

namespace {

const QString kSettingsName = QStringLiteral("settings.cfg");

fw::Control* controlOf(const Row& row) {
    if (!row.source.control) {
        throw fw::NilObjectException(QStringLiteral("no control for settings line ") +
                                     QString::number(row.line));
    }
    return &fw::deref(row.source.control(),
                      formats::kSettingsKeys[static_cast<std::size_t>(row.line - 1)].data());
}

template <typename C> C* as(fw::Control* control) {
    auto* typed = dynamic_cast<C*>(control);
    if (!typed) {
        throw fw::TypeMismatchException(control->Name() + QStringLiteral(" is of another kind"));
    }
    return typed;
}

// --- Reading a source -------------------------------------------------------------------------

bool booleanOf(fw::Control* control) {
    if (auto* box = dynamic_cast<fw::CheckBox*>(control)) {
        return box->Value();
    }
    return as<fw::RadioButton>(control)->Value();
}

QString textOf(const Row& row) {
    if (row.source.global) {
        return *row.source.global;
    }
    fw::Control* control = controlOf(row);
    if (auto* field = dynamic_cast<fw::TextField*>(control)) {
        return field->Text();
    }
    if (auto* combo = dynamic_cast<fw::ComboBox*>(control)) {
        return combo->Text();
    }
    return as<fw::PushButton>(control)->Caption();
}

QString valueOf(const Row& row) {
    switch (row.form) {
    case Form::Boolean:
        return booleanText(booleanOf(controlOf(row)));
    case Form::Text:
        return textOf(row);
    case Form::Red:
    case Form::Green:
    case Form::Blue:
        return colourComponentText(as<fw::Rectangle>(controlOf(row))->FillColor(), row.form);
    case Form::Fraction:
        return fractionText(as<fw::Slider>(controlOf(row))->Value());
    case Form::NotUsed:
    case Form::Moved:
        break;
    }
    return placeholderText(row.form);
}

// --- Setting a target -------------------------------------------------------------------------

void setBoolean(fw::Control* control, bool value) {
    if (auto* box = dynamic_cast<fw::CheckBox*>(control)) {
        box->setValue(value);
    } else {
        as<fw::RadioButton>(control)->setValue(value);
    }
}

void setText(const Row& row, const QString& text) {
    if (row.source.global) {
        *row.source.global = text;
        return;
    }
    fw::Control* control = controlOf(row);
    if (auto* field = dynamic_cast<fw::TextField*>(control)) {
        field->setText(text);
    } else if (auto* combo = dynamic_cast<fw::ComboBox*>(control)) {
        combo->setText(text);
    } else {
        as<fw::PushButton>(control)->setCaption(text);
    }
}

// The working state of one reading: the red and green of a colour until its blue line.
struct Reading {
    int red = 0;
    int green = 0;
};

// As much of the file as the reader may read, and more than any settings file holds.
constexpr qint64 kSettingsHeadBytes = 1 << 20;

// Throws when the file holds no settings (not text at all): no line of it is applied then.
void requireSettingsText(const QString& path) {
    QFile file;
    if (!fw::openRegularFile(fw::Path::fromCarried(path), file)) {
        throw fw::IOException(QStringLiteral("cannot read ") + path);
    }
    const QByteArray head = file.read(kSettingsHeadBytes);
    if (!settingsTextReadable(head)) {
        throw fw::IOException(QStringLiteral("no settings text in ") + path);
    }
}

// The damaged file stays for inspection beside the new one, each under a name of its own
// (settings.cfg.damaged, then .damaged.1, ...). One that can be read is copied; one that cannot
// (no permission, a FIFO, a folder) is moved aside as it is, since a copy would need its bytes
// and the new file must not take its place or its permissions.
// True when the file is kept aside (or already gone).
bool keepDamaged(const fw::FolderItemPtr& file) {
    return !fw::keepAside(file->path(), QStringLiteral(".damaged")).isEmpty() || !file->Exists();
}

int sumOfWidths() {
    int sum = 0;
    const int count = std::clamp(Module1::MonitorCount, 0, Module1::kSlots - 1);
    for (int n = 1; n <= count; ++n) {
        sum += Module1::ADDesktopWidth[n];
    }
    return sum;
}

void apply(const Row& row, const QString& value, Reading& reading) {
    switch (row.rule) {
    case Rule::Ignored:
        return;
    case Rule::CheckWhenTrue:
    case Rule::CheckWhenTrueOrEmpty:
    case Rule::UncheckWhenFalse:
    case Rule::CheckOnlyWhenTrue:
    case Rule::UncheckWhenFalseOrEmpty: {
        fw::Control* control = controlOf(row);
        const CheckSteps steps = checkSteps(row.rule, value);
        if (steps.preset) {
            setBoolean(control, *steps.preset);
        }
        if (steps.value) {
            setBoolean(control, *steps.value);
        }
        return;
    }
    case Rule::Text:
    case Rule::TextOrDefault:
        setText(row, textResult(row.rule, value, QString::fromLatin1(row.fallback)));
        return;
    case Rule::DesktopWidth:
        if (value.isEmpty() || value == QLatin1String("0")) {
            if (Module1::seams::GetMonitorInfo) {
                Module1::seams::GetMonitorInfo(QString());
            }
            setText(row, QString::number(sumOfWidths()));
        } else {
            setText(row, value);
        }
        return;
    case Rule::PresetThenText:
    case Rule::ScreenSize: {
        QString preset = QString::fromLatin1(row.fallback);
        if (row.rule == Rule::ScreenSize) {
            const int monitor = screenMonitor(row.line);
            preset =
                QString::number(isScreenWidthLine(row.line) ? Module1::ADDesktopWidth[monitor]
                                                            : Module1::ADDesktopHeight[monitor]);
        }
        setText(row, preset);
        if (!value.isEmpty()) {
            setText(row, value);
        }
        return;
    }
    case Rule::ColourComponent:
        if (row.form == Form::Red) {
            reading.red = colourNumber(value);
        } else if (row.form == Form::Green) {
            reading.green = colourNumber(value);
        } else {
            as<fw::Rectangle>(controlOf(row))
                ->setFillColor(QColor(reading.red, reading.green, colourNumber(value)));
        }
        return;
    case Rule::Fraction:
        as<fw::Slider>(controlOf(row))->setValue(sliderPosition(value));
        return;
    }
}

// Random order, unless one order is chosen already.
void chooseOrder() {
    auto* sequential = frmPreferences()->rdoSequential();
    auto* random = frmPreferences()->rdoRandom();
    if (!sequential->Value() && !random->Value()) {
        random->setValue(true);
    }
}

void readLine(const Row& row, fw::TextInputStream& in, Reading& reading) {
    if (row.line == kUserAccountLine || row.line == kDisplayErrorLine) {
        try {
            apply(row, Module1::interpretSetting(in.ReadLine()), reading);
        } catch (...) {
            setBoolean(controlOf(row), true);
        }
        return;
    }
    QString value;
    if (row.line == kMultiMonWidthLine) {
        try {
            value = Module1::interpretSetting(in.ReadLine());
        } catch (...) {
            value.clear();
        }
    } else {
        value = Module1::interpretSetting(in.ReadLine());
    }
    apply(row, value, reading);

    if (row.line == kRandomLine) {
        chooseOrder();
    } else if (row.line == kTimerModeLine) {
        Module1::updateTimerMode();
    }
}

// After the reading: texts that are still empty (two also when "True" or "False") get defaults.
void applyFixUps() {
    struct FixUp {
        int line;
        bool alsoBoolean;
        const char* text;
    };
    static constexpr FixUp kFixUps[] = {{36, false, "100"},
                                        {37, true, "Show main window"},
                                        {38, true, "Enable/Disable Skyloom"},
                                        {39, false, "Display tray menu"},
                                        {55, false, "Tags/Keywords"},
                                        {57, false, "7"},
                                        {59, false, ";"}};
    for (const FixUp& fix : kFixUps) {
        const Row& row = table()[fix.line - 1];
        const QString text = textOf(row);
        if (text.isEmpty() ||
            (fix.alsoBoolean && (valueIs(text, "True") || valueIs(text, "False")))) {
            setText(row, QString::fromLatin1(fix.text));
        }
    }
}

} // namespace

QStringList currentLines() {
    QStringList lines;
    for (const Row& row : table()) {
        lines << settingsLine(valueOf(row), rowKey(row));
    }
    return lines;
}

void installSettingsSaver() {
    ui::setSettingsSaver([] { return Module1::saveSettings(); });
}

} // namespace skyloom::settingsfile

namespace skyloom::Module1 {

using namespace settingsfile;

namespace {

const QString kSaveFailure =
    QStringLiteral("An error occurred whilst attempting to save your settings");

// Writes settings.cfg from the sources; "" once it is written, else the text that tells why not.
QString writeSettings() {
    QString unreadable;
    try {
        const fw::FolderItemPtr file = dataFile(kSettingsName);
        if (!file) {
            return saveFailureText(kSaveFailure); // no data folder to name
        }
        // A file the reader could not read is not written over by what the windows hold.
        if (fw::existsUnreadable(file->path())) {
            unreadable = file->path().carried();
            throw fw::IOException(QStringLiteral("cannot be read: ") + unreadable);
        }
        const fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(file);
        // Each source is read as its line is written; the file replaces the old one at Close.
        for (const Row& row : table()) {
            out->WriteLine(settingsLine(valueOf(row), rowKey(row)));
        }
        out->Close();
        return {};
    } catch (const fw::RuntimeException& e) {
        if (!unreadable.isEmpty()) {
            return kSaveFailure +
                   QStringLiteral("\n\nThis file cannot be read and is left as it is: ") +
                   unreadable;
        }
        return saveFailureText(kSaveFailure, e.Message());
    } catch (const std::exception& e) {
        return saveFailureText(kSaveFailure, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return saveFailureText(kSaveFailure);
    }
}

// A quit saves more than once on its way out (the quit itself, a change on quit): a failure
// already told, with no good save since, is not told again to the person quitting.
bool failureTold = false;

bool settled(const QString& failure) {
    if (failure.isEmpty()) {
        failureTold = false;
        return true;
    }
    if (!failureTold || !ui::programQuitting()) {
        fw::failureBox(failure);
    }
    failureTold = true;
    return false;
}

} // namespace

bool saveSettings() {
    return settled(writeSettings());
}

void loadSettings() {
    const fw::FolderItemPtr file = dataFile(kSettingsName);
    if (!file || !file->Exists()) {
        saveSettings();
        return;
    }
    fw::TextInputStreamPtr in;
    bool damaged = false;
    try {
        in = fw::TextInputStream::Open(file);
        requireSettingsText(file->path().carried());
        Reading reading;
        for (const Row& row : table()) {
            readLine(row, *in, reading);
        }
    } catch (...) {
        damaged = true;
    }
    if (in) {
        in->Close();
    }
    if (damaged) {
        // A file given up on before its order lines still leaves the pictures an order.
        try {
            chooseOrder();
        } catch (const fw::RuntimeException&) {
            // The save below writes what the windows hold.
        }
        // The new version is written before the user is told of it; a failed write is told
        // after the damaged file, in that order. A damaged file that could not be kept aside is
        // not written over: its bytes are all there is of it.
        const QString failure =
            keepDamaged(file)
                ? writeSettings()
                : kSaveFailure +
                      QStringLiteral("\n\nThe damaged file could not be kept aside and is left "
                                     "as it is: ") +
                      file->path().carried();
        fw::MsgBox(
            QStringLiteral("Settings file was damaged, a new version has been created (LS)"));
        settled(failure);
    }
    try {
        applyFixUps();
    } catch (const fw::RuntimeException&) {
        // A change handler failing on a default must not stop the start-up; the save reports it.
    }
}

} // namespace skyloom::Module1
