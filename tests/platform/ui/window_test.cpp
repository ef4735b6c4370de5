// Windows: geometry in window coordinates, containers, locks, names, single instances, closing.
#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/dialogowner.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/placement.h"
#include "platform/ui/window.h"
#include "tests/support/waits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Measures where the widget really lies, by way of its Qt parents, so it can be compared with the
// box that the control reports about itself.
QPoint inWindow(const fw::Control* c) {
    return c->widget()->mapTo(c->window()->content(), QPoint(0, 0));
}

// A control inside a group box on page 1 of a tab panel inside a group box.
class Nested : public fw::Window {
    FW_CONTROL(fw::GroupBox, grpOuter)
    FW_CONTROL(fw::TabPanel, TabPanel1)
    FW_CONTROL(fw::GroupBox, grpInner)
    FW_CONTROL(fw::CheckBox, chkDeep)
    FW_CONTROL(fw::Label, lblPageZero)
public:
    // The order matters: each container is passed as a parent to the ones made after it, and the
    // tab panel gets its pages before a control names one. The box on page 1 and the label on page
    // 0 share a corner, which does no harm as their pages are not shown together.
    Nested() : Window(400, 300) {
        make_grpOuter({10, 10, 380, 280})->setCaption(QStringLiteral("Outer"));
        make_TabPanel1({20, 30, 360, 250}, grpOuter())
            ->setPages({QStringLiteral("General"), QStringLiteral("Categories")});
        make_grpInner({40, 70, 300, 150}, {TabPanel1(), 1});
        make_chkDeep({60, 100, 100, 20}, grpInner());
        make_lblPageZero({40, 70, 100, 20}, {TabPanel1(), 0});
    }
};

TEST(WindowGeometry, BoxesAreWindowCoordinatesThroughNestedContainers) {
    Nested w;
    // Three containers lie around the check box, yet its place in the window is the very box it
    // was made with, not that box added to its parents' corners.
    EXPECT_EQ(inWindow(w.chkDeep()), QPoint(60, 100));
    EXPECT_EQ(inWindow(w.grpInner()), QPoint(40, 70));
    EXPECT_EQ(w.chkDeep()->Left(), 60);
    EXPECT_EQ(w.chkDeep()->Top(), 100);
    EXPECT_EQ(w.chkDeep()->Width(), 100);
    EXPECT_EQ(w.chkDeep()->Height(), 20);

    // Moving a container moves everything inside it by the same offset.
    w.grpOuter()->setLeft(15);
    // The outer box went from (10, 10) to (15, 22), that is 5 right and 12 down, so (60, 100)
    // becomes (65, 112).
    w.grpOuter()->setTop(22);
    EXPECT_EQ(inWindow(w.chkDeep()), QPoint(65, 112));
    EXPECT_EQ(w.chkDeep()->Left(), 65);

    // Setting a child's position is in window coordinates too.
    w.chkDeep()->setBox({70, 130, 90, 18});
    EXPECT_EQ(inWindow(w.chkDeep()), QPoint(70, 130));
    EXPECT_EQ(w.chkDeep()->Width(), 90);
}

TEST(WindowGeometry, ControlsOutsideTheContentAreaKeepTheirBoxes) {
    fw::Window w(656, 535);
    // Lies to the right of the 656 wide window and partly above it. Such boxes are neither clipped
    // nor moved, and a child placed inside one keeps its own box too.
    auto* rect = w.add<fw::Rectangle>(QStringLiteral("Rectangle1"), {986, -42, 230, 58});
    auto* label = w.add<fw::Label>(QStringLiteral("txtZivSize"), {1100, -22, 109, 19}, rect);
    EXPECT_EQ(label->Left(), 1100);
    EXPECT_EQ(label->Top(), -22);
    label->setText(QStringLiteral("300x200"));
    EXPECT_EQ(label->Text(), QStringLiteral("300x200"));
}

TEST(WindowGeometry, AMovedStripTakesItsChildren) {
    fw::Window w(656, 535);
    // Starts to the right of the visible area, as a strip that waits to be moved in.
    auto* strip = w.add<fw::Rectangle>(QStringLiteral("rctCatUpdater"), {680, 494, 647, 42});
    auto* cancel =
        w.add<fw::PushButton>(QStringLiteral("chkCategoryEnabled1"), {1207, 503, 111, 22}, strip);
    auto* title = w.add<fw::Label>(QStringLiteral("lblUpdateTitle"), {691, 506, 234, 17}, strip);
    strip->setVisible(false);
    // The window itself is not shown, so isVisible would be false in any case; isVisibleTo leaves
    // the window's own state out. The hidden strip hides its child, whose own flag stays true.
    EXPECT_FALSE(cancel->widget()->isVisibleTo(&w));
    EXPECT_TRUE(cancel->Visible());
    // From 680 to 4 is a shift of 676 to the left, which takes the button from 1207 to 531 and the
    // title from 691 to 15.
    strip->setLeft(4);
    strip->setVisible(true);
    EXPECT_EQ(cancel->Left(), 531);
    EXPECT_EQ(title->Left(), 15);
    EXPECT_TRUE(cancel->widget()->isVisibleTo(&w));
}

