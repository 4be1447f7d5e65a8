#include "app/prescription_page_wiring.h"

#include "app/composition.h"
#include "app/medicine_info_wiring.h"
#include "app/medicine_search_wiring.h"
#include "app/prescription_footer_wiring.h"
#include "providers/prescription_theme_provider.h"
#include "theme/app_tokens.h"
#include "widgets/prescription/layout/workspace_layout_context.h"
#include "models/auth/user_model.h"
#include "providers/active_prescription_provider.h"
#include "providers/ai_job_provider.h"
#include "providers/global_app_bar_controller.h"
#include "screens/prescription/prescription_workspace_page.h"
#include "services/audit/access_audit_service.h"
#include "services/auth/auth_provider.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/database/store_deps.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/patient/patient_service.h"
#include "services/prescription/appointment_patient_binder.h"
#include "services/prescription/patient_block_resolver.h"
#include "services/prescription/workspace_ai_credits.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_print_service.h"
#include "services/prescription/prescription_post_save_steps.h"
#include "services/prescription/prescription_type_service.h"
#include "services/prescription/prescription_version_service.h"
#include "services/print/prescription_layout_edit_bus.h"
#include "services/settings/small_settings_services.h"
#include "providers/prescription_ui_template_provider.h"
#include "providers/zoom_provider.h"
#include "services/sync/sync_service.h"
#include "services/medicine/medicine_memory.h"
#include "services/text/bangla_input_provider.h"
#include "services/text/phonetic_bangla_service.h"
#include "widgets/drug_reference/cdss_popup_dialog.h"
#include "widgets/medicine/medicine_list.h"
#include "widgets/medicine_search/multi_select_medicine_dialog.h"
#include "services/medicine_search/workspace_medicine_handlers.h"
#include "widgets/medicine/safety_strip_bar.h"
#include "services/clinical/history_line_formatter.h"
#include "services/prescription/prescription_ai_handoff.h"
#include "services/prescription/scribe_section_inserter.h"
#include "services/prescription/workspace_panel_state.h"
#include "widgets/clinical/sections/clinical_section_block.h"
#include "widgets/clinical/sections/clinical_sections_panel.h"
#include "widgets/clinical/sections/section_editor_dispatch.h"
#include "widgets/prescription/ai_surface_placeholders.h"
#include "widgets/prescription/inline_editor_launcher.h"
#include "widgets/prescription/layout/classic_workspace_card.h"
#include "widgets/prescription/layout/template2_card.h"
#include "widgets/prescription/plain_inline_section_editor.h"
#include "widgets/prescription/workspace_ai_job_openers.h"

#include <QGuiApplication>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QCoro::Task<void> savePatientIfOpen(PatientDatabaseService *patients, QJsonObject map)
{
    if (patients->isInitialized()) {
        auto saving = patients->savePatient(std::move(map));
        co_await saving;
    }
}

PatientBlockResolver patientBlockResolver(Composition &s)
{
    return PatientBlockResolver(
        {.findStored = [patients = &s.patients()](QString id) -> std::shared_ptr<const SavedPatient> {
             return patients->isInitialized() ? patients->getPatientById(id) : nullptr;
         },
         .fetchPatient = [api = &s.api()](QString id) { return api->getPatientByPatientId(id); },
         .savePatient
         = [patients = &s.patients()](QJsonObject map) { return savePatientIfOpen(patients, std::move(map)); }});
}

std::shared_ptr<AppointmentPatientBinder> appointmentPatients(Composition &s)
{
    return std::make_shared<AppointmentPatientBinder>(AppointmentPatientBinder::Deps{
        .createPatient
        = [reg = &s.patientRegister()](PatientService::CreateInput in) { return reg->createPatient(std::move(in)); },
        .readIds = [prefs = &s.preferences(), doctor = &s.doctor()](
                       QString key) { return DoctorScopedPrefs(*prefs, *doctor).getStringList(key); },
        .writeIds = [prefs = &s.preferences(), doctor = &s.doctor()](
                        QString key, QStringList ids) { DoctorScopedPrefs(*prefs, *doctor).setStringList(key, ids); },
        .savePatient
        = [patients = &s.patients()](QJsonObject map) { return savePatientIfOpen(patients, std::move(map)); },
        .startWaitLimit = {},
        .idsApplied =
            [resolver = patientBlockResolver(s)](QPointer<PrescriptionWorkspaceState> state) {
                database_detail::startLogged(resolver.resolveDisplayId(std::move(state)),
                                             QStringLiteral("PatientBlockResolver.resolve:"));
            }});
}

