// The Categories page, right part: the sub-tab panel tabCatConfig with the category's
// pictures, its settings (watch folder, monitors, schedule), its Flickr tag search and its
// 500px picture list.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/dialogs/formats/dialogformats.h"
#include "main/ui/dialogs/formats/filetypes1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/mainwindow/pictures.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::rgb;
using ui::withText;

namespace {

// The 500px photo service's web domain, where the texts name the service.
const QString k500pxDomain = u"500px.com"_s;

// One text for the check boxes of both photo services (chkFlickr and chk500px), so a change of
// wording here shows on both sub-tabs.
const QString kRemoteHelp =
    u"Enabling this option will overide any manual or automatically added wallpaper images and "
    u"set this category up for remote image selection."_s;
// Shared by the Update buttons of the watch folder, the Flickr and the 500px sub-tabs.
const QString kUpdateHelp = u"Update the category listing"_s;

constexpr double kNoteTextSize = 10;

// The restrictions of a photo service; Flickr's text is the model of the others.
QString restrictions(const QString& service, const QString& possessive, int maxSize) {
    // The possessive is a separate argument because it can't be formed the same way for each
    // service: "Flickr" comes with "Flickr's", while the 500px domain is passed unchanged for
    // both. maxSize is only printed, so a new number changes the sentence and not a limit. With
    // "Flickr", "Flickr's" and 1000 the end reads "a maximum width or height of 1000 pixels."
    return u"Restrictions: When using "_s + service +
           u" sourced images the mozaic options will be set to a maximum of 5x6 images, this is "
           u"to prevent a breach of "_s +
           possessive + u" terms of use. Images from "_s + service +
           u" are resticted to a maximum width or height of "_s + QString::number(maxSize) +
           u" pixels."_s;
}

// A size below the captions' so the whole restriction fits the three lines of its box.
fw::Label* greyNote(fw::Label* label, const QString& text) {
    withText(label, text);
    // Set after withText, so that this size is the last one given to the label whatever text style
    // it had before.
    label->setTextSize(kNoteTextSize);
    label->setTextColor(rgb(0x808080));
    // The sentence is far longer than one line of the 417 pixel wide boxes the callers give it, so
    // it has to wrap.
    label->setMultiline(true);
    return label;
}

} // namespace

// Needs TabPanel1 to exist, as the panel is placed on its Categories page. The boxes here and in
// the four page builders are measured from the window and not from the parent: the panel covers x
// 188 to 638, and a button at x 566 with width 60 ends at 626, just inside it.
void MainWindow::buildCategoryTabs() {
    auto* tabs = ui::tahoma(make_tabCatConfig({188, 37, 450, 406}, {TabPanel1(), kCategories}));
    // The order of the titles has to agree with the page constants (kWallpapers,
    // kCategorySettings, kFlickr, k500px), because the builders below place their controls by
    // those constants. A page put in between needs its constant moved as well.
    tabs->setPages({u"Wallpapers"_s, u"Category Settings"_s, u"Flickr"_s, k500pxDomain});
    tabs->setValue(kWallpapers);

    // These run only after tabCatConfig has been made: each of them fetches it through
    // tabCatConfig() as the parent of its controls.
    buildWallpapersTab();
    buildCategorySettingsTab();
    buildFlickrTab();
    build500pxTab();

    // Belongs to the Wallpapers page although it is made last, after the controls of all four
    // pages. It continues the button column at x 566: Caption ends at 126 + 22 = 148 and this one
    // starts at 154.
    captioned(make_btnPreviewWall({566, 154, 60, 22}, {tabs, kWallpapers}), u"Preview"_s,
              u"Display selected wallpaper preview."_s);
}