TEST(WindowGeometry, LockedBottomControlsFollowTheHeight) {
    fw::Window w(656, 535);
    auto* button = w.add<fw::PushButton>(QStringLiteral("btnQuit"), {604, 495, 47, 29});
    // Locked to the bottom alone, a control keeps its size and moves with the lower edge. The
    // stretch label below keeps its top lock as well, so it grows instead.
    button->LockTop = false;
    button->LockBottom = true;
    auto* status = w.add<fw::Label>(QStringLiteral("lblAction"), {64, 455, 528, 17});
    auto* stretch = w.add<fw::Label>(QStringLiteral("lblStretch"), {0, 0, 100, 100});
    stretch->LockBottom = true;
    stretch->LockRight = true;

    // The height grows by 47: the button goes from 495 to 542 and the stretch label from 100 to
    // 147, while the status label, which has no bottom lock, stays.
    w.setHeight(582);
    EXPECT_EQ(w.Height(), 582);
    EXPECT_EQ(button->Top(), 542);
    EXPECT_EQ(status->Top(), 455);
    EXPECT_EQ(stretch->Height(), 147);
    // 44 wider makes the stretch label 144 wide. The button has no right lock and keeps its left
    // edge.
    w.setWidth(700);
    EXPECT_EQ(stretch->Width(), 144);
    EXPECT_EQ(button->Left(), 604);
    // Back at the first height the button is at its first place again, so resizing leaves no drift
    // behind.
    w.setHeight(535);
    EXPECT_EQ(button->Top(), 495);
}

TEST(WindowVisibility, AControlShowsOnlyOnItsPageAndInAShownParent) {
    Nested w;
    w.Show();
    ASSERT_EQ(w.TabPanel1()->Value(), 0);
    EXPECT_TRUE(w.lblPageZero()->widget()->isVisible());
    EXPECT_FALSE(w.chkDeep()->widget()->isVisible());
    EXPECT_TRUE(w.chkDeep()->Visible()); // its own flag

    w.TabPanel1()->setValue(1);
    EXPECT_TRUE(w.chkDeep()->widget()->isVisible());
    EXPECT_FALSE(w.lblPageZero()->widget()->isVisible());

    // Visible() is the control's own flag and survives a hidden parent. Whether the widget shows
    // depends on that flag, on its page and on each container around it.
    w.grpInner()->setVisible(false);
    EXPECT_FALSE(w.chkDeep()->widget()->isVisible());
    EXPECT_TRUE(w.chkDeep()->Visible());
    // With the outer box hidden, showing the inner one changes its flag alone. The check box
    // appears only when the outer box is shown again.
    w.grpOuter()->setVisible(false);
    w.grpInner()->setVisible(true);
    EXPECT_FALSE(w.chkDeep()->widget()->isVisible());
    w.grpOuter()->setVisible(true);
    EXPECT_TRUE(w.chkDeep()->widget()->isVisible());

    // Hidden, then shown by code while its page is not current: it waits for its page.
    w.TabPanel1()->setValue(0);
    w.chkDeep()->setVisible(false);
    w.chkDeep()->setVisible(true);
    EXPECT_FALSE(w.chkDeep()->widget()->isVisible());
    w.Hide();
}

