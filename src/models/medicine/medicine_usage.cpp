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

namespace {

enum class MedicineUsageField : quint8 {
    medicineKey = 0,
    medicineName = 1,
    powerStrength = 2,
    dosageForm = 3,
    genericName = 4,
    company = 5,
    usageCount = 6,
    lastUsed = 7,
    isPinned = 8,
    pinnedAt = 9,
    usageHistory = 10,
};

} // namespace

std::shared_ptr<MedicineUsage> MedicineUsageAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MedicineUsage"));
    std::optional<QList<QDateTime>> history;
    if (f.has(MedicineUsageField::usageHistory)) {
        const HoardexValue &v = f.value(MedicineUsageField::usageHistory);
        if (v.kind() != Kind::List)
            v.throwTypeError("List<DateTime>");
        history.emplace();
        for (const HoardexValue &item : v.toList().items) {
            if (item.kind() != Kind::DateTime && item.kind() != Kind::DateTimeWithoutTZ)
                v.throwTypeError("List<DateTime>");
            history->append(plainDateTime(item));
        }
    }
    return std::make_shared<MedicineUsage>(
        f.text(MedicineUsageField::medicineKey), f.text(MedicineUsageField::medicineName),
        f.text(MedicineUsageField::powerStrength), f.text(MedicineUsageField::dosageForm),
        f.text(MedicineUsageField::genericName), f.text(MedicineUsageField::company),
        f.integer(MedicineUsageField::usageCount), f.optDateTime(MedicineUsageField::lastUsed),
        f.boolean(MedicineUsageField::isPinned), f.optDateTime(MedicineUsageField::pinnedAt), std::move(history));
}

void MedicineUsageAdapter::write(hoardex::BinaryWriter &writer, const MedicineUsage &u) const
{
    RecordFieldWriter w(writer, record_field_count::kMedicineUsage);
    w.field(MedicineUsageField::medicineKey, HoardexValue(u.medicineKey));
    w.field(MedicineUsageField::medicineName, HoardexValue(u.medicineName));
    w.field(MedicineUsageField::powerStrength, HoardexValue(u.powerStrength));
    w.field(MedicineUsageField::dosageForm, HoardexValue(u.dosageForm));
    w.field(MedicineUsageField::genericName, HoardexValue(u.genericName));
    w.field(MedicineUsageField::company, HoardexValue(u.company));
    w.field(MedicineUsageField::usageCount, HoardexValue(u.usageCount));
    w.field(MedicineUsageField::lastUsed, HoardexValue(u.lastUsed));
    w.field(MedicineUsageField::isPinned, HoardexValue(u.isPinned));
    w.field(MedicineUsageField::pinnedAt, HoardexValue(u.pinnedAt));
    hoardex::ValueList history;
    for (const QDateTime &t : u.usageHistory)
        history.items.emplace_back(t);
    w.field(MedicineUsageField::usageHistory, HoardexValue(std::move(history)));
}

} // namespace orvanta
