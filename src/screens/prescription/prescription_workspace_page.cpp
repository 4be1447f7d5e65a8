#include "screens/prescription/prescription_workspace_page.h"

#include "models/auth/user_model.h"
#include "models/prescription/saved_prescription.h"
#include "providers/active_prescription_provider.h"
#include "providers/ai_job_provider.h"
#include "providers/doctor_info_display_provider.h"
#include "providers/prescription_ui_template_provider.h"
#include "providers/zoom_provider.h"
#include "screens/dashboard/dashboard_toast.h"
#include "screens/prescription/indoor_prescription_form.h"
#include "screens/prescription/patient_entry_dialog.h"
#include "screens/prescription/prescription_workspace_questions.h"
#include "services/database/store_deps.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_draft_keeper.h"
#include "services/prescription/prescription_workspace_state.h"
#include "widgets/clinical/sections/clinical_picker_launcher.h"
#include "widgets/prescription/doctor_info_display.h"
#include "widgets/prescription/patient_header_row.h"
#include "widgets/prescription/layout/classic_workspace_card.h"
#include "widgets/prescription/layout/plain_advice_editor.h"
#include "widgets/prescription/layout/plain_medicine_list.h"
#include "widgets/prescription/layout/prescription_advanced_rail.h"
#include "widgets/prescription/layout/template2_card.h"
#include "widgets/prescription/layout/workspace_catalog.h"
#include "widgets/prescription/layout/workspace_geometry.h"
#include "widgets/prescription/layout/workspace_layout_context.h"
#include "widgets/prescription/unsaved_prescription_dialog.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

namespace {

// A job opener of one page: a type of its own so that the page can tell its openers from
// another workspace's when it withdraws them.
struct PageJobOpener
{
    QPointer<PrescriptionWorkspacePage> page;
    QString surface;
    std::function<void(const QString &)> open;

    void operator()() const
    {
        if (page && open)
            open(surface);
    }
};

struct PagePanelOpener
{
    QPointer<PrescriptionWorkspacePage> page;
    QPointer<AiJobProvider> jobs;

    void operator()(const QString &key) const
    {
        if (page && jobs)
            jobs->acknowledge(key);
    }
};

template<typename Opener, typename Fn> void withdraw(Fn &slot, const QWidget *page)
{
    if (const Opener *mine = slot.template target<Opener>(); mine && mine->page == page)
        slot = {};
}

// Without a picker launcher no floating editor opens; the section's tap still reports back.
struct NoPickers : ClinicalPickerLauncher
{
    QPointer<ClinicalPopup> open(PickerCall call) override
    {
        if (call.onDismissed)
            QTimer::singleShot(0, [done = call.onDismissed] { done(); });
        return {};
    }
};

PrescriptionWorkspaceSettings defaultSettings()
{
    PrescriptionWorkspaceSettings s;
    s.leftSectionOrder = workspace_catalog::defaultLeftOrder();
    s.rightSectionOrder = workspace_catalog::defaultRightOrder();
    for (auto it = workspace_catalog::defaultVisibility().begin(); it != workspace_catalog::defaultVisibility().end();
         ++it)
        s.screenVisibility.insert(it.key(), it.value());
    return s;
}

} // namespace

PrescriptionWorkspacePage::PrescriptionWorkspacePage(Deps deps, PrescriptionPageInputs inputs, QWidget *parent)
    : QWidget(parent), _deps(std::move(deps)), _inputs(std::move(inputs))
{
    Q_ASSERT_X(_deps.drafts, "PrescriptionWorkspacePage", "drafts are kept for every workspace");
    setObjectName(QStringLiteral("prescriptionWorkspacePage"));
    _makeModel();
    _loadInputs();
    // What the workspace opened with is not unsaved work; the first edit is.
    _state->markSaved();
    _makeContext();
    _makeTools();
    _build();
    _connectState();
    _redrawNotices();
    _start();
}

