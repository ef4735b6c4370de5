// The new-category window's controls and geometry.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/dialogs/formats/dialogformats.h"
#include "main/ui/dialogs/storedialogs/newcategorywindow.h"
#include "main/ui/mainwindow/pictures.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::rgb;
using ui::withText;

namespace {

// The 500px photo service's web domain, the caption of the fourth tab and part of its texts.
const QString k500pxDomain = u"500px.com"_s;

// Returns the label itself, so that greyNote can build on it and both helpers can wrap a make_
// call directly.
fw::Label* wrapping(fw::Label* label, const QString& text) {
    withText(label, text)->setMultiline(true);
    return label;
}

fw::Label* greyNote(fw::Label* label, const QString& text) {
    wrapping(label, text)->setTextColor(rgb(0x808080));
    return label;
}

} // namespace

void NewCategoryWindow::buildControls() {
    // Each container is made before its contents, because GroupBox1() and the tab panel are handed
    // to the controls placed in them.
    captioned(make_GroupBox1({12, 3, 449, 144}), u"Category Details"_s);
    withText(make_StaticText1({24, 24, 320, 20}, GroupBox1()),
             u"Please enter the name for the new category:"_s);
    ui::tahoma(make_txtNewName({24, 48, 240, 22}, GroupBox1()));
    captioned(make_chkEnabled({280, 49, 172, 20}, GroupBox1()), u"Enable this category now?"_s)
        ->setValue(true);
    wrapping(make_Label3({24, 80, 425, 58}, GroupBox1()),
             u"A category can be assigned one of three modes; standard category manually add "
             u"images, automatically update - which will scan a folder on start up, Flickr "
             u"download - which allows you to enter search tags for wallpapers from flickr."_s);

    // Controls on the pages are placed in window coordinates, not from the panel's corner. The
    // panel spans 159 to 373 down; the lowest control, the 500px note, ends at 300 + 66 = 366, so
    // 7 pixels remain. A change to the panel's top means moving every control on its pages.
    auto* tabs = ui::tahoma(make_TabPanel1({12, 159, 449, 214}));
    // The order of the captions has to match the Page enum, whose values serve as page indexes
    // below: Flickr is third here and kFlickr is 2. Swapping two captions alone would put controls
    // under the wrong tab.
    tabs->setPages({u"Standard Category"_s, u"Automatically Update"_s, u"Flickr"_s, k500pxDomain});
    tabs->setValue(kStandard);

    const fw::Place standard{tabs, kStandard};
    wrapping(make_Label4({24, 192, 425, 45}, standard),
             u"When enabled you must add images to this category manually by using the Add and "
             u"Remove buttons on the wallpaper listing tab."_s);
    // The only source box ticked here, which agrees with the page shown first. From then on
    // keepOnly clears the others when one is ticked.
    captioned(make_chkManual({24, 242, 320, 20}, standard),
              u"Enable category for manually adding images"_s)
        ->setValue(true);

    const fw::Place automatic{tabs, kAutomatic};
    wrapping(make_StaticText2({24, 192, 425, 32}, automatic),
             u"When enabled Skyloom automatically include and update this category using images "
             u"from a selected folder."_s);
    captioned(make_chkAutomatic({24, 228, 320, 20}, automatic),
              u"Enable automatic folder updating"_s);
    // The field ends at 24 + 355 = 379, which leaves 6 pixels before the Browse button at 385.
    ui::tahoma(make_txtWatchFolder({24, 256, 355, 22}, automatic));
    captioned(make_btnFolderSelect({385, 257, 54, 20}, automatic), u"Browse"_s);
    captioned(make_chkSubfolders({24, 286, 320, 20}, automatic),
              u"Scan all sub-folders within this folder"_s);
    ui::tahoma(make_txtNotice({24, 318, 415, 20}, automatic));

    // Shared by the Flickr and 500px boxes, so that both give the same warning about replacing
    // local images.
    const QString remoteHelp =
        u"Enabling this option will overide any manual or automatically added wallpaper images "
        u"and set this category up for remote image selection."_s;

    const fw::Place flickr{tabs, kFlickr};
    wrapping(make_Label5({24, 192, 425, 32}, flickr),
             u"When enabled Skyloom will automatically download a list of up to 200 flickr "
             u"images based on the keywords you enter below."_s);
    captioned(make_chkFlickr({24, 228, 320, 20}, flickr),
              u"Enable Flickr images for this category."_s, remoteHelp);
    withText(make_Label2({24, 259, 80, 20}, flickr), u"Search Tags:"_s);
    // The sample words are cue text and help, not the field's own text, because btnCreate_Action
    // stores whatever Text() returns as the search tags.
    withText(make_txtFlickrKeywords({110, 257, 329, 22}, flickr), {},
             u"Enter tags comma delimited (forest,tree,landscape)"_s)
        ->setCueText(u"keywords,seperated,by,commas"_s);
    greyNote(make_Label1({24, 292, 226, 72}, flickr),
             u"Restrictions: When using Flickr sourced images the mozaic options will be disabled "
             u"for the category, this is to prevent a breach of Flickr's terms of use."_s);
    // The picture's right edge is 256 + 183 = 439, in line with the tag field above it (110 +
    // 329). The 500px picture keeps to the same edge with 334 + 105.
    make_Canvas1({256, 306, 183, 34}, flickr)->setBackdrop(pictures::flickryahoologo());

    const fw::Place px{tabs, k500px};
    wrapping(make_Label7({24, 192, 425, 45}, px),
             u"When enabled Skyloom will automatically download a list of up to 100 "_s +
                 k500pxDomain +
                 u" images. More advanced options are available after the category has been "
                 u"created."_s);
    captioned(make_chk500px({24, 240, 340, 20}, px),
              u"Enable "_s + k500pxDomain + u" images for this category."_s, remoteHelp);
    withText(make_Label8({24, 271, 80, 20}, px), u"Category:"_s);
    auto* category = ui::tahoma(make_cbo500Category({110, 269, 200, 22}, px));
    // An editable box accepts a category that is not in the list, and btnCreate_Action takes the
    // text as it stands.
    category->setEditable(true);
    category->AddRows(dialogs::photoServiceCategories());
    // The rows are added first so that there is a row 0 to choose; the box then starts with a
    // category already set.
    category->setListIndex(0);
    greyNote(make_Label6({24, 300, 300, 66}, px),
             u"Restrictions: When using "_s + k500pxDomain +
                 u" sourced images the mozaic options will be disabled for the category, this is "
                 u"to prevent a breach of "_s +
                 k500pxDomain + u" terms of use. Images from "_s + k500pxDomain +
                 u" are resticted to a maximum width or height of 900."_s);
    make_Canvas2({334, 306, 105, 51}, px)->setBackdrop(pictures::px());

    // The two buttons line up with the tab panel's sides: Cancel starts at 12, and Create ends at
    // 377 + 84 = 461, which is 12 + 449.
    captioned(make_btnCancel({12, 387, 84, 22}), u"Cancel"_s);
    captioned(make_btnCreate({377, 387, 84, 22}), u"Create"_s);
}

} // namespace skyloom
