#include "providers/active_prescription_provider.h"

namespace orvanta {

ActivePrescriptionProvider::ActivePrescriptionProvider(QObject *parent) : QObject(parent) {}

void ActivePrescriptionProvider::mirrorFromScreen(Mirror v)
{
    _patientInfo = std::move(v.patientInfo);
    _clinicalData = v.clinicalData ? std::move(v.clinicalData) : std::make_shared<ClinicalData>();
    _medicines = std::move(v.medicines);
    _adviceList = std::move(v.adviceList);
    _followUpItems = std::move(v.followUpItems);
    if (v.followUpDate)
        _followUpDate = v.followUpDate;
    if (v.referralText)
        _referralText = v.referralText;
    Q_EMIT changed();
}

void ActivePrescriptionProvider::clear()
{
    _patientInfo.reset();
    _clinicalData = std::make_shared<ClinicalData>();
    _medicines.clear();
    _adviceList.clear();
    _followUpItems.clear();
    _followUpDate.reset();
    _referralText.reset();
    Q_EMIT changed();
}

bool ActivePrescriptionProvider::hasPatient() const
{
    return _patientInfo && !_patientInfo->name().isEmpty();
}

bool ActivePrescriptionProvider::isEmpty() const
{
    return !hasPatient() && _medicines.isEmpty() && _adviceList.isEmpty();
}

} // namespace orvanta
