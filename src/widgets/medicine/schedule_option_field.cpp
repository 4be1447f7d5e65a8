#include "widgets/medicine/schedule_option_field.h"

#include "services/medicine/option_memory_service.h"
#include "widgets/text_input/flow_layout.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayoutItem>
#include <QToolButton>

namespace orvanta {

namespace {

constexpr int kChipsWidth = 300;

} // namespace

ScheduleOptionField::ScheduleOptionField(OptionType type, OptionMemoryService *memory, bool english, QWidget *parent)
    : QLineEdit(parent), _type(type), _memory(memory), _english(english),
      _options(OptionMemoryService::getDefaultOptions(type, english))
{
    setObjectName(QStringLiteral("optionField"));
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.isEmpty() && onChanged) {
            _value.clear();
            onChanged(QString());
        }
        fillChips();
    });
    if (_memory && !_english) {
        // Started without waiting; loadOptions keeps the built-ins when the store fails.
        auto loading = loadOptions();
    }
}

ScheduleOptionField::~ScheduleOptionField()
{
    delete _chips; // lives in the window, not under the field
}

QFrame *ScheduleOptionField::chips() const
{
    return _chips;
}

QCoro::Task<void> ScheduleOptionField::loadOptions()
{
    QPointer<ScheduleOptionField> self(this);
    OptionMemoryService *memory = _memory;
    const OptionType type = _type;
    QStringList options;
    try {
        options = co_await memory->getAllOptions(type);
    } catch (const std::exception &e) {
        qWarning().noquote() << "ScheduleOptionField.loadOptions: kept the built-ins;" << e.what();
        co_return;
    }
    if (!self)
        co_return;
    _options = options;
    fillChips();
}

void ScheduleOptionField::setValue(const QString &value)
{
    _value = value;
    if (!hasFocus() && text() != value)
        setText(value);
}

void ScheduleOptionField::choose(const QString &text)
{
    // The current value chosen again clears it.
    const QString next = text == _value ? QString() : text;
    _value = next;
    setText(next);
    if (onChanged)
        onChanged(next);
    if (_memory && !next.isEmpty())
        auto counted = _memory->incrementUsage(_type, next);
    hideChips();
    clearFocus();
}

QCoro::Task<void> ScheduleOptionField::keep(QString text)
{
    QPointer<ScheduleOptionField> self(this);
    if (!_memory || _options.contains(text))
        co_return;
    OptionMemoryService *memory = _memory;
    const OptionType type = _type;
    bool saved = false;
    try {
        saved = co_await memory->saveCustomOption(type, text);
    } catch (const std::exception &e) {
        qWarning().noquote() << "ScheduleOptionField.keep: not kept;" << e.what();
    }
    if (saved && self && !_english)
        co_await loadOptions();
}

void ScheduleOptionField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QString trimmed = text().trimmed();
        if (!trimmed.isEmpty()) {
            _value = trimmed;
            setText(trimmed);
            if (onChanged)
                onChanged(trimmed);
            auto kept = keep(trimmed);
        }
        hideChips();
        clearFocus();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ScheduleOptionField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    showChips();
}

void ScheduleOptionField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const QString trimmed = text().trimmed();
    if (!trimmed.isEmpty() && trimmed != _value) {
        // A text left in the field is the doctor's value, and kept for next time.
        _value = trimmed;
        if (onChanged)
            onChanged(trimmed);
        auto kept = keep(trimmed);
    }
    // A chip press takes the focus first; let it land before the chips go.
    QPointer<ScheduleOptionField> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self && !self->hasFocus())
            self->hideChips();
    }, Qt::QueuedConnection);
}

void ScheduleOptionField::showChips()
{
    QWidget *host = window();
    if (!host || host == this)
        return;
    if (!_chips) {
        _chips = new QFrame(host);
        _chips->setObjectName(QStringLiteral("optionChips"));
        _chips->setFrameShape(QFrame::StyledPanel);
        _chips->setAutoFillBackground(true);
        new FlowLayout(_chips, 4);
    }
    fillChips();
    const QPoint at = mapTo(host, QPoint(0, height() + 2));
    _chips->setFixedWidth(kChipsWidth);
    _chips->adjustSize();
    _chips->move(std::clamp(at.x(), 0, std::max(0, host->width() - kChipsWidth)), at.y());
    _chips->raise();
    _chips->show();
}

void ScheduleOptionField::hideChips()
{
    if (_chips)
        _chips->hide();
}

void ScheduleOptionField::fillChips()
{
    if (!_chips)
        return;
    QLayout *flow = _chips->layout();
    while (QLayoutItem *item = flow->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater(); // it may be the chip whose click is running
        }
        delete item;
    }
    const QString query = hasFocus() && text() != _value ? text().trimmed().toLower() : QString();
    for (const QString &option : _options) {
        if (!query.isEmpty() && !option.toLower().contains(query))
            continue;
        auto *chip = new QToolButton(_chips);
        chip->setObjectName(QStringLiteral("optionChip"));
        chip->setText(option);
        chip->setCheckable(true);
        chip->setChecked(option == _value);
        chip->setFocusPolicy(Qt::NoFocus);
        connect(chip, &QToolButton::pressed, this, [this, option] { choose(option); });
        flow->addWidget(chip);
    }
    _chips->adjustSize();
}

} // namespace orvanta
