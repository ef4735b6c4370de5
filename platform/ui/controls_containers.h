#pragma once
// Controls that hold other controls: tab panels (by page), group boxes, rectangles (also the
// colour swatches) and canvases. Their children are given in window coordinates like every
// control (controls.h); they move with their container.

#include "platform/pictures/picture.h"
#include "platform/ui/controls.h"

#include <QColor>
#include <QStringList>
#include <functional>
#include <vector>

class QTabBar;
class QFrame;
class QGroupBox;

namespace fw {

class Graphics;

// Pages count from 0. Only the current page's controls are shown.
class TabPanel : public Control {
public:
    explicit TabPanel(const ControlInit& init);

    // Sets the captions; pages are added as needed (pages are never removed, since controls
    // lie on them: fewer captions than pages raises OutOfBoundsException).
    void setPages(const QStringList& captions);
    void Append(const QString& caption);
    int PanelCount() const { return int(pages_.size()); }
    QString Caption(int page) const;
    void setCaption(int page, const QString& caption);

    // The current page, -1 while there is none. Setting it runs Change when it changes; a page
    // outside 0 .. PanelCount() - 1 raises OutOfBoundsException.
    int Value() const;
    void setValue(int page);

    std::function<void()> Change;

    QWidget* childHost(int page) const override;
    std::vector<QWidget*> childHosts() const override;

protected:
    void resized() override;

private:
    void showPage(int page);
    QTabBar* bar_;
    QFrame* frame_;
    std::vector<QWidget*> pages_;
};

class GroupBox : public Control {
public:
    explicit GroupBox(const ControlInit& init);
    QString Caption() const;
    void setCaption(const QString& caption);

    QWidget* childHost(int page) const override;
    std::vector<QWidget*> childHosts() const override;

private:
    QGroupBox* box() const;
};

// A filled rectangle with a border drawn inside its box. As a colour swatch its FillColor is
// the colour it shows.
class Rectangle : public Control {
public:
    explicit Rectangle(const ControlInit& init);
    QColor FillColor() const { return fill_; }
    void setFillColor(const QColor& colour);
    QColor BorderColor() const { return border_; }
    void setBorderColor(const QColor& colour);
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int width); // 0: no border

    QWidget* childHost(int page) const override;
    std::vector<QWidget*> childHosts() const override;

private:
    friend class RectangleWidget;
    QColor fill_ = QColor(255, 255, 255);
    QColor border_ = QColor(0, 0, 0);
    int borderWidth_ = 1;
};

// A drawing surface: the backdrop picture at its natural size at the top left, then whatever
// Paint draws, with the framework's drawing rules (graphics.h).
class Canvas : public Control {
public:
    explicit Canvas(const ControlInit& init);
    const PicturePtr& Backdrop() const { return backdrop_; }
    void setBackdrop(PicturePtr picture);

    std::function<void(Graphics& g)> Paint;
    std::function<void(int x, int y)> DoubleClick;
    // Files or text dropped on the canvas (when setAcceptDrops is on).
    std::function<void(const DragItem& item)> DropObject;
    void setAcceptDrops(bool on);

    // What the canvas shows now, as the screen would show it (tests, previews).
    QImage render() const;

    QWidget* childHost(int page) const override;
    std::vector<QWidget*> childHosts() const override;

private:
    friend class CanvasWidget;
    PicturePtr backdrop_;
};

} // namespace fw
