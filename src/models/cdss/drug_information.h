#pragma once
// The sections of a drug label, as OpenFDA publishes them, and its locally cached JSON form.

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace orvanta {

struct DrugInformation
{
    QString genericName{};
    QStringList boxedWarning{};
    QStringList description{};
    QStringList clinicalPharmacology{};
    QStringList mechanismOfAction{};
    QStringList indicationsAndUsage{};
    QStringList contraindications{};
    QStringList warnings{};
    QStringList pregnancy{};
    QStringList nursingMothers{};
    QStringList geriatricUse{};
    QStringList pediatricUse{};
    QStringList adverseReactions{};
    QStringList dosageAndAdministration{};
    QStringList pharmClasses{};
    // Where the information came from.
    QString source = QStringLiteral("Unknown");

    // The cached form: "isCached": true and the sixteen camelCase keys.
    QJsonObject toJson() const;

    // The cached form when the map holds "isCached" equal to the boolean true, else one OpenFDA
    // label (an element of the label search results). Throws FormatError when a cached list is
    // not a list of texts, or when a label's "openfda" is not a map or its "generic_name" is
    // not a non-empty list.
    static DrugInformation fromJson(const QJsonObject &json);

    bool operator==(const DrugInformation &) const = default;
};

} // namespace orvanta