PrescriptionSaveService::Deps saveDeps(Composition &s, std::shared_ptr<AppointmentPatientBinder> binder)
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
    d.awaitAppointmentPatient
        = [binder](QPointer<PrescriptionWorkspaceState> state) { return binder->awaitPatientId(std::move(state)); };
    // The reminder scheduler, monitoring rules, follow-up suggestions and appointment completion
    // join here as their subsystems arrive; until then the steps find nothing to do.
    d.afterSave
        = std::make_shared<PrescriptionPostSaveSteps>(PrescriptionPostSaveSteps::Deps{.patients = &s.patients()});
    return d;
}

// The search over the list: as the page's, and it follows the list's name mode; closing it
// refreshes the list's safety strip.
void openSearchOver(Composition &s, PrescriptionWorkspaceState &state, MedicineList &list)
{
    QPointer<MedicineList> guard(&list);
    auto *dialog = openMedicineSearchDialog(s, state, &list, [&list, guard](MedicineSearchDialogState::Deps &d) {
        d.initialSearchType
            = list.showGenericName() ? QStringLiteral("Generic Name") : QStringLiteral("Brand Name");
        d.onSearchTypeChanged = [guard](const QString &type) {
            if (guard)
                guard->setShowGenericName(type == QLatin1String("Generic Name"));
        };
    });
    QObject::connect(dialog, &QDialog::finished, &list, [guard] {
        if (guard)
            guard->setSearchOverlayOpen(false);
    });
}

MedicineList::Deps medicineListDeps(Composition &s, PrescriptionWorkspaceState &state,
                                    const PrescriptionThemeProvider *theme)
{
    SafetyServices safety;
    safety.vaccineHistory = &s.vaccineHistory();
    return MedicineList::Deps{
        .state = state,
        .bangla = s.banglaInput(),
        .safety = safety,
        .markers = &s.clinicalListMarkers(),
        .look = {&s.sectionDisplay(), theme, &s.sectionStyles(), &s.sectionStyleBus()},
        .translation = &s.adviceTranslation(),
        .info = medicineInfoDeps(s),
        .editor = medicineEditorDeps(s),
        .openSearch = [&s, &state](MedicineList &list) { openSearchOver(s, state, list); },
        .openDecisionSupport =
            [catalogue = &s.medicines(), &state](MedicineList &list) {
                QPointer<MedicineList> guard(&list);
                auto *dialog = new CdssPopupDialog(*catalogue,
                                                   {.onAdd = [guard](const Medicine &m) {
                                                        if (guard)
                                                            guard->addFromDecisionSupport(m);
                                                    },
                                                    .addGenericName = list.showGenericName(),
                                                    .diagnoses = state.diagnosisNames()},
                                                   &list);
                dialog->open();
            }};
}

// The history's allergies: "allergy" entries, trimmed, without "No known ...".
QStringList historyAllergens(const PrescriptionWorkspaceState &state)
{
    QStringList out;
    for (const auto &item : state.clinicalData().historyData.value_or(ClinicalEntryList{})) {
        const bool allergy = item.value(QStringLiteral("forField")).toString() == QLatin1String("allergy")
            || item.value(QStringLiteral("type")).toString().toLower() == QLatin1String("allergy");
        const QString name = item.value(QStringLiteral("name")).toString().trimmed();
        if (allergy && !name.isEmpty() && !name.toLower().startsWith(QLatin1String("no known")))
            out.append(name);
    }
    return out;
}

// The workspace patient's stored record, by its internal id; null when there is none.
std::shared_ptr<const SavedPatient> storedPatientOf(Composition &s, const PrescriptionWorkspaceState &state)
{
    const QString internalId = state.patientInfo().internalPatientId().value_or(QString());
    if (internalId.isEmpty() || !s.patients().isInitialized())
        return nullptr;
    return s.patients().getPatientById(internalId);
}

