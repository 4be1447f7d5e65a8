#pragma once
// Whether and where the doctor's header block shows on the prescription workspace, what it
// shows, and where the patient bar sits. Per doctor: "prescription_show_doctor_header",
// "prescription_doctor_info_placement", "prescription_doctor_info_content",
// "prescription_patient_bar_placement" (indices; absent or out of range gives the default),
// scoped with the doctor known at each read or write.

#include "models/prescription/prescription_theme.h"

#include <QObject>

namespace orvanta {

class DoctorSessionHolder;
class Preferences;

class DoctorInfoDisplayProvider : public QObject
{
    Q_OBJECT
public:
    // The stored settings are read and written in `preferences` under the signed-in doctor's
    // keys; both outlive the holder.
    DoctorInfoDisplayProvider(Preferences &preferences, const DoctorSessionHolder &doctor, QObject *parent = nullptr);

    bool showDoctorInfo() const { return _showDoctorInfo; }
    DoctorInfoPlacement placement() const { return _placement; }
    DoctorInfoContent content() const { return _content; }
    PatientBarPlacement patientBarPlacement() const { return _patientBar; }
    // The top bar always shows the profile.
    DoctorInfoContent effectiveContent() const;
    bool isPatientBarInUpperSection() const;

    void setShowDoctorInfo(bool show);
    void setPlacement(DoctorInfoPlacement placement);
    // Only while the block sits on top of the prescription.
    void setContent(DoctorInfoContent content);
    // Only while the block is shown in the top bar.
    void setPatientBarPlacement(PatientBarPlacement placement);

    // Reads the four values again (the workspace calls it when it opens and after its
    // layout settings close).
    void reload();

Q_SIGNALS:
    void changed();

private:
    QString scoped(const char *key) const;
    int readIndex(const char *key, int fallback) const;

    Preferences &_prefs;
    const DoctorSessionHolder &_doctor;
    bool _showDoctorInfo = true;
    DoctorInfoPlacement _placement = DoctorInfoPlacement::prescriptionTop;
    DoctorInfoContent _content = DoctorInfoContent::profile;
    PatientBarPlacement _patientBar = PatientBarPlacement::upperSection;
};

} // namespace orvanta
