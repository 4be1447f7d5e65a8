#include "widgets/medicine/medicine_phase_column.h"

#include "models/medicine/schedule_print_formatter.h"
#include "services/medicine/schedule_advanced_edits.h"
#include "widgets/medicine/schedule_advanced_panel.h"
#include "widgets/medicine/schedule_phase_row.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

MedicinePhaseColumn::MedicinePhaseColumn(bool english, OptionMemoryService *options, BanglaInputProvider &bangla,
                                         Callbacks callbacks, QWidget *parent)
    : QWidget(parent), _english(english), _options(options), _bangla(bangla), _callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("phaseColumn"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    _column = new QVBoxLayout;
    _column->setSpacing(6);
    outer->addLayout(_column);
    _repeatChip = new QToolButton(this);
    _repeatChip->setObjectName(QStringLiteral("repeatCycleChip"));
    _repeatChip->setText(QStringLiteral("⟳"));
    _repeatChip->setAutoRaise(true);
    _repeatChip->setCheckable(true);
    connect(_repeatChip, &QToolButton::clicked, this, [this] {
        if (_callbacks.repeatClicked)
            _callbacks.repeatClicked();
    });
    outer->addWidget(_repeatChip, 0, Qt::AlignLeft);
}

void MedicinePhaseColumn::syncRepeatChip(const MedicineLineDraft &d)
{
    _repeatChip->setVisible(d.rows.size() >= 2);
    const bool repeating = std::any_of(d.rows.begin(), d.rows.end(), [](const ScheduleRowData &r) { return r.repeatCycle; });
    _repeatChip->setChecked(repeating);
    _repeatChip->setToolTip(repeating ? SchedulePrintFormatter::cycleSuffix(d.repeatCycleCount, d.repeatCycleUntilUnit,
                                                                            d.repeatCycleUntilValue)
                            : _english ? QStringLiteral("Repeat cycle")
                                       : QStringLiteral("চক্র পুনরাবৃত্তি"));
}

void MedicinePhaseColumn::sync(const MedicineLineDraft &draft, const QString &lineType)
{
    const int count = int(draft.rows.size());
    const Callbacks &cb = _callbacks;
    for (int i = 0; i < count; ++i) {
        const ScheduleRowData &row = draft.rows.at(i);
        auto shape = SchedulePhaseRow::shapeOf(row, lineType, i == 0, i > 0 && count > 1);
        shape.index = i;
        shape.phaseChip = count > 1;
        if (i < _rows.size() && _rows.at(i) && _rows.at(i)->shape() == shape)
            continue;
        SchedulePhaseRow::Callbacks c;
        c.slotChanged = [cb, i](int slot, int code, const QString &text) { cb.slotChanged(i, slot, code, text); };
        c.insulinChosen = [cb, i](int slot, const QString &text) { cb.insulinChosen(i, slot, text); };
        c.rowChanged = [cb, i](const ScheduleRowData &next) { cb.rowChanged(i, next); };
        c.durationValueChanged = [cb, i](const QString &v) { cb.durationValueChanged(i, v); };
        c.durationUnitChanged = [cb, i](const QString &u) { cb.durationUnitChanged(i, u); };
        c.doseTimesChanged = [cb, i](int delta) { cb.doseTimesChanged(i, delta); };
        c.doseCountChosen = [cb, i](int n) { cb.doseCountChosen(i, n); };
        c.addPhase = cb.addPhase;
        c.removePhase = [cb, i] { cb.removePhase(i); };
        c.openSettings = [cb, i] { cb.openSettings(i); };
        auto *widget = new SchedulePhaseRow(shape, _english, _options, _bangla, std::move(c), this);
        if (i < _rows.size()) {
            const int at = _rows.at(i) ? _column->indexOf(_rows.at(i)) : -1;
            if (_rows.at(i)) {
                _column->removeWidget(_rows.at(i));
                _rows.at(i)->hide();
                _rows.at(i)->deleteLater(); // its own click may be running
            }
            _rows[i] = widget;
            _column->insertWidget(at, widget);
        } else {
            _rows.append(widget);
            _column->addWidget(widget);
        }
    }
    while (_rows.size() > count) {
        if (_rows.last())
            _rows.last()->deleteLater();
        _rows.removeLast();
    }
    for (int i = 0; i < count; ++i) {
        QMap<int, QString> texts;
        const QString prefix = QString::number(i) + QLatin1Char('-');
        for (auto it = draft.rowCustomTexts.constBegin(); it != draft.rowCustomTexts.constEnd(); ++it) {
            if (it.key().startsWith(prefix))
                texts.insert(it.key().mid(prefix.size()).toInt(), it.value());
        }
        _rows.at(i)->setRow(draft.rows.at(i), texts);
    }
    syncAdvancedPanels(draft);
    syncRepeatChip(draft);
}

void MedicinePhaseColumn::syncAdvancedPanels(const MedicineLineDraft &draft)
{
    const int count = int(draft.rows.size());
    using E = ScheduleAdvancedEdits;
    const Callbacks &cb = _callbacks;
    while (_panels.size() < count) {
        const int i = int(_panels.size());
        ScheduleAdvancedPanel::Callbacks c;
        c.toggleAlternateDays = [cb, i] { cb.advancedEdit([i](auto &d) { return E::toggleAlternateDays(d, i); }); };
        c.toggleRepeatClause = [cb, i] { cb.advancedEdit([i](auto &d) { return E::toggleRepeatClause(d, i); }); };
        c.toggleContinue = [cb, i] { cb.advancedEdit([i](auto &d) { return E::toggleContinue(d, i); }); };
        c.tillNumberChanged = [cb, i](const QString &text) { cb.tillNumberChanged(i, text); };
        c.tillUnitChanged
            = [cb, i](const QString &u) { cb.advancedEdit([i, u](auto &d) { return E::setTillUnit(d, i, u); }); };
        c.weekdayClicked
            = [cb, i](int day) { cb.advancedEdit([i, day](auto &d) { return E::toggleWeekday(d, i, day); }); };
        _panels.append(new ScheduleAdvancedPanel(_english, _options, _bangla, std::move(c), this));
    }
    while (_panels.size() > count) {
        if (_panels.last())
            _panels.last()->deleteLater();
        _panels.removeLast();
    }
    // Each phase's panel stands under its phase.
    for (int i = 0; i < count; ++i) {
        _column->removeWidget(_panels.at(i));
        _column->insertWidget(_column->indexOf(_rows.at(i)) + 1, _panels.at(i));
        _panels.at(i)->setRow(draft.rows.at(i), draft.rowDaysOfWeek.value(i));
        _panels.at(i)->setVisible(draft.advanceExpanded.value(i));
    }
}

} // namespace orvanta
