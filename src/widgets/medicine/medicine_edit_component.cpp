#include "widgets/medicine/medicine_edit_component.h"

#include "models/json_error.h"
#include "models/medicine/dose_code.h"
#include "models/medicine/medicine_form_helpers.h"
#include "models/medicine/medicine_form_type.h"
#include "models/medicine/schedule_print_formatter.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "services/medicine/advice_codec.h"
#include "services/medicine/medicine_line_memory.h"
#include "services/medicine/protocol_store.h"
#include "theme/app_tokens.h"
#include "utils/bangla_number.h"
#include "widgets/medicine/advice_section.h"
#include "widgets/medicine/protocol_edit_dialog.h"
#include "widgets/medicine/protocol_generator_dialog.h"
#include "widgets/medicine/schedule_phase_row.h"
#include "widgets/text_input/flow_layout.h"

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

const QString kOngoing = QStringLiteral("চলবে");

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
    connect(_repeatChip, &QToolButton::clicked, this, [this](bool on) { setRepeatCycle(on); });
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
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    _number = new QLabel(this);
    header->addWidget(_number);
    _formBadge = headerButton(QStringLiteral("formBadge"), QString(), tr2(_useEnglish, "Form", u"ফর্ম"), this);
    _formBadge->setPopupMode(QToolButton::InstantPopup);
    auto *forms = new QMenu(_formBadge);
    for (const MedicineFormType &f : MedicineFormType::all()) {
        forms->addAction(f.code + QStringLiteral("  ") + (_useEnglish ? f.nameEn : f.nameBn), this,
                         [this, code = f.code] { setForm(code); });
    }
    _formBadge->setMenu(forms);
    header->addWidget(_formBadge);
    _name = new QLabel(this);
    _name->setObjectName(QStringLiteral("medicineName"));
    _name->setWordWrap(true);
    QFont bold = _name->font();
    bold.setBold(true);
    _name->setFont(bold);
    header->addWidget(_name, 1);

    _addCombined = headerButton(QStringLiteral("addCombined"), QStringLiteral("+"),
                                tr2(_useEnglish, "Add combined medicine", u"সাথে ঔষধ যোগ করুন"), this);
    connect(_addCombined, &QToolButton::clicked, this, [this] {
        if (_hooks.openCombinedPicker)
            _hooks.openCombinedPicker(*this);
    });
    header->addWidget(_addCombined);
    _protocols = headerButton(QStringLiteral("protocolButton"), tr2(_useEnglish, "Protocols", u"প্রোটোকল"),
                              tr2(_useEnglish, "Dosing protocols", u"ডোজ প্রোটোকল"), this);
    _protocols->setPopupMode(QToolButton::InstantPopup);
    _protocols->setMenu(new QMenu(_protocols));
    connect(_protocols->menu(), &QMenu::aboutToShow, this, &MedicineEditComponent::fillProtocolMenu);
    header->addWidget(_protocols);
    auto *info = headerButton(QStringLiteral("medicineOptions"), QStringLiteral("☰"),
                              QStringLiteral("Medicine options"), this);
    connect(info, &QToolButton::clicked, this, [this] {
        if (_hooks.openInfoDialog)
            _hooks.openInfoDialog(*this);
    });
    header->addWidget(info);
    auto *remove = headerButton(QStringLiteral("removeMedicine"), QStringLiteral("✕"), QStringLiteral("Remove"), this);
    remove->setStyleSheet(QStringLiteral("color:#DC2626;"));
    connect(remove, &QToolButton::clicked, this, [this] {
        if (_hooks.onRemove)
            _hooks.onRemove();
    });
    header->addWidget(remove);
    column->addLayout(header);

    _combinedChips = new QWidget(this);
    new FlowLayout(_combinedChips, 6);
    column->addWidget(_combinedChips);
}

