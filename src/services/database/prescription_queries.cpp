// Read-only queries over the signed-in doctor's prescriptions, and the emptying of his box.
#include "services/database/prescription_database_service.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace orvanta {

namespace {

using Ptr = PrescriptionDatabaseService::PrescriptionPtr;

// A line's leading bullet, with the blanks after it.
QString withoutBullet(const QString &line)
{
    if (line.startsWith(QStringLiteral("•")) || line.startsWith(QLatin1Char('-'))) {
        qsizetype i = 1;
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        return line.mid(i);
    }
    return line;
}

} // namespace

std::shared_ptr<PrescriptionDatabaseService::PrescriptionBox> PrescriptionDatabaseService::box() const
{
    return _boxOrNull();
}

QList<Ptr> PrescriptionDatabaseService::getPrescriptionsByDateRange(const QDateTime &from, const QDateTime &to) const
{
    QList<Ptr> out;
    auto b = _boxOrNull();
    if (!b)
        return out;
    for (auto &p : b->values())
        if (p && p->createdAt > from && p->createdAt < to)
            out.append(p);
    std::stable_sort(out.begin(), out.end(), [](const Ptr &a, const Ptr &b) { return a->createdAt > b->createdAt; });
    return out;
}

QList<Ptr> PrescriptionDatabaseService::getTodaysPrescriptions() const
{
    const QDateTime from = _now().toLocalTime().date().startOfDay();
    return getPrescriptionsByDateRange(from, from.addSecs(86400));
}

QList<Ptr> PrescriptionDatabaseService::getWeeklyPrescriptions() const
{
    const QDateTime now = _now().toLocalTime();
    const QDate monday = now.date().addDays(-(now.date().dayOfWeek() - 1));
    return getPrescriptionsByDateRange(monday.startOfDay(), now);
}

QList<Medicine> PrescriptionDatabaseService::getPatientMedicineHistory(const QString &patientId) const
{
    QList<Medicine> out;
    QSet<QString> seen;
    for (const Ptr &p : getPrescriptionsByPatientId(patientId))
        for (const auto &m : p->medicines) {
            if (!m)
                continue;
            // Tab. and Cap. of one name are different medicines to the doctor.
            const QString key = m->type + QLatin1Char('_') + m->name;
            if (seen.contains(key))
                continue;
            seen.insert(key);
            out.append(m->toMedicine());
        }
    return out;
}

QList<QMap<QString, QString>> PrescriptionDatabaseService::getPatientDiagnosisHistory(const QString &patientId) const
{
    static const QRegularExpression trailingNote(QStringLiteral("\\(([^)]+)\\)$"));
    QList<QMap<QString, QString>> out;
    QSet<QString> names;
    for (const Ptr &p : getPrescriptionsByPatientId(patientId)) {
        if (p->diagnosis.isEmpty())
            continue;
        for (const QString &raw : p->diagnosis.split(QLatin1Char('\n'))) {
            QString line = withoutBullet(raw).trimmed();
            if (line.isEmpty())
                continue;
            QString note;
            const auto match = trailingNote.match(line);
            if (match.hasMatch()) {
                note = match.captured(1);
                line = line.left(match.capturedStart()).trimmed();
            }
            QString name = line;
            QString value;
            const qsizetype dash = line.indexOf(QStringLiteral(" - "));
            if (dash >= 0) {
                name = line.left(dash).trimmed();
                value = line.mid(dash + 3).trimmed();
            }
            if (names.contains(name))
                continue;
            names.insert(name);
            out.append(QMap<QString, QString>{{QStringLiteral("name"), name},
                                              {QStringLiteral("value"), value},
                                              {QStringLiteral("note"), note}});
        }
    }
    return out;
}

QCoro::Task<void> PrescriptionDatabaseService::clearAll()
{
    auto b = _box();
    auto cleared = b->clear();
    co_await cleared;
}

} // namespace orvanta
