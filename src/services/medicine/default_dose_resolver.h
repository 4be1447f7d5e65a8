#pragma once
// The default dose of a medicine line, from three sources in a fixed order: the doctor's own
// default for the brand (dose memory), a default derived from his prescribing (derived
// store), then the default dose of the generic (override or built-in). Never fails: a
// failing source is logged and the next is tried.

#include "models/medicine/dose_memory.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace orvanta {

class DoseMemoryService;
class MedicineDoseLookup;
class DerivedDoseStore;
class GenericDoseDefaultService;

class DefaultDoseResolver
{
public:
    struct Deps
    {
        DoseMemoryService &doses;
        MedicineDoseLookup &lookup;
        DerivedDoseStore &derived;
        GenericDoseDefaultService &generics;
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    explicit DefaultDoseResolver(Deps deps) : _deps(std::move(deps)) {}

    QCoro::Task<std::optional<DoseMemory>> resolve(QString genericName, QString name, QString form);

    // A remembered form fits the line's form: either is blank, they are equal ignoring case,
    // or both give the same schedule type.
    static bool isFormCompatible(const QString &form, const QString &rememberedForm);

private:
    QCoro::Task<std::optional<DoseMemory>> brandDefault(QString name, QString form);

    Deps _deps;
};

} // namespace orvanta
