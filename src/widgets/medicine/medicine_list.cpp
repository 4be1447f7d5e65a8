#include "widgets/medicine/medicine_list.h"

#include "models/patient/saved_patient.h"
#include "models/safety/medicine_safety_names.h"
#include "services/interaction/duplicate_group_trigger_service.h"
#include "services/interaction/interaction_trigger_service.h"
#include "services/medicine/dosage_form_resolver.h"
#include "services/prescription/prescription_workspace_state.h"
#include "widgets/common/material_glyph.h"
#include "widgets/medicine/medicine_edit_component.h"
#include "widgets/medicine/medicine_list_advice.h"
#include "widgets/medicine/medicine_list_details.h"
#include "widgets/medicine/medicine_list_gap.h"
#include "widgets/medicine/medicine_list_header.h"
#include "widgets/medicine/workspace_scroll.h"
#include "widgets/medicine/medicine_info_presets_tab.h"
#include "models/medicine/medicine_form_helpers.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "widgets/medicine/pre_medication_picker.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <QCryptographicHash>
#include <QJsonDocument>

namespace orvanta {

namespace names = safety_names;

namespace {

const char *const kLineMime = "application/x-orvanta-medicine-line";

size_t lineIdentity(const Medicine &m)
{
    return qHash(QJsonDocument(m.toJson()).toJson(QJsonDocument::Compact));
}

} // namespace

MedicineList::MedicineList(Deps deps, Options options, QWidget *parent)
    : QWidget(parent), _deps(std::move(deps)), _options(options)
{
    setObjectName(QStringLiteral("medicineList"));
    setAcceptDrops(true);
    MedicineSafetyStrip::Deps stripDeps;
    stripDeps.services = _deps.safety;
    stripDeps.onSections = [this](const QList<PrescriptionAlertSection> &s) { _deps.state.setAlertSections(s); };
    stripDeps.notify = [this](const QString &m) {
        if (_deps.toast)
            _deps.toast(m);
    };
    stripDeps.makeTimer = _deps.makeTimer;
    stripDeps.afterFrame = _deps.afterFrame;
    _strip = std::make_unique<MedicineSafetyStrip>(std::move(stripDeps));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (_options.showMedicines) {
        if (!_options.hideSectionHeader) {
            _header = new MedicineListHeader(_deps.look, this);
            connect(_header, &MedicineListHeader::titleClicked, this, [this] { addMedicine(); });
            connect(_header, &MedicineListHeader::nameModeClicked, this,
                    [this] { setShowGenericName(!_showGenericName); });
            connect(_header, &MedicineListHeader::decisionSupportClicked, this, [this] {
                if (_deps.openDecisionSupport)
                    _deps.openDecisionSupport(*this);
            });
            column->addWidget(_header);
        }
        _rowsHost = new QWidget(this);
        _rowsHost->setObjectName(QStringLiteral("medicineRows"));
        _rowsLayout = new QVBoxLayout(_rowsHost);
        _rowsLayout->setSpacing(0);
        column->addWidget(_rowsHost);
        _searchSpacer = new QWidget(this);
        _searchSpacer->setFixedHeight(8);
        _searchSpacer->hide();
        column->addWidget(_searchSpacer);
        auto *placeholder = new QPushButton(this);
        placeholder->setObjectName(QStringLiteral("medicinesPlaceholder"));
        placeholder->setFlat(true);
        placeholder->setCursor(Qt::PointingHandCursor);
        placeholder->setIcon(MaterialGlyph::icon(QStringLiteral("medication"), 20, QColor(0xFF9E9E9E)));
        placeholder->setStyleSheet(QStringLiteral("QPushButton{font-style:italic;color:#9E9E9E;text-align:left;"
                                                  "border:none;padding:8px 10px;}"));
        connect(placeholder, &QPushButton::clicked, this, [this] { addMedicine(); });
        _placeholder = placeholder;
        column->addWidget(_placeholder);
        _listEnd = new QWidget(this);
        _listEnd->setObjectName(QStringLiteral("medicineListEnd"));
        _listEnd->setFixedHeight(4);
        column->addWidget(_listEnd);
        applySectionLook();
        _deps.look.follow(this, [this] { applySectionLook(); });
    }
    if (_options.showAdvice) {
        _advice = new MedicineListAdvice({_deps.state, _deps.bangla, _deps.translation, _deps.look,
                                          _deps.openAdviceEditor, _deps.toast,
                                          [this](bool open) {
                                              _adviceOverlayOpen = open;
                                              refreshRows();
                                          },
                                          _header},
                                         this);
        column->addWidget(_advice);
    }

    if (_deps.safety.interactions)
        connect(_deps.safety.interactions, &InteractionTriggerService::changed, this, &MedicineList::refreshRows);
    if (_deps.safety.duplicates)
        connect(_deps.safety.duplicates, &DuplicateGroupTriggerService::changed, this, &MedicineList::refreshRows);
    connect(&_deps.state, &PrescriptionWorkspaceState::medicinesChanged, this, &MedicineList::onLinesChanged);
    connect(_strip.get(), &MedicineSafetyStrip::resultChanged, this, [this](const QString &name) {
        if (name == QLatin1String("safety_flags"))
            refreshRows();
    });
    _strip->start(safetyInputs());
    _lineCount = _deps.state.medicines().size();
    refreshRows();
}

MedicineList::~MedicineList() = default;

void MedicineList::applySectionLook()
{
    if (_rowsLayout)
        _rowsLayout->setContentsMargins(_deps.look.contentInsets(QStringLiteral("medicines")));
    if (auto *placeholder = qobject_cast<QPushButton *>(_placeholder))
        placeholder->setText(_deps.look.emptyHint(QStringLiteral("medicines")).value_or(QString()));
}

void MedicineList::setShowGenericName(bool generic)
{
    const bool changed = generic != _showGenericName;
    _showGenericName = generic;
    if (_header)
        _header->setGenericMode(generic);
    if (changed) {
        refreshRows();
        Q_EMIT showGenericNameChanged(generic);
    }
}

void MedicineList::setShowGenericSubtitle(bool show)
{
    if (show == _showGenericSubtitle)
        return;
    _showGenericSubtitle = show;
    refreshRows();
}

void MedicineList::setSafetyContext(std::shared_ptr<const SavedPatient> patient, QStringList allergens,
                                    QStringList diagnoses, std::optional<QString> prescriptionUuid)
{
    _patient = std::move(patient);
    _allergens = std::move(allergens);
    _diagnoses = std::move(diagnoses);
    _prescriptionUuid = std::move(prescriptionUuid);
    _strip->setInputs(safetyInputs());
}

SafetyInputs MedicineList::safetyInputs() const
{
    return {_deps.state.medicines(), _patient, _prescriptionUuid, _allergens, _diagnoses};
}

void MedicineList::onLinesChanged()
{
    _strip->setInputs(safetyInputs());
    refreshRows();
    const qsizetype count = _deps.state.medicines().size();
    const bool grew = count > _lineCount;
    _lineCount = count;
    if (!grew || _searchOverlayOpen || !_listEnd)
        return;
    QPointer<MedicineList> self(this);
    auto scroll = [self] {
        if (self)
            self->scrollToNewMedicine();
    };
    if (_deps.afterFrame)
        _deps.afterFrame(scroll);
    else
        QTimer::singleShot(0, this, scroll);
}

void MedicineList::scrollToNewMedicine()
{
    QScrollArea *view = workspace_scroll::enclosingView(this);
    if (!view)
        return;
    const int target = workspace_scroll::valueShowingAtBottom(*view, *_listEnd, 60);
    if (_deps.scrollTo)
        _deps.scrollTo(*view, target);
    else
        workspace_scroll::animateTo(*view, target, 350);
}

void MedicineList::setSearchOverlayOpen(bool open)
{
    if (open == _searchOverlayOpen)
        return;
    _searchOverlayOpen = open;
    refreshRows();
    _strip->setSearchOverlayOpen(open);
}

void MedicineList::addMedicine(std::optional<int> atIndex)
{
    if (atIndex)
        _deps.state.setInsertionPoint(atIndex);
    if (!_deps.openSearch)
        return;
    setSearchOverlayOpen(true);
    _deps.openSearch(*this);
}

void MedicineList::addFromDecisionSupport(const Medicine &line) { _deps.state.addMedicineAt(line, std::nullopt); }

void MedicineList::reorder(int oldIndex, int newIndex)
{
    const int count = int(_deps.state.medicines().size());
    if (oldIndex < 0 || oldIndex >= count)
        return;
    const int to = std::clamp(newIndex > oldIndex ? newIndex - 1 : newIndex, 0, count - 1);
    _deps.state.moveMedicine(oldIndex, to);
}

// ---- rows -------------------------------------------------------------------------------

MedicineCard::Inputs MedicineList::cardInputs(int index) const
{
    const QList<Medicine> &lines = _deps.state.medicines();
    const Medicine &line = lines.at(index);
    MedicineCard::Inputs in;
    in.medicine = line;
    in.index = index;
    in.isEditing = _expandedIndex == index;
    in.preferGenericName = _showGenericName;
    in.showGenericSubtitle = _showGenericSubtitle;
    const QString name = names::genericOrBrandName(line);
    const QString dupKey = names::duplicateKey(line);
    if (auto *i = _deps.safety.interactions) {
        in.interactionSeverity = i->worstSeverityForDrug(name);
        in.hasFreshInteraction = in.interactionSeverity && i->hasFreshUpdateForDrug(name);
    }
    if (auto *d = _deps.safety.duplicates)
        in.duplicateSeverity = d->worstSeverityForDrug(dupKey);
    for (const PatientSafetyFlag &f : _strip->results().patientSafetyFlags)
        if (f.isContraindication() && f.drug.compare(name, Qt::CaseInsensitive) == 0)
            in.isContraindicated = true;
    for (const Medicine &other : lines)
        if (other.id != line.id && !other.isNote())
            in.premedCandidates.append(other);
    return in;
}

MedicineCard::Hooks MedicineList::cardHooks(const QString &id)
{
    MedicineCard::Hooks h;
    h.onUpdate = [this](const QString &lineId, const Medicine &line) { updateLine(lineId, line); };
    h.onRemove = [this](const QString &lineId) { removeLine(lineId); };
    h.onEditingChanged = [this, id](bool editing) {
        const QList<Medicine> &lines = _deps.state.medicines();
        int index = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).id == id)
                index = i;
        if (editing && index >= 0)
            _expandedIndex = index;
        else if (!editing)
            _expandedIndex.reset();
        refreshRows();
    };
    h.onInteractionTap = [this, id] {
        for (const Medicine &m : _deps.state.medicines())
            if (m.id == id)
                showInteractions(names::genericOrBrandName(m));
    };
    h.onDuplicateTap = [this, id] {
        for (const Medicine &m : _deps.state.medicines())
            if (m.id == id)
                showDuplicates(names::genericOrBrandName(m), names::duplicateKey(m));
    };
    return h;
}

