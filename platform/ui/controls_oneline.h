#pragma once
// No single line of a control holds a line break: what is pasted or dropped into any line edit of
// a framework control (a text field, an editable combo box, a cell editor, a number field) ends
// at its first line break, as a single-line edit box has always taken a pasted paragraph. Text
// that code sets is kept whole; no stored line takes it, the line encoder refuses it.
//
// The framework's controls get it without asking: every line edit a control holds when it is made
// or that it makes later (an editable combo box made editable again, a cell editor) is given the
// cut before it takes input. A line edit with a validator of its own (a date field's) keeps it.

#include <QString>
#include <QValidator>

class QLineEdit;
class QWidget;

namespace fw {

// The cut, as a validator; a validator that also bounds the text derives from it.
class OneLine : public QValidator {
public:
    explicit OneLine(QLineEdit* edit);
    State validate(QString& input, int& cursor) const override;

protected:
    // Cuts what the edit put in at its first line break; the rest of the text stays.
    void cutAtLineBreak(QString& input, int& cursor) const;
    // The text taken last, what the next edit is measured against.
    void remember(const QString& text) const { last_ = text; }

private:
    QLineEdit* edit_;
    mutable QString last_;
};

// Gives every line edit in root (root included) without a validator the cut.
void keepOneLine(QWidget* root);

// Text from outside that code puts where a stored line takes it (a name chosen in a file or
// folder picker): whether it fits one line. When it holds a line break the user is told refusal
// and the text, and the caller leaves it out.
bool fitsOneLine(const QString& text, const QString& refusal);

class ListBox;
// Before a list is stored: removes every row whose text in column holds a line break and tells
// the user once, refusal and those texts. A value that cannot be stored thus never stops the
// rest of the list from being saved, and the list shows what its file holds.
void keepStorableRows(ListBox& list, int column, const QString& refusal);

} // namespace fw
