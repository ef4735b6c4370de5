/*
 * Wraps Qt widgets as controls on which other controls are placed. Each control hands out parent
 * widgets through childHost and childHosts: a tab panel gives one widget per page, the others give
 * their own widget whatever page is asked for. A change of tab, by the user or by code, goes
 * through the bar's currentChanged signal, which shows the page and then fires Change. Rectangle
 * and Canvas paint through widget classes that point back to their control and read its state at
 * each repaint, so a setter such as setFillColor just stores the value and calls Refresh.
 */
#include "platform/ui/controls_containers.h"

#include "platform/core/bytetext.h"
#include "platform/core/exceptions.h"
#include "platform/core/storedlines.h"
#include "platform/pictures/graphics.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QUrl>

namespace fw {

namespace {

// The caption as given, kept where the shown one differs from it.
constexpr char kGivenText[] = "fwGivenText";

// Links and text are read independently, so one drop can fill both files and lines. URLs that are
// not local files are left out.
DragItem dragItemOf(const QMimeData& mime) {
    DragItem item;
    if (mime.hasUrls()) {
        for (const QUrl& url : mime.urls()) {
            if (url.isLocalFile()) {
                item.files << localFilePath(url);
            }
        }
    }
    if (mime.hasText()) {
        item.lines = linesOfText(mime.text());
    }
    return item;
}

} // namespace

// ---- TabPanel

TabPanel::TabPanel(const ControlInit& init) : Control(init, new QWidget) {
    frame_ = new QFrame(widget());
    frame_->setFrameShape(QFrame::StyledPanel);
    frame_->show();
    bar_ = new QTabBar(widget());
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->show();
    watch(bar_);
    QObject::connect(bar_, &QTabBar::currentChanged, bar_, [this](int page) {
        showPage(page);
        fire(Change);
    });
    resized();
}

void TabPanel::Append(const QString& caption) {
    auto* page = new QWidget(widget());
    page->setGeometry(0, 0, widget()->width(), widget()->height());
    page->setVisible(false);
    // The page must be in pages_ before addTab: the first tab becomes current at once and emits
    // currentChanged, whose handler calls showPage. Change therefore also runs when the first page
    // is added.
    pages_.push_back(page);
    // The new page spans the whole panel, bar strip included, and as the younger sibling it would
    // cover the tabs.
    bar_->raise();
    bar_->addTab(caption); // the first page becomes current
    resized();             // the bar's height comes from its tabs
    showPage(bar_->currentIndex());
}

void TabPanel::setPages(const QStringList& captions) {
    // Checked before anything changes, so a refused call leaves the panel as it was. With two
    // pages and three captions, pages 0 and 1 are renamed and page 2 is appended.
    if (captions.size() < PanelCount()) {
        throw OutOfBoundsException(QStringLiteral("a tab panel keeps its pages"));
    }
    for (int i = 0; i < int(captions.size()); ++i) {
        if (i < PanelCount()) {
            setCaption(i, captions[i]);
        } else {
            Append(captions[i]);
        }
    }
}

QString TabPanel::Caption(int page) const {
    if (page < 0 || page >= PanelCount()) {
        throw OutOfBoundsException(QStringLiteral("no tab page ") + QString::number(page));
    }
    return bar_->tabText(page);
}

void TabPanel::setCaption(int page, const QString& caption) {
    if (page < 0 || page >= PanelCount()) {
        throw OutOfBoundsException(QStringLiteral("no tab page ") + QString::number(page));
    }
    bar_->setTabText(page, caption);
}

int TabPanel::Value() const {
    return bar_->currentIndex();
}

void TabPanel::setValue(int page) {
    if (page < 0 || page >= PanelCount()) {
        throw OutOfBoundsException(QStringLiteral("no tab page ") + QString::number(page));
    }
    bar_->setCurrentIndex(page);
}

// Relies on tab i and pages_[i] being the same page. This holds because Append is the one place
// that adds to either, and nothing removes or reorders them.
void TabPanel::showPage(int page) {
    for (int i = 0; i < PanelCount(); ++i) {
        pages_[size_t(i)]->setVisible(i == page);
    }
}

QWidget* TabPanel::childHost(int page) const {
    if (page < 0 || page >= PanelCount()) {
        throw OutOfBoundsException(Name() + QStringLiteral(" has no page ") +
                                   QString::number(page));
    }
    return pages_[size_t(page)];
}

std::vector<QWidget*> TabPanel::childHosts() const {
    return pages_;
}

// Pages keep the full panel size from 0, 0 instead of starting below the bar, so a child's
// position on a page does not depend on the bar's height.
void TabPanel::resized() {
    const int w = widget()->width();
    const int h = widget()->height();
    const int barHeight = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, w, barHeight);
    frame_->setGeometry(0, barHeight, w, qMax(0, h - barHeight));
    for (QWidget* page : pages_) {
        page->setGeometry(0, 0, w, h);
    }
}

