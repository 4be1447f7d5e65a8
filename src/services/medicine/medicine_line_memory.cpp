#include "services/medicine/medicine_line_memory.h"

#include "services/medicine/default_dose_resolver.h"
#include "services/medicine/derived_dose_store.h"
#include "services/medicine/dose_memory_service.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/medicine_advice_service.h"
#include "services/medicine/medicine_line_rows.h"
#include "services/medicine/multi_medicine_memory_service.h"

#include <exception>

namespace orvanta {

QCoro::Task<void> MedicineLineMemory::rememberDose(Medicine original, Medicine written, QString formType)
{
    const Running running(_running);
    QList<QJsonObject> schedules;
    for (const auto &s : written.schedules)
        schedules.append(s->toJson());
    QString display = written.schedulesDisplayString();
    if (display.trimmed().isEmpty() && schedules.isEmpty())
        co_return;
    if (display.trimmed().isEmpty())
        display = DoseMemory::formatScheduleDataForDisplay(schedules, formType);
    if (display.trimmed().isEmpty() && schedules.isEmpty())
        co_return;

    const QString name = stripFormPrefix(original.name);
    DoseMemory dose;
    dose.medicineId = formType + QLatin1Char('_') + name;
    dose.medicineName = formType + QLatin1Char(' ') + name;
    dose.dosage = display;
    dose.advice = written.advice;
    dose.savedAt = _deps.clock();
    dose.formType = formType;
    dose.scheduleData = schedules;
    if (dose.isLowValueEntry())
        co_return;
    try {
        co_await _deps.doses.saveDose(dose);
        co_await _deps.derived.release(written.advice, original.name, schedules, formType);
        if (!original.genericName.isEmpty() && !schedules.isEmpty()
            && !_deps.generics.matchesBuiltIn(original.genericName, original.type, schedules.first(), written.advice))
            co_await _deps.generics.setOverride(original.genericName, original.type, schedules.first(), written.advice);
    } catch (const std::exception &e) {
        qInfo().noquote() << "MedicineLineMemory.rememberDose: stopped:" << e.what();
    }
}

QCoro::Task<void> MedicineLineMemory::rememberCombination(Medicine original, QList<CombinedMedicineEntry> combined)
{
    const Running running(_running);
    if (combined.isEmpty())
        co_return;
    MultiMedicineMemory memory;
    memory.primaryId = original.type + QLatin1Char('_') + original.name;
    memory.primaryName = original.type + QLatin1Char(' ') + original.name;
    memory.primaryGeneric = original.genericName;
    memory.combinedMedicines = combined;
    memory.savedAt = _deps.clock();
    memory.isDefault = true;
    try {
        co_await _deps.combinations.saveCombination(memory);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineLineMemory.rememberCombination: failed; companions" << combined.size()
                             << e.what();
    }
}

QCoro::Task<void> MedicineLineMemory::forgetCombination(Medicine original)
{
    const Running running(_running);
    try {
        co_await _deps.combinations.removeDefault(original.type + QLatin1Char('_') + original.name);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineLineMemory.forgetCombination: failed" << e.what();
    }
}

QCoro::Task<std::optional<DoseMemory>> MedicineLineMemory::defaultDose(Medicine line)
{
    const Running running(_running);
    if (!MedicineLineRows::hasNoDose(line))
        co_return std::nullopt;
    try {
        co_return co_await _deps.resolver.resolve(line.genericName, line.name, line.type);
    } catch (const std::exception &e) {
        qInfo().noquote() << "MedicineLineMemory.defaultDose: none; line" << line.id << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QList<CombinedMedicineEntry>>> MedicineLineMemory::defaultCombination(Medicine line)
{
    const Running running(_running);
    if (!line.combinedMedicines.isEmpty())
        co_return std::nullopt;
    try {
        const auto found = co_await _deps.combinations.getDefaultCombination(line.type + QLatin1Char('_') + line.name,
                                                                            line.genericName);
        if (found)
            co_return found->combinedMedicines;
    } catch (const std::exception &e) {
        qInfo().noquote() << "MedicineLineMemory.defaultCombination: none; line" << line.id << e.what();
    }
    co_return std::nullopt;
}

QStringList MedicineLineMemory::rememberedAdvice(const QString &medicineName) const
{
    return _deps.advice.getMedicineAdvice(medicineName);
}

QStringList MedicineLineMemory::customAdvice() const
{
    return _deps.advice.getCustomAdvice();
}

QCoro::Task<bool> MedicineLineMemory::addCustomAdvice(QString text)
{
    const Running running(_running);
    try {
        co_await _deps.advice.addCustomAdvice(text);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineLineMemory.addCustomAdvice: failed" << e.what();
        co_return false;
    }
    co_return _deps.advice.getCustomAdvice().contains(text);
}

QCoro::Task<void> MedicineLineMemory::forgetAdvice(QString medicineName, QString advice)
{
    const Running running(_running);
    try {
        co_await _deps.advice.removeAdviceFromMedicine(medicineName, advice);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineLineMemory.forgetAdvice: failed" << e.what();
    }
}

QCoro::Task<void> MedicineLineMemory::recordAdviceUsage(QString medicineName, QString advice, QString genericName)
{
    const Running running(_running);
    try {
        co_await _deps.advice.recordAdviceUsage(medicineName, advice, genericName);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineLineMemory.recordAdviceUsage: failed" << e.what();
    }
}

} // namespace orvanta
