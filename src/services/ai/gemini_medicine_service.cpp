#include "services/ai/gemini_medicine_service.h"

#include "services/api/api_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace orvanta {

namespace {

const char *const kPrompt =
    "You are a clinical assistant for a doctor in Bangladesh. From the clinical context, suggest up to 8 "
    "medicines. Answer with a JSON array only; each item has generic_name, brand_name, dosage_form, strength, "
    "dosage (dose per time of day joined by +, such as 1+0+1), duration (such as 7 days) and advice.";

// Vital signs only: an examination map may carry anything, names included.
const char *const kVitalKeys[] = {"temperature", "bp", "pulse", "weight", "height", "bmi", "spo2", "respiratory_rate"};

QString joined(const QStringList &items)
{
    QStringList kept;
    for (const QString &s : items) {
        if (!s.trimmed().isEmpty())
            kept.append(s.trimmed());
    }
    return kept.join(QStringLiteral(", "));
}

} // namespace

QString GeminiMedicineService::clinicalContext(const QStringList &complaints, const QStringList &diagnoses,
                                               const QVariantMap &examination, const QStringList &history)
{
    QStringList lines;
    if (const QString c = joined(complaints); !c.isEmpty())
        lines.append(QStringLiteral("Chief Complaints: ") + c);
    if (const QString h = joined(history); !h.isEmpty())
        lines.append(QStringLiteral("History: ") + h);
    QStringList vitals;
    for (const char *key : kVitalKeys) {
        const QString value = examination.value(QLatin1String(key)).toString().trimmed();
        if (!value.isEmpty())
            vitals.append(QLatin1String(key) + QStringLiteral(": ") + value);
    }
    if (!vitals.isEmpty())
        lines.append(QStringLiteral("Examination Findings: ") + vitals.join(QStringLiteral(", ")));
    if (const QString d = joined(diagnoses); !d.isEmpty())
        lines.append(QStringLiteral("Diagnoses: ") + d);
    return lines.join(u'\n');
}

QList<AiMedicineSuggestion> GeminiMedicineService::parseAnswer(const QString &content)
{
    QString text = content.trimmed();
    if (text.startsWith(QLatin1String("```"))) {
        text = text.section(u'\n', 1);
        text = text.left(text.lastIndexOf(QLatin1String("```"))).trimmed();
    }
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    QJsonArray items;
    if (doc.isArray())
        items = doc.array();
    else if (doc.isObject() && doc.object().value(QStringLiteral("medicines")).isArray())
        items = doc.object().value(QStringLiteral("medicines")).toArray();
    else if (doc.isObject() && doc.object().value(QStringLiteral("suggestions")).isArray())
        items = doc.object().value(QStringLiteral("suggestions")).toArray();
    else
        throw std::runtime_error("the AI answer is not a list of medicines");
    QList<AiMedicineSuggestion> out;
    for (const QJsonValue &v : items) {
        if (const auto s = AiMedicineSuggestion::fromJson(v.toObject()))
            out.append(*s);
    }
    return out;
}

QCoro::Task<AiMedicineSuggestionResult> GeminiMedicineService::suggestMedicines(QStringList complaints,
                                                                               QStringList diagnoses,
                                                                               QVariantMap examination,
                                                                               QStringList history)
{
    AiMedicineSuggestionResult result;
    const QString context = clinicalContext(complaints, diagnoses, examination, history);
    if (context.isEmpty()) {
        result.ok = true;
        co_return result;
    }
    const QJsonObject body{
        {"task", "medicine_suggestions"},
        {"response_format", "json"},
        {"messages", QJsonArray{QJsonObject{{"role", "system"}, {"content", QString::fromLatin1(kPrompt)}},
                                QJsonObject{{"role", "user"}, {"content", context}}}},
    };
    const ApiResponse response = co_await _deps.api.post(_deps.baseUrl() + kPath, body);
    if (!response.envelopeSucceeded()) {
        result.error = kFailed;
        const QString message = response.message();
        if (!message.isEmpty())
            result.error += QStringLiteral(": ") + message;
        qWarning().noquote() << QStringLiteral("GeminiMedicineService.suggestMedicines: status %1").arg(response.statusCode);
        co_return result;
    }
    try {
        const QJsonValue content = response.payload().toObject().value(QStringLiteral("content"));
        result.suggestions = parseAnswer(content.isString() ? content.toString()
                                                            : QString::fromUtf8(QJsonDocument(content.toArray()).toJson()));
    } catch (const std::exception &e) {
        result.error = kFailed + QStringLiteral(": ") + QString::fromUtf8(e.what());
        qWarning().noquote() << QStringLiteral("GeminiMedicineService.suggestMedicines: unreadable answer");
        co_return result;
    }
    result.ok = true;
    _current = result.suggestions;
    qInfo().noquote() << QStringLiteral("GeminiMedicineService.suggestMedicines: %1 suggestions").arg(result.suggestions.size());
    co_return result;
}

} // namespace orvanta
