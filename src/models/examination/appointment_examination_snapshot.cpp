#include "models/examination/appointment_examination_snapshot.h"

#include "models/appointment/appointment.h"
#include "models/appointment/appointment_vitals_mapper.h"

namespace orvanta {

const AppointmentExaminationSnapshot &AppointmentExaminationSnapshot::empty()
{
    static const AppointmentExaminationSnapshot snapshot;
    return snapshot;
}

AppointmentExaminationSnapshot AppointmentExaminationSnapshot::fromAppointment(const Appointment &appointment)
{
    const QVariantMap data = AppointmentVitalsMapper::toExaminationDataFromAppointment(appointment);
    if (data.isEmpty())
        return empty();
    QVariantMap examination = data.value(QStringLiteral("examination")).toMap();
    QString preview = AppointmentVitalsMapper::buildVitalsPreview(examination);
    return AppointmentExaminationSnapshot(std::move(examination), std::move(preview));
}

QVariantMap AppointmentExaminationSnapshot::toClinicalExaminationData() const
{
    // QVariantMap copies on write, so a caller's change never reaches this snapshot.
    return QVariantMap{{QStringLiteral("examination"), examination}, {QStringLiteral("preview"), preview}};
}

} // namespace orvanta
