/*
 * Builds the menu tree by walking the table from shell::menuTable and joins command items to
 * member functions of App. The join goes by name: an item gets an Action only when
 * shell::commandNames lists it, and the handler then comes from a hash under the same name.
 */
#include "main/app/menubar.h"

#include "main/app/app.h"
#include "main/app/menuicons.h"
#include "main/app/rules/shellrules.h"

#include <QHash>

namespace skyloom {

using namespace Qt::StringLiterals;

namespace {

using Handler = bool (App::*)();

const QHash<QString, Handler>& handlers() {
    static const QHash<QString, Handler> table = {
        {u"OptionsAboutSkyloom"_s, &App::_OptionsAboutSkyloom_Action},
        {u"OptionsChangeNow"_s, &App::_OptionsChangeNow_Action},
        {u"OptionsQuit"_s, &App::_OptionsQuit_Action},
        {u"OptionsShowMainWindow"_s, &App::_OptionsShowMainWindow_Action},
        {u"ToolsPreProcessWallpapers"_s, &App::_ToolsPreProcessWallpapers_Action},
        {u"OptionsPreferences"_s, &App::_OptionsPreferences_Action},
        {u"mnuImportFoldersasCategories"_s, &App::_mnuImportFoldersasCategories_Action},
        {u"mnuCreateNewCategory"_s, &App::_mnuCreateNewCategory_Action},
        {u"mnuUpdateAll"_s, &App::_mnuUpdateAll_Action},
        {u"mnuImportXMPTags"_s, &App::_mnuImportXMPTags_Action},
    };
    return table;
}

} // namespace

std::shared_ptr<fw::MenuItem> buildMenuBar(App& application) {
    auto bar = std::make_shared<fw::MenuItem>(QString(), u"MenuBar1"_s);
    for (const shell::MenuSpec& menuSpec : shell::menuTable()) {
        bar->Append(menuSpec.caption, menuSpec.name);
        fw::MenuItem* menu = bar->find(menuSpec.name);
        for (const shell::MenuItemSpec& itemSpec : menuSpec.items) {
            fw::MenuItem* item = menu->Append(itemSpec.caption, itemSpec.name);
            // A separator has only its caption and name; the shortcut, icon and action below are
            // skipped for it.
            if (item->isSeparator()) {
                continue;
            }
            item->KeyboardShortcut = itemSpec.shortcut;
            if (const QImage icon = pictures::menuIcon(itemSpec.icon); !icon.isNull()) {
                item->Icon = fw::Picture::fromImage(icon);
            }
            for (const QString& command : shell::commandNames()) {
                if (command == itemSpec.name) {
                    // value() returns a null member pointer for a name that is not in the hash,
                    // and calling through it is undefined. A command added to commandNames and the
                    // menu table therefore needs its entry in handlers() too.
                    const Handler handler = handlers().value(command);
                    // The application is held by reference, so it must outlive the bar.
                    item->Action = [&application, handler] {
                        return (application.*handler)();
                    };
                }
            }
        }
    }
    return bar;
}

std::shared_ptr<fw::MenuItem> MenuBar1() {
    static const std::shared_ptr<fw::MenuItem> bar = buildMenuBar(app());
    return bar;
}

} // namespace skyloom
