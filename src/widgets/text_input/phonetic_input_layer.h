#pragma once
// Live phonetic typing on a QLineEdit or QPlainTextEdit: every user edit goes through the
// formatter while the layer is enabled, and the editor shows what the formatter returns.
// Programmatic changes (setText, accepting a suggestion) are never reformatted.
//
// The layer is a child of the editor; the formatter is owned by the caller (or by the layer
// when none is given) and must outlive it.

#include "services/text/phonetic_text_input_formatter.h"
#include "widgets/text_input/text_editor_access.h"

#include <QObject>

#include <memory>

namespace orvanta {

class PhoneticInputLayer : public QObject
{
    Q_OBJECT
public:
    enum class Mode { phonetic, smart };

    PhoneticInputLayer(QWidget *editor, PhoneticTextInputFormatter *formatter = nullptr, Mode mode = Mode::phonetic);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    PhoneticTextInputFormatter *formatter() const { return _formatter; }
    TextEditorAccess &editor() { return _editor; }

    // Sets the text and caret without formatting.
    void setValue(const QString &text, int caret);

Q_SIGNALS:
    // After every settled change of the text, formatted or not.
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEditorTextChanged();
    void apply(const TextEditingValue &oldValue, const TextEditingValue &newValue);

    TextEditorAccess _editor;
    std::unique_ptr<PhoneticTextInputFormatter> _ownFormatter;
    PhoneticTextInputFormatter *_formatter;
    SmartPhoneticTextInputFormatter _smart;
    Mode _mode;
    bool _enabled = true;
    bool _applying = false;
    bool _inUserEvent = false;
    TextEditingValue _old;  // the value before the user event being handled
};

} // namespace orvanta