// The state, its save service and its draft keeper, with the page's questions where the
// owner left them empty.
void PrescriptionWorkspacePage::_makeModel()
{
    DraftService *drafts = _deps.drafts;
    ActivePrescriptionProvider *activeRx = _deps.activeRx;
    _state = new PrescriptionWorkspaceState(
        PrescriptionWorkspaceState::Deps{
            .meaningfulContent = [drafts](const QJsonObject &d) { return drafts->hasMeaningfulContent(d); },
            .mirror =
                [activeRx](const PrescriptionWorkspaceState &s) {
                    if (!activeRx)
                        return;
                    activeRx->mirrorFromScreen(
                        {.patientInfo = std::make_shared<PrescriptionPatientInfo>(s.patientInfo()),
                         .clinicalData = std::make_shared<ClinicalData>(s.clinicalData()),
                         .medicines = s.drugLines(),
                         .adviceList = s.adviceLines(),
                         .followUpItems = s.followUpItems(),
                         .followUpDate = s.followUpDate() ? std::optional(s.followUpDate()->date()) : std::nullopt,
                         .referralText = s.referralText()});
                }},
        this);

    QPointer<PrescriptionWorkspacePage> self(this);
    PrescriptionSaveService::Deps save = _deps.save;
    if (!save.askSameDay)
        save.askSameDay = [self](PrescriptionSaveService::SameDayConflict c) {
            return workspace_questions::askSameDay(self, std::move(c));
        };
    if (!save.confirmCritical)
        save.confirmCritical
            = [self](CriticalFindings f) { return workspace_questions::confirmCritical(self, std::move(f)); };
    save.notify = [self](PrescriptionSaveService::Message m) {
        if (self)
            self->showMessage(m);
    };
    _saver = std::make_shared<PrescriptionSaveService>(std::move(save));
    _keeper = new PrescriptionDraftKeeper(
        PrescriptionDraftKeeper::Deps{.drafts = drafts,
                                      .offerRestore =
                                          [self](PrescriptionDraftKeeper::Offer o) {
                                              return workspace_questions::offerRestore(self, std::move(o));
                                          },
                                      .interval = _deps.autosave},
        _state);
}

// After the first frame: the job openers, the stored prescription type, and the draft offer of
// a new prescription.
void PrescriptionWorkspacePage::_start()
{
    _keeper->startAutosave();
    QTimer::singleShot(0, this, &PrescriptionWorkspacePage::_registerJobOpeners);
    if (_deps.isIndoor) {
        database_detail::startLogged(
            [](QPointer<PrescriptionWorkspacePage> page, std::function<QCoro::Task<bool>()> read) -> QCoro::Task<void> {
                auto reading = read();
                const bool indoor = co_await reading;
                if (page)
                    page->showIndoor(indoor);
            }(QPointer(this), _deps.isIndoor),
            QStringLiteral("PrescriptionWorkspacePage.type:"));
    }
    // A follow-up or a continued prescription never offers a draft.
    if (!_inputs.savedPrescription) {
        QTimer::singleShot(0, this, [this] {
            database_detail::startLogged(
                [](QPointer<PrescriptionDraftKeeper> keeper) -> QCoro::Task<void> {
                    if (!keeper)
                        co_return;
                    auto checking = keeper->checkForDraft();
                    co_await checking;
                }(QPointer(_keeper)),
                QStringLiteral("PrescriptionWorkspacePage.draft:"));
        });
    }
}

PrescriptionWorkspacePage::~PrescriptionWorkspacePage()
{
    // The layout goes first: it reads the state, the context and the launcher, which as the
    // page's first child and its members would otherwise go before it.
    delete _layout.data();
    _jobOpeners.reset();
    _withdrawJobOpeners();
    if (_deps.activeRx)
        _deps.activeRx->clear();
}

