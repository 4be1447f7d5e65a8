#include "widgets/medicine/schedule_repeat_dialog.h"

#include "models/medicine/schedule_print_formatter.h"
#include "utils/bangla_number.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvanta {

ScheduleRepeatDialog::ScheduleRepeatDialog(int count, const QString &untilValue, const QString &untilUnit,
                                           bool english, Callbacks callbacks, QWidget *parent)
    : QDialog(parent), _callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("repeatCycleDialog"));
    setWindowTitle(english ? QStringLiteral("Repeat cycle") : QStringLiteral("চক্র পুনরাবৃত্তি"));
    auto *column = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    _modes[0] = new QRadioButton(QStringLiteral("চলবে (open-ended)"), this);
    _modes[1] = new QRadioButton(QStringLiteral("চক্র (number of cycles)"), this);
    _modes[2] = new QRadioButton(QStringLiteral("পর্যন্ত (until)"), this);
    _count = new QLineEdit(count >= 2 ? QString::number(count) : QString(), this);
    _count->setObjectName(QStringLiteral("repeatCountField"));
    _count->setPlaceholderText(QStringLiteral("৩"));
    _count->setFixedWidth(56);
    _until = new QLineEdit(untilValue, this);
    _until->setObjectName(QStringLiteral("repeatUntilField"));
    _until->setPlaceholderText(QStringLiteral("২"));
    _until->setFixedWidth(44);
    _unit = new QComboBox(this);
    _unit->addItems({QStringLiteral("দিন"), QStringLiteral("সপ্তাহ"), QStringLiteral("মাস"), QStringLiteral("বছর")});
    _unit->setCurrentText(untilUnit.isEmpty() ? QStringLiteral("মাস") : untilUnit);
    grid->addWidget(_modes[0], 0, 0);
    grid->addWidget(_modes[1], 1, 0);
    grid->addWidget(_count, 1, 1);
    grid->addWidget(_modes[2], 2, 0);
    grid->addWidget(_until, 2, 1);
    grid->addWidget(_unit, 2, 2);
    column->addLayout(grid);
    _preview = new QLabel(this);
    _preview->setObjectName(QStringLiteral("repeatPreview"));
    column->addWidget(_preview);
    _message = new QLabel(this);
    _message->setStyleSheet(QStringLiteral("color:#DC2626;"));
    _message->hide();
    column->addWidget(_message);

    for (int mode = 0; mode < 3; ++mode)
        connect(_modes[mode], &QRadioButton::toggled, this, [this] { refreshPreview(); });
    connect(_count, &QLineEdit::textEdited, this, [this] { selectMode(1); });
    connect(_until, &QLineEdit::textEdited, this, [this] { selectMode(2); });
    connect(_unit, &QComboBox::currentTextChanged, this, [this] { selectMode(2); });
    selectMode(count >= 2 ? 1 : (!untilValue.isEmpty() ? 2 : 0));

    auto *buttons = new QDialogButtonBox(this);
    auto *off = buttons->addButton(english ? QStringLiteral("Turn off") : QStringLiteral("বন্ধ করুন"),
                                   QDialogButtonBox::ActionRole);
    auto *ok = buttons->addButton(english ? QStringLiteral("Save") : QStringLiteral("সংরক্ষণ"),
                                  QDialogButtonBox::ActionRole);
    connect(off, &QPushButton::clicked, this, [this] {
        if (_callbacks.turnOff)
            _callbacks.turnOff();
        accept();
    });
    connect(ok, &QPushButton::clicked, this, &ScheduleRepeatDialog::save);
    column->addWidget(buttons);
}

void ScheduleRepeatDialog::selectMode(int mode)
{
    _modes[mode]->setChecked(true);
    refreshPreview();
}

void ScheduleRepeatDialog::refreshPreview()
{
    // Typed in either digits; text that is no number previews as no count.
    const int count = _modes[1]->isChecked() ? BanglaNumber::readInt(_count->text()).value_or(0) : 0;
    const QString until = _modes[2]->isChecked() ? _until->text().trimmed() : QString();
    _preview->setText(QStringLiteral("প্রিন্টে: ") + SchedulePrintFormatter::cycleSuffix(count, _unit->currentText(), until));
}

QString ScheduleRepeatDialog::message() const
{
    return _message->isVisible() ? _message->text() : QString();
}

void ScheduleRepeatDialog::save()
{
    const QString count = _modes[1]->isChecked() ? _count->text() : QString();
    const QString until = _modes[2]->isChecked() ? _until->text() : QString();
    const QString message = _callbacks.save ? _callbacks.save(count, until, _unit->currentText()) : QString();
    if (message.isEmpty()) {
        accept();
        return;
    }
    _message->setText(message);
    _message->show();
}

} // namespace orvanta