QWidget *MedicineList::makeRow(int index)
{
    const QString id = _deps.state.medicines().at(index).id;
    auto *row = new QWidget(_rowsHost);
    auto *col = new QVBoxLayout(row);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new MedicineListGap(
        index, [this](int i) { addMedicine(i); }, [this](int i) { _deps.state.addInstructionLine(i); }, row));
    MedicineCard::Deps cardDeps{_deps.bangla, _deps.markers, _deps.editor ? &*_deps.editor : nullptr, nullptr, nullptr};
    cardDeps.openInfoDialog = [this](MedicineCard &, const Medicine &line, MedicineEditComponent *editor) {
        openInfoDialog(line, editor);
    };
    cardDeps.openPremedPicker = [this](MedicineCard &, const Medicine &line) { openPremedPicker(line); };
    auto *card = new MedicineCard(cardDeps, cardInputs(index), cardHooks(id), row);
    card->installEventFilter(this);
    col->addWidget(card);
    _rows[id] = Row{row, card, 0};
    return row;
}

void MedicineList::refreshRows()
{
    if (!_rowsLayout)
        return;
    const QList<Medicine> &lines = _deps.state.medicines();
    QSet<QString> ids;
    for (const Medicine &m : lines)
        ids.insert(m.id);
    for (auto it = _rows.begin(); it != _rows.end();) {
        if (!ids.contains(it.key())) {
            if (it->widget)
                it->widget->deleteLater();
            it = _rows.erase(it);
        } else {
            ++it;
        }
    }
    if (_expandedIndex && *_expandedIndex >= lines.size())
        _expandedIndex.reset();
    // While the advice picker is open the medicines content gives way entirely.
    _rowsHost->setVisible(!_searchOverlayOpen && !_adviceOverlayOpen);
    _searchSpacer->setVisible(_searchOverlayOpen && !_adviceOverlayOpen);
    _listEnd->setVisible(!_adviceOverlayOpen);
    if (_placeholder)
        _placeholder->setVisible(lines.isEmpty() && !_options.hideSectionHeader && !_searchOverlayOpen
                                 && !_adviceOverlayOpen);
    // Hidden while the search is open: nothing is built then.
    if (_searchOverlayOpen)
        return;
    size_t listSignature = 0;
    for (const Medicine &m : lines)
        listSignature = qHashMulti(listSignature, lineIdentity(m));
    // The layout items only: the cards and gaps are kept and placed again below.
    while (_rowsLayout->count())
        delete _rowsLayout->takeAt(0);
    for (int i = 0; i < lines.size(); ++i) {
        const MedicineCard::Inputs in = cardInputs(i);
        const size_t signature = qHashMulti(listSignature, i, in.interactionSeverity ? int(*in.interactionSeverity) : -1,
                                           in.hasFreshInteraction,
                                           in.duplicateSeverity ? int(*in.duplicateSeverity) : -1,
                                           in.isContraindicated, _showGenericName, _showGenericSubtitle, in.isEditing);
        auto it = _rows.find(lines.at(i).id);
        if (it == _rows.end() || !it->widget || !it->card) {
            makeRow(i);
            it = _rows.find(lines.at(i).id);
        } else if (it->signature != signature) {
            it->card->setInputs(in);
        }
        // The gap's index follows the row.
        if (auto *gap = it->widget->findChild<MedicineListGap *>())
            gap->setIndex(i);
        it->signature = signature;
        _rowsLayout->addWidget(it->widget);
    }
}

