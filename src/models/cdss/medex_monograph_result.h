#pragma once
// The monograph of one generic drug as read from the Medex drug database of Bangladesh;
// camelCase JSON, kept as a local cache and sent to the backend.

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "models/cdss/brand_info.h"

namespace orvanta {

struct MedexMonographResult
{
    QString genericName{};
    // The database's type of the generic, such as herbal.
    QString medexType = QStringLiteral("general");
    std::optional<QString> mechanism{};
    QStringList indications{};
    QStringList contraindications{};
    QStringList sideEffects{};
    QStringList precautions{};
    std::optional<QString> pregnancyNote{};
    std::optional<QString> dosingText{};
    std::optional<QString> interactionText{};
    std::optional<QString> pediatricUse{};
    std::optional<QString> overdoseText{};
    std::optional<QString> storageNote{};
    std::optional<QString> compositionText{};
    QList<BrandInfo> brands{};
    int totalBrandCount = 0;
    QDateTime fetchedAt = QDateTime::currentDateTime();

    // The lower-cased type contains "herbal".
    bool isHerbal() const;

    // All keys, "fetchedAt" as ISO-8601 text.
    QJsonObject toJson() const;

    // The four list keys accept only arrays (elements in their text form); anything else gives
    // an empty list. An unparsable or missing "fetchedAt" gives the current time. Throws
    // FormatError when a text key holds a non-text, "totalBrandCount" is not an integer, or
    // "brands" is not a list of maps.
    static MedexMonographResult fromJson(const QJsonObject &json);

    bool operator==(const MedexMonographResult &) const = default;
};

} // namespace orvanta