// The alert chips above the medicine list; the list's safety context follows the patient and
// the clinical sections.
QWidget *medicineColumn(Composition &s, PrescriptionWorkspaceState &state, const PrescriptionThemeProvider *theme,
                        MedicineListParts parts, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new MedicineList(medicineListDeps(s, state, theme),
                                 {.showMedicines = parts.medicines,
                                  .showAdvice = parts.advice,
                                  .hideSectionHeader = !parts.header},
                                 column);
    layout->addWidget(new SafetyStripBar({state, list->strip(), nullptr}, column));
    layout->addWidget(list);
    auto follow = [list, &s, &state] {
        const QString internalId = state.patientInfo().internalPatientId().value_or(QString());
        std::shared_ptr<const SavedPatient> patient;
        if (!internalId.isEmpty() && s.patients().isInitialized())
            patient = s.patients().getPatientById(internalId);
        list->setSafetyContext(patient, historyAllergens(state), state.diagnosisNames(), state.savedPrescriptionUuid());
    };
    QObject::connect(&state, &PrescriptionWorkspaceState::patientChanged, list, follow);
    QObject::connect(&state, &PrescriptionWorkspaceState::clinicalDataChanged, list, follow);
    QObject::connect(&state, &PrescriptionWorkspaceState::recordIdentityChanged, list, follow);
    follow();
    return column;
}

// The layouts' settings, template choice, prescription type and doctor, read for the signed-in
// doctor when the page opens.
void layoutDeps(Composition &s, ZoomProvider *zoom, PrescriptionWorkspacePage::Deps &d)
{
    // One template holder and one layout-edit state per page; the page keeps them alive.
    auto uiTemplate = std::make_shared<PrescriptionUiTemplateProvider>(s.preferences(), s.doctor(), s.uiTemplate());
    auto layoutEdit = std::make_shared<PrescriptionLayoutEditBus>();
    d.uiTemplate = uiTemplate.get();
    d.layoutEdit = layoutEdit.get();
    d.owner = std::make_shared<std::pair<std::shared_ptr<PrescriptionUiTemplateProvider>,
                                         std::shared_ptr<PrescriptionLayoutEditBus>>>(uiTemplate, layoutEdit);
    d.zoom = zoom;
    d.settings = [prefs = &s.preferences(), doctor = &s.doctor()] {
        return PrescriptionWorkspaceSettings::load(DoctorScopedPrefs(*prefs, *doctor));
    };
    d.columnPercents = [prefs = &s.preferences(), doctor = &s.doctor()] {
        const DoctorScopedPrefs scoped(*prefs, *doctor);
        return std::pair{scoped.getInt(QStringLiteral("prescription_template2_clinical_column_percent")).value_or(40),
                         scoped.getInt(QStringLiteral("prescription_template3_clinical_column_percent")).value_or(45)};
    };
    d.isIndoor = [type = &s.prescriptionType()]() -> QCoro::Task<bool> {
        auto reading = type->getPrescriptionType();
        co_return co_await reading == PrescriptionType::indoor;
    };
    d.saveIndoor = [type = &s.prescriptionType()](bool indoor) -> QCoro::Task<void> {
        auto saving = type->savePrescriptionType(indoor ? PrescriptionType::indoor : PrescriptionType::outdoor);
        co_await saving;
        type->dropCache();
    };
    d.indoorSettings = [indoor = &s.indoorPrescriptionSettings()]() { return indoor->getSettings(); };
    d.doctor = [auth = &s.auth()]() -> std::shared_ptr<const UserModel> { return auth->user(); };
}

// The balance is asked when the page opens, every 30 s in the foreground and on each return
// there; it lives and stops with the page.
void keepAiCredits(Composition &s, GlobalAppBarController &appBar, QWidget &page)
{
    QPointer<GlobalAppBarController> bar(&appBar);
    auto *credits = new WorkspaceAiCredits({.ai = &s.managedAi(),
                                            .updateCredits =
                                                [bar](std::optional<int> balance) {
                                                    if (bar)
                                                        bar->updateCredits(balance);
                                                }},
                                           &page);
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, credits,
                     [credits](Qt::ApplicationState state) { credits->setForeground(state == Qt::ApplicationActive); });
    credits->start();
}

