#pragma once
// The doctor's decision to keep two drugs together although the duplicate-therapy check
// flagged them; kept in the encrypted box "duplicate_overrides" under its pair key. The
// names keep the order the alert gave; only the key is ordered.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QString>

#include <optional>

namespace orvanta {

// Why two drugs count as duplicate therapy.
enum class DuplicateMatchKind { sameGeneric, fdcComponentOverlap, sameDrugClass, sameTherapeuticCategory, sharedFunctionalTag };

QString toName(DuplicateMatchKind kind);
// "DuplicateMatchKind.sameGeneric".
QString toString(DuplicateMatchKind kind);
std::optional<DuplicateMatchKind> duplicateMatchKindFromName(const QString &name);

class DuplicateOverride : public hoardex::HoardexObject
{
public:
    DuplicateOverride(QString pairKey, QString drugA, QString drugB, QString kind, QString severity,
                      QString reason, std::optional<QString> prescriptionUuid, qint64 overriddenAt,
                      qint64 overrideCount, std::optional<QString> note = std::nullopt)
        : pairKey(std::move(pairKey)), drugA(std::move(drugA)), drugB(std::move(drugB)), kind(std::move(kind)),
          severity(std::move(severity)), reason(std::move(reason)), prescriptionUuid(std::move(prescriptionUuid)),
          overriddenAt(overriddenAt), overrideCount(overrideCount), note(std::move(note))
    {
    }

    QString pairKey;
    QString drugA;
    QString drugB;
    // Bare name of the DuplicateMatchKind.
    QString kind;
    // "critical", "high", "moderate" or "none".
    QString severity;
    QString reason;
    std::optional<QString> prescriptionUuid;
    // Unix seconds of the latest override.
    qint64 overriddenAt = 0;
    qint64 overrideCount = 0;
    // Nothing of ours writes it; kept as stored.
    std::optional<QString> note;

    // Both names normalised, ordered, joined by "||".
    static QString makePairKey(const QString &a, const QString &b);
};

class DuplicateOverrideAdapter final : public RecordAdapter<DuplicateOverride, record_type::kDuplicateOverride>
{
public:
    std::shared_ptr<DuplicateOverride> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const DuplicateOverride &value) const override;
};

} // namespace orvanta
