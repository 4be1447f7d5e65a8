#pragma once
// A workspace page over real stores with the doctor's template choice, layout editing, a fake
// picker launcher and a settable clock, and a prescription with every section filled.

#include "../clinical/clinical_sections_fixture.h"

#include "providers/doctor_info_display_provider.h"
#include "providers/prescription_ui_template_provider.h"
#include "screens/prescription/prescription_workspace_page.h"
#include "services/config/preferences.h"
#include "services/database/store_fixture.h"
#include "services/prescription/draft_service.h"
#include "services/print/prescription_layout_edit_bus.h"
#include "widgets/prescription/layout/workspace_catalog.h"
#include "widgets/prescription/layout/workspace_layout_context.h"

#include <QApplication>

namespace orvanta::test {

inline Medicine medicineLine(int i)
{
    Medicine m;
    m.id = QStringLiteral("m%1").arg(i);
    m.type = i % 3 == 0 ? QStringLiteral("Cap.") : QStringLiteral("Tab.");
    m.name = QStringLiteral("Medicine %1 500 mg").arg(i + 1);
    m.genericName = QStringLiteral("Generic %1").arg(i + 1);
    m.dosage = QStringLiteral("1+0+1");
    m.duration = QStringLiteral("7 days");
    return m;
}

// Every section of the prescription filled, with `medicines` medicine lines.
inline void fillPrescription(PrescriptionWorkspaceState &state, int medicines)
{
    state.setPatientInfo(
        PrescriptionPatientInfo("Rahima Khatun", "34 Y", "Female", "2026-03-14", "P0012",
                                PrescriptionPatientInfo::OptionalFields{.phone = QStringLiteral("01711000000")}));
    ClinicalData d;
    d.chiefComplaintData = ClinicalEntryList{{{"name", "Fever"}}, {{"name", "Dry cough"}}, {{"name", "Headache"}}};
    d.chiefComplaint = "• Fever\n• Dry cough\n• Headache";
    d.systemicEnquiryData = ClinicalEntryList{{{"name", "No chest pain"}}, {{"name", "No haemoptysis"}, {"note", "2 wk"}}};
    d.systemicEnquiry = "• No chest pain\n• No haemoptysis (2 wk)";
    d.historyData = ClinicalEntryList{{{"name", "Hypertension"}, {"forField", "general"}, {"duration", "5 years"}},
                                      {{"name", "Appendicectomy"}, {"forField", "surgical"}, {"note", "2015"}}};
    d.history = "• Hypertension\n• Appendicectomy (2015)";
    d.comorbidities = "Hypertension";
    d.examination = "General Examination:\n• Pulse 88/min; BP 130/85 mmHg\nRespiratory System:\n• Scattered wheeze";
    d.diagnosisData = QList<DiagnosisEntry>{{{"name", "Acute bronchitis"}, {"timeValue", "5"}, {"timeUnit", "Days"}},
                                            {{"name", "Essential hypertension"}, {"note", "controlled"}}};
    d.diagnosis = "• Acute bronchitis - 5 Days\n• Essential hypertension (controlled)";
    d.investigationData = ClinicalEntryList{{{"name", "CBC"}, {"note", "fasting"}}, {{"name", "X-ray chest PA view"}}};
    d.investigation = "• CBC (fasting)\n• X-ray chest PA view";
    d.pastReportData = ClinicalEntryList{{{"name", "S. creatinine"}, {"value", "1.1 mg/dL"}}};
    d.plan = "• Bronchoscopy if no improvement\n• Review after 7 days";
    d.otNotes = "• Wound clean";
    d.treatmentPlan = "• Steam inhalation\n• Plenty of fluids";
    d.riskFactor = "• Smoking (10 pack-years)\n• Sedentary lifestyle";
    d.notes = "Bring previous reports;;Fasting sample at 8 am";
    state.setClinicalData(d);
    QList<Medicine> lines;
    for (int i = 0; i < medicines; ++i)
        lines.append(medicineLine(i));
    state.setMedicines(lines);
    state.setAdvice({"Drink plenty of water", "Avoid cold drinks", "Take rest"});
    state.setFollowUpItems({"CBC after 7 days", "Chest X-ray"});
    state.setReferralSelections({ReferralSelection("doctor", "Dr. Karim, Pulmonology")});
    state.setDiscount(true, QString("10"));
}

class WorkspaceLayoutsFixture : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
        uiTemplate = std::make_unique<PrescriptionUiTemplateProvider>(Preferences::instance(), doctor, preloaded);
    }
    void TearDown() override
    {
        windows.clear();
        uiTemplate.reset();
        StoreFixture::TearDown();
    }

    DraftService drafts{DraftService::Deps{
        .box
        = {.opened = [](const QString &) { return DoctorBox<QString>::BoxPtr(); },
           .open = [](QString) -> QCoro::Task<DoctorBox<QString>::BoxPtr> { co_return DoctorBox<QString>::BoxPtr(); }},
        .doctorId = [] { return std::optional<QString>(); },
        .followUpPhraseToApply = [] { return std::optional<QString>(); }}};
    PreloadedUiTemplate preloaded;
    std::unique_ptr<PrescriptionUiTemplateProvider> uiTemplate;
    PrescriptionLayoutEditBus layoutEdit;
    FakePickers pickers;
    qint64 clockMs = 1'000'000;
    QList<bool> unsavedReports;
    QList<bool> storedTypes;
    bool indoorStored = false;
    std::vector<std::unique_ptr<QWidget>> windows;
    DoctorInfoDisplayProvider *doctorInfo = nullptr;
    QList<MedicineSearchRequest> searches;
    QList<bool> decisionSupport; // the generic-name flag of each opening
    // The doctor's settings: the built-in orders, with every section shown.
    PrescriptionWorkspaceSettings settings = [] {
        PrescriptionWorkspaceSettings s;
        s.leftSectionOrder = workspace_catalog::defaultLeftOrder();
        s.rightSectionOrder = workspace_catalog::defaultRightOrder();
        s.comorbiditiesStandalone = true;
        return s;
    }();

    PrescriptionWorkspacePage *open(QSize size = {1600, 1000})
    {
        PrescriptionWorkspacePage::Deps deps;
        deps.drafts = &drafts;
        deps.save.prescriptions = &prescriptions();
        deps.save.keepVersion = [](QString, QJsonObject, QString) -> QCoro::Task<void> { co_return; };
        deps.save.clock = [this] { return now; };
        deps.pickers = &pickers;
        deps.settings = [this] { return settings; };
        deps.doctorInfo = doctorInfo;
        deps.openDecisionSupport = [this](PrescriptionWorkspaceState &, QWidget *, bool generic) {
            decisionSupport.append(generic);
        };
        deps.openMedicineSearch = [this](PrescriptionWorkspaceState &, const MedicineSearchRequest &r) {
            searches.append(r);
        };
        deps.uiTemplate = uiTemplate.get();
        deps.layoutEdit = &layoutEdit;
        deps.nowMs = [this] { return clockMs; };
        deps.assets = sourcePath(QStringLiteral("assets"));
        deps.isIndoor = [this]() -> QCoro::Task<bool> { co_return indoorStored; };
        deps.saveIndoor = [this](bool indoor) -> QCoro::Task<void> {
            storedTypes.append(indoor);
            indoorStored = indoor;
            co_return;
        };
        deps.signature = [] { return std::pair{QStringLiteral("Dr. Anisur Rahman"), QStringLiteral("MBBS, FCPS")}; };
        PrescriptionPageInputs in;
        in.patientId = "P0012";
        in.patientName = "Rahima Khatun";
        in.patientAge = "34 Y";
        in.patientGender = "Female";
        in.onUnsavedWorkChanged = [this](bool v) { unsavedReports.append(v); };
        windows.push_back(std::make_unique<QWidget>());
        QWidget *window = windows.back().get();
        auto *page = new PrescriptionWorkspacePage(std::move(deps), in, window);
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        window->resize(size);
        window->show();
        QCoreApplication::processEvents();
        return page;
    }

    void switchTo(PrescriptionUiTemplateId id)
    {
        uiTemplate->setTemplate(id);
        QCoreApplication::processEvents();
    }
};

} // namespace orvanta::test
