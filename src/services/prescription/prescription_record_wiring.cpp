#include "services/prescription/prescription_record_wiring.h"

#include "services/config/preferences.h"
#include "services/database/database_links.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"

namespace orvanta::prescription_wiring {

namespace {

// While no follow-up setting is wired in, a new prescription is pre-filled with the stock phrase.
const QString kStockFollowUpPhrase = QStringLiteral("টেস্ট রিপোর্ট নিয়ে আসবেন");

template<typename T> DoctorBox<T> linkedBox(const char *baseName)
{
    return catalogueDoctorBox<T>(QString::fromLatin1(baseName), &DatabaseLinks::key);
}

} // namespace

PrescriptionTemplateService::Deps templateServiceDeps()
{
    DoctorBox<PrescriptionTemplate> box = linkedBox<PrescriptionTemplate>(box_names::kPrescriptionTemplates);
    // An engine that has not seen the template record type yet cannot read the box.
    auto open = box.open;
    box.open = [open](QString doctorId) {
        registerAdapterOnce<PrescriptionTemplateAdapter>(SafeHoardex::engine());
        return open(std::move(doctorId));
    };
    return {.box = std::move(box), .doctorId = &DatabaseLinks::userId, .clock = &DatabaseLinks::now};
}

PrescriptionVersionService::Deps versionServiceDeps()
{
    return {.box = linkedBox<QString>(box_names::kPrescriptionVersions),
            .doctorId = &DatabaseLinks::userId,
            .clock = &DatabaseLinks::now};
}

DraftService::Deps draftServiceDeps()
{
    return {.box = linkedBox<QString>(box_names::kPrescriptionDrafts),
            .doctorId = &DatabaseLinks::userId,
            .followUpPhraseToApply = [] { return std::optional<QString>(kStockFollowUpPhrase); },
            .legacyPreferences = &Preferences::instance()};
}

PatientFollowUpService::Deps followUpServiceDeps()
{
    return {.prescriptionsForPatient =
                [](const QString &displayId, const QString &internalId) {
                    return PrescriptionDatabaseService().getPrescriptionsForPatient(displayId, internalId);
                },
            .normalizePatientMap = &PatientDatabaseService::normalizePatientMap,
            .clock = &DatabaseLinks::now};
}

QCoro::Task<void> openTemplateBox()
{
    PrescriptionTemplateService templates(templateServiceDeps());
    auto init = templates.init();
    co_await init;
}

} // namespace orvanta::prescription_wiring