// Opens a section's editor in the page's layout as a tap on its header does; a section the
// classic card shows in its right column opens at that block.
void openSectionIn(PrescriptionWorkspacePage &page, const QString &key)
{
    if (auto *classic = qobject_cast<ClassicWorkspaceCard *>(page.layoutWidget())) {
        ClinicalSectionsPanel &panel = classic->panel();
        const QString section = key.section(QLatin1Char(':'), 0, 0).remove(QStringLiteral("Item"));
        if (panel.dispatch().isOpen(section))
            return; // a second open would close it, as a second tap on its header does
        if (panel.block(section)) {
            panel.openEditor(key);
            return;
        }
        for (auto *b : classic->findChildren<ClinicalSectionBlock *>())
            if (b->key() == section && b->isVisible()) {
                panel.dispatch().open(key, b->anchor());
                return;
            }
    } else if (auto *cards = qobject_cast<Template2Card *>(page.layoutWidget())) {
        cards->openSection(key);
    }
}

// The section editors of the page's layouts, from the inline host, sharing the page's panel
// state with its job openers.
void inlineEditorDeps(PrescriptionWorkspacePage::Deps &d, std::shared_ptr<WorkspacePanelState> panel)
{
    auto editors = std::make_shared<PlainInlineSectionEditors>();
    auto history = std::make_shared<HistoryLineFormatter>();
    d.makePickers = [panel, editors, history, settings = d.settings, patients = d.patients](
                        PrescriptionWorkspaceState &state) -> std::unique_ptr<ClinicalPickerLauncher> {
        const PrescriptionWorkspaceSettings s = settings ? settings() : PrescriptionWorkspaceSettings{};
        panel->setMedicinePlacement(s.medicinePanelRepositionEnabled,
                                    s.medicinePanelDefaultPlacement == 1 ? MedicinePanelPlacement::leftDock
                                                                         : MedicinePanelPlacement::center);
        return std::make_unique<InlineEditorLauncher>(
            InlineClinicalPopupHost::Deps{.state = state,
                                          .panel = *panel,
                                          .editors = *editors,
                                          .patients = patients,
                                          .history = history.get(),
                                          .comorbiditiesStandalone = s.comorbiditiesStandalone,
                                          .historyGroupSubheadings = s.historyGroupSubheadings});
    };
}

// The page's AI hand-off and its job openers, kept together for as long as the page holds them.
struct WorkspaceAiParts
{
    ScribeSectionInserter inserter{{}};
    AiSurfacePlaceholders surfaces;
    PrescriptionAiHandoff handoff;
    WorkspaceAiJobOpeners openers;

    WorkspaceAiParts(AiJobProvider &jobs, PrescriptionWorkspacePage &page, WorkspacePanelState &panel)
        : surfaces(&page),
          handoff({.state = page.state(),
                   .inserter = inserter,
                   .chat = &surfaces,
                   .aiTools = &surfaces,
                   .scribe = &surfaces}),
          openers({.jobs = jobs,
                   .handoff = handoff,
                   .panel = panel,
                   .medicineDocks = [] { return false; },
                   .showPanel =
                       [guard = QPointer(&page)](const QString &key) {
                           if (guard)
                               openSectionIn(*guard, key);
                       }})
    {}

    // The rail's AI entries: "aiTools", "scribe", "chat" (or "scrivet").
    void open(const QString &surface)
    {
        if (surface == QLatin1String("aiTools"))
            database_detail::startLogged(handoff.openAiTools(), QStringLiteral("PrescriptionWorkspace.aiTools:"));
        else if (surface == QLatin1String("scribe"))
            database_detail::startLogged(handoff.openScribe(), QStringLiteral("PrescriptionWorkspace.scribe:"));
        else if (surface == QLatin1String("chat") || surface == QLatin1String("scrivet"))
            database_detail::startLogged(handoff.openChat(), QStringLiteral("PrescriptionWorkspace.chat:"));
    }
};

} // namespace

