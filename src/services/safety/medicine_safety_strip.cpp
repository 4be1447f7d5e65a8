#include "services/safety/medicine_safety_strip.h"

#include "models/clinical/vaccine_record.h"
#include "models/patient/saved_patient.h"
#include "models/safety/medicine_safety_names.h"
#include "services/interaction/drug_safety_checks.h"
#include "services/interaction/duplicate_group_trigger_service.h"
#include "services/interaction/interaction_trigger_service.h"
#include "services/safety/alert_sections.h"
#include "services/safety/refresh_timer.h"
#include "services/safety/safety_result_equality.h"
#include "services/safety/safety_rule_services.h"
#include "services/safety/vaccine_history_service.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

#include <exception>

namespace orvanta {

namespace {

QString patientIdOf(const std::shared_ptr<const SavedPatient> &patient)
{
    return patient ? patient->id.trimmed() : QString();
}

// What the dose-reading rules see of a line: any change here needs a refresh.
QByteArray doseShape(const Medicine &m)
{
    QByteArray out = (m.dosage + QChar(1) + m.duration + QChar(1) + m.type + QChar(1) + m.quantity).toUtf8();
    for (const auto &s : m.schedules)
        if (s)
            out += QJsonDocument(s->toJson()).toJson(QJsonDocument::Compact);
    return out;
}

} // namespace

MedicineSafetyStrip::MedicineSafetyStrip(Deps deps, QObject *parent) : QObject(parent), _deps(std::move(deps))
{
    _timer = _deps.makeTimer ? _deps.makeTimer() : std::make_unique<QtRefreshTimer>();
}

// The timer goes with the strip: a pending refresh never runs.
MedicineSafetyStrip::~MedicineSafetyStrip() = default;

void MedicineSafetyStrip::later(std::function<void()> step)
{
    QPointer<MedicineSafetyStrip> self(this);
    auto guarded = [self, step = std::move(step)] {
        if (self)
            step();
    };
    if (_deps.afterFrame)
        _deps.afterFrame(std::move(guarded));
    else
        QTimer::singleShot(0, this, std::move(guarded));
}

void MedicineSafetyStrip::start(SafetyInputs inputs)
{
    _inputs = std::move(inputs);
    _rowKeys = safety_names::rowKeyList(_inputs.medicines);
    _genericKeys = safety_names::genericKeySet(_inputs.medicines);
    later([this] {
        if (_rowKeys.size() >= 2)
            startFullChecks();
        recomputeAll();
    });
}

void MedicineSafetyStrip::setInputs(SafetyInputs inputs)
{
    SafetyInputs before = std::move(_inputs);
    _inputs = std::move(inputs);

    const QStringList rowKeys = safety_names::rowKeyList(_inputs.medicines);
    if (rowKeys != _rowKeys) {
        const QSet<QString> keys = safety_names::genericKeySet(_inputs.medicines);
        QSet<QString> ids;
        for (const Medicine &m : _inputs.medicines)
            ids.insert(m.id);
        bool lineRemoved = false;
        for (const Medicine &m : before.medicines)
            lineRemoved = lineRemoved || (!m.isNote() && !ids.contains(m.id));
        queueRefresh(keys - _genericKeys, _genericKeys - keys, true, lineRemoved);
        _rowKeys = rowKeys;
        _genericKeys = keys;
    } else if (doseChanged(before.medicines, _inputs.medicines)) {
        queueRefresh({}, {}, false, false);
    }
    if (before.allergens != _inputs.allergens || patientIdOf(before.patient) != patientIdOf(_inputs.patient))
        queueRefresh({}, {}, false, false);
}

bool MedicineSafetyStrip::doseChanged(const QList<Medicine> &before, const QList<Medicine> &after)
{
    if (before.size() != after.size())
        return true;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (doseShape(before.at(i)) != doseShape(after.at(i)))
            return true;
    return false;
}

void MedicineSafetyStrip::queueRefresh(const QSet<QString> &added, const QSet<QString> &removed, bool runInteraction,
                                       bool lineRemoved)
{
    if (runInteraction) {
        _pendingAdded.unite(added);
        _pendingRemoved.unite(removed);
        _pendingLineRemoved = _pendingLineRemoved || lineRemoved;
    }
    _timer->start(_searchOverlayOpen ? _deps.overlayDebounce : _deps.debounce, [this] { flush(); });
}

void MedicineSafetyStrip::setSearchOverlayOpen(bool open)
{
    if (open == _searchOverlayOpen)
        return;
    _searchOverlayOpen = open;
    if (!open) {
        _timer->cancel();
        flush();
    }
}

bool MedicineSafetyStrip::refreshPending() const { return _timer->isPending(); }

void MedicineSafetyStrip::flush()
{
    _timer->cancel();
    QSet<QString> added = std::exchange(_pendingAdded, {});
    QSet<QString> removed = std::exchange(_pendingRemoved, {});
    const bool lineRemoved = std::exchange(_pendingLineRemoved, false);
    if (!added.isEmpty() || !removed.isEmpty() || lineRemoved)
        later([this, added, removed, lineRemoved] { runChecks(added, removed, lineRemoved); });
    recomputeAll();
}

void MedicineSafetyStrip::runChecks(QSet<QString> added, QSet<QString> removed, bool lineRemoved)
{
    auto *interactions = _deps.services.interactions;
    auto *duplicates = _deps.services.duplicates;
    const QStringList names = safety_names::interactionNames(_inputs.medicines);
    if (removed.isEmpty() && !lineRemoved) {
        if (names.size() < 2)
            return;
        if (added.size() == 1) {
            // The added drug goes last whatever its place in the list: the services check the
            // last name against the others.
            const QString key = *added.begin();
            if (interactions)
                interactions->checkOnDrugAdd(safety_names::interactionNames(_inputs.medicines, key), _inputs.patient);
            if (duplicates)
                duplicates->checkOnDrugAdd(safety_names::duplicateDrugs(_inputs.medicines, key));
            return;
        }
        startFullChecks();
        return;
    }
    // A removal drops the pairs of the line that went, duplicates included (two lines of one
    // generic leave no removed key when one goes).
    if (interactions)
        interactions->resetSession();
    if (duplicates)
        duplicates->resetSession();
    if (names.size() >= 2)
        startFullChecks();
}

void MedicineSafetyStrip::startFullChecks()
{
    if (auto *interactions = _deps.services.interactions)
        interactions->checkAll(safety_names::interactionNames(_inputs.medicines), _inputs.patient);
    if (auto *duplicates = _deps.services.duplicates)
        duplicates->checkAll(safety_names::duplicateDrugs(_inputs.medicines));
}

void MedicineSafetyStrip::recomputeAll()
{
    using Step = void (*)(MedicineSafetyStrip &);
    static const Step kSteps[] = {
        [](MedicineSafetyStrip &s) { s.recomputeChronicMedWarnings(); },
        [](MedicineSafetyStrip &s) { s.recomputePatientSafetyFlags(); },
        [](MedicineSafetyStrip &s) { s.recomputeAllergyWarnings(); },
        [](MedicineSafetyStrip &s) { s.recomputeRenalDose(); },
        [](MedicineSafetyStrip &s) { s.recomputeHepaticDose(); },
        [](MedicineSafetyStrip &s) { s.recomputePediatricDose(); },
        [](MedicineSafetyStrip &s) { s.recomputePediatricParenteralDose(); },
        [](MedicineSafetyStrip &s) { s.recomputeGeriatricSafety(); },
        [](MedicineSafetyStrip &s) { s.recomputeAnticholinergicBurden(); },
        [](MedicineSafetyStrip &s) { s.recomputePregLactSafety(); },
        [](MedicineSafetyStrip &s) { s.recomputeLabFlags(); },
        [](MedicineSafetyStrip &s) { s.recomputeVaccineSchedule(); },
        [](MedicineSafetyStrip &s) { s.recomputeDoseRange(); },
        [](MedicineSafetyStrip &s) { s.recomputeChronicMonitoring(); },
        [](MedicineSafetyStrip &s) { s.recomputeBestPractice(); },
        [](MedicineSafetyStrip &s) { s.recomputeRegimeOptimisation(); },
    };
    // A rule that fails keeps its last result; the others and the next refresh still run.
    int rule = 0;
    for (Step step : kSteps) {
        try {
            step(*this);
        } catch (const std::exception &e) {
            qWarning().noquote() << QStringLiteral("MedicineSafetyStrip.recomputeAll: rule %1 failed:").arg(rule) << e.what();
        }
        ++rule;
    }
    emitSectionsIfChanged();
}

template<typename T> void MedicineSafetyStrip::keep(T &held, T fresh, const char *name)
{
    if (safety_equality::same(held, fresh))
        return;
    held = std::move(fresh);
    Q_EMIT resultChanged(QString::fromLatin1(name));
}

template<typename T, typename Holds> void MedicineSafetyStrip::clear(T &held, Holds holdsAnything, const char *name)
{
    if (!holdsAnything(held))
        return;
    held = T{};
    Q_EMIT resultChanged(QString::fromLatin1(name));
}

namespace {
template<typename T> bool notEmpty(const QList<T> &list) { return !list.isEmpty(); }
bool organHolds(const OrganDoseAssessment &a) { return !a.adjustments.isEmpty() || a.stage != OrganStage::unknown; }
} // namespace

void MedicineSafetyStrip::recomputeChronicMedWarnings()
{
    const auto *service = _deps.services.chronicMedDuplicates;
    const QString id = patientIdOf(_inputs.patient);
    if (!service || id.isEmpty() || _inputs.medicines.isEmpty())
        return clear(_results.chronicMedWarnings, notEmpty<ChronicMedDuplicateWarning>, "chronic_dup");
    keep(_results.chronicMedWarnings, service->checkAll(_inputs.prescriptionUuid, _inputs.medicines, id), "chronic_dup");
}

void MedicineSafetyStrip::recomputePatientSafetyFlags()
{
    const auto *service = _deps.services.patientSafetyFlags;
    if (!service || !_inputs.patient || _inputs.medicines.isEmpty())
        return clear(_results.patientSafetyFlags, notEmpty<PatientSafetyFlag>, "safety_flags");
    keep(_results.patientSafetyFlags, service->compute(_inputs.medicines, *_inputs.patient), "safety_flags");
}

void MedicineSafetyStrip::recomputeAllergyWarnings()
{
    const auto *service = _deps.services.allergies;
    if (!service || (!_inputs.patient && _inputs.allergens.isEmpty()) || _inputs.medicines.isEmpty())
        return clear(_results.allergyWarnings, notEmpty<AllergyWarning>, "allergy");
    keep(_results.allergyWarnings, service->compute(_inputs.medicines, _inputs.patient.get(), _inputs.allergens),
         "allergy");
}

void MedicineSafetyStrip::recomputeRenalDose()
{
    const auto *service = _deps.services.renal;
    if (!service || !_inputs.patient || _inputs.medicines.isEmpty())
        return clear(_results.renal, organHolds, "renal");
    keep(_results.renal, service->compute(_inputs.medicines, *_inputs.patient), "renal");
}

void MedicineSafetyStrip::recomputeHepaticDose()
{
    const auto *service = _deps.services.hepatic;
    if (!service || !_inputs.patient || _inputs.medicines.isEmpty())
        return clear(_results.hepatic, organHolds, "hepatic");
    keep(_results.hepatic, service->compute(_inputs.medicines, *_inputs.patient), "hepatic");
}

void MedicineSafetyStrip::recomputePediatricDose()
{
    const auto *service = _deps.services.pediatric;
    if (!service || !_inputs.patient || _inputs.medicines.isEmpty())
        return clear(_results.pediatric, [](const auto &a) { return a.active || !a.findings.isEmpty(); }, "pediatric");
    keep(_results.pediatric, service->compute(_inputs.medicines, *_inputs.patient), "pediatric");
}

void MedicineSafetyStrip::recomputePediatricParenteralDose()
{
    const auto *service = _deps.services.pedParenteral;
    if (!service || !_inputs.patient || _inputs.medicines.isEmpty())
        return clear(_results.pedParenteral, [](const auto &a) { return a.active || !a.findings.isEmpty(); },
                     "ped_parenteral");
    keep(_results.pedParenteral, service->compute(_inputs.medicines, *_inputs.patient), "ped_parenteral");
}

void MedicineSafetyStrip::recomputeGeriatricSafety()
{
    const auto *service = _deps.services.geriatric;
    if (!service || !_inputs.patient || _inputs.medicines.isEmpty())
        return clear(_results.geriatric, [](const auto &a) { return a.active || !a.findings.isEmpty(); }, "geriatric");
    keep(_results.geriatric, service->compute(_inputs.medicines, *_inputs.patient), "geriatric");
}

void MedicineSafetyStrip::recomputeAnticholinergicBurden()
{
    const auto *service = _deps.services.acb;
    if (!service || !_inputs.patient || _inputs.medicines.isEmpty())
        return clear(_results.acb, [](const auto &a) { return a.active || !a.contributors.isEmpty(); }, "acb");
    keep(_results.acb, service->compute(_inputs.medicines, *_inputs.patient), "acb");
}

void MedicineSafetyStrip::recomputePregLactSafety()
{
    const auto *service = _deps.services.pregLact;
    if (!service || !_inputs.patient || _inputs.medicines.isEmpty())
        return clear(_results.pregLact,
                     [](const auto &a) { return a.state != PregLactState::none || !a.findings.isEmpty(); }, "pregnancy");
    keep(_results.pregLact, service->compute(_inputs.medicines, *_inputs.patient), "pregnancy");
}

void MedicineSafetyStrip::recomputeLabFlags()
{
    const auto *service = _deps.services.labFlags;
    if (!service || !_inputs.patient)
        return clear(_results.labFlags, [](const auto &a) { return a.hasContent(); }, "lab");
    const LabFlagAssessment before = _results.labFlags;
    keep(_results.labFlags, service->compute(*_inputs.patient, safety_names::interactionNames(_inputs.medicines)), "lab");
    // The regime suggestions read lab values.
    if (!safety_equality::same(before, _results.labFlags))
        recomputeRegimeOptimisation();
}

void MedicineSafetyStrip::recomputeVaccineSchedule()
{
    const auto *service = _deps.services.vaccineSchedule;
    if (!service || !_inputs.patient)
        return clear(_results.vaccine, [](const auto &a) { return a.active || !a.findings.isEmpty(); }, "vaccine");
    const QString id = patientIdOf(_inputs.patient);
    QList<std::shared_ptr<VaccineRecord>> history;
    if (!id.isEmpty() && _deps.services.vaccineHistory)
        history = _deps.services.vaccineHistory->getForPatient(id);
    keep(_results.vaccine, service->compute(history, *_inputs.patient), "vaccine");
}

void MedicineSafetyStrip::recomputeDoseRange()
{
    const auto *service = _deps.services.doseRange;
    if (!service || _inputs.medicines.isEmpty())
        return clear(_results.doseRange, notEmpty<DoseRangeWarning>, "dose_range");
    keep(_results.doseRange, service->compute(_inputs.medicines), "dose_range");
}

void MedicineSafetyStrip::recomputeChronicMonitoring()
{
    const auto *service = _deps.services.chronicMonitoring;
    if (!service || _inputs.medicines.isEmpty())
        return clear(_results.chronicMonitoring, [](const auto &a) { return a.hasContent(); }, "chronic_monitor");
    keep(_results.chronicMonitoring, service->compute(_inputs.medicines, _inputs.patient.get()), "chronic_monitor");
}

void MedicineSafetyStrip::recomputeBestPractice()
{
    const auto *service = _deps.services.bestPractice;
    if (!service || _inputs.diagnoses.isEmpty())
        return clear(_results.bestPractice, notEmpty<BestPracticeRule>, "best_practice");
    QStringList names;
    for (const Medicine &m : _inputs.medicines)
        names.append(safety_names::genericOrBrandName(m));
    keep(_results.bestPractice, service->compute(_inputs.diagnoses, names), "best_practice");
}

void MedicineSafetyStrip::recomputeRegimeOptimisation()
{
    const auto *service = _deps.services.regimeOptimiser;
    QStringList names;
    if (_inputs.patient && _inputs.patient->chronicConditions)
        names = *_inputs.patient->chronicConditions;
    const bool hasInput = !names.isEmpty() || !_inputs.diagnoses.isEmpty() || !_inputs.medicines.isEmpty();
    if (!service || !hasInput)
        return clear(_results.regimeOptimisations, notEmpty<RegimeOptimisation>, "chronic_optimise");
    for (const Medicine &m : _inputs.medicines)
        names.append(safety_names::genericOrBrandName(m));
    QHash<QString, double> labs;
    for (const LabFlag &f : _results.labFlags.flags) {
        labs.insert(f.labKey, f.value);
        labs.insert(f.label, f.value);
    }
    keep(_results.regimeOptimisations, service->compute(names, _inputs.diagnoses, labs), "chronic_optimise");
}

QList<PrescriptionAlertSection> MedicineSafetyStrip::sections() const { return alert_sections::collect(_results); }

void MedicineSafetyStrip::emitSectionsIfChanged()
{
    const QList<PrescriptionAlertSection> now = sections();
    const QString signature = alert_sections::signature(now);
    if (_lastSignature == signature)
        return;
    _lastSignature = signature;
    if (_deps.onSections)
        _deps.onSections(now);
}

QCoro::Task<void> MedicineSafetyStrip::markVaccineGiven(VaccineFinding finding, QDate date)
{
    const QString patientId = patientIdOf(_inputs.patient);
    if (patientId.isEmpty() || !_deps.services.vaccineHistory)
        co_return;
    VaccineRecord record;
    const qint64 micros = _deps.microsNow ? _deps.microsNow() : QDateTime::currentMSecsSinceEpoch() * 1000;
    record.id = QStringLiteral("vx_") + QString::number(micros);
    record.patientId = patientId;
    record.vaccine = finding.vaccineName;
    record.administeredOn = QDateTime(date, QTime(0, 0));
    record.note = QStringLiteral("Marked via vaccine schedule banner");

    QPointer<MedicineSafetyStrip> self(this);
    const bool stored = co_await _deps.services.vaccineHistory->add(std::move(record));
    if (!self)
        co_return;
    if (!stored) {
        if (_deps.notify)
            _deps.notify(QStringLiteral("Could not record ") + finding.vaccineName
                         + QStringLiteral(": the vaccine history could not be saved."));
        co_return;
    }
    if (_deps.notify)
        _deps.notify(QStringLiteral("Recorded: ") + finding.vaccineName);
    recomputeVaccineSchedule();
    emitSectionsIfChanged();
}

} // namespace orvanta
