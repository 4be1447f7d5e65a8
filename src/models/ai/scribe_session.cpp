#include "models/ai/scribe_session.h"

#include "models/ai/stored_text_list.h"

namespace orvanta {

using hoardex::HoardexValue;

ScribeSession ScribeSession::copyWith(const QString &newTranscriptJson, const QDateTime &newUpdatedAt) const
{
    ScribeSession copy = *this;
    copy.transcriptJson = newTranscriptJson;
    copy.updatedAt = newUpdatedAt;
    copy.noteJson = QStringLiteral("");
    copy.isEdited = true;
    return copy;
}

std::shared_ptr<ScribeSession> ScribeSessionAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ScribeSession"));
    auto s = std::make_shared<ScribeSession>(f.text(0), f.optText(1), f.optText(2), f.dateTime(3), f.dateTime(4),
                                             f.optText(5).value_or(QStringLiteral("")),
                                             f.optText(6).value_or(QStringLiteral("auto")));
    s->audioPath = f.optText(7);
    s->audioMimeType = f.optText(8);
    s->durationSeconds = f.optInteger(9).value_or(0);
    s->transcriptJson = f.optText(10);
    s->noteJson = f.optText(11);
    s->chunkPaths = storedTextList(f, 12);
    s->storageDirOverride = f.optText(13);
    s->isEdited = f.optBool(14).value_or(false);
    s->variantsJson = storedTextList(f, 15);
    return s;
}

void ScribeSessionAdapter::write(hoardex::BinaryWriter &writer, const ScribeSession &s) const
{
    RecordFieldWriter w(writer, record_field_count::kScribeSession);
    w.field(0, HoardexValue(s.id));
    w.field(1, HoardexValue(s.patientId));
    w.field(2, HoardexValue(s.patientName));
    w.field(3, HoardexValue(s.createdAt));
    w.field(4, HoardexValue(s.updatedAt));
    w.field(5, HoardexValue(s.title));
    w.field(6, HoardexValue(s.language));
    w.field(7, HoardexValue(s.audioPath));
    w.field(8, HoardexValue(s.audioMimeType));
    w.field(9, HoardexValue(s.durationSeconds));
    w.field(10, HoardexValue(s.transcriptJson));
    w.field(11, HoardexValue(s.noteJson));
    w.textList(12, s.chunkPaths);
    w.field(13, HoardexValue(s.storageDirOverride));
    w.field(14, HoardexValue(s.isEdited));
    w.textList(15, s.variantsJson);
}

} // namespace orvanta
