#pragma once
// One recorded consultation with its audio files, transcript, structured note and note
// variants, kept by the scribe session service in the encrypted box "scribe_sessions" under
// its id. The scribe dialog and service change the working fields in place before a save.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class ScribeSession : public hoardex::HoardexStorable
{
public:
    ScribeSession(QString id, std::optional<QString> patientId, std::optional<QString> patientName,
                  QDateTime createdAt, QDateTime updatedAt, QString title, QString language)
        : id(std::move(id)), patientId(std::move(patientId)), patientName(std::move(patientName)),
          createdAt(std::move(createdAt)), updatedAt(std::move(updatedAt)), title(std::move(title)),
          language(std::move(language))
    {
    }

    // "scribe_" + creation time in microseconds since the epoch; also the box key.
    QString id;
    std::optional<QString> patientId;
    std::optional<QString> patientName;
    QDateTime createdAt;
    QDateTime updatedAt;
    QString title;
    // Name of a ScribeLanguage.
    QString language;
    std::optional<QString> audioPath{};
    // "audio/wav" or "audio/aac".
    std::optional<QString> audioMimeType{};
    qint64 durationSeconds = 0;
    std::optional<QString> transcriptJson{};
    std::optional<QString> noteJson{};
    QStringList chunkPaths{};
    std::optional<QString> storageDirOverride{};
    bool isEdited = false;
    QStringList variantsJson{};

    bool hasAudio() const { return (audioPath && !audioPath->isEmpty()) || !chunkPaths.isEmpty(); }
    bool hasTranscript() const { return transcriptJson && !transcriptJson->isEmpty(); }
    bool hasNote() const { return noteJson && !noteJson->isEmpty(); }

    // The session after the doctor saved an edited transcript: the note is cleared ("") so it
    // is made again from the new transcript, and the session is marked edited.
    ScribeSession copyWith(const QString &transcriptJson, const QDateTime &updatedAt) const;
};

class ScribeSessionAdapter final : public RecordAdapter<ScribeSession, record_type::kScribeSession>
{
public:
    // Fields 0, 3 and 4 are required; the others take the defaults above when missing.
    std::shared_ptr<ScribeSession> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const ScribeSession &value) const override;
};

} // namespace orvanta
