#include "services/prescription/prescription_workspace_state.h"

#include "services/medicine_search/medicine_search_rules.h"

#include "models/appointment/appointment.h"
#include "models/json_error.h"
#include "models/prescription/saved_prescription.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/examination_tool_results.h"
#include "services/prescription/follow_up_value.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace orvanta {

namespace {

bool isUnknownGenderMarker(const QString &trimmedLower)
{
    return trimmedLower.isEmpty() || trimmedLower == QLatin1String("unknown") || trimmedLower == QLatin1String("n/a")
        || trimmedLower == QStringLiteral("—") || trimmedLower == QLatin1String("-");
}

QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

std::optional<QString> textOrNone(const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    return value.isString() ? value.toString() : value.toVariant().toString();
}

QString textOf(const QJsonValue &value) { return textOrNone(value).value_or(QString()); }

QStringList textList(const QJsonValue &value)
{
    QStringList out;
    for (const auto &item : value.toArray())
        out.append(textOf(item));
    return out;
}

QString reportEntryName(const QVariantMap &entry)
{
    for (const char *key : {"name", "title", "file_name"}) {
        const QString value = entry.value(QLatin1String(key)).toString().trimmed();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

PrescriptionWorkspaceState::PrescriptionWorkspaceState(Deps deps, QObject *parent)
    : QObject(parent), _deps(std::move(deps)),
      _patientInfo(QString(), QString(), QString(), _deps.clock().date().toString(QStringLiteral("yyyy-MM-dd")),
                   QString())
{
    Q_ASSERT_X(static_cast<bool>(_deps.meaningfulContent), "PrescriptionWorkspaceState",
               "the meaningful-work test decides what counts as unsaved work");
}

PrescriptionWorkspaceState::~PrescriptionWorkspaceState() = default;

QList<Medicine> PrescriptionWorkspaceState::drugLines() const
{
    QList<Medicine> out;
    for (const auto &m : _medicines) {
        if (m.isDrug())
            out.append(m);
    }
    return out;
}

bool PrescriptionWorkspaceState::hasMeaningfulWork() const { return _deps.meaningfulContent(buildDraftData()); }

bool PrescriptionWorkspaceState::isPatientGenderMissing() const
{
    return isUnknownGenderMarker(_patientInfo.gender().trimmed().toLower());
}

QString PrescriptionWorkspaceState::resolvedGender(const QString &gender)
{
    const QString trimmed = gender.trimmed();
    return isUnknownGenderMarker(trimmed.toLower()) ? QString() : trimmed;
}

QString PrescriptionWorkspaceState::safetySex(const QString &gender)
{
    const QString lower = gender.trimmed().toLower();
    if (lower == QLatin1String("male") || lower == QLatin1String("m"))
        return QStringLiteral("male");
    if (lower == QLatin1String("female") || lower == QLatin1String("f"))
        return QStringLiteral("female");
    return QStringLiteral("unknown");
}

QStringList PrescriptionWorkspaceState::chiefComplaintNames() const
{
    QStringList out;
    for (const auto &item : _clinicalData.chiefComplaintData.value_or(ClinicalEntryList{})) {
        const QString name = item.value(QStringLiteral("name")).toString();
        if (!name.isEmpty())
            out.append(name);
    }
    return out;
}

QStringList PrescriptionWorkspaceState::historyLines() const
{
    QStringList out;
    for (const auto &item : _clinicalData.historyData.value_or(ClinicalEntryList{})) {
        const QString value = item.value(QStringLiteral("value")).toString();
        if (!value.isEmpty())
            out.append(item.value(QStringLiteral("type")).toString() + QStringLiteral(": ") + value);
    }
    return out;
}

QStringList PrescriptionWorkspaceState::diagnosisNames() const
{
    QStringList out;
    for (const auto &item : _clinicalData.diagnosisData.value_or(QList<DiagnosisEntry>{})) {
        const QString name = item.value(QStringLiteral("name"));
        if (!name.isEmpty())
            out.append(name);
    }
    return out;
}

QJsonObject PrescriptionWorkspaceState::buildDraftData() const
{
    // Lines are serialised again only after they changed: most edits touch a section.
    if (!_medicinesJson) {
        QJsonArray lines;
        for (const auto &m : _medicines)
            lines.append(m.toJson());
        _medicinesJson = lines;
    }
    const QJsonArray &medicines = *_medicinesJson;
    QJsonObject draft;
    draft.insert(QStringLiteral("schemaVersion"), 2);
    draft.insert(QStringLiteral("patientName"), _patientInfo.name());
    draft.insert(QStringLiteral("patientId"), _patientInfo.patientId());
    draft.insert(QStringLiteral("internalPatientId"), optionalText(_patientInfo.internalPatientId()));
    draft.insert(QStringLiteral("patientAge"), _patientInfo.age());
    draft.insert(QStringLiteral("patientGender"), _patientInfo.gender());
    draft.insert(QStringLiteral("patientPhone"), optionalText(_patientInfo.phone()));
    draft.insert(QStringLiteral("patientAddress"), optionalText(_patientInfo.address()));
    draft.insert(QStringLiteral("patientBloodGroup"), optionalText(_patientInfo.bloodGroup()));
    draft.insert(QStringLiteral("clinicalData"), _clinicalData.toJson());
    draft.insert(QStringLiteral("medicines"), medicines);
    draft.insert(QStringLiteral("adviceList"), QJsonArray::fromStringList(_adviceLines));
    draft.insert(QStringLiteral("referralText"), optionalText(_referralText));
    draft.insert(QStringLiteral("referralSelectionsJson"),
                 _referralSelections.isEmpty() ? QJsonValue(QJsonValue::Null)
                                               : QJsonValue(ReferralSelection::encodeList(_referralSelections)));
    draft.insert(QStringLiteral("followUpDate"),
                 _followUpDate ? QJsonValue(_followUpDate->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null));
    draft.insert(QStringLiteral("followUpDateString"), optionalText(_followUpDateString));
    draft.insert(QStringLiteral("followUpItems"), QJsonArray::fromStringList(_followUpItems));
    draft.insert(QStringLiteral("discountEnabled"), _discountEnabled);
    draft.insert(QStringLiteral("discountAmount"), optionalText(_discountAmount));
    draft.insert(QStringLiteral("savedAt"), _deps.clock().toString(Qt::ISODateWithMs));
    return draft;
}

std::optional<QString> PrescriptionWorkspaceState::draftOwnerKey() const
{
    return DraftService::ownerKeyFrom(_patientInfo.patientId(), _patientInfo.internalPatientId());
}

void PrescriptionWorkspaceState::applyDraft(const QJsonObject &draft)
{
    PrescriptionPatientInfo::OptionalFields opt;
    opt.internalPatientId = textOrNone(draft.value(QStringLiteral("internalPatientId")));
    opt.phone = textOrNone(draft.value(QStringLiteral("patientPhone")));
    opt.bloodGroup = textOrNone(draft.value(QStringLiteral("patientBloodGroup")));
    opt.address = textOrNone(draft.value(QStringLiteral("patientAddress")));
    opt.email = _patientInfo.email();
    opt.occupation = _patientInfo.occupation();
    opt.referredBy = _patientInfo.referredBy();
    _patientInfo = PrescriptionPatientInfo(textOf(draft.value(QStringLiteral("patientName"))),
                                           textOf(draft.value(QStringLiteral("patientAge"))),
                                           resolvedGender(textOf(draft.value(QStringLiteral("patientGender")))),
                                           _patientInfo.date(), textOf(draft.value(QStringLiteral("patientId"))), opt);

    try {
        _clinicalData = ClinicalData::fromJson(draft.value(QStringLiteral("clinicalData")).toObject());
    } catch (const std::exception &e) {
        qWarning() << "PrescriptionWorkspaceState.applyDraft: clinical data unreadable —" << e.what();
        _clinicalData = ClinicalData{};
    }
    _examinationBase = _clinicalData.examination;
    _toolResults.clear();
    _medicines.clear();
    for (const auto &item : draft.value(QStringLiteral("medicines")).toArray()) {
        try {
            _medicines.append(Medicine::fromJson(item.toObject()));
        } catch (const std::exception &e) {
            qWarning() << "PrescriptionWorkspaceState.applyDraft: medicine skipped —" << e.what();
        }
    }
    _adviceLines = textList(draft.value(QStringLiteral("adviceList")));
    _referralSelections
        = ReferralSelection::decodeList(textOrNone(draft.value(QStringLiteral("referralSelectionsJson"))));
    _referralText = textOrNone(draft.value(QStringLiteral("referralText")));
    const auto followUp = textOrNone(draft.value(QStringLiteral("followUpDate")));
    _followUpDate = followUp ? std::optional(QDateTime::fromString(*followUp, Qt::ISODateWithMs)) : std::nullopt;
    if (_followUpDate && !_followUpDate->isValid())
        _followUpDate.reset();
    _followUpDateString = textOrNone(draft.value(QStringLiteral("followUpDateString")));
    _followUpItems = textList(draft.value(QStringLiteral("followUpItems")));
    _discountEnabled = draft.value(QStringLiteral("discountEnabled")).toBool();
    _discountAmount = textOrNone(draft.value(QStringLiteral("discountAmount")));

    Q_EMIT patientChanged();
    _emitContentChanged();
    _afterEdit();
}

void PrescriptionWorkspaceState::setPatientInfo(const PrescriptionPatientInfo &info)
{
    _assignPatient(info);
    Q_EMIT patientChanged();
    _afterEdit();
}

void PrescriptionWorkspaceState::_assignPatient(const PrescriptionPatientInfo &info)
{
    PrescriptionPatientInfo::OptionalFields opt{info.internalPatientId(), info.phone(), info.bloodGroup(),
                                                info.address(),           info.email(), info.occupation(),
                                                info.referredBy()};
    _patientInfo = PrescriptionPatientInfo(info.name(), info.age(), resolvedGender(info.gender()), info.date(),
                                           info.patientId(), opt);
}

void PrescriptionWorkspaceState::setIdentityConfirmed(bool confirmed)
{
    if (_identityConfirmed == confirmed)
        return;
    _identityConfirmed = confirmed;
    Q_EMIT identityConfirmedChanged(confirmed);
}

void PrescriptionWorkspaceState::setRecordIdentity(std::optional<QString> recordId, std::optional<QString> uuid,
                                                   std::optional<QString> qr)
{
    _currentPrescriptionId = std::move(recordId);
    _savedPrescriptionUuid = std::move(uuid);
    _qrString = std::move(qr);
    Q_EMIT recordIdentityChanged();
}

void PrescriptionWorkspaceState::setBoundAppointment(std::shared_ptr<const Appointment> appointment)
{
    _boundAppointment = std::move(appointment);
    Q_EMIT boundAppointmentChanged();
}

void PrescriptionWorkspaceState::setSaving(bool saving)
{
    if (_saving == saving)
        return;
    _saving = saving;
    Q_EMIT savingChanged(saving);
}

void PrescriptionWorkspaceState::setSafetyNotice(std::optional<QString> notice)
{
    if (_safetyNotice == notice)
        return;
    _safetyNotice = std::move(notice);
    Q_EMIT safetyNoticeChanged();
}

void PrescriptionWorkspaceState::markSaved()
{
    if (!_hasUnsavedWork)
        return;
    _hasUnsavedWork = false;
    Q_EMIT unsavedWorkChanged(false);
}

void PrescriptionWorkspaceState::updateClinicalText(const QString &sectionKey, const QString &text)
{
    namespace ws = workspace_section;
    static const QHash<QString, QString ClinicalData::*> fields = {
        {ws::kChiefComplaint, &ClinicalData::chiefComplaint},
        {ws::kSystemicEnquiry, &ClinicalData::systemicEnquiry},
        {ws::kHistory, &ClinicalData::history},
        {ws::kDiagnosis, &ClinicalData::diagnosis},
        {ws::kInvestigation, &ClinicalData::investigation},
        {ws::kPlan, &ClinicalData::plan},
        {ws::kTreatmentPlan, &ClinicalData::treatmentPlan},
        {ws::kRiskFactor, &ClinicalData::riskFactor},
        {ws::kOtNote, &ClinicalData::otNotes},
    };
    if (sectionKey == QLatin1String(ws::kExamination))
        _applyExaminationText(text);
    else if (const auto it = fields.constFind(sectionKey); it != fields.constEnd())
        _clinicalData.*(it.value()) = text;
    Q_EMIT clinicalDataChanged(sectionKey);
    _afterEdit();
}

void PrescriptionWorkspaceState::_applyExaminationText(const QString &text)
{
    // Without tool results every line is the doctor's, blocks of a reopened prescription too.
    if (_toolResults.isEmpty()) {
        _examinationBase = text;
        _clinicalData.examination = text;
        return;
    }
    const bool allKept = std::all_of(_toolResults.cbegin(), _toolResults.cend(),
                                     [&text](const QString &r) { return examination_tool_results::contains(text, r); });
    _examinationBase = examination_tool_results::stripToolSections(text);
    if (!allKept)
        _toolResults.removeIf([&text](const QString &r) { return !examination_tool_results::contains(text, r); });
    // Edits inside an AI block are kept with the report, so a later composition keeps them.
    _toolResults = examination_tool_results::syncAiResults(text, _toolResults);
    _clinicalData.examination = allKept ? text : examination_tool_results::compose(_examinationBase, _toolResults);
}

void PrescriptionWorkspaceState::editClinicalData(const QString &sectionKey,
                                                  const std::function<void(ClinicalData &)> &edit)
{
    if (edit)
        edit(_clinicalData);
    Q_EMIT clinicalDataChanged(sectionKey);
    _afterEdit();
}

void PrescriptionWorkspaceState::setClinicalData(const ClinicalData &data)
{
    _clinicalData = data;
    _toolResults.clear();
    _examinationBase = data.examination;
    Q_EMIT clinicalDataChanged(QString());
    _afterEdit();
}

void PrescriptionWorkspaceState::addInvestigationToReport(const QVariantMap &entry)
{
    const QString key = reportEntryName(entry).toLower();
    if (key.isEmpty())
        return;
    auto &reports = _clinicalData.pastReportData;
    const auto found = std::find_if(reports.begin(), reports.end(),
                                    [&key](const QVariantMap &e) { return reportEntryName(e).toLower() == key; });
    if (found == reports.end()) {
        reports.append(entry);
    } else {
        for (auto it = entry.cbegin(); it != entry.cend(); ++it) {
            if (!it.value().isNull() && !it.value().toString().trimmed().isEmpty())
                found->insert(it.key(), it.value());
        }
    }
    Q_EMIT clinicalDataChanged(QLatin1String(workspace_section::kReports));
    _afterEdit();
}

void PrescriptionWorkspaceState::setPreviousInvestigations(const QList<QVariantMap> &investigations)
{
    _previousInvestigations = investigations;
    Q_EMIT clinicalDataChanged(QLatin1String(workspace_section::kInvestigation));
}

void PrescriptionWorkspaceState::addExaminationToolResult(const QString &block)
{
    if (block.trimmed().isEmpty())
        return;
    if (_toolResults.isEmpty())
        _examinationBase = examination_tool_results::stripToolSections(_clinicalData.examination);
    _toolResults.append(block);
    _clinicalData.examination = examination_tool_results::compose(_examinationBase, _toolResults);
    Q_EMIT clinicalDataChanged(QLatin1String(workspace_section::kExamination));
    _afterEdit();
}

void PrescriptionWorkspaceState::setMedicines(const QList<Medicine> &medicines)
{
    _medicines = medicines;
    _medicinesJson.reset();
    Q_EMIT medicinesChanged();
    _afterEdit();
}

void PrescriptionWorkspaceState::addMedicine(const Medicine &medicine) { addMedicineAt(medicine, std::nullopt); }

void PrescriptionWorkspaceState::addMedicineAt(const Medicine &medicine, std::optional<int> atIndex)
{
    const std::optional<int> at = atIndex ? atIndex : _insertionPoint;
    if (at) {
        const int index = std::clamp(*at, 0, int(_medicines.size()));
        _medicines.insert(index, medicine);
        _insertionPoint = index + 1;
    } else {
        _medicines.append(medicine);
    }
    _medicinesJson.reset();
    Q_EMIT medicinesChanged();
    _afterEdit();
}

void PrescriptionWorkspaceState::setInsertionPoint(std::optional<int> index) { _insertionPoint = index; }

void PrescriptionWorkspaceState::addInstructionLine(int index)
{
    const QString id = QString::number(_deps.clock().toMSecsSinceEpoch()) + QStringLiteral("_note");
    addMedicineAt(Medicine::note(id), index);
}

void PrescriptionWorkspaceState::updateMedicine(int index, const Medicine &medicine)
{
    if (index < 0 || index >= _medicines.size())
        return;
    _medicines[index] = medicine;
    _medicinesJson.reset();
    Q_EMIT medicinesChanged();
    _afterEdit();
}

void PrescriptionWorkspaceState::removeMedicine(int index)
{
    if (index < 0 || index >= _medicines.size())
        return;
    _removeMedicinesWhere([index](int i, const Medicine &) { return i == index; });
}

void PrescriptionWorkspaceState::removeMedicineById(const QString &id)
{
    _removeMedicinesWhere([&id](int, const Medicine &m) { return m.id == id; });
}

void PrescriptionWorkspaceState::_removeMedicinesWhere(const std::function<bool(int, const Medicine &)> &doomed)
{
    QSet<QString> goneIds;
    QList<Medicine> kept;
    for (int i = 0; i < _medicines.size(); ++i) {
        if (doomed(i, _medicines.at(i)))
            goneIds.insert(_medicines.at(i).id);
        else
            kept.append(_medicines.at(i));
    }
    if (goneIds.isEmpty())
        return;
    for (Medicine &m : kept)
        if (m.premedForId && goneIds.contains(*m.premedForId))
            m = m.copyWith({.clearPremed = true});
    _medicines = kept;
    _medicinesJson.reset();
    Q_EMIT medicinesChanged();
    _afterEdit();
}

void PrescriptionWorkspaceState::setAlertSections(const QList<PrescriptionAlertSection> &sections)
{
    if (sameIdsAndCounts(sections, _alertSections))
        return;
    _alertSections = sections;
    Q_EMIT alertSectionsChanged();
}

void PrescriptionWorkspaceState::moveMedicine(int from, int to)
{
    if (from < 0 || from >= _medicines.size() || to < 0 || to >= _medicines.size() || from == to)
        return;
    _medicines.move(from, to);
    _medicinesJson.reset();
    Q_EMIT medicinesChanged();
    _afterEdit();
}

int PrescriptionWorkspaceState::indexOfMedicine(const QString &id) const
{
    for (qsizetype i = 0; i < _medicines.size(); ++i) {
        if (_medicines[i].id == id)
            return int(i);
    }
    return -1;
}

void PrescriptionWorkspaceState::replaceMedicineById(const QString &id, const Medicine &medicine)
{
    updateMedicine(indexOfMedicine(id), medicine);
}

void PrescriptionWorkspaceState::reorderByIds(const QStringList &ids)
{
    const QList<Medicine> reordered =
        medicine_search::reorderByIds(_medicines, ids, [](const Medicine &m) { return m.id; });
    bool same = true;
    for (qsizetype i = 0; i < reordered.size() && same; ++i)
        same = reordered[i].id == _medicines[i].id;
    if (same)
        return;
    _medicines = reordered;
    _medicinesJson.reset();
    Q_EMIT medicinesChanged();
    _afterEdit();
}

void PrescriptionWorkspaceState::setAdvice(const QStringList &lines)
{
    _adviceLines = lines;
    Q_EMIT adviceChanged();
    _afterEdit();
}

void PrescriptionWorkspaceState::setFollowUpDate(std::optional<QDateTime> date, std::optional<QString> encoded)
{
    _followUpDate = std::move(date);
    _followUpDateString = std::move(encoded);
    Q_EMIT followUpChanged();
    _afterEdit();
}

void PrescriptionWorkspaceState::setFollowUpItems(const QStringList &items)
{
    _followUpItems = items;
    Q_EMIT followUpChanged();
    _afterEdit();
}

void PrescriptionWorkspaceState::setReferralSelections(const QList<ReferralSelection> &selections)
{
    _referralSelections = selections;
    const QString text = ReferralSelection::formatReferralText(selections);
    _referralText = text.isEmpty() ? std::nullopt : std::optional(text);
    Q_EMIT referralChanged();
    _afterEdit();
}

void PrescriptionWorkspaceState::setDiscount(bool enabled, std::optional<QString> amount)
{
    _discountEnabled = enabled;
    _discountAmount = std::move(amount);
    Q_EMIT discountChanged();
    _afterEdit();
}

std::optional<QDateTime> PrescriptionWorkspaceState::parseFollowUpDateString(const QString &encoded,
                                                                             const QDateTime &now)
{
    return follow_up_value::parse(encoded, now);
}

void PrescriptionWorkspaceState::loadFromRecord(const SavedPrescription &record, bool ownRecord)
{
    _assignPatient(record.toPatientInfo());
    _clinicalData = record.toClinicalData();
    _examinationBase = _clinicalData.examination;
    _toolResults.clear();
    _medicines = record.toMedicineList();
    _adviceLines = record.advice;
    _followUpDate = record.followUpDate;
    _followUpDateString.reset();
    _followUpItems = record.followUpItems.value_or(QStringList{});
    _referralSelections = ReferralSelection::decodeList(record.referralSelectionsJson);
    if (_referralSelections.isEmpty())
        _referralSelections = ReferralSelection::fromLegacyReferralText(record.referralText);
    _referralText = record.referralText;
    _discountEnabled = record.discountEnabled.value_or(false);
    _discountAmount = record.discountAmount;
    if (ownRecord)
        setRecordIdentity(record.id, record.prescriptionUuid, record.qrString);
    Q_EMIT patientChanged();
    _emitContentChanged();
    _afterEdit();
}

void PrescriptionWorkspaceState::resetContent()
{
    _clinicalData = ClinicalData{};
    _examinationBase.clear();
    _toolResults.clear();
    _medicines.clear();
    _insertionPoint.reset();
    _adviceLines.clear();
    _followUpDate.reset();
    _followUpDateString.reset();
    _followUpItems.clear();
    _referralSelections.clear();
    _referralText.reset();
    _discountEnabled = false;
    _discountAmount.reset();
    _previousInvestigations.clear();
    setRecordIdentity(std::nullopt, std::nullopt, std::nullopt);
    _emitContentChanged();
    _afterEdit();
}

void PrescriptionWorkspaceState::resetForNextPatient()
{
    _patientInfo = PrescriptionPatientInfo(QString(), QString(), QString(),
                                           _deps.clock().date().toString(QStringLiteral("yyyy-MM-dd")), QString());
    _boundAppointment.reset();
    setIdentityConfirmed(false);
    setSafetyNotice(std::nullopt);
    Q_EMIT patientChanged();
    Q_EMIT boundAppointmentChanged();
    resetContent();
    markSaved();
}

void PrescriptionWorkspaceState::_emitContentChanged()
{
    Q_EMIT clinicalDataChanged(QString());
    _medicinesJson.reset();
    Q_EMIT medicinesChanged();
    Q_EMIT adviceChanged();
    Q_EMIT followUpChanged();
    Q_EMIT referralChanged();
    Q_EMIT discountChanged();
}

void PrescriptionWorkspaceState::_afterEdit()
{
    const bool meaningful = hasMeaningfulWork();
    if (meaningful != _hasUnsavedWork) {
        _hasUnsavedWork = meaningful;
        Q_EMIT unsavedWorkChanged(meaningful);
    }
    _scheduleMirror();
    Q_EMIT edited();
}

void PrescriptionWorkspaceState::_scheduleMirror()
{
    if (_mirrorScheduled || !_deps.mirror)
        return;
    _mirrorScheduled = true;
    // The timer's context is this object: a state destroyed before the turn never mirrors.
    QTimer::singleShot(0, this, [this] {
        _mirrorScheduled = false;
        _deps.mirror(*this);
    });
}

} // namespace orvanta
