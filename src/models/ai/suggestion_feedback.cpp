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

namespace {

enum class SuggestionFeedbackField : quint8 {
    id = 0,
    timestamp = 1,
    kind = 2,
    suggestion = 3,
    accepted = 4,
    contextKey = 5,
    complaints = 6,
    diagnoses = 7,
};

} // namespace

std::shared_ptr<SuggestionFeedback> SuggestionFeedbackAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SuggestionFeedback"));
    auto s = std::make_shared<SuggestionFeedback>();
    s->id = f.optText(SuggestionFeedbackField::id).value_or(QStringLiteral(""));
    s->timestamp = f.optDateTime(SuggestionFeedbackField::timestamp).value_or(QDateTime::currentDateTime());
    s->kind = f.optText(SuggestionFeedbackField::kind).value_or(QStringLiteral(""));
    s->suggestion = f.optText(SuggestionFeedbackField::suggestion).value_or(QStringLiteral(""));
    s->accepted = f.optBool(SuggestionFeedbackField::accepted).value_or(false);
    s->contextKey = f.optText(SuggestionFeedbackField::contextKey).value_or(QStringLiteral(""));
    s->complaints = storedTextList(f, SuggestionFeedbackField::complaints);
    s->diagnoses = storedTextList(f, SuggestionFeedbackField::diagnoses);
    return s;
}

void SuggestionFeedbackAdapter::write(hoardex::BinaryWriter &writer, const SuggestionFeedback &s) const
{
    RecordFieldWriter w(writer, record_field_count::kSuggestionFeedback);
    w.field(SuggestionFeedbackField::id, HoardexValue(s.id));
    w.field(SuggestionFeedbackField::timestamp, HoardexValue(s.timestamp));
    w.field(SuggestionFeedbackField::kind, HoardexValue(s.kind));
    w.field(SuggestionFeedbackField::suggestion, HoardexValue(s.suggestion));
    w.field(SuggestionFeedbackField::accepted, HoardexValue(s.accepted));
    w.field(SuggestionFeedbackField::contextKey, HoardexValue(s.contextKey));
    w.textList(SuggestionFeedbackField::complaints, s.complaints);
    w.textList(SuggestionFeedbackField::diagnoses, s.diagnoses);
}

} // namespace orvanta