// The list takes x 200 to 554 and the buttons stand in a column from x 566, so a wider list would
// run under them after 12 more pixels. Clear ends at 410 + 22 = 432, level with the bottom of the
// list at 99 + 333.
void MainWindow::buildWallpapersTab() {
    const fw::Place page{tabCatConfig(), kWallpapers};

    captioned(make_btnClearFiles({566, 410, 60, 22}, page), u"Clear"_s,
              u"Clear all wallpaper images from this category. No files are deleted."_s);
    captioned(make_btnCreateDescription1({566, 384, 60, 22}, page), u"Edit"_s,
              u"Opens the selected file in the Windows associated image editor."_s);
    captioned(make_btnCreateDescription({566, 126, 60, 22}, page), u"Caption"_s,
              u"Create a description file for the selected wallpaper image. The description file "
              u"is used for the Information display caption."_s);
    captioned(make_btnRemoveFiles({566, 99, 60, 22}, page), u"Remove"_s,
              u"Removes the selected files from the category"_s);
    captioned(make_btnAddFiles({566, 73, 60, 22}, page), u"Add"_s,
              u"Browse to add new wallpaper images to this category"_s);

    // Two shown columns; column 2 ("XMP") keeps each entry's summary and is never shown.
    auto* files = ui::tahoma(make_lstWallFiles({200, 99, 354, 333}, page));
    files->setColumnCount(2);
    // The file name column is only 5 pixels wide, so what the user reads is the Name column beside
    // it. The first column still holds its place, and code that addresses columns by number has to
    // count it.
    files->setColumnWidths({5, 270});
    files->setHasHeading(true);
    files->setHeadings({u"Filename"_s, u"Name"_s, u"XMP"_s});
    // Several rows can be selected at once, which the Remove button's help text relies on; code
    // that reads the selection must expect more than one row.
    files->setSelectionType(fw::ListBox::SelectionType::Multiple);
    files->setEnableDrag(true);
    // The kinds of file that may be dropped come from FileTypes1, so a new picture format is added
    // there and not here.
    files->setAcceptFileDrop(FileTypes1::All());
    files->setColumnsResizable(true);
    files->setHorizontalScrollBar(true);
    files->setHelpTag(u"Drag and drop files from windows explorer, use the watch folder options "
                      u"above, or click the Add File button below to add wallpapers to this "
                      u"category"_s);

    // Only 17 pixels high, from y 70 to 87: it serves as a heading line above the list, which
    // starts at 99, and encloses nothing.
    withText(make_grpWallpapers({200, 70, 354, 17}, page), u"Wallpapers:"_s);
}

// Each group box is made before the controls in it, because they name it as their parent through
// grpWatchFolder() or grpCatBorder(). Their boxes still count from the window, so moving a group
// means moving every control in it by the same amount.
void MainWindow::buildCategorySettingsTab() {
    const fw::Place page{tabCatConfig(), kCategorySettings};

    // Starts as a prompt, since building the window selects no category.
    withText(make_grpCatSettings({200, 70, 426, 17}, page), u"Select a category first:"_s)
        ->setBold(true);

    // Automatic Update: the watch folder.
    captioned(make_grpWatchFolder({199, 100, 427, 56}, page), u"Automatic Update:"_s);
    captioned(make_btnWatchDisable({499, 124, 47, 20}, grpWatchFolder()), u"Clear"_s,
              u"Remove the watch folder - leaves current list intact"_s);
    captioned(make_chkRecursive({417, 124, 74, 20}, grpWatchFolder()), u"sub folders"_s,
              u"If this option is enabled all folders within the main watch folder are also "
              u"scanned for images"_s);
    captioned(make_btnBrowseWatch({384, 124, 22, 20}, grpWatchFolder()), u"..."_s,
              u"Browse for a folder of wallpaper images to watch"_s);
    auto* folder = ui::tahoma(make_txtWatchFolder({209, 124, 163, 20}, grpWatchFolder()));
    // The path is shown but can't be typed; the browse button to its right and Clear are the
    // controls offered for changing it.
    folder->setReadOnly(true);
    folder->setTextColor(rgb(0x808080));
    folder->setTextAlign(fw::Align::Left);
    captioned(make_btnWatchUpdate({556, 124, 60, 20}, grpWatchFolder()), u"Update"_s, kUpdateHelp);

    // Display Options: the monitors in one row, then the schedule.
    captioned(make_grpCatBorder({199, 170, 427, 101}, page), u"Display Options:"_s);
    captioned(make_chkMonitorSpecific({211, 190, 159, 20}, grpCatBorder()),
              u"Show on a specific monitor:"_s,
              u"Restrict wallpapers in this category to a specific monitor"_s);
    // The check boxes are not made in number order; their x positions put them in a row from 1 to
    // 10, with steps of 36 or 37 pixels (230, 266, 303 and so on).
    captioned(make_chkMon5({376, 213, 29, 16}, grpCatBorder()), u"5"_s);
    captioned(make_chkMon4({339, 213, 29, 16}, grpCatBorder()), u"4"_s);
    captioned(make_chkMon3({303, 213, 29, 16}, grpCatBorder()), u"3"_s);
    captioned(make_chkMon2({266, 213, 29, 16}, grpCatBorder()), u"2"_s);
    captioned(make_chkMon1({230, 213, 29, 16}, grpCatBorder()), u"1"_s, u"Primary monitor"_s);
    captioned(make_chkCatScheduling({211, 241, 100, 19}, grpCatBorder()), u"Use scheduling:"_s);
    // Stands between the two dates and starts hidden like them, so code that shows or hides the
    // dates has to treat all three together.
    withText(make_StaticText79({464, 241, 14, 18}, grpCatBorder()), u"to"_s)->setVisible(false);
    captioned(make_chkMon6({412, 213, 29, 16}, grpCatBorder()), u"6"_s);
    captioned(make_chkMon7({449, 213, 29, 16}, grpCatBorder()), u"7"_s);
    captioned(make_chkMon8({485, 213, 29, 16}, grpCatBorder()), u"8"_s);
    captioned(make_chkMon9({522, 213, 29, 16}, grpCatBorder()), u"9"_s);
    // Ten pixels wider than the others to make room for the second digit.
    captioned(make_chkMon10({559, 213, 39, 16}, grpCatBorder()), u"10"_s);

    // The schedule's two dates, hidden until scheduling is switched on; the first starts with
    // no date of its own, the second in 2009.
    auto* from = ui::tahoma(make_DateControl2({320, 240, 121, 19}, grpCatBorder()), 8);
    from->setVisible(false);
    auto* to = ui::tahoma(make_DateControl1({495, 241, 121, 19}, grpCatBorder()), 8);
    to->setDateValue(QDate(2009, 1, 1));
    to->setVisible(false);
}

