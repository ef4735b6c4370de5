// The message window: its frame and controls, issues appended as lines ended by a line feed,
// Close emptying and hiding it, and where it first opens.
#include "main/ui/dialogs/messagewindow.h"
#include "platform/core/bytetext.h"
#include "tests/main/ui/windowtestkit.h"
#include "tests/support/printers.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using skyloom::frmMessage;
using skyloom::MessageWindow;

namespace {

class MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override { fw::SingleInstance<MessageWindow>::destroy(); }
    void TearDown() override { fw::SingleInstance<MessageWindow>::destroy(); }
};

TEST_F(MessageWindowTest, AHiddenFixedWindowWithoutACloseBox) {
    MessageWindow* w = frmMessage();
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->Title(), u"Skyloom - Message"_s);
    EXPECT_EQ(w->Width(), 452);
    EXPECT_EQ(w->Height(), 256);
    EXPECT_FALSE(w->Resizeable());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(w->defaultButton(), nullptr);
    EXPECT_EQ(w->cancelButton(), nullptr);
    const struct {
        const char* name;
        QRect box;
    } table[] = {{"GroupBox1", {20, 14, 412, 87}},
                 {"Label1", {31, 37, 390, 49}},
                 {"txtMessages", {20, 121, 412, 81}},
                 {"PushButton1", {178, 219, 96, 22}}};
    for (const auto& row : table) {
        const fw::Control* c = w->findControl(QString::fromLatin1(row.name));
        ASSERT_NE(c, nullptr) << row.name;
        EXPECT_EQ(windowtest::onScreenBox(c), row.box) << row.name;
    }
    EXPECT_EQ(w->Label1()->Parent(), w->GroupBox1());
    EXPECT_EQ(w->PushButton1()->Caption(), u"Close"_s);
    EXPECT_TRUE(w->txtMessages()->Text().isEmpty());
    EXPECT_FALSE(w->txtMessages()->ReadOnly());
    auto* area = qobject_cast<QAbstractScrollArea*>(w->txtMessages()->widget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(MessageWindowTest, IssuesAreLinesAndCloseEmptiesAndHides) {
    MessageWindow* w = frmMessage();
    w->appendIssue(u"Monitor 2 has no picture"_s);
    w->appendIssue(u"Category Trips is empty"_s);
    // A path whose bytes are not UTF-8 reads in its display form.
    w->appendIssue(u"Cannot find picture: "_s + fw::textFromBytes("/p/caf\xE9.jpg"));
    EXPECT_EQ(w->txtMessages()->Text(), u"Monitor 2 has no picture\nCategory Trips is empty\n"
                                        u"Cannot find picture: /p/caf\u00e9.jpg\n"_s);
    EXPECT_FALSE(w->Visible()); // appending never shows it

    w->Show();
    w->txtMessages()->AppendText(u"typed by the user"_s);
    w->PushButton1()->Push();
    EXPECT_FALSE(w->Visible());
    EXPECT_TRUE(w->txtMessages()->Text().isEmpty());
    w->appendIssue(u"next"_s);
    EXPECT_EQ(w->txtMessages()->Text(), u"next\n"_s); // a fresh text
}

TEST_F(MessageWindowTest, FirstOpensCentredOverTheWindowInFront) {
    fw::Window front(300, 200, u"front"_s);
    front.setLeft(100); // far enough in for the message window to fit around its centre
    front.setTop(100);
    front.show();
    front.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &front);
    MessageWindow* w = frmMessage();
    w->Show();
    QApplication::processEvents();
    // Frame margins are known only once a window is on screen: a few pixels either way.
    const QPoint offset = w->geometry().center() - front.geometry().center();
    EXPECT_LE(offset.manhattanLength(), 8) << offset.x() << ", " << offset.y();
    EXPECT_GT(
        (w->geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center())
            .manhattanLength(),
        100); // not the screen's centre

    // Hidden and shown again it stays where it was.
    const QPoint placed = w->pos();
    w->Hide();
    front.move(front.pos() + QPoint(50, 50));
    w->Show();
    EXPECT_EQ(w->pos(), placed);
}

} // namespace