QList<MedicineCard *> MedicineList::cards() const
{
    QList<MedicineCard *> out;
    for (const Medicine &m : _deps.state.medicines())
        if (auto *c = cardFor(m.id))
            out.append(c);
    return out;
}

MedicineCard *MedicineList::cardFor(const QString &lineId) const
{
    const auto it = _rows.constFind(lineId);
    return it == _rows.constEnd() ? nullptr : it->card.data();
}

// ---- changes through the state ----------------------------------------------------------

void MedicineList::updateLine(const QString &id, const Medicine &line)
{
    const QList<Medicine> &lines = _deps.state.medicines();
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).id == id) {
            _deps.state.updateMedicine(i, line);
            return;
        }
}

void MedicineList::removeLine(const QString &id)
{
    _expandedIndex.reset();
    _deps.state.removeMedicineById(id);
}

void MedicineList::openPremedPicker(const Medicine &line)
{
    QList<Medicine> candidates;
    for (const Medicine &m : _deps.state.medicines())
        if (m.id != line.id && !m.isNote())
            candidates.append(m);
    const QString id = line.id;
    PreMedicationPicker::show(
        candidates, this,
        [this, id](const PremedLinkChoice &c) {
            for (const Medicine &m : _deps.state.medicines()) {
                if (m.id != id)
                    continue;
                const Medicine next = c.forId ? m.copyWith({.premedCustomText = c.customText,
                                                            .premedForId = c.forId,
                                                            .premedOffsetMinutes = c.offsetMinutes,
                                                            .premedRelation = c.relation})
                                              : m.copyWith({.clearPremed = true, .premedRelation = c.relation});
                // A saved link without a custom text has none, whatever was stored.
                Medicine stored = next;
                if (c.forId && !c.customText)
                    stored.premedCustomText.reset();
                updateLine(id, stored);
                return;
            }
        },
        line, false);
}

