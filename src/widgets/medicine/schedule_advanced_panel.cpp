#include "widgets/medicine/schedule_advanced_panel.h"

#include "services/medicine/schedule_advanced_edits.h"
#include "services/text/bangla_input_provider.h"
#include "widgets/medicine/bangla_number_picker.h"
#include "widgets/medicine/schedule_option_field.h"
#include "widgets/text_input/flow_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace orvanta {

namespace {

const QString kBlue = QStringLiteral("#5BA4D9");
const QString kViolet = QStringLiteral("#8B5CF6");
const QString kGreen = QStringLiteral("#10B981");

// Active: the accent tint with an accent frame and label; idle: the theme's own colours.
QString pillStyle(const QString &accent)
{
    const QColor c(accent);
    const QString tint = QStringLiteral("rgba(%1,%2,%3,31)").arg(c.red()).arg(c.green()).arg(c.blue());
    return QStringLiteral("QToolButton{border:1px solid palette(mid);border-radius:12px;padding:3px 10px;"
                          "background:palette(base);color:palette(text);font-size:12pt;font-weight:600;}"
                          "QToolButton:checked{border:1.5px solid %1;background:%2;color:%1;}")
        .arg(accent, tint);
}

QString dayStyle()
{
    return QStringLiteral("QToolButton{border:1px solid palette(mid);border-radius:6px;background:palette(base);"
                          "color:palette(text);font-size:10pt;font-weight:bold;}"
                          "QToolButton:checked{background:%1;border-color:%1;color:white;}")
        .arg(kViolet);
}

QLabel *label(const QString &text, const char *objectName, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(objectName));
    return l;
}

} // namespace

ScheduleAdvancedPanel::ScheduleAdvancedPanel(bool english, OptionMemoryService *options, BanglaInputProvider &bangla,
                                             Callbacks callbacks, QWidget *parent)
    : QFrame(parent), _english(english), _callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("scheduleAdvancedPanel"));
    setFrameShape(QFrame::StyledPanel);
    auto *flow = new FlowLayout(this, 6);
    flow->setContentsMargins(8, 6, 8, 6);

    _alternate = pill("altDaysPill", english ? QStringLiteral("Alt. days") : QStringLiteral("পর পর"), kBlue,
                      &Callbacks::toggleAlternateDays);
    _repeat = pill("repeatClausePill", english ? QStringLiteral("Repeat") : QStringLiteral("এভাবে"), kViolet,
                   &Callbacks::toggleRepeatClause);
    _continue = pill("continuePill", english ? QStringLiteral("Continue") : QStringLiteral("চলবে"), kGreen,
                     &Callbacks::toggleContinue);
    for (QToolButton *b : {_alternate, _repeat, _continue})
        flow->addWidget(b);

    _every = label(english ? QStringLiteral("Every") : QStringLiteral("প্রতি"), "everyLabel", this);
    _tillNumber = new BanglaNumberPicker(!english, bangla.isBanglaMode(), this);
    _tillNumber->setObjectName(QStringLiteral("tillNumberField"));
    _tillNumber->onChanged = [this](const QString &text) {
        if (_callbacks.tillNumberChanged)
            _callbacks.tillNumberChanged(text);
    };
    _tillUnit = new ScheduleOptionField(OptionType::tillUnit, options, bangla, english, this);
    _tillUnit->setObjectName(QStringLiteral("tillUnitField"));
    _tillUnit->setFixedWidth(90);
    _tillUnit->setPlaceholderText(english ? QStringLiteral("Unit") : QStringLiteral("একক"));
    _tillUnit->onChanged = [this](const QString &unit) {
        if (_callbacks.tillUnitChanged)
            _callbacks.tillUnitChanged(unit);
    };
    _apart = label(english ? QStringLiteral("apart") : QStringLiteral("পর্যন্ত"), "apartLabel", this);
    for (QWidget *w : std::initializer_list<QWidget *>{_every, _tillNumber, _tillUnit, _apart})
        flow->addWidget(w);

    for (int day = 0; day < 7; ++day) {
        auto *chip = new QToolButton(this);
        chip->setObjectName(QStringLiteral("weekdayChip%1").arg(day));
        chip->setText(ScheduleAdvancedEdits::weekdayLabel(day, english));
        chip->setCheckable(true);
        chip->setFixedSize(34, 28);
        chip->setStyleSheet(dayStyle());
        connect(chip, &QToolButton::clicked, this, [this, day] {
            if (_callbacks.weekdayClicked)
                _callbacks.weekdayClicked(day);
        });
        _days.append(chip);
        flow->addWidget(chip);
    }
}

QToolButton *ScheduleAdvancedPanel::pill(const char *objectName, const QString &text, const QString &accent,
                                         std::function<void()> Callbacks::*action)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setText(text);
    b->setCheckable(true);
    b->setStyleSheet(pillStyle(accent));
    connect(b, &QToolButton::clicked, this, [this, action] {
        if (_callbacks.*action)
            (_callbacks.*action)();
    });
    return b;
}

void ScheduleAdvancedPanel::setRow(const ScheduleRowData &row, const QList<int> &days)
{
    const bool alternate = ScheduleAdvancedEdits::alternateDays(row);
    _alternate->setChecked(alternate);
    _alternate->setText((alternate ? QStringLiteral("✔ ") : QString())
                        + (_english ? QStringLiteral("Alt. days") : QStringLiteral("পর পর")));
    _repeat->setChecked(row.showEvabeOnPrint);
    _repeat->setText((row.showEvabeOnPrint ? QStringLiteral("✔ ") : QString())
                     + (_english ? QStringLiteral("Repeat") : QStringLiteral("এভাবে")));
    const bool continuing = ScheduleAdvancedEdits::continues(row);
    _continue->setChecked(continuing);
    _continue->setText((continuing ? QStringLiteral("✔ ") : QString())
                       + (_english ? QStringLiteral("Continue") : QStringLiteral("চলবে")));

    const bool tillContinues = ScheduleAdvancedEdits::tillContinues(row);
    _every->setVisible(alternate);
    _tillNumber->setVisible(alternate);
    _tillUnit->setVisible(alternate);
    _apart->setVisible(alternate && !tillContinues);
    _tillNumber->setEnabled(!tillContinues);
    const QString zero = _english ? QStringLiteral("0") : QStringLiteral("০");
    _tillNumber->setValue(row.tillNumber.isEmpty() ? zero : row.tillNumber);
    _tillUnit->setValue(row.tillUnit);
    for (int day = 0; day < _days.size(); ++day)
        _days.at(day)->setChecked(days.contains(day));
}

} // namespace orvanta