void MedicineEditComponent::fillProtocolMenu()
{
    QMenu *menu = _protocols->menu();
    menu->clear();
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
    const bool same = medicine.id == _medicine.id && medicine.name == _medicine.name && medicine.type == _medicine.type;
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
    _number->setText(QString::number(_index + 1) + QStringLiteral(". "));
    const QString form = lineForm();
    _formBadge->setText(form.isEmpty() ? QStringLiteral("Form") : form);
    const AppTokens t = AppTokensX::tokens(this);
    _formBadge->setStyleSheet(QStringLiteral("QToolButton{background:%1;color:%2;border-radius:6px;"
                                             "padding:1px 6px;font-weight:bold;}")
                                  .arg(withAlpha(t.primary, 0.16).name(QColor::HexArgb), t.primary.name()));
    QString name = stripFormPrefix(_medicine.name);
    for (const CombinedMedicineEntry &c : _draft.combinedMedicines)
        name += QStringLiteral(" + ") + c.displayName();
    _name->setText(name);
    _addCombined->setVisible(_draft.combinedMedicines.size() < 3);

    QLayout *chips = _combinedChips->layout();
    while (QLayoutItem *item = chips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < _draft.combinedMedicines.size(); ++i) {
        auto *chip = headerButton(QStringLiteral("combinedChip"),
                                  QStringLiteral("Remove ") + _draft.combinedMedicines.at(i).displayName() +
                                      QStringLiteral(" ✕"),
                                  QString(), _combinedChips);
        chip->setStyleSheet(QStringLiteral("color:#DC2626;"));
        connect(chip, &QToolButton::clicked, this, [this, i] {
            QList<CombinedMedicineEntry> rest = _draft.combinedMedicines;
            rest.removeAt(i);
            setCombinedMedicines(rest);
        });
        chips->addWidget(chip);
    }
    _combinedChips->setVisible(!_draft.combinedMedicines.isEmpty());
}