void MedicineList::openInfoDialog(const Medicine &line, MedicineEditComponent *openEditor)
{
    const QString id = line.id;
    const QPointer<MedicineEditComponent> editor(openEditor);
    // The dialog's callbacks outlive this call; they find the dialog through this.
    auto dialogRef = std::make_shared<QPointer<MedicineInfoDialog>>();
    auto closeDialog = [dialogRef] {
        if (*dialogRef)
            (*dialogRef)->close();
    };
    MedicineInfoDialog::Options options;
    options.medicine = line.copyWith({.name = MedicineFormHelpers::stripFormPrefix(line.name)});
    options.onDoseSelected = [this, id, closeDialog, editor, fromEditor = openEditor != nullptr](const DoseMemory &dose) {
        // From the editor: the dialog closes first and the dose goes into the editor's phases.
        if (fromEditor) {
            closeDialog();
            if (editor)
                editor->applyRememberedDose(dose);
            return;
        }
        if (const auto m = lineWithId(id)) {
            const QString advice = dose.advice.isEmpty() ? m->advice : dose.advice;
            if (dose.hasScheduleData()) {
                QList<std::shared_ptr<BaseSchedule>> schedules;
                for (const QJsonObject &map : dose.scheduleData)
                    if (auto s = ScheduleFactory::fromJson(map))
                        schedules.append(s);
                updateLine(id, m->copyWith({.advice = advice, .dosage = QString(), .schedules = schedules}));
            } else {
                updateLine(id, m->copyWith({.advice = advice, .dosage = dose.dosage}));
            }
        }
        closeDialog();
    };
    options.onSimilarSelected = [this, id, closeDialog](const MedicineData &row) {
        if (const auto m = lineWithId(id)) {
            Medicine next = m->copyWith(
                {.name = QString(row.medicineName + QLatin1Char(' ') + row.powerStrength).trimmed(),
                 .type = DosageFormResolver::resolve(row.dosageForm, row.genericName, row.medicineName)});
            next.genericName = row.genericName;
            next.composition = row.company;
            updateLine(id, next);
        }
        closeDialog();
    };
    MedicineInfoDialog::Deps deps = _deps.info;
    deps.presetsPage = presetsFor(line, editor, openEditor != nullptr);
    auto *dialog = new MedicineInfoDialog(deps, options, this);
    *dialogRef = dialog;
    dialog->open();
}

