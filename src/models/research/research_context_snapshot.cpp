#include "models/research/research_context_snapshot.h"

namespace orvanta {

using hoardex::HoardexValue;

std::shared_ptr<ResearchContextSnapshot> ResearchContextSnapshotAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ResearchContextSnapshot"));
    return std::make_shared<ResearchContextSnapshot>(f.dateTime(0), f.text(1));
}

void ResearchContextSnapshotAdapter::write(hoardex::BinaryWriter &writer, const ResearchContextSnapshot &s) const
{
    RecordFieldWriter w(writer, record_field_count::kResearchContextSnapshot);
    w.field(0, HoardexValue(s.cachedAt));
    w.field(1, HoardexValue(s.contextText));
}

} // namespace orvanta
