#pragma once
// The two picture-in-picture name dialogs: "New Picture-In-Picture" makes a profile
// <name>.ziv with starting values, "Copy Picture-In-Picture" one with the values that the main
// window's ZiV page shows now (saved or not). Both then rebuild the main window's profile list
// and close. Built visible; Create (once the file is made) and Cancel destroy them, and the next
// access builds them afresh.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/window.h"

#include <QStringList>

namespace skyloom {

class ZivNameWindow : public fw::Window {
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::TextField, txtZivName)
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::PushButton, PushButton1)
    FW_CONTROL(fw::PushButton, PushButton2)

public:
    // Create: the name cleaned (and shown cleaned); refused when empty, unfit for a file name or
    // in use, with a message, the dialog staying open; otherwise <name>.ziv is written whole,
    // the profile list rebuilt (Module1.loadPips) with the new profile selected, so that the
    // page shows it and saves it, and the dialog closed.
    void PushButton1_Action();
    // Cancel: closes; nothing is written.
    void PushButton2_Action();

    void Event_Open() override;

protected:
    ZivNameWindow(const QString& title, const QString& groupCaption);
    // The name as the field's text becomes it.
    virtual QString cleanedName(const QString& typed) const = 0;
    // The profile's lines.
    virtual QStringList profileLines() const = 0;
};

class NewZivWindow : public ZivNameWindow {
public:
    NewZivWindow();

protected:
    // Blanks removed, then Module1.stripSymbols.
    QString cleanedName(const QString& typed) const override;
    // The 11 starting lines.
    QStringList profileLines() const override;
};

class CopyZivWindow : public ZivNameWindow {
public:
    CopyZivWindow();

protected:
    // Module1.stripSymbols alone, so a blank delimiter keeps the blanks.
    QString cleanedName(const QString& typed) const override;
    // The 14 lines of the ZiV page's fields, its background colour included.
    QStringList profileLines() const override;
};

// The single instances; built and shown on first use.
inline NewZivWindow* frmNewZiv() {
    return fw::SingleInstance<NewZivWindow>::get();
}
inline bool frmNewZivExists() {
    return fw::SingleInstance<NewZivWindow>::exists();
}
inline CopyZivWindow* frmCopyZiV() {
    return fw::SingleInstance<CopyZivWindow>::get();
}
inline bool frmCopyZiVExists() {
    return fw::SingleInstance<CopyZivWindow>::exists();
}

} // namespace skyloom
