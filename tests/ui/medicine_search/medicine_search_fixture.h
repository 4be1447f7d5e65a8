#pragma once
// The medicine search dialog's whole graph over real stores, a small catalogue and the local
// test backend (custom medicine upload, managed AI, drug source): what the composition root
// builds, with the prescription being written as the host.

#include "providers/ai_job_provider.h"
#include "services/ai/gemini_medicine_service.h"
#include "services/api/http_client_factory.h"
#include "services/enrichment/drug_enrichment_orchestrator.h"
#include "services/medicine/custom_medicine_service.h"
#include "services/medicine/custom_medicine_sync_service.h"
#include "services/medicine/medicine_group_service.h"
#include "services/medicine/medicine_sync_fixture.h"
#include "services/medicine/medicine_usage_service.h"
#include "services/medicine_search/workspace_medicine_handlers.h"
#include "services/prescription/prescription_workspace_state.h"
#include "support/backend/fake_backend_drug_source.h"
#include "support/backend/fake_backend_managed_ai.h"
#include "support/medicine_catalogue_fixture.h"
#include "widgets/medicine_search/medicine_search_dialog_state.h"

#include <QNetworkAccessManager>

namespace orvanta::test {

class MedicineSearchFixture : public MedicineSyncFixture
{
protected:
    void SetUp() override
    {
        MedicineSyncFixture::SetUp();
        backend.install(registerFakeBackendDrugSource);
        backend.install(registerFakeBackendManagedAi);
        HttpClientFactory::configureHttpClient(&http);
        catalogue = std::make_unique<MedicineCatalogueFixture>(dir.file("catalogue"));
        catalogue->write(MedicineCatalogueFixture::smallRows());
        openNames = {"medicine_usage_user_7", "custom_medicines_user_7", "medicine_groups_user_7"};
        buildStores();
        jobs = std::make_unique<AiJobProvider>(prefs());
        ai = std::make_unique<GeminiMedicineService>(GeminiMedicineService::Deps{api, [] { return baseUrl(); }});
        enrichment = std::make_unique<DrugEnrichmentOrchestrator>(DrugEnrichmentOrchestrator::Deps{
            http, *catalogue->opener, *catalogue->catalogue,
            [this]() -> QString { return backend.origin() + "/drug-source"; }, std::chrono::seconds(5)});
    }

    void TearDown() override
    {
        if (dialog)
            EXPECT_TRUE(waitUntil([&] { return dialog->selection().pendingWork() == 0; }));
        dialog.reset();
        processEvents();
        MedicineSyncFixture::TearDown();
    }

    void buildStores()
    {
        usage = std::make_unique<MedicineUsageService>(MedicineUsageService::Deps{deps(), nullptr});
        custom = std::make_unique<CustomMedicineService>(deps());
        customSync = std::make_unique<CustomMedicineSyncService>(CustomMedicineSyncService::Deps{
            deps(), *custom, api, [] -> Preferences & { return prefs(); }, [] { return baseUrl(); }});
        groups = std::make_unique<MedicineGroupService>(
            MedicineGroupService::Deps{deps(), [] { return std::optional<QString>(); }});
    }

    void restartStores()
    {
        groups.reset();
        customSync.reset();
        custom.reset();
        usage.reset();
        reopenEngine();
        buildStores();
    }

    MedicineSearchDialogState::Deps dialogDeps()
    {
        MedicineSearchDialogState::Deps d{*catalogue->catalogue};
        d.custom = custom.get();
        d.customSync = customSync.get();
        d.usage = usage.get();
        d.groups = groups.get();
        d.enrichment = enrichment.get();
        d.prefs = &prefs();
        d.selection.usage = usage.get();
        d.selection.trayMode = true;
        WorkspaceMedicineHandlers::bind(d.selection, workspace);
        d.ai = {ai.get(), jobs.get(), {"Sore throat"}, {"Acute pharyngitis"}, {}, {}};
        d.debounceMs = 0;
        return d;
    }

    MedicineSearchDialogState &openDialog(MedicineSearchDialogState::Deps d)
    {
        dialog = std::make_unique<MedicineSearchDialogState>(std::move(d));
        run(dialog->open());
        return *dialog;
    }

    QStringList resultNames() const
    {
        QStringList out;
        for (const auto &r : dialog->searchResults())
            out << r.medicineName + "|" + r.dosageForm;
        return out;
    }

    QNetworkAccessManager http;
    std::unique_ptr<MedicineCatalogueFixture> catalogue;
    std::unique_ptr<MedicineUsageService> usage;
    std::unique_ptr<CustomMedicineService> custom;
    std::unique_ptr<CustomMedicineSyncService> customSync;
    std::unique_ptr<MedicineGroupService> groups;
    std::unique_ptr<AiJobProvider> jobs;
    std::unique_ptr<GeminiMedicineService> ai;
    std::unique_ptr<DrugEnrichmentOrchestrator> enrichment;
    PrescriptionWorkspaceState workspace{{.meaningfulContent = [](const QJsonObject &) { return true; }}};
    std::unique_ptr<MedicineSearchDialogState> dialog;
};

} // namespace orvanta::test
