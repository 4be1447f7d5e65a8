#pragma once
// A cached research context text with the time it was built (box "research_context_cache").
// Nothing opens that box yet; the adapter keeps stored records readable.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace orvanta {

class ResearchContextSnapshot : public hoardex::HoardexObject
{
public:
    ResearchContextSnapshot(QDateTime cachedAt, QString contextText)
        : cachedAt(std::move(cachedAt)), contextText(std::move(contextText))
    {
    }

    QDateTime cachedAt;
    QString contextText;
};

// Two fields: 0 cachedAt, 1 contextText; both required.
class ResearchContextSnapshotAdapter final
    : public RecordAdapter<ResearchContextSnapshot, record_type::kResearchContextSnapshot>
{
public:
    std::shared_ptr<ResearchContextSnapshot> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const ResearchContextSnapshot &value) const override;
};

} // namespace orvanta
