#include "widgets/clinical/sections/section_editor_dispatch.h"

#include "services/clinical/chief_complaint_details.h"
#include "services/clinical/clinical_section_texts.h"
#include "services/clinical/follow_up_selection.h"
#include "services/clinical/patient_vitals_reading.h"
#include "services/prescription/prescription_workspace_state.h"
#include "utils/json_text_form.h"
#include "widgets/clinical/popup/clinical_popup.h"

#include <QDebug>

namespace orvanta {

using Texts = ClinicalSectionTexts;

namespace {
QVariantList toVariant(const ClinicalEntryList &list)
{
    QVariantList out;
    for (const auto &e : list)
        out << e;
    return out;
}

ClinicalEntryList toEntries(const QVariant &v)
{
    ClinicalEntryList out;
    for (const QVariant &e : v.toList())
        out << e.toMap();
    return out;
}

QVariantList toVariant(const QList<DiagnosisEntry> &list)
{
    QVariantList out;
    for (const auto &e : list) {
        QVariantMap m;
        for (auto it = e.begin(); it != e.end(); ++it)
            m.insert(it.key(), it.value());
        out << m;
    }
    return out;
}

QList<DiagnosisEntry> toDiagnoses(const QVariant &v)
{
    QList<DiagnosisEntry> out;
    for (const QVariant &e : v.toList()) {
        DiagnosisEntry d;
        const QVariantMap m = e.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            d.insert(it.key(), lenient::textOrEmpty(it.value()));
        out << d;
    }
    return out;
}

QString text(const ClinicalEntry &e, const char *key) { return lenient::textOrEmpty(e.value(QLatin1String(key))); }

// "name (note)" lines of entries, blanks dropped, as a bullet text.
QString nameNoteText(const ClinicalEntryList &entries)
{
    QStringList lines;
    for (const auto &e : entries) {
        const QString line = Texts::nameWithNote(text(e, "name"), text(e, "note"));
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return Texts::bulletText(lines);
}

} // namespace

SectionEditorDispatch::SectionEditorDispatch(Deps deps, QObject *parent) : QObject(parent), _deps(std::move(deps)) {}

void SectionEditorDispatch::setActiveInlinePopupKey(std::optional<QString> key)
{
    const bool dropped = _activeKey && !key;
    const bool docked = useInnerPopup();
    _activeKey = std::move(key);
    if (dropped && docked)
        _openKey.reset(); // the workspace closed its docked editor
}

bool SectionEditorDispatch::useInnerPopup() const
{
    return SectionEditorRules::useInnerPopup(_openKey, _activeKey, _dock);
}

bool SectionEditorDispatch::isOpen(const QString &key) const
{
    return SectionEditorRules::isOpen(key, _openKey, _activeKey);
}

bool SectionEditorDispatch::toggleOrOpen(const QString &key)
{
    if (SectionEditorRules::isActiveDocked(key, _activeKey)) {
        Q_EMIT popupStateChanged(false);
        _openKey.reset();
        return true;
    }
    if (_openKey && *_openKey == key) {
        if (_floating)
            _floating->commitAndClose(); // the doctor's edits are kept, as on any other close
        _openKey.reset();
        return true;
    }
    return false;
}

std::function<void()> SectionEditorDispatch::dismissedFor(const QString &key)
{
    QPointer<SectionEditorDispatch> self(this);
    return [self, key] {
        // Only this editor's own mark: a stale dismissal must not clear the mark of an editor
        // opened since.
        if (self && self->_openKey == key)
            self->_openKey.reset();
    };
}

QVariantMap SectionEditorDispatch::pickerContext() const
{
    const PrescriptionWorkspaceState &s = _deps.state;
    QVariantMap c{{QStringLiteral("patientId"), s.patientInfo().patientId()},
                  {QStringLiteral("patientName"), s.patientInfo().name()},
                  {QStringLiteral("patientAge"), s.patientInfo().age()},
                  {QStringLiteral("patientGender"), s.patientInfo().gender()},
                  {QStringLiteral("chiefComplaints"), s.chiefComplaintNames()},
                  {QStringLiteral("history"), s.historyLines()},
                  {QStringLiteral("diagnoses"), s.diagnosisNames()}};
    const QString id = s.patientInfo().patientId();
    if (_deps.patients && !id.isEmpty()) {
        if (auto h = _deps.patients->height(id))
            c.insert(QStringLiteral("patientHeight"), *h);
        if (auto w = _deps.patients->weight(id))
            c.insert(QStringLiteral("patientWeight"), *w);
    }
    return c;
}

QVariant SectionEditorDispatch::currentValue(const QString &key) const
{
    const ClinicalData &d = _deps.state.clinicalData();
    const auto list
        = [](const std::optional<ClinicalEntryList> &l) { return l ? QVariant(toVariant(*l)) : QVariant(); };
    if (key == QLatin1String("chiefComplaint"))
        return list(d.chiefComplaintData);
    if (key == QLatin1String("systemicEnquiry"))
        return list(d.systemicEnquiryData);
    if (key == QLatin1String("examination"))
        return d.examinationData ? QVariant(*d.examinationData) : QVariant();
    if (key == QLatin1String("diagnosis"))
        return d.diagnosisData ? QVariant(toVariant(*d.diagnosisData)) : QVariant();
    if (key == QLatin1String("investigation"))
        return list(d.investigationData);
    if (key == QLatin1String("history") || key == QLatin1String("comorbidities"))
        return list(d.historyData);
    if (key == QLatin1String("otNote"))
        return toVariant(HistoryItems::otNotesOf(d.historyData.value_or(ClinicalEntryList{})));
    if (key == QLatin1String("plan"))
        return d.plan;
    if (key == QLatin1String("treatmentPlan"))
        return d.treatmentPlan;
    if (key == QLatin1String("riskFactor"))
        return list(d.riskFactorData);
    if (key == QLatin1String("followUp"))
        return QVariantMap{{QStringLiteral("selection"), _deps.state.followUpDateString().value_or(QString())},
                           {QStringLiteral("items"), _deps.state.followUpItems()}};
    if (key == QLatin1String("referral"))
        return ReferralSelection::encodeList(_deps.state.referralSelections());
    return {};
}

void SectionEditorDispatch::open(const QString &rawKey, QWidget *anchor, std::optional<QString> initialTabId)
{
    const bool otItem = rawKey.startsWith(QLatin1String("otNoteItem:"));
    const bool complaintItem = rawKey.startsWith(QLatin1String("chiefComplaintItem:"));
    const QString key = otItem ? QStringLiteral("otNote") : complaintItem ? QStringLiteral("chiefComplaint") : rawKey;
    static const QStringList editors{"chiefComplaint", "systemicEnquiry", "examination", "diagnosis", "investigation",
                                     "history",        "comorbidities",   "otNote",      "plan",      "treatmentPlan",
                                     "riskFactor",     "followUp",        "referral"};
    if (!editors.contains(key))
        return; // reports and notes have no editor
    if (toggleOrOpen(key))
        return;
    markOpen(key);
    if (useInnerPopup()) {
        Q_EMIT closeDockedPanelsRequested();
        Q_EMIT inlinePopupRequested(rawKey);
        return;
    }

    if (key == QLatin1String("diagnosis")) {
        // An empty diagnosis list is seeded from the patient's earlier prescriptions.
        const ClinicalData &d = _deps.state.clinicalData();
        const QString id = _deps.state.patientInfo().patientId();
        if ((!d.diagnosisData || d.diagnosisData->isEmpty()) && !id.isEmpty() && _deps.patients) {
            const auto earlier = _deps.patients->diagnosisHistory(id);
            if (!earlier.isEmpty())
                _deps.state.editClinicalData(key, [&](ClinicalData &c) { c.diagnosisData = earlier; });
        }
    }

    PickerCall call;
    call.key = key;
    call.anchor = anchor;
    call.geometry = _geometry;
    call.current = currentValue(key);
    call.context = pickerContext();
    call.initialTabId = std::move(initialTabId);
    if (otItem)
        call.editIndex = SectionEditorRules::otNoteEditIndex(rawKey);
    if (complaintItem) {
        bool ok = false;
        const int index = rawKey.section(QLatin1Char(':'), 1).toInt(&ok);
        if (ok && index >= 0)
            call.editIndex = index; // the complaint the picker opens with
    }
    QPointer<SectionEditorDispatch> self(this);
    call.onChange = [self, key](const QVariant &result) {
        if (self)
            self->applyPickerResult(key, result);
    };
    call.onDismissed = dismissedFor(key);
    _floating = _deps.pickers.open(std::move(call));
}

void SectionEditorDispatch::applyPickerResult(const QString &key, const QVariant &result)
{
    PrescriptionWorkspaceState &state = _deps.state;
    if (key == QLatin1String("examination")) {
        applyExaminationSave(result.toMap());
    } else if (key == QLatin1String("history")) {
        applyHistorySave(toEntries(result), _comorbiditiesStandalone);
    } else if (key == QLatin1String("comorbidities")) {
        applyComorbiditiesSave(toEntries(result));
    } else if (key == QLatin1String("chiefComplaint")) {
        const auto list = toEntries(result);
        state.editClinicalData(key, [&](ClinicalData &d) {
            d.chiefComplaintData = list;
            d.chiefComplaint = ChiefComplaintDetails::listText(list);
        });
    } else if (key == QLatin1String("systemicEnquiry") || key == QLatin1String("riskFactor")) {
        const auto list = toEntries(result);
        const QString text = nameNoteText(list);
        state.editClinicalData(key, [&](ClinicalData &d) {
            if (key == QLatin1String("riskFactor")) {
                d.riskFactorData = list;
                d.riskFactor = text;
            } else {
                d.systemicEnquiryData = list;
                d.systemicEnquiry = text;
            }
        });
    } else if (key == QLatin1String("diagnosis")) {
        const auto list = toDiagnoses(result);
        QStringList lines;
        for (const auto &e : list)
            lines << Texts::diagnosisPreviewLine(e);
        state.editClinicalData(key, [&](ClinicalData &d) {
            d.diagnosisData = list;
            d.diagnosis = Texts::bulletText(lines);
        });
    } else if (key == QLatin1String("investigation")) {
        const auto list = toEntries(result);
        state.editClinicalData(key, [&](ClinicalData &d) {
            d.investigationData = list;
            d.investigation = Texts::investigationText(list);
        });
    } else if (key == QLatin1String("plan") || key == QLatin1String("treatmentPlan")) {
        state.updateClinicalText(key, Texts::bulletText(result.toStringList()));
    } else if (key == QLatin1String("otNote")) {
        const auto notes = toEntries(result);
        state.editClinicalData(key, [&](ClinicalData &d) {
            d.historyData = HistoryItems::withoutOtNotes(d.historyData.value_or(ClinicalEntryList{})) + notes;
            d.otNotes = HistoryItems::otNotePreview(*d.historyData);
        });
    } else if (key == QLatin1String("followUp")) {
        const QVariantMap m = result.toMap();
        if (m.contains(QStringLiteral("items")))
            state.setFollowUpItems(m.value(QStringLiteral("items")).toStringList());
        if (m.contains(QStringLiteral("selection"))) {
            const QString selection = m.value(QStringLiteral("selection")).toString();
            if (selection.isEmpty()) {
                state.setFollowUpDate(std::nullopt, std::nullopt);
            } else if (const auto date = FollowUpSelection::dateOf(selection)) {
                state.setFollowUpDate(QDateTime(*date, QTime(0, 0)), selection);
            } else {
                qWarning() << "SectionEditorDispatch.applyPickerResult: follow-up date not read, nothing stored";
            }
        }
    } else if (key == QLatin1String("referral")) {
        state.setReferralSelections(ReferralSelection::decodeList(result.toString()));
    }
}

void SectionEditorDispatch::applyExaminationSave(const QVariantMap &saved)
{
    PrescriptionWorkspaceState &state = _deps.state;
    state.editClinicalData(QStringLiteral("examination"), [&](ClinicalData &d) { d.examinationData = saved; });
    state.updateClinicalText(QStringLiteral("examination"), saved.value(QStringLiteral("preview")).toString());

    const QString id = state.patientInfo().patientId();
    const QVariant exam = saved.value(QStringLiteral("examination"));
    if (id.isEmpty() || exam.typeId() != QMetaType::QVariantMap || !_deps.patients)
        return;
    const QVariantMap e = exam.toMap();
    const auto reading = PatientVitalsReading::read(
        lenient::textOrEmpty(e.value(QStringLiteral("height"))), e.value(QStringLiteral("heightUnit")).toString(),
        lenient::textOrEmpty(e.value(QStringLiteral("weight"))), e.value(QStringLiteral("weightUnit")).toString());
    if (!reading.ok()) {
        // The examination is kept as written; only the patient record is left alone.
        if (_deps.showMessage)
            _deps.showMessage(reading.error + QStringLiteral(". The patient's record was not changed."));
        return;
    }
    if (reading.hasAny())
        _deps.patients->updateVitals(id, reading.heightCm, reading.weightKg);
}

QString SectionEditorDispatch::historyPreviewText(const ClinicalEntryList &items) const
{
    return HistoryItems::preview(items, _deps.renderHistoryLine).text;
}

void SectionEditorDispatch::applyHistorySave(const ClinicalEntryList &items, bool standalone)
{
    PrescriptionWorkspaceState &state = _deps.state;
    state.editClinicalData(QStringLiteral("history"), [&](ClinicalData &d) {
        const ClinicalEntryList current = d.historyData.value_or(ClinicalEntryList{});
        ClinicalEntryList list = items;
        if (standalone)
            for (const auto &i : HistoryItems::withoutOtNotes(current))
                if (HistoryItems::isGeneral(i))
                    list << i; // the history editor shows no comorbidities: carry them over
        d.historyData = HistoryItems::mergePreservingOtNotes(list, current);
        d.history = historyPreviewText(standalone ? items : *d.historyData);
    });
}

void SectionEditorDispatch::applyComorbiditiesSave(const ClinicalEntryList &items)
{
    PrescriptionWorkspaceState &state = _deps.state;
    state.editClinicalData(QStringLiteral("comorbidities"), [&](ClinicalData &d) {
        const ClinicalEntryList current = d.historyData.value_or(ClinicalEntryList{});
        ClinicalEntryList list = items;
        ClinicalEntryList others;
        for (const auto &i : HistoryItems::withoutOtNotes(current))
            if (!HistoryItems::isGeneral(i))
                others << i;
        list += others;
        d.historyData = HistoryItems::mergePreservingOtNotes(list, current);
        d.history = historyPreviewText(others);
    });
}

} // namespace orvanta
