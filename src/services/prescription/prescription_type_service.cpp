#include "services/prescription/prescription_type_service.h"

#include "services/config/preferences.h"

#include <stdexcept>

namespace orvanta {

PrescriptionTypeService::PrescriptionTypeService(Deps deps) : _deps(deps) {}

QCoro::Task<PrescriptionType> PrescriptionTypeService::getPrescriptionType()
{
    if (!_cached) {
        const std::optional<QString> stored = _deps.preferences.getString(QString::fromLatin1(kKey));
        _cached = stored ? prescriptionTypeFromName(*stored) : PrescriptionType::outdoor;
    }
    co_return *_cached;
}

QCoro::Task<void> PrescriptionTypeService::savePrescriptionType(PrescriptionType type)
{
    if (!_deps.preferences.setString(QString::fromLatin1(kKey), toName(type)))
        throw std::runtime_error("the prescription type could not be stored");
    _cached = type;
    co_return;
}

void PrescriptionTypeService::dropCache() { _cached.reset(); }

} // namespace orvanta
