#include "widgets/medicine/medicine_edit_component.h"

#include "models/json_error.h"
#include "services/medicine/medicine_collapsed_summary.h"
#include "services/medicine/medicine_line_edits.h"
#include "services/medicine/medicine_line_memory.h"
#include "services/medicine/medicine_list_display_settings.h"
#include "services/medicine/protocol_store.h"
#include "services/medicine/schedule_advanced_edits.h"
#include "widgets/medicine/advice_section.h"
#include "widgets/medicine/medicine_bangla_helper_scope.h"
#include "widgets/medicine/medicine_collapsed_view.h"
#include "widgets/medicine/medicine_edit_dialogs.h"
#include "widgets/medicine/medicine_edit_header.h"
#include "widgets/medicine/medicine_phase_column.h"
#include "widgets/medicine/medicine_protocol_menu.h"

#include <QLabel>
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

} // namespace

MedicineEditComponent::MedicineEditComponent(Deps deps, Inputs inputs, Hooks hooks, QWidget *parent)
    : QFrame(parent), _deps(deps), _hooks(std::move(hooks)), _medicine(std::move(inputs.medicine)),
      _index(inputs.index), _useEnglish(inputs.useEnglish), _expanded(inputs.initiallyExpanded),
      _genericFirst(inputs.genericFirst), _showOtherName(inputs.showOtherName),
      _premedOffered(inputs.premedicationOffered), _isPremedication(inputs.isPremedication),
      _fieldOrder(MedicineCollapsedSummary::builtInOrder())
{
    setObjectName(QStringLiteral("medicineEditComponent"));
    setFrameShape(QFrame::StyledPanel);
    new MedicineBanglaHelperScope(this); // its fields report here; nothing is recorded
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 4);
    column->setSpacing(6);
    buildHeader(column);

    _body = new QWidget(this);
    auto *body = new QVBoxLayout(_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(6);
    _phases = buildPhases(_body);
    body->addWidget(_phases);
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
    _collapsed = new MedicineCollapsedView([this] { expandByDoctor(); }, this);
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
    setPremedication(_premedOffered, _isPremedication);
    // Started without waiting; keeps the built-in order until the settings are read.
    auto order = loadFieldOrder();
}

MedicinePhaseColumn *MedicineEditComponent::buildPhases(QWidget *parent)
{
    MedicinePhaseColumn::Callbacks c;
    c.slotChanged = [this](int row, int slot, int code, const QString &text) { setSlot(row, slot, code, text); };
    c.insulinChosen = [this](int row, int slot, const QString &text) { setInsulinDose(row, slot, text); };
    c.rowChanged = [this](int row, const ScheduleRowData &next) { replaceRow(row, next); };
    c.durationValueChanged = [this](int row, const QString &v) { setDurationValue(row, v); };
    c.durationUnitChanged = [this](int row, const QString &u) { setDurationUnit(row, u); };
    c.doseTimesChanged = [this](int row, int delta) { changeDoseTimes(row, delta); };
    c.doseCountChosen = [this](int row, int n) {
        if (MedicineLineEdits::setDoseCount(_draft, row, n))
            changed();
    };
    c.addPhase = [this] { addPhase(); };
    c.removePhase = [this](int row) { removePhase(row); };
    c.openSettings = [this](int row) { openPhaseSettings(row); };
    c.repeatClicked = [this] {
        // The chip turns the repetition on first, then asks how it ends.
        if (std::none_of(_draft.rows.begin(), _draft.rows.end(), [](const ScheduleRowData &r) { return r.repeatCycle; }))
            setRepeatCycle(true);
        openRepeatDialog();
    };
    c.advancedEdit = [this](const std::function<bool(MedicineLineDraft &)> &edit) { advancedEdit(edit); };
    c.tillNumberChanged = [this](int row, const QString &text) {
        if (_draft.rows.value(row).tillNumber != text.trimmed())
            takeEdit(ScheduleAdvancedEdits::setTillNumber(_draft, row, text, _useEnglish));
    };
    return new MedicinePhaseColumn(_useEnglish, _deps.options, _deps.bangla, std::move(c), parent);
}

QCoro::Task<void> MedicineEditComponent::loadFieldOrder()
{
    if (!_deps.columnSettings)
        co_return;
    QPointer<MedicineEditComponent> self(this);
    QList<QVariantMap> settings;
    try {
        settings = co_await _deps.columnSettings();
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineEditComponent.loadFieldOrder: unreadable settings;" << e.what();
        co_return;
    }
    if (!self)
        co_return;
    if (const auto order = MedicineCollapsedSummary::fieldOrder(settings)) {
        _fieldOrder = *order;
        syncCollapsed();
    }
}

void MedicineEditComponent::expandByDoctor()
{
    if (_expanded)
        return;
    setExpanded(true);
    if (_hooks.onExpandedChanged)
        _hooks.onExpandedChanged(true);
}