TEST(WindowVisibility, TabPanelChangeRunsOncePerPageChange) {
    Nested w;
    int changes = 0;
    w.TabPanel1()->Change = [&] {
        ++changes;
    };
    w.TabPanel1()->setValue(1);
    // The page is current already, so Change does not run a second time.
    w.TabPanel1()->setValue(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(w.TabPanel1()->Value(), 1);
    // There are two pages, 0 and 1. A refused value leaves the current page alone and runs no
    // Change, as the unchanged count shows.
    EXPECT_THROW(w.TabPanel1()->setValue(2), fw::OutOfBoundsException);
    EXPECT_THROW(w.TabPanel1()->setValue(-1), fw::OutOfBoundsException);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(w.TabPanel1()->Caption(1), QStringLiteral("Categories"));
    // A control cannot go on a page that does not exist, nor into a control that holds none.
    EXPECT_THROW(w.add<fw::Label>(QStringLiteral("x"), {0, 0, 1, 1}, {w.TabPanel1(), 5}),
                 fw::OutOfBoundsException);
    EXPECT_THROW(w.add<fw::Label>(QStringLiteral("y"), {0, 0, 1, 1}, w.chkDeep()),
                 fw::TypeMismatchException);
}

TEST(WindowStacking, LaterControlsLieInFront) {
    fw::Window w(200, 200);
    auto* back = w.add<fw::Label>(QStringLiteral("back"), {10, 10, 100, 100});
    auto* front = w.add<fw::Label>(QStringLiteral("front"), {50, 50, 100, 100});
    // The labels overlap from (50, 50) to (110, 110), so this point lies in both and the later one
    // is hit; the next point lies in the first label alone.
    EXPECT_EQ(w.content()->childAt(60, 60), front->widget());
    EXPECT_EQ(w.content()->childAt(20, 20), back->widget());
}

TEST(WindowNames, ControlsAreFoundByNameAndKind) {
    fw::Window w(200, 200);
    auto* button = w.add<fw::PushButton>(QStringLiteral("chkCategoryEnabled"), {0, 0, 50, 20});
    EXPECT_EQ(w.control<fw::PushButton>(QStringLiteral("chkCategoryEnabled")), button);
    EXPECT_EQ(w.control<fw::Control>(QStringLiteral("chkCategoryEnabled")), button);
    // A name in use with another kind and a name not in use give different exceptions, so a caller
    // can tell the two apart.
    EXPECT_THROW(w.control<fw::CheckBox>(QStringLiteral("chkCategoryEnabled")),
                 fw::TypeMismatchException);
    EXPECT_THROW(w.control<fw::CheckBox>(QStringLiteral("nothing")), fw::NilObjectException);
    // Names are unique across kinds: a label cannot take the name of a button.
    EXPECT_THROW(w.add<fw::Label>(QStringLiteral("chkCategoryEnabled"), {0, 0, 1, 1}),
                 fw::RuntimeException);

    // Members of a control array share a name and are told apart by their index. The indexes may
    // have gaps, here 1 and 11.
    auto* one = w.addMember<fw::Canvas>(QStringLiteral("MonitorEffects"), 1, {0, 0, 10, 10});
    auto* eleven = w.addMember<fw::Canvas>(QStringLiteral("MonitorEffects"), 11, {0, 0, 10, 10});
    EXPECT_EQ(w.control<fw::Canvas>(QStringLiteral("MonitorEffects"), 1), one);
    EXPECT_EQ(w.control<fw::Canvas>(QStringLiteral("MonitorEffects"), 11), eleven);
    EXPECT_EQ(eleven->Index(), 11);
    EXPECT_THROW(w.control<fw::Canvas>(QStringLiteral("MonitorEffects"), 12),
                 fw::NilObjectException);
    // The button and two canvases; the refused label was not left behind in the window.
    EXPECT_EQ(w.ControlCount(), 3);
}

// ---- single instances

struct Counts {
    int built = 0;
    int opened = 0;
    int closed = 0;
    QStringList order;
};
// Kept outside the window so that the numbers survive its deletion and add up over several
// instances. The fixture sets them back before each test.
Counts counts;

// A window that reports its own life into counts: built, opened, closed, and the order in which
// handlers ran. The tests drive it through SingleInstance, so a second construction or opening
// shows up as a number that is too high.
class frmProbe : public fw::Window {
    FW_CONTROL(fw::Canvas, imgPreview)
    FW_CONTROL(fw::CheckBox, chkStartMin)
    FW_CONTROL_ARRAY(fw::Label, Slot)
public:
    frmProbe() : Window(300, 200, QStringLiteral("Probe")) {
        ++counts.built;
        make_imgPreview({0, 0, 100, 100});
        make_chkStartMin({0, 110, 100, 20})->setValue(true); // no handler bound yet
        make_Slot(1, {110, 0, 50, 20});
        make_Slot(2, {110, 30, 50, 20});
        // Bound after the value was set, so a toggle while building leaves no entry in the order.
        // Later toggles do, as long as the window is not closed.
        chkStartMin()->Action = [] {
            counts.order << QStringLiteral("chkStartMin_Action");
        };
        imgPreview()->Open = [] {
            counts.order << QStringLiteral("imgPreview_Open");
        };
        Slot(2)->Open = [] {
            counts.order << QStringLiteral("Slot2_Open");
        };
    }
    // Defined further down because it calls probe(), which can be declared only after this class.
    void Event_Open() override;
    void Event_Close() override { ++counts.closed; }
    // Returning true stops the close. While the program runs the window hides and stays; at quit
    // it lets the close go ahead.
    bool Event_CancelClose(bool appQuitting) override {
        if (!appQuitting) {
            Hide();
        }
        return !appQuitting;
    }
};

// Builds and opens the window when there is none, and otherwise hands back the one there is.
frmProbe* probe() {
    return fw::SingleInstance<frmProbe>::get();
}

void frmProbe::Event_Open() {
    ++counts.opened;
    counts.order << QStringLiteral("Event_Open");
    // Asking again from inside the opening must not build a second window, nor open this one
    // twice.
    EXPECT_EQ(probe(), this); // the accessor finds the instance while it opens
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { counts = {}; }
    // Deleting a closed window is put off to the event loop, which does not run between tests.
    // Delivering the pending deletions here keeps a window of one test from living on into the
    // next.
    void TearDown() override {
        fw::SingleInstance<frmProbe>::destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(SingleInstanceTest, BuildsOnceOpensOnceAndRebuildsAfterClose) {
    EXPECT_FALSE(fw::SingleInstance<frmProbe>::exists());
    frmProbe* first = probe();
    EXPECT_EQ(probe(), first);
    EXPECT_EQ(counts.built, 1);
    EXPECT_EQ(counts.opened, 1);
    EXPECT_FALSE(first->Visible()); // built hidden, and asking never shows it
    // The controls open before the window does, in the order they were made. The check box toggled
    // in the constructor is missing here, since it had no handler yet.
    EXPECT_EQ(counts.order,
              (QStringList{QStringLiteral("imgPreview_Open"), QStringLiteral("Slot2_Open"),
                           QStringLiteral("Event_Open")}));
    EXPECT_TRUE(first->chkStartMin()->Value());
    EXPECT_EQ(first->Slot(1)->Top(), 0);
    EXPECT_THROW(first->Slot(3), fw::NilObjectException);

    // Turns null when the window is deleted, which lets the test ask about it without touching
    // freed memory.
    QPointer<frmProbe> old(first);
    first->Close();
    EXPECT_EQ(counts.closed, 1);
    EXPECT_FALSE(fw::SingleInstance<frmProbe>::exists());
    frmProbe* second = probe();
    // The first window is closed but not deleted yet, so the second cannot have been given the
    // same address.
    EXPECT_NE(second, first);
    EXPECT_EQ(counts.built, 2);
    EXPECT_EQ(counts.opened, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull()); // the closed window is gone once the event loop ran
    // Deleting the old window must not clear the entry of the new one.
    EXPECT_EQ(probe(), second);

    // Closed as at quit, it stays the instance, values and all, for as long as it exists.
    second->chkStartMin()->setValue(false);
    QPointer<frmProbe> quitting(second);
    // At quit the window does not object, so the request succeeds. From then on exists() says no,
    // while get() still hands back the same window until it is deleted.
    EXPECT_TRUE(second->requestClose(true));
    EXPECT_FALSE(fw::SingleInstance<frmProbe>::exists());
    EXPECT_EQ(probe(), second);
    EXPECT_FALSE(probe()->chkStartMin()->Value());
    EXPECT_EQ(counts.built, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(quitting.isNull());
    EXPECT_NE(probe(), nullptr); // once gone, asking builds one anew
    EXPECT_EQ(counts.built, 3);
}

TEST_F(SingleInstanceTest, TheCloseBoxHidesWhileTheProgramRuns) {
    frmProbe* w = probe();
    w->Show();
    ASSERT_TRUE(w->Visible());
    w->close(); // what the close box does
    EXPECT_FALSE(w->Visible());
    EXPECT_FALSE(w->isClosed());
    // The window refused the close and hid instead, so its closing event has not run and it is
    // still the instance.
    EXPECT_EQ(counts.closed, 0);
    EXPECT_EQ(probe(), w);
    EXPECT_EQ(counts.built, 1);

    EXPECT_FALSE(w->requestClose(false));
    // With quitting set the window lets go, and Event_Close runs for the first time.
    EXPECT_TRUE(fw::Window::closeAll(true));
    EXPECT_TRUE(w->isClosed());
    EXPECT_EQ(counts.closed, 1);
}

TEST_F(SingleInstanceTest, CloseFromCodeDoesNotAsk) {
    frmProbe* w = probe();
    // Close goes past Event_CancelClose, which would have refused here and only hidden the window.
    w->Close();
    EXPECT_TRUE(w->isClosed());
    EXPECT_EQ(counts.closed, 1);
    w->chkStartMin()->setValue(false); // handlers are off once closed
    EXPECT_TRUE(counts.order.filter(QStringLiteral("chkStartMin")).isEmpty());
}

// ---- window events

class EventWindow : public fw::Window {
public:
    EventWindow() : Window(200, 100) {}
    QList<QPoint> moves;
    void Event_MouseMove(int x, int y) override { moves << QPoint(x, y); }
};

TEST(WindowEvents, MouseMoveOverTheContentReportsContentCoordinates) {
    EventWindow w;
    // Sent to the content widget and not to the window, so the handler gets the position as the
    // content sees it.
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 34), QPointF(12, 34), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.content(), &move);
    EXPECT_EQ(w.moves, (QList<QPoint>{QPoint(12, 34)}));
}

TEST(WindowEvents, ReturnAndEscapePressTheDefaultAndCancelButtons) {
    fw::Window w(200, 100);
    auto* ok = w.add<fw::PushButton>(QStringLiteral("btnOK"), {0, 0, 50, 20});
    auto* cancel = w.add<fw::PushButton>(QStringLiteral("btnCancel"), {60, 0, 50, 20});
    int oks = 0;
    int cancels = 0;
    ok->Action = [&] {
        ++oks;
    };
    cancel->Action = [&] {
        ++cancels;
    };
    ok->setDefault(true);
    cancel->setCancel(true);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The keys go to the window itself, with neither button focused, so it is the window that has
    // to find the button marked as default or cancel.
    QCoreApplication::sendEvent(&w, &enter);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &escape);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 1);
    // A disabled default button is not pressed, so the count stays at one.
    ok->setEnabled(false);
    QCoreApplication::sendEvent(&w, &enter);
    EXPECT_EQ(oks, 1);
}

