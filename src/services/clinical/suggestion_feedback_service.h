#pragma once
// Records that the doctor took an AI suggestion, so later suggestions for similar complaints
// and diagnoses can rank it higher. Only the operation the medicine search needs; the store
// behind it belongs to the prescription safety rules.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace orvanta {

class SuggestionFeedbackService
{
public:
    virtual ~SuggestionFeedbackService() = default;

    // kind: "medicine" for a medicine; value: its generic name. Never throws.
    virtual QCoro::Task<void> markAccepted(QStringList complaints, QString kind, QString value,
                                           QStringList diagnoses) = 0;
};

} // namespace orvanta
