#include "models/ai/scribe_feedback.h"

#include "models/ai/stored_text_list.h"

namespace orvanta {

using hoardex::HoardexValue;

namespace {

enum class ScribeFeedbackField : quint8 {
    sessionId = 0,
    timestamp = 1,
    section = 2,
    scribeLine = 3,
    correctedLine = 4,
    diagnoses = 5,
};

} // namespace

std::shared_ptr<ScribeFeedback> ScribeFeedbackAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ScribeFeedback"));
    auto fb = std::make_shared<ScribeFeedback>();
    fb->sessionId = f.optText(ScribeFeedbackField::sessionId).value_or(QStringLiteral(""));
    fb->timestamp = f.optDateTime(ScribeFeedbackField::timestamp).value_or(QDateTime::currentDateTime());
    fb->section = f.optText(ScribeFeedbackField::section).value_or(QStringLiteral(""));
    fb->scribeLine = f.optText(ScribeFeedbackField::scribeLine).value_or(QStringLiteral(""));
    fb->correctedLine = f.optText(ScribeFeedbackField::correctedLine).value_or(QStringLiteral(""));
    fb->diagnoses = storedTextList(f, ScribeFeedbackField::diagnoses);
    return fb;
}

void ScribeFeedbackAdapter::write(hoardex::BinaryWriter &writer, const ScribeFeedback &fb) const
{
    RecordFieldWriter w(writer, record_field_count::kScribeFeedback);
    w.field(ScribeFeedbackField::sessionId, HoardexValue(fb.sessionId));
    w.field(ScribeFeedbackField::timestamp, HoardexValue(fb.timestamp));
    w.field(ScribeFeedbackField::section, HoardexValue(fb.section));
    w.field(ScribeFeedbackField::scribeLine, HoardexValue(fb.scribeLine));
    w.field(ScribeFeedbackField::correctedLine, HoardexValue(fb.correctedLine));
    w.textList(ScribeFeedbackField::diagnoses, fb.diagnoses);
}

} // namespace orvanta
