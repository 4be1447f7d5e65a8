#pragma once
// One medicine the managed AI suggests for the open prescription's complaints and diagnoses.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvanta {

struct AiMedicineSuggestion
{
    QString genericName;
    QString brandName;
    QString dosageForm = QStringLiteral("Tab.");
    QString strength;
    QString dosage = QStringLiteral("1+0+0");
    QString duration = QStringLiteral("7 Days");
    QString advice;
    QString reason;

    // Reads snake_case or camelCase keys; none when neither a generic nor a brand name is
    // given (a suggestion without a medicine is useless to the doctor).
    static std::optional<AiMedicineSuggestion> fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

} // namespace orvanta
