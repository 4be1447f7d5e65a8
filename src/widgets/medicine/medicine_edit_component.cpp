#include "widgets/medicine/medicine_edit_component.h"

#include "models/json_error.h"
#include "models/medicine/schedule_print_formatter.h"
#include "services/medicine/medicine_line_edits.h"
#include "services/medicine/medicine_line_memory.h"
#include "services/medicine/protocol_store.h"
#include "widgets/medicine/advice_section.h"
#include "widgets/medicine/medicine_edit_header.h"
#include "widgets/medicine/protocol_edit_dialog.h"
#include "widgets/medicine/protocol_generator_dialog.h"
#include "services/medicine/schedule_advanced_edits.h"
#include "widgets/medicine/schedule_advanced_panel.h"
#include "widgets/medicine/schedule_phase_row.h"
#include "widgets/medicine/schedule_phase_settings_dialog.h"
#include "widgets/medicine/schedule_repeat_dialog.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <variant>

namespace orvanta {

namespace {

QToolButton *headerButton(const QString &objectName, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

QString tr2(bool english, const char *en, const char16_t *bn)
{
    return english ? QString::fromUtf8(en) : QString::fromUtf16(bn);
}

} // namespace

MedicineEditComponent::MedicineEditComponent(Deps deps, Inputs inputs, Hooks hooks, QWidget *parent)
    : QFrame(parent), _deps(deps), _hooks(std::move(hooks)), _medicine(std::move(inputs.medicine)),
      _index(inputs.index), _useEnglish(inputs.useEnglish), _expanded(inputs.initiallyExpanded)
{
    setObjectName(QStringLiteral("medicineEditComponent"));
    setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 4);
    column->setSpacing(6);
    buildHeader(column);

