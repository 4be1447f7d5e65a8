#pragma once
// What a medicine line editor remembers and recalls for the doctor: each written line teaches
// the dose memory (dropping derived defaults it no longer matches, storing the doctor's own
// default of the generic when it differs from the built-in one) and the combination memory;
// a line opened without a dose recalls the default dose and combination.
//
// Every operation is started without waiting by the editor; failures are logged here and never
// reach the line.

#include "models/medicine/dose_memory.h"
#include "models/medicine/medicine.h"
#include "models/medicine/multi_medicine_memory.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta {

class DefaultDoseResolver;
class DerivedDoseStore;
class DoseMemoryService;
class GenericDoseDefaultService;
class MedicineAdviceService;
class MultiMedicineMemoryService;

class MedicineLineMemory
{
public:
    struct Deps
    {
        DoseMemoryService &doses;
        DerivedDoseStore &derived;
        GenericDoseDefaultService &generics;
        DefaultDoseResolver &resolver;
        MultiMedicineMemoryService &combinations;
        MedicineAdviceService &advice;
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };
    explicit MedicineLineMemory(Deps deps) : _deps(std::move(deps)) {}

    // Remembers the dose of a line just written: `original` is the line the editor was given,
    // `written` the line it handed on, `formType` the first row's form (or the line's type).
    QCoro::Task<void> rememberDose(Medicine original, Medicine written, QString formType);
    // Makes the line's companions its default combination.
    QCoro::Task<void> rememberCombination(Medicine original, QList<CombinedMedicineEntry> combined);
    // The line lost its last companion: it has no default combination any more.
    QCoro::Task<void> forgetCombination(Medicine original);

    // The default dose of a line that has no dose of its own; nothing for a line with one
    // (a real once-daily "1+0+0" included) or when nothing is remembered.
    QCoro::Task<std::optional<DoseMemory>> defaultDose(Medicine line);
    // The remembered default companions of the line; nothing when none.
    QCoro::Task<std::optional<QList<CombinedMedicineEntry>>> defaultCombination(Medicine line);

    // Advice remembered for the medicine, most used first; custom advice lines.
    QStringList rememberedAdvice(const QString &medicineName) const;
    QStringList customAdvice() const;
    // True once the line is among the custom advice (stored now or before); false when the
    // store is not open or the write failed (logged).
    QCoro::Task<bool> addCustomAdvice(QString text);
    QCoro::Task<void> recordAdviceUsage(QString medicineName, QString advice, QString genericName);
    // The medicine no longer remembers this advice nor its use count.
    QCoro::Task<void> forgetAdvice(QString medicineName, QString advice);

    // Operations started and not yet finished; whoever ends the services waits for 0.
    int running() const { return _running; }

private:
    // Counts one running operation for as long as it lives.
    struct Running
    {
        explicit Running(int &count) : _count(count) { ++_count; }
        ~Running() { --_count; }
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;
        int &_count;
    };

    Deps _deps;
    int _running = 0;
};

} // namespace orvanta