void PrescriptionWorkspacePage::_registerJobOpeners()
{
    AiJobProvider *jobs = _deps.aiJobs;
    if (!jobs)
        return;
    if (_deps.makeJobOpeners) {
        _jobOpeners = _deps.makeJobOpeners(*this);
        return;
    }
    const QPointer<PrescriptionWorkspacePage> self(this);
    jobs->openAiToolsDialog = PageJobOpener{self, QStringLiteral("aiTools"), _deps.openAiSurface};
    jobs->openChatFromJob = PageJobOpener{self, QStringLiteral("chat"), _deps.openAiSurface};
    jobs->openScribeFromJob = PageJobOpener{self, QStringLiteral("scribe"), _deps.openAiSurface};
    jobs->openPanelFromJob = PagePanelOpener{self, jobs};
}

// Only this page's openers go: a newer workspace's stay in place.
void PrescriptionWorkspacePage::_withdrawJobOpeners()
{
    AiJobProvider *jobs = _deps.aiJobs;
    if (!jobs)
        return;
    withdraw<PageJobOpener>(jobs->openAiToolsDialog, this);
    withdraw<PageJobOpener>(jobs->openChatFromJob, this);
    withdraw<PageJobOpener>(jobs->openScribeFromJob, this);
    withdraw<PagePanelOpener>(jobs->openPanelFromJob, this);
}