DashboardPageFactory<DashboardPage::prescription> prescriptionPageFactory(Composition &services, ZoomProvider *zoom,
                                                                          const PlatformFacilityRegistry *facilities,
                                                                          const PrescriptionThemeProvider *theme,
                                                                          GlobalAppBarController *appBar)
{
    return [services = &services, zoom, facilities, theme, appBar](const PrescriptionPageInputs &inputs,
                                                                   QWidget *parent) -> QWidget * {
        PrescriptionWorkspacePage::Deps deps;
        deps.drafts = &services->drafts();
        auto appointmentPatient = appointmentPatients(*services);
        deps.save = saveDeps(*services, appointmentPatient);
        deps.activeRx = &services->activePrescription();
        deps.aiJobs = &services->aiJobs();
        deps.makeMedicineList = [services, theme](PrescriptionWorkspaceState &state, QWidget *listParent,
                                                  MedicineListParts parts) {
            return medicineColumn(*services, state, theme, parts, listParent);
        };
        deps.openDecisionSupport = [catalogue = &services->medicines()](PrescriptionWorkspaceState &state,
                                                                          QWidget *context, bool generic) {
            QPointer<PrescriptionWorkspaceState> target(&state);
            auto *dialog = new CdssPopupDialog(*catalogue,
                                               {.onAdd = [target](const Medicine &m) {
                                                    if (target)
                                                        target->addMedicine(m);
                                                },
                                                .addGenericName = generic,
                                                .diagnoses = state.diagnosisNames()},
                                               context);
            dialog->open();
        };
        layoutDeps(*services, zoom, deps);
        auto panel = std::make_shared<WorkspacePanelState>();
        inlineEditorDeps(deps, panel);
        // The page's AI parts exist from its first frame on; the rail reaches them through this.
        auto ai = std::make_shared<std::weak_ptr<WorkspaceAiParts>>();
        deps.makeJobOpeners = [jobs = &services->aiJobs(), panel, ai](PrescriptionWorkspacePage &page) {
            auto parts = std::make_shared<WorkspaceAiParts>(*jobs, page, *panel);
            parts->openers.registerOpeners();
            *ai = parts;
            return std::shared_ptr<void>(parts);
        };
        deps.openAiSurface = [ai](const QString &surface) {
            if (const auto parts = ai->lock())
                parts->open(surface);
        };
        // The document, tool and planner views join as their subsystems arrive; stand-ins until then.
        deps.tools.banglaTyping = [bangla = &services->banglaInput()] { return bangla->isBanglaMode(); };
        deps.tools.storedPatient = [services](const PrescriptionWorkspaceState &state) {
            return storedPatientOf(*services, state);
        };
        deps.makeFooter = [services, facilities, theme](PrescriptionWorkspacePage &page, QWidget *footerParent) {
            auto *area = makePrescriptionFooterArea(
                *services, facilities,
                {.state = page.state(),
                 .save = saveThrough(page),
                 .theme = theme ? theme->theme() : PrescriptionThemeProvider::preset(PrescriptionThemeMode::colorful),
                 .tokens = AppTokensX::tokens(footerParent),
                 .premium = false,
                 .notify =
                     [guard = QPointer(&page)](const PrescriptionSaveService::Message &m) {
                         if (guard)
                             guard->showMessage(m);
                     }},
                footerParent);
            QObject::connect(area, &PrescriptionFooterArea::setGenderRequested, &page,
                             &PrescriptionWorkspacePage::editPatient);
            QObject::connect(area, &PrescriptionFooterArea::setFollowUpRequested, &page, [guard = QPointer(&page)] {
                if (guard)
                    openSectionIn(*guard, QStringLiteral("followUp"));
            });
            return static_cast<QWidget *>(area);
        };
        deps.openMedicineSearch = [services](PrescriptionWorkspaceState &state, const MedicineSearchRequest &request) {
            // The two-column card's brand/generic toggle decides what the search looks for first.
            const bool generic = request.genericNames;
            openMedicineSearchDialog(*services, state, request.anchor ? request.anchor->window() : nullptr,
                                     [generic](MedicineSearchDialogState::Deps &d) {
                                         d.initialSearchType
                                             = generic ? QStringLiteral("Generic Name") : QStringLiteral("Brand Name");
                                     });
        };
        auto *page = new PrescriptionWorkspacePage(std::move(deps), inputs, parent);
        // An appointment's patient still without an id is created as the workspace opens, so a
        // save rarely has to wait for it.
        appointmentPatient->startFor(QPointer(&page->state()));
        // A patient opened by id is completed from the register and refreshed from the backend.
        database_detail::startLogged(patientBlockResolver(*services).resolveDisplayId(QPointer(&page->state())),
                                     QStringLiteral("PatientBlockResolver.resolve:"));
        if (appBar)
            keepAiCredits(*services, *appBar, *page);
        return page;
    };
}

} // namespace orvanta
