#pragma once
// A named set of investigations, each with its LOINC code, that the doctor applies in one
// click. Kept in the box "investigation_groups" under its id; built-in groups have ids that
// begin "predefined_".

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvanta {

class InvestigationGroup : public hoardex::HoardexObject
{
public:
    // Missing codes are one "" per investigation; the score starts at 0; missing times are
    // now, in local time.
    InvestigationGroup(QString id, QString name, QStringList investigations,
                       std::optional<QStringList> loincCodes = std::nullopt, qint64 score = 0,
                       std::optional<QDateTime> createdAt = std::nullopt,
                       std::optional<QDateTime> updatedAt = std::nullopt);

    QString id;
    QString name;
    QStringList investigations;
    // Parallel to investigations; may be shorter (see codeAt).
    QStringList loincCodes;
    qint64 score = 0;
    QDateTime createdAt;
    QDateTime updatedAt;

    // The LOINC code of the investigation at `index`; "" beyond the end of the code list.
    QString codeAt(qsizetype index) const { return loincCodes.value(index, QStringLiteral("")); }

    // A new group with the same id, score and createdAt, the given values and updatedAt now;
    // this group stays unchanged.
    std::shared_ptr<InvestigationGroup> copyWith(QStringList investigations, QStringList loincCodes,
                                                 QString name) const;
};

// Seven fields: 0 id, 1 name, 2 investigations, 3 loincCodes, 4 score, 5 createdAt, 6 updatedAt.
class InvestigationGroupAdapter final : public RecordAdapter<InvestigationGroup, record_type::kInvestigationGroup>
{
public:
    std::shared_ptr<InvestigationGroup> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const InvestigationGroup &value) const override;
};

} // namespace orvanta