    _body = new QWidget(this);
    auto *body = new QVBoxLayout(_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(6);
    _phaseColumn = new QVBoxLayout;
    _phaseColumn->setSpacing(6);
    body->addLayout(_phaseColumn);
    _repeatChip = headerButton(QStringLiteral("repeatCycleChip"), QStringLiteral("⟳"),
                               tr2(_useEnglish, "Repeat cycle", u"চক্র পুনরাবৃত্তি"), _body);
    _repeatChip->setCheckable(true);
    connect(_repeatChip, &QToolButton::clicked, this, [this] {
        const bool repeating = std::any_of(_draft.rows.begin(), _draft.rows.end(),
                                           [](const ScheduleRowData &r) { return r.repeatCycle; });
        if (!repeating)
            setRepeatCycle(true);
        openRepeatDialog();
    });
    body->addWidget(_repeatChip, 0, Qt::AlignLeft);
    _advice = new AdviceSection(_deps.bangla, _deps.phonetic, _useEnglish,
                                {[this](const QString &a) { addAdvice(a); }, [this](const QString &a) { removeAdvice(a); },
                                 [this](const QString &a) { addCustomAdvice(a); }},
                                _body);
    body->addWidget(_advice);
    column->addWidget(_body);

    _message = new QLabel(this);
    _message->setObjectName(QStringLiteral("medicineEditMessage"));
    _message->setStyleSheet(QStringLiteral("color:#DC2626;"));
    _message->setWordWrap(true);
    _message->hide();
    column->addWidget(_message);
    _collapsed = new QLabel(this);
    _collapsed->setObjectName(QStringLiteral("collapsedSummary"));
    _collapsed->setWordWrap(true);
    _collapsed->setCursor(Qt::PointingHandCursor);
    column->addWidget(_collapsed);
    _toggle = headerButton(QStringLiteral("expandToggle"), QString(), QString(), this);
    _toggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(_toggle, &QToolButton::clicked, this, [this] {
        setExpanded(!_expanded);
        if (_hooks.onExpandedChanged)
            _hooks.onExpandedChanged(_expanded);
    });
    column->addWidget(_toggle);

    loadLine();
}

MedicineEditComponent::~MedicineEditComponent() = default;

void MedicineEditComponent::buildHeader(QVBoxLayout *column)
{
    MedicineEditHeader::Callbacks c;
    c.formChosen = [this](const QString &form) { setForm(form); };
    c.addCombined = [this] {
        if (_hooks.openCombinedPicker)
            _hooks.openCombinedPicker(*this);
    };
    c.fillProtocols = [this](QMenu *menu) { fillProtocolMenu(menu); };
    c.info = [this] {
        if (_hooks.openInfoDialog)
            _hooks.openInfoDialog(*this);
    };
    c.remove = [this] {
        if (_hooks.onRemove)
            _hooks.onRemove();
    };
    c.removeCombined = [this](int index) {
        QList<CombinedMedicineEntry> rest = _draft.combinedMedicines;
        if (index >= 0 && index < rest.size())
            rest.removeAt(index);
        setCombinedMedicines(rest);
    };
    _header = new MedicineEditHeader(_useEnglish, std::move(c), this);
    column->addWidget(_header);
}

void MedicineEditComponent::fillProtocolMenu(QMenu *menu)
{
    const bool en = _useEnglish;
    menu->addAction(tr2(en, "Steroid taper…", u"স্টেরয়েড টেপার…"), this, &MedicineEditComponent::openTaperDialog);
    menu->addAction(tr2(en, "Weekly titration…", u"সাপ্তাহিক আপটাইট্রেশন…"), this,
                    &MedicineEditComponent::openTitrationDialog);
    menu->addAction(tr2(en, "New protocol…", u"নতুন প্রোটোকল…"), this, [this] { openProtocolEditor(std::nullopt); });
    menu->addSeparator();
    const qint64 now = _deps.protocols ? _deps.protocols->nowMs() : QDateTime::currentMSecsSinceEpoch();
    for (const ProtocolTemplate &p : DosingProtocols::builtIns()) {
        QMenu *sub = menu->addMenu(en ? p.nameEn : p.nameBn);
        sub->addAction(tr2(en, "Apply", u"প্রয়োগ করুন"), this, [this, p] { applyProtocol(p); });
        if (_deps.protocols)
            sub->addAction(tr2(en, "Copy and edit…", u"কপি করে সম্পাদনা…"), this,
                           [this, p, now] { openProtocolEditor(DosingProtocols::copyOf(p, now)); });
    }
    if (!_deps.protocols)
        return;
    const QList<ProtocolTemplate> custom = _deps.protocols->protocols();
    if (!custom.isEmpty())
        menu->addSection(tr2(en, "My protocols", u"আমার প্রোটোকল"));
    for (const ProtocolTemplate &p : custom) {
        QMenu *sub = menu->addMenu(en ? p.nameEn : p.nameBn);
        sub->setObjectName(QStringLiteral("customProtocol"));
        sub->addAction(tr2(en, "Apply", u"প্রয়োগ করুন"), this, [this, p] { applyProtocol(p); });
        sub->addAction(tr2(en, "Edit…", u"সম্পাদনা…"), this, [this, p] { openProtocolEditor(p); });
        sub->addAction(tr2(en, "Delete", u"মুছুন"), this, [this, id = p.id] { deleteCustomProtocol(id); });
    }
}

void MedicineEditComponent::loadLine()
{
    _draft = MedicineLineRows::load(_medicine);
    clearMessage();
    if (_deps.memory) {
        _advice->setRemembered(_deps.memory->rememberedAdvice(_medicine.name));
        _advice->setCustom(_deps.memory->customAdvice());
    }
    syncView();
    // Started without waiting; checkDefaults catches its own failures.
    auto started = checkDefaults(_medicine);
}

QCoro::Task<void> MedicineEditComponent::checkDefaults(Medicine line)
{
    QPointer<MedicineEditComponent> self(this);
    if (!_deps.memory)
        co_return;
    MedicineLineMemory *memory = _deps.memory;
    if (MedicineLineRows::hasNoDose(line)) {
        const std::optional<DoseMemory> dose = co_await memory->defaultDose(line);
        if (!self || self->_medicine.id != line.id)
            co_return;
        if (dose)
            applyRememberedDose(*dose);
        else if (!_draft.rows.isEmpty())
            requestWriteBack(); // a line without a dose is written once with its empty phase
    }
    const auto combined = co_await memory->defaultCombination(line);
    if (!self || self->_medicine.id != line.id || !combined || !_draft.combinedMedicines.isEmpty())
        co_return;
    _draft.combinedMedicines = *combined;
    syncView();
    requestWriteBack();
}

void MedicineEditComponent::setMedicine(const Medicine &medicine)
{
    // The written line carries the name without its form words, so compare names that way, or
    // every first write-back of "Tab. Napa" would reload the editor under the doctor's hands.
    const bool same = medicine.id == _medicine.id && stripFormPrefix(medicine.name) == stripFormPrefix(_medicine.name)
                      && medicine.type == _medicine.type;
    _medicine = medicine;
    if (!same)
        loadLine();
}

void MedicineEditComponent::setIndex(int index)
{
    _index = index;
    syncHeader();
}

void MedicineEditComponent::setExpanded(bool expanded)
{
    _expanded = expanded;
    syncView();
}

QString MedicineEditComponent::message() const
{
    return _message->isVisible() ? _message->text() : QString();
}

void MedicineEditComponent::showMessage(const QString &text)
{
    _message->setText(text);
    _message->show();
    Q_EMIT messageShown(text);
}

void MedicineEditComponent::clearMessage()
{
    _message->hide();
}

void MedicineEditComponent::requestWriteBack()
{
    // Every change of one event-loop turn reaches the owner as one line.
    if (_updatePending)
        return;
    _updatePending = true;
    QTimer::singleShot(0, this, [this] {
        _updatePending = false;
        writeBack();
    });
}

void MedicineEditComponent::writeBack()
{
    Medicine written;
    try {
        written = MedicineLineRows::write(_medicine, _draft);
    } catch (const FormatError &e) {
        qWarning().noquote() << "MedicineEditComponent.writeBack: line" << _medicine.id << "not written:" << e.what();
        return;
    }
    if (_hooks.onMedicineChanged)
        _hooks.onMedicineChanged(written);
    if (!_deps.memory)
        return;
    // Started without waiting; the memory logs its own failures and never touches the line.
    auto dose = _deps.memory->rememberDose(_medicine, written, lineForm());
    if (!_draft.combinedMedicines.isEmpty())
        auto combination = _deps.memory->rememberCombination(_medicine, _draft.combinedMedicines);
}

QString MedicineEditComponent::lineForm() const
{
    if (!_draft.rows.isEmpty() && !_draft.rows.first().formType.isEmpty())
        return _draft.rows.first().formType;
    return _medicine.type;
}

void MedicineEditComponent::syncView()
{
    syncHeader();
    syncPhaseRows();
    _advice->setSelected(_draft.advice);
    _repeatChip->setVisible(_draft.rows.size() >= 2);
    const bool repeating = std::any_of(_draft.rows.begin(), _draft.rows.end(),
                                       [](const ScheduleRowData &r) { return r.repeatCycle; });
    _repeatChip->setChecked(repeating);
    _repeatChip->setToolTip(repeating ? SchedulePrintFormatter::cycleSuffix(_draft.repeatCycleCount,
                                                                            _draft.repeatCycleUntilUnit,
                                                                            _draft.repeatCycleUntilValue)
                                      : tr2(_useEnglish, "Repeat cycle", u"চক্র পুনরাবৃত্তি"));
    _body->setVisible(_expanded);
    _collapsed->setVisible(!_expanded);
    _toggle->setText(_expanded ? QStringLiteral("▲") : QStringLiteral("▼"));
    syncCollapsed();
}

void MedicineEditComponent::syncHeader()
{
    _header->show(_index, lineForm(), stripFormPrefix(_medicine.name), _draft.combinedMedicines);
}

void MedicineEditComponent::syncPhaseRows()
{
    const int count = int(_draft.rows.size());
    for (int i = 0; i < count; ++i) {
        ScheduleAdvancedEdits::normalise(_draft.rows[i]);
        const ScheduleRowData &row = _draft.rows.at(i);
        auto shape = SchedulePhaseRow::shapeOf(row, _medicine.type, i == 0, i > 0 && count > 1);
        shape.index = i;
        shape.phaseChip = count > 1;
        if (i < _phaseRows.size() && _phaseRows.at(i) && _phaseRows.at(i)->shape() == shape)
            continue;
        SchedulePhaseRow::Callbacks c;
        c.slotChanged = [this, i](int slot, int code, const QString &text) { setSlot(i, slot, code, text); };
        c.insulinChosen = [this, i](int slot, const QString &text) { setInsulinDose(i, slot, text); };
        c.rowChanged = [this, i](const ScheduleRowData &next) { replaceRow(i, next); };
        c.durationValueChanged = [this, i](const QString &v) { setDurationValue(i, v); };
        c.durationUnitChanged = [this, i](const QString &u) { setDurationUnit(i, u); };
        c.doseTimesChanged = [this, i](int delta) { changeDoseTimes(i, delta); };
        c.doseCountChosen = [this, i](int n) {
            if (MedicineLineEdits::setDoseCount(_draft, i, n))
                changed();
        };
        c.addPhase = [this] { addPhase(); };
        c.removePhase = [this, i] { removePhase(i); };
        c.openSettings = [this, i] { openPhaseSettings(i); };
        auto *widget = new SchedulePhaseRow(shape, _useEnglish, _deps.options, _deps.bangla, std::move(c), _body);
        if (i < _phaseRows.size()) {
            const int at = _phaseRows.at(i) ? _phaseColumn->indexOf(_phaseRows.at(i)) : -1;
            if (_phaseRows.at(i)) {
                _phaseColumn->removeWidget(_phaseRows.at(i));
                _phaseRows.at(i)->hide();
                _phaseRows.at(i)->deleteLater();
            }
            _phaseRows[i] = widget;
            _phaseColumn->insertWidget(at, widget);
        } else {
            _phaseRows.append(widget);
            _phaseColumn->addWidget(widget);
        }
    }
    while (_phaseRows.size() > count) {
        if (_phaseRows.last())
            _phaseRows.last()->deleteLater();
        _phaseRows.removeLast();
    }
    for (int i = 0; i < count; ++i) {
        QMap<int, QString> texts;
        const QString prefix = QString::number(i) + QLatin1Char('-');
        for (auto it = _draft.rowCustomTexts.constBegin(); it != _draft.rowCustomTexts.constEnd(); ++it) {
            if (it.key().startsWith(prefix))
                texts.insert(it.key().mid(prefix.size()).toInt(), it.value());
        }
        _phaseRows.at(i)->setRow(_draft.rows.at(i), texts);
    }
    syncAdvancedPanels();
}

void MedicineEditComponent::syncAdvancedPanels()
{
    const int count = int(_draft.rows.size());
    using E = ScheduleAdvancedEdits;
    while (_advancedPanels.size() < count) {
        const int i = int(_advancedPanels.size());
        ScheduleAdvancedPanel::Callbacks c;
        c.toggleAlternateDays = [this, i] { advancedEdit([i](auto &d) { return E::toggleAlternateDays(d, i); }); };
        c.toggleRepeatClause = [this, i] { advancedEdit([i](auto &d) { return E::toggleRepeatClause(d, i); }); };
        c.toggleContinue = [this, i] { advancedEdit([i](auto &d) { return E::toggleContinue(d, i); }); };
        c.tillNumberChanged = [this, i](const QString &text) {
            if (_draft.rows.value(i).tillNumber != text.trimmed())
                takeEdit(E::setTillNumber(_draft, i, text, _useEnglish));
        };
        c.tillUnitChanged = [this, i](const QString &u) { advancedEdit([i, u](auto &d) { return E::setTillUnit(d, i, u); }); };
        c.weekdayClicked = [this, i](int day) { advancedEdit([i, day](auto &d) { return E::toggleWeekday(d, i, day); }); };
        _advancedPanels.append(new ScheduleAdvancedPanel(_useEnglish, _deps.options, _deps.bangla, std::move(c), _body));
    }
    while (_advancedPanels.size() > count) {
        if (_advancedPanels.last())
            _advancedPanels.last()->deleteLater();
        _advancedPanels.removeLast();
    }
    // Each phase's panel stands under its phase.
    for (int i = 0; i < count; ++i) {
        _phaseColumn->removeWidget(_advancedPanels.at(i));
        _phaseColumn->insertWidget(_phaseColumn->indexOf(_phaseRows.at(i)) + 1, _advancedPanels.at(i));
        _advancedPanels.at(i)->setRow(_draft.rows.at(i), _draft.rowDaysOfWeek.value(i));
        _advancedPanels.at(i)->setVisible(_draft.advanceExpanded.value(i));
    }
}

void MedicineEditComponent::advancedEdit(const std::function<bool(MedicineLineDraft &)> &edit)
{
    if (edit(_draft))
        changed();
}

void MedicineEditComponent::syncCollapsed()
{
    _collapsed->setText(MedicineLineRows::summaryLines(_draft, _medicine.type).join(QLatin1Char('\n')));
}

// ---- phase edits ----

void MedicineEditComponent::changed()
{
    clearMessage();
    syncView();
    requestWriteBack();
}

bool MedicineEditComponent::takeEdit(const QString &message)
{
    if (!message.isEmpty()) {
        showMessage(message);
        syncView(); // fields show the kept values again
        return false;
    }
    changed();
    return true;
}

void MedicineEditComponent::setSlot(int row, int slot, int code, const QString &customText)
{
    if (MedicineLineEdits::setSlot(_draft, row, slot, code, customText))
        changed();
}

bool MedicineEditComponent::setInsulinDose(int row, int slot, const QString &doseText)
{
    return takeEdit(MedicineLineEdits::setInsulinDose(_draft, row, slot, doseText, _useEnglish));
}

void MedicineEditComponent::replaceRow(int row, const ScheduleRowData &next)
{
    if (row < 0 || row >= _draft.rows.size())
        return;
    _draft.rows[row] = next;
    changed();
}

bool MedicineEditComponent::setDurationValue(int row, const QString &value)
{
    return takeEdit(MedicineLineEdits::setDurationValue(_draft, row, value, _useEnglish));
}

void MedicineEditComponent::setDurationUnit(int row, const QString &unit)
{
    if (MedicineLineEdits::setDurationUnit(_draft, row, unit))
        changed();
}

void MedicineEditComponent::changeDoseTimes(int row, int delta)
{
    if (MedicineLineEdits::changeDoseTimes(_draft, row, delta))
        changed();
}

bool MedicineEditComponent::setEveryNDays(int row, const QString &days)
{
    return takeEdit(MedicineLineEdits::setEveryNDays(_draft, row, days, _useEnglish));
}

ScheduleRowData MedicineEditComponent::blankRow(const QString &unit, const QString &value, int sequence) const
{
    return MedicineLineRows::blankRow(_draft, _medicine.type, unit, value, sequence);
}

void MedicineEditComponent::addPhase()
{
    MedicineLineEdits::addPhase(_draft, _medicine.type);
    changed();
}

void MedicineEditComponent::removePhase(int row)
{
    if (MedicineLineEdits::removePhase(_draft, row))
        changed();
}

void MedicineEditComponent::setForm(const QString &form)
{
    MedicineLineEdits::setForm(_draft, _medicine.type, form);
    changed();
}

void MedicineEditComponent::setRepeatCycle(bool on)
{
    MedicineLineEdits::setRepeatCycle(_draft, on);
    changed();
}

bool MedicineEditComponent::setRepeatCycleEnding(const QString &count, const QString &untilValue,
                                                 const QString &untilUnit)
{
    return takeEdit(MedicineLineEdits::setRepeatCycleEnding(_draft, count, untilValue, untilUnit, _useEnglish));
}

// ---- whole-schedule replacements ----

void MedicineEditComponent::replaceRows(const QList<ScheduleRowData> &rows, const QMap<QString, QString> &customTexts)
{
    MedicineLineEdits::replaceRows(_draft, rows, customTexts);
    changed();
}

void MedicineEditComponent::applyProtocol(const ProtocolTemplate &protocol)
{
    replaceRows(DosingProtocols::apply(protocol, _useEnglish, _medicine.type), {});
}

QString MedicineEditComponent::applyGenerated(const std::variant<GeneratedRows, QString> &result)
{
    if (const QString *error = std::get_if<QString>(&result)) {
        showMessage(*error);
        return *error;
    }
    const GeneratedRows &rows = std::get<GeneratedRows>(result);
    replaceRows(rows.rows, rows.customTexts);
    return QString();
}

QString MedicineEditComponent::applyTaper(const DosingProtocols::TaperInput &input)
{
    return applyGenerated(DosingProtocols::steroidTaper(
        input, [this](const QString &u, const QString &v, int s) { return blankRow(u, v, s); }, _useEnglish));
}

QString MedicineEditComponent::applyTitration(const DosingProtocols::TitrationInput &input)
{
    return applyGenerated(DosingProtocols::weeklyTitration(
        input, [this](const QString &u, const QString &v, int s) { return blankRow(u, v, s); }, _useEnglish));
}

void MedicineEditComponent::applyRememberedDose(const DoseMemory &dose)
{
    try {
        MedicineLineEdits::applyRememberedDose(_draft, dose, _medicine.type);
    } catch (const FormatError &e) {
        qWarning().noquote() << "MedicineEditComponent.applyRememberedDose: unreadable dose;" << e.what();
        return;
    }
    changed();
}

void MedicineEditComponent::setCombinedMedicines(const QList<CombinedMedicineEntry> &combined)
{
    const bool hadSome = !_draft.combinedMedicines.isEmpty();
    _draft.combinedMedicines = combined.mid(0, 3);
    if (hadSome && _draft.combinedMedicines.isEmpty() && _deps.memory)
        auto forgotten = _deps.memory->forgetCombination(_medicine);
    changed();
}

// ---- advice ----

void MedicineEditComponent::addAdvice(const QString &advice)
{
    if (advice.isEmpty() || _draft.advice.contains(advice))
        return;
    _draft.advice.append(advice);
    if (_deps.memory)
        auto recorded = _deps.memory->recordAdviceUsage(_medicine.name, advice, _medicine.genericName);
    syncView();
    requestWriteBack();
}

void MedicineEditComponent::removeAdvice(const QString &advice)
{
    if (!_draft.advice.removeOne(advice))
        return;
    syncView();
    requestWriteBack();
}

void MedicineEditComponent::addCustomAdvice(const QString &advice)
{
    const QString text = advice.trimmed();
    if (text.isEmpty())
        return;
    addAdvice(text);
    _advice->showSaved(text);
    if (!_deps.memory)
        return;
    QPointer<MedicineEditComponent> self(this);
    MedicineLineMemory *memory = _deps.memory;
    // Started without waiting; the chip is there at once, the list follows the store.
    [](QPointer<MedicineEditComponent> self, MedicineLineMemory *memory, QString text) -> QCoro::Task<void> {
        co_await memory->addCustomAdvice(text);
        if (self)
            self->_advice->setCustom(memory->customAdvice());
    }(self, memory, text);
}

// ---- protocol dialogs ----

void MedicineEditComponent::openTaperDialog()
{
    auto *dialog = new ProtocolGeneratorDialog(
        ProtocolGeneratorDialog::Kind::taper, _useEnglish,
        [this](const QStringList &n, const QString &unit) { return applyTaper({n.value(0), n.value(1), n.value(2), unit}); },
        this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MedicineEditComponent::openTitrationDialog()
{
    auto *dialog = new ProtocolGeneratorDialog(
        ProtocolGeneratorDialog::Kind::titration, _useEnglish,
        [this](const QStringList &n, const QString &unit) {
            return applyTitration({n.value(0), n.value(1), n.value(2), unit});
        },
        this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MedicineEditComponent::openProtocolEditor(std::optional<ProtocolTemplate> existing)
{
    if (!_deps.protocols)
        return;
    auto *dialog = new ProtocolEditDialog(std::move(existing), _useEnglish, _deps.protocols->nowMs(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { _deps.protocols->save(dialog->result()); });
    dialog->open();
}

void MedicineEditComponent::openRepeatDialog()
{
    ScheduleRepeatDialog::Callbacks callbacks;
    callbacks.save = [this](const QString &count, const QString &until, const QString &unit) {
        const QString message = MedicineLineEdits::setRepeatCycleEnding(_draft, count, until, unit, _useEnglish);
        if (message.isEmpty())
            changed();
        return message;
    };
    callbacks.turnOff = [this] { setRepeatCycle(false); };
    auto *dialog = new ScheduleRepeatDialog(_draft.repeatCycleCount, _draft.repeatCycleUntilValue,
                                            _draft.repeatCycleUntilUnit, _useEnglish, std::move(callbacks), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MedicineEditComponent::openPhaseSettings(int row)
{
    if (row < 0 || row >= _draft.rows.size())
        return;
    auto *dialog = new SchedulePhaseSettingsDialog(
        _draft.rows.at(row), _draft.rowDaysOfWeek.value(row), _useEnglish,
        [this, row](const MedicineLineEdits::PhaseSettings &settings) {
            const QString message = MedicineLineEdits::applyPhaseSettings(_draft, row, settings, _useEnglish);
            if (message.isEmpty())
                changed();
            return message;
        },
        this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MedicineEditComponent::deleteCustomProtocol(const QString &id)
{
    if (_deps.protocols)
        _deps.protocols->remove(id);
}

} // namespace orvanta
