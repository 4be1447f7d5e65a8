#pragma once
// The figures behind the overview block of the home page, all taken from the doctor's local
// stores: today's appointments (the task table), the patients seen on each day of this week
// (the weekly chart), the gender mix of the stored patients and the new/returning mix of this
// week's patients (the donut charts). An empty part means there is nothing to show yet.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class DashboardHomeSource;
class SavedPatient;
class SavedPrescription;
struct Appointment;

// One slice of a donut chart; `value` is the count, `percentage` its rounded share.
struct ChartDataItem
{
    QString label;
    double value = 0;
    int percentage = 0;
    QColor color;
};

struct DashboardTaskRow
{
    QString name;
    QString detail;  // "Appointment: 17-Dec-2026 10:30"
    QString type;    // upper case, "—" when unknown
    QString status;  // as the appointment store has it, first letter capitalised
};

struct DashboardOverview
{
    // Patients younger than this many whole years count as "Baby" in both donuts.
    static constexpr int kBabyAgeYears = 2;
    // Rows the task table shows.
    static constexpr int kTaskRows = 5;

    QList<DashboardTaskRow> tasks;  // at most kTaskRows
    int totalTasks = 0;
    std::array<int, 7> weekPatients{};  // Monday first
    QList<ChartDataItem> gender;        // empty when no patient is stored
    QList<ChartDataItem> patientType;   // empty when no patient was seen this week

    bool hasWeekData() const;

    using AppointmentDay = std::function<std::optional<QDate>(const Appointment &)>;

    // The overview of `now` from the given store contents. `appointmentDay` reads an
    // appointment's date for the task table; none: the date is shown as written.
    static DashboardOverview build(const QList<std::shared_ptr<SavedPatient>> &patients,
                                   const QList<std::shared_ptr<SavedPrescription>> &prescriptions,
                                   const QList<Appointment> &todaysAppointments, const QDateTime &now,
                                   const AppointmentDay &appointmentDay = {});
    // Reads the source at its own "now"; a store that is not open counts as empty.
    static DashboardOverview load(DashboardHomeSource &source);
    // Slices for non-zero counts; percentages sum to 100 (largest remainders get the rest).
    static QList<ChartDataItem> slices(const QStringList &labels, const QList<int> &counts, const QList<QColor> &colors);
};

} // namespace orvanta
