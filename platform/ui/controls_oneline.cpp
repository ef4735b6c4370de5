/*
 * Ends what the user puts into a single-line edit at its first line break, and screens other text
 * for line breaks before it is stored. keepOneLine installs the validator; validate then cuts the
 * newly added part and records the result in last_ for the next comparison.
 */
#include "platform/ui/controls_oneline.h"

#include "platform/core/storedlines.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"

#include <QLineEdit>
#include <QWidget>

namespace fw {

OneLine::OneLine(QLineEdit* edit) : QValidator(edit), edit_(edit), last_(edit->text()) {}

QValidator::State OneLine::validate(QString& input, int& cursor) const {
    // Code's setText leaves the edit unmodified; a paste, a drop or typing marks it.
    if (edit_->isModified()) {
        cutAtLineBreak(input, cursor);
    }
    last_ = input;
    return Acceptable;
}

// The part the edit put in is what lies between what it kept of the text before it.
void OneLine::cutAtLineBreak(QString& input, int& cursor) const {
    const qsizetype shorter = qMin(input.size(), last_.size());
    qsizetype head = 0;
    while (head < shorter && input.at(head) == last_.at(head)) {
        ++head;
    }
    qsizetype tail = 0;
    // The bound keeps tail from overlapping head: when "aa" grows to "aaa", head is 2, and an
    // unbounded tail would make the length of added negative.
    while (tail < shorter - head &&
           input.at(input.size() - 1 - tail) == last_.at(last_.size() - 1 - tail)) {
        ++tail;
    }
    const QStringView added = QStringView(input).sliced(head, input.size() - head - tail);
    qsizetype lineBreak = 0;
    while (lineBreak < added.size() && added.at(lineBreak) != u'\n' &&
           added.at(lineBreak) != u'\r') {
        ++lineBreak;
    }
    if (lineBreak == added.size()) {
        return;
    }
    // With "ab" before and "x\ny" pasted after the a, head and tail are both 1; removing "\ny"
    // leaves "axb" with the cursor at 2.
    input.remove(head + lineBreak, added.size() - lineBreak);
    cursor = int(head + lineBreak);
}

void keepOneLine(QWidget* root) {
    QList<QLineEdit*> edits = root->findChildren<QLineEdit*>();
    if (auto* own = qobject_cast<QLineEdit*>(root)) {
        edits.prepend(own);
    }
    for (QLineEdit* edit : edits) {
        if (!edit->validator()) {
            edit->setValidator(new OneLine(edit));
        }
    }
}

bool fitsOneLine(const QString& text, const QString& refusal) {
    if (!holdsLineBreak(text)) {
        return true;
    }
    MsgBox(refusal + QStringLiteral("\n\n") + text);
    return false;
}

void keepStorableRows(ListBox& list, int column, const QString& refusal) {
    QStringList left;
    // Goes from the last row up, so a removal does not shift rows still to be checked; prepend
    // puts the texts back in list order.
    for (int row = list.ListCount() - 1; row >= 0; --row) {
        const QString text = list.Cell(row, column);
        if (holdsLineBreak(text)) {
            left.prepend(text);
            list.RemoveRow(row);
        }
    }
    if (!left.isEmpty()) {
        MsgBox(refusal + QStringLiteral("\n\n") + left.join(QStringLiteral("\n\n")));
    }
}

} // namespace fw
