#include "models/research/research_context_snapshot.h"

namespace orvanta {

using hoardex::HoardexValue;

namespace {

enum class ResearchContextSnapshotField : quint8 {
    cachedAt = 0,
    contextText = 1,
};

} // namespace

std::shared_ptr<ResearchContextSnapshot> ResearchContextSnapshotAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ResearchContextSnapshot"));
    return std::make_shared<ResearchContextSnapshot>(f.dateTime(ResearchContextSnapshotField::cachedAt),
                                                     f.text(ResearchContextSnapshotField::contextText));
}

void ResearchContextSnapshotAdapter::write(hoardex::BinaryWriter &writer, const ResearchContextSnapshot &s) const
{
    RecordFieldWriter w(writer, record_field_count::kResearchContextSnapshot);
    w.field(ResearchContextSnapshotField::cachedAt, HoardexValue(s.cachedAt));
    w.field(ResearchContextSnapshotField::contextText, HoardexValue(s.contextText));
}

} // namespace orvanta
