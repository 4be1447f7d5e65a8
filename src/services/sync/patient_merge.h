#pragma once
// Field by field, what a patient's local record and the backend's copy make together, seen
// from the last state both sides agreed on (the base). Pure functions.
//
// For each compared field: equal on both sides, nothing to do; edited only on the server
// (the local value is the base's), the server's value is taken; edited only here (the server
// still holds the base's), the local value is kept for the upload; edited on both sides to
// different values, a conflict for the doctor. Without a base nothing can be told apart, and
// every differing field is a conflict. The age is one field (its text and parts together).

#include "models/patient/saved_patient.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace orvanta {

struct PatientMergeResult
{
    QStringList taken; // from the server
    QStringList kept; // local edits the server does not have yet
    QStringList conflicts; // edited on both sides

    bool needsUpload() const { return !kept.isEmpty() || !conflicts.isEmpty(); }
};

class PatientMerge
{
public:
    // The compared fields, in review order.
    static const QStringList &fields();
    // A patient map reduced to the compared fields' keys and "updated_at": what a base holds.
    static QJsonObject stateOf(const QJsonObject &map);
    // Whether two maps agree on every compared field.
    static bool sameState(const QJsonObject &a, const QJsonObject &b);
    // Whether two maps agree on one compared field.
    static bool sameField(const QString &field, const QJsonObject &a, const QJsonObject &b);

    static PatientMergeResult merge(const QJsonObject &local, const QJsonObject &server,
                                    const std::optional<QJsonObject> &base);
    // Copies the given fields of the server map into the record (the age: text and parts).
    static void takeFields(SavedPatient &record, const QJsonObject &server, const QStringList &fields);
};

} // namespace orvanta
