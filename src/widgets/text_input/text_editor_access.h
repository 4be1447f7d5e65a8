#pragma once
// One face for the two text controls phonetic typing works on: QLineEdit and QPlainTextEdit.
// Holds a guarded pointer; every call is a no-op on a deleted editor.

#include "utils/text_editing_value.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace orvanta {

class TextEditorAccess
{
public:
    TextEditorAccess() = default;
    // `editor` must be a QLineEdit or a QPlainTextEdit.
    explicit TextEditorAccess(QWidget *editor);

    QWidget *widget() const { return _editor; }
    QLineEdit *lineEdit() const;
    QPlainTextEdit *plainTextEdit() const;
    bool isValid() const { return lineEdit() || plainTextEdit(); }

    QString text() const;
    int cursorPosition() const;
    // Text with a collapsed selection at the caret, or the selected range.
    TextEditingValue value() const;
    // Replaces the whole text and puts the caret (collapsed).
    void setValue(const QString &text, int caret);
    // Replaces the selection (or inserts at the caret) with `text`; caret after it.
    void insertAtSelection(const QString &text);

private:
    QPointer<QWidget> _editor;
};

} // namespace orvanta