// What every layout is handed: the state, the settings, the editors and the host slots.
void PrescriptionWorkspacePage::_makeContext()
{
    _context = std::make_unique<WorkspaceLayoutContext>();
    WorkspaceLayoutContext &c = *_context;
    c.state = _state;
    c.settings = _deps.settings ? _deps.settings() : defaultSettings();
    if (c.settings.leftSectionOrder.isEmpty() && c.settings.rightSectionOrder.isEmpty()) {
        c.settings.leftSectionOrder = workspace_catalog::defaultLeftOrder();
        c.settings.rightSectionOrder = workspace_catalog::defaultRightOrder();
    }
    if (_deps.columnPercents)
        std::tie(c.template2Percent, c.template3Percent) = _deps.columnPercents();
    if (!_deps.pickers)
        _noPickers = _deps.makePickers ? _deps.makePickers(*_state) : std::make_unique<NoPickers>();
    c.pickers = _deps.pickers ? _deps.pickers : _noPickers.get();
    c.patients = _deps.patients;
    c.layoutEdit = _deps.layoutEdit;
    c.assets = _deps.assets;
    c.nowMs = _deps.nowMs;
    PrescriptionWorkspaceState *state = _state;
    QPointer<PrescriptionWorkspacePage> self(this);
    c.makeMedicineList = [self, state](QWidget *parent, MedicineListParts parts) -> QWidget * {
        if (self && self->_deps.makeMedicineList)
            return self->_deps.makeMedicineList(*state, parent, parts);
        return new PlainMedicineList(*state, parent);
    };
    c.openMedicineSearch = [self, state](const MedicineSearchRequest &request) {
        if (self && self->_deps.openMedicineSearch)
            self->_deps.openMedicineSearch(*state, request);
    };
    if (_deps.openDecisionSupport)
        c.openDecisionSupport = [self, state](QWidget *context, bool generic) {
            if (self)
                self->_deps.openDecisionSupport(*state, context, generic);
        };
    c.openAdviceEditor = [self, state](QWidget *anchor) {
        if (!self)
            return;
        auto *dialog = new QDialog(anchor ? anchor->window() : self.data());
        dialog->setObjectName(QStringLiteral("rxAdviceDialog"));
        dialog->setWindowTitle(QStringLiteral("Advice"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto *v = new QVBoxLayout(dialog);
        v->addWidget(new PlainAdviceEditor(*state, dialog));
        dialog->resize(480, 320);
        dialog->open();
    };
    c.editPatient = [self, state] {
        if (!self)
            return;
        if (self->_deps.editPatient) {
            self->_deps.editPatient(*state, self);
            return;
        }
        PatientEntryDialog::open(
            state->patientInfo(),
            [self](PrescriptionPatientInfo edited) {
                if (!self || edited == self->_state->patientInfo())
                    return;
                // A changed identity must be confirmed again before the next save.
                self->_state->setIdentityConfirmed(false);
                self->_state->setPatientInfo(edited);
            },
            self);
    };
    c.showPatientDetails = c.editPatient;
    c.showMessage = [self](const QString &text) {
        if (self)
            self->showMessage({text, QStringLiteral("#1E293B"), 2000});
    };
    c.signature = [self]() -> std::pair<QString, QString> {
        if (!self)
            return {};
        if (self->_deps.signature)
            return self->_deps.signature();
        const auto user = self->_deps.doctor ? self->_deps.doctor() : nullptr;
        if (!user)
            return {QStringLiteral("Doctor"), QString()};
        const QString name = user->name.trimmed().isEmpty() ? QStringLiteral("Doctor") : user->name.trimmed();
        QStringList sub;
        for (const auto &part : {user->qualification, user->specialization})
            if (part && !part->trimmed().isEmpty())
                sub.append(part->trimmed());
        return {name, user->bio.value_or(sub.join(QStringLiteral(", ")))};
    };
}

void PrescriptionWorkspacePage::_makeTools()
{
    QPointer<PrescriptionWorkspacePage> self(this);
    _tools = std::make_unique<WorkspaceToolLauncher>(WorkspaceToolLauncher::Deps{
        .state = *_state,
        .host = this,
        .doctor = _deps.doctor,
        .notify = [self](const QString &text, const QString &colour, int ms) {
            if (self)
                self->showMessage({text, colour, ms});
        },
        .sources = _deps.tools});
}

void PrescriptionWorkspacePage::_build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const PrescriptionWorkspaceSettings &s = _context->settings;
    if (s.showDividers) {
        auto *rule = new QWidget(this);
        rule->setObjectName(QStringLiteral("rxDivider"));
        rule->setAttribute(Qt::WA_StyledBackground);
        rule->setFixedHeight(std::max(1, int(s.dividerThickness)));
        rule->setStyleSheet(QStringLiteral("background:%1;").arg(QColor::fromRgba(s.dividerColor).name()));
        outer->addWidget(rule);
    }
    _doctorHeader = new DoctorInfoDisplay(this);
    _doctorHeader->setUser(_deps.doctor ? _deps.doctor() : nullptr);
    outer->addWidget(_doctorHeader);
    _upperPatientBar = new PatientHeaderRow(PatientHeaderRow::Style::upperSection, _context->editPatient,
                                            _context->showPatientDetails, this);
    outer->addWidget(_upperPatientBar);
    connect(_state, &PrescriptionWorkspaceState::patientChanged, this, [this] {
        _upperPatientBar->setPatient(_state->patientInfo(), QDateTime::currentDateTime());
    });
    _upperPatientBar->setPatient(_state->patientInfo(), QDateTime::currentDateTime());
    if (_deps.doctorInfo)
        connect(_deps.doctorInfo, &DoctorInfoDisplayProvider::changed, this, &PrescriptionWorkspacePage::_placeHeaders);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(4, 2, 4, 2);
    outer->addLayout(row, 1);
    _body = new QVBoxLayout;
    _body->setContentsMargins(0, 0, 0, 0);
    row->addLayout(_body, 1);
    QPointer<PrescriptionWorkspacePage> self(this);
    const auto openTool = [self](const QString &tool) {
        if (!self || self->_tools->open(tool))
            return;
        if (self->_deps.openTool) {
            self->_deps.openTool(tool);
        } else if ((tool == QLatin1String("aiTools") || tool == QLatin1String("scribe")) && self->_deps.openAiSurface) {
            self->_deps.openAiSurface(tool);
        }
    };
    row->addWidget(new PrescriptionAdvancedRail(
        PrescriptionAdvancedRail::primaryItems(openTool, _deps.showHandout, _deps.showMedicalCertificate), {}, this));

    if (_deps.makeFooter) {
        if (QWidget *footer = _deps.makeFooter(*this, this)) {
            outer->addWidget(footer);
            _context->footer = footer;
        }
    } else {
        _buildFooter(outer);
    }
    _buildShortcuts();
    if (_deps.uiTemplate)
        connect(_deps.uiTemplate, &PrescriptionUiTemplateProvider::changed, this, [this] { _showLayout(); });
    _showLayout();
}

void PrescriptionWorkspacePage::_buildShortcuts()
{
    ZoomProvider *zoom = _deps.zoom;
    if (!zoom)
        return;
    const QList<std::pair<QKeySequence, void (ZoomProvider::*)()>> keys{
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), &ZoomProvider::zoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), &ZoomProvider::zoomOut},
        {QKeySequence(Qt::CTRL | Qt::Key_0), &ZoomProvider::resetZoom}};
    for (const auto &[sequence, action] : keys) {
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        shortcut->setAutoRepeat(true);
        connect(shortcut, &QShortcut::activated, zoom, action);
    }
    setFocusPolicy(Qt::StrongFocus);
}

