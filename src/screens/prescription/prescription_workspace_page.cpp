#include "screens/prescription/prescription_workspace_page.h"

#include "models/prescription/saved_prescription.h"
#include "providers/active_prescription_provider.h"
#include "providers/ai_job_provider.h"
#include "screens/prescription/prescription_workspace_questions.h"
#include "services/database/store_deps.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_draft_keeper.h"
#include "services/prescription/prescription_workspace_state.h"
#include "widgets/prescription/unsaved_prescription_dialog.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

namespace {

namespace ws = workspace_section;

// The sections the plain form shows, in print order, with their labels.
const QList<QPair<QString, QString>> kSections = {
    {ws::kChiefComplaint, QStringLiteral("Chief Complaint")}, {ws::kHistory, QStringLiteral("History")},
    {ws::kExamination, QStringLiteral("On Examination")},     {ws::kDiagnosis, QStringLiteral("Diagnosis")},
    {ws::kInvestigation, QStringLiteral("Investigation")},    {ws::kPlan, QStringLiteral("Plan")},
};

QString sectionText(const ClinicalData &c, const QString &key)
{
    if (key == QLatin1String(ws::kChiefComplaint))
        return c.chiefComplaint;
    if (key == QLatin1String(ws::kHistory))
        return c.history;
    if (key == QLatin1String(ws::kExamination))
        return c.examination;
    if (key == QLatin1String(ws::kDiagnosis))
        return c.diagnosis;
    if (key == QLatin1String(ws::kInvestigation))
        return c.investigation;
    if (key == QLatin1String(ws::kPlan))
        return c.plan;
    return {};
}

void setTextQuietly(QPlainTextEdit *edit, const QString &text)
{
    if (edit->toPlainText() == text)
        return;
    const QSignalBlocker quiet(edit);
    edit->setPlainText(text);
}

QStringList nonBlankLines(const QString &text)
{
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            out.append(line);
    }
    return out;
}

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

} // namespace

