#pragma once
// Checks, just before a prescription is stored, that the JSON texts of its structured
// sections read back with the shape their readers expect. It never rejects a prescription:
// each malformed text becomes one finding "<record type>.<field>: <reason>" and one line in
// the parse-failure log, and the save goes on.

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class SavedPrescription;

class PrescriptionValidator
{
public:
    // Findings in field order (prescription sections, then medicine schedules in list
    // order); empty when all is well. Sets an absent schemaVersion to 2. Never throws.
    static QStringList validate(SavedPrescription &prescription);

    // A JSON text of any top-level value (also a bare text or number): the value, or the
    // decoder's error text.
    struct Decoded
    {
        std::optional<QJsonValue> value;
        QString error;
    };
    static Decoded decode(const QString &text);
    // "object", "list", "text", "number", "boolean" or "null".
    static QString typeName(const QJsonValue &value);

private:
    static void _checkJsonList(QStringList &findings, const std::optional<QString> &text, const QString &field,
                               const QString &recordId);
    static void _checkJsonMap(QStringList &findings, const std::optional<QString> &text, const QString &recordId);
    static void _flag(QStringList &findings, const QString &source, const QString &field, const QString &recordId,
                      const QString &raw, const QString &reason);
};

} // namespace orvanta
