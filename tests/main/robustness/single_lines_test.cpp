// No line break reaches a stored line from a control: a paragraph pasted into any control that
// feeds a settings line, a ZiV profile, the category list or a dialog's file is held up to its
// first line break, the save succeeds and the file has its usual number of lines; a text dropped
// on a list gives a row for each of its lines. The real windows (offscreen), over a data folder
// of the test's own.

#include "main/categories/categorylist.h"
#include "main/categories/categorysettings.h"
#include "main/categories/createcategories.h"
#include "main/categories/picturefiles.h"
#include "main/categories/storewindows.h"
#include "main/cycle/rules/handoverfiles.h"
#include "main/state/exclusionsfile.h"
#include "main/state/module1.h"
#include "main/state/settingsstore/settings.h"
#include "main/state/settingsstore/settingstable.h"
#include "main/ui/categorypanel/attach.h"
#include "main/ui/dialogs/appexclusionswindow.h"
#include "main/ui/dialogs/formats/filetypes1.h"
#include "main/ui/dialogs/screenswindow.h"
#include "main/ui/dialogs/storedialogs/newcategorywindow.h"
#include "main/ui/dialogs/storedialogs/newgroupingwindow.h"
#include "main/ui/dialogs/storedialogs/zivnamewindows.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/effectseditor/profileeditor.h"
#include "main/ui/mainpages/pagewiring.h"
#include "main/ui/mainpages/pipprofiles.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/smallstatefiles.h"
#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"
#include "platform/core/storedlines.h"
#include "platform/core/thread.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/controls_values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "tests/main/ui/windowtestkit.h"
#include "tests/support/files.h"
#include "tests/support/gatedthread.h"
#include "tests/support/printers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace skyloom;
namespace M = skyloom::Module1;

