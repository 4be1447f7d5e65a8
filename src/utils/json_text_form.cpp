#include "utils/json_text_form.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace orvanta::lenient {

std::optional<QString> textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

QString textOrEmpty(const QJsonValue &value) { return textForm(value).value_or(QString()); }

std::optional<QString> textForm(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return textForm(QJsonValue::fromVariant(value));
}

QString textOrEmpty(const QVariant &value) { return textForm(value).value_or(QString()); }

QString scalarText(const QJsonValue &value)
{
    if (value.isString() || value.isDouble() || value.isBool())
        return *textForm(value);
    return QString();
}

std::optional<QString> stringValue(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> asInteger(const QJsonValue &value)
{
    const auto text = textForm(value);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 n = text->trimmed().toLongLong(&ok, 10);
    return ok ? std::optional(n) : std::nullopt;
}

std::optional<double> asNumber(const QJsonValue &value)
{
    const auto text = textForm(value);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double d = text->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QDateTime normaliseZone(const QDateTime &dt)
{
    return dt.timeSpec() == Qt::OffsetFromUTC ? dt.toUTC() : dt;
}

std::optional<QDateTime> asDate(const QJsonValue &value)
{
    const auto text = textForm(value);
    if (!text)
        return std::nullopt;
    const QString t = text->trimmed();
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (dt.isValid())
        return normaliseZone(dt);
    const QDate d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid())
        return d.startOfDay();
    return std::nullopt;
}

} // namespace orvanta::lenient
