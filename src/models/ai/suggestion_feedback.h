#pragma once
// One AI suggestion (a medicine, diagnosis or investigation) shown to the doctor, and whether
// it was taken, for the complaints and diagnoses it was shown with. Kept by the suggestion
// feedback service in the encrypted box "suggestion_feedback" under ascending integer keys and
// used to rerank later suggestions.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orvanta {

class SuggestionFeedback : public hoardex::HoardexStorable
{
public:
    SuggestionFeedback() = default;

    // Microseconds since the epoch, "_" and the suggestion text.
    QString id{""};
    QDateTime timestamp = QDateTime::currentDateTime();
    // "medicine", "diagnosis" or "investigation".
    QString kind{""};
    QString suggestion{""};
    bool accepted = false;
    // Normalized context tokens joined with "|".
    QString contextKey{""};
    QStringList complaints{};
    QStringList diagnoses{};

    // The same suggestion accepted again at `timestamp`.
    SuggestionFeedback copyWith(const QDateTime &timestamp) const;
};

class SuggestionFeedbackAdapter final : public RecordAdapter<SuggestionFeedback, record_type::kSuggestionFeedback>
{
public:
    // Every field has a read default (a missing time reads as the time of reading); a value of
    // another kind still fails the read.
    std::shared_ptr<SuggestionFeedback> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const SuggestionFeedback &value) const override;
};

} // namespace orvanta
