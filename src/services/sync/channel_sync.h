#pragma once
// The smaller channels of the full sync: appointments, prescription templates, medicine
// advice, the tab order, and the two kinds of record prepared for a backend endpoint that
// does not exist yet. Each turns every failure into a text of its result and never
// throws; conflicts are always 0. Event loop thread only.

#include "services/sync/sync_result.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class AdviceSync;
class ApiService;
class AppointmentDatabaseService;
class MedicineAdviceService;
class PrescriptionTemplateService;
class SyncBoxes;
class SyncScope;
class TabOrderService;

class ChannelSync
{
public:
    struct Deps
    {
        ApiService *api = nullptr;
        SyncBoxes *boxes = nullptr;
        PrescriptionTemplateService *templates = nullptr;
        AppointmentDatabaseService *appointments = nullptr;
        MedicineAdviceService *advice = nullptr;
        TabOrderService *tabOrder = nullptr;
        // False in offline mode or when the backend does not answer.
        std::function<QCoro::Task<bool>()> hasInternetConnection;
        // The signed-in doctor, whose prepared boxes are reported.
        std::function<std::optional<QString>()> doctorId;
        // Started after each error-free appointment run; may be empty.
        std::function<void()> appointmentSweep;
    };

    explicit ChannelSync(Deps deps);
    ~ChannelSync();

    // Local status changes up (PUT), then one page changed since the watermark down; the
    // watermark moves only after an error-free run. Offline: SyncResult::offline.
    QCoro::Task<SyncResult> syncAppointments();
    // Unsynced templates up (POST new, PUT known), server templates missing here down.
    QCoro::Task<SyncResult> syncTemplates();
    // Custom advice texts the backend has not confirmed up, its advice merged in (AdviceSync).
    QCoro::Task<SyncResult> syncMedicineAdvice();
    // Pending local tab order pushed (uploaded only when the backend took it), then pulled.
    QCoro::Task<SyncResult> syncTabOrder();
    // No backend endpoint yet: log what waits and answer an empty result.
    QCoro::Task<SyncResult> syncMealPlans();
    QCoro::Task<SyncResult> syncClinicalSummaries();

    // API_BASE_URL + "/api/" + API_VERSION.
    static QString versionedBaseUrl();

private:
    // Each adds its counts and texts to `result` and returns it.
    QCoro::Task<SyncResult> uploadAppointments(SyncScope scope, SyncResult result);
    QCoro::Task<SyncResult> downloadAppointments(SyncScope scope, SyncResult result);
    QCoro::Task<SyncResult> uploadTemplates(SyncScope scope, SyncResult result);
    QCoro::Task<SyncResult> downloadTemplates(SyncScope scope, SyncResult result);

    Deps _deps;
    std::unique_ptr<AdviceSync> _advice;
};

} // namespace orvanta
