#include "models/appointment/linked_rx.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "models/json_reading.h"

namespace orvanta {

namespace {

bool isMissing(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

std::optional<QString> cleaned(const QVariantMap &map, const char *key)
{
    const QVariant v = map.value(QLatin1String(key));
    if (isMissing(v))
        return std::nullopt;
    const QString text = json::textForm(v).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

bool LinkedRx::isValidRxNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() != 9)
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

std::optional<QString> LinkedRx::extractRxNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.startsWith(QLatin1Char('{'))) {
        const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8());
        if (doc.isObject() && doc.object().contains(QLatin1String("uuid"))) {
            const QString uuid = json::textForm(doc.object().value(QLatin1String("uuid"))).trimmed();
            if (isValidRxNumber(uuid))
                return uuid;
        }
    }
    QString digits;
    for (QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits.isEmpty() ? std::nullopt : std::optional<QString>(digits);
}

std::optional<LinkedRx> LinkedRx::fromMap(const QVariantMap &map)
{
    std::optional<QString> number;
    for (const char *key : {"prescription_uuid", "rx_number", "prescriptionUuid"}) {
        const QVariant v = map.value(QLatin1String(key));
        if (!isMissing(v)) {
            number = json::textForm(v).trimmed();
            break;
        }
    }
    if (!number || number->isEmpty())
        return std::nullopt;

    LinkedRx rx = fromNumber(*number);
    rx.patientSummary = cleaned(map, "patient_summary");
    rx.date = cleaned(map, "date");
    rx.diagnosis = cleaned(map, "diagnosis");
    const QVariant count = map.value(QStringLiteral("medicine_count"));
    bool ok = false;
    const int n = (isMissing(count) ? QString() : json::textForm(count)).toInt(&ok, 10);
    rx.medicineCount = ok ? n : 0;
    const QVariant linked = map.value(QStringLiteral("already_linked"));
    rx.alreadyLinked = linked.typeId() == QMetaType::Bool && linked.toBool();
    return rx;
}

} // namespace orvanta
