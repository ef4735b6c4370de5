// Files dragged onto the main window's picture list, which accepts the picture file types: only
// drags that carry one of the six picture types are taken, and the drop hands on those files alone.
#include "main/ui/dialogs/formats/filetypes1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/ui/listbox.h"
#include "tests/support/printers.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PictureDrop : public ::testing::Test {
protected:
    void SetUp() override {
        skyloom::FileTypes1::_Initialize();
        list->DropObject = [this](const fw::DragItem& item, int) {
            dropped << item.files;
        };
    }
    // Whether the list takes a drag of these files, and drops them when it does.
    bool drag(const QStringList& files) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& file : files) {
            urls << QUrl::fromLocalFile(file);
        }
        mime.setUrls(urls);
        QWidget* target = list->tree()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return true;
    }

    void TearDown() override { fw::SingleInstance<skyloom::MainWindow>::destroy(); }

    fw::ListBox* list = skyloom::frmSkyloom()->lstWallFiles();
    QStringList dropped;
};

TEST_F(PictureDrop, OnlyThePictureTypesAreTaken) {
    for (const QString& ext :
         {u"bmp"_s, u"png"_s, u"jpg"_s, u"jpeg"_s, u"tif"_s, u"tiff"_s, u"JPG"_s}) {
        dropped.clear();
        const QString file = u"/pics/a."_s + ext;
        EXPECT_TRUE(drag({file})) << ext.toStdString();
        EXPECT_EQ(dropped, QStringList({file}));
    }
    dropped.clear();
    EXPECT_FALSE(drag({u"/pics/a.gif"_s}));
    EXPECT_FALSE(drag({u"/pics/notes.txt"_s, u"/pics/jpg"_s, u"/pics/a.jpg.gz"_s}));
    EXPECT_TRUE(dropped.isEmpty());

    // A mixed drag is taken with its pictures only.
    EXPECT_TRUE(drag({u"/pics/a.gif"_s, u"/pics/b.png"_s}));
    EXPECT_EQ(dropped, QStringList({u"/pics/b.png"_s}));

    // An empty list of types takes no files.
    list->setAcceptFileDrop(QString());
    dropped.clear();
    EXPECT_FALSE(drag({u"/pics/b.png"_s}));
    EXPECT_TRUE(dropped.isEmpty());
}

} // namespace
