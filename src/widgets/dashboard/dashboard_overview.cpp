#include "widgets/dashboard/dashboard_overview.h"

#include "models/appointment/appointment.h"
#include "models/patient/saved_patient.h"
#include "models/prescription/saved_prescription.h"
#include "providers/dashboard_home_source.h"

#include <QDebug>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

namespace orvanta {

namespace {
QString capitalised(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("—") : t.left(1).toUpper() + t.mid(1);
}

// The identity a prescription names its patient by: internal id, else display id, else name.
QString patientKey(const SavedPrescription &p)
{
    if (p.internalPatientId && !p.internalPatientId->trimmed().isEmpty())
        return *p.internalPatientId;
    if (!p.patientId.trimmed().isEmpty())
        return p.patientId;
    return QStringLiteral("name:") + p.patientName.trimmed().toLower();
}

// Monday 00:00 of the week that holds `day`.
QDateTime weekStartOf(const QDate &day)
{
    return QDateTime(day.addDays(1 - day.dayOfWeek()), QTime(0, 0));
}

bool isBaby(const SavedPatient *patient, const QDate &today)
{
    if (!patient)
        return false;
    const auto years = patient->currentAgeYearsAt(today);
    return years && *years < DashboardOverview::kBabyAgeYears;
}

QString detailOf(const Appointment &a, const DashboardOverview::AppointmentDay &appointmentDay)
{
    const std::optional<QDate> day = appointmentDay ? appointmentDay(a) : std::nullopt;
    QString when = day ? QLocale::c().toString(*day, QStringLiteral("dd-MMM-yyyy")) : a.appointmentDate.trimmed();
    if (!a.appointmentTime.trimmed().isEmpty())
        when += QLatin1Char(' ') + a.appointmentTime.trimmed();
    return QStringLiteral("Appointment: ") + when.trimmed();
}

// Today's appointments in queue order.
void fillTasks(DashboardOverview &o, const QList<Appointment> &todaysAppointments,
               const DashboardOverview::AppointmentDay &appointmentDay)
{
    QList<Appointment> queue = todaysAppointments;
    std::stable_sort(queue.begin(), queue.end(), [](const Appointment &a, const Appointment &b) {
        if (a.serialNumber != b.serialNumber)
            return a.serialNumber < b.serialNumber;
        return a.appointmentTime < b.appointmentTime;
    });
    o.totalTasks = queue.size();
    for (const Appointment &a : queue.mid(0, DashboardOverview::kTaskRows)) {
        QString name = a.patientName.trimmed();
        if (name.isEmpty() && a.patientInfo)
            name = a.patientInfo->name.trimmed();
        o.tasks.append(DashboardTaskRow{name.isEmpty() ? QStringLiteral("—") : name, detailOf(a, appointmentDay),
                                        a.patientType.trimmed().isEmpty() ? QStringLiteral("—")
                                                                          : a.patientType.trimmed().toUpper(),
                                        capitalised(a.status)});
    }
}

// The gender donut; returns the patients by every id they are known by, for ages.
QHash<QString, const SavedPatient *> fillGender(DashboardOverview &o,
                                                const QList<std::shared_ptr<SavedPatient>> &patients,
                                                const QDate &today)
{
    QHash<QString, const SavedPatient *> byId;
    int male = 0, female = 0, babies = 0;
    for (const auto &p : patients) {
        if (!p)
            continue;
        byId.insert(p->id, p.get());
        if (p->patientId && !p->patientId->isEmpty())
            byId.insert(*p->patientId, p.get());
        if (isBaby(p.get(), today)) {
            ++babies;
            continue;
        }
        const QString g = p->gender.value_or(QString()).trimmed().toLower();
        if (g.startsWith(QLatin1Char('m')))
            ++male;
        else if (g.startsWith(QLatin1Char('f')))
            ++female;
    }
    o.gender
        = DashboardOverview::slices({QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Baby")},
                                    {male, female, babies}, {QColor(0x10B981), QColor(0xEC4899), QColor(0x3B82F6)});
    return byId;
}

// This week: distinct patients per day, and whether each patient is new this week.
void fillWeek(DashboardOverview &o, const QList<std::shared_ptr<SavedPrescription>> &prescriptions,
              const QHash<QString, const SavedPatient *> &byId, const QDateTime &now)
{
    const QDate today = now.date();
    const QDateTime weekStart = weekStartOf(today);
    QHash<QString, QDateTime> firstVisit;
    QHash<QString, const SavedPrescription *> weekPatients;
    std::array<QSet<QString>, 7> perDay;
    for (const auto &p : prescriptions) {
        if (!p || !p->createdAt.isValid())
            continue;
        const QString key = patientKey(*p);
        const QDateTime created = p->createdAt.toLocalTime();
        auto it = firstVisit.find(key);
        if (it == firstVisit.end() || created < *it)
            firstVisit.insert(key, created);
        if (created >= weekStart && created <= now) {
            perDay[std::clamp(created.date().dayOfWeek() - 1, 0, 6)].insert(key);
            weekPatients.insert(key, p.get());
        }
    }
    for (int d = 0; d < 7; ++d)
        o.weekPatients[d] = perDay[d].size();
    int fresh = 0, returning = 0, weekBabies = 0;
    for (auto it = weekPatients.cbegin(); it != weekPatients.cend(); ++it) {
        const SavedPrescription &p = *it.value();
        const SavedPatient *patient = byId.value(p.internalPatientId.value_or(QString()), nullptr);
        if (!patient)
            patient = byId.value(p.patientId, nullptr);
        if (isBaby(patient, today))
            ++weekBabies;
        else if (firstVisit.value(it.key()) >= weekStart)
            ++fresh;
        else
            ++returning;
    }
    o.patientType = DashboardOverview::slices({QStringLiteral("New"), QStringLiteral("Old"), QStringLiteral("Baby")},
                                              {fresh, returning, weekBabies},
                                              {QColor(0x10B981), QColor(0x6366F1), QColor(0x3B82F6)});
}

} // namespace

bool DashboardOverview::hasWeekData() const
{
    return std::any_of(weekPatients.begin(), weekPatients.end(), [](int n) { return n > 0; });
}

QList<ChartDataItem> DashboardOverview::slices(const QStringList &labels, const QList<int> &counts,
                                               const QList<QColor> &colors)
{
    QList<ChartDataItem> out;
    const int total = std::accumulate(counts.begin(), counts.end(), 0);
    if (total <= 0)
        return out;
    QList<int> shares;
    QList<std::pair<double, int>> remainders;
    int given = 0;
    for (int i = 0; i < counts.size(); ++i) {
        const double exact = 100.0 * counts[i] / total;
        const int floorShare = int(std::floor(exact));
        shares.append(floorShare);
        given += floorShare;
        remainders.append({exact - floorShare, i});
    }
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (int k = 0; k < 100 - given && k < remainders.size(); ++k)
        ++shares[remainders[k].second];
    for (int i = 0; i < counts.size(); ++i) {
        if (counts[i] > 0)
            out.append(ChartDataItem{labels[i], double(counts[i]), shares[i], colors[i]});
    }
    return out;
}

DashboardOverview DashboardOverview::build(const QList<std::shared_ptr<SavedPatient>> &patients,
                                           const QList<std::shared_ptr<SavedPrescription>> &prescriptions,
                                           const QList<Appointment> &todaysAppointments, const QDateTime &now,
                                           const AppointmentDay &appointmentDay)
{
    DashboardOverview o;
    fillTasks(o, todaysAppointments, appointmentDay);
    const QHash<QString, const SavedPatient *> byId = fillGender(o, patients, now.date());
    fillWeek(o, prescriptions, byId, now);
    return o;
}

DashboardOverview DashboardOverview::load(DashboardHomeSource &source)
{
    const QDateTime now = source.now();
    QList<std::shared_ptr<SavedPatient>> patients;
    QList<Appointment> appointments;
    try {
        if (source.patientStoreOpen())
            patients = source.allPatients();
    } catch (const std::exception &e) {
        qWarning().noquote() << "DashboardOverview.load patients: " + QString::fromUtf8(e.what());
    }
    try {
        appointments = source.appointmentsOn(now.date());
    } catch (const std::exception &e) {
        // No signed-in doctor or no open appointment box yet: no appointments to show.
        qInfo().noquote() << "DashboardOverview.load appointments: " + QString::fromUtf8(e.what());
    }
    const auto prescriptions = source.allPrescriptions();
    DashboardHomeSource *reader = &source;
    return build(patients, prescriptions, appointments, now,
                 [reader](const Appointment &a) { return reader->appointmentDay(a); });
}

} // namespace orvanta
