#pragma once
// One entry of the built-in monograph data file "assets/data/drug_monographs.json", whose
// "monographs" map holds one entry per generic name.

#include <QJsonObject>
#include <QString>

namespace orvanta {

struct DrugMonograph
{
    QString indications{};
    QString indicationsSource{};
    QString mechanism{};
    QString administration{};
    QString pediatric{};
    QString geriatric{};
    QString renal{};
    QString hepatic{};
    QString monitoring{};
    QString boxedWarning{};

    // Texts are trimmed; missing or null keys give the empty text. The entry's "generic",
    // "therapeutic_class" and "verify_url" are not kept but must be text when present. Throws
    // FormatError on a non-text value.
    static DrugMonograph fromJson(const QJsonObject &json);

    // Any of the paediatric, geriatric, renal or hepatic texts is non-empty.
    bool hasSpecialPopulationDosing() const;

    bool operator==(const DrugMonograph &) const = default;
};

} // namespace orvanta