TEST(WindowFrame, TitleSizeAndModalWithoutADisplay) {
    fw::Window w(604, 504, QStringLiteral("Skyloom Preferences"));
    EXPECT_EQ(w.Title(), QStringLiteral("Skyloom Preferences"));
    EXPECT_EQ(w.Width(), 604);
    EXPECT_EQ(w.Height(), 504);
    EXPECT_FALSE(w.Resizeable());
    EXPECT_EQ(w.minimumSize(), w.maximumSize()); // the user cannot resize it
    EXPECT_FALSE(w.Visible());
    w.ShowModal(); // no display, no sink: returns at once
    auto sink = std::make_shared<fw::RecordingDialogSink>();
    fw::setDialogSink(sink);
    // With a sink installed the modal showing is logged by title and still returns without
    // waiting.
    w.ShowModal();
    // This test has no fixture to clear the sink, so it does so itself. The local pointer keeps
    // the log readable afterwards.
    fw::setDialogSink(nullptr);
    EXPECT_EQ(sink->log, QStringList{QStringLiteral("ShowModal: Skyloom Preferences")});
}

} // namespace

namespace {

TEST(WindowFrame, CentredOnTheMainScreenUnlessPlacedByCode) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    fw::Window centred(200, 100);
    centred.Show();
    // The two centres may be off by a pixel each way, because the centre of an even size is
    // rounded.
    EXPECT_LE((centred.frameGeometry().center() - area.center()).manhattanLength(), 2);
    centred.Hide();

