#pragma once
// Page layout of the indoor (ward) prescription form. Kept as JSON text (camelCase keys,
// each the field's own name) under the per-doctor preference "indoor_prescription_settings".

#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvanta {

enum class IndoorPageOrientation { portrait = 0, landscape = 1 };

QString toName(IndoorPageOrientation o);

class IndoorPrescriptionSettings
{
public:
    // Leaving logoPath out of copyWith keeps it; passing an explicit nullopt clears it.
    using LogoPathChange = std::optional<std::optional<QString>>;

    IndoorPrescriptionSettings() = default;

    IndoorPageOrientation orientation() const { return _orientation; }
    double marginTop() const { return _marginTop; }
    double marginBottom() const { return _marginBottom; }
    double marginLeft() const { return _marginLeft; }
    double marginRight() const { return _marginRight; }
    double paddingTop() const { return _paddingTop; }
    double paddingBottom() const { return _paddingBottom; }
    double paddingLeft() const { return _paddingLeft; }
    double paddingRight() const { return _paddingRight; }
    double lineSpacing() const { return _lineSpacing; }
    double wordSpacing() const { return _wordSpacing; }
    double fontSize() const { return _fontSize; }
    double centerLinePosition() const { return _centerLinePosition; }
    double centerLineWidth() const { return _centerLineWidth; }
    const QString &centerLineColor() const { return _centerLineColor; }
    const QString &institutionName() const { return _institutionName; }
    const QString &institutionAddress() const { return _institutionAddress; }
    const QString &institutionPhone() const { return _institutionPhone; }
    const std::optional<QString> &logoPath() const { return _logoPath; }
    bool showLogo() const { return _showLogo; }
    double logoSize() const { return _logoSize; }

    QJsonObject toJson() const;
    QString toJsonString() const;
    // Missing or null keys take the defaults; a wrongly typed value throws FormatError.
    static IndoorPrescriptionSettings fromJson(const QJsonObject &json);
    // Throws FormatError on text that is not a JSON object.
    static IndoorPrescriptionSettings fromJsonString(const QString &text);

    struct Changes
    {
        std::optional<IndoorPageOrientation> orientation;
        std::optional<double> marginTop, marginBottom, marginLeft, marginRight;
        std::optional<double> paddingTop, paddingBottom, paddingLeft, paddingRight;
        std::optional<double> lineSpacing, wordSpacing, fontSize;
        std::optional<double> centerLinePosition, centerLineWidth;
        std::optional<QString> institutionName, institutionAddress, institutionPhone;
        LogoPathChange logoPath;
    };
    IndoorPrescriptionSettings copyWith(const Changes &changes) const;
    IndoorPrescriptionSettings copyWith() const { return *this; }

    bool operator==(const IndoorPrescriptionSettings &) const = default;

private:
    IndoorPageOrientation _orientation = IndoorPageOrientation::portrait;
    double _marginTop = 20;
    double _marginBottom = 20;
    double _marginLeft = 20;
    double _marginRight = 20;
    double _paddingTop = 16;
    double _paddingBottom = 16;
    double _paddingLeft = 16;
    double _paddingRight = 16;
    double _lineSpacing = 1.5;
    double _wordSpacing = 1.0;
    double _fontSize = 14;
    double _centerLinePosition = 0.5;
    double _centerLineWidth = 2;
    QString _centerLineColor = QStringLiteral("#1E293B");
    QString _institutionName;
    QString _institutionAddress;
    QString _institutionPhone;
    std::optional<QString> _logoPath;
    bool _showLogo = true;
    double _logoSize = 80;
};

} // namespace orvanta
