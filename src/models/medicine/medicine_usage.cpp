#include "models/medicine/medicine_usage.h"

#include <QDebug>
#include <QTimeZone>

#include <exception>

namespace orvanta {

using hoardex::HoardexValue;
using Kind = hoardex::HoardexValue::Kind;

namespace {

// Runs the started save to its end so that a failed write is logged, not lost.
QCoro::Task<void> finishSave(QCoro::Task<void> save, QString key)
{
    try {
        co_await save;
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineUsage.save failed for" << key << ":" << e.what();
    }
}

// Same rule as the single date-time fields: a UTC time read back stays plain UTC.
QDateTime plainDateTime(const HoardexValue &v)
{
    const QDateTime dt = v.toDateTime();
    if (dt.timeSpec() == Qt::TimeZone && dt.timeZone() == QTimeZone::utc())
        return dt.toUTC();
    return dt;
}

} // namespace

MedicineUsage::MedicineUsage(QString medicineKey, QString medicineName, QString powerStrength, QString dosageForm,
                             QString genericName, QString company, qint64 usageCount,
                             std::optional<QDateTime> lastUsed, bool isPinned, std::optional<QDateTime> pinnedAt,
                             std::optional<QList<QDateTime>> usageHistory)
    : medicineKey(std::move(medicineKey)), medicineName(std::move(medicineName)),
      powerStrength(std::move(powerStrength)), dosageForm(std::move(dosageForm)),
      genericName(std::move(genericName)), company(std::move(company)), usageCount(usageCount),
      lastUsed(lastUsed.value_or(QDateTime::currentDateTime())), isPinned(isPinned), pinnedAt(std::move(pinnedAt)),
      usageHistory(usageHistory.value_or(QList<QDateTime>{}))
{
}

void MedicineUsage::incrementUsage()
{
    const QDateTime now = QDateTime::currentDateTime();
    usageCount += 1;
    lastUsed = now;
    usageHistory.append(now);
    startSave();
}

void MedicineUsage::togglePin()
{
    isPinned = !isPinned;
    if (isPinned)
        pinnedAt = QDateTime::currentDateTime();
    else
        pinnedAt.reset();
    startSave();
}

void MedicineUsage::startSave()
{
    // save() throws at once when the record is in no box; that reaches the caller.
    finishSave(save(), medicineKey);
}

std::shared_ptr<MedicineUsage> MedicineUsageAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MedicineUsage"));
    std::optional<QList<QDateTime>> history;
    if (f.has(10)) {
        const HoardexValue &v = f.value(10);
        if (v.kind() != Kind::List)
            v.throwTypeError("List<DateTime>");
        history.emplace();
        for (const HoardexValue &item : v.toList().items) {
            if (item.kind() != Kind::DateTime && item.kind() != Kind::DateTimeWithoutTZ)
                v.throwTypeError("List<DateTime>");
            history->append(plainDateTime(item));
        }
    }
    return std::make_shared<MedicineUsage>(f.text(0), f.text(1), f.text(2), f.text(3), f.text(4), f.text(5),
                                           f.integer(6), f.optDateTime(7), f.boolean(8), f.optDateTime(9),
                                           std::move(history));
}

void MedicineUsageAdapter::write(hoardex::BinaryWriter &writer, const MedicineUsage &u) const
{
    RecordFieldWriter w(writer, record_field_count::kMedicineUsage);
    w.field(0, HoardexValue(u.medicineKey));
    w.field(1, HoardexValue(u.medicineName));
    w.field(2, HoardexValue(u.powerStrength));
    w.field(3, HoardexValue(u.dosageForm));
    w.field(4, HoardexValue(u.genericName));
    w.field(5, HoardexValue(u.company));
    w.field(6, HoardexValue(u.usageCount));
    w.field(7, HoardexValue(u.lastUsed));
    w.field(8, HoardexValue(u.isPinned));
    w.field(9, HoardexValue(u.pinnedAt));
    hoardex::ValueList history;
    for (const QDateTime &t : u.usageHistory)
        history.items.emplace_back(t);
    w.field(10, HoardexValue(std::move(history)));
}

} // namespace orvanta
