#pragma once
// One suggested follow-up visit (title, checklist, interval), made fresh for each suggestion
// run and discarded after use; never stored.

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class FollowUpGroup : public hoardex::HoardexObject
{
public:
    FollowUpGroup(QString id, QString name, QStringList items, qint64 daysAfter, QString dateUnit,
                  std::optional<QDateTime> specificDate = std::nullopt,
                  std::optional<QDateTime> createdAt = std::nullopt,
                  std::optional<QDateTime> updatedAt = std::nullopt)
        : id(std::move(id)), name(std::move(name)), items(std::move(items)), daysAfter(daysAfter),
          dateUnit(std::move(dateUnit)), specificDate(std::move(specificDate)),
          createdAt(createdAt.value_or(QDateTime::currentDateTime())),
          updatedAt(updatedAt.value_or(QDateTime::currentDateTime()))
    {
    }

    QString id;
    QString name;
    QStringList items;
    // Counted in dateUnit: "দিন", "সপ্তাহ", "মাস" or "বছর".
    qint64 daysAfter = 0;
    QString dateUnit;
    std::optional<QDateTime> specificDate;
    QDateTime createdAt;
    QDateTime updatedAt;

    // camelCase keys in field order; dates as ISO-8601 texts, an absent specificDate as null.
    QJsonObject toJson() const;
};

} // namespace orvanta
