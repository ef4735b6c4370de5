/*
 * Writes the settings shown on the category panel into the current category's record. A handler
 * reads its control, tidies free text where braces could break the record, and passes one field to
 * Module1::updateCategorySetting. Showing a category sets the same controls and a save can show it
 * again, so the date handlers heed Module1::noSettingUpdate and correctingDate to keep such
 * changes from being stored as the user's. Changing the watch folder also drops the old picture
 * list and sets the update timer, while a manual update names its category in Module1::catUpdate
 * and starts the update itself.
 */
#include "main/ui/categorypanel/settingshandlers.h"

#include "main/categories/categoryfiles.h"
#include "main/categories/categorylist.h"
#include "main/categories/categorypanel.h"
#include "main/categories/categorysettings.h"
#include "main/categories/formats/categoryrecord.h"
#include "main/categories/formats/schedule.h"
#include "main/categories/storewindows.h"
#include "main/state/module1.h"
#include "main/ui/categorypanel/categorylisthandlers.h"
#include "main/ui/categorypanel/rules/panelrules.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/dialogs/storedialogs/folderselect.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/date.h"
#include "platform/ui/messagebox.h"

#include <QDate>
#include <QScopedValueRollback>

#include <array>

namespace skyloom::categorypanel {

using namespace Qt::StringLiterals;

namespace {

// The common step: one field of the current category ("" when none, which changes no record).
void store(int field, const QString& value) {
    Module1::updateCategorySetting(Module1::getCategory(), field, value);
}

QString flag(bool on) {
    return on ? u"1"_s : u"0"_s;
}

// The two photo sources exclude each other; the watch folder group is off while one is on.
void photoSourceTicked(fw::CheckBox* source, fw::CheckBox* other, int field) {
    const bool on = source->Value();
    if (on) {
        other->setValue(false);
    }
    frmSkyloom()->grpWatchFolder()->setEnabled(!on);
    store(field, flag(on));
}

void enablePictureButtons(bool on) {
    MainWindow* main = frmSkyloom();
    main->btnAddFiles()->setEnabled(on);
    main->btnRemoveFiles()->setEnabled(on);
    main->btnClearFiles()->setEnabled(on);
}

QString dateText(const QDate& date) {
    return categories::recordDateText(fw::Date(date.year(), date.month(), date.day()));
}

// Set while a date handler corrects its own control, so the nested change stores nothing.
bool correctingDate = false;

// Stores one schedule date, the handler's own field, as picked. The save shows the category
// again, where a schedule that has ended shows a year on; both dates stay on show as they stood,
// so that a second commit of the same pick compares with what the user sees.
void storeDate(const QString& name, int field, const QDate& date) {
    if (Module1::noSettingUpdate) {
        return; // the category is being shown: nothing is stored
    }
    MainWindow* main = frmSkyloom();
    // DateControl2 holds the start and DateControl1 the end. Both are read before the save, which
    // may change what they show.
    const QDate start = main->DateControl2()->DateValue();
    const QDate end = main->DateControl1()->DateValue();
    Module1::updateCategorySetting(name, field, dateText(date));
    const Module1::SettingUpdatesHeld held;
    // While this is set, both date handlers return at once, so putting back one date cannot
    // correct or store the other. The old value of correctingDate returns when the function ends.
    const QScopedValueRollback<bool> correcting(correctingDate, true);
    main->DateControl1()->setDateValue(end);
    main->DateControl2()->setDateValue(start);
}

// Both versions of clean put the tidied text back into the control, so the user sees what is
// stored. They share one name so that storeGuarded can serve text fields and combo boxes alike.
void clean(fw::TextField* field) {
    field->setText(withoutBraces(field->Text()));
}

void clean(fw::ComboBox* box) {
    box->setText(withoutBraces(box->Text()));
}

} // namespace

void btnBrowseWatch_Action() {
    MainWindow* main = frmSkyloom();
    const QString folder = dialogs::askCategoryFolder();
    if (folder.isEmpty()) {
        enablePictureButtons(true);
        return;
    }
    // This test comes before anything is changed, so a refused folder leaves the record, the text
    // field and the picture list as they were.
    if (!storableFolder(folder)) {
        fw::MsgBox(u"This folder cannot be used: its path holds \"{}\" or a line break."_s);
        return;
    }
    const QString name = Module1::getCategory();
    if (!name.isEmpty()) {
        Module1::updateCategorySetting(name, categories::kWatchFolder, folder);
    }
    main->txtWatchFolder()->setText(folder);
    Module1::previousFolderPath = folder;
    // The stored list belongs to the former folder, so its file is deleted and the rows are
    // cleared before the category is shown again.
    if (!name.isEmpty()) {
        if (const fw::FolderItemPtr file = Module1::pictureListFile(name); file && file->Exists()) {
            file->Delete();
        }
    }
    main->lstWallFiles()->DeleteAllRows();
    Module1::displayCategory(QString());
    fw::MsgBox(u"The update path has been altered, the category will be updated shortly. "
               u"Alternatively you can force an update by clicking the 'Update' button"_s);
    // The timer is switched off before it is set to Single, so a mode still standing from an
    // earlier choice does not remain in place.
    main->updater()->setMode(fw::TimerMode::Off);
    main->updater()->setMode(fw::TimerMode::Single);
}

void btnWatchDisable_Action() {
    MainWindow* main = frmSkyloom();
    main->txtWatchFolder()->setText(QString());
    store(categories::kWatchFolder, QString());
    // The field is read again after the save instead of being taken as empty, so the buttons
    // follow what it shows by then.
    enablePictureButtons(main->txtWatchFolder()->Text().isEmpty());
}

void chkRecursive_Action() {
    store(categories::kSubFolders, flag(frmSkyloom()->chkRecursive()->Value()));
}

void chkMonitorSpecific_Action() {
    store(categories::kMonitorSpecific, flag(frmSkyloom()->chkMonitorSpecific()->Value()));
}

void chkMon_Action() {
    MainWindow* main = frmSkyloom();
    // The order of the boxes is what gives them their numbers: index 0 is monitor 1, as
    // monitorListText expects. With boxes 1 and 3 ticked the stored text is "1,3,".
    const std::array<fw::CheckBox*, 10> boxes = {
        main->chkMon1(), main->chkMon2(), main->chkMon3(), main->chkMon4(), main->chkMon5(),
        main->chkMon6(), main->chkMon7(), main->chkMon8(), main->chkMon9(), main->chkMon10()};
    std::array<bool, 10> ticked{};
    for (size_t k = 0; k < boxes.size(); ++k) {
        ticked[k] = boxes[k]->Value();
    }
    const QString name = Module1::getCategory();
    if (!name.isEmpty()) {
        Module1::updateCategorySetting(name, categories::kMonitorList, monitorListText(ticked));
    }
}

void chkCatScheduling_Action() {
    MainWindow* main = frmSkyloom();
    const QString name = Module1::getCategory();
    if (name.isEmpty()) {
        return;
    }
    const bool on = main->chkCatScheduling()->Value();
    // This field holds the words "True" and "False", unlike the tick boxes stored through flag(),
    // which use "1" and "0".
    Module1::updateCategorySetting(name, categories::kScheduling, on ? u"True"_s : u"False"_s);
    main->DateControl2()->setVisible(on);
    main->StaticText79()->setVisible(on);
    main->DateControl1()->setVisible(on);
}

void DateControl2_ValueChanged() {
    if (correctingDate) {
        return;
    }
    MainWindow* main = frmSkyloom();
    const QString name = Module1::getCategory();
    if (name.isEmpty()) {
        return;
    }
    // While a category is being shown the two dates are set one after the other; neither may
    // correct the other then.
    if (!Module1::noSettingUpdate &&
        main->DateControl2()->DateValue() > main->DateControl1()->DateValue()) {
        // Setting the control can raise this same event again; the mark makes that nested call
        // return at once. With the end on 5 May, a start picked as 10 May is set back to 5 May.
        correctingDate = true;
        main->DateControl2()->setDateValue(main->DateControl1()->DateValue());
        correctingDate = false;
        main->lblAction()->setText(u"Start date cannot be after end date"_s);
    }
    // The control is read afresh, so after a correction the corrected date is stored and not the
    // one picked.
    storeDate(name, categories::kScheduleStart, main->DateControl2()->DateValue());
}

void DateControl1_ValueChanged() {
    if (correctingDate) {
        return;
    }
    MainWindow* main = frmSkyloom();
    const QString name = Module1::getCategory();
    if (name.isEmpty()) {
        return;
    }
    // This mirrors the start date's rule: the date just picked gives way and the other stays. With
    // the start on 10 May, an end picked as 5 May becomes 10 May. Equal dates are accepted and
    // make a schedule of one day.
    if (!Module1::noSettingUpdate &&
        main->DateControl1()->DateValue() < main->DateControl2()->DateValue()) {
        correctingDate = true;
        main->DateControl1()->setDateValue(main->DateControl2()->DateValue());
        correctingDate = false;
        main->lblAction()->setText(u"End date cannot be before start date"_s);
    }
    storeDate(name, categories::kScheduleEnd, main->DateControl1()->DateValue());
}

void btnWatchUpdate_Action() {
    const QString name = Module1::getCategory();
    if (name.isEmpty()) {
        fw::MsgBox(u"You must select a category before performing a manual update"_s);
        return;
    }
    const bool yes = fw::askYesNo(u"Are you sure you want to perform a category update?"_s);
    // The preview window is hidden whichever answer was given; only the update depends on the
    // answer.
    hidePreviewWindow();
    if (!yes) {
        return;
    }
    // startCategoryUpdate() takes no argument, so the category has to be named here before the
    // call.
    Module1::catUpdate = name;
    startCategoryUpdate();
}

void chkFlickr_Action() {
    MainWindow* main = frmSkyloom();
    photoSourceTicked(main->chkFlickr(), main->chk500px(), categories::kFlickrOn);
}

void chk500px_Action() {
    MainWindow* main = frmSkyloom();
    photoSourceTicked(main->chk500px(), main->chkFlickr(), categories::k500pxOn);
}

// The tags are stored when the focus leaves the field, not at each key.
void txtFlickrTags_LostFocus() {
    fw::TextField* tags = frmSkyloom()->txtFlickrTags();
    clean(tags);
    store(categories::kFlickrTags, tags->Text());
}

namespace {

void chooseMode(fw::RadioButton* chosen, const QString& mode) {
    // A button that is off stores nothing, so an event from one being cleared cannot overwrite the
    // mode just chosen. The other two are cleared by hand before the mode is stored.
    if (!chosen->Value()) {
        return;
    }
    MainWindow* main = frmSkyloom();
    for (fw::RadioButton* other :
         {main->rdoUseCategory(), main->rdoUseUsername(), main->rdoUseFavourites()}) {
        if (other != chosen) {
            other->setValue(false);
        }
    }
    store(categories::k500pxMode, mode);
}

// Three of the fields are stored in the same record field, k500pxOption, so only the one whose
// radio button is on may write. Without the guard, leaving a field of another mode would replace
// the value in use.
template <typename Field> void storeGuarded(fw::RadioButton* guard, Field* field, int n) {
    if (!guard->Value()) {
        return;
    }
    clean(field);
    store(n, field->Text());
}

} // namespace

void rdoUseCategory_Action() {
    chooseMode(frmSkyloom()->rdoUseCategory(), u"only"_s);
}

void rdoUseUsername_Action() {
    chooseMode(frmSkyloom()->rdoUseUsername(), u"username"_s);
}

void rdoUseFavourites_Action() {
    chooseMode(frmSkyloom()->rdoUseFavourites(), u"favourites"_s);
}

void cbo500Category_LostFocus() {
    MainWindow* main = frmSkyloom();
    storeGuarded(main->rdoUseCategory(), main->cbo500Category(), categories::k500pxOption);
}

void txt500Photographer_LostFocus() {
    MainWindow* main = frmSkyloom();
    storeGuarded(main->rdoUseUsername(), main->txt500Photographer(), categories::k500pxOption);
}

void txt500Username_LostFocus() {
    MainWindow* main = frmSkyloom();
    storeGuarded(main->rdoUseFavourites(), main->txt500Username(), categories::k500pxOption);
}

void cbo500Category1_LostFocus() {
    MainWindow* main = frmSkyloom();
    // This second box goes with the same radio button as cbo500Category but has a record field of
    // its own, so the two do not overwrite each other.
    storeGuarded(main->rdoUseCategory(), main->cbo500Category1(), categories::k500pxFeature);
}

bool txtMonitorSpecific_KeyDown(const QString&) {
    return false;
}

} // namespace skyloom::categorypanel