// The card of the doctor's template, or the indoor form. The old layout goes as a whole:
// none holds any of the prescription, so nothing is lost.
void PrescriptionWorkspacePage::_showLayout()
{
    const PrescriptionUiTemplateId id
        = _deps.uiTemplate ? _deps.uiTemplate->templateId() : PrescriptionUiTemplateId::template1;
    const bool same = _layout && _shownTemplate == id
        && (_indoor == (qobject_cast<IndoorPrescriptionForm *>(_layout.data()) != nullptr));
    if (same)
        return;
    if (_layout) {
        _layout->hide();
        _layout->deleteLater();
    }
    _shownTemplate = id;
    QWidget *layout = nullptr;
    if (_indoor) {
        IndoorPrescriptionForm::Deps d;
        d.loadSettings = _deps.indoorSettings;
        QPointer<PrescriptionWorkspacePage> self(this);
        d.saveType = [self](bool indoor) -> QCoro::Task<void> {
            if (self && self->_deps.saveIndoor) {
                auto saving = self->_deps.saveIndoor(indoor);
                co_await saving;
            }
        };
        d.confirmDiscard = [self]() -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            auto asking = workspace_questions::confirmDiscardIndoor(self);
            co_return co_await asking;
        };
        d.onTypeChanged = [self] {
            if (self)
                self->showIndoor(false);
        };
        auto *form = new IndoorPrescriptionForm(std::move(d), this);
        connect(form, &IndoorPrescriptionForm::contentChanged, this, [this](bool has) {
            _indoorHasContent = has;
            _reportUnsaved();
        });
        layout = form;
    } else if (id == PrescriptionUiTemplateId::template1) {
        layout = new ClassicWorkspaceCard(*_context, this);
    } else {
        layout = new Template2Card(*_context, id == PrescriptionUiTemplateId::template3, this);
    }
    _layout = layout;
    _body->addWidget(layout, 1);
    _placeHeaders();
}

// The doctor's header above the card when he wants it there; the patient bar above the card
// instead of inside it when the header sits in the top bar and he moved the bar up.
void PrescriptionWorkspacePage::_placeHeaders()
{
    const DoctorInfoDisplayProvider *info = _deps.doctorInfo;
    const bool doctorAtTop
        = !info || (info->showDoctorInfo() && info->placement() == DoctorInfoPlacement::prescriptionTop);
    const bool barUp = info && info->isPatientBarInUpperSection() && !_indoor;
    _doctorHeader->setVisible(doctorAtTop);
    _upperPatientBar->setVisible(barUp);
    if (auto *classic = qobject_cast<ClassicWorkspaceCard *>(_layout.data()))
        classic->setPatientRowVisible(!barUp);
}

