#include "providers/doctor_info_display_provider.h"

#include "services/config/preferences.h"
#include "services/session/doctor_session_holder.h"

#include <QTimer>

namespace orvanta {

namespace {

constexpr const char *kShowKey = "prescription_show_doctor_header";
constexpr const char *kPlacementKey = "prescription_doctor_info_placement";
constexpr const char *kContentKey = "prescription_doctor_info_content";
constexpr const char *kPatientBarKey = "prescription_patient_bar_placement";

} // namespace

QString DoctorInfoDisplayProvider::scoped(const char *key) const
{
    return DoctorSession::prefKeyFor(_doctor.current().get(), QString::fromLatin1(key));
}

int DoctorInfoDisplayProvider::readIndex(const char *key, int fallback) const
{
    const auto v = _prefs.getInt(scoped(key));
    return (v && (*v == 0 || *v == 1)) ? *v : fallback;
}

DoctorInfoDisplayProvider::DoctorInfoDisplayProvider(Preferences &preferences, const DoctorSessionHolder &doctor,
                                                     QObject *parent)
    : QObject(parent), _prefs(preferences), _doctor(doctor)
{
    QTimer::singleShot(0, this, [this] { reload(); });
}

void DoctorInfoDisplayProvider::reload()
{
    _showDoctorInfo = _prefs.getBool(scoped(kShowKey)).value_or(true);
    _placement = DoctorInfoPlacement(readIndex(kPlacementKey, 0));
    _content = DoctorInfoContent(readIndex(kContentKey, 0));
    _patientBar = PatientBarPlacement(readIndex(kPatientBarKey, 1));
    Q_EMIT changed();
}

DoctorInfoContent DoctorInfoDisplayProvider::effectiveContent() const
{
    return _placement == DoctorInfoPlacement::prescriptionTop ? _content : DoctorInfoContent::profile;
}

bool DoctorInfoDisplayProvider::isPatientBarInUpperSection() const
{
    return _showDoctorInfo && _placement == DoctorInfoPlacement::topBar &&
           _patientBar == PatientBarPlacement::upperSection;
}

void DoctorInfoDisplayProvider::setShowDoctorInfo(bool show)
{
    if (show == _showDoctorInfo)
        return;
    _showDoctorInfo = show;
    Q_EMIT changed();
    _prefs.setBool(scoped(kShowKey), show);
}

void DoctorInfoDisplayProvider::setPlacement(DoctorInfoPlacement placement)
{
    if (placement == _placement)
        return;
    _placement = placement;
    if (placement == DoctorInfoPlacement::topBar && _content == DoctorInfoContent::customHeader) {
        _content = DoctorInfoContent::profile;
        _prefs.setInt(scoped(kContentKey), int(_content));
    }
    Q_EMIT changed();
    _prefs.setInt(scoped(kPlacementKey), int(placement));
}

void DoctorInfoDisplayProvider::setContent(DoctorInfoContent content)
{
    if (_placement != DoctorInfoPlacement::prescriptionTop || content == _content)
        return;
    _content = content;
    Q_EMIT changed();
    _prefs.setInt(scoped(kContentKey), int(content));
}

void DoctorInfoDisplayProvider::setPatientBarPlacement(PatientBarPlacement placement)
{
    if (!_showDoctorInfo || _placement != DoctorInfoPlacement::topBar || placement == _patientBar)
        return;
    _patientBar = placement;
    Q_EMIT changed();
    _prefs.setInt(scoped(kPatientBarKey), int(placement));
}

} // namespace orvanta