    fw::Window placed(200, 100);
    // Setting a position before Show marks the window as placed, and Show then leaves out the
    // centring.
    placed.setLeft(30);
    placed.setTop(40);
    placed.Show();
    EXPECT_EQ(placed.Left(), 30);
    EXPECT_EQ(placed.Top(), 40);
    placed.Hide();
}

} // namespace

// ---- closing while a handler waits

namespace {

// Sends a press and a release to the middle of the widget. Both are delivered before this returns,
// so counts can be read right after it. The release names no button as held, since the left one is
// up by then.
void clickWidget(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(widget, &release);
}

} // namespace

// A window closed while its handler waits is hidden at once, ends the handler's wait, and is
// deleted only once the handler is done and the outermost loop runs again.
TEST(WindowClosing, AWindowClosedDuringItsHandlersWaitOutlivesTheHandler) {
    // Made with new, because a closed window is deleted through the event loop; a local one would
    // be destroyed twice.
    auto* w = new fw::Window(120, 80);
    w->Show();
    QPointer<fw::Window> alive(w);
    QEventLoop top;
    // The timer's function plays the part of the handler: it runs inside the loop top, and its own
    // waits run further loops within that.
    QTimer::singleShot(0, [&] {
        {
            fw::WindowWait busy(w, fw::WindowWait::Input::Open);
            QTimer::singleShot(20, [&] { w->Close(); });
            QElapsedTimer clock;
            clock.start();
            fw::Thread::Sleep(5000); // ends when the window closes
            // Far below the 5000 asked for and far above the 20 after which the window closes, so
            // a slow machine does not upset the check.
            EXPECT_LT(clock.elapsed(), 2000);
            EXPECT_TRUE(busy.ended());
            EXPECT_FALSE(w->Visible());
        }
        // Still inside the handler, which waits with events running: the deletion delivered
        // meanwhile is put off, and the window stays.
        fw::Waiter delivered;
        QTimer::singleShot(0, [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delivered.wake();
        });
        // True means the wait was ended by wake, so the pending deletions have been delivered by
        // the time the pointer is checked.
        EXPECT_TRUE(delivered.wait(5000));
        EXPECT_FALSE(alive.isNull());
        top.quit();
    });
    top.exec();
    // The handler has returned and the loop has ended, so the deletion may now go through. It is
    // delivered again in each round until the pointer turns null.
    EXPECT_TRUE(testsupport::runUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return alive.isNull();
        },
        2000));
}