std::function<QWidget *(QWidget *, QDialog *)> MedicineList::presetsFor(const Medicine &line,
                                                                     QPointer<MedicineEditComponent> editor,
                                                                     bool fromEditor)
{
    return [this, line, editor, fromEditor](QWidget *parent, QDialog *dialog) -> QWidget * {
        MedicineInfoPresetsTab::Options presets;
        presets.medicine = line;
        // From the editor the protocol becomes its phases; from the card, the line's schedules.
        presets.onApplyProtocol = [this, id = line.id, editor, fromEditor](const ProtocolTemplate &protocol) {
            if (fromEditor) {
                if (editor)
                    editor->applyProtocol(protocol);
            } else if (auto *card = cardFor(id)) {
                card->applyProtocol(protocol);
            }
        };
        return new MedicineInfoPresetsTab(presets, dialog, parent);
    };
}

std::optional<Medicine> MedicineList::lineWithId(const QString &id) const
{
    for (const Medicine &m : _deps.state.medicines())
        if (m.id == id)
            return m;
    return std::nullopt;
}

void MedicineList::showInteractions(const QString &drug)
{
    auto *service = _deps.safety.interactions;
    if (!service)
        return;
    const QList<InteractionPair> pairs = service->pairsForDrug(drug);
    service->consumeFreshUpdateForDrug(drug);
    MedicineListDetails::showInteractions(this, drug, pairs);
}

void MedicineList::showDuplicates(const QString &name, const QString &dupKey)
{
    auto *service = _deps.safety.duplicates;
    if (!service)
        return;
    const QList<DuplicatePair> pairs = service->pairsForDrug(dupKey);
    service->consumeFreshUpdateForDrug(dupKey);
    MedicineListDetails::showDuplicates(this, name, pairs, *service, _prescriptionUuid);
}

// ---- dragging ---------------------------------------------------------------------------

bool MedicineList::eventFilter(QObject *watched, QEvent *event)
{
    auto *card = qobject_cast<MedicineCard *>(watched);
    if (!card || card->inputs().isEditing)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            _pressed = card;
            _pressAt = e->position().toPoint();
        }
    } else if (event->type() == QEvent::MouseMove && _pressed == card) {
        auto *e = static_cast<QMouseEvent *>(event);
        if ((e->position().toPoint() - _pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            auto *drag = new QDrag(card);
            auto *mime = new QMimeData;
            mime->setData(QString::fromLatin1(kLineMime), QByteArray::number(card->inputs().index));
            drag->setMimeData(mime);
            drag->setPixmap(card->grab());
            _pressed = nullptr;
            drag->exec(Qt::MoveAction);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        _pressed = nullptr;
    }
    return QWidget::eventFilter(watched, event);
}

void MedicineList::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kLineMime)))
        event->acceptProposedAction();
}

void MedicineList::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kLineMime)))
        event->acceptProposedAction();
}

int MedicineList::dropIndexAt(int y) const
{
    const QList<MedicineCard *> all = cards();
    for (int i = 0; i < all.size(); ++i) {
        const QRect r(all.at(i)->mapTo(this, QPoint(0, 0)), all.at(i)->size());
        if (y < r.center().y())
            return i;
    }
    return int(all.size());
}

void MedicineList::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kLineMime)))
        return;
    const int from = event->mimeData()->data(QString::fromLatin1(kLineMime)).toInt();
    reorder(from, dropIndexAt(event->position().toPoint().y()));
    event->acceptProposedAction();
}

} // namespace orvanta
