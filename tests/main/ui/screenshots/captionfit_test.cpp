/*
 * Checks captionsThatDoNotFit on plain Qt controls placed in windows that are never shown. One
 * test gives the same long text to narrow and wide controls and compares the names in the report
 * with those expected to be cut.
 */
#include "captionfit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The window owns the control as its parent, so the returned pointer needs no delete.
template <typename W> W* placed(QWidget& window, const char* name, const QString& text, int width) {
    auto* w = new W(text, &window);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(0, 0, width, 20);
    return w;
}

TEST(CaptionFit, ReportsEachKindThatIsCutAndPassesThoseThatFit) {
    QWidget window;
    const QString text = QStringLiteral("Disable all categories not within scheduled dates");
    placed<QLabel>(window, "narrowLabel", text, 60);
    placed<QCheckBox>(window, "narrowCheck", text, 60);
    placed<QRadioButton>(window, "narrowRadio", text, 60);
    placed<QPushButton>(window, "narrowButton", text, 60);
    placed<QGroupBox>(window, "narrowGroup", text, 60);
    placed<QLabel>(window, "wideLabel", text, 600);
    placed<QCheckBox>(window, "wideCheck", text, 600);
    placed<QGroupBox>(window, "wideGroup", text, 600);
    placed<QLabel>(window, "statusLine", text, 60);
    // Hidden explicitly, so it must be missing from the report although it is as narrow as
    // narrowLabel.
    placed<QLabel>(window, "hiddenLabel", text, 60)->hide();
    // Two copies of the text at 120 px need several rows, more than the height of 20 holds.
    auto* wrapped = placed<QLabel>(window, "wrappedLabel", text + u' ' + text, 120);
    wrapped->setWordWrap(true);

    const QStringList cut =
        screenshots::captionsThatDoNotFit(window, {QStringLiteral("statusLine")});
    QStringList names;
    for (const QString& line : cut) {
        names << line.section(u':', 0, 0);
    }
    // The order matters: children are visited in the order they were created.
    EXPECT_EQ(names, (QStringList{"narrowLabel", "narrowCheck", "narrowRadio", "narrowButton",
                                  "narrowGroup", "wrappedLabel"}))
        << cut.join(u'\n').toStdString();
    // A check box as wide as its text alone still lacks the room of its indicator.
    QWidget tight;
    auto* check = placed<QCheckBox>(tight, "check", text, 0);
    check->setFixedWidth(QFontMetrics(check->font()).horizontalAdvance(text));
    EXPECT_EQ(screenshots::captionsThatDoNotFit(tight, {}).size(), 1);
}

} // namespace
