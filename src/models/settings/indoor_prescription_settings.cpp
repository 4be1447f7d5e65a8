#include "models/settings/indoor_prescription_settings.h"

#include "models/json_error.h"
#include "models/json_reading.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace orvanta {

namespace {

constexpr const char *kRecord = "IndoorPrescriptionSettings";

} // namespace

QString toName(IndoorPageOrientation o)
{
    return o == IndoorPageOrientation::landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
}

QJsonObject IndoorPrescriptionSettings::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("orientation"), toName(_orientation));
    o.insert(QStringLiteral("marginTop"), _marginTop);
    o.insert(QStringLiteral("marginBottom"), _marginBottom);
    o.insert(QStringLiteral("marginLeft"), _marginLeft);
    o.insert(QStringLiteral("marginRight"), _marginRight);
    o.insert(QStringLiteral("paddingTop"), _paddingTop);
    o.insert(QStringLiteral("paddingBottom"), _paddingBottom);
    o.insert(QStringLiteral("paddingLeft"), _paddingLeft);
    o.insert(QStringLiteral("paddingRight"), _paddingRight);
    o.insert(QStringLiteral("lineSpacing"), _lineSpacing);
    o.insert(QStringLiteral("wordSpacing"), _wordSpacing);
    o.insert(QStringLiteral("fontSize"), _fontSize);
    o.insert(QStringLiteral("centerLinePosition"), _centerLinePosition);
    o.insert(QStringLiteral("centerLineWidth"), _centerLineWidth);
    o.insert(QStringLiteral("centerLineColor"), _centerLineColor);
    o.insert(QStringLiteral("institutionName"), _institutionName);
    o.insert(QStringLiteral("institutionAddress"), _institutionAddress);
    o.insert(QStringLiteral("institutionPhone"), _institutionPhone);
    o.insert(QStringLiteral("logoPath"), _logoPath ? QJsonValue(*_logoPath) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("showLogo"), _showLogo);
    o.insert(QStringLiteral("logoSize"), _logoSize);
    return o;
}

QString IndoorPrescriptionSettings::toJsonString() const
{
    return QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}

IndoorPrescriptionSettings IndoorPrescriptionSettings::fromJson(const QJsonObject &o)
{
    IndoorPrescriptionSettings s;
    s._orientation = o.value(QLatin1String("orientation")) == QJsonValue(QStringLiteral("landscape"))
                         ? IndoorPageOrientation::landscape
                         : IndoorPageOrientation::portrait;
    const auto num = [&o](const char *key, double fallback) { return json::number(o, key, fallback, kRecord); };
    s._marginTop = num("marginTop", s._marginTop);
    s._marginBottom = num("marginBottom", s._marginBottom);
    s._marginLeft = num("marginLeft", s._marginLeft);
    s._marginRight = num("marginRight", s._marginRight);
    s._paddingTop = num("paddingTop", s._paddingTop);
    s._paddingBottom = num("paddingBottom", s._paddingBottom);
    s._paddingLeft = num("paddingLeft", s._paddingLeft);
    s._paddingRight = num("paddingRight", s._paddingRight);
    s._lineSpacing = num("lineSpacing", s._lineSpacing);
    s._wordSpacing = num("wordSpacing", s._wordSpacing);
    s._fontSize = num("fontSize", s._fontSize);
    s._centerLinePosition = num("centerLinePosition", s._centerLinePosition);
    s._centerLineWidth = num("centerLineWidth", s._centerLineWidth);
    s._centerLineColor = json::text(o, "centerLineColor", s._centerLineColor, kRecord);
    s._institutionName = json::text(o, "institutionName", s._institutionName, kRecord);
    s._institutionAddress = json::text(o, "institutionAddress", s._institutionAddress, kRecord);
    s._institutionPhone = json::text(o, "institutionPhone", s._institutionPhone, kRecord);
    s._logoPath = json::optText(o, "logoPath", kRecord);
    s._showLogo = json::boolean(o, "showLogo", s._showLogo, kRecord);
    s._logoSize = num("logoSize", s._logoSize);
    return s;
}

IndoorPrescriptionSettings IndoorPrescriptionSettings::fromJsonString(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatError(QStringLiteral("IndoorPrescriptionSettings.fromJsonString: ") + error.errorString());
    if (!doc.isObject())
        throw FormatError(QStringLiteral("IndoorPrescriptionSettings.fromJsonString: not a JSON object"));
    return fromJson(doc.object());
}

IndoorPrescriptionSettings IndoorPrescriptionSettings::copyWith(const Changes &c) const
{
    IndoorPrescriptionSettings s = *this;
    s._orientation = c.orientation.value_or(_orientation);
    s._marginTop = c.marginTop.value_or(_marginTop);
    s._marginBottom = c.marginBottom.value_or(_marginBottom);
    s._marginLeft = c.marginLeft.value_or(_marginLeft);
    s._marginRight = c.marginRight.value_or(_marginRight);
    s._paddingTop = c.paddingTop.value_or(_paddingTop);
    s._paddingBottom = c.paddingBottom.value_or(_paddingBottom);
    s._paddingLeft = c.paddingLeft.value_or(_paddingLeft);
    s._paddingRight = c.paddingRight.value_or(_paddingRight);
    s._lineSpacing = c.lineSpacing.value_or(_lineSpacing);
    s._wordSpacing = c.wordSpacing.value_or(_wordSpacing);
    s._fontSize = c.fontSize.value_or(_fontSize);
    s._centerLinePosition = c.centerLinePosition.value_or(_centerLinePosition);
    s._centerLineWidth = c.centerLineWidth.value_or(_centerLineWidth);
    s._institutionName = c.institutionName.value_or(_institutionName);
    s._institutionAddress = c.institutionAddress.value_or(_institutionAddress);
    s._institutionPhone = c.institutionPhone.value_or(_institutionPhone);
    if (c.logoPath)
        s._logoPath = *c.logoPath;
    return s;
}

} // namespace orvanta