void MedicineEditComponent::syncPhaseRows()
{
    const int count = int(_draft.rows.size());
    for (int i = 0; i < count; ++i) {
        const ScheduleRowData &row = _draft.rows.at(i);
        const auto shape = SchedulePhaseRow::shapeOf(row, _medicine.type, i == 0, i > 0 && count > 1);
        if (i < _phaseRows.size() && _phaseRows.at(i) && _phaseRows.at(i)->shape() == shape)
            continue;
        SchedulePhaseRow::Callbacks c;
        c.slotChanged = [this, i](int slot, int code, const QString &text) { setSlot(i, slot, code, text); };
        c.insulinChosen = [this, i](int slot, const QString &text) { setInsulinDose(i, slot, text); };
        c.rowChanged = [this, i](const ScheduleRowData &next) { replaceRow(i, next); };
        c.durationValueChanged = [this, i](const QString &v) { setDurationValue(i, v); };
        c.durationUnitChanged = [this, i](const QString &u) { setDurationUnit(i, u); };
        c.doseTimesChanged = [this, i](int delta) { changeDoseTimes(i, delta); };
        c.addPhase = [this] { addPhase(); };
        c.removePhase = [this, i] { removePhase(i); };
        auto *widget = new SchedulePhaseRow(shape, _useEnglish, std::move(c), _body);
        if (i < _phaseRows.size()) {
            if (_phaseRows.at(i))
                _phaseRows.at(i)->deleteLater();
            _phaseRows[i] = widget;
            _phaseColumn->insertWidget(i, widget);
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
}

void MedicineEditComponent::syncCollapsed()
{
    QStringList lines;
    for (int i = 0; i < _draft.rows.size(); ++i) {
        const ScheduleRowData &row = _draft.rows.at(i);
        QString line;
        try {
            QVariantMap map = row.toMap();
            const auto schedule = ScheduleFactory::fromRowData(
                map, MedicineLineRows::scheduleFormCode(row.formType.isEmpty() ? _medicine.type : row.formType));
            line = SchedulePrintFormatter::formatPhaseLine(i == 0, *schedule, false);
            const QString duration = SchedulePrintFormatter::durationText(*schedule);
            if (!duration.isEmpty())
                line += QStringLiteral(" — ") + duration;
        } catch (const std::exception &) {
            line.clear(); // a phase that cannot be shown is left out
        }
        if (i == 0 && !_draft.advice.isEmpty())
            line += QStringLiteral(" — ") + _draft.advice.join(QStringLiteral(", "));
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    if (std::any_of(_draft.rows.begin(), _draft.rows.end(), [](const ScheduleRowData &r) { return r.repeatCycle; }))
        lines.append(SchedulePrintFormatter::cycleSuffix(_draft.repeatCycleCount, _draft.repeatCycleUntilUnit,
                                                         _draft.repeatCycleUntilValue));
    _collapsed->setText(lines.join(QLatin1Char('\n')));
}

// ---- phase edits ----

void MedicineEditComponent::setSlot(int row, int slot, int code, const QString &customText)
{
    if (row < 0 || row >= _draft.rows.size() || slot < 0)
        return;
    QList<int> &values = _draft.rows[row].scheduleValues;
    while (values.size() <= slot)
        values.append(0);
    values[slot] = code;
    const QString key = QString::number(row) + QLatin1Char('-') + QString::number(slot);
    if (code == DoseCode::kCustom && !customText.isEmpty())
        _draft.rowCustomTexts.insert(key, customText);
    else
        _draft.rowCustomTexts.remove(key);
    clearMessage();
    syncView();
    requestWriteBack();
}

bool MedicineEditComponent::setInsulinDose(int row, int slot, const QString &doseText)
{
    if (row < 0 || row >= _draft.rows.size() || slot < 0 || slot > 2)
        return false;
    const std::optional<int> code = DoseCode::fromInsulinText(doseText);
    if (!code) {
        showMessage(tr2(_useEnglish, "\"%1\" is no dose a slot can hold (whole units, ¼, ½, ¾ or halves)",
                        u"\"%1\" ডোজ হিসেবে রাখা যায় না (পূর্ণ সংখ্যা, ¼, ½, ¾ বা অর্ধেক)")
                        .arg(doseText.trimmed()));
        return false;
    }
    ScheduleRowData &r = _draft.rows[row];
    r.scheduleCount = std::max(r.scheduleCount, 3);
    while (r.scheduleValues.size() < r.scheduleCount)
        r.scheduleValues.append(0);
    r.scheduleValues[slot] = *code;
    clearMessage();
    syncView();
    requestWriteBack();
    return true;
}

void MedicineEditComponent::replaceRow(int row, const ScheduleRowData &next)
{
    if (row < 0 || row >= _draft.rows.size())
        return;
    _draft.rows[row] = next;
    syncView();
    requestWriteBack();
}

bool MedicineEditComponent::setDurationValue(int row, const QString &value)
{
    if (row < 0 || row >= _draft.rows.size())
        return false;
    ScheduleRowData &r = _draft.rows[row];
    if (r.durationUnit == kOngoing)
        return false;
    if (!value.trimmed().isEmpty() && !BanglaNumber::readInt(value)) {
        showMessage(tr2(_useEnglish, "The duration \"%1\" is not a number", u"সময়কাল \"%1\" সংখ্যা নয়").arg(value));
        syncView();
        return false;
    }
    r.durationValue = value.trimmed();
    if (r.durationValue.isEmpty())
        r.durationUnit.clear();
    clearMessage();
    syncView();
    requestWriteBack();
    return true;
}

void MedicineEditComponent::setDurationUnit(int row, const QString &unit)
{
    if (row < 0 || row >= _draft.rows.size())
        return;
    ScheduleRowData &r = _draft.rows[row];
    if (unit == kOngoing && r.interval == QStringLiteral("পর পর")) {
        r.interval.clear();
        r.tillNumber.clear();
    }
    if (r.durationUnit == kOngoing && unit != kOngoing && r.durationValue.isEmpty())
        r.durationValue = QStringLiteral("১");
    if (unit == kOngoing)
        r.durationValue.clear();
    r.durationUnit = unit;
    syncView();
    requestWriteBack();
}

void MedicineEditComponent::changeDoseTimes(int row, int delta)
{
    if (row < 0 || row >= _draft.rows.size())
        return;
    ScheduleRowData &r = _draft.rows[row];
    const int next = r.scheduleCount + delta;
    if (next > 6 || (delta < 0 && r.scheduleCount <= 3))
        return;
    r.scheduleCount = next;
    if (delta > 0)
        r.scheduleValues.append(0);
    else if (!r.scheduleValues.isEmpty())
        r.scheduleValues.removeLast();
    _draft.scheduleCount = next;
    syncView();
    requestWriteBack();
}

bool MedicineEditComponent::setEveryNDays(int row, const QString &days)
{
    if (row < 0 || row >= _draft.rows.size())
        return false;
    const std::optional<int> n = BanglaNumber::readInt(days);
    if (!n || *n < 2) {
        showMessage(tr2(_useEnglish, "\"%1\" is not a number of days of 2 or more",
                        u"\"%1\" দুই বা তার বেশি দিনের সংখ্যা নয়")
                        .arg(days.trimmed()));
        return false;
    }
    _draft.rows[row].frequencyType = ScheduleFrequencyType::everyNDays;
    _draft.rows[row].intervalDays = *n;
    clearMessage();
    syncView();
    requestWriteBack();
    return true;
}

ScheduleRowData MedicineEditComponent::blankRow(const QString &unit, const QString &value, int sequence) const
{
    return MedicineLineRows::blankRow(_draft, _medicine.type, unit, value, sequence);
}

void MedicineEditComponent::addPhase()
{
    int sequence = 0;
    for (const ScheduleRowData &r : _draft.rows)
        sequence = std::max(sequence, r.sequence + 1);
    ScheduleRowData row = blankRow(QString(), QStringLiteral("১"), sequence);
    row.showTaraporOnPrint = false;
    row.formType = _draft.rows.isEmpty() ? QString() : _draft.rows.first().formType;
    // A later phase doses in the same unit unless the doctor changes it.
    row.unitType = _draft.rows.isEmpty() ? QString() : _draft.rows.first().unitType;
    _draft.rows.append(row);
    syncView();
    requestWriteBack();
}

void MedicineEditComponent::removePhase(int row)
{
    if (row <= 0 || row >= _draft.rows.size())
        return;
    _draft.rows.removeAt(row);
    // Side values of later phases move down with them.
    QMap<QString, QString> texts;
    for (auto it = _draft.rowCustomTexts.constBegin(); it != _draft.rowCustomTexts.constEnd(); ++it) {
        const int index = it.key().section(QLatin1Char('-'), 0, 0).toInt();
        if (index == row)
            continue;
        const int moved = index > row ? index - 1 : index;
        texts.insert(QString::number(moved) + QLatin1Char('-') + it.key().section(QLatin1Char('-'), 1), it.value());
    }
    _draft.rowCustomTexts = texts;
    auto shift = [row](auto &map) {
        std::remove_reference_t<decltype(map)> out;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (it.key() != row)
                out.insert(it.key() > row ? it.key() - 1 : it.key(), it.value());
        }
        map = out;
    };
    shift(_draft.rowDaysOfWeek);
    shift(_draft.advanceExpanded);
    syncView();
    requestWriteBack();
}

void MedicineEditComponent::setForm(const QString &form)
{
    const QString before = MedicineFormHelpers::getFormCategory(lineForm());
    if (MedicineFormHelpers::getFormCategory(form) != before || _draft.rows.isEmpty()) {
        ScheduleRowData row = MedicineLineRows::defaultRowForForm(form);
        if (!_draft.rows.isEmpty()) {
            row.durationValue = _draft.rows.first().durationValue;
            row.durationUnit = _draft.rows.first().durationUnit;
        }
        _draft.scheduleCount = row.scheduleCount;
        replaceRows({row}, {});
        return;
    }
    for (ScheduleRowData &r : _draft.rows)
        r.formType = form;
    syncView();
    requestWriteBack();
}

void MedicineEditComponent::setRepeatCycle(bool on)
{
    for (int i = 0; i < _draft.rows.size(); ++i)
        _draft.rows[i].repeatCycle = on && i == _draft.rows.size() - 1;
    if (!on) {
        _draft.repeatCycleCount = 0;
        _draft.repeatCycleUntilValue.clear();
    }
    syncView();
    requestWriteBack();
}

bool MedicineEditComponent::setRepeatCycleEnding(const QString &count, const QString &untilValue,
                                                 const QString &untilUnit)
{
    std::optional<int> cycles = 0;
    if (!count.trimmed().isEmpty())
        cycles = BanglaNumber::readInt(count);
    if (!cycles || *cycles < 0) {
        showMessage(tr2(_useEnglish, "The number of cycles \"%1\" is not a number", u"চক্রের সংখ্যা \"%1\" সংখ্যা নয়")
                        .arg(count.trimmed()));
        return false;
    }
    if (!untilValue.trimmed().isEmpty() && !BanglaNumber::readInt(untilValue)) {
        showMessage(tr2(_useEnglish, "\"%1\" is not a number", u"\"%1\" সংখ্যা নয়").arg(untilValue.trimmed()));
        return false;
    }
    _draft.repeatCycleCount = *cycles;
    _draft.repeatCycleUntilValue = *cycles > 0 ? QString() : untilValue.trimmed();
    _draft.repeatCycleUntilUnit = untilUnit.isEmpty() ? QStringLiteral("মাস") : untilUnit;
    clearMessage();
    syncView();
    requestWriteBack();
    return true;
}

// ---- whole-schedule replacements ----

void MedicineEditComponent::replaceRows(const QList<ScheduleRowData> &rows, const QMap<QString, QString> &customTexts)
{
    _draft.rows = rows;
    _draft.rowCustomTexts = customTexts;
    _draft.rowDaysOfWeek.clear();
    _draft.advanceExpanded.clear();
    clearMessage();
    syncView();
    requestWriteBack();
}

void MedicineEditComponent::applyProtocol(const ProtocolTemplate &protocol)
{
    replaceRows(DosingProtocols::apply(protocol, _useEnglish, _medicine.type), {});
}

QString MedicineEditComponent::applyTaper(const DosingProtocols::TaperInput &input)
{
    const auto result = DosingProtocols::steroidTaper(
        input, [this](const QString &u, const QString &v, int s) { return blankRow(u, v, s); }, _useEnglish);
    if (const QString *error = std::get_if<QString>(&result)) {
        showMessage(*error);
        return *error;
    }
    const GeneratedRows &rows = std::get<GeneratedRows>(result);
    replaceRows(rows.rows, rows.customTexts);
    return QString();
}

QString MedicineEditComponent::applyTitration(const DosingProtocols::TitrationInput &input)
{
    const auto result = DosingProtocols::weeklyTitration(
        input, [this](const QString &u, const QString &v, int s) { return blankRow(u, v, s); }, _useEnglish);
    if (const QString *error = std::get_if<QString>(&result)) {
        showMessage(*error);
        return *error;
    }
    const GeneratedRows &rows = std::get<GeneratedRows>(result);
    replaceRows(rows.rows, rows.customTexts);
    return QString();
}

void MedicineEditComponent::applyRememberedDose(const DoseMemory &dose)
{
    if (dose.hasScheduleData()) {
        try {
            MedicineLineRows::applyScheduleJson(_draft, dose.scheduleData, _medicine.type);
        } catch (const FormatError &e) {
            qWarning().noquote() << "MedicineEditComponent.applyRememberedDose: unreadable dose;" << e.what();
            return;
        }
    } else if (!dose.dosage.isEmpty()) {
        _draft.rows = MedicineLineRows::rowsFromStorageString(dose.dosage, _draft.scheduleCount, _medicine.type);
    }
    const QStringList advice = AdviceCodec::splitLoose(dose.advice);
    if (!advice.isEmpty())
        _draft.advice = advice;
    syncView();
    requestWriteBack();
}

void MedicineEditComponent::setCombinedMedicines(const QList<CombinedMedicineEntry> &combined)
{
    _draft.combinedMedicines = combined.mid(0, 3);
    syncView();
    requestWriteBack();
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

void MedicineEditComponent::deleteCustomProtocol(const QString &id)
{
    if (_deps.protocols)
        _deps.protocols->remove(id);
}

} // namespace orvanta
