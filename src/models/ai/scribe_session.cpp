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

namespace {

enum class ScribeSessionField : quint8 {
    id = 0,
    patientId = 1,
    patientName = 2,
    createdAt = 3,
    updatedAt = 4,
    title = 5,
    language = 6,
    audioPath = 7,
    audioMimeType = 8,
    durationSeconds = 9,
    transcriptJson = 10,
    noteJson = 11,
    chunkPaths = 12,
    storageDirOverride = 13,
    isEdited = 14,
    variantsJson = 15,
};

} // namespace

std::shared_ptr<ScribeSession> ScribeSessionAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ScribeSession"));
    auto s = std::make_shared<ScribeSession>(
        f.text(ScribeSessionField::id), f.optText(ScribeSessionField::patientId),
        f.optText(ScribeSessionField::patientName), f.dateTime(ScribeSessionField::createdAt),
        f.dateTime(ScribeSessionField::updatedAt), f.optText(ScribeSessionField::title).value_or(QStringLiteral("")),
        f.optText(ScribeSessionField::language).value_or(QStringLiteral("auto")));
    s->audioPath = f.optText(ScribeSessionField::audioPath);
    s->audioMimeType = f.optText(ScribeSessionField::audioMimeType);
    s->durationSeconds = f.optInteger(ScribeSessionField::durationSeconds).value_or(0);
    s->transcriptJson = f.optText(ScribeSessionField::transcriptJson);
    s->noteJson = f.optText(ScribeSessionField::noteJson);
    s->chunkPaths = storedTextList(f, ScribeSessionField::chunkPaths);
    s->storageDirOverride = f.optText(ScribeSessionField::storageDirOverride);
    s->isEdited = f.optBool(ScribeSessionField::isEdited).value_or(false);
    s->variantsJson = storedTextList(f, ScribeSessionField::variantsJson);
    return s;
}

void ScribeSessionAdapter::write(hoardex::BinaryWriter &writer, const ScribeSession &s) const
{
    RecordFieldWriter w(writer, record_field_count::kScribeSession);
    w.field(ScribeSessionField::id, HoardexValue(s.id));
    w.field(ScribeSessionField::patientId, HoardexValue(s.patientId));
    w.field(ScribeSessionField::patientName, HoardexValue(s.patientName));
    w.field(ScribeSessionField::createdAt, HoardexValue(s.createdAt));
    w.field(ScribeSessionField::updatedAt, HoardexValue(s.updatedAt));
    w.field(ScribeSessionField::title, HoardexValue(s.title));
    w.field(ScribeSessionField::language, HoardexValue(s.language));
    w.field(ScribeSessionField::audioPath, HoardexValue(s.audioPath));
    w.field(ScribeSessionField::audioMimeType, HoardexValue(s.audioMimeType));
    w.field(ScribeSessionField::durationSeconds, HoardexValue(s.durationSeconds));
    w.field(ScribeSessionField::transcriptJson, HoardexValue(s.transcriptJson));
    w.field(ScribeSessionField::noteJson, HoardexValue(s.noteJson));
    w.textList(ScribeSessionField::chunkPaths, s.chunkPaths);
    w.field(ScribeSessionField::storageDirOverride, HoardexValue(s.storageDirOverride));
    w.field(ScribeSessionField::isEdited, HoardexValue(s.isEdited));
    w.textList(ScribeSessionField::variantsJson, s.variantsJson);
}

} // namespace orvanta
