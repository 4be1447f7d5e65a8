#pragma once
// Cross-reactivity of an allergen class; camelCase JSON.

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace orvanta {

struct AllergyCrossReactivity
{
    QString allergenClass{};
    QStringList crossReactiveDrugs{};
    double crossReactivityRate = 0;
    QString clinicalSignificance = QStringLiteral("Unknown");
    QStringList safeAlternatives{};

    QJsonObject toJson() const;
    // Missing keys take the defaults above; an integer rate is accepted. Throws FormatError on
    // a value of the wrong kind.
    static AllergyCrossReactivity fromJson(const QJsonObject &json);

    bool operator==(const AllergyCrossReactivity &) const = default;
};

} // namespace orvanta