void PrescriptionWorkspacePage::showIndoor(bool indoor)
{
    if (_indoor == indoor && _layout)
        return;
    _indoor = indoor;
    _indoorHasContent = false;
    // The indoor form is saved nowhere: the outdoor prescription's Save does not apply to it.
    if (_saveButton)
        _saveButton->setVisible(!indoor);
    _reportUnsaved();
    _showLayout();
}

IndoorPrescriptionForm *PrescriptionWorkspacePage::indoorForm() const
{
    return qobject_cast<IndoorPrescriptionForm *>(_layout.data());
}

void PrescriptionWorkspacePage::_reportUnsaved()
{
    if (_inputs.onUnsavedWorkChanged)
        _inputs.onUnsavedWorkChanged(_indoorHasContent || (_state->hasUnsavedWork() && _state->hasMeaningfulWork()));
}

void PrescriptionWorkspacePage::_buildFooter(QVBoxLayout *outer)
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("rxFooter"));
    auto *footer = new QHBoxLayout(strip);
    footer->setContentsMargins(12, 6, 12, 6);
    _genderChip = new QLabel(QStringLiteral("Sex not recorded"), strip);
    _genderChip->setObjectName(QStringLiteral("rxGenderMissingChip"));
    _genderChip->setStyleSheet(
        QStringLiteral("color: #B45309; background: #FEF3C7; border-radius: 6px; padding: 4px 8px;"));
    _safetyNotice = new QLabel(strip);
    _safetyNotice->setObjectName(QStringLiteral("rxSafetyNotice"));
    _safetyNotice->setStyleSheet(
        QStringLiteral("color: #B91C1C; background: #FEE2E2; border-radius: 6px; padding: 4px 8px;"));
    _status = new QLabel(strip);
    _status->setObjectName(QStringLiteral("rxSaveStatus"));
    _saveButton = new QPushButton(QStringLiteral("Save"), strip);
    _saveButton->setObjectName(QStringLiteral("rxSaveButton"));
    footer->addWidget(_genderChip);
    footer->addWidget(_safetyNotice);
    footer->addWidget(_status, 1);
    footer->addWidget(_saveButton);
    outer->addWidget(strip);
    _context->footer = strip;
    connect(_saveButton, &QPushButton::clicked, this, [this] {
        database_detail::startLogged(
            [](QPointer<PrescriptionWorkspacePage> page) -> QCoro::Task<void> {
                if (!page)
                    co_return;
                auto saving = page->save(false);
                co_await saving;
            }(QPointer(this)),
            QStringLiteral("PrescriptionWorkspacePage.save:"));
    });
}

void PrescriptionWorkspacePage::_loadInputs()
{
    PrescriptionPatientInfo::OptionalFields opt;
    opt.phone = _inputs.patientPhone;
    opt.bloodGroup = _inputs.patientBloodGroup;
    opt.address = _inputs.patientAddress;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    _state->setPatientInfo(PrescriptionPatientInfo(_inputs.patientName, _inputs.patientAge, _inputs.patientGender,
                                                   today, _inputs.patientId, opt));
    if (const auto &record = _inputs.savedPrescription) {
        // Continuing today's stored prescription owns it; a follow-up only seeds a new one.
        const bool own = !_inputs.sourcePrescriptionId && !record->id.isEmpty()
            && record->createdAt.toLocalTime().date() == QDate::currentDate();
        _state->loadFromRecord(*record, own);
    }
    if (_inputs.sourceAppointment)
        _state->setBoundAppointment(std::make_shared<const Appointment>(*_inputs.sourceAppointment));
}

