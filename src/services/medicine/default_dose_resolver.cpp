#include "services/medicine/default_dose_resolver.h"

#include "models/medicine/schedules/schedule_factory.h"
#include "services/medicine/derived_dose_store.h"
#include "services/medicine/dose_memory_service.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/medicine_dose_lookup.h"
#include "utils/error_text.h"

#include <QDebug>

#include <exception>

namespace orvanta {

bool DefaultDoseResolver::isFormCompatible(const QString &form, const QString &rememberedForm)
{
    const QString a = form.trimmed(), b = rememberedForm.trimmed();
    if (a.isEmpty() || b.isEmpty() || a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    return ScheduleFactory::getScheduleTypeFromFormCode(a) == ScheduleFactory::getScheduleTypeFromFormCode(b);
}

QCoro::Task<std::optional<DoseMemory>> DefaultDoseResolver::brandDefault(QString name, QString form)
{
    const QString id = MedicineDoseLookup::medicineId(form, name);
    if (auto own = co_await _deps.doses.getDefaultDose(id); own && isFormCompatible(form, own->formType))
        co_return own;
    const QList<DoseMemory> doses = co_await _deps.lookup.resolveDoses(name, form);
    for (const DoseMemory &d : doses)
        if (d.isDefault && isFormCompatible(form, d.formType))
            co_return d;
    co_return std::nullopt;
}

QCoro::Task<std::optional<DoseMemory>> DefaultDoseResolver::resolve(QString genericName, QString name, QString form)
{
    const QString id = MedicineDoseLookup::medicineId(form, name);
    std::exception_ptr failure;
    try {
        if (auto brand = co_await brandDefault(name, form))
            co_return brand;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "DefaultDoseResolver.resolve: brand lookup failed: " + errorText(failure);

    failure = nullptr;
    try {
        if (auto derived = co_await _deps.derived.lookup(name, form)) {
            DoseMemory d = *derived;
            d.medicineId = id;
            d.medicineName = name;
            d.formType = form;
            co_return d;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "DefaultDoseResolver.resolve: derived lookup failed: " + errorText(failure);

    if (genericName.isEmpty())
        co_return std::nullopt;
    failure = nullptr;
    try {
        const auto generic = co_await _deps.generics.resolveDefaultFor(genericName, form);
        if (!generic)
            co_return std::nullopt;
        DoseMemory d;
        d.medicineId = id;
        d.medicineName = name;
        d.advice = generic->defaultDose.advice;
        d.savedAt = _deps.clock ? _deps.clock() : QDateTime::currentDateTime();
        d.formType = form;
        d.scheduleData = {generic->defaultDose.schedule};
        co_return d;
    } catch (...) {
        failure = std::current_exception();
    }
    qWarning().noquote() << "DefaultDoseResolver.resolve: generic lookup failed: " + errorText(failure);
    co_return std::nullopt;
}

} // namespace orvanta