void MainWindow::buildFlickrTab() {
    const fw::Place page{tabCatConfig(), kFlickr};

    captioned(make_btnWatchUpdate1({538, 105, 60, 20}, page), u"Update"_s, kUpdateHelp);
    captioned(make_chkFlickr({201, 77, 225, 17}, page),
              u"Enable Flickr images for this category."_s, kRemoteHelp);
    // The field starts with an empty text, which leaves the cue set below to show the expected
    // form.
    auto* tags = withText(make_txtFlickrTags({307, 103, 208, 22}, page), {},
                          u"Enter tags comma delimited (forest,tree,landscape)"_s);
    tags->setCueText(u"keywords,seperated,by,commas"_s);
    withText(make_Label1({224, 106, 72, 18}, page), u"Search Tags:"_s);
    greyNote(make_Label2({201, 386, 417, 41}, page),
             restrictions(u"Flickr"_s, u"Flickr's"_s, 1000));
    make_Canvas1({435, 337, 183, 34}, page)->setBackdrop(pictures::flickryahoologo());
}

// The choices are read by rows: a radio button on the left, its field at about the same height on
// the right. The control names do not follow this: rdoUseUsername shares its row (y 182) with
// txt500Photographer, while txt500Username (y 216) stands beside rdoUseFavourites (y 215).
void MainWindow::build500pxTab() {
    const fw::Place page{tabCatConfig(), k500px};

    captioned(make_chk500px({201, 77, 251, 17}, page),
              u"Enable "_s + k500pxDomain + u" images for this category."_s, kRemoteHelp);
    make_Canvas2({512, 323, 105, 51}, page)->setBackdrop(pictures::px());
    // The extra sentence applies to this service alone, so it is added here and not in
    // restrictions().
    greyNote(make_Label3({201, 386, 417, 41}, page), restrictions(k500pxDomain, k500pxDomain, 900) +
                                                         u" Image downloads are not allowed."_s);

    auto* category = ui::tahoma(make_cbo500Category({423, 117, 194, 21}, page));
    category->AddRows(dialogs::photoServiceCategories());
    // The rows must be in the list before one can be chosen, so this follows AddRows.
    category->setListIndex(0);

    // The kind of list: none of the three is on at first.
    captioned(make_rdoUseCategory({216, 117, 172, 21}, page), u"Use Category:"_s);
    captioned(make_rdoUseUsername({216, 182, 181, 21}, page), u"Show specific photographer:"_s);
    ui::tahoma(make_txt500Photographer({423, 182, 194, 22}, page))
        ->setCueText(u"Name of Photographer from "_s + k500pxDomain);
    ui::tahoma(make_txt500Username({423, 216, 194, 22}, page))
        ->setCueText(u"Username from "_s + k500pxDomain);
    captioned(make_rdoUseFavourites({216, 215, 181, 21}, page), u"Show users favourites:"_s);

    auto* global = ui::tahoma(make_cbo500Category1({423, 149, 194, 21}, page));
    global->AddRows({u"Popular"_s, u"Upcoming"_s, u"Editors"_s, u"Fresh Today"_s,
                     u"Fresh Yesterday"_s, u"Fresh Week"_s});
    // Starts on "Popular", the first row; another row put on top would become the starting choice.
    global->setListIndex(0);
    withText(make_Label4({234, 151, 174, 19}, page), u"Global category:"_s);
    captioned(make_btnWatchUpdate11({557, 257, 60, 20}, page), u"Update"_s, kUpdateHelp);
}

} // namespace skyloom