void PrescriptionWorkspacePage::_connectState()
{
    connect(_state, &PrescriptionWorkspaceState::patientChanged, this, &PrescriptionWorkspacePage::_redrawNotices);
    connect(_state, &PrescriptionWorkspaceState::safetyNoticeChanged, this, &PrescriptionWorkspacePage::_redrawNotices);
    connect(_state, &PrescriptionWorkspaceState::savingChanged, this, [this](bool saving) {
        if (!_saveButton)
            return;
        _saveButton->setEnabled(!saving);
        _saveButton->setText(saving ? QStringLiteral("Saving...") : QStringLiteral("Save"));
    });
    connect(_state, &PrescriptionWorkspaceState::unsavedWorkChanged, this, [this](bool unsaved) {
        if (_inputs.onUnsavedWorkChanged)
            _inputs.onUnsavedWorkChanged(unsaved || _indoorHasContent);
    });
    // The main window counts every edit as unsaved work, as the clinical editors report it.
    connect(_state, &PrescriptionWorkspaceState::edited, this, [this] {
        if (_inputs.onUnsavedWorkChanged && _state->hasUnsavedWork())
            _inputs.onUnsavedWorkChanged(true);
    });
}

void PrescriptionWorkspacePage::_redrawNotices()
{
    if (!_genderChip)
        return;
    _genderChip->setVisible(_state->isPatientGenderMissing());
    const auto &notice = _state->safetyNotice();
    _safetyNotice->setText(notice.value_or(QString()));
    _safetyNotice->setVisible(notice.has_value());
}

void PrescriptionWorkspacePage::showMessage(const PrescriptionSaveService::Message &message)
{
    if (_status)
        _status->setText(message.text);
    if (_deps.toast) {
        _deps.toast(message.text, message.colour, message.durationMs);
    } else if (!_status) {
        // Without the main window's toast and the plain footer's status line the message would
        // reach nobody: a refused document would simply not open.
        if (!_ownToast)
            _ownToast = new DashboardToast(this);
        _ownToast->showMessage(message.text, QColor(message.colour), QStringLiteral("info"), message.durationMs);
    }
}

bool PrescriptionWorkspacePage::hasMeaningfulWork() const { return _state->hasMeaningfulWork(); }

QCoro::Task<PrescriptionSaveService::Outcome> PrescriptionWorkspacePage::save(bool waitForSync)
{
    QPointer<PrescriptionWorkspacePage> self(this);
    // Held by this frame: the save and what it stands on outlive a page closed meanwhile.
    const std::shared_ptr<PrescriptionSaveService> saver = _saver;
    const std::shared_ptr<void> owner = _deps.owner;
    auto saving = saver->save(QPointer(_state), {.showMessages = true, .waitForSync = waitForSync});
    const PrescriptionSaveService::Outcome outcome = co_await saving;
    if (self && outcome.stored && _inputs.onUnsavedWorkChanged)
        _inputs.onUnsavedWorkChanged(false);
    co_return outcome;
}

QCoro::Task<bool> PrescriptionWorkspacePage::savePrescription()
{
    auto saving = save(false);
    const PrescriptionSaveService::Outcome outcome = co_await saving;
    co_return outcome.stored;
}

void PrescriptionWorkspacePage::addMedicine(const Medicine &medicine) { _state->addMedicine(medicine); }

QCoro::Task<bool> PrescriptionWorkspacePage::openAnotherPatient(CreateRxRequest request)
{
    QPointer<PrescriptionWorkspacePage> self(this);
    if (_state->hasUnsavedWork() && _state->hasMeaningfulWork()) {
        auto asking = UnsavedPrescriptionDialog::show(this);
        const UnsavedPrescriptionAction action = co_await asking;
        if (!self || action == UnsavedPrescriptionAction::cancel)
            co_return false;
        if (action == UnsavedPrescriptionAction::save) {
            auto saving = save(false);
            const PrescriptionSaveService::Outcome outcome = co_await saving;
            if (!self || !outcome.stored)
                co_return false;
        }
    }
    // The next workspace offers the new patient's own draft; nothing of it is deleted here.
    if (_inputs.onCreatePrescription)
        _inputs.onCreatePrescription(request);
    co_return true;
}

void PrescriptionWorkspacePage::editPatient()
{
    if (_context && _context->editPatient)
        _context->editPatient();
}

} // namespace orvanta