// While a handler waits with the window's input blocked, clicks on that window are lost and
// clicks on other windows are taken.
TEST(WindowClosing, ABlockedWaitTakesNoClicksOnItsWindowOnly) {
    fw::Window busyWindow(120, 80);
    fw::Window other(120, 80);
    auto* blocked = busyWindow.add<fw::PushButton>(QStringLiteral("btnBlocked"), {5, 5, 60, 22});
    auto* free = other.add<fw::PushButton>(QStringLiteral("btnFree"), {5, 5, 60, 22});
    int blockedPresses = 0;
    int freePresses = 0;
    fw::Waiter freeClicked;
    blocked->Action = [&] {
        ++blockedPresses;
    };
    free->Action = [&] {
        ++freePresses;
        freeClicked.wake();
    };
    busyWindow.Show();
    other.Show();
    {
        fw::WindowWait busy(&busyWindow, fw::WindowWait::Input::Blocked);
        QTimer::singleShot(10, [&] {
            // The blocked button is clicked first. By the time the free one ends the wait, a press
            // that got through would already have been counted.
            clickWidget(blocked->widget());
            clickWidget(free->widget());
        });
        // The wait under test: until the free window has had its click.
        EXPECT_TRUE(freeClicked.wait(1000));
        // The window was not closed, so waking the waiter does not count as an end of the window's
        // wait.
        EXPECT_FALSE(busy.ended());
    }
    EXPECT_EQ(blockedPresses, 0);
    EXPECT_EQ(freePresses, 1);
    // The blocking ends with the scope of busy, so the same click now gets through.
    clickWidget(blocked->widget()); // the wait is over
    EXPECT_EQ(blockedPresses, 1);
}

// The Close button that a blocked wait names takes clicks still, and its closing the window ends
// the wait as the close box does; the window's other controls stay deaf meanwhile.
TEST(WindowClosing, TheCloseButtonOfABlockedWaitEndsIt) {
    auto* w = new fw::Window(160, 80); // deleted once closed
    auto* other = w->add<fw::PushButton>(QStringLiteral("btnOther"), {5, 5, 60, 22});
    auto* close = w->add<fw::PushButton>(QStringLiteral("btnClose"), {70, 5, 60, 22});
    int otherPresses = 0;
    other->Action = [&] {
        ++otherPresses;
    };
    close->Action = [w] {
        w->Close();
    };
    w->Show();
    const QPointer<fw::Window> alive(w);
    bool ended = false;
    // Stays negative until the handler has passed its wait, which is how the test below knows that
    // it is done.
    qint64 waited = -1;
    QTimer::singleShot(0, [&] {
        const fw::WindowWait busy(w, fw::WindowWait::Input::Blocked, close);
        QTimer::singleShot(10, [&] {
            // The other button comes first, while the window is still open, so that its lost click
            // is due to the blocking and not to the closing.
            clickWidget(other->widget());
            clickWidget(close->widget());
        });
        // Nothing wakes it: only the window's closing can end it before its time.
        fw::Waiter closing;
        QElapsedTimer clock;
        clock.start();
        // False, since nobody called wake: the wait was broken off.
        EXPECT_FALSE(closing.wait(5000));
        waited = clock.elapsed();
        // Both the window's wait and the waiter inside it must know that they were ended. Read
        // here because busy is gone once the handler returns.
        ended = busy.ended() && closing.ended();
    });
    // The limit is longer than the whole wait of 5000, so a wait that runs its full time is
    // reported by the next check and not as a timeout here.
    ASSERT_TRUE(testsupport::runUntil([&] { return waited >= 0; }, 10000));
    EXPECT_LT(waited, 1000);
    EXPECT_TRUE(ended);
    EXPECT_EQ(otherPresses, 0);
    EXPECT_TRUE(testsupport::runUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return alive.isNull();
        },
        2000));
}