void MedicineEditComponent::setNameDisplay(bool genericFirst, bool showOtherName)
{
    _genericFirst = genericFirst;
    _showOtherName = showOtherName;
    syncHeader();
}

void MedicineEditComponent::setPremedication(bool offered, bool isPremedication)
{
    _premedOffered = offered;
    _isPremedication = isPremedication;
    _header->setPremedication(offered && bool(_hooks.onPremedication), isPremedication);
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
    c.fillProtocols = [this](QMenu *menu) {
        MedicineProtocolMenu::fill(menu, _useEnglish, _deps.protocols,
                                   {[this] { openTaperDialog(); }, [this] { openTitrationDialog(); },
                                    [this](std::optional<ProtocolTemplate> p) { openProtocolEditor(std::move(p)); },
                                    [this](const ProtocolTemplate &p) { applyProtocol(p); },
                                    [this](const QString &id) { deleteCustomProtocol(id); }});
    };
    c.info = [this] {
        if (_hooks.openInfoDialog)
            _hooks.openInfoDialog(*this);
    };
    c.remove = [this] {
        if (_hooks.onRemove)
            _hooks.onRemove();
    };
    c.premedication = [this] {
        if (_hooks.onPremedication)
            _hooks.onPremedication(*this);
    };
    c.nameClicked = [this] { expandByDoctor(); };
    c.removeCombined = [this](int index) {
        QList<CombinedMedicineEntry> rest = _draft.combinedMedicines;
        if (index >= 0 && index < rest.size())
            rest.removeAt(index);
        setCombinedMedicines(rest);
    };
    _header = new MedicineEditHeader(_useEnglish, std::move(c), this);
    column->addWidget(_header);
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
    for (ScheduleRowData &row : _draft.rows)
        ScheduleAdvancedEdits::normalise(row);
    _phases->sync(_draft, _medicine.type);
    _advice->setSelected(_draft.advice);
    _body->setVisible(_expanded);
    _collapsed->setVisible(!_expanded);
    _toggle->setText(_expanded ? QStringLiteral("▲") : QStringLiteral("▼"));
    syncCollapsed();
}

void MedicineEditComponent::syncHeader()
{
    _header->show(_index, lineForm(), MedicineListDisplaySettings::primaryName(_medicine, _genericFirst, _showOtherName),
                  MedicineListDisplaySettings::subtitleParenthetical(_medicine, _genericFirst, _showOtherName),
                  _draft.combinedMedicines);
}

void MedicineEditComponent::advancedEdit(const std::function<bool(MedicineLineDraft &)> &edit)
{
    if (edit(_draft))
        changed();
}

void MedicineEditComponent::syncCollapsed()
{
    if (!_expanded)
        _collapsed->show(MedicineCollapsedSummary::lines(_draft, _medicine.type, _fieldOrder),
                         MedicineCollapsedSummary::cycleLine(_draft));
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
    _advice->selectTyped();
}

void MedicineEditComponent::removeAdvice(const QString &advice)
{
    if (!_draft.advice.removeOne(advice))
        return;
    // Started without waiting: taken off the line, the advice is no longer this medicine's.
    if (_deps.memory)
        auto forgotten = _deps.memory->forgetAdvice(_medicine.name, advice);
    syncView();
    requestWriteBack();
}

void MedicineEditComponent::addCustomAdvice(const QString &advice)
{
    const QString text = advice.trimmed();
    if (text.isEmpty())
        return;
    if (!_deps.memory) {
        addAdvice(text);
        _advice->showSaved(text);
        return;
    }
    // Started without waiting. The line takes the advice only once it is stored, so a failed
    // store never shows a saved confirmation.
    [](QPointer<MedicineEditComponent> self, MedicineLineMemory *memory, QString text) -> QCoro::Task<void> {
        const bool stored = co_await memory->addCustomAdvice(text);
        if (!self || !stored)
            co_return;
        self->addAdvice(text);
        self->_advice->setCustom(memory->customAdvice());
        self->_advice->showSaved(text);
    }(QPointer<MedicineEditComponent>(this), _deps.memory, text);
}

// ---- dialogs ----

void MedicineEditComponent::openTaperDialog()
{
    MedicineEditDialogs::openGenerator(*this, ProtocolGeneratorDialog::Kind::taper);
}

void MedicineEditComponent::openTitrationDialog()
{
    MedicineEditDialogs::openGenerator(*this, ProtocolGeneratorDialog::Kind::titration);
}

void MedicineEditComponent::openProtocolEditor(std::optional<ProtocolTemplate> existing)
{
    MedicineEditDialogs::openProtocolEditor(*this, std::move(existing));
}

void MedicineEditComponent::openRepeatDialog()
{
    MedicineEditDialogs::openRepeat(*this);
}

void MedicineEditComponent::openPhaseSettings(int row)
{
    MedicineEditDialogs::openPhaseSettings(*this, row);
}

void MedicineEditComponent::deleteCustomProtocol(const QString &id)
{
    if (_deps.protocols)
        _deps.protocols->remove(id);
}

} // namespace orvanta
