#include "services/prescription/patient_block_resolver.h"

#include "services/prescription/prescription_workspace_state.h"
#include "utils/json_text_form.h"
#include "utils/patient_age_parser.h"

#include <QDebug>

namespace orvanta {

namespace {

using Deps = PatientBlockResolver::Deps;

QString orElse(const QString &current, const QString &other) { return current.isEmpty() ? other : current; }

std::optional<QString> orElse(const std::optional<QString> &current, const QString &other)
{
    if (current && !current->isEmpty())
        return current;
    return other.isEmpty() ? current : std::optional(other);
}

// The backend's age, unless it is missing or only whole years where the block has months or
// days.
QString refreshedAge(const QJsonObject &map, const QString &current)
{
    const QString fetched = PatientAgeParser::displayFromMap(map);
    if (fetched.isEmpty())
        return current;
    const auto part = [&map](const char *key) { return lenient::asInteger(map.value(QLatin1String(key))).value_or(0); };
    const ParsedPatientAge mine = PatientAgeParser::parse(current);
    if (part("age_years") < 1 && part("age_months") < 1 && part("age_days") < 1
        && (mine.months() > 0 || mine.days() > 0))
        return current;
    return fetched;
}

QCoro::Task<void> refresh(std::shared_ptr<const Deps> deps, QPointer<PrescriptionWorkspaceState> state, QString id)
{
    if (id.isEmpty() || !deps->fetchPatient)
        co_return;
    try {
        auto fetching = deps->fetchPatient(id);
        const std::optional<QJsonObject> map = co_await fetching;
        if (!map || !state)
            co_return;
        if (deps->savePatient) {
            auto saving = deps->savePatient(*map);
            co_await saving;
            if (!state)
                co_return;
        }
        const auto text = [&map](const char *key) { return lenient::scalarText(map->value(QLatin1String(key))); };
        const PrescriptionPatientInfo &p = state->patientInfo();
        const QString gender = PrescriptionWorkspaceState::resolvedGender(p.gender());
        PrescriptionPatientInfo::OptionalFields opt{.internalPatientId = p.internalPatientId(),
                                                    .phone = orElse(p.phone(), text("phone")),
                                                    .bloodGroup = orElse(p.bloodGroup(), text("blood_group")),
                                                    .address = orElse(p.address(), text("address")),
                                                    .email = p.email(),
                                                    .occupation = p.occupation(),
                                                    .referredBy = p.referredBy()};
        state->setPatientInfo(PrescriptionPatientInfo(orElse(p.name(), text("name")), refreshedAge(*map, p.age()),
                                                      orElse(gender, text("gender")), p.date(), p.patientId(), opt));
        qInfo().noquote() << "PatientBlockResolver.refresh: patient" << p.patientId() << "refreshed";
    } catch (const std::exception &e) {
        qDebug().noquote() << "PatientBlockResolver.refresh: failed:" << e.what();
    }
}

QCoro::Task<void> resolve(std::shared_ptr<const Deps> deps, QPointer<PrescriptionWorkspaceState> state)
{
    if (!state || state->patientInfo().patientId().isEmpty() || !deps->findStored)
        co_return;
    const PrescriptionPatientInfo &p = state->patientInfo();
    const std::shared_ptr<const SavedPatient> record = deps->findStored(p.patientId());
    if (!record)
        co_return;
    const QString displayId = record->patientId.value_or(QString());
    // A record without display id is keyed by the block's id itself: the internal id the block
    // holds stays, so a record stored under it is still recognised as this patient's.
    const QString patientId = displayId.isEmpty() ? p.patientId() : displayId;
    const std::optional<QString> internalId = displayId.isEmpty() ? p.internalPatientId() : std::optional(record->id);
    const QString storedAge = record->displayAge();
    const QString gender = PrescriptionWorkspaceState::resolvedGender(p.gender());
    PrescriptionPatientInfo::OptionalFields opt{.internalPatientId = internalId,
                                                .phone = orElse(p.phone(), record->phone.value_or(QString())),
                                                .bloodGroup
                                                = orElse(p.bloodGroup(), record->bloodGroup.value_or(QString())),
                                                .address = orElse(p.address(), record->address.value_or(QString())),
                                                .email = p.email(),
                                                .occupation = p.occupation(),
                                                .referredBy = p.referredBy()};
    state->setPatientInfo(
        PrescriptionPatientInfo(orElse(p.name(), record->name), storedAge.isEmpty() ? p.age() : storedAge,
                                orElse(gender, record->gender.value_or(QString())), p.date(), patientId, opt));
    qInfo().noquote() << "PatientBlockResolver.resolve: patient" << patientId << "record" << record->id;
    const QString refreshId = internalId.value_or(QString()).isEmpty() ? patientId : *internalId;
    co_await refresh(deps, state, refreshId);
}

} // namespace

PatientBlockResolver::PatientBlockResolver(Deps deps) : _deps(std::make_shared<const Deps>(std::move(deps))) {}

QCoro::Task<void> PatientBlockResolver::resolveDisplayId(QPointer<PrescriptionWorkspaceState> state) const
{
    return resolve(_deps, std::move(state));
}

QCoro::Task<void> PatientBlockResolver::refreshFromBackend(QPointer<PrescriptionWorkspaceState> state, QString id) const
{
    return refresh(_deps, std::move(state), std::move(id));
}

} // namespace orvanta