namespace {

TEST(WindowFrame, FramesAreCentredAndKeptInsideTheAvailableArea) {
    const QRect screen(0, 0, 960, 510); // 960 x 540 with a panel of 30 below
    const struct {
        const char* what;
        QSize frame;
        // The rectangle the frame is centred over, either a screen or a window. For 200 by 100 on
        // the whole screen this gives (960 - 200) / 2 = 380 and (510 - 100) / 2 = 205.
        QRect over;
        // The area the frame is then kept inside. Over the window near the right edge the centred
        // left would be 880 - 150 = 730, but a width of 300 allows no more than 960 - 300 = 660.
        // When the frame does not fit at all, its top left corner wins. An empty area switches
        // this step off, which is how -50 can remain.
        QRect available;
        QPoint expected;
    } cases[] = {
        {"fits: centred", {200, 100}, screen, screen, {380, 205}},
        {"taller than the area: the top stays on it", {658, 575}, screen, screen, {151, 0}},
        {"wider and taller: top left on it", {1200, 700}, screen, screen, {0, 0}},
        {"centred over a window near the right edge",
         {300, 200},
         {800, 300, 160, 100},
         screen,
         {660, 250}},
        {"area below a top panel", {400, 600}, {0, 0, 1024, 600}, {0, 30, 1024, 570}, {312, 30}},
        {"over a window off the top left", {100, 100}, {-200, -200, 100, 100}, screen, {0, 0}},
        {"second head", {200, 100}, {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, {2460, 462}},
        {"no area known: centred only", {200, 100}, {0, 0, 100, 100}, QRect(), {-50, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::fittedFramePosition(c.frame, c.over, c.available), c.expected) << c.what;
    }
}

TEST(WindowFrame, AFrameCountsOnlyWhenItHoldsTheContent) {
    // Against the outer rectangle of the first case the margins are 313 - 312 = 1 on the left, 231
    // - 211 = 20 on top, 712 - 711 = 1 on the right and 530 - 525 = 5 below. An outer rectangle
    // that equals the content or does not contain it gives no margins.
    const QRect inner(313, 231, 398, 294);
    const struct {
        const char* what;
        QRect outer;
        std::optional<QMargins> expected;
    } cases[] = {
        {"framed", {312, 211, 400, 319}, QMargins(1, 20, 1, 5)},
        {"no frame yet", inner, std::nullopt},
        {"a frame still at its first 1x1 size", {313, 231, 1, 1}, std::nullopt},
        {"a frame narrower than the content", {312, 211, 300, 319}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::drawnFrame(inner, c.outer), c.expected) << c.what;
    }
}

TEST(WindowFrame, AWindowLargerThanItsRoomTakesWhatFitsAndScrolls) {
    const struct {
        const char* what;
        QSize window;
        QSize room;
        QSize expected;
    } cases[] = {
        {"fits", {656, 480}, {958, 489}, {656, 480}},
        {"exactly", {656, 489}, {958, 489}, {656, 489}},
        {"too tall: as tall as the room, wider by the bar", {656, 557}, {958, 489}, {670, 489}},
        {"too tall, no room for the bar", {950, 557}, {958, 489}, {958, 489}},
        {"too wide: narrower, taller by the bar", {1200, 400}, {958, 489}, {958, 414}},
        {"too wide and too tall", {1200, 700}, {958, 489}, {958, 489}},
        {"no room known", {1200, 700}, {}, {1200, 700}},
    };
    for (const auto& c : cases) {
        // 14 is the thickness of a scroll bar. A window that is too tall grows wider by it, 656 +
        // 14 = 670, but not past the room: 950 + 14 would be 964 and stops at 958. Too wide works
        // the same way with the height, 400 + 14 = 414. An unset room leaves the size alone.
        EXPECT_EQ(fw::fittedWindowSize(c.window, c.room, 14), c.expected) << c.what;
    }
}

// The content of a window larger than the screen's available area scrolls in a window that
// fits; the controls keep their places in it, and the window is whole again where it fits.
TEST(WindowFrame, AWindowLargerThanTheScreenScrollsItsContent) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    fw::Window tall(300, area.height() + 200);
    auto* bottom =
        tall.add<fw::PushButton>(QStringLiteral("bottom"), {10, area.height() + 150, 80, 30});
    tall.Show();
    EXPECT_TRUE(tall.contentScrolled());
    EXPECT_LE(tall.frameGeometry().height(), area.height());
    EXPECT_EQ(tall.Width(), 300);
    // Width and Height go on giving the full size of the content, not that of the smaller frame on
    // screen, so code that lays out controls does not notice the scrolling.
    EXPECT_EQ(tall.Height(), area.height() + 200);
    EXPECT_EQ(bottom->Top(), area.height() + 150);
    tall.setHeight(100);
    EXPECT_FALSE(tall.contentScrolled());
    // With nothing left to scroll, the real window has the size asked for again.
    EXPECT_EQ(tall.geometry().height(), 100);

    fw::Window small(300, 200);
    small.Show();
    EXPECT_FALSE(small.contentScrolled());
    EXPECT_EQ(small.geometry().size(), QSize(300, 200));
}

TEST(WindowFrame, FixedWindowsWithoutMinimiseAreDialogs) {
    fw::Window dialog(300, 200);
    dialog.setMinimizeButton(false);
    EXPECT_TRUE(dialog.isDialog());
    EXPECT_EQ(dialog.windowType(), Qt::Dialog);

    fw::Window main(300, 200); // keeps its minimise button
    EXPECT_EQ(main.windowType(), Qt::Window);

    fw::Window resizeable(300, 200);
    resizeable.setMinimizeButton(false);
    // Being resizeable outweighs the missing minimise button, so this is an ordinary window and
    // not a dialog.
    resizeable.setResizeable(true);
    EXPECT_EQ(resizeable.windowType(), Qt::Window);

    fw::Window floating(300, 200);
    floating.setMinimizeButton(false);
    floating.setFloating(true);
    // Floating comes before the dialog rule: this window is fixed and has no minimise button, yet
    // it becomes a tool window.
    EXPECT_EQ(floating.windowType(), Qt::Tool);
}

// No window is active on the offscreen platform, so the owner is the one brought to the front
// last that is still on screen; a dialog belongs to it from its showing on.
TEST(WindowFrame, ADialogBelongsToTheWindowThatCameToTheFrontLast) {
    // Holds only if no earlier test has left a window on screen.
    EXPECT_EQ(fw::dialogOwner(), nullptr);
    fw::Window main(300, 200);
    fw::Window other(300, 200);
    main.Show();
    other.Show();
    EXPECT_EQ(fw::dialogOwner(), &other);
    fw::noteFrontWindow(&main); // activated
    EXPECT_EQ(fw::dialogOwner(), &main);

    fw::Window box(100, 100); // a guide box takes no focus and owns nothing
    box.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    box.Show();
    EXPECT_EQ(fw::dialogOwner(), &main);

    fw::Window dialog(200, 100);
    dialog.setMinimizeButton(false);
    dialog.Show();
    EXPECT_EQ(dialog.windowHandle()->transientParent(), main.windowHandle());
    EXPECT_EQ(fw::dialogOwner(), &dialog); // a box it opens belongs to it
    // Leaves the given window out of the search, as a dialog cannot own itself, and so finds the
    // one behind it.
    EXPECT_EQ(fw::dialogOwner(&dialog), &main);
    // One that belongs to the dialog never becomes its owner.
    fw::Window inner(100, 80);
    inner.setMinimizeButton(false);
    inner.Show();
    EXPECT_EQ(inner.windowHandle()->transientParent(), dialog.windowHandle());
    dialog.Hide();
    // Puts the inner box in front while the dialog is hidden. Showing the dialog again must pass
    // it over, since it already hangs on that dialog, and go back to the main window.
    fw::noteFrontWindow(&inner);
    dialog.Show();
    EXPECT_EQ(dialog.windowHandle()->transientParent(), main.windowHandle());

    inner.Hide();
    dialog.Hide();
    main.Hide();
    // The main window was in front more recently, but it is hidden now, so the search falls back
    // to the one shown before it.
    EXPECT_EQ(fw::dialogOwner(), &other); // hidden windows own nothing
    other.Hide();
    EXPECT_EQ(fw::dialogOwner(), nullptr);
}

// Two dialogs shown over each other in turn: the second showing would make each the other's
// transient parent, a loop that Qt follows without end once the window is mapped.
TEST(WindowFrame, DialogsShownOverEachOtherInTurnMakeNoLoopOfTransientParents) {
    fw::Window a(200, 100);
    fw::Window b(200, 100);
    a.setMinimizeButton(false);
    b.setMinimizeButton(false);
    a.Show();
    // Makes the first window the active one, so that the second takes it as its parent when shown.
    QApplication::setActiveWindow(&a);
    b.Show();
    ASSERT_NE(b.windowHandle(), nullptr);
    EXPECT_EQ(b.windowHandle()->transientParent(), a.windowHandle());
    a.Hide();
    QApplication::setActiveWindow(&b);
    // The second window is active now and would be the natural owner, but it already belongs to
    // this one.
    a.Show();
    int depth = 0;
    // Follows the parents upwards, but at most ten steps, so that a loop fails the check below and
    // does not hang the test.
    for (const QWindow* w = a.windowHandle(); w != nullptr && depth < 10;
         w = w->transientParent()) {
        ++depth;
    }
    EXPECT_LT(depth, 10) << "a loop of transient parents";
}

} // namespace
