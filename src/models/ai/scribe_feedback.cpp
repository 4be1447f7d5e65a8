#include "models/ai/scribe_feedback.h"

#include "models/ai/stored_text_list.h"

namespace orvanta {

using hoardex::HoardexValue;

std::shared_ptr<ScribeFeedback> ScribeFeedbackAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ScribeFeedback"));
    auto fb = std::make_shared<ScribeFeedback>();
    fb->sessionId = f.optText(0).value_or(QStringLiteral(""));
    fb->timestamp = f.optDateTime(1).value_or(QDateTime::currentDateTime());
    fb->section = f.optText(2).value_or(QStringLiteral(""));
    fb->scribeLine = f.optText(3).value_or(QStringLiteral(""));
    fb->correctedLine = f.optText(4).value_or(QStringLiteral(""));
    fb->diagnoses = storedTextList(f, 5);
    return fb;
}

void ScribeFeedbackAdapter::write(hoardex::BinaryWriter &writer, const ScribeFeedback &fb) const
{
    RecordFieldWriter w(writer, record_field_count::kScribeFeedback);
    w.field(0, HoardexValue(fb.sessionId));
    w.field(1, HoardexValue(fb.timestamp));
    w.field(2, HoardexValue(fb.section));
    w.field(3, HoardexValue(fb.scribeLine));
    w.field(4, HoardexValue(fb.correctedLine));
    w.textList(5, fb.diagnoses);
}

} // namespace orvanta
