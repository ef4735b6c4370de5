// The editor's rules as the user meets them: arrows, resize methods, position, calendar fields,
// colour buttons, tabs and closing.
#include "editorfixture.h"

#include "main/ui/effectseditor/calendarsize.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

using namespace skyloom;
using skyloom::testing::EditorTest;

namespace {

// Typing as the user does, key by key.
void keyClicks(QLineEdit* edit, const QString& text) {
    // Each character travels as the event's text with key code 0, and QLineEdit inserts that text.
    // The field therefore handles it as typed input, which it limits differently from a value
    // given to setText. sendEvent delivers at once, so the result can be checked on the next line,
    // and the widget needs no focus.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}
// Return makes QLineEdit report that editing has finished, which lets a test end an edit without
// moving the focus.
void pressReturn(QLineEdit* edit) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
}

// One click on one pair of arrows. The two names are looked up in the editor at run time, so a
// renamed control shows up when the test runs and not when it is compiled.
struct ArrowCase {
    const char* arrows;
    const char* field;
    const char* before;
    bool up;
    // The exact text expected, so a result with leading zeros or a fraction would fail: "007"
    // stepped up must read "8", and "2.9" stepped up must read "3".
    const char* after;
};

// The arrow tables of the three pages' rules, case by case.
const ArrowCase kArrowCases[] = {
    // Overscale and absolute position: one bound per direction.
    {"udChangeEvery13", "txtMultiOverscale", "", true, "1"},
    {"udChangeEvery13", "txtMultiOverscale", "", false, "1"},
    {"udChangeEvery13", "txtMultiOverscale", "1", false, "1"},
    {"udChangeEvery13", "txtMultiOverscale", "-5", true, "-4"},
    {"udChangeEvery13", "txtMultiOverscale", "12000", false, "11999"},
    {"udChangeEvery13", "txtMultiOverscale", "12000", true, "9999"},
    {"udChangeEvery13", "txtMultiOverscale", "9999", true, "9999"},
    {"udabsx", "txtAbsX", "0", false, "0"},
    {"udabsx", "txtAbsX", "", false, "0"},
    {"udabsx", "txtAbsX", "", true, "1"},
    {"udabsy", "txtAbsY", "20000", false, "19999"},
    // Restrictions.
    {"udTaskbarsize", "spnTaskBarSize", "250", false, "200"},
    {"udTaskbarsize", "spnTaskBarSize", "-7", true, "0"},
    {"udTaskbarsize", "spnTaskBarSize", "200", true, "200"},
    {"udResizeWidth", "spnResizeMaxWidth", "2000", true, "2000"},
    {"udResizeWidth", "spnResizeMaxWidth", "5000", false, "2000"},
    {"udIgnoreResize", "spnIgnoreResize", "12ab", true, "13"},
    {"udResizeHeight", "spnResizeMaxHeight", "007", true, "8"},
    {"udResizeHeight11", "spnResizeSmallAmount", "abc", true, "100"},
    {"udResizeHeight11", "spnResizeSmallAmount", "50", false, "100"},
    {"udResizeHeight11", "spnResizeSmallAmount", "100", false, "100"},
    {"udResizeHeight11", "spnResizeSmallAmount", "500", true, "500"},
    // Calendar.
    {"udCalFontSize", "spnCalFontSize", "30", false, "24"},
    {"udCalFontSize", "spnCalFontSize", "24", true, "24"},
    {"udCalFontSize", "spnCalFontSize", "6", false, "6"},
    {"udPiPX1", "spnCalX", "0", false, "0"},
    {"udPiPX1", "spnCalX", "-5", true, "0"},
    {"udPiPX1", "spnCalX", "1600", true, "1600"},
    {"udPiPX1", "spnCalX", "2000", false, "1999"},
    {"udPiPX1", "spnCalX", "2000", true, "1600"},
    {"udPiPY11", "spnCalSpacing", "1600", true, "1600"},
    {"udPiPY111", "spnCalTintSpacing", "100", true, "100"},
    {"udPiPY1111", "spnCalTintOpacity", "100", true, "100"},
    {"udPiPY1111", "spnCalTintOpacity", "0", false, "0"},
    // Intensity levels.
    {"udBackgroundRed", "spnBackgroundRed", "255", true, "255"},
    {"udImageBorderGreen", "spnImageBorderGreen", "-255", false, "-255"},
    {"udImageProcessBlue", "spnImageProcessBlue", "0", false, "-1"},
    {"udImageProcessBlue", "spnImageProcessBlue", "0", true, "1"},
    {"udBackgroundBlue", "spnBackgroundBlue", "300", false, "255"},
    {"udBackgroundGreen", "spnBackgroundGreen", "-300", true, "-255"},
    // Border band sizes, border width.
    {"udImageBorderSizeTop", "spnImageBorderSizeTop", "0", false, "0"},
    {"udImageBorderSizeBottom", "spnImageBorderSizeBottom", "999", true, "1000"},
    {"udImageBorderSizeLeft", "spnImageBorderSizeLeft", "1000", true, "1000"},
    {"udImageBorderSizeRight", "spnImageBorderSizeRight", "1500", false, "1499"},
    {"udImageBorderSizeRight", "spnImageBorderSizeRight", "-4", true, "-3"},
    {"udImageBorderSizeTop", "spnImageBorderSizeTop", "2.9", true, "3"},
    {"udBorderSize", "spnBorderSize", "0", false, "0"},
    {"udBorderSize", "spnBorderSize", "250", false, "200"},
    // Mosaic counts, caption size and offset.
    {"udImageProcessRed11", "spnTileHigh", "1", false, "1"},
    {"udImageProcessRed11", "spnTileHigh", "20", true, "20"},
    {"udImageProcessRed1", "spnTileWide", "25", true, "20"},
    {"udImageProcessRed1", "spnTileWide", "25", false, "24"},
    {"udImageProcessRed1", "spnTileWide", "abc", false, "1"},
    {"udFontSize", "spnFontSize", "48", true, "48"},
    {"udFontSize", "spnFontSize", "0", false, "0"},
    {"udFontSize1", "spnCapOffset", "400", true, "400"},
};

// The rows show two kinds of bound. Where one bound applies per direction, a value outside the
// range may step back gradually: 12000 down gives 11999, but 12000 up gives 9999. Where both apply
// to every click, it jumps to the limit: 250 down gives 200 for the taskbar size. Text is read up
// to its first unusable character, so "12ab" up gives 13, and "abc" counts as 0.
TEST_F(EditorTest, ArrowsStepTheirFieldWithinTheirBounds) {
    editor()->cboPosition()->setText(QStringLiteral("Absolute")); // unlocks the X and Y arrows
    for (const ArrowCase& c : kArrowCases) {
        auto* field = editor()->control<fw::TextField>(QString::fromLatin1(c.field));
        auto* arrows = editor()->control<fw::UpDownArrows>(QString::fromLatin1(c.arrows));
        // All rows share one editor, so the starting text is written before each click and no row
        // depends on what the previous one left in the field.
        field->setText(QString::fromLatin1(c.before));
        c.up ? arrows->clickUp() : arrows->clickDown();
        EXPECT_EQ(field->Text(), QString::fromLatin1(c.after))
            << c.arrows << (c.up ? " up on " : " down on ") << '"' << c.before << '"';
    }
}

TEST_F(EditorTest, TypingIsLimitedButArrowsWriteLongerValues) {
    auto* field = editor()->spnImageBorderSizeTop();
    // The cast is unchecked and relies on this field being backed by a QLineEdit. Clearing it next
    // matters, because text already there would use up part of the typing limit.
    auto* edit = static_cast<QLineEdit*>(field->widget());
    edit->clear();
    keyClicks(edit, QStringLiteral("1234"));
    EXPECT_EQ(field->Text(), QStringLiteral("123"));
    field->setText(QStringLiteral("999"));
    // 999 plus one needs four characters, one more than typing allows, and the arrow must not be
    // cut to "100".
    editor()->udImageBorderSizeTop()->clickUp();
    EXPECT_EQ(field->Text(), QStringLiteral("1000"));
}

TEST_F(EditorTest, ArrowsSaveNothing) {
    editor()->cboPosition()->setText(QStringLiteral("Absolute"));
    // Both clicks change a field's text, yet the effects folder must stay empty and no settings
    // file may appear. Absolute is chosen first so that the X arrows are unlocked.
    editor()->udabsx()->clickUp();
    editor()->udChangeEvery13()->clickUp();
    EXPECT_TRUE(QDir(path("effects")).isEmpty());
    EXPECT_FALSE(QFile::exists(path("settings.cfg")));
}

TEST_F(EditorTest, MosaicCountsDecideTheLargeCentralPicture) {
    auto* w = editor();
    // Three by five is large enough for the central picture. One click down makes it two high,
    // which must both untick and disable the large picture and the alternate option that goes with
    // it.
    w->spnTileHigh()->setText(QStringLiteral("3"));
    w->spnTileWide()->setText(QStringLiteral("5"));
    w->chkTileLarge()->setValue(true);
    w->chkTileAlternate()->setValue(true);
    w->udImageProcessRed11()->clickDown();
    EXPECT_EQ(w->spnTileHigh()->Text(), QStringLiteral("2"));
    EXPECT_FALSE(w->chkTileLarge()->Value());
    EXPECT_FALSE(w->chkTileLarge()->Enabled());
    EXPECT_FALSE(w->chkTileAlternate()->Value());
    EXPECT_FALSE(w->chkTileAlternate()->Enabled());
    EXPECT_FALSE(w->cboTileAlternateCat()->Enabled());
    // Back at three high the large picture is offered again, but its old tick is not restored. The
    // alternate option stays disabled while the large picture is unticked.
    w->udImageProcessRed11()->clickUp();
    EXPECT_TRUE(w->chkTileLarge()->Enabled());
    EXPECT_FALSE(w->chkTileLarge()->Value());
    EXPECT_FALSE(w->chkTileAlternate()->Enabled());
    // The click makes this five high by 2.5 wide, and the fractional width must not disable the
    // large picture.
    w->spnTileHigh()->setText(QStringLiteral("4"));
    w->spnTileWide()->setText(QStringLiteral("2.5"));
    w->udImageProcessRed11()->clickUp();
    EXPECT_TRUE(w->chkTileLarge()->Enabled());
}

TEST_F(EditorTest, PositionUnlocksTheAbsoluteFields) {
    auto* w = editor();
    EXPECT_FALSE(w->txtAbsX()->Enabled());
    w->txtAbsX()->setText(QStringLiteral("40"));
    // Case is ignored when the text is compared, but spaces are not: "absolute" unlocks the
    // fields, while "Absolute " with a trailing space locks them again. Locking keeps the typed
    // 40.
    w->cboPosition()->setText(QStringLiteral("absolute"));
    // The list type is spelled out because the text fields and arrows are different pointer types,
    // from which the loop could not deduce a common one.
    for (fw::Control* c : std::initializer_list<fw::Control*>{w->txtAbsX(), w->udabsx(),
                                                              w->txtAbsY(), w->udabsy()}) {
        EXPECT_TRUE(c->Enabled()) << c->Name().toStdString();
    }
    w->cboPosition()->setText(QStringLiteral("Absolute "));
    EXPECT_FALSE(w->udabsy()->Enabled());
    EXPECT_EQ(w->txtAbsX()->Text(), QStringLiteral("40"));
}

TEST_F(EditorTest, ResizeMethodsSetTheirDependants) {
    auto* w = editor();
    // Everything that tiling must undo is switched on first; otherwise the checks below would pass
    // on an editor where nothing had been set.
    w->cboPosition()->setText(QStringLiteral("Absolute"));
    w->chkIgnoreResize()->setValue(true);
    w->chkResizeMax()->setValue(true);
    w->rdoTileImage()->setValue(true);
    EXPECT_EQ(w->cboPosition()->Text(), QStringLiteral("Top-Left"));
    EXPECT_FALSE(w->txtAbsX()->Enabled());
    EXPECT_FALSE(w->cboPosition()->Enabled());
    EXPECT_FALSE(w->chkIgnoreResize()->Value() || w->chkIgnoreResize()->Enabled());
    EXPECT_FALSE(w->chkResizeMax()->Value() || w->chkResizeMax()->Enabled());

    // Leaving tiling enables the dependants again but brings back none of their values. The
    // position stays Top-Left, so the absolute X field remains locked.
    w->rdoResizeStretch()->setValue(true);
    EXPECT_TRUE(w->chkIgnoreResize()->Enabled() && w->chkResizeMax()->Enabled());
    EXPECT_TRUE(w->cboPosition()->Enabled());
    EXPECT_FALSE(w->chkIgnoreResize()->Value());
    EXPECT_FALSE(w->txtAbsX()->Enabled());

    // Tiling is chosen again so that aspect fill starts with its dependants disabled. It then
    // frees the position and chkIgnoreResize but not chkResizeMax, although the maximum width
    // field is enabled.
    w->rdoTileImage()->setValue(true);
    w->rdoResizeAspectFill()->setValue(true);
    EXPECT_TRUE(w->chkIgnoreResize()->Enabled());
    EXPECT_FALSE(w->chkIgnoreResize()->Value());
    EXPECT_FALSE(w->chkResizeMax()->Enabled());
    EXPECT_TRUE(w->cboPosition()->Enabled());
    EXPECT_TRUE(w->spnResizeMaxWidth()->Enabled());
}

TEST_F(EditorTest, CalendarFontSizeKeepsItsMinimumWhenEditingEnds) {
    auto* field = editor()->spnCalFontSize();
    auto* edit = static_cast<QLineEdit*>(field->widget());
    edit->clear();
    keyClicks(edit, QStringLiteral("12"));
    EXPECT_EQ(field->Text(), QStringLiteral("12")); // the first digit stays while typing
    pressReturn(edit);
    EXPECT_EQ(field->Text(), QStringLiteral("12"));
    // A number below the minimum, zero and text without digits all end up as 6 once Return is
    // pressed.
    for (const char* typed : {"3", "0", "abc"}) {
        edit->clear();
        keyClicks(edit, QString::fromLatin1(typed));
        pressReturn(edit);
        EXPECT_EQ(field->Text(), QStringLiteral("6")) << typed;
    }
    edit->clear();
    // Only the minimum is enforced when editing ends. A typed 30 stays, although a click on the
    // down arrow would bring it to 24.
    keyClicks(edit, QStringLiteral("30"));
    pressReturn(edit);
    EXPECT_EQ(field->Text(), QStringLiteral("30"));
    // A value set by code gets the minimum at once, with no Return needed, and an empty text is
    // treated the same way.
    field->setText(QStringLiteral("4")); // set by code
    EXPECT_EQ(field->Text(), QStringLiteral("6"));
    field->setText(QString());
    EXPECT_EQ(field->Text(), QStringLiteral("6"));
}

TEST_F(EditorTest, EmptyCalendarFontBecomesTrebuchet) {
    // The fallback name is written into the box itself as soon as the text becomes empty.
    editor()->cboCalFont()->setText(QString());
    EXPECT_EQ(editor()->cboCalFont()->Text(), QStringLiteral("Trebuchet MS"));
}

TEST_F(EditorTest, GuideBoxTakesTheCalendarsSizeAndPlace) {
    Module1::ADDesktopX[2] = 1920;
    Module1::ADDesktopY[2] = 100;
    auto* w = editor();
    // The monitor number is read from the title, so the title has to be set before the fields that
    // place the box. The X field then gives 1920 + 50 = 1970 and the Y field 100 + 40 = 140.
    w->setTitle(QStringLiteral("Effects for 2"));
    w->spnCalY()->setText(QStringLiteral("40"));
    w->spnCalX()->setText(QStringLiteral("50"));
    // This has to come before the first frmCal() call, which would create a missing box and hide
    // that the fields had not opened one.
    ASSERT_TRUE(CalendarGuideBoxInstance::exists());
    EXPECT_EQ(frmCal()->Left(), 1970);
    EXPECT_EQ(frmCal()->Top(), 140);
    EXPECT_EQ(frmCal()->Height(), Module1::getCalendarHeight(2));
    EXPECT_EQ(frmCal()->Width(), Module1::getCalenderWidth(2));
    EXPECT_EQ(frmCal()->StaticText1()->Width(), frmCal()->Width());

    const int height = frmCal()->Height();
    const int width = frmCal()->Width();
    // Spacing is added once for each of seven rows, so 21 more pixels mean 3 more per row, from a
    // starting value of 50. The width does not depend on it.
    w->spnCalSpacing()->setText(QStringLiteral("53"));
    EXPECT_EQ(frmCal()->Height(), height + 21);
    EXPECT_EQ(frmCal()->Width(), width);

    w->spnCalFontSize()->setText(QStringLiteral("20")); // no update until the place changes
    EXPECT_EQ(frmCal()->Height(), height + 21);
}

TEST_F(EditorTest, GuideBoxOfMultiAndOfUnknownMonitors) {
    // Multi uses entry 0 of the desktop positions, so the left edge is 5 + 10 = 15.
    Module1::ADDesktopX[0] = 5;
    auto* w = editor();
    w->setTitle(QStringLiteral("Effects for Multi"));
    w->spnCalX()->setText(QStringLiteral("10"));
    EXPECT_EQ(frmCal()->Left(), 15);
    w->setTitle(QStringLiteral("Effects for 12"));
    w->spnCalSpacing()->setText(QStringLiteral("0"));
    EXPECT_EQ(frmCal()->Left(), 15);                               // place kept
    EXPECT_EQ(frmCal()->Height(), Module1::getCalendarHeight(12)); // size updated
}

TEST_F(EditorTest, TheTwoGuideBoxesAreOneKindOfBoxWithTheirOwnLabels) {
    GuideBox* ziv = frmZiv();
    GuideBox* cal = frmCal();
    ASSERT_NE(ziv, cal);
    EXPECT_EQ(ziv->StaticText1()->Text(), QStringLiteral("ZiV Guide Box"));
    EXPECT_EQ(cal->StaticText1()->Text(), QStringLiteral("Calendar Guide Box"));
    for (GuideBox* box : {ziv, cal}) {
        EXPECT_EQ(box->Title(), QStringLiteral("ZiV Placement"));
        EXPECT_FALSE(box->Visible());
        EXPECT_EQ(box->Width(), 200);
        EXPECT_EQ(box->Height(), 100);
        // Short of the box by two pixels until its size first changes.
        EXPECT_EQ(box->StaticText1()->Width(), 198);
        EXPECT_EQ(box->StaticText1()->Height(), 98);
        // A plain box without a title bar: neither a floating utility window nor modal.
        EXPECT_EQ(box->windowType(), Qt::Window);
        EXPECT_TRUE(box->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(box->windowModality(), Qt::NonModal);
        EXPECT_TRUE(box->skipsTaskbar());
    }
    ziv->Show();
    EXPECT_EQ(ziv->windowType(), Qt::Window);
    EXPECT_EQ(ziv->windowModality(), Qt::NonModal);
    // Changing one dimension fits the label to both: the width becomes 320 and the height goes
    // from 98 to the box's full 100. The calendar box keeps its 198, so the two share no size.
    ziv->setWidth(320);
    EXPECT_EQ(ziv->StaticText1()->Width(), 320);
    EXPECT_EQ(ziv->StaticText1()->Height(), 100);
    ziv->setHeight(50);
    EXPECT_EQ(ziv->StaticText1()->Height(), 50);
    EXPECT_EQ(cal->StaticText1()->Width(), 198);

    closeZivGuideBox();
    EXPECT_FALSE(ZivGuideBoxInstance::exists());
    EXPECT_TRUE(CalendarGuideBoxInstance::exists());
    closeZivGuideBox(); // none open: nothing happens
    // The accessor builds a new box after closing, so the width is the initial 200 and not the 320
    // set earlier.
    EXPECT_EQ(frmZiv()->Width(), 200);
}

TEST_F(EditorTest, GuideBoxIsLeftAloneWhileLoading) {
    // With the flag set, a changed X must not even create the box. The flag lives in the main
    // window, which is destroyed after each test, so it does not carry over.
    skipStart() = 1;
    editor()->spnCalX()->setText(QStringLiteral("10"));
    EXPECT_FALSE(CalendarGuideBoxInstance::exists());
}

TEST_F(EditorTest, LeavingTheCalendarTabOrSavingClosesTheGuideBox) {
    auto* w = editor();
    w->TabPanel1()->setValue(EffectsConfigWindow::kCalendar);
    // Calling the accessor is enough to create the box; it need not be shown.
    frmCal();
    w->TabPanel1()->setValue(EffectsConfigWindow::kBorder);
    EXPECT_FALSE(CalendarGuideBoxInstance::exists());
    w->TabPanel1()->setValue(EffectsConfigWindow::kCalendar);
    frmCal();
    // Choosing the tab that is already open does not count as leaving it, so the box survives.
    // Saving closes it even though the calendar tab is still selected.
    w->TabPanel1()->setValue(EffectsConfigWindow::kCalendar);
    EXPECT_TRUE(CalendarGuideBoxInstance::exists());
    Module1::saveEffects(1);
    EXPECT_FALSE(CalendarGuideBoxInstance::exists());
}

// Records the colour a picker starts from.
class StartColours : public fw::RecordingDialogSink {
public:
    std::vector<QColor> starts;
    // Passing the call on to the base class keeps its log and its queued answers working, so this
    // class only adds the starting colour.
    std::optional<QColor> selectColor(const QString& prompt, const QColor& start) override {
        starts.push_back(start);
        return RecordingDialogSink::selectColor(prompt, start);
    }
};

TEST_F(EditorTest, ColourButtonsStartFromBlackAndKeepTheSwatchOnCancel) {
    auto* w = editor();
    auto starts = std::make_shared<StartColours>();
    dialogs_ = starts;
    // SetUp has already installed the earlier sink, so replacing dialogs_ alone would leave the
    // editor using the old one.
    fw::setDialogSink(dialogs_);
    // Answers are used in order: the first picker returns a colour and the second is cancelled.
    // The border swatch must therefore stay white, and its picker must still start from black and
    // not from that white.
    dialogs_->colours = {QColor(10, 20, 30), std::nullopt};
    w->btnDisplayColour21()->Push();
    EXPECT_EQ(w->colCalCurrentDay()->FillColor(), QColor(10, 20, 30));
    w->btnBorderCol()->Push();
    EXPECT_EQ(w->colBorder()->FillColor(), QColor(255, 255, 255));
    EXPECT_EQ(dialogs_->log, (QStringList{"SelectColor: Select text colour",
                                          "SelectColor: Select border colour"}));
    EXPECT_EQ(starts->starts, (std::vector<QColor>{QColor(0, 0, 0), QColor(0, 0, 0)}));
}

TEST_F(EditorTest, CloseBoxOnlyHidesUnlessQuitting) {
    auto* w = editor();
    w->Show();
    w->spnIgnoreResize()->setText(QStringLiteral("55"));
    // False means that the close was refused and the window merely hidden. The same window is
    // returned afterwards with its unsaved 55 intact; only a close while quitting is accepted.
    EXPECT_FALSE(w->requestClose(false));
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(frmEffectsConfig(), w);
    EXPECT_EQ(w->spnIgnoreResize()->Text(), QStringLiteral("55"));
    EXPECT_TRUE(w->requestClose(true));
}

TEST_F(EditorTest, WindowHoldsItsControlsOnTheirPages) {
    auto* w = editor();
    EXPECT_EQ(w->ControlCount(), 203);
    EXPECT_EQ(w->Width(), 542);
    EXPECT_EQ(w->Height(), 484);
    EXPECT_FALSE(w->Visible());
    int perPage[6] = {};
    for (fw::Control* c : w->controls()) {
        const fw::Control* at = c;
        // Climbs to the ancestor directly inside the tab panel, because a control nested in a
        // frame belongs to the page of its outermost container. Controls with no such ancestor are
        // left out, which is why the six counts add up to 199 and not 203.
        while (at->Parent() && at->Parent() != w->TabPanel1()) {
            at = at->Parent();
        }
        if (at->Parent() == w->TabPanel1()) {
            ++perPage[at->PanelIndex()];
        }
    }
    EXPECT_EQ(perPage[0], 46);
    EXPECT_EQ(perPage[1], 23);
    EXPECT_EQ(perPage[2], 33);
    EXPECT_EQ(perPage[3], 42);
    EXPECT_EQ(perPage[4], 20);
    EXPECT_EQ(perPage[5], 35);
    EXPECT_FALSE(w->chkDisplayComment()->Visible());
    EXPECT_EQ(w->rdoTileImage()->HelpTag(),
              QStringLiteral("Fill the monitor with tiled copies of the main image. May cause "
                             "cropping."));
}

TEST(CalendarSize, TitlesNameTheirMonitor) {
    EXPECT_EQ(monitorOfTitle(QStringLiteral("Effects for 4")), 4);
    EXPECT_EQ(monitorOfTitle(QStringLiteral("Effects for Multi")), 0);
    // A title with no readable number gives 0, the same answer as Multi, so callers cannot tell
    // the two apart.
    EXPECT_EQ(monitorOfTitle(QStringLiteral("Effects Profile for Monitor x")), 0);
    EXPECT_EQ(monitorOfTitle(QString()), 0);
}

TEST(CalendarSize, SevenRowsAndSevenColumns) {
    const int base = calendarHeight(QStringLiteral("DejaVu Sans"), 12, 0);
    EXPECT_EQ(base % 7, 0);
    // Five pixels of spacing on each of seven rows add 35. The base height is not compared with a
    // fixed number because it depends on the font's metrics, and the widths are only compared with
    // each other for the same reason.
    EXPECT_EQ(calendarHeight(QStringLiteral("DejaVu Sans"), 12, 5), base + 35);
    EXPECT_GT(calendarWidth(QStringLiteral("DejaVu Sans"), 24),
              calendarWidth(QStringLiteral("DejaVu Sans"), 12));
}

} // namespace
