#pragma once
// The signed-in doctor's follow-ups of the next 30 days, read from his saved prescriptions and
// filed by how far away they are: "today", "this_week" (1 to 7 days) and "this_month" (8 to
// 30 days). Days are whole local calendar days; a follow-up in the past is not listed.
//
// Reads are synchronous underneath (the prescription store answers from memory) but offered
// as tasks so that a later store may read from disk. Never fails: a store that is not open
// gives empty lists.

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace orvanta {

class PrescriptionDatabaseService;
class SavedPrescription;

struct FollowUpItem
{
    QString patientId;
    QString patientName;
    QDateTime followUpDate;
    // The prescription's follow-up text, one line each, bullets and blanks stripped.
    QStringList instructions;
    QStringList medicineNames;
};

class FollowUpQueryService
{
public:
    struct Deps
    {
        const PrescriptionDatabaseService &prescriptions;
        // The local clock: which day is today.
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };
    explicit FollowUpQueryService(Deps deps) : _deps(std::move(deps)) {}

    // Exactly the keys "today", "this_week" and "this_month", each sorted by date.
    QCoro::Task<QMap<QString, QList<FollowUpItem>>> getGroupedFollowUps();
    // The size of the "today" list.
    QCoro::Task<int> getTodayCount();

    // The filing itself, for a given day.
    static QMap<QString, QList<FollowUpItem>> group(const QList<std::shared_ptr<SavedPrescription>> &prescriptions,
                                                    const QDate &today);
    // Follow-up text lines: split at line breaks, a leading bullet mark and blanks removed,
    // empty lines dropped.
    static QStringList instructionLines(const QStringList &followUpItems);

private:
    Deps _deps;
};

} // namespace orvanta
