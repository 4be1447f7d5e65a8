#include "app/prescription_page_wiring.h"

#include "app/composition.h"
#include "models/auth/user_model.h"
#include "screens/prescription/prescription_workspace_page.h"
#include "services/audit/access_audit_service.h"
#include "services/auth/auth_provider.h"
#include "services/database/store_deps.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_version_service.h"
#include "services/sync/sync_service.h"
#include "services/medicine/medicine_memory.h"
#include "services/text/phonetic_bangla_service.h"
#include "widgets/medicine/medicine_list.h"

namespace orvanta {

namespace {

PrescriptionSaveService::Deps saveDeps(Composition &s)
{
    PrescriptionSaveService::Deps d;
    d.prescriptions = &s.prescriptions();
    d.keepVersion = [versions = &s.versions()](QString id, QJsonObject snapshot, QString summary) {
        return versions->recordVersion(std::move(id), std::move(snapshot), std::move(summary));
    };
    d.doctor = [auth = &s.auth()]() -> std::optional<PrescriptionSaveService::DoctorFields> {
        const auto user = auth->user();
        if (!user)
            return std::nullopt;
        return PrescriptionSaveService::DoctorFields{user->name, user->registrationNumber, user->specialization,
                                                     user->qualification};
    };
    d.upload = [prescriptions = &s.prescriptions(), sync = &s.sync()](QString id) -> QCoro::Task<bool> {
        auto record = prescriptions->getPrescriptionById(id);
        if (!record)
            co_return false;
        auto uploading = sync->syncSinglePrescription(record);
        const bool uploaded = co_await uploading;
        sync->scheduleSoonPatientDelta();
        co_return uploaded;
    };
    d.patientSaved = [patients = &s.patients()](PrescriptionPatientInfo p) -> QCoro::Task<void> {
        if (patients->isInitialized()) {
            auto ensuring
                = patients->ensurePatientForSync({p.patientId(), p.internalPatientId(), p.name(), p.phone(), p.age(),
                                                  p.gender().isEmpty() ? std::nullopt : std::optional(p.gender())});
            co_await ensuring;
        }
        auto visiting = patients->updateLastVisit(p.patientId(), p.internalPatientId());
        co_await visiting;
    };
    d.clearDraft
        = [drafts = &s.drafts()](std::optional<QString> owner) { return drafts->clearDraft(std::move(owner)); };
    d.audit = [audit = &s.accessAudit()](QString patientId, QString event) {
        database_detail::startLogged(audit->record(patientId, event, QStringLiteral("Prescription")),
                                     QStringLiteral("PrescriptionWorkspace.audit:"));
    };
    return d;
}

MedicineList::Deps medicineListDeps(Composition &s, PrescriptionWorkspaceState &state)
{
    MedicineMemory &memory = s.medicineMemory();
    SafetyServices safety;
    safety.vaccineHistory = &s.vaccineHistory();
    return MedicineList::Deps{
        .state = state,
        .bangla = s.banglaInput(),
        .safety = safety,
        .markers = &s.clinicalListMarkers(),
        .translation = &s.adviceTranslation(),
        .info = {.suggestions = {memory.lookup(), memory.doses(), memory.generics(), nullptr},
                 .catalogue = &s.medicines()},
        .editor = MedicineEditComponent::Deps{s.banglaInput(), PhoneticBanglaService::instance(), &s.protocolStore(),
                                              &s.medicineLineMemory()}};
}

} // namespace

DashboardPageFactory<DashboardPage::prescription> prescriptionPageFactory(Composition &services)
{
    return [services = &services](const PrescriptionPageInputs &inputs, QWidget *parent) -> QWidget * {
        PrescriptionWorkspacePage::Deps deps;
        deps.drafts = &services->drafts();
        deps.save = saveDeps(*services);
        deps.medicineList = [services](PrescriptionWorkspaceState &state, QWidget *listParent) -> QWidget * {
            return new MedicineList(medicineListDeps(*services, state), {}, listParent);
        };
        return new PrescriptionWorkspacePage(std::move(deps), inputs, parent);
    };
}

} // namespace orvanta