PrescriptionWorkspacePage::PrescriptionWorkspacePage(Deps deps, PrescriptionPageInputs inputs, QWidget *parent)
    : QWidget(parent), _deps(std::move(deps)), _inputs(std::move(inputs))
{
    Q_ASSERT_X(_deps.drafts, "PrescriptionWorkspacePage", "drafts are kept for every workspace");
    setObjectName(QStringLiteral("prescriptionWorkspacePage"));
    _makeModel();
    _build();
    _loadInputs();
    // What the workspace opened with is not unsaved work; the first edit is.
    _state->markSaved();
    _connectState();
    _redrawPatient();
    for (const auto &[key, label] : kSections)
        _redrawSection(key);
    _redrawMedicines();
    _redrawAdvice();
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
            self->_showMessage(m);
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

// After the first frame: the job openers, and the draft offer of a new prescription.
void PrescriptionWorkspacePage::_start()
{
    _keeper->startAutosave();
    QTimer::singleShot(0, this, &PrescriptionWorkspacePage::_registerJobOpeners);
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
    _withdrawJobOpeners();
    if (_deps.activeRx)
        _deps.activeRx->clear();
}

void PrescriptionWorkspacePage::_registerJobOpeners()
{
    AiJobProvider *jobs = _deps.aiJobs;
    if (!jobs)
        return;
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

void PrescriptionWorkspacePage::_build()
{
    auto *outer = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    _buildPatientBlock(body, column);

    for (const auto &[key, label] : kSections) {
        column->addWidget(new QLabel(label, body));
        auto *edit = new QPlainTextEdit(body);
        edit->setObjectName(QStringLiteral("rxSection_") + key);
        edit->setFixedHeight(64);
        _sections.insert(key, edit);
        column->addWidget(edit);
        connect(edit, &QPlainTextEdit::textChanged, this,
                [this, key, edit] { _state->updateClinicalText(key, edit->toPlainText()); });
    }
    if (_deps.medicineList) {
        column->addWidget(_deps.medicineList(*_state, body));
    } else {
        column->addWidget(new QLabel(QStringLiteral("Rx"), body));
        _medicines = new QListWidget(body);
        _medicines->setObjectName(QStringLiteral("rxMedicineList"));
        column->addWidget(_medicines);
        column->addWidget(new QLabel(QStringLiteral("Advice"), body));
        _advice = new QPlainTextEdit(body);
        _advice->setObjectName(QStringLiteral("rxAdvice"));
        _advice->setFixedHeight(64);
        column->addWidget(_advice);
        connect(_advice, &QPlainTextEdit::textChanged, this,
                [this] { _state->setAdvice(nonBlankLines(_advice->toPlainText())); });
    }
    column->addStretch(1);

    _buildFooter(outer);
    for (QLineEdit *field : {_name, _age, _phone})
        connect(field, &QLineEdit::editingFinished, this, &PrescriptionWorkspacePage::_patientEdited);
    connect(_gender, &QComboBox::currentIndexChanged, this, &PrescriptionWorkspacePage::_patientEdited);
}

void PrescriptionWorkspacePage::_buildPatientBlock(QWidget *body, QVBoxLayout *column)
{
    auto *patient = new QFormLayout;
    _name = new QLineEdit(body);
    _name->setObjectName(QStringLiteral("rxPatientName"));
    _age = new QLineEdit(body);
    _age->setObjectName(QStringLiteral("rxPatientAge"));
    _gender = new QComboBox(body);
    _gender->setObjectName(QStringLiteral("rxPatientGender"));
    // The first entry is an unknown sex: shown as such, stored as blank, never assumed.
    _gender->addItem(QStringLiteral("Not set"), QString());
    for (const QString &g : {QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Other")})
        _gender->addItem(g, g);
    _phone = new QLineEdit(body);
    _phone->setObjectName(QStringLiteral("rxPatientPhone"));
    _patientId = new QLabel(body);
    _patientId->setObjectName(QStringLiteral("rxPatientId"));
    patient->addRow(QStringLiteral("Name"), _name);
    patient->addRow(QStringLiteral("Age"), _age);
    patient->addRow(QStringLiteral("Sex"), _gender);
    patient->addRow(QStringLiteral("Phone"), _phone);
    patient->addRow(QStringLiteral("Patient ID"), _patientId);
    column->addLayout(patient);

    _genderChip = new QLabel(QStringLiteral("Sex not recorded"), body);
    _genderChip->setObjectName(QStringLiteral("rxGenderMissingChip"));
    _genderChip->setStyleSheet(
        QStringLiteral("color: #B45309; background: #FEF3C7; border-radius: 6px; padding: 4px 8px;"));
    column->addWidget(_genderChip);
    _safetyNotice = new QLabel(body);
    _safetyNotice->setObjectName(QStringLiteral("rxSafetyNotice"));
    _safetyNotice->setStyleSheet(
        QStringLiteral("color: #B91C1C; background: #FEE2E2; border-radius: 6px; padding: 4px 8px;"));
    column->addWidget(_safetyNotice);
}

void PrescriptionWorkspacePage::_buildFooter(QVBoxLayout *outer)
{
    auto *footer = new QHBoxLayout;
    _status = new QLabel(this);
    _status->setObjectName(QStringLiteral("rxSaveStatus"));
    _saveButton = new QPushButton(QStringLiteral("Save"), this);
    _saveButton->setObjectName(QStringLiteral("rxSaveButton"));
    footer->addWidget(_status, 1);
    footer->addWidget(_saveButton);
    outer->addLayout(footer);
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
    connect(_state, &PrescriptionWorkspaceState::patientChanged, this, &PrescriptionWorkspacePage::_redrawPatient);
    connect(_state, &PrescriptionWorkspaceState::clinicalDataChanged, this, [this](const QString &key) {
        if (key.isEmpty()) {
            for (const auto &[k, label] : kSections)
                _redrawSection(k);
        } else {
            _redrawSection(key);
        }
    });
    connect(_state, &PrescriptionWorkspaceState::medicinesChanged, this, &PrescriptionWorkspacePage::_redrawMedicines);
    connect(_state, &PrescriptionWorkspaceState::adviceChanged, this, &PrescriptionWorkspacePage::_redrawAdvice);
    connect(_state, &PrescriptionWorkspaceState::safetyNoticeChanged, this, &PrescriptionWorkspacePage::_redrawNotices);
    connect(_state, &PrescriptionWorkspaceState::savingChanged, this, [this](bool saving) {
        _saveButton->setEnabled(!saving);
        _saveButton->setText(saving ? QStringLiteral("Saving...") : QStringLiteral("Save"));
    });
    connect(_state, &PrescriptionWorkspaceState::unsavedWorkChanged, this, [this](bool unsaved) {
        if (_inputs.onUnsavedWorkChanged)
            _inputs.onUnsavedWorkChanged(unsaved);
    });
    // The main window counts every edit as unsaved work, as the clinical editors report it.
    connect(_state, &PrescriptionWorkspaceState::edited, this, [this] {
        if (_inputs.onUnsavedWorkChanged && _state->hasUnsavedWork())
            _inputs.onUnsavedWorkChanged(true);
    });
}

void PrescriptionWorkspacePage::_redrawPatient()
{
    const PrescriptionPatientInfo &p = _state->patientInfo();
    for (auto [field, text] : {std::pair{_name, p.name()}, {_age, p.age()}, {_phone, p.phone().value_or(QString())}}) {
        if (field->text() != text) {
            const QSignalBlocker quiet(field);
            field->setText(text);
        }
    }
    const int index = std::max(0, _gender->findData(p.gender()));
    if (_gender->currentIndex() != index) {
        const QSignalBlocker quiet(_gender);
        _gender->setCurrentIndex(index);
    }
    _patientId->setText(p.patientId());
    _redrawNotices();
}

void PrescriptionWorkspacePage::_redrawSection(const QString &key)
{
    if (QPlainTextEdit *edit = _sections.value(key))
        setTextQuietly(edit, sectionText(_state->clinicalData(), key));
}

void PrescriptionWorkspacePage::_redrawMedicines()
{
    if (!_medicines)
        return;
    _medicines->clear();
    for (const Medicine &m : _state->medicines()) {
        const QString dose = m.schedulesDisplayString();
        _medicines->addItem(m.isNote() ? m.name : QStringLiteral("%1 %2 — %3").arg(m.type, m.name, dose));
    }
}

void PrescriptionWorkspacePage::_redrawAdvice()
{
    if (_advice && nonBlankLines(_advice->toPlainText()) != _state->adviceLines())
        setTextQuietly(_advice, _state->adviceLines().join(QLatin1Char('\n')));
}

void PrescriptionWorkspacePage::_redrawNotices()
{
    _genderChip->setVisible(_state->isPatientGenderMissing());
    const auto &notice = _state->safetyNotice();
    _safetyNotice->setText(notice.value_or(QString()));
    _safetyNotice->setVisible(notice.has_value());
}

void PrescriptionWorkspacePage::_patientEdited()
{
    const PrescriptionPatientInfo &p = _state->patientInfo();
    PrescriptionPatientInfo::OptionalFields opt{
        p.internalPatientId(), p.phone(), p.bloodGroup(), p.address(), p.email(), p.occupation(), p.referredBy()};
    const QString phone = _phone->text().trimmed();
    opt.phone = phone.isEmpty() ? std::nullopt : std::optional(phone);
    PrescriptionPatientInfo edited(_name->text(), _age->text(), _gender->currentData().toString(), p.date(),
                                   p.patientId(), opt);
    if (edited == p)
        return;
    // A changed identity must be confirmed again before the next save.
    _state->setIdentityConfirmed(false);
    _state->setPatientInfo(edited);
}

void PrescriptionWorkspacePage::_showMessage(const PrescriptionSaveService::Message &message)
{
    _status->setText(message.text);
    if (_deps.toast)
        _deps.toast(message.text, message.colour, message.durationMs);
}

bool PrescriptionWorkspacePage::hasMeaningfulWork() const { return _state->hasMeaningfulWork(); }

QCoro::Task<PrescriptionSaveService::Outcome> PrescriptionWorkspacePage::save(bool waitForSync)
{
    QPointer<PrescriptionWorkspacePage> self(this);
    // Held by this frame: the save and what it stands on outlive a page closed meanwhile.
    const std::shared_ptr<PrescriptionSaveService> saver = _saver;
    const std::shared_ptr<void> owner = _deps.owner;
    // Fields still being typed in count.
    _patientEdited();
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

} // namespace orvanta