// ---- GroupBox

GroupBox::GroupBox(const ControlInit& init) : Control(init, new QGroupBox) {}

QGroupBox* GroupBox::box() const {
    return static_cast<QGroupBox*>(widget());
}

QString GroupBox::Caption() const {
    const QVariant given = box()->property(kGivenText);
    return given.isValid() ? given.toString() : box()->title();
}

void GroupBox::setCaption(const QString& caption) {
    const QString shown = readableText(caption);
    box()->setTitle(shown);
    // Setting an invalid QVariant removes the dynamic property, so when a caption is shown
    // unchanged, Caption reads the title again and not an older stored text.
    box()->setProperty(kGivenText, shown == caption ? QVariant() : QVariant(caption));
}

QWidget* GroupBox::childHost(int) const {
    return widget();
}

std::vector<QWidget*> GroupBox::childHosts() const {
    return {widget()};
}

// ---- Rectangle

class RectangleWidget : public QWidget {
public:
    explicit RectangleWidget(Rectangle* owner) : owner_(owner) {}
    void setOwner(Rectangle* owner) { owner_ = owner; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!owner_) {
            return;
        }
        QPainter p(this);
        p.fillRect(rect(), owner_->fill_);
        // Caps the border at just over half the shorter side. A border of 20 in a 10 by 5 box
        // gives b = 5 / 2 + 1 = 3, so rows 0-2 and 2-4 cover it all; without the 1, fill would
        // show in row 2.
        const int b = qMin(owner_->borderWidth_, qMin(width(), height()) / 2 + 1);
        if (b > 0) {
            // The border lies inside the box, as the framework drew it.
            p.fillRect(0, 0, width(), b, owner_->border_);
            p.fillRect(0, height() - b, width(), b, owner_->border_);
            p.fillRect(0, 0, b, height(), owner_->border_);
            p.fillRect(width() - b, 0, b, height(), owner_->border_);
        }
    }

private:
    Rectangle* owner_;
};

Rectangle::Rectangle(const ControlInit& init) : Control(init, new RectangleWidget(nullptr)) {
    // The owner is set here, not passed in, because fill_, border_ and borderWidth_ get their
    // values only after the Control base is built; until then paintEvent draws nothing.
    static_cast<RectangleWidget*>(widget())->setOwner(this);
}

void Rectangle::setFillColor(const QColor& colour) {
    fill_ = colour;
    Refresh();
}

void Rectangle::setBorderColor(const QColor& colour) {
    border_ = colour;
    Refresh();
}

void Rectangle::setBorderWidth(int width) {
    borderWidth_ = qMax(0, width);
    Refresh();
}

QWidget* Rectangle::childHost(int) const {
    return widget();
}

std::vector<QWidget*> Rectangle::childHosts() const {
    return {widget()};
}

// ---- Canvas

class CanvasWidget : public QWidget {
public:
    CanvasWidget() = default;
    void setOwner(Canvas* owner) { owner_ = owner; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!owner_ || owner_->detached()) {
            return;
        }
        QPainter p(this);
        p.drawImage(0, 0, owner_->render());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (owner_) {
            const QPoint pos = e->position().toPoint();
            owner_->fire(owner_->DoubleClick, pos.x(), pos.y());
        }
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (e->mimeData()->hasUrls() || e->mimeData()->hasText()) {
            e->acceptProposedAction();
        }
    }
    void dropEvent(QDropEvent* e) override {
        if (owner_ && owner_->DropObject && !owner_->detached()) {
            e->acceptProposedAction();
            owner_->fire(owner_->DropObject, dragItemOf(*e->mimeData()));
        }
    }

private:
    Canvas* owner_ = nullptr;
};

Canvas::Canvas(const ControlInit& init) : Control(init, new CanvasWidget) {
    static_cast<CanvasWidget*>(widget())->setOwner(this);
}

void Canvas::setBackdrop(PicturePtr picture) {
    backdrop_ = std::move(picture);
    Refresh();
}

void Canvas::setAcceptDrops(bool on) {
    widget()->setAcceptDrops(on);
}

QImage Canvas::render() const {
    QImage image(widget()->size(), Picture::kFormat);
    image.fill(Qt::transparent);
    if (backdrop_ && !backdrop_->image().isNull()) {
        // This painter lives only in this block, so it has ended before Graphics takes the same
        // image; Qt allows one active painter per image.
        QPainter p(&image);
        p.drawImage(0, 0, backdrop_->image());
    }
    if (Paint && !image.isNull()) {
        Graphics g(&image);
        fire(Paint, g);
    }
    return image;
}

QWidget* Canvas::childHost(int) const {
    return widget();
}

std::vector<QWidget*> Canvas::childHosts() const {
    return {widget()};
}

} // namespace fw
