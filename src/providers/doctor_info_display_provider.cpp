#include "providers/doctor_info_display_provider.h"

#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"

#include <QTimer>

namespace orvanta {

namespace {

constexpr const char *kShowKey = "prescription_show_doctor_header";
constexpr const char *kPlacementKey = "prescription_doctor_info_placement";
constexpr const char *kContentKey = "prescription_doctor_info_content";
constexpr const char *kPatientBarKey = "prescription_patient_bar_placement";

QString scoped(const char *key)
{
    return DoctorScopedPrefs::key(QString::fromLatin1(key));
}

int readIndex(const Preferences &prefs, const char *key, int fallback)
{
    const auto v = prefs.getInt(scoped(key));
    return (v && (*v == 0 || *v == 1)) ? *v : fallback;
}

} // namespace

DoctorInfoDisplayProvider::DoctorInfoDisplayProvider(Preferences &preferences, QObject *parent)
    : QObject(parent), _prefs(preferences)
{
    QTimer::singleShot(0, this, [this] { reload(); });
}

void DoctorInfoDisplayProvider::reload()
{
    _showDoctorInfo = _prefs.getBool(scoped(kShowKey)).value_or(true);
    _placement = DoctorInfoPlacement(readIndex(_prefs, kPlacementKey, 0));
    _content = DoctorInfoContent(readIndex(_prefs, kContentKey, 0));
    _patientBar = PatientBarPlacement(readIndex(_prefs, kPatientBarKey, 1));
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
