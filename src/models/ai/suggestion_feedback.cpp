#include "models/ai/suggestion_feedback.h"

#include "models/ai/stored_text_list.h"

namespace orvanta {

using hoardex::HoardexValue;

SuggestionFeedback SuggestionFeedback::copyWith(const QDateTime &newTimestamp) const
{
    SuggestionFeedback copy = *this;
    copy.timestamp = newTimestamp;
    copy.accepted = true;
    return copy;
}

std::shared_ptr<SuggestionFeedback> SuggestionFeedbackAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SuggestionFeedback"));
    auto s = std::make_shared<SuggestionFeedback>();
    s->id = f.optText(0).value_or(QStringLiteral(""));
    s->timestamp = f.optDateTime(1).value_or(QDateTime::currentDateTime());
    s->kind = f.optText(2).value_or(QStringLiteral(""));
    s->suggestion = f.optText(3).value_or(QStringLiteral(""));
    s->accepted = f.optBool(4).value_or(false);
    s->contextKey = f.optText(5).value_or(QStringLiteral(""));
    s->complaints = storedTextList(f, 6);
    s->diagnoses = storedTextList(f, 7);
    return s;
}

void SuggestionFeedbackAdapter::write(hoardex::BinaryWriter &writer, const SuggestionFeedback &s) const
{
    RecordFieldWriter w(writer, record_field_count::kSuggestionFeedback);
    w.field(0, HoardexValue(s.id));
    w.field(1, HoardexValue(s.timestamp));
    w.field(2, HoardexValue(s.kind));
    w.field(3, HoardexValue(s.suggestion));
    w.field(4, HoardexValue(s.accepted));
    w.field(5, HoardexValue(s.contextKey));
    w.textList(6, s.complaints);
    w.textList(7, s.diagnoses);
}

} // namespace orvanta
