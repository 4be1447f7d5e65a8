#pragma once
// One row of the backend's interaction table, kept in the box "cached_interactions" under
// its pair key. The names are kept as received; only the key is normalised.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class CachedInteraction : public hoardex::HoardexObject
{
public:
    CachedInteraction(qint64 id, QString drugA, QString drugB, QString severity, QString evidenceGrade,
                      bool contraindicated, qint64 updatedAtUnix)
        : id(id), drugA(std::move(drugA)), drugB(std::move(drugB)), severity(std::move(severity)),
          evidenceGrade(std::move(evidenceGrade)), contraindicated(contraindicated), updatedAtUnix(updatedAtUnix)
    {
    }

    qint64 id = 0;
    QString drugA;
    QString drugB;
    QString severity;
    std::optional<QString> mechanism;
    std::optional<QString> clinicalEffect;
    std::optional<QString> onset;
    std::optional<QString> management;
    QString evidenceGrade;
    bool contraindicated = false;
    std::optional<QStringList> references;
    qint64 updatedAtUnix = 0;

    // Both names normalised, ordered, joined by "|".
    static QString pairKey(const QString &a, const QString &b);
    // The record's box key.
    QString key() const { return pairKey(drugA, drugB); }
};

class CachedInteractionAdapter final : public RecordAdapter<CachedInteraction, record_type::kCachedInteraction>
{
public:
    std::shared_ptr<CachedInteraction> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const CachedInteraction &value) const override;
};

} // namespace orvanta
