#include "services/clinical/follow_up_query_service.h"

#include "models/prescription/saved_prescription.h"
#include "services/database/prescription_database_service.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvanta {

QStringList FollowUpQueryService::instructionLines(const QStringList &followUpItems)
{
    static const QRegularExpression bullet(QStringLiteral("^[\\s•●◦▪\\-*·]+"));
    QStringList out;
    for (const QString &item : followUpItems) {
        for (QString line : item.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")))) {
            line.remove(bullet);
            line = line.trimmed();
            if (!line.isEmpty())
                out.append(line);
        }
    }
    return out;
}

QMap<QString, QList<FollowUpItem>> FollowUpQueryService::group(
    const QList<std::shared_ptr<SavedPrescription>> &prescriptions, const QDate &today)
{
    QMap<QString, QList<FollowUpItem>> grouped{
        {QStringLiteral("today"), {}}, {QStringLiteral("this_week"), {}}, {QStringLiteral("this_month"), {}}};
    for (const auto &p : prescriptions) {
        if (!p || !p->followUpDate || !p->followUpDate->isValid())
            continue;
        const qint64 days = today.daysTo(p->followUpDate->toLocalTime().date());
        if (days < 0 || days > 30)
            continue;
        FollowUpItem item;
        item.patientId = p->patientId;
        item.patientName = p->patientName;
        item.followUpDate = *p->followUpDate;
        item.instructions = instructionLines(p->followUpItems.value_or(QStringList()));
        for (const auto &m : p->medicines) {
            if (m && !m->name.trimmed().isEmpty())
                item.medicineNames.append(m->name);
        }
        const QString key = days == 0 ? QStringLiteral("today")
                            : days <= 7 ? QStringLiteral("this_week")
                                        : QStringLiteral("this_month");
        grouped[key].append(item);
    }
    for (auto &list : grouped) {
        std::stable_sort(list.begin(), list.end(), [](const FollowUpItem &a, const FollowUpItem &b) {
            return a.followUpDate < b.followUpDate;
        });
    }
    return grouped;
}

QCoro::Task<QMap<QString, QList<FollowUpItem>>> FollowUpQueryService::getGroupedFollowUps()
{
    const auto all = _deps.prescriptions.getAllPrescriptions();
    co_return group(all, _deps.clock().toLocalTime().date());
}

QCoro::Task<int> FollowUpQueryService::getTodayCount()
{
    auto query = getGroupedFollowUps();
    const auto grouped = co_await query;
    co_return int(grouped.value(QStringLiteral("today")).size());
}

} // namespace orvanta
