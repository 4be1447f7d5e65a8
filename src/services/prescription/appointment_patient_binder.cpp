#include "services/prescription/appointment_patient_binder.h"

#include "hoardex/util/completion.h"
#include "models/appointment/appointment.h"
#include "services/database/store_deps.h"
#include "services/prescription/prescription_workspace_state.h"
#include "utils/json_text_form.h"
#include "utils/patient_age_parser.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

#include <vector>

namespace orvanta {

namespace {

constexpr int kWaitLimitMs = 15000;

struct Pending
{
    qint64 appointmentId = 0;
    // Completed when the creation ends, whichever way.
    std::vector<hoardex::Completion> onEnd;
};

std::optional<QString> trimmedOrNone(const std::optional<QString> &text)
{
    const QString t = text.value_or(QString()).trimmed();
    return t.isEmpty() ? std::nullopt : std::optional(t);
}

PatientService::CreateInput inputOf(const AppointmentPatientBinder::Fields &f)
{
    PatientService::CreateInput in;
    in.name = f.name.trimmed().isEmpty() ? QStringLiteral("Unknown") : f.name.trimmed();
    in.phone = trimmedOrNone(f.phone);
    const ParsedPatientAge age = PatientAgeParser::parse(f.age);
    if (!age.isEmpty()) {
        in.age = age.years();
        in.ageYears = age.years();
        in.ageMonths = age.months();
        in.ageDays = age.days();
    }
    const QString gender = PrescriptionWorkspaceState::resolvedGender(f.gender);
    in.gender = gender.isEmpty() ? std::nullopt : std::optional(gender);
    in.address = trimmedOrNone(f.address);
    in.forceNew = true;
    return in;
}

// Only into the workspace still bound to that appointment, whose patient still has no id.
bool applyIds(QPointer<PrescriptionWorkspaceState> state, qint64 appointmentId, const QString &recordId,
              const QString &patientId)
{
    if (!state || !state->boundAppointment() || state->boundAppointment()->id != appointmentId)
        return false;
    const PrescriptionPatientInfo &p = state->patientInfo();
    if (!p.patientId().isEmpty())
        return false;
    PrescriptionPatientInfo::OptionalFields opt{.internalPatientId
                                                = recordId.isEmpty() ? p.internalPatientId() : std::optional(recordId),
                                                .phone = p.phone(),
                                                .bloodGroup = p.bloodGroup(),
                                                .address = p.address(),
                                                .email = p.email(),
                                                .occupation = p.occupation(),
                                                .referredBy = p.referredBy()};
    state->setPatientInfo(PrescriptionPatientInfo(p.name(), p.age(), p.gender(), p.date(),
                                                  patientId.isEmpty() ? recordId : patientId, opt));
    qInfo().noquote() << "AppointmentPatientBinder.apply: appointment" << appointmentId << "→" << recordId;
    return true;
}

void applyAndFollow(const AppointmentPatientBinder::Deps &deps, QPointer<PrescriptionWorkspaceState> state,
                    qint64 appointmentId, const QString &recordId, const QString &patientId)
{
    if (applyIds(state, appointmentId, recordId, patientId) && deps.idsApplied)
        deps.idsApplied(state);
}

} // namespace

struct AppointmentPatientBinder::Shared
{
    Deps deps;
    std::shared_ptr<Pending> pending;
};

namespace {

// Ends the creation however the coroutine leaves: the slot is freed (if still its own) before
// the waiters resume.
struct EndGuard
{
    std::shared_ptr<AppointmentPatientBinder::Shared> shared;
    std::shared_ptr<Pending> mine;
    ~EndGuard()
    {
        if (shared->pending == mine)
            shared->pending.reset();
        for (auto &waiter : mine->onEnd)
            waiter.complete();
    }
};

QCoro::Task<void> create(std::shared_ptr<AppointmentPatientBinder::Shared> shared, std::shared_ptr<Pending> mine,
                         QPointer<PrescriptionWorkspaceState> state, QString key,
                         AppointmentPatientBinder::Fields fields)
{
    EndGuard guard{shared, mine};
    const qint64 appointmentId = mine->appointmentId;
    const AppointmentPatientBinder::Deps &deps = shared->deps;
    try {
        if (deps.readIds) {
            const QStringList ids = deps.readIds(key).value_or(QStringList{});
            if (ids.size() == 2 && !ids.first().isEmpty()) {
                applyAndFollow(deps, state, appointmentId, ids.at(1), ids.at(0));
                co_return;
            }
        }
        auto creating = deps.createPatient(inputOf(fields));
        const std::optional<QJsonObject> reply = co_await creating;
        if (!reply || !reply->value(QStringLiteral("success")).toBool() || !reply->contains(QStringLiteral("data")))
            co_return;
        const QJsonObject data = reply->value(QStringLiteral("data")).toObject();
        const QString patientId = lenient::scalarText(data.value(QStringLiteral("patient_id")));
        const QString recordId = lenient::scalarText(data.value(QStringLiteral("id")));
        if (patientId.isEmpty() && recordId.isEmpty())
            co_return;
        if (deps.writeIds)
            deps.writeIds(key, {patientId.isEmpty() ? recordId : patientId, recordId});
        if (deps.savePatient) {
            auto saving = deps.savePatient(data);
            co_await saving;
        }
        applyAndFollow(deps, state, appointmentId, recordId, patientId);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Appointment patient API create failed:" << e.what();
    }
}

} // namespace

AppointmentPatientBinder::AppointmentPatientBinder(Deps deps)
    : _shared(std::make_shared<Shared>(Shared{std::move(deps), nullptr}))
{
    Q_ASSERT_X(_shared->deps.createPatient, "AppointmentPatientBinder", "createPatient is required");
    if (!_shared->deps.startWaitLimit) {
        _shared->deps.startWaitLimit = [](std::function<void()> expire) {
            QTimer::singleShot(kWaitLimitMs, QCoreApplication::instance(), std::move(expire));
        };
    }
}

AppointmentPatientBinder::~AppointmentPatientBinder() = default;

QString AppointmentPatientBinder::prefKey(const Appointment &appointment)
{
    return QStringLiteral("appointment_patient_ids_") + QString::number(appointment.id);
}

void AppointmentPatientBinder::start(QPointer<PrescriptionWorkspaceState> state,
                                     std::shared_ptr<const Appointment> appointment, Fields fields)
{
    if (!appointment || (_shared->pending && _shared->pending->appointmentId == appointment->id))
        return;
    auto mine = std::make_shared<Pending>(Pending{appointment->id, {}});
    _shared->pending = mine;
    database_detail::startLogged(create(_shared, mine, state, prefKey(*appointment), std::move(fields)),
                                 QStringLiteral("AppointmentPatientBinder.create:"));
}

void AppointmentPatientBinder::startFor(QPointer<PrescriptionWorkspaceState> state)
{
    if (!state || !state->boundAppointment() || !state->patientInfo().patientId().isEmpty())
        return;
    const PrescriptionPatientInfo &p = state->patientInfo();
    start(state, state->boundAppointment(), {p.name(), p.age(), p.gender(), p.phone(), p.address()});
}

QCoro::Task<bool> AppointmentPatientBinder::awaitPatientId(QPointer<PrescriptionWorkspaceState> state)
{
    if (!state)
        co_return false;
    const std::shared_ptr<const Appointment> appointment = state->boundAppointment();
    if (!appointment || !state->patientInfo().patientId().isEmpty())
        co_return true;
    startFor(state);
    // Held by this frame: the binder may go while the save waits.
    const std::shared_ptr<Shared> shared = _shared;
    if (shared->pending && shared->pending->appointmentId == appointment->id) {
        hoardex::Completion either;
        shared->pending->onEnd.push_back(either);
        shared->deps.startWaitLimit([either]() mutable { either.complete(); });
        co_await either.done();
    }
    if (!state)
        co_return false;
    const bool ready = !state->patientInfo().patientId().isEmpty();
    if (!ready)
        qDebug().noquote() << "Appointment patient ID not ready before save: appointment" << appointment->id;
    co_return ready;
}

} // namespace orvanta