namespace {

struct Pasted {
    const char* name;
    QString text; // "a", a line break, "b"
};

void PrintTo(const Pasted& pasted, std::ostream* out) {
    *out << pasted.name;
}

// The line edit a user pastes into: the field itself or the combo box's; none when the control
// takes no typing (a button, a read-only field).
QLineEdit* lineEditOf(fw::Control* control) {
    auto* box = qobject_cast<QComboBox*>(control->widget());
    QLineEdit* edit = box ? box->lineEdit() : qobject_cast<QLineEdit*>(control->widget());
    return edit && !edit->isReadOnly() ? edit : nullptr;
}

QString textOf(fw::Control* control) {
    if (auto* field = dynamic_cast<fw::TextField*>(control)) {
        return field->Text();
    }
    return dynamic_cast<fw::ComboBox&>(*control).Text();
}

// Empties the control and pastes text into it as a user does: Ctrl+V on the control. A control
// disabled at the moment is enabled for the paste, as the program enables it for the user.
void paste(fw::Control* control, const QString& text) {
    QLineEdit* edit = lineEditOf(control);
    ASSERT_NE(edit, nullptr) << control->Name().toStdString();
    const bool enabled = control->Enabled();
    control->setEnabled(true);
    edit->selectAll();
    edit->del();
    QApplication::clipboard()->setText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(control->widget(), &press);
    control->setEnabled(enabled);
}

// Pastes into every control that takes typing and checks it holds "a".
void pasteIntoEach(const QList<fw::Control*>& controls, const QString& text) {
    for (fw::Control* control : controls) {
        SCOPED_TRACE(control->window()->Title().toStdString() + " " +
                     control->Name().toStdString());
        paste(control, text);
        EXPECT_EQ(textOf(control), u"a"_s);
    }
}

QList<fw::Control*> typedControlsOf(fw::Window& window) {
    QList<fw::Control*> typed;
    for (fw::Control* control : window.controls()) {
        if (lineEditOf(control)) {
            typed << control;
        }
    }
    return typed;
}

using testsupport::GatedThread;

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        destroyWindows();
        FileTypes1::_Initialize();
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"categories", "effects", "groups", "process"}) {
            ASSERT_TRUE(QDir(dir.path()).mkpath(u"Skyloom/"_s + QLatin1String(sub)));
        }
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(dir.path()));
        M::categoryList.clear();
        M::noSettingUpdate = false;
        M::catUpdate.clear();
        M::MonitorCount = 2;
        M::supportedFormats = {u"jpg"_s};
        frmPreferences()->txtMetaDelimiter()->setText(u";"_s);
        frmPreferences()->chkUseXMP()->setValue(false);
        frmPreferences()->chkDisableDates()->setValue(false);
        categorypanel::attachHandlers(*frmSkyloom());
        mainpages::attachPages(*frmSkyloom());
    }
    void TearDown() override {
        destroyWindows();
        M::preferenceLocation = nullptr;
    }
    static void destroyWindows() {
        fw::SingleInstance<NewCategoryWindow>::destroy();
        fw::SingleInstance<NewGroupingWindow>::destroy();
        fw::SingleInstance<NewZivWindow>::destroy();
        fw::SingleInstance<CopyZivWindow>::destroy();
        fw::SingleInstance<MainWindow>::destroy();
        fw::SingleInstance<PreferencesWindow>::destroy();
        fw::SingleInstance<EffectsConfigWindow>::destroy();
        fw::SingleInstance<ScreensWindow>::destroy();
        fw::SingleInstance<AppExclusionsWindow>::destroy();
    }

    QString path(const QString& relative) const { return dir.path() + u"/Skyloom/"_s + relative; }
    void write(const QString& relative, const QByteArray& bytes) const {
        testsupport::writeFile(path(relative), bytes);
    }
    QByteArray read(const QString& relative) const {
        return fw::readWholeFile(fw::Path::fromCarried(path(relative)));
    }
    // The file's lines (each ended by LF, as the encoder writes them).
    QStringList lines(const QString& relative) const {
        if (!QFile::exists(path(relative))) {
            return {u"<missing>"_s};
        }
        QString text = QString::fromUtf8(read(relative));
        EXPECT_TRUE(text.isEmpty() || text.endsWith(u'\n'));
        text.chop(text.isEmpty() ? 0 : 1);
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }
    QStringList messageTexts() const { return messages.texts(); }
    static void select(fw::ListBox* list, const QString& name) {
        for (int row = 0; row < list->ListCount(); ++row) {
            if (list->Cell(row, 0) == name) {
                list->setListIndex(row);
                return;
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }

    QTemporaryDir dir;
    fw::MessageRecorder messages;
    GatedThread thread;

    class Windows : public categories::StoreWindows {
    public:
        explicit Windows(StoreTest& test) : test_(test) {}
        fw::Thread* categoryUpdateThread() const override { return &test_.thread; }

    private:
        StoreTest& test_;
    };
    categories::ScopedStoreWindows windows_{std::make_shared<Windows>(*this)};
};

class SingleLines : public StoreTest, public ::testing::WithParamInterface<Pasted> {};

// Every control that the settings table names as the source of a text line: the preferences,
// the main window, the screen sizes and the effects editor.
TEST_P(SingleLines, EverySettingsControlHoldsTheFirstLineAndTheSaveKeepsItsLines) {
    QList<fw::Control*> controls;
    QList<int> lineNumbers;
    for (const settingsfile::Row& row : settingsfile::table()) {
        fw::Control* control = row.source.control ? row.source.control() : nullptr;
        if (control && lineEditOf(control)) {
            controls << control;
            lineNumbers << row.line;
        }
    }
    // Every text line but the timer unit's button (44) and the last folder browsed (48): the
    // text fields and the combo boxes (lines 22, 36 to 39, 55 and 68).
    ASSERT_EQ(controls.size(), 37);
    for (const int comboLine : {22, 36, 37, 38, 39, 55, 68}) {
        EXPECT_TRUE(lineNumbers.contains(comboLine)) << comboLine;
    }
    pasteIntoEach(controls, GetParam().text);

    EXPECT_TRUE(M::saveSettings());
    EXPECT_EQ(messageTexts(), QStringList());
    const QStringList written = lines(u"settings.cfg"_s);
    ASSERT_EQ(written.size(), settingsfile::kLineCount);
    for (const int line : lineNumbers) {
        EXPECT_TRUE(written.at(line - 1).startsWith(u"a="_s)) << written.at(line - 1).toStdString();
    }
}

// The fields of the ZiV page, saved into the selected profile.
TEST_P(SingleLines, EveryZivFieldHoldsTheFirstLineAndTheProfileKeepsItsLines) {
    write(u"Corner.ziv"_s, "1\n100\n100\n300\n200\n\nTrue\n1\n255\n255\n0\n0\n0\n0\n");
    M::loadPips();
    MainWindow* w = frmSkyloom();
    select(w->lstPips(), u"Corner"_s);
    const QList<fw::Control*> fields = {w->spnZiVMonNum(),    w->spnPiPX(), w->spnPiPY(),
                                        w->spnPiPW(),         w->spnPiPH(), w->cboZiVCategory1(),
                                        w->spnZiVBorderSize()};
    pasteIntoEach(fields, GetParam().text);
    w->btnZivSave()->Push();
    EXPECT_EQ(messageTexts(), QStringList{u"ZiV profile saved."_s});
    EXPECT_EQ(lines(u"Corner.ziv"_s),
              (QStringList{u"a"_s, u"a"_s, u"a"_s, u"a"_s, u"a"_s, u"a"_s, u"True"_s, u"a"_s,
                           u"255"_s, u"255"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
}

// The category panel's text fields and combo boxes, each stored into its field of the record
// when it loses the focus (the 500px ones while their mode is chosen).
TEST_P(SingleLines, EveryCategoryFieldHoldsTheFirstLineAndTheListKeepsItsLines) {
    write(u"categories/categories.lst"_s,
          "Beach{}1{}0{}{}{}0{}\n"
          "Sky{}1{}0{}{}{}0{}{}{}{}{}0{}{}1{}Popular{}only{}Animals{}{}{}{}{}{}{}{}\n");
    M::LoadCategories();
    MainWindow* w = frmSkyloom();
    select(w->lstCategories(), u"Sky"_s);
    const struct {
        fw::Control* control;
        fw::RadioButton* mode; // chosen first; nullptr when the field needs none
        int field;
    } fields[] = {
        {w->txtFlickrTags(), nullptr, 11},
        {w->cbo500Category1(), w->rdoUseCategory(), 13},
        {w->cbo500Category(), w->rdoUseCategory(), 15},
        {w->txt500Photographer(), w->rdoUseUsername(), 15},
        {w->txt500Username(), w->rdoUseFavourites(), 15},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.control->Name().toStdString());
        if (f.mode) {
            f.mode->setValue(true);
        }
        paste(f.control, GetParam().text);
        EXPECT_EQ(textOf(f.control), u"a"_s);
        f.control->LostFocus();
        EXPECT_EQ(M::getCategorySetting(u"Sky"_s, f.field), u"a"_s);
        EXPECT_EQ(lines(u"categories/categories.lst"_s).size(), 2);
    }
    EXPECT_EQ(messageTexts(), QStringList());
}

// The dialogs that write a file: the new category's record, a new or copied ZiV profile and a
// new grouping, each made from every field of its window after the paste.
TEST_P(SingleLines, EveryDialogFieldHoldsTheFirstLineAndItsFileKeepsItsLines) {
    write(u"categories/categories.lst"_s, "General{}1{}0{}{}{}0{}\n");
    M::LoadCategories();

    NewCategoryWindow* category = frmNewCategory();
    pasteIntoEach(typedControlsOf(*category), GetParam().text);
    category->btnCreate()->Push();
    const QStringList records = lines(u"categories/categories.lst"_s);
    ASSERT_EQ(records.size(), 2);
    EXPECT_TRUE(records.at(1).startsWith(u"a{}1{}0{}{}"_s)) << records.at(1).toStdString();

    NewZivWindow* ziv = frmNewZiv();
    pasteIntoEach(typedControlsOf(*ziv), GetParam().text);
    ziv->PushButton1()->Push();
    EXPECT_EQ(lines(u"a.ziv"_s).size(), 11);

    ASSERT_TRUE(QFile::remove(path(u"a.ziv"_s)));
    CopyZivWindow* copy = frmCopyZiV();
    pasteIntoEach(typedControlsOf(*copy), GetParam().text);
    copy->PushButton1()->Push();
    EXPECT_EQ(lines(u"a.ziv"_s).size(), 14);

    NewGroupingWindow* grouping = frmNewGrouping();
    pasteIntoEach(typedControlsOf(*grouping), GetParam().text);
    grouping->PushButton1()->Push();
    EXPECT_EQ(lines(u"a.grp"_s), QStringList());
    EXPECT_EQ(messageTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(LineBreaks, SingleLines,
                         ::testing::Values(Pasted{"LF", u"a\nb"_s}, Pasted{"CR", u"a\rb"_s},
                                           Pasted{"CRLF", u"a\r\nb"_s}),
                         [](const ::testing::TestParamInfo<Pasted>& param) {
                             return std::string(param.param.name);
                         });

// Each writer of a stored file goes through the line encoder: a value that reaches it with a line
// break (code may set one where no user can paste it) is refused, the reason names the file and
// the line, and the file stays as it was.
TEST_F(StoreTest, EachStoredFileWriterRefusesALineBreakAndLeavesItsFileAsItWas) {
    write(u"categories/categories.lst"_s, "Beach{}1{}0{}{}{}0{}\n");
    M::LoadCategories();
    write(u"Corner.ziv"_s, "1\n100\n100\n300\n200\n\nTrue\n1\n255\n255\n0\n0\n0\n0\n");
    M::loadPips();
    MainWindow* w = frmSkyloom();
    const auto thrown = [](const std::function<void()>& write) {
        try {
            write();
        } catch (const fw::RuntimeException& e) {
            return e.Message();
        }
        return QString();
    };
    const auto told = [this](const std::function<void()>& write) {
        write();
        return messageTexts().isEmpty() ? QString() : messageTexts().last();
    };
    const struct {
        const char* file;
        const char* where; // the refused line, or "a line appended to"
        std::function<QString()> write;
    } writers[] = {
        {"settings.cfg", "line 59 of",
         [&] {
             frmPreferences()->txtMetaDelimiter()->setText(u";\n"_s);
             const QString reason = told([] { M::saveSettings(); });
             frmPreferences()->txtMetaDelimiter()->setText(u";"_s);
             return reason;
         }},
        {"categories/categories.lst", "line 2 of",
         [&] {
             M::categoryList = QStringList{u"Beach{}1"_s, u"Sky\r{}1"_s};
             return thrown([] { M::saveCategories(); });
         }},
        {"categories/categories.lst", "a line appended to",
         [&] {
             return thrown([] { M::appendRecord(u"Sea\n{}1"_s); });
         }},
        {"categories/cat_Beach.lst", "line 1 of",
         [&] {
             select(w->lstCategories(), u"Beach"_s);
             w->lstWallFiles()->DeleteAllRows();
             w->lstWallFiles()->AddRow(QStringList{u"/p/two\nlines.jpg"_s});
             return thrown([] { M::saveCategory(); });
         }},
        {"Corner.ziv", "line 6 of",
         [&] {
             select(w->lstPips(), u"Corner"_s);
             w->cboZiVCategory1()->setText(u"Wide\nTall"_s);
             return told([&] { w->btnZivSave()->Push(); });
         }},
        {"effects/Monitor 1.cfg", "of",
         [&] {
             frmEffectsConfig()->control<fw::TextField>(u"spnTileWide"_s)->setText(u"5\n6"_s);
             return thrown([] { M::saveEffects(1); });
         }},
        {"process/wallpaper.cfg", "line 2 of",
         [&] {
             return thrown([this] {
                 cycle::writeLinesOrThrow(fw::FolderItem::fromPath(fw::Path::fromCarried(
                                              path(u"process/wallpaper.cfg"_s))),
                                          {u"/p/a.jpg"_s, u"/p/two\nlines.jpg"_s});
             });
         }},
        {"mm-exclusions.cfg", "line 1 of",
         [&] {
             M::exclusions = u"two\nlines|other"_s;
             return told([] { M::saveExclusions(); });
         }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.file);
        const QString file = QString::fromLatin1(writer.file);
        const QByteArray before = file == u"categories/categories.lst"_s
                                      ? QByteArray("Beach{}1{}0{}{}{}0{}\n")
                                      : QByteArray("kept\n");
        write(file, before);
        const QString reason = writer.write();
        EXPECT_TRUE(reason.contains(u"A line break cannot be stored in "_s))
            << reason.toStdString();
        EXPECT_TRUE(reason.contains(QString::fromLatin1(writer.where) + u' ' + path(file)))
            << reason.toStdString();
        EXPECT_EQ(read(file), before);
    }
}

// Every list that takes a drop and feeds a store: a dropped text gives a row for each of its
// lines, whichever line ends it has, and the list's save holds those rows, one line each.
TEST_F(StoreTest, EveryListThatTakesADropGivesARowForEachLineAndSavesThem) {
    MainWindow* w = frmSkyloom();
    fw::ListBox* grouping = w->lstGroupings();
    fw::ListBox* pictures = w->lstGroupList();
    w->cboGroups()->setText(u"Trip"_s); // no file yet: the grouping is named and enabled
    const auto dropOn = [](fw::ListBox* list, const QString& text) {
        windowtest::dropText(list->tree()->viewport(), text);
    };
    const struct {
        const char* list;
        std::function<void(const QString&)> drop;
    } roads[] = {
        {"lstGroupings",
         [&](const QString& text) {
             dropOn(grouping, text);
         }},
        {"lstGroupList, then dragged into lstGroupings",
         [&](const QString& text) {
             dropOn(pictures, text);
             while (pictures->ListCount() > 0) {
                 fw::DragItem item;
                 ASSERT_TRUE(pictures->DragRow(0, item));
                 dropOn(grouping, item.text);
                 pictures->DragFinished(0, true);
             }
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.list);
        grouping->DeleteAllRows();
        QFile::remove(path(u"Trip.grp"_s));
        const qsizetype toldBefore = messageTexts().size();
        road.drop(u"/p/a.jpg\n/p/b.jpg"_s);
        road.drop(u"/p/c.jpg\r\n"_s);
        road.drop(u"/p/d.jpg\r"_s);
        ASSERT_EQ(grouping->ListCount(), 4);
        for (int row = 0; row < grouping->ListCount(); ++row) {
            EXPECT_FALSE(fw::holdsLineBreak(grouping->Cell(row, 0))) << row;
            EXPECT_FALSE(fw::holdsLineBreak(grouping->Cell(row, 1))) << row;
        }
        EXPECT_EQ(grouping->Cell(3, 1), u"d.jpg"_s);
        w->btnGroupSave()->Push();
        EXPECT_EQ(messageTexts().mid(toldBefore), QStringList{u"Grouping saved."_s});
        EXPECT_EQ(read(u"Trip.grp"_s), QByteArray("/p/a.jpg\n/p/b.jpg\n/p/c.jpg\n/p/d.jpg\n"));
    }
}

// The category's picture list takes dropped files, not text: a dropped picture whose name holds a
// line break is left out, and the pictures dropped with it are listed and stored.
TEST_F(StoreTest, APictureDroppedWithALineBreakInItsNameIsLeftOutOfTheCategory) {
    write(u"categories/categories.lst"_s, "Beach{}1{}0{}{}{}0{}\n");
    M::LoadCategories();
    MainWindow* w = frmSkyloom();
    select(w->lstCategories(), u"Beach"_s);
    QList<QUrl> urls;
    for (const QString& name : {u"a.jpg"_s, u"two\nlines.jpg"_s, u"cr\r.jpg"_s, u"b.jpg"_s}) {
        const QString picture = dir.path() + u"/pics/"_s + name;
        testsupport::writeFile(picture, "jpeg bytes");
        urls << QUrl::fromLocalFile(picture);
    }
    QMimeData mime;
    mime.setUrls(urls);
    QWidget* viewport = w->lstWallFiles()->tree()->viewport();
    QDragEnterEvent enter(viewport->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(viewport->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);

    const QStringList stored = lines(u"categories/cat_Beach.lst"_s);
    ASSERT_EQ(stored.size(), 2) << stored.join(u'|').toStdString();
    EXPECT_TRUE(stored.at(0).startsWith(dir.path() + u"/pics/a.jpg"_s));
    EXPECT_TRUE(stored.at(1).startsWith(dir.path() + u"/pics/b.jpg"_s));
    ASSERT_EQ(w->lstWallFiles()->ListCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_FALSE(fw::holdsLineBreak(w->lstWallFiles()->Cell(row, 0)));
    }
}

// A row that code put in a list with a line break cannot be stored, and it does not stop the
// rest: the save leaves it out of the list and the file, says so once, and the next save is
// silent.
TEST_F(StoreTest, ARowThatCannotBeStoredIsToldOnceAndTheRestOfTheListIsSaved) {
    MainWindow* w = frmSkyloom();
    w->cboGroups()->setText(u"Trip"_s);
    const struct {
        const char* file;
        fw::ListBox* list;
        std::function<void()> save;
    } lists[] = {
        {"appExclusions.cfg", frmAppExclusions()->lstAppExclusions(),
         [] {
             M::saveAppExclusions();
         }},
        {"Trip.grp", w->lstGroupings(),
         [w] {
             w->btnGroupSave()->Push();
         }},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.file);
        const qsizetype toldBefore = messageTexts().size();
        list.list->DeleteAllRows();
        list.list->AddRow(u"/p/first.jpg"_s);
        list.list->AddRow(u"/p/two\nlines.jpg"_s);
        list.list->AddRow(u"/p/cr\r.jpg"_s);
        list.list->AddRow(u"/p/last.jpg"_s);
        const auto toldWhy = [&] {
            return messageTexts().mid(toldBefore).filter(u"line break"_s);
        };
        list.save();
        ASSERT_EQ(toldWhy().size(), 1);
        EXPECT_TRUE(toldWhy().first().endsWith(u"\n\n/p/two\nlines.jpg\n\n/p/cr\r.jpg"_s))
            << toldWhy().first().toStdString();
        EXPECT_EQ(read(QString::fromLatin1(list.file)), QByteArray("/p/first.jpg\n/p/last.jpg\n"));
        list.save();
        EXPECT_EQ(toldWhy().size(), 1);
        EXPECT_EQ(read(QString::fromLatin1(list.file)), QByteArray("/p/first.jpg\n/p/last.jpg\n"));
        EXPECT_EQ(list.list->ListCount(), 2);
    }
}

} // namespace
