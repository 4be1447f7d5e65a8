#include "widgets/text_input/phonetic_input_layer.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace orvanta {

PhoneticInputLayer::PhoneticInputLayer(QWidget *editor, PhoneticTextInputFormatter *formatter, Mode mode)
    : QObject(editor), _editor(editor), _formatter(formatter), _mode(mode)
{
    if (!_formatter) {
        _ownFormatter = std::make_unique<PhoneticTextInputFormatter>();
        _formatter = _ownFormatter.get();
    }
    _old = _editor.value();
    editor->installEventFilter(this);
    if (auto *l = _editor.lineEdit())
        connect(l, &QLineEdit::textChanged, this, &PhoneticInputLayer::onEditorTextChanged);
    else if (auto *p = _editor.plainTextEdit())
        connect(p, &QPlainTextEdit::textChanged, this, &PhoneticInputLayer::onEditorTextChanged);
}

bool PhoneticInputLayer::eventFilter(QObject *watched, QEvent *event)
{
    // The value before a keystroke, an input-method commit or a drop is what the formatter
    // compares the edited text with.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
        if (!_applying) {
            _old = _editor.value();
            _inUserEvent = true;
            // A key that changes nothing must not leave the mark for a later programmatic change.
            QTimer::singleShot(0, this, [this] { _inUserEvent = false; });
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PhoneticInputLayer::onEditorTextChanged()
{
    if (_applying)
        return;
    const TextEditingValue now = _editor.value();
    if (_inUserEvent && _enabled) {
        _inUserEvent = false;
        apply(_old, now);
        return;
    }
    // Typing while switched off, or text set from outside, leaves the pending word behind:
    // the next phonetic word starts at the caret.
    _inUserEvent = false;
    _formatter->resetWord(now.selectionBase);
    _old = now;
    Q_EMIT textChanged(now.text);
}

void PhoneticInputLayer::apply(const TextEditingValue &oldValue, const TextEditingValue &newValue)
{
    const TextEditingValue result = _mode == Mode::phonetic ? _formatter->formatEditUpdate(oldValue, newValue)
                                                            : _smart.formatEditUpdate(oldValue, newValue);
    if (result.text != newValue.text || result.selectionBase != newValue.selectionBase) {
        _applying = true;
        _editor.setValue(result.text, result.selectionBase);
        _applying = false;
    }
    _old = _editor.value();
    Q_EMIT textChanged(_old.text);
}

void PhoneticInputLayer::setValue(const QString &text, int caret)
{
    _applying = true;
    _editor.setValue(text, caret);
    _applying = false;
    _inUserEvent = false;
    _formatter->resetWord(std::clamp(caret, 0, int(text.size())));
    _old = _editor.value();
    Q_EMIT textChanged(_old.text);
}

} // namespace orvanta
