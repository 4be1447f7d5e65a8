#pragma once
// One brand of a recommended drug; camelCase JSON.

#include <optional>

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace orvanta {

struct BrandInfo
{
    QString brandName{};
    QString manufacturer{};
    QStringList availableForms{};
    std::optional<QString> priceRangeBDT{};
    bool isEssentialDrug = false;
    std::optional<QString> availabilityLevel{};

    QJsonObject toJson() const;
    // Missing keys take the defaults above; throws FormatError on a value of the wrong kind.
    static BrandInfo fromJson(const QJsonObject &json);

    bool operator==(const BrandInfo &) const = default;
};

} // namespace orvanta
