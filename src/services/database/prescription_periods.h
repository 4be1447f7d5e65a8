#pragma once
// The doctor's prescriptions of a period of the calendar, taken from a list the prescription
// store gave (newest first stays newest first). Local time throughout.

#include <QDate>
#include <QDateTime>
#include <QList>

#include <memory>

namespace orvanta {

class SavedPrescription;

namespace PrescriptionPeriods {

using PrescriptionPtr = std::shared_ptr<SavedPrescription>;

// Monday 00:00 of the week that holds `day`.
QDateTime weekStart(const QDate &day);
// Created strictly between today 00:00 and 24 hours later.
QList<PrescriptionPtr> todays(const QList<PrescriptionPtr> &all, const QDateTime &now);
// Created from Monday 00:00 of this week up to `now`.
QList<PrescriptionPtr> thisWeeks(const QList<PrescriptionPtr> &all, const QDateTime &now);

} // namespace PrescriptionPeriods

} // namespace orvanta
