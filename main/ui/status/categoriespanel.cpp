/*
 * Lets the user switch one category at a time on or off and keeps the button's caption in step
 * with the stored setting. Selecting a row reads field 1 of that category into the caption.
 * Pressing the button takes the caption as the present state, stores the opposite, and only then
 * changes the caption and reloads the categories. The caption is thus the state shared by both
 * handlers, and the row's text is the key under which the setting is read and written.
 */
#include "main/ui/status/categoriespanel.h"

#include "main/categories/categoryfiles.h"
#include "main/categories/categorylist.h"
#include "main/categories/categorysettings.h"
#include "main/ui/dialogs/apphooks.h"
#include "main/ui/dialogs/controlstyle.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/ui/windowframe.h"

namespace skyloom {

using namespace Qt::StringLiterals;

namespace {

// The text of the first selected row; "" when none is selected.
QString selectedCategory(const fw::ListBox& list) {
    // The list allows a single selection, so the first hit is the only one.
    for (int row = 0; row < list.ListCount(); ++row) {
        if (list.Selected(row)) {
            return list.Cell(row, 0);
        }
    }
    return {};
}

} // namespace

CategoriesPanel::CategoriesPanel() : fw::Window(kWidth, kHeight, u"Categories"_s) {
    setFloating(true);
    fw::setFixedFrame(*this, true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* list = ui::systemFont(make_lstCategories({0, 0, 275, 231}));
    list->LockRight = true;
    list->LockBottom = true;
    list->setColumnCount(1);
    list->setHasHeading(false);
    list->setSelectionType(fw::ListBox::SelectionType::Single);
    list->setHorizontalScrollBar(false);

    auto* label = ui::withText(make_StaticText1({3, 240, 95, 14}), u"Toggle Category:"_s);
    // Holding on to the bottom edge instead of the top keeps the label in the strip below the
    // list, which itself stretches with the window. The button does the same and also follows the
    // right edge, 275 - (176 + 96) = 3 pixels away.
    label->LockTop = false;
    label->LockBottom = true;

    auto* button = ui::captioned(make_chkCategoryEnabled({176, 236, 96, 22}), u"Select Category"_s);
    button->LockLeft = false;
    button->LockTop = false;
    button->LockRight = true;
    button->LockBottom = true;
    button->setCancel(true);

    lstCategories()->Change = [this] {
        lstCategories_Change();
    };
    chkCategoryEnabled()->Action = [this] {
        chkCategoryEnabled_Action();
    };
}

void CategoriesPanel::lstCategories_Change() {
    const QString name = selectedCategory(*lstCategories());
    // Without a selection the caption keeps its last text.
    if (name.isEmpty()) {
        return;
    }
    chkCategoryEnabled()->setCaption(categoryStateCaption(Module1::getCategorySetting(name, 1)));
}

void CategoriesPanel::chkCategoryEnabled_Action() {
    const QString name = selectedCategory(*lstCategories());
    if (name.isEmpty()) {
        return;
    }
    // Anything but "Enabled" counts as off, so with a row selected even "Select Category" would
    // store "1".
    const bool wasEnabled = fw::textEquals(chkCategoryEnabled()->Caption(), u"Enabled"_s);
    // Stored first: a store that fails leaves the caption on the state that is stored.
    try {
        Module1::updateCategorySetting(name, 1, wasEnabled ? u"0"_s : u"1"_s);
    } catch (const fw::IOException& e) {
        // Told where the click was delivered, as every failure is; in the words of this button.
        const fw::FolderItemPtr list = Module1::categoryListFile();
        // The test of list comes first because its path is used both here and in the message;
        // without a list, the exception's own message is shown.
        const bool unreadable =
            list && (Module1::categoryListUnread() || fw::existsUnreadable(list->path()));
        throw fw::IOException(toggleNotKeptText(
            name, !wasEnabled,
            unreadable ? u"The category list cannot be read and is left as it is:\n"_s +
                             list->path().carried()
                       : e.Message()));
    }
    // Set before the reload, so the caption already matches the stored field should LoadCategories
    // throw.
    chkCategoryEnabled()->setCaption(wasEnabled ? u"Disabled"_s : u"Enabled"_s);
    Module1::LoadCategories();
}

bool CategoriesPanel::Event_CancelClose(bool appQuitting) {
    return ui::hideUnlessQuitting(*this, appQuitting);
}

CategoriesPanel* AdvMenu_Cats1() {
    return fw::SingleInstance<CategoriesPanel>::get();
}

QString toggleNotKeptText(const QString& name, bool enabling, const QString& reason) {
    return u"\""_s + name + (enabling ? u"\" was not enabled"_s : u"\" was not disabled"_s) +
           u": the change could not be saved, so it was not kept.\n\n"_s + reason;
}

// An empty field counts as enabled too.
QString categoryStateCaption(const QString& enabledField) {
    return enabledField == u"0" ? u"Disabled"_s : u"Enabled"_s;
}

} // namespace skyloom
