#pragma once
// One correction the doctor made to a line of a scribe note, kept in the encrypted box
// "scribe_feedback" under ascending integer keys; recent corrections are fed back into later
// structuring prompts.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orvanta {

class ScribeFeedback : public hoardex::HoardexStorable
{
public:
    ScribeFeedback() = default;

    // The scribe session the note came from; "" when none.
    QString sessionId{""};
    QDateTime timestamp = QDateTime::currentDateTime();
    // Wire key of the note section, such as "chief_complaint" or "diagnosis".
    QString section{""};
    QString scribeLine{""};
    // Trimmed.
    QString correctedLine{""};
    // The note's diagnosis values when the correction was made.
    QStringList diagnoses{};
};

class ScribeFeedbackAdapter final : public RecordAdapter<ScribeFeedback, record_type::kScribeFeedback>
{
public:
    // Every field has a read default (a missing time reads as the time of reading); a value of
    // another kind still fails the read.
    std::shared_ptr<ScribeFeedback> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const ScribeFeedback &value) const override;
};

} // namespace orvanta
