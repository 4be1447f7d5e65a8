#pragma once
// The vitals and general findings taken at the appointment desk, carried into a new
// prescription that has no examination data yet. Built from an appointment, never stored.

#include <QString>
#include <QVariantMap>

namespace orvanta {

struct Appointment;

class AppointmentExaminationSnapshot
{
public:
    AppointmentExaminationSnapshot() = default;
    AppointmentExaminationSnapshot(QVariantMap examination, QString preview)
        : examination(std::move(examination)), preview(std::move(preview))
    {
    }

    // Examination-record keys ("pulse", "bpSystolic", "height", "heightUnit", ...).
    QVariantMap examination;
    // The readable text of those fields; "" when there are none.
    QString preview;

    // The one empty snapshot: no fields, no preview.
    static const AppointmentExaminationSnapshot &empty();
    // What the appointment's vitals give; the empty snapshot when they give nothing.
    static AppointmentExaminationSnapshot fromAppointment(const Appointment &appointment);

    // Only the fields count; the preview is not looked at.
    bool isEmpty() const { return examination.isEmpty(); }
    bool isNotEmpty() const { return !isEmpty(); }

    // A new map {"examination": copy of the fields, "preview": preview}.
    QVariantMap toClinicalExaminationData() const;
};

} // namespace orvanta
