#include "widgets/text_input/text_editor_access.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace orvanta {

TextEditorAccess::TextEditorAccess(QWidget *editor) : _editor(editor)
{
    Q_ASSERT_X(!editor || qobject_cast<QLineEdit *>(editor) || qobject_cast<QPlainTextEdit *>(editor),
               "TextEditorAccess", "phonetic typing works on QLineEdit and QPlainTextEdit only");
}

QLineEdit *TextEditorAccess::lineEdit() const { return qobject_cast<QLineEdit *>(_editor.data()); }
QPlainTextEdit *TextEditorAccess::plainTextEdit() const { return qobject_cast<QPlainTextEdit *>(_editor.data()); }

QString TextEditorAccess::text() const
{
    if (auto *l = lineEdit())
        return l->text();
    if (auto *p = plainTextEdit())
        return p->toPlainText();
    return {};
}

int TextEditorAccess::cursorPosition() const
{
    if (auto *l = lineEdit())
        return l->cursorPosition();
    if (auto *p = plainTextEdit())
        return p->textCursor().position();
    return 0;
}

TextEditingValue TextEditorAccess::value() const
{
    TextEditingValue v;
    v.text = text();
    if (auto *l = lineEdit()) {
        if (l->hasSelectedText()) {
            v.selectionBase = l->selectionStart();
            v.selectionExtent = l->selectionEnd();
        } else {
            v.selectionBase = v.selectionExtent = l->cursorPosition();
        }
    } else if (auto *p = plainTextEdit()) {
        const QTextCursor c = p->textCursor();
        v.selectionBase = c.hasSelection() ? c.selectionStart() : c.position();
        v.selectionExtent = c.hasSelection() ? c.selectionEnd() : c.position();
    }
    return v;
}

void TextEditorAccess::setValue(const QString &text, int caret)
{
    if (auto *l = lineEdit()) {
        l->setText(text);
        l->setCursorPosition(caret);
    } else if (auto *p = plainTextEdit()) {
        p->setPlainText(text);
        QTextCursor c = p->textCursor();
        c.setPosition(std::clamp(caret, 0, int(text.size())));
        p->setTextCursor(c);
    }
}

void TextEditorAccess::insertAtSelection(const QString &text)
{
    if (auto *l = lineEdit()) {
        l->insert(text);
    } else if (auto *p = plainTextEdit()) {
        QTextCursor c = p->textCursor();
        c.insertText(text);
        p->setTextCursor(c);
    }
}

} // namespace orvanta
