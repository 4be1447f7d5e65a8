#pragma once
// Medicine suggestions for the prescription being written, from the backend's managed AI:
// one POST <base>/api/v1/ai/chat with the clinical texts (complaints, history, the vital
// signs of the examination, diagnoses) and nothing that names the patient.
//
// A failure is reported as a failure (ok false with a message), never as an empty answer, so
// that the doctor is not told "no suggestions" when the service could not be asked. The
// latest successful answer is kept for workspaces opened later. Event loop thread only.

#include "models/ai/ai_medicine_suggestion.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace orvanta {

class ApiService;

struct AiMedicineSuggestionResult
{
    bool ok = false;
    QList<AiMedicineSuggestion> suggestions;
    // Shown to the doctor when ok is false.
    QString error;
};

class GeminiMedicineService
{
public:
    static inline const QString kPath = QStringLiteral("/api/v1/ai/chat");
    static inline const QString kFailed = QStringLiteral("AI medicine suggestions could not be fetched");

    struct Deps
    {
        ApiService &api;
        // The backend's base address (API_BASE_URL).
        std::function<QString()> baseUrl;
    };

    explicit GeminiMedicineService(Deps deps) : _deps(std::move(deps)) {}

    // An empty clinical context gives ok with no suggestions and sends nothing.
    QCoro::Task<AiMedicineSuggestionResult> suggestMedicines(QStringList complaints, QStringList diagnoses,
                                                            QVariantMap examination, QStringList history);
    QList<AiMedicineSuggestion> currentSuggestions() const { return _current; }

    // The clinical context text of a request; empty when there is nothing to send.
    static QString clinicalContext(const QStringList &complaints, const QStringList &diagnoses,
                                   const QVariantMap &examination, const QStringList &history);
    // Suggestions of an answer text: a JSON array, or an object holding "medicines" or
    // "suggestions", possibly inside a fenced block. Throws std::runtime_error when none reads.
    static QList<AiMedicineSuggestion> parseAnswer(const QString &content);

private:
    Deps _deps;
    QList<AiMedicineSuggestion> _current;
};

} // namespace orvanta
