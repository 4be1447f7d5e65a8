#include "app/prescription_page_wiring.h"

#include "models/auth/user_model.h"
#include "screens/prescription/prescription_workspace_page.h"
#include "services/audit/access_audit_service.h"
#include "services/auth/auth_provider.h"
#include "services/database/database_links.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_record_wiring.h"
#include "services/prescription/prescription_version_service.h"
#include "services/sync/sync_service.h"

#include <QPointer>

#include <memory>

namespace orvanta {

namespace {

// Made once per dashboard; every page it makes shares them and keeps them alive.
struct RxServices
{
    PrescriptionDatabaseService prescriptions;
    PrescriptionVersionService versions{prescription_wiring::versionServiceDeps()};
    DraftService drafts{prescription_wiring::draftServiceDeps()};
};

PrescriptionSaveService::Deps saveDeps(RxServices &s, QPointer<AuthProvider> auth)
{
    PrescriptionSaveService::Deps d;
    d.prescriptions = &s.prescriptions;
    d.keepVersion = [versions = &s.versions](QString id, QJsonObject snapshot, QString summary) {
        return versions->recordVersion(std::move(id), std::move(snapshot), std::move(summary));
    };
    d.doctor = [auth]() -> std::optional<PrescriptionSaveService::DoctorFields> {
        const auto user = auth ? auth->user() : nullptr;
        if (!user)
            return std::nullopt;
        return PrescriptionSaveService::DoctorFields{user->name, user->registrationNumber, user->specialization,
                                                     user->qualification};
    };
    d.upload = [prescriptions = &s.prescriptions](QString id) -> QCoro::Task<bool> {
        auto record = prescriptions->getPrescriptionById(id);
        if (!record)
            co_return false;
        auto uploading = SyncService::instance().syncSinglePrescription(record);
        const bool uploaded = co_await uploading;
        SyncService::instance().scheduleSoonPatientDelta();
        co_return uploaded;
    };
    d.patientSaved = [](PrescriptionPatientInfo p) -> QCoro::Task<void> {
        if (PatientDatabaseService::isInitialized()) {
            auto ensuring = PatientDatabaseService::ensurePatientForSync(
                {p.patientId(), p.internalPatientId(), p.name(), p.phone(), p.age(),
                 p.gender().isEmpty() ? std::nullopt : std::optional(p.gender())});
            co_await ensuring;
        }
        auto visiting = PatientDatabaseService::updateLastVisit(p.patientId(), p.internalPatientId());
        co_await visiting;
    };
    d.clearDraft = [drafts = &s.drafts](std::optional<QString> owner) { return drafts->clearDraft(std::move(owner)); };
    d.audit = [](QString patientId, QString event) {
        database_detail::startLogged(
            AccessAuditService::instance().record(patientId, event, QStringLiteral("Prescription")),
            QStringLiteral("PrescriptionWorkspace.audit:"));
    };
    d.clock = &DatabaseLinks::now;
    return d;
}

} // namespace

DashboardPageFactory<DashboardPage::prescription> prescriptionPageFactory(AuthProvider *auth)
{
    QPointer<AuthProvider> signedIn(auth);
    auto services = std::make_shared<RxServices>();
    return [signedIn, services](const PrescriptionPageInputs &inputs, QWidget *parent) -> QWidget * {
        PrescriptionWorkspacePage::Deps deps;
        deps.drafts = &services->drafts;
        deps.save = saveDeps(*services, signedIn);
        deps.owner = services;
        return new PrescriptionWorkspacePage(std::move(deps), inputs, parent);
    };
}

} // namespace orvanta
