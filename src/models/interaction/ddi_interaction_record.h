#pragma once
// One interaction between two drugs as the local interaction engine reports it; built in
// memory from the seed table. The pair is always normalised and ordered.

#include "models/interaction/ddi_severity.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class DdiInteractionRecord : public hoardex::HoardexObject
{
public:
    // Takes the names in any form; stores them normalised and ordered.
    DdiInteractionRecord(const QString &drugA, const QString &drugB, DdiSeverity severity,
                         std::optional<QString> mechanism = std::nullopt,
                         std::optional<QString> effectEn = std::nullopt,
                         std::optional<QString> effectBn = std::nullopt,
                         std::optional<QString> managementEn = std::nullopt,
                         std::optional<QString> managementBn = std::nullopt,
                         std::optional<QString> evidenceLevel = std::nullopt, QStringList sources = {},
                         qint64 version = 0);

    QString drugA;
    QString drugB;
    DdiSeverity severity;
    std::optional<QString> mechanism;
    std::optional<QString> effectEn;
    std::optional<QString> effectBn;
    std::optional<QString> managementEn;
    std::optional<QString> managementBn;
    std::optional<QString> evidenceLevel;
    QStringList sources;
    qint64 version = 0;
};

class DdiInteractionRecordAdapter final
    : public RecordAdapter<DdiInteractionRecord, record_type::kDdiInteractionRecord>
{
public:
    std::shared_ptr<DdiInteractionRecord> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const DdiInteractionRecord &value) const override;
};

} // namespace orvanta
