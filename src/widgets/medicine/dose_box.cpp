#include "widgets/medicine/dose_box.h"

#include "widgets/medicine/dose_picker_popup.h"
#include "utils/bangla_number.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace orvanta {

namespace {

const int kTierLimits[] = {33, 66, 100};

} // namespace

DoseBox::DoseBox(int code, const QString &customText, bool bangla, QWidget *parent)
    : QLineEdit(parent), _code(code), _customText(code == DoseCode::kCustom ? customText : QString()), _bangla(bangla)
{
    setObjectName(QStringLiteral("doseBox"));
    setAlignment(Qt::AlignCenter);
    setPlaceholderText(bangla ? QStringLiteral("০") : QStringLiteral("0"));
    setMinimumWidth(42);
    setMaximumWidth(72);
    setFixedHeight(30);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    if (!_customText.isEmpty())
        _customTexts.append(_customText);
    setText(displayText());
    connect(this, &QLineEdit::textEdited, this, &DoseBox::onTyped);
}

DoseBox::~DoseBox()
{
    delete _popup; // lives in the window, not under the box
}

DosePickerPopup *DoseBox::popup() const
{
    return _popup;
}

QString DoseBox::displayText() const
{
    if (_code == DoseCode::kCustom)
        return _customText.isEmpty() ? QStringLiteral("কাস্টম") : _customText;
    if (_code == 0 && !hasFocus())
        return QString();
    return DoseCode::label(_code, _bangla);
}

void DoseBox::setValue(int code, const QString &customText)
{
    const QString text = code == DoseCode::kCustom ? customText : QString();
    if (code == _code && text == _customText)
        return;
    _code = code;
    _customText = text;
    if (!text.isEmpty() && !_customTexts.contains(text))
        _customTexts.append(text);
    if (!hasFocus())
        setText(displayText());
    refreshPopup();
}

void DoseBox::take(int code, const QString &customText, bool report)
{
    _code = code;
    _customText = code == DoseCode::kCustom ? customText : QString();
    if (!_customText.isEmpty() && !_customTexts.contains(_customText))
        _customTexts.append(_customText);
    if (report && onChanged)
        onChanged(_code, _customText);
}

void DoseBox::onTyped(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (_code != 0 || !_customText.isEmpty())
            take(0, QString(), true);
    } else {
        const int code = DoseCode::fromLabel(trimmed, _bangla);
        if (code == DoseCode::kCustom) {
            if (_code != code || _customText != trimmed)
                take(code, trimmed, true);
        } else if (code != _code || !_customText.isEmpty()) {
            take(code, QString(), true);
        }
    }
    refreshPopup();
}

void DoseBox::commitTyped(bool force)
{
    const QString trimmed = text().trimmed();
    if (trimmed.isEmpty()) {
        take(0, QString(), force || _code != 0);
    } else {
        const int code = DoseCode::fromLabel(trimmed, _bangla);
        const QString custom = code == DoseCode::kCustom ? trimmed : QString();
        take(code, custom, force || code != _code || custom != _customText);
    }
    setText(displayText());
}

void DoseBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commitTyped(true);
        clearFocus();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DoseBox::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept(); // the secondary button steps the dose down instead
}

void DoseBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // One unit less; a fraction or a custom text goes at once.
        if (_code != 0 || !_customText.isEmpty()) {
            take(_code > 0 ? _code - 1 : 0, QString(), true);
            setText(displayText());
        }
        return;
    }
    // A press on an empty box means one unit.
    if (_code == 0 && _customText.isEmpty()) {
        take(1, QString(), true);
        setText(DoseCode::label(1, _bangla));
    }
    QLineEdit::mousePressEvent(event);
    _tier = 1;
    openPopup();
}

void DoseBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    setText(displayText());
    QTimer::singleShot(0, this, [this] { selectAll(); });
    openPopup();
}

void DoseBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    closePopup();
    if (text() != displayText()) {
        if (text().trimmed().isEmpty())
            setText(displayText());
        else
            commitTyped(false);
    } else {
        setText(displayText());
    }
}

void DoseBox::openPopup()
{
    if (!window() || window() == this)
        return;
    if (!_popup) {
        _popup = new DosePickerPopup(window());
        _popup->onPressed = [this](const DosePickerPopup::Cell &cell) {
            if (cell.expand) {
                _tier = std::min(3, _tier + 1);
                refreshPopup();
                return;
            }
            if (cell.code != _code || (cell.code == DoseCode::kCustom && cell.customText != _customText))
                take(cell.code, cell.customText, true);
            else
                take(0, QString(), true); // the selected cell again clears the slot
            closePopup();
            clearFocus();
            setText(displayText());
        };
    }
    refreshPopup();
    _popup->placeUnder(this);
}

void DoseBox::refreshPopup()
{
    if (!_popup)
        return;
    QList<DosePickerPopup::Cell> all;
    for (const DoseOption &o : DoseCode::readyOptions(_bangla))
        all.append({o.label, o.code, QString(), false});
    auto hasLabel = [&all](const QString &label) {
        return std::any_of(all.begin(), all.end(), [&](const DosePickerPopup::Cell &c) { return c.label == label; });
    };
    for (const QString &t : _customTexts) {
        if (!hasLabel(t))
            all.append({t, DoseCode::kCustom, t, false});
    }
    const QString typed = text().trimmed();
    const bool filtering = !typed.isEmpty() && typed != displayText() && selectedText() != text();
    QList<DosePickerPopup::Cell> shown;
    if (filtering) {
        for (const auto &c : all) {
            if (c.label.contains(typed))
                shown.append(c);
        }
    } else {
        const int limit = kTierLimits[_tier - 1];
        for (const auto &c : all) {
            const double value = c.code == DoseCode::kCustom ? 0 : DoseCode::amount(c.code).value_or(0);
            if (value <= limit)
                shown.append(c);
        }
        if (_tier < 3) {
            const QString label = _tier == 1 ? QStringLiteral("+66") : QStringLiteral("+100");
            shown.append({_bangla ? BanglaNumber::toBanglaDigits(label) : label, 0, QString(), true});
        }
    }
    _popup->setCells(shown, _code, _customText, _bangla);
    if (_popup->isVisible())
        _popup->placeUnder(this);
}

void DoseBox::closePopup()
{
    if (_popup)
        _popup->hide();
}

} // namespace orvanta
