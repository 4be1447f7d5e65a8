#pragma once
// The AI medicine suggestions of one search dialog: the request with its number, its
// registration as the background job "rx_panel.medicine", cancel, and the suggestions kept by
// the service for dialogs opened later.
//
// Only the latest request's answer is used. Cancel ends the job, so a dialog opened later
// does not wait for it. A failed request keeps the earlier suggestions, marks the job failed
// and leaves a message for the doctor. A non-UI model (no widget); event loop thread only.

#include "models/ai/ai_medicine_suggestion.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace orvanta {

class AiJobProvider;
class GeminiMedicineService;

class MedicineAiSuggestions : public QObject
{
    Q_OBJECT
public:
    static inline const QString kJobKey = QStringLiteral("rx_panel.medicine");
    static inline const QString kJobTitle = QStringLiteral("AI Medicine Suggestions");
    static inline const QString kFailureHint = QStringLiteral("Medicine suggestions failed");

    struct Deps
    {
        GeminiMedicineService *service = nullptr;
        AiJobProvider *jobs = nullptr;
        QStringList complaints;
        QStringList diagnoses;
        QStringList history;
        QVariantMap examination;
    };

    explicit MedicineAiSuggestions(Deps deps, QObject *parent = nullptr);
    ~MedicineAiSuggestions() override;

    bool hasClinicalContext() const { return !_deps.complaints.isEmpty() || !_deps.diagnoses.isEmpty(); }
    bool loading() const { return _loading; }
    const QList<AiMedicineSuggestion> &suggestions() const { return _suggestions; }
    // The last failure's message; empty after a successful answer.
    const QString &error() const { return _error; }
    const QStringList &complaints() const { return _deps.complaints; }
    const QStringList &diagnoses() const { return _deps.diagnoses; }

    // Takes the service's kept suggestions and follows a job another dialog started.
    void hydrate();
    QCoro::Task<void> request();
    void cancel();

Q_SIGNALS:
    void changed();

private:
    void detachJobListener();

    Deps _deps;
    QList<AiMedicineSuggestion> _suggestions;
    bool _loading = false;
    QString _error;
    // Shared with running requests, which may outlive this object.
    std::shared_ptr<int> _seq = std::make_shared<int>(0);
    QMetaObject::Connection _jobListener;
};

} // namespace orvanta
